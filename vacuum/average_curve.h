#pragma once
// The average curve of the curves page and the peak of one curve.
#include "vacuum/channel_state.h"

namespace zk::vacuum {

// Per sample: the sum over the active channels divided by their count, cut toward zero;
// all 0 when no channel is active.
ChannelRow averageCurve(const ChannelState& state);

// The highest sample of a row: the channel's peak bar.
std::int32_t curvePeak(const ChannelRow& samples);

}  // namespace zk::vacuum
