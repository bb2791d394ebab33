/*
 * Collects channel peaks by engine speed and draws them relative to the fixed channel.
 * addReading() checks the reading against the speed history, and storeReading() then averages the
 * peak into the absolute table and derives the relative entry from it. draw() rebuilds the curves
 * from the relative table alone and lets adjustAxes() fit the ranges. clear() empties the tables
 * but leaves the speed history and the last drawing in place.
 */
#include "vacuum/sync_log.h"

#include <cstdlib>

#include <algorithm>
#include <limits>

#include "vacuum/differential.h"

namespace zk::vacuum {
namespace {

std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string curveTitle(int j, int f) {
    return "CH " + std::to_string(j) + "-" + std::to_string(f);
}

}  // namespace

int speedBin(int rpm) {
    return rpm / 50 - 10;
}
// Gives the lower edge of a bin: 540 rpm falls into bin 0 and is drawn at 500.
int binSpeed(int bin) {
    return (bin + 10) * 50;
}

// draw() adds at most one point per drawn bin, so this reservation covers every redraw.
SyncLog::SyncLog() {
    for (auto& curve : drawing_.curves) curve.points.reserve(kDrawnBins);
}

void SyncLog::clear() {
    for (int q = 0; q < kChannels; ++q) {
        // Filled with kEmptyEntry and not 0, because storeReading() and draw() take 0 as a real
        // value.
        std::fill_n(absolute_[q].begin(), kClearedBins, kEmptyEntry);
        std::fill_n(relative_[q].begin(), kClearedBins, kEmptyEntry);
    }
}

// Judges r against the two readings before it, then stores it as the newest, even when the run
// ends. After 1500 and 1560 the mean is 1530 and the highest 1560, so r above 1830 or below 1460
// ends the run. Without an earlier positive reading avg is 0 and the run goes on.
bool SyncLog::runIsOver(int r) {
    history_[0] = history_[1];
    history_[1] = history_[2];
    std::int64_t sum = 0;
    int n = 0;
    for (int i = 0; i < 2; ++i) {
        if (history_[i] > 0) {
            sum += history_[i];
            ++n;
        }
    }
    const std::int64_t avg = n > 0 ? sum / n : 0;
    const std::int64_t mx = std::max({history_[0], history_[1], 0});
    history_[2] = r;
    return avg > 0 && (r < avg - 300 || r > avg + 300 || r < mx - 100);
}

void SyncLog::storeReading(int q, int bin, const ChannelState& state) {
    std::int32_t& abs = absolute_[q][bin];
    const std::int32_t peak = state.maximum[q];
    // The first peak is taken as it is; later ones count half. Peaks of 200, 220 and 230 give 200,
    // 210 and 220.
    abs = abs <= kEmptyEntry ? peak : saturate((std::int64_t{abs} + peak) / 2);
    const int f = effectiveFixedChannel(state.fixedChannel);
    // The fixed channel has no difference to itself, so its relative row is left alone. With f = 0
    // this compares with -1 and does not apply.
    if (q == f - 1) return;
    // Without a fixed channel there is no reference: the relative entry stays empty.
    const bool stored = f > 0 && state.activity[q] > 0 && abs > kEmptyEntry;
    // Averaged peak of this channel minus the fixed channel's current, unaveraged peak. An
    // inactive channel empties an entry stored earlier.
    relative_[q][bin] = stored ? saturate(std::int64_t{abs} - state.maximum[f - 1]) : kEmptyEntry;
}

SyncLog::Step SyncLog::addReading(int q, int r, const ChannelState& state) {
    // Returns before the history moves, so a block without speed does not push out an earlier
    // reading.
    if (r == -1) return Step::NoSpeed;
    for (auto& row : absolute_) row[0] = 0;
    // The reading that ends the run is not entered in the tables.
    if (runIsOver(r)) return Step::Ready;
    const int bin = speedBin(r);
    // 480 rpm falls into bin -1, which the tables do not have.
    if (bin >= 0 && bin < kSpeedBins && q >= 0 && q < kChannels) storeReading(q, bin, state);
    return Step::Recorded;
}

const SyncLogDrawing& SyncLog::draw(std::int32_t fixedChannel) {
    const int f = effectiveFixedChannel(fixedChannel);
    for (int j = 1; j <= kChannels; ++j) {
        SyncLogCurve& curve = drawing_.curves[j - 1];
        curve.points.clear();
        // Marked inactive so that adjustAxes() skips it.
        if (j == f) {
            curve.active = false;
            curve.title.clear();
            continue;
        }
        curve.active = true;
        curve.title = curveTitle(j, f);
        const SpeedBinRow& row = relative_[j - 1];
        for (int k = 0; k < kDrawnBins; ++k) {
            if (row[k] > kEmptyEntry) curve.points.emplace_back(binSpeed(k), row[k]);
        }
    }
    adjustAxes();
    return drawing_;
}

// The tolerance lines are active series too, so they take part in both rules. The Y axis is
// symmetric around 0 and reaches the point farthest from it on either side, so a channel that
// lies far below the fixed one stays on the chart.
void SyncLog::adjustAxes() {
    // Starting from the tolerance lines keeps xMax at 3700 or more, once it is adjusted, and the Y
    // range at -18 to 18 or wider.
    std::int64_t highX = kToleranceUpper.back().first;
    std::int64_t highY = kToleranceUpper.back().second;
    for (const auto& p : kToleranceLower)
        highY = std::max<std::int64_t>(highY, std::abs(std::int64_t{p.second}));
    for (const auto& curve : drawing_.curves) {
        if (!curve.active) continue;
        for (const auto& [x, y] : curve.points) {
            highX = std::max<std::int64_t>(highX, x);
            highY = std::max<std::int64_t>(highY, std::abs(std::int64_t{y}));
        }
    }
    // Leaves the X range untouched if xMax is not positive or the new end would not lie above
    // xMin.
    if (drawing_.xMax > 0 && highX + 200 > drawing_.xMin) {
        drawing_.xMax = static_cast<double>(highX + 200);
    }
    if (highY > 0) {
        drawing_.yMin = -static_cast<double>(highY + 5);
        drawing_.yMax = static_cast<double>(highY + 5);
    }
}

}  // namespace zk::vacuum
