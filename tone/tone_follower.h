#pragma once
// The tone from one snapshot to the next: which channel it follows and how that channel sounds.
// A clicked channel is followed as long as it can be. Otherwise the tone holds the channel
// farthest from the reference while the mechanic turns its screw, until it has been inside the
// tolerance for a moment, and then moves on to the farthest channel still outside, announced by
// the generator's two-note cue. Once steady, a channel beeps again only beyond the tolerance
// plus one mbar, so a deviation that flickers at the edge does not make the tone chatter.
// While the guided synchronisation runs, the tone follows the difference of the screw to turn
// now instead of a channel, and the cue tells that the guide moved to another screw or is done.
#include <cstdint>
#include <optional>

#include "tone/tone_parameters.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::tone {

class ToneFollower {
  public:
    static constexpr std::int64_t kSettleMs = 1000;  // inside this long, then the next channel

    struct Step {
        int channel = 0;  // 1..4, 0 for none (also while the guide runs)
        ToneParameters tone;
        bool cue = false;  // the tone moved on by itself: play the cue first
        int screw = -1;    // the guide's screw followed, -1 for none
    };

    // What the guide asks for now, from its status: the current screw (its index in the layout)
    // and that screw's difference; or done; or neither while it waits for channels.
    struct GuideTarget {
        int screw = -1;     // -1: no screw to turn now
        double mbar = 0.0;  // the screw's difference, side minus against
        bool done = false;  // every screw is set: one steady tone at the middle pitch
    };

    // A click on the bar of channel 1..4; on the followed clicked channel again, or any other
    // number: back to the automatic choice.
    void choose(int channel);
    // The next snapshot, at nowMs on any steady clock. With a guide target the tone follows it
    // instead of any channel (a clicked channel waits until the guide ends): its difference, away
    // from zero to the next whole mbar, so the tone is steady exactly when the guide counts the
    // screw within the tolerance. A change of screw, going back included, and the step to done
    // ask for the cue; the first screw after a start or a wait does not.
    Step update(const zk::vacuum::VacuumSnapshot& s, std::int64_t nowMs,
                const std::optional<GuideTarget>& guide = std::nullopt);

    int clicked() const { return clicked_; }
    int followed() const { return last_.channel; }
    const ToneParameters& tone() const { return last_.tone; }

  private:
    static constexpr int kGuideDone = -2;
    Step guided(const zk::vacuum::VacuumSnapshot& s, const GuideTarget& target);
    void judgeAfresh();

    int clicked_ = 0;
    int held_ = 0;  // the automatic choice
    bool steady_ = false;
    std::int64_t insideSince_ = -1;
    std::optional<int> guideScrew_;  // while guided: the screw followed last, or kGuideDone
    Step last_;
};

}  // namespace zk::tone
