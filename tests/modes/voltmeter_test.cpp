/*
 * Checks that one count drives two displays with different factors and pace: the needle moves with
 * each valid reading, the digits only with every eleventh. The digits also follow the default
 * locale, which the fixture sets to German and puts back to C afterwards.
 */
#include "modes/voltmeter.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "fake_views.h"

namespace {

using namespace zk::modes;
using zk::modes::fakes::message;

class VoltmeterTest : public ::testing::Test {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(VoltmeterTest, DigitsFollowOnlyEveryEleventhReadingWhileTheNeedleFollowsEach) {
    fakes::FakeVoltmeterView view;
    Voltmeter meter(view);
    meter.resetTextCounter();
    const std::string m = message("*M07", {"500"});
    // Stops one short of the eleventh reading. At 500 counts the digits would be 500 * 0.0267 =
    // 13.35 and the needle 500 * 0.027075195 = 13.54, so the two cannot be confused.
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
    // An empty field, digits with a trailing letter and plain letters are refused alike, and none
    // of them advances the counter for the digits.
    for (const char* f1 : {"", "12x", "abc"}) meter.onM07(zk::Message(message("*M07", {f1})));
    EXPECT_EQ(view.needleMoves, 0);
    EXPECT_EQ(meter.textCounter(), 0);
    EXPECT_TRUE(view.buttonsHidden) << "the side sheet is set up all the same";
}

// Two decimals with the separator of the language in force: a comma in German, a point in
// English, as on the other instruments.
TEST_F(VoltmeterTest, DigitsTextHasTwoDecimalsAndTheLanguagesSeparator) {
    struct Case {
        QLocale locale;
        int count;
        const char* text;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    for (const Case& c :
         {Case{german, 500, "13,35 V"}, Case{german, 0, "0,00 V"}, Case{german, 472, "12,60 V"},
          Case{english, 500, "13.35 V"}, Case{english, 472, "12.60 V"}}) {
        // The separator is looked up when the text is made, so the locale has to be set before the
        // call.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(Voltmeter::digitsText(c.count), c.text) << c.locale.name().toStdString();
    }
}

}  // namespace
