/*
 * Holds the calculations and text handling that the painted gauges share. Apart from
 * publishAccessible, which changes a widget, and FontFitCache, which keeps its last result, the
 * functions depend only on their arguments.
 */
#include "ui/widgets/widget_support.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace zk::ui {

void publishAccessible(QWidget* widget, const QString& name, const QString& description) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
    // An unchanged description ends here, so repeated calls with the same reading send no event.
    if (widget->accessibleDescription() == description) return;
    widget->setAccessibleDescription(description);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, description);
        QAccessible::updateAccessibility(&event);
    }
}

QString numberText(double value, int decimals) {
    if (!std::isfinite(value)) return QStringLiteral("---");
    QString text = QString::number(value, 'f', std::clamp(decimals, 0, 6));
    // With one decimal, -0.04 is formatted as "-0.0" and becomes "0.0".
    if (text.startsWith('-') && text.toDouble() == 0.0) text.remove(0, 1);  // no "-0"
    return text;
}

QFont fittedFont(QFont base, const QString& text, const QSizeF& box, double maxPixel) {
    double px = std::max(4.0, std::min(maxPixel, box.height()));
    base.setPixelSize(int(px));
    const QString probe = text.isEmpty() ? QStringLiteral("0") : text;
    // Shrinks by a tenth per round, as 20, 18, 16.2, until the text fits. The result is never
    // below 6 pixels, even if the text is still too large then.
    while (px > 6) {
        base.setPixelSize(int(px));
        const QFontMetricsF fm(base);
        if (fm.horizontalAdvance(probe) <= box.width() && fm.height() <= box.height() + 1) break;
        px *= 0.9;
    }
    base.setPixelSize(int(std::max(6.0, px)));
    return base;
}

QFont FontFitCache::fit(const QFont& base, const QString& text, const QSizeF& box,
                        double maxPixel) {
    if (max_ == maxPixel && box_ == box && text_ == text && base_ == base) return font_;
    base_ = base;
    text_ = text;
    box_ = box;
    max_ = maxPixel;
    font_ = fittedFont(base, text, box, maxPixel);
    return font_;
}

double scaleFraction(double value, double min, double max) {
    // Written as a negation so that NaN limits are caught too.
    if (!(max > min) || !std::isfinite(value)) return 0;
    return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

double niceStep(double span, int wanted) {
    if (!(span > 0) || wanted < 1) return 1;
    // For a span of 7 and 5 wanted ticks, raw is 1.4 and power 1, so the step is 2.
    const double raw = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

QPointF onCircle(QPointF centre, double radius, double angleDeg) {
    const double a = qDegreesToRadians(angleDeg);
    // The sine is negated because widget coordinates grow downwards.
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

}  // namespace zk::ui
