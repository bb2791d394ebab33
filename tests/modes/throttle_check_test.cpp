/*
 * Feeds two-byte throttle samples to the check and follows them into a ring of recent counts, a
 * trace shared with other users, and the view. The start message resets ring and trace; samples
 * that come without it carry on from whatever is there. The status depends on the ring, the
 * plotted volts on the trace.
 */
#include "modes/throttle_check.h"

#include <gtest/gtest.h>

#include "fake_views.h"

namespace {

using namespace zk::modes;

// "*M600\n1\n" + count high byte, low byte + "\n#*#*"
std::string sample(int count, const std::string& f1 = "1") {
    std::string raw = "*M600\n" + f1 + "\n";
    // High byte first: 400 goes out as 0x01 0x90.
    raw += static_cast<char>(count >> 8);
    raw += static_cast<char>(count & 0xFF);
    return raw + "\n#*#*";
}

class ThrottleCheckTest : public ::testing::Test {
  protected:
    void feed(int count) {
        const std::string raw = sample(count);
        check.onM600(zk::Message(raw));
    }
    fakes::FakeThrottleView view;
    SignalTrace trace;
    // Holds on to the view and the trace, so both are declared before it.
    ThrottleCheck check{view, trace};
};

TEST_F(ThrottleCheckTest, StatusTurnsLimeOnALowCountAndRedWhenItLeavesTheLastFour) {
    check.onM06();
    // The 100 arrives as the third reading and stays among the last four up to the sixth, so the
    // status returns to High only at the seventh.
    const std::pair<int, ThrottleStatus> steps[] = {
        {400, ThrottleStatus::High}, {400, ThrottleStatus::High}, {100, ThrottleStatus::Low},
        {400, ThrottleStatus::Low},  {400, ThrottleStatus::Low},  {400, ThrottleStatus::Low},
        {400, ThrottleStatus::High},
    };
    int step = 0;
    for (const auto& [count, status] : steps) {
        feed(count);
        EXPECT_EQ(view.status, status) << "reading " << ++step;
    }
}

TEST_F(ThrottleCheckTest, StartResetsRingTraceAndTheMotronicTrace) {
    trace.setNewest(30);
    check.onM06();
    EXPECT_EQ(view.starts, 1);
    EXPECT_EQ(view.motronicCleared, 1);
    EXPECT_EQ(trace[0], 0);
    EXPECT_EQ(check.ringIndex(), 0);
    for (int slot : check.ring()) EXPECT_EQ(slot, 500);
}

TEST_F(ThrottleCheckTest, TraceShowsVoltsNewestAtTheLeft) {
    check.onM06();
    feed(100);
    feed(0x0A0A);  // bytes that read as line feeds still count
    EXPECT_EQ(trace[0], 0x0A0A);
    EXPECT_EQ(trace[1], 100);
    EXPECT_NEAR(view.volts[0], 0x0A0A * 0.027075195, 1e-9);
    EXPECT_NEAR(view.volts[1], 2.7075195, 1e-9);
    EXPECT_EQ(view.volts[2], 0);
}

TEST_F(ThrottleCheckTest, SampleWithoutCountOnlyShowsTheControls) {
    check.onM06();
    // One message has its first field at 0, the other has no count bytes. Neither may store
    // anything, so the ring index stays at 0.
    for (const std::string& raw : {sample(100, "0"), std::string("*M600\n1\n#*#*")}) {
        check.onM600(zk::Message(raw));
        EXPECT_TRUE(view.styleShown);
        EXPECT_FALSE(view.status);
        EXPECT_EQ(check.ringIndex(), 0);
    }
}

TEST_F(ThrottleCheckTest, SampleWithoutStartContinuesFromTheSharedTrace) {
    trace.setNewest(30);  // left by a fault-memory read
    feed(200);
    EXPECT_EQ(trace[0], 200);
    EXPECT_EQ(trace[1], 30);
    EXPECT_EQ(view.status, ThrottleStatus::Low) << "the ring's slots are still 0";
}

}  // namespace
