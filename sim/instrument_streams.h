#pragma once
// What the tester sends as voltmeter, thermometer, dwell-angle meter, throttle-potentiometer
// checker and brake-fluid tester, and the scenarios that choose it.
#include <optional>
#include <string>
#include <string_view>

#include "sim/random.h"

namespace zk::sim {

enum class TemperatureSensor {
    Plugged,    // a warming engine: 21.5 degrees rising towards 90
    Unplugged,  // "*M12" "0" "Kein Sensor"
    Loose,      // unplugged for 5 s of every 20 s
};

enum class ThrottleSweep {
    Sweep,  // 6 s cycle: rise below the 150-count limit, 1.5 s wide open above it, back down
    Low,    // always below the limit
    High,   // always above it (like a broken signal line pulled up)
};

struct InstrumentScenario {
    double batteryVolts = 12.6;  // voltmeter, 10.0 .. 15.0, with alternator ripple
    TemperatureSensor sensor = TemperatureSensor::Plugged;
    ThrottleSweep throttle = ThrottleSweep::Sweep;
    int brakeValue = 28;  // brake-fluid test value 0 .. 100 (35 and less good, 65 and up bad)
    int cylinders = 4;    // dwell: sparks per two revolutions, 1 .. 6
};

InstrumentScenario sanitized(InstrumentScenario scenario);

enum class Instrument { Voltmeter, Thermometer, Dwell, Throttle, BrakeFluid };

// The message of one reading, `seconds` after the mode was entered; rpm drives the dwell.
std::string instrumentMessage(Instrument instrument, double seconds, int rpm,
                              const InstrumentScenario& scenario, Random& random);

// The throttle count (0.027075195 V each) of the sweep at `seconds`.
int throttleCount(ThrottleSweep sweep, double seconds);

// The command-line options of the scenario: --battery V, --temp-sensor plugged|unplugged|loose,
// --throttle sweep|low|high, --brake N, --cylinders N. Out-of-range values are refused (false).
bool isInstrumentOption(std::string_view name);
bool applyInstrumentOption(std::string_view name, std::string_view value, InstrumentScenario& s);

}  // namespace zk::sim
