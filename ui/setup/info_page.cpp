/*
 * Lays out the start page as a white title band above a picture that takes the remaining height,
 * with text labels placed on the picture itself. The constructor creates the body's layout first,
 * because both build steps append to it. The personalisation lines start empty and the prompts
 * hidden; other code reaches them by number through the two lookup methods. The name at the lower
 * left is a plain label, made clickable by an event filter that ends in makerLinkClicked().
 */
#include "ui/setup/info_page.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/illustration.h"
#include "ui/kit/page_kit.h"

namespace zk::ui {

namespace {

// A centred title with a grey shadow two pixels below and to the right, painted directly (a
// graphics effect would make the window lay out every hidden page whenever it renders).
class ShadowedTitle : public QLabel {
  public:
    ShadowedTitle(const QString& text, QColor colour, QWidget* parent)
        : QLabel(text, parent), colour_(colour) {}

  protected:
    // The shadow is drawn first so that the coloured text covers it where the two overlap.
    // Replaces QLabel's painting, so the alignment is given here again.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(QColor(128, 128, 128));
        p.drawText(rect().translated(2, 2), Qt::AlignCenter, text());
        p.setPen(colour_);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

  private:
    QColor colour_;
};

QLabel* shadowedTitle(const QString& name, const QString& text, int pixelSize, QColor colour,
                      QWidget* parent) {
    auto* l = new ShadowedTitle(text, colour, parent);
    l->setObjectName(name);
    QFont f("Arial");
    f.setPixelSize(pixelSize);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    // The 4 extra pixels leave 2 above and 2 below the centred text, just enough for the shadow:
    // with a font height of 46 the label is 50 high, the text ends at 48 and the shadow at 50.
    l->setMinimumHeight(QFontMetrics(f).height() + 4);
    return l;
}

// Colours of the link at rest and under the pointer, kept as text because they go into a style
// sheet.
constexpr const char* kMakerGrey = "#808080";
constexpr const char* kMakerNavy = "#000080";

}  // namespace

InfoPage::InfoPage(QWidget* parent) : PageFrame(zk::Page::info, parent) {
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildBand();
    buildPicture();
    // The fault-memory prompts until a language file brings its own wording.
    const char* promptNames[] = {"Label76", "Label77", "Label78", "Label79"};
    const char* promptTexts[] = {
        "Zündung einschalten! Der Tester wartet auf die Bordspannung...",
        "Zündung erkannt. Motor im Leerlauf laufen lassen und \"weiter zum Fehlercode "
        "auslesen\" drücken.",
        "Zündung erkannt. Motor aus, Zündung an lassen und \"weiter zum Motronic Fehlercode "
        "löschen\" drücken.",
        "Zündung erkannt. Fahrzeug stillhalten und \"weiter zum ABS Fehlercode zurücksetzen\" "
        "drücken.",
    };
    // The position in the arrays is the link to the number: promptLabel(78) returns prompts_[2],
    // so names and texts have to stay in the order 76 to 79.
    for (int i = 0; i < 4; ++i)
        prompts_[i] = makeHiddenLabel(promptNames[i], QString::fromUtf8(promptTexts[i]), body());
}

void InfoPage::buildBand() {
    auto* band = new QWidget(body());
    band->setObjectName("infoBand");
    // Without this a plain child widget does not paint its palette's background, and the white set
    // below would not show.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    auto* v = new QVBoxLayout(band);
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(2);
    v->addWidget(shadowedTitle("infoTitle", "ZELKOR-II", 40, QColor(128, 0, 0), band));
    v->addWidget(
        shadowedTitle("infoSubtitle", "Synchron- und Diagnosetester", 20, QColor(0, 0, 128), band));
    body()->layout()->addWidget(band);
}

// The labels are children of the picture, so they are painted on top of it, and the stretch
// between them pushes the link to the lower edge.
void InfoPage::buildPicture() {
    auto* picture = new Illustration(Illustration::Kind::Tester, "testerPicture", body());
    auto* v = new QVBoxLayout(picture);
    v->setContentsMargins(10, 10, 10, 8);
    v->setSpacing(0);
    const char* names[] = {"Label11", "Label13", "Label23", "Label26"};
    QFont comic("Comic Sans MS");
    comic.setPixelSize(16);
    for (int i = 0; i < 4; ++i) {
        lines_[i] = makeLabel(names[i], QString(), picture);
        lines_[i]->setFont(comic);
        // Keeps the row's height while the line is empty, so the lines below do not move when a
        // text arrives.
        lines_[i]->setMinimumHeight(22);
        v->addWidget(lines_[i], 0, Qt::AlignLeft);
    }
    v->addStretch(1);
    // The program's own name and version; a click opens the configured web address.
    maker_ = makeLabel("makerLink",
                       QStringLiteral("zelkor2 %1.%2").arg(ZK_VERSION_MAJOR).arg(ZK_VERSION_MINOR),
                       picture);
    QFont small = maker_->font();
    small.setPixelSize(11);
    maker_->setFont(small);
    maker_->setToolTip("Besuchen Sie unsere Webseite");
    maker_->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter() watches the label for hovering and clicks.
    maker_->installEventFilter(this);
    setMakerColour(kMakerGrey);
    v->addWidget(maker_, 0, Qt::AlignLeft | Qt::AlignBottom);
    body()->layout()->addWidget(picture);
    // Comes after addWidget(), as the layout can set a stretch only for a widget it already holds.
    // The cast holds because the constructor made this layout a QVBoxLayout.
    static_cast<QVBoxLayout*>(body()->layout())->setStretchFactor(picture, 1);
}

// Replaces the label's whole style sheet, so further rules have to go into this string. The
// transparent background lets the picture show through.
void InfoPage::setMakerColour(const char* colour) {
    maker_->setStyleSheet(QString("color: %1; background: transparent;").arg(colour));
}

bool InfoPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == maker_) {
        if (event->type() == QEvent::Enter) setMakerColour(kMakerNavy);
        if (event->type() == QEvent::Leave) setMakerColour(kMakerGrey);
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. The rectangle test lets the user cancel by releasing elsewhere.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            maker_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            emit makerLinkClicked();
    }
    // The event is passed on even after a click, so the label still handles it as usual.
    return PageFrame::eventFilter(watched, event);
}

QLabel* InfoPage::personalisationLine(int line) const {
    return line >= 1 && line <= 4 ? lines_[line - 1] : nullptr;
}

QLabel* InfoPage::promptLabel(int number) const {
    return number >= 76 && number <= 79 ? prompts_[number - 76] : nullptr;
}

}  // namespace zk::ui
