#pragma once
// Settings of the simulated tester: how the engine runs and how the link misbehaves.
#include <array>
#include <chrono>
#include <cstdint>

#include "sim/instrument_streams.h"
#include "sim/throttle_linkage.h"

namespace zk::sim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

enum class Language { German, English };

struct Options {
    int rpm = 1200;                    // engine speed while idling, 480 .. 4980
    std::array<int, 4> imbalance{};    // added to each channel's peak vacuum, mbar
    int channels = 2;                  // active intake channels, 1 .. 4
    double junk = 0.0;                 // probability of junk bytes before a message, 0 .. 1
    bool split = false;                // deliver messages in delayed pieces
    std::uint32_t seed = 1;            // seed of every random choice
    bool syncRun = false;              // the engine follows the sync-log run from "M11" on
    bool stopEngineAfterRun = false;   // after the sync-log run the engine stops ("*ALLOFF")
    int motronicFaults = 2;            // codes stored in the engine unit, 0 .. 4
    int absFaults = 1;                 // codes stored in the ABS unit, 0 .. 4
    bool ignitionOff = false;          // the tester keeps asking for the ignition
    InstrumentScenario instruments{};  // what the five instruments measure
    bool scopeOnSensor = false;        // the scope probes a Hall sensor, not the ignition
    bool loaderSilent = false;         // the firmware loader never answers "{"
    int loaderFailBlock = 0;           // the loader refuses this block (0: none)
    int loaderFailByte = 0x19;         // ... with this byte: 0x19 error, 0x1B end
    LinkageChoice screws{};            // the engine's adjusting screws
};

// Clamps every option into its sound range (an out-of-range value never reaches the model).
Options sanitized(Options options);

}  // namespace zk::sim
