#include "recording/playback.h"

#include <gtest/gtest.h>

#include <vector>

#include "temp_files.h"

namespace zk::recording {
namespace {

using test::TempFolder;
using test::writeFile;

// Plays a file and notes, per cycle, the index of each line played.
class PlaybackSteps : public testing::Test {
  protected:
    void open(const std::string& bytes) {
        writeFile(dir_.file("p.zlg"), bytes);
        ASSERT_TRUE(playback_.open(dir_.file("p.zlg"))) << playback_.error();
    }
    std::vector<int> cycle() {
        played_.clear();
        EXPECT_TRUE(playback_.playCycle());
        return played_;
    }

    TempFolder dir_;
    std::vector<int> played_;
    std::vector<std::string> blocks_;
    Playback playback_{[this](const std::string& block) {
        blocks_.push_back(block);
        played_.push_back(playback_.index());
    }};
};

TEST_F(PlaybackSteps, EachStepPlaysOneCycleOfRisingChannelDigits) {
    open("0;a\r\n1;b\r\n2;c\r\n3;d\r\n0;e\r\n1;f\r\n2;g\r\n3;h\r\n");
    EXPECT_EQ(cycle(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cycle(), (std::vector<int>{4, 5, 6}));  // the count - 2 bound ends it at 6
    EXPECT_EQ(cycle(), (std::vector<int>{7}));        // the last line plays alone
    EXPECT_EQ(cycle(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(blocks_.front(), "*CHA\n1;b;#*#*");
}

TEST_F(PlaybackSteps, AOneLineFileReplaysThatLineEveryStep) {
    open("2;512;7;5;");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cycle(), (std::vector<int>{0}));
    EXPECT_EQ(blocks_.back(), "*CHA\n2;512;7;5;;#*#*");
}

TEST_F(PlaybackSteps, ALineWithoutADigitEndsItsStep) {
    open("0;a\n1;b\n\n2;c\n3;d\n0;e");
    EXPECT_EQ(cycle(), (std::vector<int>{1}));  // the next line is empty
    EXPECT_EQ(cycle(), (std::vector<int>{2}));  // an empty line is played, then ends the step
    EXPECT_EQ(cycle(), (std::vector<int>{3, 4}));
}

TEST_F(PlaybackSteps, TheSliderPositionPlaysThatLineAndContinuesFromThere) {
    open("0;a\n1;b\n2;c\n3;d\n0;e\n1;f\n");
    ASSERT_TRUE(playback_.playAt(3));
    EXPECT_EQ(blocks_.back(), "*CHA\n3;d;#*#*");
    EXPECT_EQ(cycle(), (std::vector<int>{4}));  // 4 < count - 2 fails
}

TEST_F(PlaybackSteps, ReleasedLinesPlayNothing) {
    open("0;a\n1;b\n");
    playback_.release();
    EXPECT_EQ(playback_.lineCount(), 0);
    EXPECT_TRUE(playback_.playAt(0));
    EXPECT_TRUE(cycle().empty());
}

}  // namespace
}  // namespace zk::recording
