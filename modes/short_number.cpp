#include "modes/short_number.h"

#include <QLocale>
#include <cmath>

namespace zk::modes {
namespace {

// Rounds value * 10^decimals to a whole number, halves away from zero. The tiny nudge lets a
// value whose decimal text ends in 5 (21.65, 13.345) round up although its binary form lies a
// hair below.
double roundedUnits(double value, int decimals) {
    const double scaled = value * std::pow(10.0, decimals);
    const double nudged = scaled + std::copysign(std::abs(scaled) * 1e-12, scaled);
    return std::round(nudged);
}

QString unitsText(double units, int decimals, const QString& separator) {
    if (units == 0) units = 0;  // no "-0"
    const bool negative = units < 0;
    QString digits = QString::number(std::abs(units), 'f', 0);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, '0');
        digits.insert(digits.size() - decimals, separator);
    }
    return negative ? "-" + digits : digits;
}

}  // namespace

QString fixedNumber(double value, int decimals, const QString& decimalSeparator) {
    if (!std::isfinite(value)) return QStringLiteral("---");
    return unitsText(roundedUnits(value, decimals), decimals, decimalSeparator);
}

QString shortNumber(double value, const QString& decimalSeparator) {
    if (!std::isfinite(value)) return QStringLiteral("---");
    const double tenths = roundedUnits(value, 1);
    if (std::abs(tenths) < 1000) return unitsText(tenths, 1, decimalSeparator);
    // 99.96 and up: a whole number (three significant digits up to 999), then ".0".
    return unitsText(roundedUnits(value, 0) * 10, 1, decimalSeparator);
}

QString shortNumber(double value) {
    return shortNumber(value, QLocale().decimalPoint());
}

}  // namespace zk::modes
