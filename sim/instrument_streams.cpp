/*
 * Computes each instrument reading afresh from the seconds since the mode was entered, the
 * scenario and a little random jitter. No state is kept between readings apart from the random
 * generator, so a reading can be taken at any time and in any order. applyInstrumentOption() fills
 * the scenario from the command line and refuses bad values, while instrumentMessage() clamps a
 * copy through sanitized() before use, so a scenario set directly in code is held to the same
 * ranges.
 */
#include "sim/instrument_streams.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "sim/messages.h"

namespace zk::sim {
namespace {

constexpr double kDigitVoltsPerCount = 0.0267;

double wave(double seconds, double period) {
    return std::sin(2 * std::numbers::pi * seconds / period);
}

std::string voltmeter(double seconds, const InstrumentScenario& s, Random& random) {
    const double volts = s.batteryVolts + 0.05 * wave(seconds, 2.7);
    // 12.6 V / 0.0267 is 471.9, sent as 472 give or take one count.
    const int count = static_cast<int>(std::lround(volts / kDigitVoltsPerCount));
    return textMessage("*M07", {std::to_string(count + random.between(-1, 1))});
}

std::string thermometer(double seconds, const InstrumentScenario& s, Random& random) {
    // A loose plug reads as connected from 0 to 15 s and as missing from 15 to 20 s, then the
    // cycle starts over.
    const bool unplugged = s.sensor == TemperatureSensor::Unplugged ||
                           (s.sensor == TemperatureSensor::Loose && std::fmod(seconds, 20) >= 15);
    if (unplugged) return textMessage("*M12", {"0", "Kein Sensor"});
    // Tenths of a degree nearing 900 with a time constant of 300 s: 215 at the start, about 648
    // after five minutes.
    const double tenths = 900 - (900 - 215) * std::exp(-seconds / 300);
    return textMessage("*M12", {"1", std::to_string(int(tenths) + random.between(-2, 2))});
}

// One spark period per cylinder: 120 / rpm s for 4-stroke engines, shared out 60 % dwell.
std::string dwell(int rpm, const InstrumentScenario& s, Random& random) {
    // At 3000 rpm with 4 cylinders a period is 0.01 s or about 1000 units, split into roughly 600
    // closed and 400 open. The rpm must not be 0 here; the caller passes at least 1.
    const double periodUnits = 120.0 / rpm / s.cylinders * 1e5;  // units of 10 microseconds
    const int closed = static_cast<int>(periodUnits * 0.6);
    // Taken as the remainder, so that before the jitter both parts add up to the whole period
    // despite rounding.
    const int open = static_cast<int>(periodUnits) - closed;
    std::vector<std::string> fields;
    for (int i = 0; i < 3; ++i) fields.push_back(std::to_string(closed + random.between(-8, 8)));
    for (int i = 0; i < 3; ++i) fields.push_back(std::to_string(open + random.between(-8, 8)));
    fields.push_back("0");
    return textMessage("*M10", fields);
}

// The number must fill the whole text: "12x", " 12" and "+12" are refused, as are an empty text
// and a number too large for the type.
template <typename T>
std::optional<T> parsed(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

std::optional<int> parsedInRange(std::string_view text, int low, int high) {
    const auto value = parsed<int>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

}  // namespace

InstrumentScenario sanitized(InstrumentScenario s) {
    // NaN would pass through std::clamp unchanged and reach the rounding in voltmeter(), so values
    // that are not finite fall back to the default voltage.
    s.batteryVolts = std::isfinite(s.batteryVolts) ? std::clamp(s.batteryVolts, 10.0, 15.0) : 12.6;
    s.brakeValue = std::clamp(s.brakeValue, 0, 100);
    s.cylinders = std::clamp(s.cylinders, 1, 6);
    return s;
}

int throttleCount(ThrottleSweep sweep, double seconds) {
    constexpr int kClosed = 20, kBelow = 140, kWideOpen = 166;
    if (sweep == ThrottleSweep::High) return kWideOpen;
    // At 1.5 s the opening is 0.5 and the count 20 + 60 = 80; at 5.25 s it is 0.5 again on the way
    // down. From 3 to 4.5 s Low rests at 140, where Sweep jumps to 166.
    const double t = std::fmod(seconds, 6.0);
    const double rise = std::min(t, 3.0) / 3.0;  // 0 .. 1 over the first 3 s
    const double fall = std::clamp((6.0 - t) / 1.5, 0.0, 1.0);
    if (sweep == ThrottleSweep::Sweep && t >= 3.0 && t < 4.5) return kWideOpen;
    const double opening = t < 4.5 ? rise : fall;
    return kClosed + static_cast<int>((kBelow - kClosed) * opening);
}

std::string instrumentMessage(Instrument instrument, double seconds, int rpm,
                              const InstrumentScenario& scenario, Random& random) {
    const InstrumentScenario s = sanitized(scenario);
    switch (instrument) {
        case Instrument::Voltmeter:
            return voltmeter(seconds, s, random);
        case Instrument::Thermometer:
            return thermometer(seconds, s, random);
        case Instrument::Dwell:
            return dwell(std::max(rpm, 1), s, random);
        case Instrument::Throttle: {
            // The jitter goes upwards by at most one, so the highest count below the limit becomes
            // 141 and stays under 150.
            const int count = throttleCount(s.throttle, seconds) + random.between(0, 1);
            return throttleSample(static_cast<std::uint16_t>(count));
        }
        case Instrument::BrakeFluid:
            return textMessage(
                "*M13", {std::to_string(std::clamp(s.brakeValue + random.between(-1, 1), 0, 100))});
    }
    // Reached just for a value that is none of the enumerators.
    return {};
}

bool applyInstrumentOption(std::string_view name, std::string_view value, InstrumentScenario& s) {
    if (name == "--battery") {
        const auto volts = parsed<double>(value);
        // Written as a negated range test so that "nan", which parses as a double, is refused too:
        // its comparisons are all false.
        if (!volts || !(*volts >= 10.0 && *volts <= 15.0)) return false;
        s.batteryVolts = *volts;
        return true;
    }
    if (name == "--brake") {
        // A refused value leaves the scenario as it was, as with the other options.
        const auto brake = parsedInRange(value, 0, 100);
        if (brake) s.brakeValue = *brake;
        return brake.has_value();
    }
    if (name == "--cylinders") {
        const auto cylinders = parsedInRange(value, 1, 6);
        if (cylinders) s.cylinders = *cylinders;
        return cylinders.has_value();
    }
    if (name == "--temp-sensor") {
        if (value == "plugged")
            s.sensor = TemperatureSensor::Plugged;
        else if (value == "unplugged")
            s.sensor = TemperatureSensor::Unplugged;
        else if (value == "loose")
            s.sensor = TemperatureSensor::Loose;
        else
            return false;
        return true;
    }
    if (name == "--throttle") {
        if (value == "sweep")
            s.throttle = ThrottleSweep::Sweep;
        else if (value == "low")
            s.throttle = ThrottleSweep::Low;
        else if (value == "high")
            s.throttle = ThrottleSweep::High;
        else
            return false;
        return true;
    }
    return false;
}

// Keep these names in step with applyInstrumentOption(), which answers false both for an unknown
// name and for a bad value.
bool isInstrumentOption(std::string_view name) {
    return name == "--battery" || name == "--brake" || name == "--cylinders" ||
           name == "--temp-sensor" || name == "--throttle";
}

}  // namespace zk::sim
