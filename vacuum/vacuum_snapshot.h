#pragma once
// What the vacuum pages show, as plain values: the engine speed, each channel's peak and its
// deviation from the reference (the fixed channel, or the middle of the active peaks when none is
// fixed), damped as the differential bars show it, the log's tolerance at that speed and whether
// the log said "READY!". The pipeline
// publishes one after every step that changes it; the history journal, the remote view and the
// sync tone read these, never the widgets.
#include <array>
#include <cstdint>

#include "vacuum/channel_state.h"

namespace zk::vacuum {

inline constexpr int kToleranceWithoutSpeed = 5;  // mbar either way

struct ChannelSnapshot {
    bool active = false;
    std::int32_t peak = 0;  // mbar of vacuum, positive
    // What the differential page's numbers and bars show: the mean of the last three peaks against
    // the reference's, mbar, cut toward zero; 0 when inactive.
    std::int32_t deviation = 0;
    std::int32_t rawDeviation = 0;  // the latest peak - reference, undamped; 0 when inactive
};

struct VacuumSnapshot {
    std::uint64_t sequence = 0;  // counts the snapshots one pipeline published
    int rpm = -1;                // latest engine speed reading, -1 for none
    int referenceChannel = 0;    // 1..4; 0: deviations are from the middle of the active peaks
    std::array<ChannelSnapshot, kChannels> channels{};
    int toleranceMbar = kToleranceWithoutSpeed;  // the log's funnel at rpm, either way
    bool ready = false;                          // the synchronisation log shows "READY!"
    std::uint32_t logRun = 0;                    // counts the starts of the synchronisation log
    // The running synchronisation log recorded this block: its speed with these peaks, both of
    // one moment (the snapshot after a "*MAX" pairs the new peaks with the previous speed).
    bool logged = false;

    int activeCount() const;
};

// The tolerance funnel of the synchronisation log at an engine speed: 5 mbar up to 1500 rpm,
// straight lines to 7 at 2500 and 13 at 3500, 13 above; 5 without a speed (rpm < 0).
int toleranceAt(int rpm);

// The channel values of a snapshot from the channel state (sequence, rpm and ready left as given).
// Without a damping history, deviation is the undamped rawDeviation.
VacuumSnapshot snapshotOf(const ChannelState& state, int rpm, bool ready);

}  // namespace zk::vacuum
