/*
 * Checks what the vacuum pipeline tells its snapshot listeners: speed, tolerance, peaks,
 * deviations, reference channel and the ready and logged marks. The first tests call toleranceAt
 * and snapshotOf directly; the others build a VacuumPipeline on a ChannelState, a fake view and
 * flags, then read what its listener received. Peaks enter through setChannelMaximum followed by
 * showDifferential, speeds through blocks given to drawGraph or deriveSpeed. A pipeline carries
 * damping, speed and log state from one call to the next, so the order of calls within a test
 * decides the numbers it expects.
 */
#include "vacuum/vacuum_snapshot.h"

#include <gtest/gtest.h>

#include <vector>

#include "blocks.h"
#include "fake_view.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::vacuum::test {
namespace {

// In these rows the tolerance is 5 mbar up to 1501 rpm, widens to 13 at 3500 and stays there. The
// speed -1, used when no speed is known, also gives 5, so a snapshot has a tolerance before the
// first block.
TEST(Tolerance, followsTheLogsFunnel) {
    const std::vector<std::pair<int, int>> cases = {
        {-1, 5},    {0, 5},     {1500, 5},  {2000, 6}, {2500, 7},
        {3000, 10}, {3500, 13}, {4999, 13}, {1501, 5},
    };
    for (const auto& [rpm, mbar] : cases) EXPECT_EQ(toleranceAt(rpm), mbar) << rpm << " rpm";
}

// A deviation is the peak minus the reference channel's peak or, without a reference, minus the
// point halfway between the lowest and highest active peak. The result is cut toward zero: against
// 246.5, 250 gives 3.5 and so 3, and 240 gives -6.5 and so -6.
TEST(Snapshot, deviationsAgainstTheReferenceOrTheMiddleOfTheActivePeaks) {
    struct Case {
        const char* what;
        std::array<std::int32_t, 4> peaks;
        std::array<std::int32_t, 4> activity;
        // Channels count from 1 here. Both 0 and 7 mean no reference, and the snapshot then
        // reports 0 instead of passing the 7 on.
        int fixed;
        std::array<std::int32_t, 4> deviations;
        int reference;
    };
    const Case cases[] = {
        {"reference 2", {250, 240, 262, 231}, {1, 1, 1, 1}, 2, {10, 0, 22, -9}, 2},
        {"middle of 231..262 is 246.5", {250, 240, 262, 231}, {1, 1, 1, 1}, 0, {3, -6, 15, -15}, 0},
        {"channel 3 off leaves the middle",
         {250, 240, 900, 230},
         {1, 1, 0, 1},
         0,
         {10, 0, 0, -10},
         0},
        {"a reference outside 1..4 is none", {200, 210, 0, 0}, {1, 1, 0, 0}, 7, {-5, 5, 0, 0}, 0},
        {"one channel is its own middle", {300, 0, 0, 0}, {1, 0, 0, 0}, 0, {0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        ChannelState state;
        state.maximum = c.peaks;
        state.activity = c.activity;
        state.fixedChannel = c.fixed;
        const VacuumSnapshot s = snapshotOf(state, 3000, false);
        EXPECT_EQ(s.referenceChannel, c.reference) << c.what;
        EXPECT_EQ(s.toleranceMbar, 10) << c.what;
        for (int j = 0; j < kChannels; ++j) {
            // An inactive channel still reports its peak, as the 900 on channel 3 does, but its
            // deviation is 0 and it does not shift the middle, which stays (230 + 250) / 2 = 240.
            EXPECT_EQ(s.channels[j].active, c.activity[j] > 0) << c.what << " channel " << j + 1;
            EXPECT_EQ(s.channels[j].peak, c.peaks[j]) << c.what << " channel " << j + 1;
            EXPECT_EQ(s.channels[j].deviation, c.deviations[j]) << c.what << " channel " << j + 1;
        }
    }
}

// The pipeline sees changes a test makes to state and view after construction, and its initializer
// needs both, so they must be declared ahead of it. The listener captures this and is added in the
// constructor body, when seen already exists.
class SnapshotPipelineTest : public ::testing::Test {
  protected:
    SnapshotPipelineTest() {
        pipeline.addSnapshotListener([this](const VacuumSnapshot& s) { seen.push_back(s); });
    }
    // The distance between the two run ends sets the speed: 40 samples read as 3000 rpm, 30 as
    // 4000 and 100 as 1200, that is 120000 / samples.
    std::string blockWithInterval(int samples) {
        ChannelRow row = rowWithRunEnds({20, 20 + samples});
        return liveBlock('0', 400, 0, rawFromRow(row, 400));
    }
    ChannelState state;
    FakeView view;
    zk::AppState flags;
    VacuumPipeline pipeline{state, view, flags};
    std::vector<VacuumSnapshot> seen;
};

TEST_F(SnapshotPipelineTest, peaksAndSpeedArePublishedAsTheyArrive) {
    state.activity = {1, 1, 0, 0};
    pipeline.setChannelMaximum({120, 110, 0, 0});
    pipeline.showDifferential();
    // This has to be fatal, because back() on an empty vector is undefined. The two calls above
    // publish one snapshot between them.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.back().rpm, -1);
    // The middle of 120 and 110 is 115, which leaves 5. Damping averages that with two zero start
    // values, and 5 / 3 is cut to 1.
    EXPECT_EQ(seen.back().channels[0].rawDeviation, 5);
    EXPECT_EQ(seen.back().channels[0].deviation, 1) << "a third of 0, 0, 5";
    pipeline.drawGraph(blockWithInterval(40));  // 3000 rpm
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back().rpm, 3000);
    EXPECT_EQ(seen.back().toleranceMbar, 10);
    EXPECT_GT(seen.back().sequence, seen.front().sequence);
    pipeline.showAllOff();
    EXPECT_EQ(seen.back().rpm, -1) << "the speed displays show 0 again";
}

TEST_F(SnapshotPipelineTest, onPagesWithoutCurvesABlockGivesTheSpeedAndDrawsNothing) {
    for (VacuumPage page : {VacuumPage::Differential, VacuumPage::RoundGauges, VacuumPage::Other}) {
        SCOPED_TRACE(static_cast<int>(page));
        FakeView quiet;
        quiet.page = page;
        ChannelState st;
        zk::AppState fl;
        // With recording off, the count of 0 below would prove nothing about the page.
        fl.recordingActive = true;
        VacuumPipeline p{st, quiet, fl};
        int recorded = 0;
        p.setRecordSink([&](const std::string&) { ++recorded; });
        std::vector<VacuumSnapshot> got;
        p.addSnapshotListener([&](const VacuumSnapshot& s) { got.push_back(s); });
        p.deriveSpeed(blockWithInterval(40));  // 3000 rpm
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got.back().rpm, 3000);
        EXPECT_EQ(p.lastSpeed(), 3000);
        EXPECT_EQ(quiet.gauge8, "-") << "no display is touched";
        EXPECT_EQ(quiet.intakeFault, -1);
        EXPECT_TRUE(quiet.curves.empty());
        EXPECT_EQ(quiet.drawCount, 0);
        EXPECT_EQ(recorded, 0) << "the recording takes the curves page's blocks only";
        p.deriveSpeed("*CHA\n0\nshort#*#*");
        EXPECT_EQ(got.size(), 1u) << "a damaged block changes nothing";
        // The flag takes effect at the next block although the pipeline already exists. Without it
        // the 60 samples would publish 2000 rpm.
        fl.playbackActive = true;
        p.deriveSpeed(blockWithInterval(60));
        EXPECT_EQ(got.size(), 1u) << "nothing while a recording plays";
    }
}

TEST_F(SnapshotPipelineTest, readyIsPublishedUntilTheLogStartsAgain) {
    view.page = VacuumPage::SyncLog;
    state.activity = {1, 1, 0, 0};
    state.maximum = {120, 110, 0, 0};
    state.fixedChannel = 2;
    pipeline.startSyncLog();
    // 60 and 57 samples are 2000 and about 2105 rpm, a mean near 2052. The 48 samples that follow
    // are 2500 rpm, more than 300 above that mean, which ends the run.
    pipeline.drawGraph(blockWithInterval(60));
    pipeline.drawGraph(blockWithInterval(57));
    EXPECT_FALSE(seen.back().ready);
    pipeline.drawGraph(blockWithInterval(48));  // the speed jumps: READY!
    EXPECT_TRUE(seen.back().ready);
    EXPECT_EQ(seen.back().referenceChannel, 2);
    EXPECT_EQ(seen.back().channels[0].rawDeviation, 10);
    // Starting the log must itself publish, since no block follows before the check.
    pipeline.startSyncLog();
    EXPECT_FALSE(seen.back().ready);
}

// Only the snapshot of a block the running log recorded pairs its speed with its peaks: the one
// after a "*MAX" has the new peaks and the previous block's speed.
TEST_F(SnapshotPipelineTest, onlyABlockTheLogRecordedIsMarkedAsTheLogs) {
    view.page = VacuumPage::SyncLog;
    state.activity = {1, 1, 0, 0};
    state.fixedChannel = 2;
    pipeline.startSyncLog();
    std::vector<std::pair<std::string, bool>> marks;
    // Reads the newest snapshot, so it has to run directly after the call it labels.
    auto mark = [&](const char* what) { marks.emplace_back(what, seen.back().logged); };
    pipeline.setChannelMaximum({121, 126, 0, 0});
    pipeline.showDifferential();
    mark("peaks");
    pipeline.drawGraph(blockWithInterval(30));  // 4000 rpm
    mark("recorded block");
    pipeline.setChannelMaximum({150, 155, 0, 0});
    pipeline.showDifferential();
    mark("peaks after the recorded block");
    pipeline.drawGraph(blockWithInterval(100));  // 1200 rpm: the fall ends the run
    mark("block that ends the run");
    pipeline.drawGraph(blockWithInterval(100));
    mark("block while the log holds");
    view.page = VacuumPage::Differential;
    pipeline.deriveSpeed(blockWithInterval(100));
    mark("block on the differential page");
    const std::vector<std::pair<std::string, bool>> expected{
        {"peaks", false},
        {"recorded block", true},
        {"peaks after the recorded block", false},
        {"block that ends the run", false},
        {"block while the log holds", false},
        {"block on the differential page", false}};
    EXPECT_EQ(marks, expected);
}

// What the tone, the phone and the journal read must be the number the mechanic sees on the
// differential page, whichever vacuum page is shown.
struct DampingStep {
    std::array<std::int32_t, 4> peaks;
    int fixed;
    VacuumPage page;
};

// The order matters, because damping carries earlier steps into later ones. The list changes
// pages, switches the reference from none to channel 2 halfway, and ends with channel 1 jumping
// from 6 to 58 mbar above it.
const std::vector<DampingStep> kDampingSteps = {
    {{250, 240, 262, 231}, 0, VacuumPage::Curves},
    {{251, 236, 270, 229}, 0, VacuumPage::Curves},
    {{249, 241, 259, 233}, 0, VacuumPage::SyncLog},
    {{260, 238, 255, 230}, 0, VacuumPage::Differential},
    {{255, 240, 250, 232}, 2, VacuumPage::RoundGauges},
    {{252, 239, 262, 231}, 2, VacuumPage::Other},
    {{248, 242, 258, 228}, 2, VacuumPage::Curves},
    {{300, 242, 258, 228}, 2, VacuumPage::Differential},
};

// Keeps just the newest snapshot. The listener holds this, so an object must stay where it was
// built and not be copied.
class DampedSnapshot {
  public:
    DampedSnapshot() {
        pipeline.addSnapshotListener([this](const VacuumSnapshot& s) { last = s; });
    }
    // Activity and reference are set before the peaks go in, so that the published deviations are
    // computed against this step's reference.
    void feed(const DampingStep& step) {
        state.activity = {1, 1, 1, 1};
        state.fixedChannel = step.fixed;
        pipeline.setChannelMaximum(step.peaks);
        pipeline.showDifferential();
    }
    ChannelState state;
    FakeView view;
    zk::AppState flags;
    VacuumPipeline pipeline{state, view, flags};
    VacuumSnapshot last;
};

TEST(SnapshotDamping, onTheDampedPagesDeviationsAreTheNumbersOnTheScreen) {
    DampedSnapshot p;
    int n = 0;
    for (const auto& step : kDampingSteps) {
        SCOPED_TRACE(testing::Message() << "step " << ++n);
        p.view.page = step.page;
        p.feed(step);
        for (int j = 0; j < kChannels; ++j) {
            // Steps on the remaining pages are fed but not compared; they still move the damping,
            // so a page that skipped it would show up at the next damped page.
            if (step.page == VacuumPage::Differential) {
                EXPECT_EQ(std::to_string(p.last.channels[j].deviation), p.view.numbers[j]);
            } else if (step.page == VacuumPage::RoundGauges) {
                EXPECT_EQ(p.last.channels[j].deviation, p.view.roundGauges[j]);
            }
        }
    }
}

// Two pipelines get the same steps. As one stays on the differential page, its displayed numbers
// are the expected values for the other, and the equal raw deviations confirm that both started
// from the same input.
TEST(SnapshotDamping, onOtherPagesDeviationsAreWhatTheDifferentialPageWouldShow) {
    DampedSnapshot p, shown;  // shown stays on the differential page throughout
    shown.view.page = VacuumPage::Differential;
    int n = 0;
    for (auto step : kDampingSteps) {
        SCOPED_TRACE(testing::Message() << "step " << ++n);
        // The step is a copy, so its page can be replaced here. The first pipeline thus never
        // visits a damped page, and its damping has to come from the snapshot path alone.
        if (step.page == VacuumPage::Differential || step.page == VacuumPage::RoundGauges) {
            step.page = VacuumPage::Curves;
        }
        p.view.page = step.page;
        p.feed(step);
        shown.feed(step);
        for (int j = 0; j < kChannels; ++j) {
            EXPECT_EQ(std::to_string(p.last.channels[j].deviation), shown.view.numbers[j]);
            EXPECT_EQ(p.last.channels[j].rawDeviation, shown.last.channels[j].rawDeviation);
        }
    }
}

}  // namespace
}  // namespace zk::vacuum::test
