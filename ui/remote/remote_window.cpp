/*
 * Shows where the phone finds the page and how many are watching. The addresses and the viewer
 * count are kept as plain values, and applyTexts() forms the label and button texts from them
 * anew. It runs after a change of either value and on a language change, so a new language needs
 * no fresh data. The buttons only emit signals; the receiver does the work.
 */
#include "ui/remote/remote_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "remote/qr_matrix.h"
#include "ui/kit/plain_text.h"
#include "ui/remote/remote_texts.h"

namespace zk::ui {
namespace {

constexpr int kQuietModules = 4;  // the white border a scanner needs
constexpr int kCodePixels = 260;

// The scale is a whole number so that all modules come out equally large. With 25 modules the
// width is 25 + 8 = 33 modules, the scale 260 / 33 = 7 and the picture 231 pixels wide. Size 0
// gives an empty pixmap, so no code is shown.
QPixmap codePicture(const QString& text) {
    const zk::remote::QrMatrix m = zk::remote::qrMatrix(text.toUtf8());
    if (m.size == 0) return {};
    const int modules = m.size + 2 * kQuietModules;
    const int scale = std::max(1, kCodePixels / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    // A new QImage has undefined content; the white also forms the quiet border.
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x)
            if (m.at(x, y))
                p.fillRect((x + kQuietModules) * scale, (y + kQuietModules) * scale, scale, scale,
                           Qt::black);
    return QPixmap::fromImage(image);
}

QLabel* textLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// With Qt::Window the parent owns this window without containing it. applyTexts() also looks up
// the texts through this parent.
RemoteWindow::RemoteWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("RemoteWindow");
    code_ = new QLabel(this);
    code_->setObjectName("RemoteCode");
    code_->setAlignment(Qt::AlignCenter);
    address_ = textLabel(this, "RemoteAddress");
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setAlignment(Qt::AlignCenter);
    QFont big = address_->font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    big.setBold(true);
    address_->setFont(big);
    others_ = textLabel(this, "RemoteOtherAddresses");
    others_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hint_ = textLabel(this, "RemoteHint");
    viewersLabel_ = textLabel(this, "RemoteViewers");
    off_ = new QPushButton(this);
    off_->setObjectName("RemoteOff");
    connect(off_, &QPushButton::clicked, this, &RemoteWindow::switchOffClicked);
    help_ = new QPushButton(this);
    help_->setObjectName("RemoteHelp");
    connect(help_, &QPushButton::clicked, this, &RemoteWindow::helpClicked);

    auto* col = new QVBoxLayout(this);
    col->addWidget(code_);
    col->addWidget(address_);
    col->addWidget(hint_);
    col->addWidget(others_);
    col->addWidget(viewersLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help_);
    buttons->addStretch();
    buttons->addWidget(off_);
    col->addLayout(buttons);
    setMinimumWidth(380);
    applyTexts();
}

void RemoteWindow::showAddresses(const QStringList& addresses) {
    // Stored first, because address() reads this list.
    addresses_ = addresses;
    code_->setPixmap(codePicture(address()));
    applyTexts();
}

void RemoteWindow::showViewers(int count) {
    viewers_ = count;
    applyTexts();
}

void RemoteWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) applyTexts();
}

void RemoteWindow::applyTexts() {
    const QWidget* main = parentWidget();
    const QString title = remoteText(main, "msgRemoteTitle");
    setWindowTitle("ZELKOR-II " + title);
    setPlainText(address_, address());
    // The picture has no text of its own, so a screen reader gets the address from here.
    code_->setAccessibleName(title + ": " + address());
    setPlainText(hint_, remoteText(main, "msgRemoteHint"));
    // The first address is already shown large. With one address or none the rest is empty and the
    // label is hidden.
    const QStringList more = addresses_.mid(1);
    others_->setVisible(!more.isEmpty());
    setPlainText(others_, remoteText(main, "msgRemoteOthers") + "\n" + more.join('\n'));
    setPlainText(viewersLabel_, remoteText(main, "msgRemoteViewers").arg(viewers_));
    off_->setText(remoteText(main, "msgRemoteOff"));
    help_->setText(remoteText(main, "msgRemoteHelp"));
}

}  // namespace zk::ui
