#include "modes/signal_trace.h"

#include <gtest/gtest.h>

namespace {

TEST(SignalTrace, ShiftMovesEveryEntryTowardsTheEndAndDropsTheOldest) {
    zk::modes::SignalTrace trace;
    trace.setNewest(5);
    trace.shift();
    trace.setNewest(30);
    for (int i = 0; i < zk::modes::SignalTrace::kLength - 2; ++i) trace.shift();
    // 798 shifts after the 5: it sits in the last entry; 30 followed it one place behind.
    EXPECT_EQ(trace[799], 5);
    EXPECT_EQ(trace[798], 30);
    trace.shift();
    EXPECT_EQ(trace[799], 30) << "the oldest entry drops out";
    EXPECT_EQ(trace[0], 30) << "entry 0 keeps its old value until a new sample is stored";
    trace.clear();
    EXPECT_EQ(trace[0], 0);
    EXPECT_EQ(trace[799], 0);
}

}  // namespace
