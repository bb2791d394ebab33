/*
 * Computes the mean over active channels and the maximum of one row, without changing the channel
 * state.
 */
#include "vacuum/average_curve.h"

#include <algorithm>

namespace zk::vacuum {

ChannelRow averageCurve(const ChannelState& state) {
    ChannelRow average{};
    int count = 0;
    // Sums use 64 bits so that adding several 32-bit samples cannot overflow.
    std::array<std::int64_t, kSamples> sum{};
    for (int j = 0; j < kChannels; ++j) {
        if (state.activity[j] <= 0) continue;
        ++count;
        for (int i = 0; i < kSamples; ++i) sum[i] += state.samples[j][i];
    }
    // Avoids dividing by zero.
    if (count == 0) return average;
    for (int i = 0; i < kSamples; ++i) average[i] = static_cast<std::int32_t>(sum[i] / count);
    return average;
}

std::int32_t curvePeak(const ChannelRow& samples) {
    return *std::max_element(samples.begin(), samples.end());
}

}  // namespace zk::vacuum
