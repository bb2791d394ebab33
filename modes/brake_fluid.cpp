/*
 * Turns each valid brake-fluid message into a gauge position and a verdict.
 */
#include "modes/brake_fluid.h"

#include <algorithm>

#include "protocol/number.h"

namespace zk::modes {

BrakeVerdict brakeVerdict(int value) {
    if (value <= 35) return BrakeVerdict::Good;
    if (value <= 64) return BrakeVerdict::Watch;
    return BrakeVerdict::Replace;
}

void BrakeFluid::onM13(const zk::Message& m) {
    const zk::Number v = zk::toNumber(m.field(1));
    if (!v.valid) return;
    // Only the gauge is capped; the verdict below judges the value as received.
    view_.setGauge(std::min(v.value, kGaugeMaximum));
    view_.setVerdict(brakeVerdict(v.value));
}

}  // namespace zk::modes
