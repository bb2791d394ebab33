/*
 * Feeds "*M13" messages to the brake fluid mode and checks the gauge and verdict that reach a fake
 * view. One test covers the limits between the verdicts, the other sends a good reading and then a
 * broken one, which must change nothing.
 */
#include "modes/brake_fluid.h"

#include <gtest/gtest.h>

#include "fake_views.h"

namespace {

using namespace zk::modes;
using zk::modes::fakes::message;

TEST(BrakeFluid, VerdictAndGaugeFollowTheValue) {
    struct Case {
        const char* f1;
        double gauge;
        BrakeVerdict verdict;
    };
    // 35 and 36 as well as 64 and 65 sit on both sides of a limit; 150 shows that the gauge stops
    // at 100.
    const Case cases[] = {
        {"0", 0, BrakeVerdict::Good},      {"35", 35, BrakeVerdict::Good},
        {"36", 36, BrakeVerdict::Watch},   {"64", 64, BrakeVerdict::Watch},
        {"65", 65, BrakeVerdict::Replace}, {"150", 100, BrakeVerdict::Replace},
    };
    for (const Case& c : cases) {
        fakes::FakeBrakeView view;
        BrakeFluid brake(view);
        const std::string raw = message("*M13", {c.f1});
        brake.onM13(zk::Message(raw));
        EXPECT_EQ(view.gauge, c.gauge) << c.f1;
        EXPECT_EQ(view.verdict, c.verdict) << c.f1;
    }
}

// A broken message is no reading: above all it must never read as a good brake fluid.
TEST(BrakeFluid, BrokenValueKeepsTheLastReading) {
    // Reading "7x" as 7, or an empty field as 0, would turn the 70 shown before into a good
    // verdict.
    const std::string broken[] = {message("*M13", {""}), message("*M13", {}),
                                  message("*M13", {"7x"}), message("*M13", {"x"})};
    const std::string good = message("*M13", {"70"});
    for (const std::string& raw : broken) {
        fakes::FakeBrakeView view;
        BrakeFluid brake(view);
        brake.onM13(zk::Message(good));
        brake.onM13(zk::Message(raw));
        EXPECT_EQ(view.gauge, 70) << raw;
        EXPECT_EQ(view.verdict, BrakeVerdict::Replace) << raw;
    }
}

}  // namespace
