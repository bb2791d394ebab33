#pragma once
// The simulated engine seen through the tester's vacuum sensors: one suction pulse per
// channel per period of 60 / rpm seconds, so the program's engine-speed reading (spacing of
// the pulses within a block) gives back the set speed.
#include <array>

#include "sim/messages.h"
#include "sim/options.h"
#include "sim/random.h"
#include "sim/throttle_linkage.h"

namespace zk::sim {

inline constexpr double kSampleSeconds = 0.0005;
inline constexpr int kBaseVacuum = 25;  // mbar between the pulses

using Block = std::array<int, kBlockSamples>;

class Engine {
  public:
    Engine(const Options& options, Random& random);

    // Turns the crankshaft on to `now` at the current speed.
    void advanceTo(TimePoint now);
    void setRpm(double rpm);
    // A fresh start at the idle speed of the options.
    void restart();
    double rpm() const { return rpm_; }
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // The channel's latest 240 samples (0.5 ms apart, the last one at the current moment).
    Block block(int channel);
    // Peak vacuum of the channel at the current speed, imbalance and screws included (at most
    // 200). The screws act fully up to 1200 rpm and less as the throttles open further.
    int peak(int channel) const;
    // The adjusting screws, as the options choose them.
    ThrottleLinkage& linkage() { return linkage_; }
    const ThrottleLinkage& linkage() const { return linkage_; }
    // Turns the named screw by that many turns (a positive turn raises the vacuum of its first
    // side); false, and nothing turned, for a name the engine does not have.
    bool turnScrew(std::string_view name, double turns) { return linkage_.turn(name, turns); }
    std::vector<std::string> screwNames() const { return linkage_.names(); }

  private:
    const Options& options_;
    Random& random_;
    double rpm_;
    double revolutions_ = 0.0;
    bool running_ = true;
    bool started_ = false;
    TimePoint last_{};
    ThrottleLinkage linkage_;
};

// The sync-log run: the engine's own idle, a slow rise to about 4000 rpm, then a sudden drop
// back to that idle. It idles where the engine idled before the run, so starting the log is no
// fall of the speed that the log would read as the end of the run.
struct SyncRunProfile {
    static constexpr double kIdleSeconds = 4.0;
    static constexpr double kRiseSeconds = 20.0;
    static constexpr double kTopRpm = 4000.0;
    static constexpr double kStopAfterSeconds = 3.0;  // after the drop, when the engine stops

    // The speed at that moment of a run from an engine idling at `idleRpm` (to the top, or no
    // rise for an engine idling above it).
    static double rpmAt(double secondsSinceStart, double idleRpm);
    static bool dropped(double secondsSinceStart) {
        return secondsSinceStart >= kIdleSeconds + kRiseSeconds;
    }
};

}  // namespace zk::sim
