#pragma once
// The tone from one snapshot to the next: which channel it follows and how that channel sounds.
// A clicked channel is followed as long as it can be. Otherwise the tone holds the channel
// farthest from the reference while the mechanic turns its screw, until it has been inside the
// tolerance for a moment, and then moves on to the farthest channel still outside, announced by
// the generator's two-note cue. Once steady, a channel beeps again only beyond the tolerance
// plus one mbar, so a deviation that flickers at the edge does not make the tone chatter.
#include <cstdint>

#include "tone/tone_parameters.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::tone {

class ToneFollower {
  public:
    static constexpr std::int64_t kSettleMs = 1000;  // inside this long, then the next channel

    struct Step {
        int channel = 0;  // 1..4, 0 for none
        ToneParameters tone;
        bool cue = false;  // the tone moved on by itself: play the cue first
    };

    // A click on the bar of channel 1..4; on the followed clicked channel again, or any other
    // number: back to the automatic choice.
    void choose(int channel);
    // The next snapshot, at nowMs on any steady clock.
    Step update(const zk::vacuum::VacuumSnapshot& s, std::int64_t nowMs);

    int clicked() const { return clicked_; }
    int followed() const { return last_.channel; }
    const ToneParameters& tone() const { return last_.tone; }

  private:
    int clicked_ = 0;
    int held_ = 0;  // the automatic choice
    bool steady_ = false;
    std::int64_t insideSince_ = -1;
    Step last_;
};

}  // namespace zk::tone
