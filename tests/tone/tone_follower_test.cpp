// The tone from snapshot to snapshot: the channel held while its screw is turned, the move to
// the next channel with a cue, and a steady tone that does not chatter at the tolerance's edge.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "protocol/app_state.h"
#include "sound_measure.h"
#include "tone/tone_follower.h"
#include "tone/tone_generator.h"
#include "vacuum/quiet_view.h"
#include "vacuum/vacuum_pipeline.h"

namespace {

using zk::tone::Sound;
using zk::tone::ToneFollower;

constexpr int kOff = 9999;  // an inactive channel
constexpr int kAhead = 9;   // mbar

// Fixed reference channel 1; damped deviations of channels 1..4 (kOff: inactive), tolerance 5.
// The newest peaks already lie kAhead further on (a screw being turned): the pitch says those, the
// steady tone or the beeps say what the bars say (a tone that judged the undamped value would
// beep).
zk::vacuum::VacuumSnapshot snapshot(std::array<int, 4> deviations, int tolerance = 5) {
    zk::vacuum::VacuumSnapshot s;
    s.referenceChannel = 1;
    s.toleranceMbar = tolerance;
    for (std::size_t c = 0; c < 4; ++c) {
        s.channels[c].active = deviations[c] != kOff;
        s.channels[c].peak = 200;
        s.channels[c].deviation = s.channels[c].active ? deviations[c] : 0;
        s.channels[c].rawDeviation = s.channels[c].active ? deviations[c] + kAhead : 0;
    }
    return s;
}

struct Step {
    std::int64_t ms;
    std::array<int, 4> deviations;
    int channel;
    Sound sound;
    bool cue;
};

struct Scenario {
    const char* what;
    int clicked;
    std::vector<Step> steps;
};

TEST(ToneFollower, holdsTheChannelUntilItIsInToleranceThenMovesOnWithACue) {
    const Sound B = Sound::Beeps, S = Sound::Steady;
    const Scenario scenarios[] = {
        {"the screw in hand stays followed while it passes the next one",
         0,
         {{0, {0, 12, 8, 0}, 2, B, false},
          {200, {0, 9, 8, 0}, 2, B, false},
          {400, {0, 7, 8, 0}, 2, B, false},
          {600, {0, 4, 8, 0}, 2, S, false},
          {1000, {0, 3, 8, 0}, 2, S, false},
          {1600, {0, 3, 8, 0}, 3, B, true},
          {1800, {0, 3, 6, 0}, 3, B, false},
          {2000, {0, 9, 6, 0}, 3, B, false}}},
        {"leaving the tolerance again starts the wait anew",
         0,
         {{0, {0, 6, 9, 0}, 3, B, false},
          {100, {0, 6, 5, 0}, 3, S, false},
          {700, {0, 6, 7, 0}, 3, B, false},
          {800, {0, 6, 4, 0}, 3, S, false},
          {1500, {0, 6, 4, 0}, 3, S, false},
          {1800, {0, 6, 4, 0}, 2, B, true}}},
        {"all inside: the tone stays until one leaves",
         0,
         {{0, {0, 3, -2, 1}, 2, S, false},
          {2000, {0, 3, -2, 1}, 2, S, false},
          {4000, {0, 3, -8, 1}, 3, B, true}}},
        {"a clicked channel is followed whatever the others do",
         4,
         {{0, {0, 12, 8, 2}, 4, S, false},
          {2000, {0, 12, 8, 2}, 4, S, false},
          {2100, {0, 12, 8, 9}, 4, B, false}}},
        {"a held channel that goes inactive gives way at once, without a cue",
         0,
         {{0, {0, 12, 8, 0}, 2, B, false},
          {100, {0, kOff, 8, 0}, 3, B, false},
          {200, {kOff, kOff, 8, 0}, 0, Sound::Silent, false}}},
        {"a steady tone beeps again only beyond the tolerance and one mbar",
         0,
         {{0, {0, 5, kOff, kOff}, 2, S, false},
          {50, {0, 6, kOff, kOff}, 2, S, false},
          {100, {0, 5, kOff, kOff}, 2, S, false},
          {150, {0, -6, kOff, kOff}, 2, S, false},
          {200, {0, 7, kOff, kOff}, 2, B, false},
          {250, {0, 6, kOff, kOff}, 2, B, false},
          {300, {0, 5, kOff, kOff}, 2, S, false}}},
    };
    for (const Scenario& sc : scenarios) {
        ToneFollower follower;
        follower.choose(sc.clicked);
        for (const Step& st : sc.steps) {
            SCOPED_TRACE(testing::Message() << sc.what << ", at " << st.ms << " ms");
            const auto s = snapshot(st.deviations);
            const ToneFollower::Step step = follower.update(s, st.ms);
            EXPECT_EQ(step.channel, st.channel);
            EXPECT_EQ(step.tone.sound, st.sound);
            EXPECT_EQ(step.cue, st.cue);
            if (st.channel != 0) {  // the newest peak sets the pitch
                const int d = st.deviations[std::size_t(st.channel - 1)] + kAhead;
                EXPECT_FLOAT_EQ(step.tone.frequencyHz, float(zk::tone::pitchOf(d)));
            }
            EXPECT_EQ(follower.followed(), st.channel);
        }
    }
}

// A screw turned by 12 mbar and back, as the tester's maxima bring it to the differential page:
// the pitch is the new one with the first maxima that carry it, while the steady tone and the
// beeps keep to the damped bars (the mean of the last three), and with them the hysteresis.
TEST(ToneFollower, thePitchTakesTheFirstNewPeaksAndTheBeepsFollowTheBars) {
    const Sound B = Sound::Beeps, S = Sound::Steady;
    struct Maxima {
        int peak2;      // channel 2 against fixed channel 1 at 200 mbar
        int pitchMbar;  // what the pitch says
        Sound sound;
    };
    const Maxima steps[] = {
        {200, 0, S},  {212, 12, S},               // the bars show 4
        {212, 12, B}, {212, 12, B}, {200, 0, B},  // the bars show 8
        {200, 0, S},                              // 4
        {206, 6, S},                              // 2
        {206, 6, S},                              // 4
        {206, 6, S},                              // 6: held by the hysteresis
        {209, 9, B},                              // 7
    };
    zk::vacuum::ChannelState state;
    state.activity = {1, 1, 0, 0};
    state.fixedChannel = 1;
    zk::vacuum::QuietView view(zk::vacuum::VacuumPage::Differential);
    zk::AppState flags;
    zk::vacuum::VacuumPipeline pipeline(state, view, flags);
    ToneFollower follower;
    std::optional<ToneFollower::Step> heard;
    std::int64_t nowMs = 0;
    pipeline.addSnapshotListener(
        [&](const zk::vacuum::VacuumSnapshot& s) { heard = follower.update(s, nowMs); });
    for (int k = 0; k < 3; ++k) {  // the bars settled at 0
        pipeline.setChannelMaximum({200, 200, 0, 0});
        pipeline.showDifferential();
    }
    for (const Maxima& m : steps) {
        SCOPED_TRACE(testing::Message() << "maxima " << m.peak2 << " at " << nowMs << " ms");
        nowMs += 125;
        heard.reset();
        pipeline.setChannelMaximum({200, m.peak2, 0, 0});
        pipeline.showDifferential();
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->channel, 2);
        EXPECT_FLOAT_EQ(heard->tone.frequencyHz, float(zk::tone::pitchOf(m.pitchMbar)));
        EXPECT_EQ(heard->tone.sound, m.sound);
    }
}

