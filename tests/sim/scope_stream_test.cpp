// The simulated tester's oscilloscope: triggered sweeps at the chosen level and slope, the range
// that holds the signal, and the manual trigger that waits for a crossing.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/scope_signal.h"
#include "sim/tester.h"
#include "sim_test_support.h"

namespace zk::sim {
namespace {

using std::chrono::milliseconds;

// The sweeps "*M08" (timebase, range and samples) in what the tester sent.
struct Sweep {
    int timebase = 0, range = 0;
    std::vector<int> counts;
};
// Picks the sweeps out of a run of messages and skips other kinds, such as the settings report.
std::vector<Sweep> sweepsIn(const std::vector<std::string>& messages) {
    std::vector<Sweep> out;
    for (const auto& m : messages) {
        const auto f = test::fieldsOf(m);
        if (f[0] != "*M08") continue;
        Sweep s{std::stoi(f[1]), std::stoi(f[2]), {}};
        // The samples are raw bytes that may equal the field separator, so they are read by
        // position and not from the split fields. They begin after the first four fields and their
        // four separators: with one digit each for timebase and range and a count of 240, that is
        // 4 + 1 + 1 + 3 + 4 = 13.
        const std::size_t start = f[0].size() + f[1].size() + f[2].size() + f[3].size() + 4;
        // Each sample takes two bytes, high byte first: 3 and 118 make 3 * 256 + 118 = 886.
        for (int j = 0; j < std::stoi(f[3]); ++j)
            s.counts.push_back(test::byteAt(m, start + 2 * j) * 256 +
                               test::byteAt(m, start + 2 * j + 1));
        out.push_back(s);
    }
    return out;
}

// Sends the commands at time zero, each ended by a carriage return, then collects output over 40
// steps of 25 ms, one simulated second. The bytes are joined before they are split, so a message
// that spans two steps stays whole.
std::vector<Sweep> scopeRun(Options options, const std::vector<std::string>& commands) {
    Tester tester(options);
    TimePoint now{};
    for (const auto& c : commands) tester.receive(c + "\r", now);
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += tester.takeOutput(now += milliseconds(25));
    return sweepsIn(test::messagesIn(bytes));
}

TEST(ScopeStream, manualTriggerStartsEverySweepAtTheCrossingOfItsLevelAndSlope) {
    Options sensor;
    sensor.scopeOnSensor = true;
    const int level = 100;  // 2.7 V, between the sensor's 0.4 V and 5 V
    for (const char* slope : {"+", "-"}) {
        const auto sweeps =
            scopeRun(sensor, {"TRI 2 0", "TRI 1 100", std::string("TRI 3 ") + slope, "M08"});
        // Without this minimum an empty run would pass, since the loop below would check nothing.
        ASSERT_GE(sweeps.size(), 3u) << slope;
        for (const auto& s : sweeps) {
            ASSERT_EQ(s.counts.size(), 240u);
            if (*slope == '+')
                EXPECT_GE(s.counts[0], level) << "starts just past a rising crossing";
            else
                EXPECT_LE(s.counts[0], level) << "starts just past a falling crossing";
            EXPECT_EQ(s.range, 2) << "a 5 V sensor fits the 8 V range";
        }
    }
}

// Both runs use a level of 800, far above what the sensor reaches, and differ only in "TRI 2": 0
// waits for a crossing that does not come, 1 sweeps without one.
TEST(ScopeStream, manualTriggerAboveTheSignalSendsNothingAutomaticRunsFree) {
    Options sensor;
    sensor.scopeOnSensor = true;
    EXPECT_TRUE(scopeRun(sensor, {"TRI 2 0", "TRI 1 800", "M08"}).empty());
    EXPECT_GE(scopeRun(sensor, {"TRI 2 1", "TRI 1 800", "M08"}).size(), 3u);
}

TEST(ScopeStream, ignitionNeedsTheWidestRangeAndFollowsTheTimebase) {
    const auto sweeps = scopeRun(Options{}, {"OST 1", "M08"});
    ASSERT_FALSE(sweeps.empty());
    for (const auto& s : sweeps) {
        EXPECT_EQ(s.timebase, 1);
        EXPECT_EQ(s.range, 6);
        EXPECT_LE(*std::max_element(s.counts.begin(), s.counts.end()), 886);
    }
    // The borders are tested from both sides: 147 is the last count of range 1 and 148 the first
    // of range 2. A count as large as 5000 still gives range 6, not a higher number.
    EXPECT_EQ(rangeFor(147), 1);
    EXPECT_EQ(rangeFor(148), 2);
    EXPECT_EQ(rangeFor(443), 3);
    EXPECT_EQ(rangeFor(5000), 6);
}

TEST(ScopeStream, settingsReportOnEnteringCarriesWhatTheProgramSet) {
    Tester tester(Options{});
    TimePoint now{};
    for (const char* c : {"TRI 1 250", "TRI 2 0", "TRI 3 -", "TIM 3 40", "M08"})
        tester.receive(std::string(c) + "\r", now);
    const auto messages = test::messagesIn(tester.takeOutput(now += milliseconds(10)));
    ASSERT_FALSE(messages.empty());
    // The report must come before any sweep. It holds the level 250, a 0 each for the manual
    // trigger and the falling slope, and the 40 from "TIM 3 40".
    EXPECT_EQ(messages[0], "*SETOSZI\n250\n0\n0\n40\n#*#*");
}

}  // namespace
}  // namespace zk::sim
