/*
 * Turns chart values into label texts with German separators and supplies a ticker that uses them.
 * Both number functions round to three decimals before they look at the sign, so a tiny value
 * never prints as a signed zero.
 */
#include "ui/kit/axis_format.h"

#include <QLocale>
#include <cmath>

namespace zk::ui {

namespace {
// "#,##0.###": grouped, up to three decimals, no trailing zeros.
QString grouped(double magnitude) {
    // Fixed to German and built once, so the labels do not depend on the system's locale.
    static const QLocale german(QLocale::German, QLocale::Germany);
    QString text = german.toString(magnitude, 'f', 3);
    const QChar point = german.decimalPoint().at(0);
    // Zeros are stripped only behind the decimal comma: 1000 becomes "1.000,000", then "1.000,",
    // then "1.000", and the zeros of the group stay.
    if (text.contains(point)) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith(point)) text.chop(1);
    }
    return text;
}
}  // namespace

QString vacuumNumber(double value) {
    if (!std::isfinite(value)) return QStringLiteral("---");
    const double rounded = std::round(value * 1000) / 1000;
    if (rounded == 0) return QStringLiteral("0");
    return (rounded > 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) +
           grouped(std::fabs(rounded));
}

// -0.0004 rounds to negative zero, which is not below 0, so the text is "0 " without a minus.
QString plainNumber(double value) {
    if (!std::isfinite(value)) return QStringLiteral("--- ");
    const double rounded = std::round(value * 1000) / 1000;
    return (rounded < 0 ? QStringLiteral("-") : QString()) + grouped(std::fabs(rounded)) + ' ';
}

NumberTicker::NumberTicker(Style style, double step) : style_(style) {
    setTickStep(step);
    // Allows whole multiples of the step when the range would hold too many ticks: a step of 250
    // may widen to 500.
    setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
}

// Ignores the locale, format and precision arguments, so the axis's number settings have no effect
// on these labels.
QString NumberTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return style_ == Style::Vacuum ? vacuumNumber(tick) : plainNumber(tick);
}

}  // namespace zk::ui
