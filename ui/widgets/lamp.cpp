/*
 * Draws a glowing indicator with its caption beside it. The setters store colours, state or text
 * and request a repaint, which paintEvent serves from the stored fields. The colour on show is
 * current_, while on_ picks the strength of the highlight and the spoken state word. A change of
 * caption, state or state words also passes through updateAccessible.
 */
#include "ui/widgets/lamp.h"

#include <QPainter>
#include <QRadialGradient>

#include "ui/widgets/widget_support.h"

namespace zk::ui {

namespace {
constexpr int kRoundSize = 16;
constexpr QSize kRectSize{16, 10};
constexpr int kGap = 5;
}  // namespace

Lamp::Lamp(const QString& objectName, const QString& caption, QColor onColor, QColor offColor,
           Shape shape, QWidget* parent)
    : QWidget(parent),
      caption_(caption),
      on_color_(onColor),
      off_color_(offColor),
      current_(offColor),
      shape_(shape) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateAccessible();
}

void Lamp::setOn(bool on) {
    on_ = on;
    const QColor next = on ? on_color_ : off_color_;
    if (next != current_) {
        current_ = next;
        update();
    }
    // Runs outside the colour test because on_ can change while both states share one colour.
    updateAccessible();
}

void Lamp::setColor(QColor color) {
    on_ = color == on_color_;
    if (color != current_) {
        current_ = color;
        update();
    }
    updateAccessible();
}

void Lamp::setCaption(const QString& caption) {
    caption_ = caption;
    updateGeometry();
    update();
    updateAccessible();
}

// Keeps on_, so a lit lamp takes the new on colour at once. A different colour given through
// setColor left on_ false and is replaced by the new off colour here.
void Lamp::setColors(QColor onColor, QColor offColor) {
    on_color_ = onColor;
    off_color_ = offColor;
    current_ = on_ ? on_color_ : off_color_;
    update();
}

void Lamp::setCaptionVisible(bool visible) {
    caption_visible_ = visible;
    updateGeometry();
    update();
}

QSize Lamp::sizeHint() const {
    // A round lamp without caption asks for 18 by 18 pixels. With a caption 40 pixels wide the
    // width becomes 16 + 5 + 40 + 2 = 63.
    const QSize lamp = shape_ == Shape::Round ? QSize(kRoundSize, kRoundSize) : kRectSize;
    if (!caption_visible_ || caption_.isEmpty()) return lamp + QSize(2, 2);
    const int text = fontMetrics().horizontalAdvance(caption_);
    return QSize(lamp.width() + kGap + text + 2,
                 std::max(lamp.height(), fontMetrics().height()) + 2);
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF lampSize = shape_ == Shape::Round ? QSizeF(kRoundSize, kRoundSize) : kRectSize;
    const bool captioned = caption_visible_ && !caption_.isEmpty();
    // With a caption the lamp sits one pixel from the left edge; alone it is centred.
    const double x = captioned ? 1 : (width() - lampSize.width()) / 2;
    const QRectF lamp(QPointF(x, (height() - lampSize.height()) / 2), lampSize);

    // The bright centre lies a fifth of the lamp's size up and left of the middle.
    QRadialGradient glow(lamp.center() - QPointF(lamp.width() / 5, lamp.height() / 5),
                         lamp.width() * 0.7);
    glow.setColorAt(0, current_.lighter(on_ ? 170 : 130));
    glow.setColorAt(1, current_);
    p.setBrush(glow);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // The half-pixel inset keeps the one-pixel outline inside the lamp's rectangle.
    if (shape_ == Shape::Round)
        p.drawEllipse(lamp.adjusted(0.5, 0.5, -0.5, -0.5));
    else
        p.drawRoundedRect(lamp.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);

    if (!captioned) return;
    p.setPen(palette().color(QPalette::WindowText));
    const QRectF text(lamp.right() + kGap, 0, width() - lamp.right() - kGap, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

void Lamp::setStateTexts(const QString& on, const QString& off) {
    on_text_ = on;
    off_text_ = off;
    updateAccessible();
}

void Lamp::updateAccessible() {
    publishAccessible(this, caption_, on_ ? on_text_ : off_text_);
}

}  // namespace zk::ui
