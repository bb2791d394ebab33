/*
 * Checks how a list of argument strings becomes engine options, a link path, a help flag and a
 * list of screw turns. A parse yields either a commandLine or an error text, so the tests check
 * commandLine before reading through it. Refused input must leave commandLine empty and give a
 * reason in error. The screw cases also hand the parsed options to ThrottleLinkage::chosen,
 * because which turns are accepted depends on the screws the chosen engine has.
 */
#include "sim/command_line.h"

#include <gtest/gtest.h>

namespace zk::sim {
namespace {

// Lets a test write its arguments as a braced list; the views point at string literals, which
// outlive the call.
CommandLineResult parse(std::initializer_list<std::string_view> arguments) {
    return parseCommandLine(std::vector<std::string_view>(arguments));
}

TEST(SimCommandLine, takesEveryOption) {
    const auto result = parse({"--rpm", "3000", "--imbalance", "1,-2,3,60", "--channels", "4",
                               "--junk", "0.25", "--split", "--seed", "42", "--link", "/tmp/zk",
                               "--sync-run", "--stop-engine", "--faults", "0,4", "--ignition-off"});
    ASSERT_TRUE(result.commandLine) << result.error;
    const auto& o = result.commandLine->options;
    EXPECT_EQ(o.rpm, 3000);
    EXPECT_EQ(o.imbalance, (std::array<int, 4>{1, -2, 3, 60}));
    EXPECT_EQ(o.channels, 4);
    EXPECT_DOUBLE_EQ(o.junk, 0.25);
    EXPECT_TRUE(o.split);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.syncRun);
    EXPECT_TRUE(o.stopEngineAfterRun);
    // One option fills two fields: in "0,4" the number before the comma goes to motronicFaults,
    // the one after it to absFaults.
    EXPECT_EQ(o.motronicFaults, 0);
    EXPECT_EQ(o.absFaults, 4);
    EXPECT_TRUE(o.ignitionOff);
    EXPECT_EQ(result.commandLine->linkPath, "/tmp/zk");
    EXPECT_FALSE(result.commandLine->help);
}

// A refused row must not fall back to a default. Some rows sit just past a border, such as 61
// where the test above accepts 60. "D by 1" is well formed, yet refused, because neither the
// default engine nor one with four channels has a screw D.
TEST(SimCommandLine, refusesBadValuesInsteadOfGuessing) {
    const std::vector<std::vector<std::string_view>> table = {
        {"--rpm"},
        {"--rpm", "479"},
        {"--rpm", "5000"},
        {"--rpm", "12x"},
        {"--channels", "0"},
        {"--channels", "5"},
        {"--junk", "1.5"},
        {"--junk", "nan"},
        {"--imbalance", "1,2,3"},
        {"--imbalance", "1,2,3,4,5"},
        {"--imbalance", "1,2,,4"},
        {"--imbalance", "0,0,0,61"},
        {"--seed", "-1"},
        {"--faults", "2"},
        {"--faults", "5,1"},
        {"--faults", "1,"},
        {"--link", ""},
        {"--screws"},
        {"--screws", "three"},
        {"--screws", "bypass:0"},
        {"--screws", "bypass:5"},
        {"--screws", "bypass:"},
        {"--turn"},
        {"--turn", "A"},
        {"--turn", "A by"},
        {"--turn", "A by half"},
        {"--turn", "A by 21"},
        {"--turn", "D by 1"},
        {"--channels", "4", "--turn", "D by 1"},
        {"--screws", "none", "--turn", "A by 1"},
        {"--channels", "1", "--turn", "A by 1"},
        {"--bogus"},
    };
    for (const auto& arguments : table) {
        const auto result = parseCommandLine(arguments);
        EXPECT_FALSE(result.commandLine) << arguments.front() << " " << arguments.back();
        EXPECT_FALSE(result.error.empty());
    }
}

// The names are the screws the engine must end up with; the turns are the parsed --turn options in
// the order given.
struct ScrewsCase {
    std::vector<std::string_view> arguments;
    std::vector<std::string> names;
    std::vector<ScrewTurn> turns;
};

TEST(SimCommandLine, choosesTheEnginesScrewsAndTurnsThemBeforeTheStart) {
    const std::vector<ScrewsCase> table{
        {{}, {"A"}, {}},
        {{"--channels", "3"}, {"A", "B"}, {}},
        {{"--channels", "4"}, {"A", "B", "C"}, {}},
        {{"--channels", "1"}, {}, {}},
        {{"--screws", "two-cylinders", "--channels", "4"}, {"A"}, {}},
        {{"--screws", "bypass:2", "--channels", "4", "--turn", "C by -0.5"},
         {"A", "B", "C"},
         {{"C", -0.5}}},
        {{"--channels", "4", "--turn", "A by 1", "--turn", "C by 0,25", "--turn", "A by -2"},
         {"A", "B", "C"},
         {{"A", 1}, {"C", 0.25}, {"A", -2}}},
        {{"--screws", "linked-four", "--channels", "2"}, {"A", "B", "C"}, {}},
        {{"--screws", "none", "--channels", "4"}, {}, {}},
    };
    for (const ScrewsCase& c : table) {
        const auto result = parseCommandLine(c.arguments);
        ASSERT_TRUE(result.commandLine) << result.error;
        const CommandLine& line = *result.commandLine;
        EXPECT_EQ(ThrottleLinkage::chosen(line.options.screws, line.options.channels).names(),
                  c.names)
            << result.commandLine->options.channels;
        // Turns stay a list and are not summed per screw: "A by 1" and "A by -2" remain two
        // entries with C's 0.25 between them. The comma in "0,25" counts as a decimal point.
        EXPECT_EQ(line.turns, c.turns);
    }
}

TEST(SimCommandLine, aTurnOfAScrewTheEngineLacksNamesTheScrewsItHas) {
    const auto result = parse({"--channels", "4", "--turn", "D by 1"});
    EXPECT_EQ(result.error, "the engine has no screw \"D\"; its screws are A, B, C");
}

TEST(SimCommandLine, helpIsRecognised) {
    const auto result = parse({"--help"});
    ASSERT_TRUE(result.commandLine);
    EXPECT_TRUE(result.commandLine->help);
}

}  // namespace
}  // namespace zk::sim
