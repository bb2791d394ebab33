/*
 * Feeds each valid voltage count to the needle and thins out the digits with a counter.
 */
#include "modes/voltmeter.h"

#include <QLocale>

#include "modes/short_number.h"
#include "protocol/number.h"

namespace zk::modes {

void Voltmeter::onM07(const zk::Message& m) {
    view_.hideSheetButtons();
    const zk::Number count = zk::toNumber(m.field(1));
    if (count.valid) reading(count.value);
}

void Voltmeter::reading(int count) {
    // Cycles through 0 to 10, which is eleven states. After a reset the digits therefore first
    // change on the eleventh reading.
    text_counter_ = text_counter_ + 1 > 10 ? 0 : text_counter_ + 1;
    if (text_counter_ == 0) view_.setDigits(digitsText(count));
    view_.setNeedle(count * kNeedleVoltsPerCount);
}

QString Voltmeter::digitsText(int count) {
    return fixedNumber(count * kDigitVoltsPerCount, 2, QLocale().decimalPoint()) + " V";
}

}  // namespace zk::modes
