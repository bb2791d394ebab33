/*
 * Sends "*M10" messages through the dwell angle mode and compares the texts on a fake view. A
 * message carries three durations, three more and a status; each group is averaged, and the first
 * average's share of both gives the percentage and the angle.
 */
#include "modes/dwell_angle.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "fake_views.h"

namespace {

using namespace zk::modes;
using zk::modes::fakes::message;

class DwellAngleTest : public ::testing::Test {
  protected:
    // The expected texts have a decimal comma. The default locale belongs to the whole process, so
    // TearDown sets it back.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    void reading(const std::vector<std::string>& fields) {
        const std::string raw = message("*M10", fields);
        dwell.onM10(zk::Message(raw));
    }
    fakes::FakeDwellView view;
    DwellAngle dwell{view};
};

TEST_F(DwellAngleTest, FourCylindersShowDegreesPerCylinderAngleAndPercent) {
    // With the default of four cylinders 360 / 4 = 90 degrees, and 30 / (30 + 60) is a third of
    // that.
    reading({"30", "30", "30", "60", "60", "60", "0"});
    EXPECT_EQ(view.perCylinder, "90,0 '");
    EXPECT_EQ(view.angle, "30,0 '");
    EXPECT_EQ(view.percent, "33,3 %");
}

TEST_F(DwellAngleTest, AveragesDropTheirFraction) {
    // The second group, 121 / 3, likewise drops to 40.
    const std::string raw = message("*M10", {"20", "20", "22", "40", "40", "41", "0"});
    const auto r = dwellReading(zk::Message(raw));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->a, 20) << "62 / 3 without its fraction, not 21";
    EXPECT_EQ(r->b, 40);
    reading({"20", "20", "22", "40", "40", "41", "0"});
    EXPECT_EQ(view.angle, "30,0 '") << "20 * 90 / 60";
}

TEST_F(DwellAngleTest, CylinderCountSetsTheDegreesPerCylinder) {
    // 0 is treated like 1 cylinder and 9 like 6.
    const std::pair<int, const char*> cases[] = {
        {1, "360,0 '"}, {3, "120,0 '"}, {6, "60,0 '"}, {0, "360,0 '"}, {9, "60,0 '"}};
    for (const auto& [count, text] : cases) {
        dwell.setCylinderCount(count);
        reading({"30", "30", "30", "60", "60", "60", "0"});
        EXPECT_EQ(view.perCylinder, text) << count;
    }
}

TEST_F(DwellAngleTest, ReadingsThatFailTheChecksLeaveTheGauges) {
    reading({"30", "30", "30", "60", "60", "60", "0"});
    // If the last row's status passed, it would show 45,0 and 50,0, so the unchanged texts prove
    // its rejection.
    const std::vector<std::vector<std::string>> bad = {
        {"30", "0", "30", "60", "60", "60", "0"},        // a duration of 0
        {"30", "30", "30", "60", "60", "-5", "0"},       // below 1
        {"30", "30", "x", "60", "60", "60", "0"},        // not a number
        {"30", "30", "30", "60", "60", "60", "1"},       // status not "0"
        {"30", "30", "30", "60", "60", "0"},             // six data fields
        {"30", "30", "30", "60", "60", "60", "0", "0"},  // eight data fields
        {"10", "10", "10", "10", "10", "10", " 0"},      // status compared as text
    };
    for (const auto& fields : bad) {
        reading(fields);
        EXPECT_EQ(view.angle, "30,0 '");
        EXPECT_EQ(view.percent, "33,3 %");
    }
}

TEST_F(DwellAngleTest, HugeDurationsDoNotOverflow) {
    const std::string big = "2147483647";
    // Three such values add up to 6442450941, beyond 32 bits; equal averages give half of 90
    // degrees.
    reading({big, big, big, big, big, big, "0"});
    EXPECT_EQ(view.angle, "45,0 '");
    EXPECT_EQ(view.percent, "50,0 %");
}

}  // namespace
