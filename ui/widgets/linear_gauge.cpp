/*
 * Paints a horizontal scale with coloured bands, a value text, a pointer and an optional mark at
 * the highest value. Setters store the settings and request a repaint; paintEvent derives the
 * layout anew from the widget's size. Bands, ticks, mark and pointer all go through scaleFraction
 * with the same min_ and max_, so they stay aligned and inside the bar. The value and peak also
 * feed the accessible description.
 */
#include "ui/widgets/linear_gauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "ui/widgets/widget_support.h"

namespace zk::ui {

LinearGauge::LinearGauge(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateAccessible();
}

void LinearGauge::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    update();
}

void LinearGauge::addBand(double from, double to, QColor color) {
    bands_.push_back({from, to, color});
    update();
}

void LinearGauge::setHandColor(QColor color) {
    hand_ = color;
    update();
}

void LinearGauge::setValue(double value) {
    // NaN never equals itself, so a NaN gets past this test on each call.
    if (value == value_) return;
    value_ = value;
    // The peak is tracked even while the marker is off. It starts at 0, so negative readings do
    // not show in it until resetMaximum has run. A NaN leaves it as it was, because std::max then
    // returns its first argument.
    peak_ = std::max(peak_, value);
    update();
    updateAccessible();
}

QString LinearGauge::valueText() const {
    return numberText(value_, decimals_);
}

void LinearGauge::setAxisTitle(const QString& title) {
    title_ = title;
    update();
    updateAccessible();
}

void LinearGauge::setDecimals(int decimals) {
    decimals_ = decimals;
    update();
    updateAccessible();
}

void LinearGauge::setMaximumMarker(bool on) {
    marker_ = on;
    update();
    updateAccessible();
}

void LinearGauge::resetMaximum() {
    // The new peak starts from the value on show, not from zero.
    peak_ = value_;
    update();
    updateAccessible();
}

QSize LinearGauge::sizeHint() const {
    return {220, 80};
}

void LinearGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(12, 12, 14));
    const double h = height(), w = width();
    // At the hinted height of 80 this gives 12.8, cut to a 12 pixel font, with the bar starting at
    // 24 and 12.8 high.
    const double textPx = std::clamp(h * 0.16, 8.0, 16.0);
    QFont small = font();
    small.setPixelSize(int(textPx));
    p.setFont(small);
    const double margin = std::max(10.0, textPx * 1.5);
    const QRectF bar(margin, h * 0.30, w - 2 * margin, std::max(4.0, h * 0.16));

    // Value text top right, bands, scale
    QFont big = font();
    big.setBold(true);
    const QRectF valueBox(bar.left(), 2, bar.width(), bar.top() - 4);
    p.setFont(fittedFont(big, valueText(), valueBox.size(), valueBox.height()));
    p.setPen(QColor(0, 255, 0));
    p.drawText(valueBox, Qt::AlignRight | Qt::AlignVCenter, valueText());

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(bar);
    // Later bands paint over earlier ones. The ends are clamped to the range, so a band wholly
    // outside it has no width and is skipped.
    for (const Band& b : bands_) {
        const double x0 = bar.left() + bar.width() * scaleFraction(b.from, min_, max_);
        const double x1 = bar.left() + bar.width() * scaleFraction(b.to, min_, max_);
        if (x1 > x0) p.fillRect(QRectF(x0, bar.top(), x1 - x0, bar.height()), b.color);
    }
    p.setFont(small);
    const double step = niceStep(max_ - min_, 5);
    // The first tick is the first multiple of step at or above min_: for 3 to 13 the step is 2 and
    // the ticks run 4, 6, 8, 10, 12. The small allowance at the end keeps the last tick when
    // repeated addition lands just above max_.
    for (double v = std::ceil(min_ / step) * step; v <= max_ + step * 1e-6 && step > 0; v += step) {
        const double x = bar.left() + bar.width() * scaleFraction(v, min_, max_);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + textPx * 0.5));
        p.drawText(QRectF(x - 30, bar.bottom() + textPx * 0.5, 60, textPx * 1.3),
                   Qt::AlignHCenter | Qt::AlignTop, numberText(v, step < 1 ? 1 : 0));
    }
    p.setPen(QColor(200, 200, 210));
    p.drawText(QRectF(0, bar.bottom() + textPx * 1.9, w, h - bar.bottom() - textPx * 1.9),
               Qt::AlignHCenter | Qt::AlignTop, title_);

    if (marker_) {  // the highest value: a short white bar across the scale
        const double xm = bar.left() + bar.width() * scaleFraction(peak_, min_, max_);
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(xm, bar.top() - 2), QPointF(xm, bar.bottom() + textPx * 0.5));
    }

    // Hand: a triangle pointing down onto the bar
    const double x = bar.left() + bar.width() * scaleFraction(value_, min_, max_);
    // The pointer's width follows the bar's height but never falls below 5 pixels. Its tip touches
    // the bar's lower edge, and being painted last it covers the maximum mark where they meet.
    const double s = std::max(5.0, bar.height() * 0.8);
    QPolygonF hand;
    hand << QPointF(x, bar.bottom()) << QPointF(x - s / 2, bar.top() - s * 0.6)
         << QPointF(x + s / 2, bar.top() - s * 0.6);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(hand_);
    p.drawPolygon(hand);
}

void LinearGauge::updateAccessible() {
    QString description = valueText();
    if (marker_) description += QStringLiteral(" (max %1)").arg(numberText(peak_, decimals_));
    publishAccessible(this, title_, description);
}

}  // namespace zk::ui
