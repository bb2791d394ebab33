// The guide on scripted snapshots, eight per second as the tester reports its peaks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "guide/guide_steps.h"
#include "snapshots.h"

namespace zk::guide {
namespace {

using testing::kAllOn;
using testing::snapshotWith;
using namespace std::chrono_literals;

constexpr Millis kReport = 125ms;

class Script {
  public:
    explicit Script(ScrewLayout layout) : guide_(std::move(layout)) {}

    // Feeds the same deviations for the given time; remembers every event on the way.
    const GuideStatus& hold(Millis duration, std::array<int, 4> deviations,
                            std::array<bool, 4> on = kAllOn, int rpm = 1200) {
        const vacuum::VacuumSnapshot s = snapshotWith(deviations, on, rpm);
        for (int i = 0; i < 1000 && i * kReport < duration; ++i) {
            guide_.update(s, now_);
            now_ += kReport;
            if (guide_.status().event != GuideEvent::None) events_.push_back(guide_.status().event);
        }
        return guide_.status();
    }
    std::string current() const {
        const int i = guide_.status().current;
        return i < 0 ? "-" : guide_.layout().screws[static_cast<std::size_t>(i)].name;
    }
    const ScrewStep& step(const std::string& name) const {
        for (const ScrewStep& s : guide_.status().steps)
            if (guide_.layout().screws[static_cast<std::size_t>(s.screw)].name == name) return s;
        throw std::out_of_range(name);
    }
    std::vector<GuideEvent> takeEvents() { return std::exchange(events_, {}); }
    GuideSteps& guide() { return guide_; }

