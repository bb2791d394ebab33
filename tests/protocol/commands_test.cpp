/*
 * Pins the exact text of the commands by comparing builder results and constants with literal
 * strings. The tables hold pairs of actual and expected text, so a changed blank, sign or number
 * fails the comparison. The personalisation line has its own test because it also pads, replaces
 * blanks and cuts long input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/commands.h"

namespace zk {
namespace {

TEST(CommandTexts, numbersFollowThePrefixDirectly) {
    // Constants and fixed choices are converted to std::string so that they share a table with the
    // built texts. The level -4 is expected as 0, so a negative trigger level does not reach the
    // command text.
    const std::vector<std::pair<std::string, std::string>> cases{
        {cmd::fix(0), "FIX- 0"},
        {cmd::fix(3), "FIX- 3"},
        {cmd::timebase(5), "OST 5"},
        {cmd::triggerLevel(100), "TRI 1 100"},
        {cmd::triggerLevel(-4), "TRI 1 0"},
        {std::string(cmd::triggerAuto(true)), "TRI 2 1"},
        {std::string(cmd::triggerAuto(false)), "TRI 2 0"},
        {std::string(cmd::triggerSlope(true)), "TRI 3 +"},
        {std::string(cmd::triggerSlope(false)), "TRI 3 -"},
        {cmd::timing1(250), "TIM 1 250"},
        {cmd::timingDivider(1024), "TIM 2 1024"},
        {cmd::timing3(5), "TIM 3 5"},
        {cmd::filter(2, true), "FILTER 2 1"},
        {cmd::filter(3, false), "FILTER 3 0"},
        {std::string(cmd::stbStep(true)), "STB +"},
        {std::string(cmd::stbStep(false)), "STB -"},
        {cmd::setBrightness(30), "SET 1 30"},
        {cmd::setContrast(250), "SET 2 250"},
        {std::string(cmd::setDots(true)), "SET 3 1"},
        {std::string(cmd::setInverse(false)), "SET 4 0"},
        {std::string(cmd::kUploadStart), "}}}"},
        {std::string(cmd::kLoaderCall), "{"},
        {std::string(cmd::kLoaderEnd), std::string(1, '\x04')},
        {std::string(cmd::kLoaderCancel), std::string(1, '\x18')},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(CommandTexts, personalisationLineIsTwentyCharactersInTwoHalves) {
    // Kept as a separate string because a hex escape takes in all hex digits that follow: written
    // inside one literal, the "cd" after it would become part of the escape.
    const std::string e(1, '\x0E');
    auto fill = [&](int n) { return std::string(static_cast<std::size_t>(n), '\x0E'); };
    // Line k uses command number k + 4. "ab cd" fills five places, its blank replaced by 0x0E, and
    // five more fillers complete the first ten; a real blank then separates the halves. The 23
    // letters of the last row lose U, V and W.
    const std::vector<std::tuple<int, std::string, std::string>> cases{
        {1, "ab cd", "PERS 5 ab" + e + "cd" + fill(5) + " " + fill(10)},
        {2, "", "PERS 6 " + fill(10) + " " + fill(10)},
        {3, " x", "PERS 7 " + e + "x" + fill(8) + " " + fill(10)},
        {4, "ABCDEFGHIJKLMNOPQRSTUVW", "PERS 8 ABCDEFGHIJ KLMNOPQRST"},
    };
    for (const auto& [k, text, want] : cases) EXPECT_EQ(cmd::persLine(k, text), want) << text;
}

// Adds the opposite positions of the dots and inverse switches. The fixed PERS numbers 0, 1 and 3
// stay clear of 5 to 8, which carry the text lines.
TEST(CommandTexts, scopeAndSetupCommandsOfTheirPages) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {std::string(cmd::setDots(false)), "SET 3 0"},
        {std::string(cmd::setInverse(true)), "SET 4 1"},
        {cmd::filter(1, false), "FILTER 1 0"},
        {cmd::timingDivider(8), "TIM 2 8"},
        {cmd::timebase(1), "OST 1"},
        {std::string(cmd::kPersonaliseOff), "PERS 0"},
        {std::string(cmd::kPersonaliseOn), "PERS 1"},
        {std::string(cmd::kPersonaliseQuery), "PERS 3"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace zk
