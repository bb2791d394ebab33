/*
 * Turns the channel state into the plain values of a snapshot. The first pass in snapshotOf copies
 * activity and peaks and finds the range of the active peaks; the second measures each active peak
 * against the reference, which needs that range when no channel is fixed.
 */
#include "vacuum/vacuum_snapshot.h"

#include <algorithm>

#include "vacuum/differential.h"
#include "vacuum/sync_log.h"

namespace zk::vacuum {

int VacuumSnapshot::activeCount() const {
    return static_cast<int>(
        std::count_if(channels.begin(), channels.end(), [](const auto& c) { return c.active; }));
}

int toleranceAt(int rpm) {
    if (rpm < 0) return kToleranceWithoutSpeed;
    const auto& points = kToleranceUpper;
    if (rpm <= points.front().first) return points.front().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [x1, y1] = points[i];
        if (rpm > x1) continue;
        const auto [x0, y0] = points[i - 1];
        // Straight line between two points: 3000 rpm, halfway from 7 at 2500 to 13 at 3500, gives
        // 10.
        return y0 + (y1 - y0) * (rpm - x0) / (x1 - x0);
    }
    return points.back().second;
}

VacuumSnapshot snapshotOf(const ChannelState& state, int rpm, bool ready) {
    VacuumSnapshot s;
    s.rpm = rpm;
    s.ready = ready;
    s.toleranceMbar = toleranceAt(rpm);
    s.referenceChannel = effectiveFixedChannel(state.fixedChannel);
    std::int64_t hi = INT32_MIN, lo = INT32_MAX;
    for (int j = 0; j < kChannels; ++j) {
        s.channels[j].active = state.activity[j] > 0;
        s.channels[j].peak = state.maximum[j];
        if (!s.channels[j].active) continue;
        hi = std::max<std::int64_t>(hi, state.maximum[j]);
        lo = std::min<std::int64_t>(lo, state.maximum[j]);
    }
    // With no active channel, hi and lo still hold their starting values, so the deviations stay
    // 0.
    if (s.activeCount() == 0) return s;
    // Twice the reference, so the middle of two peaks stays exact until the final cut.
    const std::int64_t twiceRef =
        s.referenceChannel > 0 ? 2 * std::int64_t{state.maximum[s.referenceChannel - 1]} : hi + lo;
    for (int j = 0; j < kChannels; ++j) {
        if (!s.channels[j].active) continue;
        // Peaks 200 and 205 without a fixed channel make twiceRef 405 and the deviations -2 and 2,
        // both cut toward zero.
        const std::int64_t d = (2 * std::int64_t{state.maximum[j]} - twiceRef) / 2;
        s.channels[j].rawDeviation =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
        s.channels[j].deviation = s.channels[j].rawDeviation;
    }
    return s;
}

}  // namespace zk::vacuum
