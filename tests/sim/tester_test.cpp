/*
 * Runs the tester model without a driver or a terminal: command lines go in with a time, and the
 * bytes it has produced by a given time come out. A fake clock stands at zero until runFor() moves
 * it, so many seconds of streaming take no real waiting. answerTo() leaves the clock alone and
 * therefore sees just the immediate answers, while runFor() collects what a mode sends over time.
 * The tests then cut the bytes into messages and check the fields or, where a message carries
 * binary values, fixed byte offsets. A tester keeps its mode and settings between commands, so the
 * order of commands within a test matters.
 */
#include "sim/tester.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim_test_support.h"

namespace zk::sim {
namespace {

using std::chrono::milliseconds;
using test::fieldsOf;
using test::messagesIn;
using test::tagOf;

// A tester on a fake clock that starts at zero and only moves when the test says so.
class TesterFixture : public ::testing::Test {
  protected:
    // Replaces the tester and with it all its state, while the clock keeps its value.
    void make(Options options) { tester_ = std::make_unique<Tester>(options); }
    void command(std::string_view line) { tester_->receive(std::string(line) + "\r", now_); }
    std::vector<std::string> runFor(milliseconds span, milliseconds step = milliseconds(25)) {
        std::string bytes;
        // Fetches the output in small steps, as a polling program would, and cuts it only at the
        // end, so a message spread over two steps stays whole. A span of 500 ms at the default
        // step makes 20 fetches.
        for (auto end = now_ + span; now_ < end;) {
            now_ += step;
            bytes += tester_->takeOutput(now_);
        }
        return messagesIn(bytes);
    }
    std::vector<std::string> answerTo(std::string_view line) {
        command(line);
        return messagesIn(tester_->takeOutput(now_));
    }

