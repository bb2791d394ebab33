#pragma once
// Engine speed from the spacing of the vacuum peaks within one channel's block, and the texts
// of the three speed displays.
#include <string>

#include "vacuum/channel_state.h"

namespace zk::vacuum {

inline constexpr int kNoSpeed = -1;
inline constexpr int kSpeedOverRange = 5000;  // from here on the displays show ">>>>"

// Engine speed in rpm (a multiple of 60, at least 480) from one channel's 240 samples, or -1.
int get_drehzahl(const ChannelRow& samples);

// The first of channels 0..3, active or not, whose samples give a speed; -1 when none does.
int firstChannelSpeed(const ChannelState& state);

struct SpeedDisplay {
    std::string gauge9;       // curves page
    std::string gauge8;       // differential page
    std::string logGauge;     // log page
    int logSpeed = kNoSpeed;  // the reading the log takes: -1 for none and for ">>>>"
};

// What the displays show for the reading r; the log page shows 0 while its log is on hold.
SpeedDisplay speedDisplay(int r, bool syncLogHold);

}  // namespace zk::vacuum