TEST(ToneFollower, aClickOnTheFollowedClickedBarAgainGoesBackToTheFarthest) {
    ToneFollower follower;
    const auto s = snapshot({0, 12, 8, 2});
    follower.choose(4);
    EXPECT_EQ(follower.update(s, 0).channel, 4);
    follower.choose(4);
    EXPECT_EQ(follower.clicked(), 0);
    EXPECT_EQ(follower.update(s, 100).channel, 2);
    follower.choose(1);  // the reference: not followable, the farthest instead
    EXPECT_EQ(follower.update(s, 200).channel, 2);
    follower.choose(9);
    EXPECT_EQ(follower.clicked(), 0);
}

using Target = ToneFollower::GuideTarget;

struct GuidedStep {
    std::int64_t ms;
    std::optional<Target> guide;
    int screw;  // followed; -1 for none
    int channel;
    Sound sound;
    bool cue;
    int pitchMbar;  // the deviation the pitch says
};

TEST(ToneFollower, whileTheGuideRunsTheToneFollowsTheCurrentScrewAndCuesEachChange) {
    const Sound B = Sound::Beeps, S = Sound::Steady, Q = Sound::Silent;
    const Target done{-1, 0.0, true}, waiting{-1, 0.0, false};
    struct GuidedScenario {
        const char* what;
        int clicked;
        std::vector<GuidedStep> steps;
    };
    const GuidedScenario scenarios[] = {
        {"the screw's difference, a whole mbar away from zero, whatever the channels show",
         0,
         {{0, Target{0, 7.5}, 0, 0, B, false, 8},
          {100, Target{0, 4.2}, 0, 0, S, false, 5},
          {200, Target{0, 5.5}, 0, 0, S, false, 6},
          {300, Target{0, -6.1}, 0, 0, B, false, -7},
          {400, Target{0, -0.4}, 0, 0, S, false, -1},
          {500, Target{0, 0.0}, 0, 0, S, false, 0}}},
        {"moving on and going back sound the cue, and the new screw is judged afresh",
         0,
         {{0, Target{0, -8}, 0, 0, B, false, -8},
          {100, Target{0, 3}, 0, 0, S, false, 3},
          {200, Target{1, 9}, 1, 0, B, true, 9},
          {300, Target{1, 4}, 1, 0, S, false, 4},
          {400, Target{0, 5.5}, 0, 0, B, true, 6},
          {500, Target{0, 5.5}, 0, 0, B, false, 6}}},
        {"done cues once and holds one steady tone; leaving done cues again",
         0,
         {{0, Target{1, 2}, 1, 0, S, false, 2},
          {100, done, -1, 0, S, true, 0},
          {200, done, -1, 0, S, false, 0},
          {300, Target{1, -8}, 1, 0, B, true, -8}}},
        {"waiting is silent, and the screw after a wait comes without a cue",
         0,
         {{0, waiting, -1, 0, Q, false, 0},
          {100, Target{2, 9}, 2, 0, B, false, 9},
          {200, waiting, -1, 0, Q, false, 0},
          {300, Target{2, 9}, 2, 0, B, false, 9}}},
        {"after the guide the channels have the tone again, without a cue",
         0,
         {{0, Target{2, 3}, 2, 0, S, false, 3}, {100, std::nullopt, -1, 2, B, false, 12 + kAhead}}},
        {"a clicked channel waits until the guide ends",
         4,
         {{0, Target{0, -9}, 0, 0, B, false, -9},
          {100, done, -1, 0, S, true, 0},
          {200, std::nullopt, -1, 4, S, false, kAhead}}},
    };
    for (const GuidedScenario& sc : scenarios) {
        ToneFollower follower;
        follower.choose(sc.clicked);
        for (const GuidedStep& st : sc.steps) {
            SCOPED_TRACE(testing::Message() << sc.what << ", at " << st.ms << " ms");
            // Channel 2 far off and channel 4 within: what a channel choice would follow.
            const ToneFollower::Step step =
                follower.update(snapshot({0, 12, 8, 0}), st.ms, st.guide);
            EXPECT_EQ(step.screw, st.screw);
            EXPECT_EQ(step.channel, st.channel);
            EXPECT_EQ(step.tone.sound, st.sound);
            EXPECT_EQ(step.cue, st.cue);
            if (st.sound != Q) {
                EXPECT_FLOAT_EQ(step.tone.frequencyHz, float(zk::tone::pitchOf(st.pitchMbar)));
            }
        }
    }
}

