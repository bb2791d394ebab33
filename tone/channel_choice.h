#pragma once
// Which throttle body the tone follows, and its tone, from what the vacuum pages show.
#include "tone/tone_parameters.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::tone {

// Whether the tone can follow channel (1..4): there is reference data, and the channel is
// active and is not the reference itself. No reference data: a fixed reference that is not
// active, or fewer than two active channels when the middle is the reference.
bool canFollow(const zk::vacuum::VacuumSnapshot& s, int channel);

// The channel (1..4) the tone follows, 0 for none: the channel whose bar was clicked last
// (clicked, 1..4; 0 for none) when it can be followed, else the one farthest from the reference
// (the lowest number of equals).
int followedChannel(const zk::vacuum::VacuumSnapshot& s, int clicked);

// The followable channel farthest from the reference (the lowest number of equals) that is
// outside the tolerance, other than `except`; 0 for none.
int farthestOutside(const zk::vacuum::VacuumSnapshot& s, int except);

// The tone of channel (1..4); silent for 0. Steady or beeping as its damped deviation (the bars)
// lies against the snapshot's tolerance (wasSteady: see toneFor); the pitch from its undamped
// deviation, so that a turn of the screw is heard with the first peaks that carry it.
ToneParameters toneOf(const zk::vacuum::VacuumSnapshot& s, int channel, bool wasSteady = false);

}  // namespace zk::tone
