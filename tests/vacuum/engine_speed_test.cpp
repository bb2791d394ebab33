/*
 * Checks the path from a row of samples to the speed texts. get_drehzahl finds where runs of high
 * samples end and takes the speed from the mean distance between those ends: 60 times the whole
 * part of 2000 * intervals / (last end - first end), or -1 with fewer than two ends.
 * firstChannelSpeed applies this to the channels in turn, and speedDisplay turns the number into
 * gauge texts and a value for the log.
 */
#include "vacuum/engine_speed.h"

#include <gtest/gtest.h>

#include "blocks.h"

namespace zk::vacuum::test {
namespace {

struct SpeedCase {
    const char* name;
    ChannelRow row;
    int rpm;
};

ChannelRow sampleZeroAloneThenOneRun() {
    ChannelRow row = rowWithRunEnds({60});
    // Were this lone sample counted as a run, there would be a second end and a speed; the
    // expected result is -1.
    row[0] = 100;
    return row;
}

// Small peaks: the run marker only moves while it is below the sample value.
ChannelRow lowPeaks() {
    // With a peak of 8 even the zeros lie within fifty of it, so distance from the peak alone
    // cannot separate these runs.
    ChannelRow row{};
    for (int end : {50, 90, 130}) {
        for (int i = end - 10; i < end; ++i) row[i] = 8;
    }
    return row;
}

class EngineSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(EngineSpeedTest, derivesSpeedFromRunEnds) {
    EXPECT_EQ(get_drehzahl(GetParam().row), GetParam().rpm);
}

// A distance of 41 gives 2000 / 41 = 48.7, cut to 48, hence 2880. Twelve ends are offered in the
// eleven-end case: the first eleven span 200 over 10 intervals, 20000 / 200 = 100, hence 6000.
INSTANTIATE_TEST_SUITE_P(
    Rows, EngineSpeedTest,
    ::testing::Values(
        SpeedCase{"fiveIntervalsOf40", rowWithRunEnds({20, 60, 100, 140, 180, 220}), 3000},
        SpeedCase{"meanInterval41", rowWithRunEnds({20, 61}), 2880},
        SpeedCase{"allZero", ChannelRow{}, -1}, SpeedCase{"oneRun", rowWithRunEnds({100}), -1},
        SpeedCase{"runOpenAt239AddsNoEnd", rowWithRunEnds({20, 60}, 230), 3000},
        SpeedCase{"sampleZeroAloneAddsNoEnd", sampleZeroAloneThenOneRun(), -1},
        SpeedCase{"onlyFirstElevenEndsCount",
                  rowWithRunEnds({10, 30, 50, 70, 90, 110, 130, 150, 170, 190, 210, 235}), 6000},
        SpeedCase{"exactQuotientIsNotRoundedDown", rowWithRunEnds({20, 53, 86, 120}), 3600},
        SpeedCase{"longestIntervalGives480", rowWithRunEnds({6, 238}), 480},
        SpeedCase{"smallPeaksAboveFive", lowPeaks(), 3000}),
    [](const auto& info) { return info.param.name; });

TEST(EngineSpeed, samplesWithinFiftyOfThePeakAreHigh) {
    ChannelRow row = rowWithRunEnds({20, 60, 100});
    row[57] = 50;  // exactly 50 below the peak: not high, ends the run early
    // The dip splits a run, so the ends are 20, 57, 60 and 100: 3 intervals over 80 samples give
    // 75, or 4500.
    EXPECT_EQ(get_drehzahl(row), 60 * (2000 * 3 / (100 - 20)));
}

// Index 0 is empty at first and is passed over; once it has a speed, it takes precedence.
TEST(EngineSpeed, firstChannelWithASpeedWinsActiveOrNot) {
    ChannelState state;
    state.samples[1] = rowWithRunEnds({20, 61});
    state.samples[2] = rowWithRunEnds({20, 60});
    EXPECT_EQ(firstChannelSpeed(state), 2880);
    state.samples[0] = rowWithRunEnds({20, 60});
    EXPECT_EQ(firstChannelSpeed(state), 3000);
    EXPECT_EQ(firstChannelSpeed(ChannelState{}), -1);
}

struct DisplayCase {
    int rpm;
    bool hold;
    const char* gauge;
    const char* logGauge;
    int logSpeed;
};

TEST(EngineSpeed, displayTexts) {
    // Hold blanks the log page's gauge alone, and not when arrows are due. From 5000 up the log
    // receives -1, the same as for no speed.
    const DisplayCase cases[] = {
        {1140, false, "1140", "1140", 1140}, {1140, true, "1140", "0", 1140},
        {4980, false, "4980", "4980", 4980}, {5000, false, ">>>>", ">>>>", -1},
        {6000, true, ">>>>", ">>>>", -1},    {-1, false, "0", "0", -1},
    };
    for (const auto& c : cases) {
        const SpeedDisplay d = speedDisplay(c.rpm, c.hold);
        EXPECT_EQ(d.gauge9, c.gauge) << c.rpm;
        EXPECT_EQ(d.gauge8, c.gauge) << c.rpm;
        EXPECT_EQ(d.logGauge, c.logGauge) << c.rpm << " hold " << c.hold;
        EXPECT_EQ(d.logSpeed, c.logSpeed) << c.rpm;
    }
}

}  // namespace
}  // namespace zk::vacuum::test