    TimePoint now_{};
    std::unique_ptr<Tester> tester_ = std::make_unique<Tester>(Options{});
};

// A command with the messages it must bring at once; an empty list means that the tester stays
// silent.
struct Exchange {
    const char* command;
    std::vector<std::string> answers;
};

TEST_F(TesterFixture, answersEachCommandAsTheCatalogueFramesIt) {
    // All rows go to the same tester and build on each other: SET 3 1 changes the third value that
    // M09 has just shown as 0, and STB - takes back the step of STB +. After UPL the tester
    // answers nothing until M99 returns it to the main menu. Moving a row can change the answers
    // of the rows after it.
    const Exchange table[] = {
        {"M99", {"*M100\n#*#*"}},
        {"ON1", {"*ON1\nV2.3\n07.11.2026\n#*#*"}},
        {"FIX- 2", {"*FIX\n2\n#*#*"}},
        {"FIX- 0", {"*FIX\n0\n#*#*"}},
        {"FIX- 9", {}},
        {"FIX- x", {}},
        {"M09", {"*M09\n120\n140\n0\n0\n#*#*"}},
        {"SET 3 1", {"*M09_1\n120\n140\n1\n0\n#*#*"}},
        {"SET 1 77", {}},
        {"STB +", {"*STB\n6\n#*#*"}},
        {"STB -", {"*STB\n5\n#*#*"}},
        {"VER", {}},
        {"ON0", {}},
        {"NAC", {}},
        {"TIM 2 64", {}},
        {"FILTER 1 1", {}},
        {"M04", {"*M04\n#*#*"}},
        {"UPL", {"*UPL-STARTED-\n#*#*"}},
        {"ON1", {}},  // the loader ignores everything but the main menu request
        {"M99", {"*M100\n#*#*"}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(answerTo(row.command), row.answers) << row.command;
    }
}

TEST_F(TesterFixture, personalisationRequestReportsFourLines) {
    // The literal is split after \x0E because a hex escape takes in as many hex digits as follow,
    // and the C and D would become part of the number. The \x0E between AB and CD comes back as a
    // space in the first line.
    command(
        "PERS 5 AB\x0E"
        "CD\x0E\x0E\x0E\x0E\x0E \x0E\x0E\x0E\x0E\x0E\x0E\x0E\x0E\x0E\x0E");
    const auto answers = answerTo("PERS 3");
    ASSERT_EQ(answers.size(), 4u);
    for (int n = 0; n < 4; ++n) {
        const auto fields = fieldsOf(answers[n]);
        ASSERT_EQ(fields.size(), 5u) << answers[n];
        EXPECT_EQ(fields[0], "*PERSO");
        EXPECT_EQ(fields[1], "1");
        EXPECT_EQ(fields[2], std::to_string(n + 1));
    }
    EXPECT_EQ(fieldsOf(answers[0])[3], "AB CD");
    // Changes just the flag in the second field of the report, which the loop above found at 1.
    command("PERS 0");
    EXPECT_EQ(fieldsOf(answerTo("PERS 3")[0])[1], "0");
}

TEST_F(TesterFixture, commandLinesSurviveAnyCutAndStrayBytes) {
    // Half a command gives no answer yet. The rest arrives together with a line feed after the
    // carriage return and a second command, and both commands must be answered in order.
    tester_->receive("M9", now_);
    EXPECT_TRUE(tester_->takeOutput(now_).empty());
    tester_->receive("9\r\nON1\r", now_);
    const auto answers = messagesIn(tester_->takeOutput(now_));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(tagOf(answers[0]), "*M100");
    EXPECT_EQ(tagOf(answers[1]), "*ON1");

    // A runaway line without a carriage return is dropped whole, the next one still works.
    tester_->receive(std::string(5000, 'M'), now_);
    // The empty line sends nothing but the carriage return that ends the runaway line. The silence
    // shows that the 5000 characters were thrown away and no part of them was run as a command.
    EXPECT_TRUE(answerTo("").empty());
    EXPECT_EQ(answerTo("M99"), std::vector<std::string>{"*M100\n#*#*"});
}

TEST_F(TesterFixture, languageChoiceOnTheTesterIsReported) {
    tester_->setLanguage(Language::English, now_);
    tester_->setLanguage(Language::German, now_);
    EXPECT_EQ(messagesIn(tester_->takeOutput(now_)),
              (std::vector<std::string>{"*ENG\n#*#*", "*GER\n#*#*"}));
}

TEST_F(TesterFixture, mainMenuRequestStopsAnyStream) {
    command("M11");
    // The stream has to be seen running first, otherwise the two silent seconds at the end would
    // prove nothing.
    EXPECT_FALSE(runFor(milliseconds(500)).empty());
    EXPECT_EQ(answerTo("M99"), std::vector<std::string>{"*M100\n#*#*"});
    EXPECT_TRUE(runFor(milliseconds(2000)).empty());
}

// The three stages of a fault memory mode: the tag that confirms it, the code sent with the
// request for ignition, and the tag that lets the user go on.
struct PromptScript {
    const char* command;
    const char* entered;
    const char* ignitionCode;
    const char* ready;
};

TEST_F(TesterFixture, faultMemoryModesAskForIgnitionThenAllowToGoOn) {
    const PromptScript table[] = {
        {"M02", "*M02", "1", "*MOTRONICREAD"},
        {"M03", "*M03", "2", "*MOTRONICCLEAR"},
        {"M05", "*M05", "3", "*ABSCLEAR"},
    };
    for (const auto& row : table) {
        command(row.command);
        const auto messages = runFor(milliseconds(4000));
        ASSERT_EQ(messages.size(), 3u) << row.command;
        EXPECT_EQ(tagOf(messages[0]), row.entered);
        EXPECT_EQ(fieldsOf(messages[1]),
                  (std::vector<std::string>{"*CHECKIGNITION", row.ignitionCode, "#*#*"}));
        EXPECT_EQ(tagOf(messages[2]), row.ready);
    }
}

// Reads the blink code back from a trace of levels: runs of low samples are pulses, a long high
// run ends a digit or a code.
std::vector<int> blinkCodes(const std::vector<std::string>& levels) {
    std::vector<int> codes;
    // tens stays at -1 until the first digit of a code is complete. For code 12, one pulse and a
    // rest set tens to 1, then two pulses and a rest give 1 * 10 + 2.
    int digit = 0, tens = -1, high = 0;
    for (const auto& level : levels) {
        if (level == "0") {
            // Counts a pulse at its first low sample only. The low samples after it find high at 0
            // and digit above 0 and add nothing.
            if (high > 0 || digit == 0) ++digit;
            high = 0;
            continue;
        }
        ++high;
        // Equality makes a rest count once, however long it lasts. The check on digit skips the
        // rest before the first pulse and the remainder of a longer one.
        if (high == 20 && digit > 0) {  // 1 s of rest: the digit is complete
            if (tens < 0) {
                tens = digit;
            } else {
                codes.push_back(tens * 10 + digit);
                tens = -1;
            }
            digit = 0;
        }
    }
    return codes;
}

TEST_F(TesterFixture, faultMemoryReadsBlinkTheStoredCodesAndEndWithTheirList) {
    // One reading from its opening message to the final list. The steps differ between the two
    // commands, so each row names its own.
    struct Row {
        const char* command;
        const char* first;
        const char* sample;
        const char* listWhileReading;  // f1 of a list between the samples, if any
        const char* last;
        std::vector<int> codes;
        std::string lastLine;
    };
    const Row table[] = {
        {"M20", "1", "5", "2", "3", {12, 23}, "Code 23: Lambdasonde Signal unplausibel"},
        {"M400", "0", "2", "", "1", {41}, "Code 41: Raddrehzahlf\xFChler vorn"},
    };
    for (const auto& row : table) {
        command(row.command);
        const auto messages = runFor(milliseconds(20000));
        ASSERT_GT(messages.size(), 10u) << row.command;
        EXPECT_EQ(fieldsOf(messages.front())[1], row.first);
        std::vector<std::string> levels;
        // Leaves out the first and the last message, which open and close the reading and are
        // checked on their own.
        for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
            const auto fields = fieldsOf(messages[i]);
            if (fields[1] == row.listWhileReading) continue;
            // Exactly as the catalogue lays a sample out: tag, step, level, terminator.
            ASSERT_EQ(fields.size(), 4u) << messages[i];
            EXPECT_EQ(fields[1], row.sample);
            levels.push_back(fields[2]);
        }
        EXPECT_EQ(blinkCodes(levels), row.codes) << row.command;
        const auto last = fieldsOf(messages.back());
        EXPECT_EQ(last[1], row.last);
        // fieldsOf() counts the terminator as the last field, so the last line of text is the one
        // before it.
        EXPECT_EQ(last[last.size() - 2], row.lastLine);
    }
}

TEST_F(TesterFixture, clearingEmptiesTheFaultMemoryForTheNextRead) {
    command("M30");
    const auto cleared = runFor(milliseconds(3000));
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(fieldsOf(cleared[0]), (std::vector<std::string>{"*M30", "0", "#*#*"}));
    // The count agrees with the two codes, 12 and 23, that M20 reads from a fresh tester. The
    // umlaut is the single byte F6.
    EXPECT_EQ(fieldsOf(cleared[1])[2], "2 Fehler gel\xF6scht");
    command("M20");
    const auto read = runFor(milliseconds(10000));
    EXPECT_EQ(fieldsOf(read.back()),
              (std::vector<std::string>{"*M20", "3", "Kein Fehler gespeichert", "#*#*"}));
}

TEST_F(TesterFixture, withTheIgnitionOffTheTesterKeepsAskingAndNeverGetsReady) {
    Options options;
    options.ignitionOff = true;
    make(options);
    command("M02");
    const auto messages = runFor(milliseconds(8000));
    ASSERT_GE(messages.size(), 3u);
    // Starts at the second message because the first one confirms the mode. A single "ready" tag
    // among the rest would fail the test.
    for (std::size_t i = 1; i < messages.size(); ++i)
        EXPECT_EQ(tagOf(messages[i]), "*CHECKIGNITION");
}

TEST_F(TesterFixture, instrumentReadingsHaveTheirLayout) {
    command("M10");
    for (const auto& message : runFor(milliseconds(1000))) {
        const auto fields = fieldsOf(message);
        // The tag, seven values and the terminator make nine fields.
        ASSERT_EQ(fields.size(), 9u) << "seven data fields";
        EXPECT_EQ(fields[7], "0");
    }
    command("M07");
    const auto volts = runFor(milliseconds(1000));
    EXPECT_GE(volts.size(), 7u);
    for (const auto& message : volts) {
        // The reading is a raw count of 0.0267 V per step: 472 stands for 12.60 V, and counts from
        // 469 to 475 pass.
        EXPECT_NEAR(std::stoi(fieldsOf(message)[1]) * 0.0267, 12.6, 0.1);
    }
    command("M12");
    for (const auto& message : runFor(milliseconds(2000))) {
        EXPECT_EQ(fieldsOf(message)[1], "1");
        EXPECT_NEAR(std::stoi(fieldsOf(message)[2]), 215, 40) << "tenths of a degree";
    }
    command("M13");
    for (const auto& message : runFor(milliseconds(2000))) {
        const int value = std::stoi(fieldsOf(message)[1]);
        EXPECT_TRUE(value >= 0 && value <= 100);
    }
}

TEST_F(TesterFixture, throttleSampleCarriesItsCountAtFixedOffsets) {
    EXPECT_EQ(answerTo("M06"), std::vector<std::string>{"*M06\n#*#*"});
    command("M600");
    const auto samples = runFor(milliseconds(4000));
    ASSERT_GE(samples.size(), 30u);
    int low = 4096, high = 0;
    for (const auto& message : samples) {
        ASSERT_EQ(message.size(), 15u);
        ASSERT_EQ(message.substr(0, 8), "*M600\n1\n");
        // Read by position and not by field, since either byte of the count may have the value 10
        // and would then look like a line feed. The high byte comes first: 1 and 44 make 300.
        const int count = test::byteAt(message, 8) * 256 + test::byteAt(message, 9);
        low = std::min(low, count);
        high = std::max(high, count);
    }
    EXPECT_LT(low, 150) << "the sweep passes below and above the closed-throttle limit";
    EXPECT_GT(high, 150);
}

TEST_F(TesterFixture, scopeSweepsDecodeFromTheirByteOffsets) {
    command("OST 4");
    command("M08");
    const auto messages = runFor(milliseconds(1000));
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(tagOf(messages[0]), "*SETOSZI");
    for (std::size_t i = 1; i < messages.size(); ++i) {
        const auto fields = fieldsOf(messages[i]);
        ASSERT_EQ(fields[0], "*M08");
        EXPECT_EQ(fields[1], "4");
        const int count = std::stoi(fields[3]);
        // The samples begin after the first four fields and the line feed behind each of them,
        // hence the 4. Those fields are plain text and can be split safely, but the binary samples
        // behind them may contain line feeds.
        const std::size_t start =
            fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + 4;
        // Two bytes for each sample, then a line feed and the four characters of the terminator,
        // which make the 5.
        ASSERT_EQ(messages[i].size(), start + 2 * count + 5);
        int peak = 0;
        for (int j = 0; j < count; ++j) {
            const int raw = test::byteAt(messages[i], start + 2 * j) * 256 +
                            test::byteAt(messages[i], start + 2 * j + 1);
            ASSERT_LE(raw, 886) << "within the 24 V range";
            peak = std::max(peak, raw);
        }
        // At this scale 886 steps are about 23.99 V, the top of the range, and a peak needs at
        // least 591 steps to pass 16 V.
        EXPECT_GT(peak * 0.027075195, 16.0) << "a firing spike rises above the battery";
    }
}

}  // namespace
}  // namespace zk::sim
