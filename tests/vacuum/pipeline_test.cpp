/*
 * Runs whole blocks through VacuumPipeline and checks the shared ChannelState, the flags and the
 * calls that reach a FakeView. drawGraph decodes a block into the state, takes the playback form
 * when playbackActive is set, and then refreshes curve, peak, speed, intake fault, average and, on
 * its page, the sync log. Discarded and cut-off blocks stop before the display steps. Playback
 * lines additionally update the activity lights and the differential, which live operation does
 * through separate calls. The log tests build on a fixture that starts the log first.
 */
#include "vacuum/vacuum_pipeline.h"

#include <gtest/gtest.h>

#include "blocks.h"
#include "fake_view.h"
#include "vacuum/average_curve.h"
#include "vacuum/intake_fault.h"

namespace zk::vacuum::test {
namespace {

// The pipeline works on the fixture's own state, view and flags, so a test may change them between
// calls. It is declared last because members are constructed in order and it needs the other three
// to exist.
class PipelineTest : public ::testing::Test {
  protected:
    // Each nonzero sample becomes `peak`, and the offset of 400 is added here and taken off again
    // by the decoder, so the state ends up with exactly this row.
    std::string speedBlock(char digit, std::initializer_list<int> ends, int peak = 100) {
        ChannelRow row = rowWithRunEnds(ends);
        for (auto& v : row) v = v ? peak : 0;
        return liveBlock(digit, 400, 0, rawFromRow(row, 400));
    }
    ChannelState state;
    FakeView view;
    zk::AppState flags;
    VacuumPipeline pipeline{state, view, flags};
};

TEST_F(PipelineTest, liveBlockUpdatesCurvePeakSpeedAndFault) {
    // The block leaves channel 2 with a minimum of 0, so the minima spread from 0 to 30 and the
    // fault shows 30 / 10 = 3.
    state.minimum = {0, 30, 0, 0};
    pipeline.drawGraph(speedBlock('2', {20, 60, 100, 140, 180, 220}, 90));
    EXPECT_EQ(view.gauge9, "3000");
    EXPECT_EQ(view.gauge8, "3000");
    EXPECT_EQ(view.logGauge, "3000");
    ASSERT_EQ(view.curves.count(2), 1u);
    EXPECT_EQ(view.curves[2][19], 90);
    EXPECT_EQ(view.peakBars[2], 90);
    EXPECT_DOUBLE_EQ(view.intakeFault, 3.0);
    EXPECT_FALSE(view.averageShown);
    EXPECT_EQ(view.drawCount, 0);
}

TEST_F(PipelineTest, speedAtOrAbove5000ShowsArrowsAndAddsNothingToTheLog) {
    view.page = VacuumPage::SyncLog;
    state.activity = {1, 1, 0, 0};
    state.fixedChannel = 2;
    pipeline.clearSyncLog();
    // Taken after the clear, so that the later comparison counts just the redraw caused by the
    // block.
    const int before = view.drawCount;
    pipeline.drawGraph(speedBlock('0', {20, 40, 60, 80}));  // 6000 rpm
    EXPECT_EQ(view.gauge9, ">>>>");
    EXPECT_EQ(view.logGauge, ">>>>");
    EXPECT_EQ(view.syncReady, -1) << "no RECORD without a speed";
    EXPECT_EQ(view.drawCount, before + 1) << "the log is still redrawn";
    for (const auto& c : view.lastDrawing.curves) EXPECT_TRUE(c.points.empty());
}

TEST_F(PipelineTest, blockWithoutSpeedShowsZeros) {
    pipeline.drawGraph(liveBlock('0', 0, 0, rawFilled(0)));
    EXPECT_EQ(view.gauge9, "0");
    EXPECT_EQ(view.gauge8, "0");
    EXPECT_EQ(view.logGauge, "0");
}

// The block is stored before the average is taken. Index 0 then averages (101 + 104) / 2 = 102.5,
// cut to 102, and index 1 averages -3 and -4 to -3.5, cut to -3. The inactive channel full of
// 1000s must not contribute.
TEST_F(PipelineTest, averageOverActiveChannelsOnRequest) {
    view.average = true;
    state.activity = {1, 0, 1, 0};
    state.samples[1].fill(1000);
    state.samples[2][0] = 104;
    state.samples[2][1] = -4;
    RawSamples raw = rawFilled(500);
    raw[0] = 601;
    raw[1] = 497;
    pipeline.drawGraph(liveBlock('0', 500, 0, raw));
    EXPECT_TRUE(view.averageShown);
    EXPECT_EQ(view.averageCurve[0], 102);
    EXPECT_EQ(view.averageCurve[1], -3);
    view.average = false;
    pipeline.drawGraph(liveBlock('0', 500, 0, raw));
    EXPECT_FALSE(view.averageShown);
}

TEST(AverageCurve, flatZeroWithoutActiveChannel) {
    ChannelState state;
    state.samples[0].fill(50);
    EXPECT_EQ(averageCurve(state), ChannelRow{});
}

// The result is (highest - lowest minimum) / 10, at most 10: 55 - 40 = 15 gives 1.5, while 150
// would give 15 and is capped. The last case has a spread that does not fit in 32 bits.
TEST(IntakeFault, spreadOfMinimaOverTenCapped) {
    const std::pair<std::array<std::int32_t, 4>, double> cases[] = {
        {{0, 0, 0, 150}, 10.0},
        {{40, 45, 50, 55}, 1.5},
        {{-20, 0, 0, 0}, 2.0},
        {{7, 7, 7, 7}, 0.0},
        {{INT32_MIN, INT32_MAX, 0, 0}, 10.0},
    };
    for (const auto& [minima, expected] : cases) {
        ChannelState state;
        state.minimum = minima;
        EXPECT_DOUBLE_EQ(intakeFault(state), expected) << minima[0] << " " << minima[3];
    }
}

TEST_F(PipelineTest, recordingSinkGetsTheLineOfEveryLiveBlock) {
    std::vector<std::string> lines;
    pipeline.setRecordSink([&lines](const std::string& line) { lines.push_back(line); });
    RawSamples raw = rawFilled(512);
    raw[0] = 1513;
    raw[1] = 507;
    pipeline.drawGraph(liveBlock('1', 512, 7, raw));
    EXPECT_TRUE(lines.empty()) << "not recording yet";
    // The flag is read for each block, so recording starts with the next one and the sink can be
    // installed beforehand.
    flags.recordingActive = true;
    pipeline.drawGraph(liveBlock('1', 512, 7, raw));
    pipeline.drawGraph(liveBlock('9', 512, 7, raw));
    // One line from two blocks: the one with channel digit 9 is discarded and must not reach the
    // recording.
    ASSERT_EQ(lines.size(), 1u);
    // The recording holds 1001 although the state stores 0 for that sample; this keeps the full
    // value for playback.
    EXPECT_EQ(lines[0].rfind("1;512;7;1001;-5;0;", 0), 0u);
    EXPECT_EQ(lines[0].find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(state.samples[1][0], 0);
    EXPECT_EQ(state.samples[1][1], -5);
}

TEST_F(PipelineTest, discardedBlocksAreCountedAndChangeNothing) {
    state.samples[0].fill(5);
    pipeline.drawGraph(liveBlock('7', 0, 0, rawFilled(1)));
    pipeline.drawGraph(liveBlock('0', 0, 0, rawFilled(1), 485));
    pipeline.drawGraph("");
    EXPECT_EQ(pipeline.discardedBlocks(), 3u);
    EXPECT_EQ(state.samples[0][0], 5);
    EXPECT_EQ(view.gauge9, "-") << "no display step ran";
    flags.playbackActive = true;
    // The valid digits are 0 to 3, so 4 is the first one refused, and playback blocks feed the
    // same counter as live ones.
    pipeline.drawGraph(wrapLine(textLine(4, 240)));
    EXPECT_EQ(pipeline.discardedBlocks(), 4u);
}

// The exception from the chart does not leave drawGraph, and samples and minimum are kept because
// decoding finishes before the first view call.
TEST_F(PipelineTest, failingViewEndsTheBlockSilently) {
    view.throwOnCurve = true;
    EXPECT_NO_THROW(pipeline.drawGraph(liveBlock('3', 0, 0, rawFilled(77))));
    EXPECT_EQ(state.samples[3][0], 77);
    EXPECT_EQ(state.minimum[3], 77);
}

// The line refills channel 1 to 250, then the count-down lowers every positive activity by one,
// giving 249, 2 and 0. The light of index 3 therefore goes off in the same pass, and that channel
// no longer counts for the differential. The maxima are 249 and 0, and 124.5 is cut toward zero on
// both sides.
TEST_F(PipelineTest, playbackLineRunsActivityAndDifferentialBeforeTheCommonSteps) {
    flags.playbackActive = true;
    view.page = VacuumPage::Curves;
    state.activity = {0, 0, 3, 1};
    state.fixedChannel = 0;
    pipeline.drawGraph(wrapLine(textLine(1, 240, 10)));
    EXPECT_EQ(state.activity, (std::array<std::int32_t, 4>{0, 249, 2, 0}));
    EXPECT_EQ(view.channelActive, (std::array<int, 4>{0, 1, 1, 0}));
    EXPECT_EQ(state.maximum[1], 249);
    EXPECT_EQ(view.relativeBars[1], 124) << "middle of 249 and 0 is 124.5";
    EXPECT_EQ(view.relativeBars[2], -124);
    EXPECT_EQ(view.fixedLabel, "0");
    EXPECT_EQ(view.curves[1][239], 249);
}

TEST_F(PipelineTest, playbackChannelAbsentFor249LinesSwitchesItsLedOff) {
    flags.playbackActive = true;
    pipeline.drawGraph(wrapLine(textLine(2, 240)));
    EXPECT_EQ(view.channelActive[2], 1);
    // The first line already left the activity at 249, so these 249 lines bring it to exactly 0.
    for (int n = 0; n < 249; ++n) pipeline.drawGraph(wrapLine(textLine(0, 240)));
    EXPECT_EQ(view.channelActive[2], 0);
    EXPECT_EQ(state.activity[2], 0);
}

// A line without a leading digit still goes on to the common display steps, so the cleared curve
// is drawn and the old one does not stay on the chart.
TEST_F(PipelineTest, playbackEmptyLineClearsChannelOneAndDrawsIt) {
    flags.playbackActive = true;
    state.samples[0].fill(33);
    pipeline.drawGraph(wrapLine(""));
    EXPECT_EQ(state.samples[0], ChannelRow{});
    EXPECT_EQ(view.curves[0], ChannelRow{});
    EXPECT_EQ(state.minimum[0], 0);
    EXPECT_EQ(view.fixedLabel, "-") << "the differential step is skipped";
}

// The activity is already refilled when the missing value is found, but the light, the curve and
// the gauges are not refreshed for this line.
TEST_F(PipelineTest, playbackShortLineEndsBeforeAnyDisplayStep) {
    flags.playbackActive = true;
    pipeline.drawGraph(wrapLine(textLine(3, 100)));
    EXPECT_EQ(state.activity[3], kPlaybackActivity);
    EXPECT_EQ(view.gauge9, "-");
    EXPECT_TRUE(view.curves.empty());
}

TEST_F(PipelineTest, playbackValueAbove1000IsShown) {
    flags.playbackActive = true;
    pipeline.drawGraph(wrapLine(textLine(0, 240, 1500, 0)));
    EXPECT_EQ(view.curves[0][0], 1500);
}

// In live operation this call changes just the display and leaves the state alone; in playback it
// sets the state too. For 7 the label still follows, but there is no ring to show, so the earlier
// ring remains.
TEST_F(PipelineTest, fixedChannelDisplayChangesStateOnlyInPlayback) {
    state.fixedChannel = 1;
    pipeline.setFixedChannelDisplay(2);
    EXPECT_EQ(state.fixedChannel, 1);
    EXPECT_EQ(view.fixedLabel, "2");
    EXPECT_EQ(view.fixedRing, 2);
    flags.playbackActive = true;
    pipeline.setFixedChannelDisplay(0);
    EXPECT_EQ(state.fixedChannel, 0);
    EXPECT_EQ(view.fixedRing, 0);
    pipeline.setFixedChannelDisplay(7);
    EXPECT_EQ(view.fixedLabel, "7");
    EXPECT_EQ(view.fixedRing, 0) << "rings stay as they are";
}

TEST_F(PipelineTest, resetGaugesClearsSamplesAndDisplaysButKeepsDampingRows) {
    view.page = VacuumPage::Differential;
    state.activity = {1, 0, 0, 0};
    state.maximum = {90, 0, 0, 0};
    state.minimum = {4, 5, 6, 7};
    state.fixedChannel = 1;
    flags.playbackActive = true;
    // Three calls fill the damping window with the maximum of 90, which is what a row holds while
    // a channel is fixed.
    for (int n = 0; n < 3; ++n) pipeline.showDifferential();
    state.samples[2].fill(12);
    pipeline.resetGauges();
    EXPECT_EQ(state.samples[2], ChannelRow{});
    EXPECT_EQ(state.fixedChannel, 0);
    // Minimum, maximum and activity belong to the incoming data and survive a reset; just the
    // samples and the fixed channel are cleared in the state.
    EXPECT_EQ(state.minimum, (std::array<std::int32_t, 4>{4, 5, 6, 7}));
    EXPECT_EQ(state.maximum[0], 90);
    EXPECT_EQ(state.activity[0], 1);
    EXPECT_EQ(view.fixedRing, 0);
    EXPECT_EQ(view.fixedLabel, "0");
    EXPECT_EQ(view.curves[2], ChannelRow{});
    EXPECT_EQ(view.peakBars, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(view.numbers, (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(view.roundGauges, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(view.errorBars, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(view.intakeFault, 0);
    EXPECT_EQ(view.gauge9, "0");
    EXPECT_EQ(view.gauge8, "0");
    // Unfixed now: channel 1 alone has d = 0, but the row still holds 90, 90.
    pipeline.showDifferential();
    // The new deviation of 0 joins two old entries: (90 + 90 + 0) / 3 = 60. A change that cleared
    // the rows on reset would show 0 here.
    EXPECT_EQ(view.numbers[0], "60");
}

// resetSpeedDisplays also clears the intake fault, while showAllOff leaves it at 5; the two are
// not interchangeable.
TEST_F(PipelineTest, maxMessageHelpers) {
    pipeline.setChannelMaximum({1, 2, 3, 4});
    EXPECT_EQ(state.maximum, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    view.intakeFault = 5;
    pipeline.resetSpeedDisplays();
    EXPECT_EQ(view.gauge9 + view.gauge8 + view.logGauge, "000");
    EXPECT_EQ(view.intakeFault, 0);
    view.gauge9 = "x";
    view.intakeFault = 5;
    pipeline.showAllOff();
    EXPECT_EQ(view.gauge9, "0");
    EXPECT_EQ(view.intakeFault, 5);
}

TEST_F(PipelineTest, channelActivityFromMessage) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{3, 3}, {0, 0}, {-4, 0}, {250, 250}};
    for (auto [value, stored] : cases) {
        pipeline.setChannelActivity(1, value);
        EXPECT_EQ(state.activity[1], stored);
        EXPECT_EQ(view.channelActive[1], stored > 0);
    }
    // Channel numbers on both sides of the valid range are ignored, so the array keeps the 250
    // from the last loop pass and nothing is written outside it.
    pipeline.setChannelActivity(4, 9);
    pipeline.setChannelActivity(-1, 9);
    EXPECT_EQ(state.activity, (std::array<std::int32_t, 4>{0, 250, 0, 0}));
}

// Prepares a running log with channel 2 as reference and channel 1 at 120 - 110 = 10 above it. The
// later blocks then vary in speed alone, as live blocks do not touch maximum or activity.
class LogPipelineTest : public PipelineTest {
  protected:
    LogPipelineTest() {
        view.page = VacuumPage::SyncLog;
        state.activity = {1, 1, 0, 0};
        state.maximum = {120, 110, 0, 0};
        state.fixedChannel = 2;
        pipeline.startSyncLog();
    }
    // A block of channel 1 with two run ends the given number of samples apart:
    // 60 -> 1980 rpm, 57 -> 2100, 48 -> 2460, 40 -> 3000.
    std::string blockWithInterval(int samples) { return speedBlock('0', {20, 20 + samples}); }
};

TEST_F(LogPipelineTest, runningLogRecordsAndDraws) {
    pipeline.drawGraph(blockWithInterval(60));
    EXPECT_EQ(view.logGauge, "1980");
    EXPECT_EQ(view.syncReady, 0);
    EXPECT_EQ(view.lastDrawing.curves[0].title, "CH 1-2");
    // The reading of 1980 is logged at 1950, not at the speed shown on the gauge, and the 10 is
    // the deviation from the fixed channel.
    EXPECT_EQ(view.lastDrawing.curves[0].points, (std::vector<std::pair<int, int>>{{1950, 10}}));
}

// The step from 1980 to 2100 is accepted, while the one from 2100 to 2460 ends the run. The
// pipeline then sets the hold flag itself, and later blocks change neither log nor drawing until
// the hold is lifted.
TEST_F(LogPipelineTest, speedJumpFinishesWithReadyAndHoldsTheLog) {
    pipeline.drawGraph(blockWithInterval(60));
    pipeline.drawGraph(blockWithInterval(57));
    const int draws = view.drawCount;
    pipeline.drawGraph(blockWithInterval(48));
    EXPECT_EQ(view.logGauge, "2460");
    EXPECT_TRUE(flags.syncLogHold);
    EXPECT_EQ(view.syncHold, 1);
    EXPECT_EQ(view.syncReady, 1);
    EXPECT_EQ(view.drawCount, draws) << "READY! draws nothing";
    pipeline.drawGraph(blockWithInterval(57));
    EXPECT_EQ(view.logGauge, "0") << "the log page's speed shows 0 on hold";
    EXPECT_EQ(view.drawCount, draws);
}

TEST_F(LogPipelineTest, holdToggleOffClearsHistoryButStartKeepsIt) {
    pipeline.drawGraph(blockWithInterval(60));
    pipeline.drawGraph(blockWithInterval(57));
    pipeline.drawGraph(blockWithInterval(48));
    ASSERT_TRUE(flags.syncLogHold);
    // A new start compares the first reading with the old history.
    pipeline.startSyncLog();
    EXPECT_FALSE(flags.syncLogHold);
    EXPECT_EQ(view.syncHold, 0);
    // Starting lifts the hold but keeps the history, so 3000 is measured against the earlier
    // readings, counts as a jump and ends the new run at once.
    pipeline.drawGraph(blockWithInterval(40));
    EXPECT_TRUE(flags.syncLogHold);
    // Switching the hold off clears the history, so the same reading now starts a run.
    pipeline.toggleSyncLogHold();
    EXPECT_FALSE(flags.syncLogHold);
    pipeline.drawGraph(blockWithInterval(40));
    EXPECT_FALSE(flags.syncLogHold);
    EXPECT_EQ(view.syncReady, 0);
    pipeline.toggleSyncLogHold();
    EXPECT_TRUE(flags.syncLogHold);
    EXPECT_EQ(view.syncHold, 1);
}

// Clearing has its own view call and does not go through drawSyncLog, so the draw count stays put.
// The next block draws one point, which shows that the stored log was emptied as well.
TEST_F(LogPipelineTest, clearEmptiesThePointsButKeepsTheCurvesUntilTheNextBlock) {
    pipeline.drawGraph(blockWithInterval(60));
    ASSERT_FALSE(view.lastDrawing.curves[0].points.empty());
    const int drawn = view.drawCount;
    const int cleared = view.pointsCleared;
    pipeline.clearSyncLog();
    EXPECT_EQ(view.pointsCleared, cleared + 1);
    EXPECT_EQ(view.drawCount, drawn) << "smoothed curves and legend are not redrawn empty";
    pipeline.drawGraph(blockWithInterval(60));
    EXPECT_EQ(view.lastDrawing.curves[0].points.size(), 1u) << "the log starts afresh";
}

}  // namespace
}  // namespace zk::vacuum::test
