/*
 * Checks the simulated instrument readings against the scenario that shapes them: battery voltage,
 * sensor state, dwell, throttle and brake value. The helper below produces a run of messages at
 * successive times, and the tests split each one into fields and judge the numbers, mostly within
 * a tolerance because the readings vary. The throttle is tested on its count function directly,
 * and the last test checks that command line options reach the same scenario struct.
 */
#include "sim/instrument_streams.h"

#include <gtest/gtest.h>

#include "sim/command_line.h"
#include "sim_test_support.h"

namespace zk::sim {
namespace {

using test::fieldsOf;

// Readings at 10 per second over `seconds`.
std::vector<std::string> readings(Instrument instrument, const InstrumentScenario& scenario,
                                  double seconds, int rpm = 1200) {
    // The fixed seed makes a run repeatable. One generator serves the whole run, so successive
    // messages draw successive random numbers; a new one per message would repeat the same draw.
    Random random(7);
    std::vector<std::string> out;
    for (double t = 0; t < seconds; t += 0.1)
        out.push_back(instrumentMessage(instrument, t, rpm, scenario, random));
    return out;
}

TEST(InstrumentStreams, VoltmeterRipplesAroundTheChosenBatteryVoltage) {
    for (double volts : {10.5, 12.6, 14.2}) {
        InstrumentScenario s;
        s.batteryVolts = volts;
        // The low start value lies far above the counts expected here, so the first reading
        // replaces both bounds.
        int low = 1 << 20, high = 0;
        for (const auto& m : readings(Instrument::Voltmeter, s, 5)) {
            const int count = std::stoi(fieldsOf(m)[1]);
            // One count stands for 0.0267 V, so 12.6 V is about 472 counts and the tolerance of
            // 0.1 V allows a ripple of nearly 4 counts either way.
            EXPECT_NEAR(count * 0.0267, volts, 0.1) << m;
            low = std::min(low, count), high = std::max(high, count);
        }
        EXPECT_GT(high, low) << "the reading ripples";
    }
}

TEST(InstrumentStreams, TemperatureSensorCanBeUnplugged) {
    InstrumentScenario s;
    s.sensor = TemperatureSensor::Unplugged;
    for (const auto& m : readings(Instrument::Thermometer, s, 3)) {
        EXPECT_EQ(fieldsOf(m)[1], "0");
        EXPECT_EQ(fieldsOf(m)[2], "Kein Sensor");
    }
    s.sensor = TemperatureSensor::Loose;
    // A loose sensor must show both states within the 20 s run; field 1 is "0" while it has no
    // contact.
    bool sawReading = false, sawUnplugged = false;
    for (const auto& m : readings(Instrument::Thermometer, s, 20)) {
        (fieldsOf(m)[1] == "0" ? sawUnplugged : sawReading) = true;
    }
    EXPECT_TRUE(sawReading && sawUnplugged);
    s.sensor = TemperatureSensor::Plugged;
    const auto warm = readings(Instrument::Thermometer, s, 600);
    EXPECT_NEAR(std::stoi(fieldsOf(warm.front())[2]), 215, 3);
    EXPECT_GT(std::stoi(fieldsOf(warm.back())[2]), 700) << "the engine warms up";
}

TEST(InstrumentStreams, DwellOfAFourCylinderEngineIsSixtyPercent) {
    for (const auto& m : readings(Instrument::Dwell, InstrumentScenario{}, 2, 1200)) {
        const auto f = fieldsOf(m);
        ASSERT_EQ(f.size(), 9u);
        EXPECT_EQ(f[7], "0");
        // Fields 1 to 3 are closed times and fields 4 to 6 open times, three of each, so the sums
        // cover three sparks.
        const double closed = std::stoi(f[1]) + std::stoi(f[2]) + std::stoi(f[3]);
        const double open = std::stoi(f[4]) + std::stoi(f[5]) + std::stoi(f[6]);
        EXPECT_NEAR(closed / (closed + open), 0.6, 0.01);
        // A four-stroke engine with four cylinders fires twice per turn: 1200 rpm is 20 turns and
        // 40 sparks a second, or 25 ms each. The expected 2500 therefore means 0.01 ms per count,
        // of which about 1500 are closed.
        EXPECT_NEAR((closed + open) / 3, 2500, 20) << "25 ms per spark at 1200 rpm";
    }
}

TEST(InstrumentStreams, ThrottleSweepStaysBelowTheLimitFirstThenAbove) {
    std::vector<bool> above;
    for (double t = 0; t < 6; t += 0.1)
        above.push_back(throttleCount(ThrottleSweep::Sweep, t) >= 150);
    const auto firstAbove = std::find(above.begin(), above.end(), true);
    ASSERT_NE(firstAbove, above.end());
    // An index is a tenth of a second, so 25 demands at least 2.5 s below the limit.
    EXPECT_GE(firstAbove - above.begin(), 25) << "about 3 s below first";
    EXPECT_GE(std::count(firstAbove, above.end(), true), 10) << "then a while above";
    for (double t = 0; t < 12; t += 0.1) {
        EXPECT_LT(throttleCount(ThrottleSweep::Low, t), 150);
        EXPECT_GE(throttleCount(ThrottleSweep::High, t), 150);
    }
}

TEST(InstrumentStreams, BrakeValueFollowsTheScenarioWithinItsRange) {
    for (int value : {0, 28, 50, 100}) {
        InstrumentScenario s;
        s.brakeValue = value;
        for (const auto& m : readings(Instrument::BrakeFluid, s, 2)) {
            const int v = std::stoi(fieldsOf(m)[1]);
            EXPECT_NEAR(v, value, 1);
            // The tolerance alone would let -1 pass for 0 and 101 for 100, so the range is checked
            // separately at both ends.
            EXPECT_TRUE(v >= 0 && v <= 100);
        }
    }
}

TEST(InstrumentStreams, ScenarioOptionsParseAndRefuseBadValues) {
    const auto ok = parseCommandLine({"--battery", "13.8", "--temp-sensor", "loose", "--throttle",
                                      "high", "--brake", "70", "--cylinders", "6"});
    ASSERT_TRUE(ok.commandLine) << ok.error;
    const InstrumentScenario& s = ok.commandLine->options.instruments;
    EXPECT_DOUBLE_EQ(s.batteryVolts, 13.8);
    EXPECT_EQ(s.sensor, TemperatureSensor::Loose);
    EXPECT_EQ(s.throttle, ThrottleSweep::High);
    EXPECT_EQ(s.brakeValue, 70);
    EXPECT_EQ(s.cylinders, 6);
    const std::vector<std::vector<std::string_view>> bad = {
        {"--battery", "9"},        {"--battery", "nan"}, {"--brake", "101"}, {"--cylinders", "0"},
        {"--temp-sensor", "warm"}, {"--throttle", ""},   {"--throttle"},
    };
    for (const auto& args : bad) EXPECT_FALSE(parseCommandLine(args).commandLine) << args[0];
}

}  // namespace
}  // namespace zk::sim
