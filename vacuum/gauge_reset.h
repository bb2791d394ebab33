#pragma once
// The state part of RESET_GAUGES: every sample 0. The damping rows, maxima, minima and
// activities stay as they are.
#include "vacuum/channel_state.h"

namespace zk::vacuum {

void resetSamples(ChannelState& state);

}  // namespace zk::vacuum