// What the ear hears of a deviation that flickers between the tolerance and one above it, as
// the damped bars do at the edge: one unbroken tone, not a stutter of beeps.
TEST(ToneFollower, aDeviationFlickeringAtTheToleranceEdgeSoundsAsOneUnbrokenTone) {
    constexpr int kRate = 48000;
    for (const int tolerance : {5, 7, 13}) {
        SCOPED_TRACE(tolerance);
        ToneFollower follower;
        zk::tone::ToneGenerator generator;
        std::vector<std::int16_t> heard;
        std::vector<std::int16_t> piece(kRate / 20);
        // 3 s, a new snapshot every 50 ms; one above the tolerance for up to 0.2 s at a time
        constexpr std::array<int, 10> kAbove{0, 0, 1, 1, 1, 0, 1, 1, 1, 1};
        for (std::size_t k = 0; k < 60; ++k) {
            const int d = tolerance + kAbove[k % kAbove.size()];
            generator.set(
                follower.update(snapshot({0, d, kOff, kOff}, tolerance), std::int64_t(k) * 50)
                    .tone);
            generator.render(piece, kRate);
            heard.insert(heard.end(), piece.begin(), piece.end());
        }
        const Measured m = measure(heard, kRate);
        EXPECT_EQ(m.onsets, 1);
        EXPECT_GT(m.soundingFraction, 0.99);
    }
}

}  // namespace
