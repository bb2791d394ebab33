#pragma once
// The synchronisation log: per channel and speed bin the running mean of the channel's peak and
// its value relative to the fixed channel, the speed history with the READY! stop rule, and the
// drawing of the log chart with its axis adjustments. Widget-free.
#include <array>
#include <cstdint>

#include "vacuum/channel_state.h"
#include "vacuum/vacuum_view.h"

namespace zk::vacuum {

inline constexpr int kSpeedBins = 111;
inline constexpr int kDrawnBins = 101;              // bins 0..100 are drawn (500..5500 rpm)
inline constexpr int kClearedBins = 110;            // clearing fills bins 0..109
inline constexpr std::int32_t kEmptyEntry = -1000;  // this or less: no value

using SpeedBinRow = std::array<std::int32_t, kSpeedBins>;

// Bin of a speed: (r / 50 cut toward zero) - 10; 540 -> 0, 4980 -> 89, 480 -> -1.
int speedBin(int rpm);
// X of a bin in the chart: (k + 10) x 50.
int binSpeed(int bin);

// The tolerance funnel: upper and lower line through these points, in (rpm, mbar).
inline constexpr std::array<std::pair<int, int>, 3> kToleranceUpper{
    {{1500, 5}, {2500, 7}, {3500, 13}}};
inline constexpr std::array<std::pair<int, int>, 3> kToleranceLower{
    {{1500, -5}, {2500, -7}, {3500, -13}}};

class SyncLog {
  public:
    enum class Step {
        NoSpeed,   // nothing added; the chart is still redrawn
        Recorded,  // "RECORD": the reading went into its bin (or bin -1, left alone)
        Ready,     // the speed jumped or fell back: the run is over, nothing drawn
    };

    SyncLog();

    // loesche_synchron: bins 0..109 of both tables become empty.
    void clear();
    // "Anzeige festhalten" switched off.
    void clearSpeedHistory() { history_ = {}; }

    // The table part of the log step for a block of channel index q with reading r (-1: none).
    Step addReading(int q, int r, const ChannelState& state);

    // The drawing part: one curve per channel against fixed channel f, and the axis adjustments.
    // The axis ranges are kept from one drawing to the next.
    const SyncLogDrawing& draw(std::int32_t fixedChannel);

    const SpeedBinRow& absolute(int q) const { return absolute_[q]; }
    const SpeedBinRow& relative(int q) const { return relative_[q]; }
    const std::array<std::int32_t, 3>& speedHistory() const { return history_; }

  private:
    bool runIsOver(int r);
    void storeReading(int q, int bin, const ChannelState& state);
    void adjustAxes();

    std::array<SpeedBinRow, kChannels> absolute_{};
    std::array<SpeedBinRow, kChannels> relative_{};
    std::array<std::int32_t, 3> history_{};  // h0 oldest
    SyncLogDrawing drawing_;
};

}  // namespace zk::vacuum
