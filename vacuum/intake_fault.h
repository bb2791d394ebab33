#pragma once
// The intake-fault gauge: how far the four channels' minimum vacuum lies apart.
#include "vacuum/channel_state.h"

namespace zk::vacuum {

inline constexpr double kIntakeFaultCap = 10.0;

// Highest minus lowest of the four channel minima (active or not), / 10, at most 10.
double intakeFault(const ChannelState& state);

}  // namespace zk::vacuum
