/*
 * Judges the throttle potentiometer from its latest counts and plots them. onM06() has to come
 * first: it fills the ring with the start value, whereas a new object's zeros in the slots never
 * cycled would hold the status at Low.
 */
#include "modes/throttle_check.h"

#include <algorithm>

#include "protocol/binary.h"

namespace zk::modes {

void ThrottleCheck::onM06() {
    view_.prepareStart();
    index_ = 0;
    ring_.fill(kStartValue);
    trace_.clear();
    view_.clearMotronicTrace();
}

void ThrottleCheck::onM600(const zk::Message& m) {
    view_.showCurveStyleControls();
    const std::optional<std::uint16_t> raw = zk::readPotiCount(m);
    if (!m.field(1).starts_with('1') || !raw) return;  // no sample, or cut short

    trace_.shift();
    // Runs 0, 1, 2, 3, 0, so the first sample after a start goes to slot 1 and a low count is
    // overwritten four samples later.
    index_ = index_ + 1 > kCycledSlots - 1 ? 0 : index_ + 1;
    ring_[static_cast<std::size_t>(index_)] = *raw;
    // Taking all ten slots is harmless, as slots 4 to 9 keep 500, above the threshold.
    const bool allHigh = *std::min_element(ring_.begin(), ring_.end()) >= kThreshold;
    view_.setStatus(allHigh ? ThrottleStatus::High : ThrottleStatus::Low);
    trace_.setNewest(*raw);

    std::array<double, SignalTrace::kLength> volts{};
    for (int i = 0; i < SignalTrace::kLength; ++i) volts[i] = trace_[i] * kVoltsPerCount;
    view_.plotTrace(volts);
}

}  // namespace zk::modes
