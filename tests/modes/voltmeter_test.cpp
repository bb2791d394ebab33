#include "modes/voltmeter.h"

#include <gtest/gtest.h>

#include "fake_views.h"

namespace {

using namespace zk::modes;
using zk::modes::fakes::message;

TEST(Voltmeter, DigitsFollowOnlyEveryEleventhReadingWhileTheNeedleFollowsEach) {
    fakes::FakeVoltmeterView view;
    Voltmeter meter(view);
    meter.resetTextCounter();
    const std::string m = message("*M07", {"500"});
    for (int i = 0; i < 10; ++i) meter.onM07(zk::Message(m));
    EXPECT_EQ(view.needleMoves, 10);
    EXPECT_EQ(view.digits, "---") << "ten readings leave the digits alone";
    meter.onM07(zk::Message(m));
    EXPECT_EQ(view.digits, "13,35 V") << "the eleventh sets them (0.0267 V per count)";
    EXPECT_NEAR(view.needle, 13.54, 0.005) << "the needle uses 0.027075195 V per count";
}

TEST(Voltmeter, InvalidCountChangesNothing) {
    fakes::FakeVoltmeterView view;
    Voltmeter meter(view);
    for (const char* f1 : {"", "12x", "abc"}) meter.onM07(zk::Message(message("*M07", {f1})));
    EXPECT_EQ(view.needleMoves, 0);
    EXPECT_EQ(meter.textCounter(), 0);
    EXPECT_TRUE(view.buttonsHidden) << "the side sheet is set up all the same";
}

TEST(Voltmeter, DigitsTextUsesACommaAndTwoDecimals) {
    EXPECT_EQ(Voltmeter::digitsText(500), "13,35 V");
    EXPECT_EQ(Voltmeter::digitsText(0), "0,00 V");
    EXPECT_EQ(Voltmeter::digitsText(472), "12,60 V");
}

}  // namespace
