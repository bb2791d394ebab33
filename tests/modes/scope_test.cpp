/*
 * Feeds raw tester messages to the scope controller, then checks what it told a recording view and
 * which commands it sent. A sweep holds a timebase code, a range code, a count and two-byte
 * samples, which become captions, labelled volts, an axis and a slider maximum. The full scale of
 * the last known range outlives its sweep, so some tests feed several sweeps and depend on their
 * order. A settings report moves the sliders and also draws a trigger command in reply.
 */
#include "modes/scope.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>
#include <vector>

namespace {

using zk::Message;
using zk::modes::ScopeController;
using zk::modes::SweepPoint;

// A sweep as the tester frames it: fields, then the samples high byte first, "\n#*#*".
std::string sweep(const std::string& timebase, const std::string& range, const std::string& count,
                  const std::vector<int>& samples, bool terminated = true) {
    // The count is passed as text apart from the samples, so a test can announce more samples than
    // it packs, or a count that is no number.
    std::string m = "*M08\n" + timebase + "\n" + range + "\n" + count + "\n";
    for (int s : samples) {
        // 443 is packed as 0x01 0xBB. Where char is signed the low byte turns negative, so the
        // reader has to widen it as unsigned.
        m.push_back(static_cast<char>(s >> 8));
        m.push_back(static_cast<char>(s & 0xFF));
    }
    if (terminated) m += "\n#*#*";
    return m;
}

// Keeps the last value set. The starting values matter: 24 V, 1000 and the dashes are what a test
// finds when the controller left that part alone.
struct FakeScope : zk::modes::ScopeView {
    std::string timebase = "---";
    bool timebaseKnown = true;
    std::vector<SweepPoint> curve;
    int curveSets = 0;
    std::string range = "---";
    double voltsMaximum = 24;
    QString peak = "---";
    int levelMax = 1000, level = 1;
    bool automatic = false, rising = true, manualShown = true;
    int tuningMax = 100, tuning = 90;
    std::string stb = "---";

    void setTimebaseCaption(std::string_view c) override { timebase = c; }
    void setTimebaseKnown(bool known) override { timebaseKnown = known; }
    void setCurve(const std::vector<SweepPoint>& p) override {
        curve = p;
        ++curveSets;
    }
    void setRangeCaption(std::string_view c) override { range = c; }
    void setVoltsMaximum(double v) override { voltsMaximum = v; }
    void setPeak(const QString& t) override { peak = t; }
    int levelMaximum() const override { return levelMax; }
    void setLevelMaximum(int m) override { levelMax = m; }
    void setLevelPosition(int p) override { level = p; }
    void setTriggerAuto(bool on) override { automatic = on; }
    void setSlopeRising(bool r) override { rising = r; }
    void showManualTrigger(bool shown) override { manualShown = shown; }
    int tuningMaximum() const override { return tuningMax; }
    void setTuningMaximum(int m) override { tuningMax = m; }
    void setTuningPosition(int p) override { tuning = p; }
    void setStb(std::string_view v) override { stb = v; }
};

class Scope : public ::testing::Test {
  protected:
    // The default locale is process-wide and one test below leaves it German, so it is set anew
    // before each test.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void feed(const std::string& text) { scope.onSweep(Message(text)); }
    FakeScope view;
    std::vector<std::string> sent;
    // Declared last because it refers to the view and its callback fills the list; members are
    // built in this order and destroyed in reverse.
    ScopeController scope{view, [this](std::string_view c) { sent.emplace_back(c); }};
};

TEST_F(Scope, timeLabelsSitEveryTwentyFourSamplesInMillisecondsOfTheTimebase) {
    // Labels at samples 0, 24 and so on up to 216 make ten; at 10 ms a step, sample 216 reads 90.
    feed(sweep("2", "3", "240", std::vector<int>(240, 100)));
    ASSERT_EQ(view.curve.size(), 240u);
    std::vector<std::string> labels;
    for (std::size_t j = 0; j < view.curve.size(); ++j) {
        if (!view.curve[j].label.empty()) labels.push_back(view.curve[j].label);
        if (j % 24 != 0) {
            EXPECT_TRUE(view.curve[j].label.empty()) << j;
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80",
                                                "90"}));
    EXPECT_EQ(view.timebase, "10 ms");
}

