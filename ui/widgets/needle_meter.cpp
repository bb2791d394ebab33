/*
 * Paints a dial with ticks, labels, a unit and a needle. Setters store the values and request a
 * repaint where the picture depends on them; paintEvent fits the arc to the widget and places
 * ticks and needle through one angle function, so they agree. Value, unit and title also go to the
 * accessible texts.
 */
#include "ui/widgets/needle_meter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "ui/widgets/widget_support.h"

namespace zk::ui {

NeedleMeter::NeedleMeter(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateAccessible();
}

void NeedleMeter::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    update();
}

void NeedleMeter::setSweep(double degrees) {
    // Keeps the sweep within 10 to 300 degrees, so the arc neither vanishes nor closes.
    sweep_ = std::clamp(degrees, 10.0, 300.0);
    update();
}

void NeedleMeter::setLabelDecimals(int decimals) {
    decimals_ = decimals;
    update();
    updateAccessible();
}

void NeedleMeter::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    update();
    updateAccessible();
}

QString NeedleMeter::valueText() const {
    return numberText(value_, decimals_);
}

void NeedleMeter::setUnit(const QString& unit) {
    unit_ = unit;
    update();
    updateAccessible();
}

void NeedleMeter::setTitle(const QString& title) {
    // The title is not painted, so only the accessible name needs refreshing.
    title_ = title;
    updateAccessible();
}

QSize NeedleMeter::sizeHint() const {
    return {300, 200};
}

void NeedleMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient face(frame.topLeft(), frame.bottomLeft());
    face.setColorAt(0, QColor(252, 250, 240));
    face.setColorAt(1, QColor(225, 222, 210));
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(face);
    p.drawRoundedRect(frame, 8, 8);

    // Pivot low in the face; the scale is an arc centred on 12 o'clock.
    const double half = sweep_ / 2;
    // The arc reaches r times the sine of half the sweep to each side, up to a full r from 90
    // degrees on. At 300 by 200 with a sweep of 120, the width allows about 154.9 and the height
    // 154.4, so the height decides.
    const double r = std::min(
        frame.width() * 0.45 / std::max(0.5, std::sin(qDegreesToRadians(std::min(half, 90.0)))),
        frame.height() * 0.78);
    const QPointF pivot(frame.center().x(), frame.top() + 12 + r);
    const double start = 90 + half;
    // With a sweep of 120 the minimum lies at 150 degrees and the maximum at 30; 12.5 on a scale
    // of 0 to 25 points straight up at 90.
    auto angleOf = [&](double v) { return start - sweep_ * scaleFraction(v, min_, max_); };

    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise.
    p.drawArc(QRectF(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r), int(start * 16),
              int(-sweep_ * 16));
    QFont labelFont = font();
    labelFont.setPixelSize(int(std::clamp(r * 0.09, 8.0, 18.0)));
    p.setFont(labelFont);
    const double step = niceStep(max_ - min_, 5);
    // A scale of 0 to 25 gets a step of 5, so the loop advances by 1 and labels each fifth tick.
    for (double v = std::ceil(min_ / step) * step; v <= max_ + step * 1e-6 && step > 0;
         v += step / 5) {
        // The remainder is the signed distance to the nearest multiple of step, so rounding drift
        // to either side still counts as a major tick.
        const bool major = std::fabs(std::remainder(v, step)) < step * 1e-6;
        const double a = angleOf(v);
        p.setPen(QPen(QColor(20, 20, 20), major ? 2 : 1));
        p.drawLine(onCircle(pivot, r, a), onCircle(pivot, r * (major ? 0.90 : 0.95), a));
        if (!major) continue;
        const QPointF at = onCircle(pivot, r * 0.80, a);
        p.drawText(QRectF(at.x() - 30, at.y() - 10, 60, 20), Qt::AlignCenter,
                   numberText(v, decimals_));
    }
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(pivot.x() - r * 0.5, pivot.y() - r * 0.45, r, r * 0.15), Qt::AlignCenter,
               unit_);

    const double a = angleOf(value_);
    p.setPen(QPen(QColor(200, 0, 0), std::max(2.0, r * 0.015), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, onCircle(pivot, r * 0.97, a));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // The hub comes last so that it covers the needle's root.
    p.drawEllipse(pivot, std::max(4.0, r * 0.04), std::max(4.0, r * 0.04));
}

void NeedleMeter::updateAccessible() {
    QString description = valueText();
    if (!unit_.isEmpty()) description += ' ' + unit_;
    publishAccessible(this, title_.isEmpty() ? objectName() : title_, description);
}

}  // namespace zk::ui
