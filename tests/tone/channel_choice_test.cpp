// Which channel the tone follows, and that its tone is the one of that channel's deviation.
#include <gtest/gtest.h>

#include "tone/channel_choice.h"

namespace {

using zk::vacuum::VacuumSnapshot;

// Peaks of channels 1..4 (negative: inactive) and the reference (0: the middle).
VacuumSnapshot snapshot(std::array<int, 4> peaks, int reference, int rpm = -1) {
    // A peak of 0 still counts as an active channel; only a negative one switches it off, and its
    // maximum is then stored as 0. The array counts from 0, while the reference and the followed
    // channel count from 1.
    zk::vacuum::ChannelState state;
    for (int c = 0; c < 4; ++c) {
        state.activity[size_t(c)] = peaks[size_t(c)] >= 0 ? 1 : 0;
        state.maximum[size_t(c)] = std::max(peaks[size_t(c)], 0);
    }
    state.fixedChannel = reference;
    return zk::vacuum::snapshotOf(state, rpm, false);
}

TEST(ChannelChoice, clickedChannelElseTheOneFarthestFromTheReference) {
    struct Case {
        const char* what;
        std::array<int, 4> peaks;
        int reference, clicked, followed;
    };
    // In clicked, 0 means no click; in followed, 0 means no channel. In the first row the
    // distances from 200 are 10, 15 and 5, so channel 3 wins. In the first middle row the extremes
    // 100 and 160 have their middle at 130, both are 30 away, and channel 2 is taken.
    const Case cases[] = {
        {"farthest from fixed 1", {200, 190, 215, 205}, 1, 0, 3},
        {"farthest below counts as far", {200, 170, 215, 205}, 1, 0, 2},
        {"clicked wins over farthest", {200, 170, 215, 205}, 1, 4, 4},
        {"clicked reference: farthest", {200, 170, 215, 205}, 1, 1, 2},
        {"clicked inactive: farthest", {200, 170, -1, 205}, 1, 3, 2},
        {"equals: lowest number", {200, 210, 190, 200}, 1, 0, 2},
        {"middle: the lower of the two extremes", {120, 100, 160, -1}, 0, 0, 2},
        {"middle, clicked", {120, 100, 160, -1}, 0, 1, 1},
        {"reference inactive: none", {-1, 170, 215, 205}, 1, 2, 0},
        {"only the reference active: none", {200, -1, -1, -1}, 1, 0, 0},
        {"one channel and no reference: none", {-1, 150, -1, -1}, 0, 2, 0},
        {"nothing active: none", {-1, -1, -1, -1}, 0, 0, 0},
        {"click out of range is no click", {200, 170, 215, 205}, 1, 7, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::tone::followedChannel(snapshot(c.peaks, c.reference), c.clicked), c.followed)
            << c.what;
}

TEST(ChannelChoice, theToneIsTheFollowedChannelsDeviationAgainstTheLogsTolerance) {
    // Channel 3 pulls 10 mbar more than fixed channel 1.
    const auto idle = snapshot({200, 197, 210, 201}, 1);
    const int c = zk::tone::followedChannel(idle, 0);
    ASSERT_EQ(c, 3);
    // Without a known speed the tolerance is 5 mbar, so a deviation of 210 - 200 = 10 lies outside
    // it and beeps.
    EXPECT_EQ(zk::tone::toneOf(idle, c), zk::tone::toneFor(10, 5));
    EXPECT_EQ(zk::tone::toneOf(idle, c).sound, zk::tone::Sound::Beeps);
    // At 3500 rpm the funnel is 13 mbar wide: the same 10 mbar are inside.
    const auto fast = snapshot({200, 197, 210, 201}, 1, 3500);
    EXPECT_EQ(zk::tone::toneOf(fast, c).sound, zk::tone::Sound::Steady);
    // Channel 0, the answer for nothing to follow, gives silence.
    EXPECT_EQ(zk::tone::toneOf(fast, 0).sound, zk::tone::Sound::Silent);
    // The pitch follows the sign of the deviation: channel 3 is 10 above the reference, channel 2
    // is 3 below it.
    EXPECT_GT(zk::tone::toneOf(idle, 3).frequencyHz, zk::tone::toneOf(idle, 2).frequencyHz);
}

}  // namespace
