/*
 * Checks the display setup in both directions: typed texts and slider moves become commands, and
 * tester reports become calls on a recording view. Personalised lines travel as fixed-width halves
 * padded with 0x0E and come back with that padding removed. Slider changes are held until a timer
 * tick, which sends just the position reached by then.
 */
#include "modes/setup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "protocol/commands.h"

namespace {

using zk::Message;
using zk::modes::SetupController;

// Kept as a string of its own because a hex escape in a literal runs on over following hex digits:
// "\x0Ecd" would not be 0x0E followed by "cd".
const std::string E(1, '\x0E');
std::string fill(int n) {
    return std::string(static_cast<std::size_t>(n), '\x0E');
}

struct FakeSetup : zk::modes::SetupView {
    bool personalised = false;
    std::array<std::string, 4> lines{"one", "two", "three", "four"};
    int brightness = 30, contrast = 30;
    bool lineStyle = false, inverse = false;
    std::vector<std::string> calls;

    void setPersonalised(bool on) override { personalised = on; }
    // Lines are numbered from 1 and the index is not checked, so the controller must pass on only
    // 1 to 4.
    void setLine(int n, std::string_view t) override { lines[size_t(n - 1)] = t; }
    void setBrightness(int p) override {
        brightness = p;
        calls.push_back("brightness");
    }
    void setContrast(int p) override {
        contrast = p;
        calls.push_back("contrast");
    }
    void setLineStyle(bool l) override { lineStyle = l; }
    void setInverse(bool i) override { inverse = i; }
};

TEST(Personalisation, typedLinesGoOutAsTwoHalvesOfTenWithBlanksAs0x0E) {
    const auto commands =
        zk::modes::personalisationCommands({"ab cd", " lead", "", "ABCDEFGHIJKLMNOPQRSTUVW"});
    // Five characters and five fillers make the first half of ten. The only real spaces left in
    // the command are the separators.
    EXPECT_EQ(commands[0], "PERS 5 ab" + E + "cd" + fill(5) + " " + fill(10));
    EXPECT_EQ(commands[1], "PERS 6 " + E + "lead" + fill(5) + " " + fill(10))
        << "a leading blank is kept";
    EXPECT_EQ(commands[2], "PERS 7 " + fill(10) + " " + fill(10));
    EXPECT_EQ(commands[3], "PERS 8 ABCDEFGHIJ KLMNOPQRST") << "cut after the 20th character";
}

TEST(Personalisation, reportFillsItsLineWithoutTrailingBlanksOrControlCharacters) {
    FakeSetup view;
    SetupController setup(view);
    // The literal is split after \x0E so that the "e" of "eier" is not read as part of the escape.
    // Inside the text 0x0E becomes a blank; at the end it is dropped along with spaces and the
    // tab.
    setup.onPerso(
        Message("*PERSO\n1\n3\nWerkstatt M\x0E"
                "eier  \x0E\x0E\t\n#*#*"));
    EXPECT_TRUE(view.personalised);
    EXPECT_EQ(view.lines[2], "Werkstatt M eier");
    EXPECT_EQ(view.lines[0], "one");

    const struct {
        const char* message;
        bool personalised;
    } untouched[] = {
        {"*PERSO\n0\n1\nnew\n#*#*", false},  // off: fields hidden, texts kept
        {"*PERSO\n1\n5\nnew\n#*#*", true},   // no such line
        {"*PERSO\n1\n\nnew\n#*#*", true},
        {"*PERSO\n1\n12\nnew\n#*#*", true},
    };
    for (const auto& c : untouched) {
        setup.onPerso(Message(c.message));
        EXPECT_EQ(view.personalised, c.personalised) << c.message;
        EXPECT_EQ(view.lines,
                  (std::array<std::string, 4>{"one", "two", "Werkstatt M eier", "four"}))
            << c.message;
    }
}

TEST(DisplaySettings, reportSetsSlidersAndLampsStyleReportOnlyTheLamps) {
    FakeSetup view;
    SetupController setup(view);
    setup.onSettings(Message("*M09\n120\n140\n0\n1\n#*#*"));
    EXPECT_EQ(view.brightness, 120);
    EXPECT_EQ(view.contrast, 140);
    EXPECT_TRUE(view.lineStyle);
    EXPECT_TRUE(view.inverse);

    setup.onStyleReport(Message("*M09_1\n200\n200\n1\n0\n#*#*"));
    EXPECT_EQ(view.brightness, 120) << "\"*M09_1\" does not read the sliders' fields";
    EXPECT_FALSE(view.lineStyle);
    EXPECT_FALSE(view.inverse);

    // The first report recorded both slider calls; without clearing them the check for no calls
    // would fail.
    view.calls.clear();
    setup.onSettings(Message("*M09\nx\n\n2\n\n#*#*"));
    EXPECT_TRUE(view.calls.empty()) << "invalid numbers leave both sliders";
    EXPECT_FALSE(view.lineStyle) << "any style but 0 is dots";
}

TEST(DisplaySettings, sliderChangesWithinOneTickSendOneCommandWithThePositionReached) {
    zk::modes::PacedSetting brightness(zk::cmd::setBrightness);
    EXPECT_TRUE(brightness.changed()) << "the first change starts the timer";
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(brightness.changed());
    EXPECT_EQ(brightness.tick(187), "SET 1 187");
    EXPECT_FALSE(brightness.pending());
    EXPECT_TRUE(brightness.changed()) << "after the tick a change starts it again";
    zk::modes::PacedSetting contrast(zk::cmd::setContrast);
    contrast.changed();
    EXPECT_EQ(contrast.tick(30), "SET 2 30");
}

TEST(DisplaySettings, toolTipIsThePercentOf255Cut) {
    // 30 * 100 / 255 is 11.76 and shows as 11, where rounding would give 12.
    EXPECT_EQ(zk::modes::percentText(250), "98 %");
    EXPECT_EQ(zk::modes::percentText(30), "11 %");
    EXPECT_EQ(zk::modes::percentText(255), "100 %");
}

}  // namespace
