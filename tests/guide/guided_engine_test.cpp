// Whole synchronisations against the simulated engine: a mechanic who turns the screw the guide
// names in the direction it names, a quarter turn per peak report, reaches "done" from any
// start, whatever the linkage and whether a reference body is fixed or not.
#include <gtest/gtest.h>

#include <cstdio>

#include "guide/guide_steps.h"
#include "sim/engine.h"
#include "vacuum/differential.h"

namespace zk::guide {
namespace {

using namespace std::chrono_literals;

// Closes the loop between guide and engine: the engine's peaks become a snapshot, the guide names
// a screw and a direction, and the linkage is turned, which changes the next peaks. Workshop holds
// the engine and the damping from one report to the next, and synchronise plays the mechanic until
// the guide is done or a limit is reached. Time is counted in reports, not taken from a clock, and
// each start comes from a seed, so a failing one can be repeated by its number.
constexpr Millis kReport = 125ms;  // the tester reports the peaks eight times a second
constexpr int kMaxReports = 2400;  // five minutes at the engine
// Counted in steps of kStep, so 300 of them are 75 full turns of a screw.
constexpr int kMaxTurns = 300;
constexpr double kStep = 0.25;  // turns

struct EngineCase {
    const char* what;
    ScrewLayout layout;
    // Its screws must bear the names used in the layout, because the mechanic turns them by the
    // layout's names.
    sim::ThrottleLinkage linkage;
    int cylinders;
};

struct Outcome {
    bool done = false;
    int turns = 0;
    int reports = 0;
    int wentBack = 0;
};

// The peak reports as the program's differential page damps them, as a snapshot.
class Workshop {
  public:
    // Puts each screw a random whole number of quarter turns from its preset, up to 24 either way,
    // which is six full turns. The mechanic's steps lie on the same grid.
    Workshop(const EngineCase& preset, std::uint32_t seed, int fixedChannel)
        : options_(options(preset.cylinders)),
          random_(seed),
          engine_(options_, random_),
          cylinders_(preset.cylinders) {
        engine_.linkage() = preset.linkage;
        for (const std::string& name : engine_.linkage().names())
            engine_.linkage().turn(name, random_.between(-24, 24) * kStep);
        state_.fixedChannel = fixedChannel;
    }

    // Each call is one report and advances the damping, so it must be called once per step of
    // time.
    vacuum::VacuumSnapshot report() {
        for (int c = 0; c < vacuum::kChannels; ++c) {
            const bool on = c < cylinders_;
            state_.activity[c] = on ? 1 : 0;
            // Jitter of one either way, so the guide has to settle on readings that do not stand
            // still.
            state_.maximum[c] = on ? engine_.peak(c) + random_.between(-1, 1) : 0;
        }
        const vacuum::DifferentialDisplay shown =
            vacuum::computeDifferential(state_, vacuum::VacuumPage::Differential, damping_);
        vacuum::VacuumSnapshot s =
            vacuum::snapshotOf(state_, static_cast<int>(engine_.rpm()), false);
        // The guide is to see the damped deviations, so they replace those in the snapshot; the
        // cast drops any fraction towards zero.
        for (std::size_t c = 0; c < vacuum::kChannels; ++c)
            if (s.channels[c].active)
                s.channels[c].deviation = static_cast<int>(shown.errorBars[c]);
        return s;
    }
    sim::ThrottleLinkage& linkage() { return engine_.linkage(); }

  private:
    // Static because it runs in the initialiser list, before the members exist.
    static sim::Options options(int cylinders) {
        sim::Options o;
        o.rpm = 1200;
        o.channels = cylinders;
        return o;
    }
    // Options and random source stand before the engine, since members are built in the order of
    // declaration and the engine is built from both.
    sim::Options options_;  // the engine keeps a reference
    sim::Random random_;
    sim::Engine engine_;
    int cylinders_;
    vacuum::ChannelState state_;
    vacuum::DampingHistory damping_;
};

Outcome synchronise(const EngineCase& preset, std::uint32_t seed, int fixedChannel) {
    Workshop workshop(preset, seed, fixedChannel);
    GuideSteps guide(preset.layout);
    Outcome out;
    // Running into either limit leaves done false, which the test reports as a failure.
    for (; out.reports < kMaxReports && out.turns <= kMaxTurns; ++out.reports) {
        const GuideStatus& status = guide.update(workshop.report(), out.reports * kReport);
        if (status.event == GuideEvent::WentBack) ++out.wentBack;
        if (status.phase == GuidePhase::Done) {
            out.done = true;
            break;
        }
        // Outside Adjusting there may be no current screw, and an index of -1 must not reach the
        // list below.
        if (status.phase != GuidePhase::Adjusting) continue;
        const std::string& name =
            preset.layout.screws[static_cast<std::size_t>(status.current)].name;
        for (const ScrewStep& step : status.steps) {
            // On Hold the mechanic keeps his hands off and lets reports pass, so that the time
            // within the tolerance can build up.
            if (step.screw != status.current || step.direction == Direction::Hold) continue;
            workshop.linkage().turn(name, step.direction == Direction::Raise ? kStep : -kStep);
            ++out.turns;
        }
    }
    return out;
}

TEST(GuidedEngine, AMechanicFollowingTheGuideReachesDoneFromAHundredStartsPerLayout) {
    const std::vector<EngineCase> presets{
        {"two cylinders", twoCylinderLayout(), sim::ThrottleLinkage::twoCylinders(), 2},
        {"bypass on three, reference 2", bypassLayout(3, 2), sim::ThrottleLinkage::bypass(3, 2), 3},
        {"bypass on four, reference 1", bypassLayout(4, 1), sim::ThrottleLinkage::bypass(4, 1), 4},
        {"linked four", linkedFourLayout(), sim::ThrottleLinkage::linkedFour(), 4},
    };
    for (const EngineCase& preset : presets) {
        int mostTurns = 0, wentBack = 0;
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            // Even starts fix no channel; odd ones fix the first channel the first screw is
            // measured against, which for the bypass layouts is the reference body.
            const int fixed = seed % 2 == 0 ? 0 : preset.layout.screws[0].against.list()[0];
            const Outcome out = synchronise(preset, seed, fixed);
            ASSERT_TRUE(out.done) << preset.what << ", start " << seed << ": " << out.turns
                                  << " turns, " << out.reports << " reports";
            mostTurns = std::max(mostTurns, out.turns);
            // Going back is allowed and only counted for the printout; the test fails only on a
            // start that is never done.
            wentBack += out.wentBack;
        }
        RecordProperty(std::string(preset.what) + " most turns", mostTurns);
        std::printf("%s: at most %d turns, went back %d times in 100 starts\n", preset.what,
                    mostTurns, wentBack);
    }
}

}  // namespace
}  // namespace zk::guide
