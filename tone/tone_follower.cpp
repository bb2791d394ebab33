/*
 * Turns each snapshot into a step: what is followed, its tone and whether a cue comes first. A
 * guide target takes over the whole update; otherwise a clicked channel that can be followed goes
 * before the held one. The steady verdict and the time it began carry over between calls and are
 * cleared when the followed channel or screw changes.
 */
#include "tone/tone_follower.h"

#include <algorithm>
#include <cmath>

#include "tone/channel_choice.h"

namespace zk::tone {

namespace {
// A whole mbar away from zero: within a whole tolerance exactly when the difference is.
long long wholeMbarOf(double mbar) {
    // With a tolerance of 5, a difference of 5.2 becomes 6 and counts as outside; rounding to
    // nearest would give 5 and call it steady.
    const double away = std::copysign(std::ceil(std::fabs(mbar)), mbar);
    return static_cast<long long>(std::clamp(away, -1e6, 1e6));
}
}  // namespace

void ToneFollower::judgeAfresh() {
    steady_ = false;
    insideSince_ = -1;
}

ToneFollower::Step ToneFollower::guided(const zk::vacuum::VacuumSnapshot& s,
                                        const GuideTarget& target) {
    Step step;
    const int now = target.done ? kGuideDone : std::max(target.screw, -1);
    const int before = guideScrew_.value_or(-1);
    // A wait in between suppresses the cue: screw 0 to 1 asks for it, but 0, -1, 1 does not, since
    // -1 is remembered as the previous screw.
    step.cue = guideScrew_ && before != -1 && now != -1 && now != before;
    if (now != before) judgeAfresh();
    guideScrew_ = now;
    if (now == -1 || (now != kGuideDone && !std::isfinite(target.mbar))) {
        judgeAfresh();
    } else {
        step.screw = now == kGuideDone ? -1 : now;
        step.tone =
            toneFor(now == kGuideDone ? 0 : wholeMbarOf(target.mbar), s.toleranceMbar, steady_);
        steady_ = step.tone.sound == Sound::Steady;
    }
    last_ = step;
    return step;
}

void ToneFollower::choose(int channel) {
    // A second click releases the channel only if the tone really followed it; a clicked channel
    // that could not be followed stays chosen.
    const bool again = channel == clicked_ && channel == last_.channel;
    clicked_ = (channel >= 1 && channel <= zk::vacuum::kChannels && !again) ? channel : 0;
    held_ = 0;
}

ToneFollower::Step ToneFollower::update(const zk::vacuum::VacuumSnapshot& s, std::int64_t nowMs,
                                        const std::optional<GuideTarget>& guide) {
    if (guide) return guided(s, *guide);
    if (guideScrew_) {
        guideScrew_.reset();
        judgeAfresh();
    }
    Step step;
    const bool automatic = !canFollow(s, clicked_);
    step.channel = automatic ? held_ : clicked_;
    // The held channel is replaced here only when it can no longer be followed, not when another
    // one drifts farther off.
    if (automatic && !canFollow(s, step.channel)) step.channel = held_ = followedChannel(s, 0);
    if (step.channel == 0) {
        steady_ = false;
        insideSince_ = -1;
        last_ = step;
        return step;
    }
    if (step.channel != last_.channel) {  // judged afresh
        steady_ = false;
        insideSince_ = -1;
    }
    step.tone = toneOf(s, step.channel, steady_);
    steady_ = step.tone.sound == Sound::Steady;
    if (!steady_)
        insideSince_ = -1;
    else if (insideSince_ < 0)
        insideSince_ = nowMs;

    // Steady since 5000 ms, it moves on at 6000 ms at the earliest; one step outside restarts the
    // wait. With no channel outside, it stays and looks again at the next snapshot.
    if (automatic && steady_ && nowMs - insideSince_ >= kSettleMs) {
        const int next = farthestOutside(s, step.channel);
        if (next != 0) {
            step.channel = held_ = next;
            step.cue = true;
            step.tone = toneOf(s, next);
            steady_ = false;  // it is outside the tolerance
            insideSince_ = -1;
        }
    }
    last_ = step;
    return step;
}

}  // namespace zk::tone