  private:
    GuideSteps guide_;
    Millis now_{1000};
    std::vector<GuideEvent> events_;
};

TEST(GuideSteps, AScrewIsSetAfterTwoSecondsWithinTheToleranceThenTheNextOne) {
    Script s(linkedFourLayout());
    s.hold(1s, {10, 0, 20, 0});
    EXPECT_EQ(s.current(), "A");
    EXPECT_EQ(s.step("A").direction, Direction::Lower);
    EXPECT_DOUBLE_EQ(s.step("A").difference.mbar, 10);

    s.hold(1875ms, {4, 0, 20, 0});  // within, but not yet for two seconds
    EXPECT_EQ(s.current(), "A");
    EXPECT_EQ(s.step("A").direction, Direction::Hold);
    EXPECT_EQ(s.step("A").within, 1750ms);
    EXPECT_EQ(s.step("B").within, 0ms);
    s.hold(250ms, {4, 0, 20, 0});
    EXPECT_EQ(s.current(), "B");
    EXPECT_TRUE(s.step("A").set);
    EXPECT_EQ(s.step("B").direction, Direction::Lower);
    EXPECT_EQ(s.takeEvents(), std::vector{GuideEvent::MovedOn});

    // A moment out of the tolerance starts the two seconds over.
    s.hold(1500ms, {4, 0, 0, 0});
    s.hold(125ms, {4, 0, 6, 0});
    s.hold(1500ms, {4, 0, 0, 0});
    EXPECT_EQ(s.current(), "B");
}

TEST(GuideSteps, ToleranceFollowsTheEngineSpeed) {
    Script s(twoCylinderLayout());
    s.hold(3s, {9, 0, 0, 0}, kAllOn, 1200);
    EXPECT_EQ(s.current(), "A");
    EXPECT_EQ(s.guide().status().toleranceMbar, 5);
    s.hold(2250ms, {9, 0, 0, 0}, kAllOn, 3500);
    EXPECT_EQ(s.guide().status().phase, GuidePhase::Done);
    EXPECT_EQ(s.guide().status().toleranceMbar, 13);
}

TEST(GuideSteps, GoesBackToAScrewALaterOnePushedOut) {
    Script s(linkedFourLayout());
    s.hold(2250ms, {0, 0, 10, 20});  // A set
    s.hold(2250ms, {0, 0, 10, 10});  // B set
    EXPECT_EQ(s.current(), "C");
    EXPECT_EQ(s.step("C").direction, Direction::Raise);
    s.takeEvents();

    s.hold(kLeaveHold + kReport, {2, -6, 10, 10});  // turning C moved body 2 more than body 1
    EXPECT_EQ(s.current(), "A");
    EXPECT_FALSE(s.step("A").set);
    EXPECT_TRUE(s.step("B").set);
    EXPECT_EQ(s.takeEvents(), std::vector{GuideEvent::WentBack});

    s.hold(2250ms, {2, 0, 10, 10});
    EXPECT_EQ(s.current(), "C");
}

TEST(GuideSteps, DoneWhenEveryScrewIsWithinTogetherForTwoSeconds) {
    Script s(linkedFourLayout());
    s.hold(1s, {8, 0, 0, 0});
    s.hold(2250ms, {3, 0, -2, 0});  // A set; B and C were within all along and pass at once
    EXPECT_EQ(s.guide().status().phase, GuidePhase::Done);
    EXPECT_EQ(s.guide().status().current, -1);
    for (const ScrewStep& step : s.guide().status().steps) EXPECT_TRUE(step.set);
    EXPECT_EQ(s.takeEvents(), std::vector{GuideEvent::Finished});

    s.hold(1s, {3, 0, -2, 0});
    EXPECT_TRUE(s.takeEvents().empty()) << "done is told once";

    s.hold(kLeaveHold + kReport, {3, 0, -9, 0});  // B pushed out again
    EXPECT_EQ(s.current(), "B");
    EXPECT_EQ(s.takeEvents(), std::vector{GuideEvent::WentBack});
}

// A set screw that leaves the tolerance is still set until it has stayed outside for the hold
// without a break; noise at the edge neither sends the guide back nor takes "done" away.
struct Excursion {
    Millis outside;  // reports pushed out, one every kReport
    Millis within;   // then back within
};

struct ExcursionCase {
    const char* what;
    bool fromDone;  // otherwise A and B are set and C is being turned
    std::vector<Excursion> excursions;
    bool goesBack;
};

TEST(GuideSteps, ASetScrewGoesBackOnlyAfterStayingOutsideForTheHold) {
    const std::vector<ExcursionCase> cases{
        {"one report outside", false, {{kReport, 1s}}, false},
        {"outside just short of the hold", false, {{kLeaveHold, 1s}}, false},
        {"outside for the hold", false, {{kLeaveHold + kReport, 0ms}}, true},
        {"outside for a second", false, {{1s, 0ms}}, true},
        {"blips with a report within between",
         false,
         {{kLeaveHold, kReport}, {kLeaveHold, 0ms}},
         false},
        {"done, one report outside", true, {{kReport, 1s}}, false},
        {"done, outside just short of the hold", true, {{kLeaveHold, 1s}}, false},
        {"done, blips again and again",
         true,
         {{375ms, kReport}, {375ms, kReport}, {375ms, 0ms}},
         false},
        {"done, outside for the hold", true, {{kLeaveHold + kReport, 0ms}}, true},
    };
    for (const ExcursionCase& c : cases) {
        Script s(linkedFourLayout());
        std::array<int, 4> level{0, 0, 10, 10};
        std::array<int, 4> out{2, -6, 10, 10};  // A: body 2 fell back
        const char* backTo = "A";
        if (c.fromDone) {
            level = {0, 0, 0, 0};
            out = {0, 0, 0, -9};  // B: body 4 fell back; C still within
            backTo = "B";
            s.hold(2250ms, level);
            ASSERT_EQ(s.guide().status().phase, GuidePhase::Done) << c.what;
        } else {
            s.hold(2250ms, {0, 0, 10, 20});
            s.hold(2250ms, level);
            ASSERT_EQ(s.current(), "C") << c.what;
        }
        s.takeEvents();
        for (const Excursion& e : c.excursions) {
            s.hold(e.outside, out);
            s.hold(e.within, level);
        }
        const std::vector<GuideEvent> wentBack{GuideEvent::WentBack};
        EXPECT_EQ(s.takeEvents(), c.goesBack ? wentBack : std::vector<GuideEvent>{}) << c.what;
        EXPECT_EQ(s.current(), c.goesBack ? backTo : (c.fromDone ? "-" : "C")) << c.what;
        EXPECT_EQ(s.step(backTo).set, !c.goesBack) << c.what;
        EXPECT_EQ(s.guide().status().phase == GuidePhase::Done, c.fromDone && !c.goesBack)
            << c.what;
    }
}

TEST(GuideSteps, AScrewWhoseChannelIsSwitchedOffIsReportedAndSkipped) {
    Script s(bypassLayout(4, 1));  // A: 2 against 1, B: 3 against 1, C: 4 against 1
    s.hold(2250ms, {0, 1, 10, 10});
    EXPECT_EQ(s.current(), "B");

    s.hold(250ms, {0, 1, 0, 10}, {true, true, false, true});
    EXPECT_EQ(s.current(), "C");
    EXPECT_FALSE(s.step("B").difference.measurable);
    EXPECT_EQ(s.step("B").difference.switchedOff, 3);
    EXPECT_EQ(s.guide().status().phase, GuidePhase::Adjusting);

    s.hold(2250ms, {0, 1, 0, 2}, {true, true, false, true});
    EXPECT_EQ(s.guide().status().phase, GuidePhase::Done) << "every measurable screw is set";

    s.takeEvents();
    s.hold(250ms, {0, 1, 10, 2});  // channel 3 back on
    EXPECT_EQ(s.current(), "B");
    EXPECT_EQ(s.takeEvents(), std::vector{GuideEvent::MeasuredAgain});
}

// A screw whose channel was off is measured anew when it comes back, set or not before: it is
// the one to turn now, and the guide says it can be measured again, not that it left the
// tolerance.
struct ComebackCase {
    const char* what;
    ScrewLayout layout;
    std::array<int, 4> level;  // every screw within
    int channelOff;            // 1..4
    std::array<int, 4> back;   // when the channel is on again
    const char* current;
    GuideEvent event;
};

TEST(GuideSteps, AScrewWhoseChannelComesBackIsMeasuredAnew) {
    const std::vector<ComebackCase> cases{
        {"two cylinders, back 8 mbar out",
         twoCylinderLayout(),
         {0, 0, 0, 0},
         2,
         {0, 8, 0, 0},
         "A",
         GuideEvent::None},
        {"bypass, back within",
         bypassLayout(4, 1),
         {0, 1, 0, 2},
         3,
         {0, 1, -3, 2},
         "B",
         GuideEvent::MeasuredAgain},
        {"linked, back 8 mbar out",
         linkedFourLayout(),
         {0, 0, 0, 0},
         4,
         {0, 0, 0, 8},
         "B",
         GuideEvent::MeasuredAgain},
    };
    for (const ComebackCase& c : cases) {
        Script s(c.layout);
        s.hold(2250ms, c.level);
        ASSERT_EQ(s.guide().status().phase, GuidePhase::Done) << c.what;
        std::array<bool, 4> on = kAllOn;
        on[std::size_t(c.channelOff - 1)] = false;
        s.hold(1s, c.level, on);
        s.takeEvents();
        s.hold(kReport, c.back);
        EXPECT_EQ(s.current(), c.current) << c.what;
        EXPECT_FALSE(s.step(c.current).set) << c.what;
        EXPECT_EQ(s.guide().status().phase, GuidePhase::Adjusting) << c.what;
        const std::vector<GuideEvent> told =
            c.event == GuideEvent::None ? std::vector<GuideEvent>{} : std::vector{c.event};
        EXPECT_EQ(s.takeEvents(), told) << c.what;
        s.hold(1s, c.back);
        EXPECT_NE(s.guide().status().phase, GuidePhase::Done) << c.what;
    }
}

// A set screw that leaves the tolerance for one report in four never counts as pushed out, but
// the guide finishes only when every screw was within in every snapshot of the last 2 s.
TEST(GuideSteps, DoneOnlyWhenEveryScrewWasWithinInEverySnapshotOfTheLastTwoSeconds) {
    Script s(linkedFourLayout());
    s.hold(2250ms, {0, 0, 10, 20});  // A set
    s.hold(2250ms, {0, 0, 10, 10});  // B set, C to turn
    ASSERT_EQ(s.current(), "C");
    s.takeEvents();
    for (int cycle = 0; cycle < 12; ++cycle) {  // C within from now on; A at +8 now and then
        s.hold(3 * kReport, {0, 0, 0, 0});
        s.hold(kReport, {8, 0, 0, 0});
        ASSERT_NE(s.guide().status().phase, GuidePhase::Done) << "cycle " << cycle;
    }
    EXPECT_EQ(s.current(), "A");
    EXPECT_FALSE(s.step("A").set);
    EXPECT_EQ(s.takeEvents(), std::vector{GuideEvent::WentBack})
        << "once C is set, the guide goes back to A";

    s.hold(1875ms, {0, 0, 0, 0});
    EXPECT_EQ(s.current(), "A");
    s.hold(250ms, {0, 0, 0, 0});
    EXPECT_EQ(s.guide().status().phase, GuidePhase::Done);
    EXPECT_EQ(s.takeEvents(), std::vector{GuideEvent::Finished});
}

TEST(GuideSteps, WhenEveryScrewNamesAChannelThatIsOffNothingIsMeasured) {
    Script s(twoCylinderLayout());
    s.hold(3s, {0, 0, 5, 0}, {true, false, true, false});
    EXPECT_EQ(s.guide().status().phase, GuidePhase::NothingMeasurable);
    EXPECT_EQ(s.step("A").difference.switchedOff, 2);
    EXPECT_EQ(s.current(), "-");
}

TEST(GuideSteps, WaitsWhileNoChannelIsOnAndStartsTheTimingOver) {
    Script s(linkedFourLayout());
    s.hold(3s, {0, 0, 0, 0}, {false, false, false, false});
    EXPECT_EQ(s.guide().status().phase, GuidePhase::WaitingForChannels);
    EXPECT_EQ(s.current(), "-");

    s.hold(1500ms, {10, 0, 0, 0});
    EXPECT_EQ(s.current(), "A");
    s.hold(1500ms, {1, 0, 9, 0});
    s.hold(500ms, {1, 0, 9, 0}, {false, false, false, false});  // the engine stalled
    EXPECT_EQ(s.guide().status().phase, GuidePhase::WaitingForChannels);
    s.hold(1500ms, {1, 0, 9, 0});
    EXPECT_EQ(s.current(), "A") << "the seconds before the stall do not count";
    s.hold(750ms, {1, 0, 9, 0});
    EXPECT_EQ(s.current(), "B");
}

TEST(GuideSteps, AClockRunningBackwardsStartsTheTimingOver) {
    GuideSteps guide(twoCylinderLayout());
    const vacuum::VacuumSnapshot level = snapshotWith({0, 0, 0, 0});
    guide.update(level, 10000ms);
    guide.update(level, 5000ms);
    EXPECT_EQ(guide.update(level, 6999ms).phase, GuidePhase::Adjusting);
    EXPECT_EQ(guide.update(level, 7000ms).phase, GuidePhase::Done);
}

}  // namespace
}  // namespace zk::guide
