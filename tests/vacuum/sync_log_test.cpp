/*
 * Checks the sync log, which sorts peaks by engine speed into bins, decides when a run ends, and
 * turns the result into curves with axes. Each reading goes through addReading, which first
 * compares the speed with a short history and then, if the run continues, updates the absolute and
 * relative tables of one channel. The history is shared by the channels, so earlier readings in a
 * test influence whether later ones are stored. Most tests rely on clear() having marked the bins
 * empty, because a new log holds zeros.
 */
#include "vacuum/sync_log.h"

#include <gtest/gtest.h>

namespace zk::vacuum::test {
namespace {

// Bins are 50 rpm wide and start at 500: 549 is still bin 0 and 550 is bin 1. 480 must give -1,
// not 0, so the division may not simply cut (480 - 500) / 50 toward zero.
TEST(SyncLogBins, speedToBin) {
    const std::pair<int, int> cases[] = {{540, 0},   {500, 0},  {549, 0},   {550, 1},
                                         {4980, 89}, {480, -1}, {5500, 100}};
    for (auto [rpm, bin] : cases) EXPECT_EQ(speedBin(rpm), bin) << rpm;
    EXPECT_EQ(binSpeed(0), 500);
    EXPECT_EQ(binSpeed(100), 5500);
}

// Channel index 0 active against fixed channel 2 (index 1).
class SyncLogTest : public ::testing::Test {
  protected:
    SyncLogTest() {
        state.activity = {1, 1, 1, 0};
        state.maximum = {120, 110, 100, 90};
        state.fixedChannel = 2;
        log.clear();
    }
    // Feeds the speeds to channel index q with the peaks as they stand in state, and returns the
    // outcome of the last one. To change a peak between readings, call it once per reading.
    SyncLog::Step feed(std::initializer_list<int> readings, int q = 0) {
        SyncLog::Step last = SyncLog::Step::NoSpeed;
        for (int r : readings) last = log.addReading(q, r, state);
        return last;
    }
    ChannelState state;
    SyncLog log;
};

struct HistoryCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<int> readings;
    SyncLog::Step last;
};

class SyncLogStopRule : public SyncLogTest, public ::testing::WithParamInterface<HistoryCase> {};

// The run ends when a speed is more than 300 away from the mean of the previous ones, or more than
// 100 below their peak. After 2000 and 2100 the mean is 2050, so 2460 exceeds 2350, while 1990 is
// within 300 but under 2100 - 100. Exactly 300 above still records.
TEST_P(SyncLogStopRule, lastReadingEndsOrContinuesTheRun) {
    SyncLog::Step last = SyncLog::Step::NoSpeed;
    for (int r : GetParam().readings) last = log.addReading(0, r, state);
    EXPECT_EQ(last, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, SyncLogStopRule,
    ::testing::Values(
        HistoryCase{"jumpAboveMean", {2000, 2100, 2460}, SyncLog::Step::Ready},
        HistoryCase{"fallBelowPeakMinus100", {2000, 2100, 1990}, SyncLog::Step::Ready},
        HistoryCase{"steadyRise", {2000, 2100, 2150}, SyncLog::Step::Recorded},
        HistoryCase{"exactlyThreeHundredAboveMean", {2100, 2100, 2400}, SyncLog::Step::Recorded},
        HistoryCase{"dropBelowMeanMinus300", {2000, 2000, 1690}, SyncLog::Step::Ready},
        HistoryCase{"firstReadingNeverStops", {4980}, SyncLog::Step::Recorded},
        HistoryCase{"secondReadingComparedWithOneValue", {2000, 2400}, SyncLog::Step::Ready},
        HistoryCase{"noSpeedAddsNothing", {-1}, SyncLog::Step::NoSpeed}),
    [](const auto& info) { return info.param.name; });

TEST_F(SyncLogTest, noSpeedLeavesHistoryAlone) {
    feed({2000, 2100});
    feed({-1});
    // The newest speed is last and unused places are 0. A reading of -1 must not shift them.
    EXPECT_EQ(log.speedHistory(), (std::array<std::int32_t, 3>{0, 2000, 2100}));
    log.clearSpeedHistory();
    EXPECT_EQ(log.speedHistory(), (std::array<std::int32_t, 3>{}));
}

TEST_F(SyncLogTest, binKeepsRunningMeanCutTowardZero) {
    const int k = speedBin(2000);
    state.maximum[0] = 101;
    feed({2000});
    EXPECT_EQ(log.absolute(0)[k], 101);
    state.maximum[0] = 104;
    feed({2000});
    // Each new peak is averaged with the stored value, not with all earlier peaks: (101 + 104) / 2
    // = 102.5, cut to 102.
    EXPECT_EQ(log.absolute(0)[k], 102);
    state.maximum[0] = -3;
    feed({2000});  // (102 - 3) / 2
    EXPECT_EQ(log.absolute(0)[k], 49);
}

TEST_F(SyncLogTest, negativeMeanIsCutTowardZero) {
    const int k = speedBin(3000);
    state.maximum[0] = -3;
    feed({3000});
    state.maximum[0] = -4;
    feed({3000});
    // (-3 - 4) / 2 is -3.5; rounding down would give -4.
    EXPECT_EQ(log.absolute(0)[k], -3);
}

TEST_F(SyncLogTest, relativeValueUsesTheFixedChannelsCurrentPeak) {
    const int k = speedBin(1500);
    feed({1500});
    EXPECT_EQ(log.relative(0)[k], 10);  // 120 - 110
    state.maximum[1] = 100;
    feed({1500});
    // The relative entry is replaced, not averaged: 120 - 100 = 20, where a mean with the earlier
    // 10 would be 15.
    EXPECT_EQ(log.relative(0)[k], 20);
}

TEST_F(SyncLogTest, fixedChannelKeepsItsRelativeEntry) {
    const int k = speedBin(1500);
    feed({1500}, 1);
    EXPECT_EQ(log.absolute(1)[k], 110);
    EXPECT_EQ(log.relative(1)[k], kEmptyEntry);
}

// The absolute table takes the peak even of an inactive channel. The relative one needs an active
// channel and a fixed channel from 1 to 4, so both 0 and 9 leave it empty.
TEST_F(SyncLogTest, inactiveOrUnreferencedChannelStoresEmpty) {
    const int k = speedBin(1500);
    feed({1500}, 3);  // inactive
    EXPECT_EQ(log.absolute(3)[k], 90);
    EXPECT_EQ(log.relative(3)[k], kEmptyEntry);
    state.fixedChannel = 0;
    feed({1500}, 0);
    EXPECT_EQ(log.relative(0)[k], kEmptyEntry);
    state.fixedChannel = 9;
    feed({1500}, 2);
    EXPECT_EQ(log.relative(2)[k], kEmptyEntry);
}

TEST_F(SyncLogTest, everyReadingZeroesBinZeroSoItStoresHalfThePeak) {
    feed({540});
    EXPECT_EQ(log.absolute(0)[0], 60);  // (0 + 120) / 2
    // Channel 3 got no reading, yet its bin 0 is 0 and not empty, so the zeroing covers other
    // channels too.
    EXPECT_EQ(log.absolute(2)[0], 0);
    feed({560});
    EXPECT_EQ(log.absolute(0)[0], 0);
}

// Bin -1 lies before the tables, so neither may be written. The speed still enters the history and
// counts for the next stop decision.
TEST_F(SyncLogTest, reading480LeavesTheTables) {
    feed({480});
    EXPECT_EQ(log.absolute(0)[0], 0);  // bin 0 still zeroed
    EXPECT_EQ(log.absolute(0)[1], kEmptyEntry);
    EXPECT_EQ(log.relative(0)[0], kEmptyEntry);
    EXPECT_EQ(log.speedHistory()[2], 480);
}

TEST_F(SyncLogTest, readyReadingAddsNothing) {
    feed({1990, 2000, 2100});
    EXPECT_EQ(log.absolute(0)[speedBin(1990)], 120);
    // Had the last reading been stored, the bin would hold (120 + 200) / 2 = 160.
    state.maximum[0] = 200;
    EXPECT_EQ(feed({1990}), SyncLog::Step::Ready);
    EXPECT_EQ(log.absolute(0)[speedBin(1990)], 120);
}

TEST(SyncLogClear, fillsBinsUpTo109) {
    SyncLog log;
    EXPECT_EQ(log.absolute(0)[5], 0);
    log.clear();
    for (int q = 0; q < kChannels; ++q) {
        EXPECT_EQ(log.absolute(q)[0], kEmptyEntry);
        EXPECT_EQ(log.absolute(q)[109], kEmptyEntry);
        EXPECT_EQ(log.relative(q)[109], kEmptyEntry);
        // Entry 110 exists but clear() stops before it, so it keeps the 0 from construction.
        EXPECT_EQ(log.absolute(q)[110], 0);
    }
}

TEST_F(SyncLogTest, drawingHidesFixedCurveAndNamesTheOthers) {
    feed({1500});
    feed({1550}, 2);
    const SyncLogDrawing& d = log.draw(state.fixedChannel);
    EXPECT_FALSE(d.curves[1].active);
    EXPECT_TRUE(d.curves[1].title.empty());
    EXPECT_TRUE(d.curves[1].points.empty());
    EXPECT_EQ(d.curves[0].title, "CH 1-2");
    EXPECT_EQ(d.curves[3].title, "CH 4-2");
    EXPECT_EQ(d.curves[0].points, (std::vector<std::pair<int, int>>{{1500, 10}}));
    EXPECT_EQ(d.curves[2].points, (std::vector<std::pair<int, int>>{{1550, -10}}));
    // Here active means drawn, not measured: channel 4 is inactive in state, but draw() is told
    // only the fixed channel and hides just that one.
    EXPECT_TRUE(d.curves[3].active);
    EXPECT_TRUE(d.curves[3].points.empty());
}

// The y limit of 18 is the widest tolerance, 13, plus 5, and the x limit is 3500 + 200. The single
// point at 1500 rpm and 10 mbar lies well inside both.
TEST_F(SyncLogTest, axesFollowTheToleranceLinesWhenTheLogIsSmall) {
    feed({1500});
    const SyncLogDrawing& d = log.draw(2);
    EXPECT_EQ(d.xMin, 500);
    EXPECT_EQ(d.xMax, 3700);
    EXPECT_EQ(d.yMin, -18);
    EXPECT_EQ(d.yMax, 18);
}

TEST_F(SyncLogTest, axesGrowWithTheHighestPoint) {
    state.maximum[0] = 135;
    feed({4950});
    const SyncLogDrawing& d = log.draw(2);
    EXPECT_EQ(d.xMax, 4950 + 200);
    EXPECT_EQ(d.yMin, -30);
    EXPECT_EQ(d.yMax, 30);
}

// The y axis is symmetric and follows the largest distance from zero, whatever its sign: 25 + 5 =
// 30 on both sides.
TEST_F(SyncLogTest, axesAlsoReachAChannelFarBelowTheFixedOne) {
    state.maximum[0] = 85;  // 25 mbar less than the fixed channel
    feed({1500});
    const SyncLogDrawing& d = log.draw(2);
    EXPECT_EQ(d.curves[0].points, (std::vector<std::pair<int, int>>{{1500, -25}}));
    EXPECT_EQ(d.yMin, -30);
    EXPECT_EQ(d.yMax, 30);
}

TEST_F(SyncLogTest, clearEmptiesEveryCurveOfTheNextDrawing) {
    feed({1500});
    // Draws once with a point present, so that curves kept from an earlier drawing would be
    // noticed.
    log.draw(2);
    log.clear();
    const SyncLogDrawing& d = log.draw(2);
    for (const auto& c : d.curves) EXPECT_TRUE(c.points.empty());
}

}  // namespace
}  // namespace zk::vacuum::test