TEST_F(Scope, constantSweepInTwelveVoltRangeShowsPeakAxisAndLevelMaximum) {
    feed(sweep("1", "3", "240", std::vector<int>(240, 443)));
    EXPECT_EQ(view.peak, "11.99V") << "11.9943 V to two decimals";
    EXPECT_NEAR(view.voltsMaximum, 11.99902, 1e-5);
    EXPECT_EQ(view.levelMax, 443);
    EXPECT_EQ(view.range, "12V");
    EXPECT_NEAR(view.curve[17].volts, 443 * 0.027075195, 1e-12);

    // The peak text is formed while a sweep is handled, so the sweep is fed again after the locale
    // changes.
    QLocale::setDefault(QLocale(QLocale::German));
    feed(sweep("1", "3", "240", std::vector<int>(240, 443)));
    EXPECT_EQ(view.peak, "11,99V") << "the user's decimal separator";
}

TEST_F(Scope, peakIsRoundedToHundredthsLikeTheVoltmeter) {
    const struct {
        int count;
        const char* peak;
    } cases[] = {{886, "23.99V"},  // 23.98862 V
                 {739, "20.01V"},  // 20.00857 V
                 {1, "0.03V"},     // 0.02708 V
                 {0, "0.00V"}};
    for (const auto& c : cases) {
        // The count sits between two zeros, so the peak must be searched for among the samples,
        // not taken from the first or last.
        feed(sweep("1", "6", "3", {0, c.count, 0}));
        EXPECT_EQ(view.peak, c.peak) << c.count;
    }
}

TEST_F(Scope, rangeTableGivesCaptionAxisAndSliderMaximum) {
    // The slider maximum is the full scale divided by 0.027075195 V per count, then cut: 3.99967 V
    // gives 147.7 and so 147.
    const struct {
        const char* code;
        const char* caption;
        double volts;
        int level;
    } cases[] = {{"1", "4V", 3.99967, 147},
                 {"2", "8V", 7.99934, 295},
                 {"4", "16V", 15.99869, 590},
                 {"5", "20V", 19.99836, 738},
                 {"6", "24V", 23.99803, 886}};
    for (const auto& c : cases) {
        feed(sweep("1", c.code, "2", {10, 20}));
        EXPECT_EQ(view.range, c.caption);
        EXPECT_NEAR(view.voltsMaximum, c.volts, 1e-5) << c.code;
        EXPECT_EQ(view.levelMax, c.level) << c.code;
    }
}

TEST_F(Scope, invalidCountLeavesCurveRangeAndAxisButTakesTheTimebase) {
    feed(sweep("1", "3", "240", std::vector<int>(240, 200)));
    const auto before = view.curve;
    // Timebase code 4 takes effect although the count is no number. Range code 6 does not, or the
    // slider maximum would be 886.
    feed(sweep("4", "6", "2y0", std::vector<int>(240, 700)));
    EXPECT_EQ(view.timebase, "40 ms");
    EXPECT_EQ(view.curveSets, 1);
    EXPECT_EQ(view.range, "12V");
    EXPECT_NEAR(view.voltsMaximum, 11.99902, 1e-5);
    EXPECT_EQ(view.levelMax, 443);
}

