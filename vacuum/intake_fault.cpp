/*
 * Scales the spread between the highest and lowest channel minimum for the gauge: extremes of 20
 * and 80 give 6.0.
 */
#include "vacuum/intake_fault.h"

#include <algorithm>

namespace zk::vacuum {

double intakeFault(const ChannelState& state) {
    const auto [lo, hi] = std::minmax_element(state.minimum.begin(), state.minimum.end());
    // Subtracted in 64 bits, since two 32-bit minima can lie further apart than 32 bits hold.
    const double spread = static_cast<double>(std::int64_t{*hi} - *lo) / 10.0;
    return std::min(spread, kIntakeFaultCap);
}

}  // namespace zk::vacuum
