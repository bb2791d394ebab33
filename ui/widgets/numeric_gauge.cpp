/*
 * Paints a framed digital display with one large value and three small texts around it. All four
 * texts live in texts_ and change through setText, which skips unchanged text and otherwise
 * repaints and refreshes the accessible texts. On painting, the small texts are laid out first and
 * the value takes the room left between them.
 */
#include "ui/widgets/numeric_gauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "ui/widgets/widget_support.h"

namespace zk::ui {

NumericGauge::NumericGauge(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateAccessible();
}

void NumericGauge::setText(int marker, const QString& text) {
    // Indexes outside 0 to 3 are ignored. Equal text returns early, so frequent updates with the
    // same reading cost no repaint.
    if (marker < 0 || marker >= int(texts_.size()) || texts_[size_t(marker)] == text) return;
    texts_[size_t(marker)] = text;
    update();
    updateAccessible();
}

QString NumericGauge::text(int marker) const {
    if (marker < 0 || marker >= int(texts_.size())) return {};
    return texts_[size_t(marker)];
}

void NumericGauge::setValueColor(QColor color) {
    value_color_ = color;
    update();
}

QSize NumericGauge::sizeHint() const {
    return {160, 80};
}
QSize NumericGauge::minimumSizeHint() const {
    return {70, 44};
}

void NumericGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient bezel(frame.topLeft(), frame.bottomLeft());
    bezel.setColorAt(0, QColor(90, 90, 96));
    bezel.setColorAt(1, QColor(30, 30, 34));
    p.setPen(QPen(QColor(10, 10, 10), 1));
    p.setBrush(bezel);
    p.drawRoundedRect(frame, 6, 6);
    const QRectF face = frame.adjusted(4, 4, -4, -4);
    p.setBrush(QColor(8, 12, 10));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(face, 4, 4);

    const double small = std::clamp(face.height() * 0.16, 9.0, 16.0);
    QFont font = this->font();
    const QRectF titleBox(face.left() + 4, face.top() + 1, face.width() - 8, small + 4);
    const QRectF footBox(face.left() + 4, face.bottom() - small - 4, face.width() - 8, small + 3);
    const QColor dim(170, 200, 175);
    p.setPen(dim);
    // Each role has its own cache; a shared one would hold only the last fit and search again at
    // each text.
    p.setFont(fonts_[0].fit(font, texts_[2], titleBox.size(), small));
    p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter, texts_[2]);
    // Unit and status share this line and one font, whose size is fitted to the unit within half
    // the width.
    p.setFont(fonts_[1].fit(font, texts_[1], {footBox.width() / 2, footBox.height()}, small));
    p.drawText(footBox, Qt::AlignLeft | Qt::AlignVCenter, texts_[1]);
    p.drawText(footBox, Qt::AlignRight | Qt::AlignVCenter, texts_[3]);

    // An empty title or foot line gives its room to the value. At 160 by 80 the value box is about
    // 38.6 pixels high with both present and 66 with neither.
    const double top = texts_[2].isEmpty() ? face.top() + 2 : titleBox.bottom();
    const double bottom =
        texts_[1].isEmpty() && texts_[3].isEmpty() ? face.bottom() - 2 : footBox.top();
    const QRectF valueBox(face.left() + 6, top, face.width() - 12, std::max(8.0, bottom - top));
    // Bold is set only now, since the small texts above use the same base font unbolded.
    font.setBold(true);
    font.setStyleHint(QFont::Monospace);
    p.setFont(fonts_[2].fit(font, texts_[0], valueBox.size(), valueBox.height()));
    p.setPen(value_color_);
    p.drawText(valueBox, Qt::AlignCenter, texts_[0]);
}

void NumericGauge::updateAccessible() {
    // Value "850", unit "rpm" and status "hold" give "850 rpm, hold"; empty parts drop out with
    // their separators.
    QString description = texts_[0];
    if (!texts_[1].isEmpty()) description += ' ' + texts_[1];
    if (!texts_[3].isEmpty()) description += ", " + texts_[3];  // the status marker
    publishAccessible(this, texts_[2], description);
}

}  // namespace zk::ui