TEST_F(Scope, unknownCodesShowDashesAndKeepThePreviousFullScale) {
    feed(sweep("7", "9", "3", {1, 2, 3}));
    EXPECT_FALSE(view.timebaseKnown) << "Label6 reads \"Timebase\"";
    EXPECT_EQ(view.range, "---");
    EXPECT_EQ(view.voltsMaximum, 24) << "no full scale known yet: axis as it was";
    EXPECT_EQ(view.levelMax, 1000);
    // The first sample keeps its label even with an unknown timebase. The loop variable must be a
    // reference, since a copy's address would never match the first element.
    for (const auto& p : view.curve) EXPECT_EQ(p.label.empty(), &p != &view.curve[0]);

    feed(sweep("2", "2", "3", {1, 2, 3}));
    EXPECT_TRUE(view.timebaseKnown);
    feed(sweep("2", "0", "3", {1, 2, 3}));
    EXPECT_EQ(view.range, "---");
    EXPECT_EQ(view.levelMax, 295) << "the 8 V full scale stays";
}

TEST_F(Scope, shortSweepStopsAtTheLastCompleteSampleInsideTheMessage) {
    // Five samples announced, two and a half present, and no terminator at all.
    std::string text = sweep("1", "1", "5", {300, 400}, false);
    text.push_back('\x01');
    feed(text);
    ASSERT_EQ(view.curve.size(), 2u);
    EXPECT_NEAR(view.curve[1].volts, 400 * 0.027075195, 1e-12);
    // With the terminator, its line feed and "#*#*" are never read as samples.
    feed(sweep("1", "1", "240", {300}));
    EXPECT_EQ(view.curve.size(), 1u);
    // Doubling this count would overflow a 32-bit int, so the limit has to come from the bytes
    // present.
    feed(sweep("1", "1", "2147483647", {}));
    EXPECT_TRUE(view.curve.empty());
    EXPECT_EQ(view.peak, "0.00V");
}

TEST_F(Scope, settingsReportRaisesMaximaMirrorsOnlyTheTuningAndAnswersTheTrigger) {
    view.levelMax = 443;
    // 500 exceeds 443 and 120 exceeds 100, so both maxima grow first. The tuning position is then
    // 120 - 120 = 0; the old maximum would give -20.
    scope.onSettings(Message("*SETOSZI\n500\n0\n0\n120\n#*#*"));
    EXPECT_EQ(view.levelMax, 500);
    EXPECT_EQ(view.level, 500) << "the level comes in as the position itself";
    EXPECT_FALSE(view.automatic);
    EXPECT_FALSE(view.rising);
    EXPECT_EQ(view.tuningMax, 120);
    EXPECT_EQ(view.tuning, 0) << "maximum - value";
    EXPECT_TRUE(view.manualShown);
    EXPECT_EQ(sent, std::vector<std::string>{"TRI 2 0"});

    scope.onSettings(Message("*SETOSZI\n20\n1\n1\n30\n#*#*"));
    EXPECT_EQ(view.levelMax, 500) << "a maximum is only ever raised";
    EXPECT_EQ(view.level, 20);
    EXPECT_TRUE(view.rising);
    EXPECT_EQ(view.tuning, 90);
    EXPECT_FALSE(view.manualShown) << "automatic trigger hides the level and slope controls";
    EXPECT_EQ(sent.back(), "TRI 2 1");

    scope.onSettings(Message("*SETOSZI\nabc\n1\n1\n\n#*#*"));
    EXPECT_EQ(view.level, 20) << "an invalid level leaves the slider";
    EXPECT_EQ(view.tuning, 90);
}

TEST_F(Scope, slidersGoOutMirroredAndTheStbValueIsShown) {
    // Both send maximum minus position, 443 - 43 = 400 and 100 - 90 = 10, although a report gives
    // the level unmirrored.
    EXPECT_EQ(zk::modes::triggerLevelCommand(443, 43), "TRI 1 400");
    EXPECT_EQ(zk::modes::timing3Command(100, 90), "TIM 3 10");
    scope.setTrigger(true);
    EXPECT_EQ(sent, (std::vector<std::string>{"TRI 2 1"}));
    EXPECT_FALSE(view.manualShown);
    scope.onStb(Message("*STB\n12\n#*#*"));
    EXPECT_EQ(view.stb, "12");
}

}  // namespace
