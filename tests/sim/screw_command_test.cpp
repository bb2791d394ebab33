// The line that turns a simulated screw: what is read from it, what is refused with which
// message, how standard input is cut into lines, and what running a line does to the screws.
#include "sim/screw_command.h"

#include <gtest/gtest.h>

#include "sim/line_splitter.h"
#include "sim/throttle_linkage.h"

namespace zk::sim {
namespace {

// A line the parser must accept, with the name and the signed count it must read from it.
struct GoodLine {
    const char* line;
    const char* screw;
    double turns;
};

// The keywords match in either case while the name keeps its own: "Turn Screw A BY 2" names A, and
// "turn screw a by 1" names a. In "turn screw by by 1" the last "by" is the separator, which
// leaves the first as the name. A comma serves as decimal mark, so 0,75 reads as 0.75. The limit
// of 20 turns is itself allowed in both directions, and so is 0.
TEST(ScrewCommand, ReadsTheScrewAndTheSignedTurns) {
    const std::vector<GoodLine> table{
        {"turn screw A by 1", "A", 1.0},
        {"turn screw B by -0.25", "B", -0.25},
        {"turn screw C by +0.5", "C", 0.5},
        {"turn screw A by 0,75", "A", 0.75},
        {"turn screw A by .5", "A", 0.5},
        {"Turn Screw A BY 2", "A", 2.0},
        {"  turn\tscrew   A by 3  \r", "A", 3.0},
        {"turn screw idle air by -1.5", "idle air", -1.5},
        {"turn screw by by 1", "by", 1.0},
        {"turn screw a by 1", "a", 1.0},
        {"turn screw Gemisch-Ü by 20", "Gemisch-Ü", 20.0},
        {"turn screw A by -20", "A", -20.0},
        {"turn screw A by 0", "A", 0.0},
    };
    for (const GoodLine& c : table) {
        const ScrewCommand command = parseScrewCommand(c.line);
        // Stops the test at a refused line, because the checks below dereference command.turn,
        // which is empty then.
        ASSERT_TRUE(command.turn) << c.line << ": " << command.error;
        EXPECT_EQ(command.turn->screw, c.screw) << c.line;
        EXPECT_DOUBLE_EQ(command.turn->turns, c.turns) << c.line;
        EXPECT_TRUE(command.error.empty()) << c.line;
    }
}

// A third result beside a turn and a refusal: neither a turn nor an error, so there is nothing to
// do and nothing to report. A # after optional blanks silences the line even when a valid command
// follows it.
TEST(ScrewCommand, BlankLinesAndCommentsAreQuiet) {
    for (const char* line : {"", "   ", "\r", "\t \r", "# turn screw A by 1", "  #"}) {
        const ScrewCommand command = parseScrewCommand(line);
        EXPECT_FALSE(command.turn) << '"' << line << '"';
        EXPECT_TRUE(command.error.empty()) << '"' << line << '"';
    }
}

struct BadLine {
    // A std::string because some rows are put together at run time and one holds a NUL byte, at
    // which a plain C string would end.
    std::string line;
    const char* saying;  // a part of the one message
};

// Some rows sit just past a limit: 20.01 turns against 20, a name of 65 characters against 64. The
// 300 nines must be refused for the length of the line although the number is far too large as
// well. "turn screw by 1" has a single "by", which leaves no name. The row with the NUL gives its
// length, 18, because the string would otherwise end after the A.
TEST(ScrewCommand, RefusesABadLineWithOneMessageSayingWhy) {
    const std::vector<BadLine> table{
        {"turn A by 1", "expected \"turn screw NAME by TURNS\", not \"turn A by 1\""},
        {"turn screw A", "expected"},
        {"turn screw A 1", "expected"},
        {"turn screw by 1", "expected"},
        {"rotate screw A by 1", "expected"},
        {"turn screws A by 1", "expected"},
        {"turn screw A to 1", "expected"},
        {"M11", "expected"},
        {"turn screw A by", "expected"},
        {"turn screw A by one", "not a number of turns: \"one\""},
        {"turn screw A by 1.5.2", "not a number of turns"},
        {"turn screw A by 1,5,2", "not a number of turns"},
        {"turn screw A by +-1", "not a number of turns"},
        {"turn screw A by ++1", "not a number of turns"},
        {"turn screw A by -", "not a number of turns"},
        {"turn screw A by +", "not a number of turns"},
        {"turn screw A by 1e3", "not a number of turns"},
        {"turn screw A by nan", "not a number of turns"},
        {"turn screw A by inf", "not a number of turns"},
        {"turn screw A by 0x10", "not a number of turns"},
        {"turn screw A by 1/4", "not a number of turns"},
        {"turn screw A by 20.01", "at most 20 turns at a time, not 20.01"},
        {"turn screw A by -1000000", "at most 20 turns"},
        {"turn screw A by " + std::string(300, '9'), "longer than 200 characters"},
        {"turn screw " + std::string(65, 'x') + " by 1", "at most 64 characters"},
        {std::string("turn screw A\0 by 1", 18), "control character"},
        {"turn screw \x1b[2J by 1", "control character"},
        {"turn screw A by 1\x7f", "control character"},
        {"turn screw A\nby 1", "control character"},
    };
    for (const BadLine& c : table) {
        const ScrewCommand command = parseScrewCommand(c.line);
        EXPECT_FALSE(command.turn) << c.line;
        EXPECT_NE(command.error.find(c.saying), std::string::npos)
            << c.line << " gave: " << command.error;
        // Holds for the row with a line feed inside it too, so a message can be printed as one
        // line whatever was typed.
        EXPECT_EQ(command.error.find('\n'), std::string::npos) << "one line: " << command.error;
    }
}

// The rows share one linkage and their order matters: B goes to +1.50 and then by -0.25 to +1.25,
// so the message reports the running total and not the last step. A comment line succeeds with an
// empty message.
TEST(ScrewCommand, RunningALineTurnsTheScrewOrSaysWhatIsWrong) {
    struct Case {
        const char* line;
        bool ok;
        const char* message;
    };
    const std::vector<Case> table{
        {"turn screw B by 1.5", true, "screw B: +1.50 turns from the start"},
        {"turn screw B by -0.25", true, "screw B: +1.25 turns from the start"},
        {"turn screw A by -2", true, "screw A: -2.00 turns from the start"},
        {"turn screw D by 1", false, "the engine has no screw \"D\"; its screws are A, B, C"},
        {"turn screw b by 1", false, "the engine has no screw \"b\"; its screws are A, B, C"},
        {"turn B by 1", false, "expected \"turn screw NAME by TURNS\", not \"turn B by 1\""},
        {"# a comment", true, ""},
    };
    ThrottleLinkage screws = ThrottleLinkage::linkedFour();
    for (const Case& c : table) {
        const ScrewCommandOutcome outcome = runScrewCommand(c.line, screws);
        EXPECT_EQ(outcome.ok, c.ok) << c.line;
        EXPECT_EQ(outcome.message, c.message) << c.line;
    }
    // The 99 stands in for a screw that is not found, so the check fails with a number instead of
    // reading an empty optional. C at 0 shows that turning A and B and the refused lines left it
    // alone.
    EXPECT_DOUBLE_EQ(screws.turnsOf("B").value_or(99), 1.25);
    EXPECT_DOUBLE_EQ(screws.turnsOf("A").value_or(99), -2.0);
    EXPECT_DOUBLE_EQ(screws.turnsOf("C").value_or(99), 0.0);

    // A default-constructed linkage has no screws, and the refusal then says so instead of ending
    // in an empty list of names.
    ThrottleLinkage none;
    const ScrewCommandOutcome outcome = runScrewCommand("turn screw A by 1", none);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "the engine has no adjusting screws, so there is no screw \"A\"");
}

TEST(LineSplitter, CutsAtLineFeedsAcrossChunksAndBoundsALine) {
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;  // "!" marks a cut line
    };
    const std::vector<Case> table{
        {"one line", {"abc\n"}, {"abc"}},
        {"split over chunks", {"ab", "c\nde", "f\n"}, {"abc", "def"}},
        {"carriage return kept for the parser", {"a\r\n"}, {"a\r"}},
        {"empty lines", {"\n\n"}, {"", ""}},
        {"last line without a line feed", {"a\nlast"}, {"a", "last"}},
        {"exactly the bound", {"12345\n"}, {"12345"}},
        {"one over the bound, once", {"123456789\nok\n"}, {"!12345", "ok"}},
        {"over the bound over chunks", {"1234", "5678", "9\nok"}, {"!12345", "ok"}},
        {"over the bound at the end", {"123456789"}, {"!12345"}},
    };
    for (const Case& c : table) {
        // Each row gets its own splitter, so no partial line carries over. With a bound of 5,
        // "123456789\nok\n" yields "12345" marked as cut, drops 6789 up to the line feed, and then
        // yields "ok" whole.
        LineSplitter splitter(5);
        std::vector<std::string> got;
        // Folds the cut flag into the text, so that one comparison of string lists checks the
        // text, the order and the flag together.
        const auto take = [&got](const std::vector<InputLine>& lines) {
            for (const InputLine& l : lines) got.push_back((l.cut ? "!" : "") + l.text);
        };
        for (const std::string& chunk : c.chunks) take(splitter.feed(chunk));
        // Hands out a last line that had no line feed, such as "last" in "a\nlast". After input
        // that ended in a line feed it must add nothing, or "abc\n" would give two lines.
        take(splitter.finish());
        EXPECT_EQ(got, c.lines) << c.what;
    }
}

}  // namespace
}  // namespace zk::sim
