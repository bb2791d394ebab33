#pragma once
// Number texts of the instrument gauges.
#include <QString>

namespace zk::modes {

// The short number format: three significant digits with one decimal. Below 100 the value is
// rounded to one decimal (21.66 -> "21.7"); from 100 on it is rounded to a whole number and
// still shows a zero decimal (123.4 -> "123.0"). Halves round away from zero; a value that
// rounds to zero shows without a minus sign.
QString shortNumber(double value, const QString& decimalSeparator);
// The same with the user's decimal separator: that of the default locale (the system's unless
// the program sets another).
QString shortNumber(double value);

// `value` with exactly `decimals` decimals (halves away from zero) and `decimalSeparator`.
QString fixedNumber(double value, int decimals, const QString& decimalSeparator);

}  // namespace zk::modes
