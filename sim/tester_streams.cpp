// What the tester streams in each mode, one tick at a time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/messages.h"
#include "sim/scope_signal.h"
#include "sim/tester.h"

namespace zk::sim {
namespace {

constexpr int kTraceSamples = 80;  // trace samples of a fault-memory read before its final list

double secondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

// Blink-code like logic level of a fault-memory trace: bursts of pulses with pauses.
const char* traceLevel(int index) {
    const int inBurst = index % 16;
    return inBurst < 10 && inBurst % 2 == 0 ? "1" : "0";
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
            clearing(index, "*M30", "Fehlerspeicher gel\xF6scht", at);
            break;
        case Mode::AbsClearing:
            clearing(index, "*M500", "ABS Fehlerspeicher gel\xF6scht", at);
            break;
        case Mode::Scope:
            scopeSweepTick(index, at);
            break;
        default:
            instrumentReading(index, at);
            break;
    }
}

void Tester::vacuumCycle(int index, TimePoint at) {
    followSyncRun(at);
    engine_.advanceTo(at);
    std::array<Block, 4> blocks{};
    std::array<int, 4> peaks{};
    for (int k = 0; k < options_.channels; ++k) {
        blocks[k] = engine_.block(k);
        for (int value : blocks[k]) peaks[k] = std::max(peaks[k], value);
    }
    send(maxMessage(peaks), at);
    for (int k = 0; k < options_.channels; ++k) {
        send(channelBlock(k, blocks[k], static_cast<std::uint16_t>(index & 0xFF)), at);
    }
}

void Tester::followSyncRun(TimePoint at) {
    if (!syncRunStart_) return;
    const double seconds = secondsBetween(*syncRunStart_, at);
    engine_.setRpm(SyncRunProfile::rpmAt(seconds));
    const double stopAt = SyncRunProfile::kIdleSeconds + SyncRunProfile::kRiseSeconds +
                          SyncRunProfile::kStopAfterSeconds;
    if (options_.stopEngineAfterRun && seconds >= stopAt && !engineStopReported_) {
        engine_.stop();
        engineStopReported_ = true;
        send(textMessage("*ALLOFF"), at);
    }
}

// The tester asks for the ignition after a second and is ready to go on 1.5 s later.
void Tester::scriptedPrompt(int index, std::string_view ignitionCode, std::string_view ready,
                            TimePoint at) {
    if (index == 2) send(textMessage("*CHECKIGNITION", {ignitionCode}), at);
    if (index == 5) {
        send(textMessage(ready), at);
        nextTick_.reset();
    }
}

// A read: the start (with the list found so far), a logic trace, then the final list.
void Tester::traceRead(int index, std::string_view tag, TimePoint at) {
    const bool motronic = tag == "*M20";
    if (index == 0) {
        if (motronic) {
            send(textMessage(tag, {"1", "Code 12: Drosselklappenschalter"}), at);
        } else {
            send(textMessage(tag, {"0"}), at);
        }
    } else if (index <= kTraceSamples) {
        send(textMessage(tag, {motronic ? "5" : "2", traceLevel(index)}), at);
    } else {
        const std::string_view final = motronic ? "3" : "1";
        send(textMessage(tag, {final, "Code 12: Drosselklappenschalter",
                               "Code 23: Lambdasonde Signal unplausibel"}),
             at);
        nextTick_.reset();
    }
}

void Tester::clearing(int index, std::string_view tag, std::string_view result, TimePoint at) {
    if (index == 0) send(textMessage(tag, {"0"}), at);
    if (index == 4) {
        send(textMessage(tag, {"1", result}), at);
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
    const ScopeSettings settings{scope_.timebase, scope_.triggerLevel, scope_.autoTrigger == 1,
                                 scope_.risingSlope == 1};
    const auto sweep =
        takeSweep(options_.scopeOnSensor ? ScopeSignal::Sensor : ScopeSignal::Ignition, settings,
                  options_.rpm, 1000 * secondsBetween(modeStart_, at), random_);
    if (!sweep) return;  // the manual trigger waits for its crossing
    scope_.range = sweep->range;
    send(scopeSweep(scope_.timebase, sweep->range, sweep->counts), at);
}

void Tester::instrumentReading(int index, TimePoint at) {
    const double seconds = secondsBetween(modeStart_, at);
    const auto wave = [&](double periodSeconds) {
        return std::sin(2 * std::numbers::pi * seconds / periodSeconds);
    };
    switch (mode_) {
        case Mode::Voltmeter:  // 12.6 V at 0.0267 V per count
            send(textMessage("*M07", {std::to_string(472 + random_.between(-2, 2))}), at);
            break;
        case Mode::Dwell: {
            std::vector<std::string> fields;
            for (int i = 0; i < 3; ++i)
                fields.push_back(std::to_string(330 + random_.between(-4, 4)));
            for (int i = 0; i < 3; ++i)
                fields.push_back(std::to_string(670 + random_.between(-4, 4)));
            fields.push_back("0");
            send(textMessage("*M10", fields), at);
            break;
        }
        case Mode::Thermometer:  // tenths of a degree, slowly warming up and down
            send(textMessage("*M12", {"1", std::to_string(215 + static_cast<int>(30 * wave(60)))}),
                 at);
            break;
        case Mode::BrakeFluid:
            send(textMessage("*M13", {std::to_string(28 + random_.between(-2, 2))}), at);
            break;
        case Mode::ThrottleSampling:  // the throttle swept slowly from closed to open
            send(throttleSample(static_cast<std::uint16_t>(95 + 75 * wave(4) + (index % 2))), at);
            break;
        default:
            nextTick_.reset();
            break;
    }
}

}  // namespace zk::sim
