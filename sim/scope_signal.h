#pragma once
// What the simulated tester's oscilloscope probes: an ignition primary or a Hall sensor, sampled
// at the timebase, triggered at the level and slope the program chose, in the smallest range
// that holds the sweep.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/random.h"

namespace zk::sim {

enum class ScopeSignal { Ignition, Sensor };

struct ScopeSettings {
    int timebase = 2;         // "OST" code 1..5: 5, 10, 20, 40, 80 ms per 24 samples
    int triggerLevel = 300;   // "TRI 1", counts
    bool autoTrigger = true;  // "TRI 2"
    bool risingSlope = true;  // "TRI 3"
};

struct ScopeSweepData {
    int range = 6;  // 1..6: 4 V .. 24 V full scale
    std::vector<std::uint16_t> counts;
};

inline constexpr double kScopeVoltsPerCount = 0.027075195;

// Volts of the signal `ms` milliseconds into the run of an engine at `rpm`.
double scopeVolts(ScopeSignal signal, double ms, int rpm, double msPerSample);

// The smallest range code whose full scale (code × 147.72 counts) holds `peakCounts`.
int rangeFor(int peakCounts);

// One sweep of 240 samples from `startMs` on. It starts where the signal crosses the trigger
// level with the chosen slope; without a crossing the automatic trigger runs free and the manual
// one sends nothing.
std::optional<ScopeSweepData> takeSweep(ScopeSignal signal, const ScopeSettings& settings, int rpm,
                                        double startMs, Random& random);

}  // namespace zk::sim
