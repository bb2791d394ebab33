/*
 * Draws and assembles the parts of the vacuum side sheets. The plain builders return or add
 * widgets under given object names and connect no clicks, so the caller finds them by name and
 * wires them. The channel cell stacks a ring over a lamp and hands out both, leaving their state
 * to its user.
 */
#include "ui/kit/sheet_parts.h"
#include "ui/kit/plain_text.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zk::ui {

namespace {
QPixmap helpPicture() {
    QPixmap pixmap(18, 18);
    // A new pixmap has undefined contents, so the corners outside the circle must be cleared
    // first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2F, 0x4F, 0x86));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 16, 16));
    p.setPen(Qt::white);
    QFont font = p.font();
    // A pixel size, not points, keeps the question mark inside the 16 px circle whatever the
    // screen's resolution.
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(1, 1, 16, 16), Qt::AlignCenter, "?");
    return pixmap;
}
}  // namespace

QPushButton* sheetButton(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption.trimmed(), parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(24);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QLabel* sectionText(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setPlainText(label, text);
    label->setStyleSheet("QLabel { font-weight: bold; color: #1F3B6E; }");
    return label;
}

// The style sheet cascades to the buttons inside the sheet, including those added later.
void applySheetStyle(QWidget* sheet) {
    sheet->setStyleSheet(
        "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, "
        "stop:1 #D8DEE8); border: 1px solid #7A8BA8; border-radius: 3px; padding: 2px 6px; "
        "text-align: left; }"
        "QPushButton:hover { border-color: #E0A030; }"
        "QPushButton:pressed { background: #C8D0E0; }"
        "QPushButton:disabled { color: #909090; }");
}

void addMediaButtons(QVBoxLayout* layout, QWidget* parent,
                     const std::array<const char*, 3>& buttonNames,
                     const std::array<const char*, 3>& imageNames) {
    static const std::array<const char*, 3> kCaptions{"Screenshot", "Picture", "Video"};
    static const std::array<const char*, 3> kTips{"Speichern des aktuellen Fensters als jpg Datei",
                                                  "Bild der Kamera speichern",
                                                  "Video der Kamera aufnehmen"};
    // The four arrays run in parallel: i = 1 gives the caption "Picture", its camera tip,
    // buttonNames[1] and imageNames[1]. Reordering one means reordering all.
    for (size_t i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* help = new QLabel(parent);
        help->setObjectName(imageNames[i]);
        help->setPixmap(helpPicture());
        help->setToolTip(QString::fromUtf8(kTips[i]));
        help->setCursor(Qt::WhatsThisCursor);
        help->setFixedSize(18, 18);
        row->addWidget(help);
        row->addWidget(sheetButton(buttonNames[i], kCaptions[i], parent), 1);
        layout->addLayout(row);
    }
}

ClickableImage::ClickableImage(const QString& objectName, const QPixmap& pixmap, QWidget* parent)
    : QLabel(parent) {
    setObjectName(objectName);
    setPixmap(pixmap);
    setCursor(Qt::PointingHandCursor);
}

// Qt sends the release to the widget that took the press, so the position check lets a user cancel
// by dragging off the picture. The base handler runs after the signal; a connected slot must
// therefore not delete this label directly.
void ClickableImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

Ring::Ring(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    // The ring lies over the LED, so mouse events have to pass through it to the widgets below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(24, 24);
}

void Ring::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF, 0, 0), 3));
    p.setBrush(Qt::NoBrush);
    // The pen straddles the outline by 1.5 px on each side: with the edges at 1.5 and 22.5 the
    // stroke covers exactly 0 to 24, and nothing is clipped.
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
}

// The names count on from fixed bases: channel 0 gets JvLED13, "Kanal 1" and Shape4, channel 3
// gets JvLED16, "Kanal 4" and Shape7. Other code can look them up by these names, so the offsets
// must stay.
ChannelLedCell::ChannelLedCell(int channel, QWidget* parent) : QWidget(parent) {
    setFixedSize(26, 26);
    led_ = new Lamp(QStringLiteral("JvLED%1").arg(13 + channel),
                    QStringLiteral("Kanal %1").arg(channel + 1), QColor(0x00, 0xFF, 0xFF),
                    QColor(0x00, 0x00, 0xFF), Lamp::Shape::Round, this);
    led_->setCaptionVisible(false);
    // LED and ring share the centre 13 of the 26 px cell: 4 + 18 / 2 and 1 + 24 / 2.
    led_->setGeometry(4, 4, 18, 18);
    ring_ = new Ring(QStringLiteral("Shape%1").arg(4 + channel), this);
    ring_->move(1, 1);
    ring_->raise();
    // Hidden until a user of ring() shows it.
    ring_->setVisible(false);
}

}  // namespace zk::ui
