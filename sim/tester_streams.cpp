// What the tester streams in each mode, one tick at a time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/fault_script.h"
#include "sim/instrument_streams.h"
#include "sim/messages.h"
#include "sim/scope_signal.h"
#include "sim/tester.h"

namespace zk::sim {
namespace {

double secondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

void Tester::tick(int index, TimePoint at) {
    switch (mode_) {
        case Mode::Vacuum:
            vacuumCycle(index, at);
            break;
        case Mode::MotronicRead:
            scriptedPrompt(index, "1", "*MOTRONICREAD", at);
            break;
        case Mode::MotronicClear:
            scriptedPrompt(index, "2", "*MOTRONICCLEAR", at);
            break;
        case Mode::AbsClear:
            scriptedPrompt(index, "3", "*ABSCLEAR", at);
            break;
        case Mode::MotronicReading:
            traceRead(index, "*M20", at);
            break;
        case Mode::AbsReading:
            traceRead(index, "*M400", at);
            break;
        case Mode::MotronicClearing:
            clearing(index, "*M30", at);
            break;
        case Mode::AbsClearing:
            clearing(index, "*M500", at);
            break;
        case Mode::Scope:
            scopeSweepTick(index, at);
            break;
        default:
            // The remaining modes share one function, which picks the instrument by mode_ again.
            instrumentReading(index, at);
            break;
    }
}

void Tester::vacuumCycle(int index, TimePoint at) {
    // The run sets this tick's speed, or stops the engine, before the engine advances; the other
    // way round the blocks would lag the run by one tick.
    followSyncRun(at);
    engine_.advanceTo(at);
    std::array<Block, 4> blocks{};
    std::array<int, 4> peaks{};
    // Peaks start at 0 and stay there for inactive channels. The blocks are collected first
    // because the maxima are sent ahead of them.
    for (int k = 0; k < options_.channels; ++k) {
        blocks[k] = engine_.block(k);
        for (int value : blocks[k]) peaks[k] = std::max(peaks[k], value);
    }
    send(maxMessage(peaks), at);
    for (int k = 0; k < options_.channels; ++k) {
        // The low byte of the index numbers the cycle and wraps: tick 256, 32 s after entry, is 0
        // again.
        send(channelBlock(k, blocks[k], static_cast<std::uint16_t>(index & 0xFF)), at);
    }
}

void Tester::followSyncRun(TimePoint at) {
    if (!syncRunStart_) return;
    const double seconds = secondsBetween(*syncRunStart_, at);
    engine_.setRpm(SyncRunProfile::rpmAt(seconds, options_.rpm));
    const double stopAt = SyncRunProfile::kIdleSeconds + SyncRunProfile::kRiseSeconds +
                          SyncRunProfile::kStopAfterSeconds;
    // syncRunStart_ stays set after the stop, so this flag is what keeps *ALLOFF from repeating on
    // each tick until "M11" or "M110" clears it.
    if (options_.stopEngineAfterRun && seconds >= stopAt && !engineStopReported_) {
        engine_.stop();
        engineStopReported_ = true;
        send(textMessage("*ALLOFF"), at);
    }
}

// The tester asks for the ignition after a second and is ready to go on 1.5 s later. With the
// ignition off it asks again every 2.5 s and never gets ready.
void Tester::scriptedPrompt(int index, std::string_view ignitionCode, std::string_view ready,
                            TimePoint at) {
    if (options_.ignitionOff) {
        // Indexes 2, 7 and 12 match, which at 500 ms per tick is 1, 3.5 and 6 s after entry.
        if (index % 5 == 2) send(textMessage("*CHECKIGNITION", {ignitionCode}), at);
        return;
    }
    if (index == 2) send(textMessage("*CHECKIGNITION", {ignitionCode}), at);
    if (index == 5) {
        send(textMessage(ready), at);
        // Ends the ticks but keeps mode_, so the stream stays quiet until a command enters a mode
        // again.
        nextTick_.reset();
    }
}

// A read: the start, the blink code of the stored faults as a logic trace, then the list.
void Tester::traceRead(int index, std::string_view tag, TimePoint at) {
    // The script is built once per read from the number of faults stored at that moment, replacing
    // what a broken-off read left. Each entry holds the messages of one 50 ms tick.
    if (index == 0) {
        const Unit unit = tag == "*M20" ? Unit::Motronic : Unit::Abs;
        readTicks_ = readScript(
            unit, storedFaults(unit, unit == Unit::Motronic ? motronicStored_ : absStored_));
    }
    const auto i = static_cast<std::size_t>(index);
    if (i < readTicks_.size())
        for (auto& message : readTicks_[i]) send(std::move(message), at);
    // Adding 1 to i instead of taking 1 from the size keeps an empty script from wrapping round;
    // it ends at once. With 40 entries, index 39 is the last, 1.95 s after the start.
    if (i + 1 >= readTicks_.size()) {
        readTicks_.clear();
        nextTick_.reset();
    }
}

// A clear: the start, then 2 s later the result; the unit's memory is empty afterwards.
void Tester::clearing(int index, std::string_view tag, TimePoint at) {
    if (index == 0) send(textMessage(tag, {"0"}), at);
    if (index == 4) {
        // A reference, so setting it to 0 below empties the memory that a later read uses. The
        // text is made before that, as it needs the old count: 3 stored gives "3 Fehler", a
        // repeated clear "Kein Fehler gespeichert".
        int& stored = tag == "*M30" ? motronicStored_ : absStored_;
        const std::string result =
            stored > 0 ? std::to_string(stored) + " Fehler gel\xF6scht" : "Kein Fehler gespeichert";
        send(textMessage(tag, {"1", result, "Fehlerspeicher ist leer"}), at);
        stored = 0;
        nextTick_.reset();
    }
}

// The settings report when the scope is entered, then one triggered sweep per tick.
void Tester::scopeSweepTick(int index, TimePoint at) {
    if (index == 0) {
        send(textMessage("*SETOSZI",
                         {std::to_string(scope_.triggerLevel), std::to_string(scope_.autoTrigger),
                          std::to_string(scope_.risingSlope), std::to_string(scope_.timing3)}),
             at);
    }
    // Rebuilt on each tick, so a changed timebase or trigger acts on the next sweep without
    // entering the scope again.
    const ScopeSettings settings{scope_.timebase, scope_.triggerLevel, scope_.autoTrigger == 1,
                                 scope_.risingSlope == 1};
    const auto sweep =
        takeSweep(options_.scopeOnSensor ? ScopeSignal::Sensor : ScopeSignal::Ignition, settings,
                  options_.rpm, 1000 * secondsBetween(modeStart_, at), random_);
    if (!sweep) return;  // the manual trigger waits for its crossing
    scope_.range = sweep->range;
    send(scopeSweep(scope_.timebase, sweep->range, sweep->counts), at);
}

void Tester::instrumentReading(int, TimePoint at) {
    // Counts from 0 again each time the mode is entered, which is why the tick index is not
    // needed.
    const double seconds = secondsBetween(modeStart_, at);
    const auto reading = [&](Instrument instrument) {
        send(instrumentMessage(instrument, seconds, options_.rpm, options_.instruments, random_),
             at);
    };
    switch (mode_) {
        case Mode::Voltmeter:
            reading(Instrument::Voltmeter);
            break;
        case Mode::Dwell:
            reading(Instrument::Dwell);
            break;
        case Mode::Thermometer:
            reading(Instrument::Thermometer);
            break;
        case Mode::BrakeFluid:
            reading(Instrument::BrakeFluid);
            break;
        case Mode::ThrottleSampling:
            reading(Instrument::Throttle);
            break;
        default:
            // A mode that has a period but no reading stops ticking here.
            nextTick_.reset();
            break;
    }
}

}  // namespace zk::sim
