/*
 * Runs temperature messages through the thermometer and checks the gauge text, the status, the
 * history and the plotted curve. Readings arrive in tenths of a degree, are stored that way newest
 * first, and are divided by ten for display. The hold flag belongs to the fixture and is shared
 * with the thermometer, so changing it between readings takes effect at once.
 */
#include "modes/thermometer.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "fake_views.h"

namespace {

using namespace zk::modes;
using zk::modes::fakes::message;

class ThermometerTest : public ::testing::Test {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Puts the process-wide locale back so that the German comma does not reach tests outside this
    // fixture.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    void reading(const std::string& f1, const std::string& f2) {
        const std::string raw = message("*M12", {f1, f2});
        thermometer.onM12(zk::Message(raw));
    }
    fakes::FakeThermometerView view;
    bool hold = false;
    Thermometer thermometer{view, hold};
};

TEST_F(ThermometerTest, NoSensorShowsDashesAndTheTestersTextAndKeepsTheHistory) {
    reading("1", "215");
    reading("0", "Kein Sensor");
    EXPECT_EQ(view.value, "---");
    EXPECT_EQ(view.status, "Kein Sensor");
    EXPECT_EQ(thermometer.history()[0], 215);
    EXPECT_EQ(thermometer.history()[1], 0);
    EXPECT_EQ(view.plots, 1) << "the curve is not redrawn";
}

TEST_F(ThermometerTest, ReadingsEnterTheHistoryNewestFirstAndTheCurveInDegrees) {
    reading("1", "215");
    reading("1", "-123");
    EXPECT_EQ(view.value, "-12,3 °C");
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(thermometer.history()[0], -123);
    EXPECT_EQ(thermometer.history()[1], 215);
    EXPECT_DOUBLE_EQ(view.curve[0], -12.3);
    EXPECT_DOUBLE_EQ(view.curve[1], 21.5);
    // 215 stands at entry 1 after two readings, so 238 more bring it to entry 239, the last. One
    // further reading drops it and moves -123 there.
    for (int i = 0; i < 238; ++i) reading("1", "1");
    EXPECT_EQ(thermometer.history()[239], 215) << "240 entries; the oldest drops out next";
    reading("1", "1");
    EXPECT_EQ(thermometer.history()[239], -123);
}

TEST_F(ThermometerTest, HoldStopsOnlyTheCurve) {
    reading("1", "200");
    hold = true;
    reading("1", "300");
    EXPECT_EQ(view.value, "30,0 °C") << "the gauge goes on";
    EXPECT_EQ(thermometer.history()[0], 300) << "the history goes on";
    EXPECT_DOUBLE_EQ(view.curve[0], 20.0) << "the curve holds";
    hold = false;
    reading("1", "310");
    // The curve is drawn from the history, so the 300 received during the hold appears once the
    // hold ends.
    EXPECT_DOUBLE_EQ(view.curve[1], 30.0);
}

TEST_F(ThermometerTest, InvalidTemperatureKeepsTheValueButEntersItsConversionValue) {
    reading("1", "250");
    reading("1", "12a");
    EXPECT_EQ(view.value, "25,0 °C");
    EXPECT_EQ(view.status, "") << "the status is cleared either way";
    EXPECT_EQ(thermometer.history()[0], 12) << "the digits before the bad character";
}

TEST_F(ThermometerTest, ClearingEmptiesTheHistory) {
    reading("1", "250");
    thermometer.clearHistory();
    EXPECT_EQ(thermometer.history()[0], 0);
    // A new reading moves the old entry 0 to entry 1, which shows that the 250 is really gone.
    reading("1", "100");
    EXPECT_EQ(thermometer.history()[1], 0);
}

}  // namespace
