/*
 * Paints a dial from stored settings. The setters store their value and request a repaint, and
 * those that change the title, unit or number text also refresh the accessible description.
 * paintEvent works from back to front: face, bands, ticks, texts, hand. Bands, ticks and hand all
 * go through scaleFraction and painterAngle, so they agree on where a value lies.
 */
#include "ui/widgets/circular_gauge.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "ui/widgets/widget_support.h"

namespace zk::ui {

namespace {
// Painter angle (degrees, counter-clockwise from 3 o'clock) of fraction t along the scale.
double painterAngle(double start, double sweep, double t) {
    // With start 150 and sweep 300, t = 0 gives 240 (lower left), 0.5 gives 90 (top) and 1 gives
    // -60 (lower right).
    return 90.0 + start - sweep * t;
}
}  // namespace

CircularGauge::CircularGauge(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateAccessible();
}

void CircularGauge::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    update();
}

void CircularGauge::setSweep(double startAngleDeg, double sweepDeg) {
    start_ = startAngleDeg;
    // Kept between 10 and 360 degrees: 400 becomes a full circle, 0 becomes 10.
    sweep_ = std::clamp(sweepDeg, 10.0, 360.0);
    update();
}

void CircularGauge::addBand(double from, double to, QColor color) {
    // Bands add up and are painted in this order, so a later one covers an earlier one where they
    // overlap.
    bands_.push_back({from, to, color});
    update();
}

void CircularGauge::setValue(double value) {
    // An unchanged value costs neither a repaint nor an accessibility update.
    if (value == value_) return;
    value_ = value;
    update();
    updateAccessible();
}

QString CircularGauge::valueText() const {
    return numberText(value_, decimals_);
}

void CircularGauge::setDecimals(int decimals) {
    decimals_ = decimals;
    update();
    updateAccessible();
}

void CircularGauge::setTitle(const QString& title) {
    title_ = title;
    update();
    updateAccessible();
}

void CircularGauge::setUnit(const QString& unit) {
    unit_ = unit;
    update();
    updateAccessible();
}

void CircularGauge::setTitleVisible(bool visible) {
    // Affects the painting alone; the title still goes into the accessible name data.
    title_visible_ = visible;
    update();
}

QSize CircularGauge::sizeHint() const {
    return {220, 220};
}

void CircularGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 2 pixels around the dial: a 220 x 220 widget gives a radius of 108. Below 20 pixels
    // nothing is drawn.
    const double side = std::min(width(), height()) - 4;
    if (side < 20) return;
    const QPointF c(width() / 2.0, height() / 2.0);
    const double r = side / 2;

    QRadialGradient face(c, r);
    face.setColorAt(0, QColor(44, 46, 52));
    face.setColorAt(0.92, QColor(18, 18, 22));
    face.setColorAt(1, QColor(120, 120, 128));
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    p.setBrush(face);
    p.drawEllipse(c, r, r);

    const double arcR = r * 0.80;
    const QRectF arcBox(c.x() - arcR, c.y() - arcR, 2 * arcR, 2 * arcR);
    const double bandW = std::max(3.0, r * 0.09);
    for (const Band& b : bands_) {
        const double t0 = scaleFraction(b.from, min_, max_);
        const double t1 = scaleFraction(b.to, min_, max_);
        // A band that is empty or reversed on the scale is skipped.
        if (t1 <= t0) continue;
        p.setPen(QPen(b.color, bandW, Qt::SolidLine, Qt::FlatCap));
        const double a0 = painterAngle(start_, sweep_, t0);
        // drawArc counts in sixteenths of a degree, and a negative span runs clockwise: half of a
        // 300 degree sweep is -2400.
        p.drawArc(arcBox, int(a0 * 16), int(-sweep_ * (t1 - t0) * 16));
    }

    // Ticks and labels
    const double step = niceStep(max_ - min_, 6);
    QFont labelFont = font();
    labelFont.setPixelSize(int(std::clamp(r * 0.11, 8.0, 18.0)));
    p.setFont(labelFont);
    // The first multiple of step at or above the minimum: for -30 and a step of 10 this is -30,
    // for -25 it is -20.
    const double first = std::ceil(min_ / step) * step;
    // Advances by half steps, for a small tick between two labelled ones. The small tolerance
    // keeps the tick at the maximum when repeated adding has rounded v slightly above it.
    for (double v = first; v <= max_ + step * 1e-6 && step > 0; v += step / 2) {
        // remainder measures the distance to the nearest multiple, so a v rounded just below 20
        // still counts as major. With a step of 10, v = 25 leaves 5 and is a small tick.
        const bool major = std::fabs(std::remainder(v, step)) < step * 1e-6;
        const double a = painterAngle(start_, sweep_, scaleFraction(v, min_, max_));
        const double inner = arcR - (major ? r * 0.10 : r * 0.05);
        p.setPen(QPen(QColor(230, 230, 230), major ? 2 : 1));
        p.drawLine(onCircle(c, inner, a), onCircle(c, arcR + bandW / 2, a));
        if (!major) continue;
        const QPointF at = onCircle(c, arcR - r * 0.22, a);
        const QRectF box(at.x() - r * 0.2, at.y() - r * 0.08, r * 0.4, r * 0.16);
        // Steps below 1 need a decimal, or neighbouring labels could read the same.
        p.drawText(box, Qt::AlignCenter, numberText(v, step < 1 ? 1 : 0));
    }

    // Title above the centre, value and unit below
    QFont textFont = font();
    textFont.setPixelSize(int(std::clamp(r * 0.11, 8.0, 18.0)));
    p.setFont(textFont);
    p.setPen(QColor(200, 200, 210));
    if (title_visible_)
        p.drawText(QRectF(c.x() - r * 0.5, c.y() - r * 0.45, r, r * 0.18), Qt::AlignCenter, title_);
    const QRectF valueBox(c.x() - r * 0.45, c.y() + r * 0.28, r * 0.9, r * 0.3);
    QFont valueFont = font();
    valueFont.setBold(true);
    p.setFont(fittedFont(valueFont, valueText(), valueBox.size(), r * 0.28));
    p.setPen(QColor(0, 255, 0));
    p.drawText(valueBox, Qt::AlignCenter, valueText());
    p.setFont(textFont);
    p.setPen(QColor(200, 200, 210));
    p.drawText(QRectF(c.x() - r * 0.5, valueBox.bottom(), r, r * 0.16), Qt::AlignCenter, unit_);

    // Hand
    const double a = painterAngle(start_, sweep_, scaleFraction(value_, min_, max_));
    // The hand is a slim kite: its tip reaches just short of the band's centre line, its sides
    // stand at right angles to it and a short tail points the other way.
    const QPointF tip = onCircle(c, arcR * 0.95, a);
    const QPointF left = onCircle(c, r * 0.05, a + 90);
    const QPointF right = onCircle(c, r * 0.05, a - 90);
    const QPointF tail = onCircle(c, r * 0.12, a + 180);
    QPainterPath hand;
    hand.moveTo(tip);
    hand.lineTo(left);
    hand.lineTo(tail);
    hand.lineTo(right);
    hand.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 40, 30));
    p.drawPath(hand);
    p.setBrush(QColor(200, 200, 200));
    // The hub goes on last to cover the pivot.
    p.drawEllipse(c, r * 0.06, r * 0.06);
}

void CircularGauge::updateAccessible() {
    QString description = valueText();
    // The blank is added together with the unit, so a gauge without one has no trailing blank.
    if (!unit_.isEmpty()) description += ' ' + unit_;
    publishAccessible(this, title_, description);
}

}  // namespace zk::ui
