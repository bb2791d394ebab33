/*
 * Shows each temperature report as text and enters it in a history that feeds the chart. A report
 * without a reading changes the texts only and leaves history and chart alone.
 */
#include "modes/thermometer.h"

#include <algorithm>

#include "modes/short_number.h"
#include "protocol/number.h"

namespace zk::modes {

void Thermometer::onM12(const zk::Message& m) {
    if (m.field(1) == "0") {
        view_.setStatusText(m.field(2));
        view_.setValueText(QStringLiteral("---"));
        return;
    }
    const zk::Number tenths = zk::toNumber(m.field(2));
    // 234 tenths show as 23.4 degrees; an invalid field keeps the previous text.
    if (tenths.valid)
        view_.setValueText(shortNumber(tenths.value / 10.0) + QStringLiteral(" \u00b0C"));
    view_.setStatusText({});

    std::copy_backward(history_.begin(), history_.end() - 1, history_.end());
    history_[0] = tenths.value;  // an invalid field still enters with its conversion value

    // Holding stops only the drawing. The history has already moved on, so the chart catches up at
    // the first reading after release.
    if (hold_) return;
    std::array<double, kHistoryLength> degrees{};
    for (int i = 0; i < kHistoryLength; ++i) degrees[i] = history_[i] / 10.0;
    view_.plotHistory(degrees);
}

}  // namespace zk::modes
