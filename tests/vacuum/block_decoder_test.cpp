/*
 * Feeds hand-built vacuum blocks to decodeLiveBlock and decodeTextBlock and checks both the
 * returned outcome and what was written into the ChannelState passed in. A live block carries
 * binary samples from which its offset is subtracted, while a text block carries a recorded line
 * whose values are already finished. A complete block of either form replaces the samples and
 * minimum of the channel its digit names; the text form also sets the maximum and the activity.
 * The two halves meet where a line recorded from a live block is played back through the text
 * decoder.
 */
#include "vacuum/block_decoder.h"

#include <gtest/gtest.h>

#include "blocks.h"

namespace zk::vacuum::test {
namespace {

// One raw sample and its two results: `stored` is what the state keeps, `recorded` what goes into
// the record line. They differ when raw minus offset exceeds 1000: 1513 - 512 = 1001 is stored as
// 0 but recorded as 1001.
struct LiveSampleCase {
    const char* name;
    std::uint16_t offset;
    std::uint16_t raw;
    std::int32_t stored;
    const char* recorded;
};

class LiveSampleTest : public ::testing::TestWithParam<LiveSampleCase> {};

TEST_P(LiveSampleTest, storesClampedValueAndRecordsValueBeforeClamp) {
    const auto& c = GetParam();
    RawSamples raw = rawFilled(c.offset);
    // The other samples equal the offset and so decode to 0; a value that landed at the wrong
    // index would show at once.
    raw[17] = c.raw;
    ChannelState state;
    const LiveBlock block = decodeLiveBlock(liveBlock('1', c.offset, 7, raw), state, true);
    ASSERT_EQ(block.outcome, BlockOutcome::Decoded);
    EXPECT_EQ(block.channel, 1);
    EXPECT_EQ(state.samples[1][17], c.stored);
    EXPECT_EQ(state.samples[1][16], 0);
    const std::string prefix = "1;" + std::to_string(c.offset) + ";7;";
    EXPECT_EQ(block.recordLine.substr(0, prefix.size()), prefix);
    std::string expected = prefix;
    // Each value is followed by a semicolon, the last one too, so the line ends in ";" and not in
    // a bare number.
    for (int t = 0; t < kSamples; ++t) expected += (t == 17 ? std::string(c.recorded) : "0") + ";";
    EXPECT_EQ(block.recordLine, expected);
}

// The limits are inclusive: 1000 stays, 1001 becomes 0, and there is no lower clamp, so 0 - 65535
// survives as -65535. The last three cases put a zero byte, "*" and "#*#" into the binary payload,
// where they must be read as data. 0x232A - 0x2300 = 0x2A = 42, although its bytes begin like the
// terminator.
INSTANTIATE_TEST_SUITE_P(
    Samples, LiveSampleTest,
    ::testing::Values(LiveSampleCase{"equalToOffset", 512, 512, 0, "0"},
                      LiveSampleCase{"justBelowClamp", 512, 1512, 1000, "1000"},
                      LiveSampleCase{"aboveClampStoredAsZero", 512, 1513, 0, "1001"},
                      LiveSampleCase{"belowOffsetKeptNegative", 512, 507, -5, "-5"},
                      LiveSampleCase{"largestNegative", 65535, 0, -65535, "-65535"},
                      LiveSampleCase{"zeroByteInside", 0, 0x0030, 48, "48"},
                      LiveSampleCase{"starBytesInside", 0x2A00, 0x2A2A, 42, "42"},
                      LiveSampleCase{"terminatorLikeBytes", 0x2300, 0x232A, 42, "42"}),
    [](const auto& info) { return info.param.name; });

// The minimum is worked out afresh from each block: the old 77 gives way to 0 and is not merged
// with it.
TEST(LiveBlockDecoder, samplesEqualToOffsetGiveZerosAndMinimumZero) {
    ChannelState state;
    state.minimum[0] = 77;
    decodeLiveBlock(liveBlock('0', 300, 0, rawFilled(300)), state, false);
    EXPECT_EQ(state.samples[0], ChannelRow{});
    EXPECT_EQ(state.minimum[0], 0);
}

// A sample over the limit takes part in the minimum as 0, not as its raw difference of 4500.
// Maximum and activity must survive, because a live block does not carry them and the pipeline
// sets them by separate calls.
TEST(LiveBlockDecoder, setsMinimumFromClampedSamplesAndLeavesMaximumAndActivity) {
    RawSamples raw = rawFilled(600);
    raw[3] = 490;   // -10
    raw[4] = 5000;  // clamped to 0
    ChannelState state;
    state.maximum[3] = 11;
    state.activity[3] = 4;
    const LiveBlock block = decodeLiveBlock(liveBlock('3', 500, 0, raw), state, false);
    EXPECT_EQ(state.minimum[3], -10);
    EXPECT_EQ(state.samples[3][0], 100);
    EXPECT_EQ(state.samples[3][4], 0);
    EXPECT_EQ(state.maximum[3], 11);
    EXPECT_EQ(state.activity[3], 4);
    EXPECT_TRUE(block.recordLine.empty());
}

// The terminator before the first tag must not end the search, and decoding stops after one block:
// channel 2 gets its 9s while channel 0 keeps its zeros from the fresh state.
TEST(LiveBlockDecoder, findsFirstBlockBehindOtherText) {
    ChannelState state;
    const std::string text =
        "junk#*#*" + liveBlock('2', 0, 0, rawFilled(9)) + liveBlock('0', 0, 0, rawFilled(5));
    const LiveBlock block = decodeLiveBlock(text, state, false);
    EXPECT_EQ(block.channel, 2);
    EXPECT_EQ(state.samples[2][239], 9);
    EXPECT_EQ(state.samples[0][0], 0);
}

// Offset, second, one marker byte, 240 two-byte samples and a closing byte make 486 bytes. The
// padding up to 600 is ignored, so the length is a lower bound and not an exact match.
TEST(LiveBlockDecoder, longerPayloadIsDecoded) {
    ChannelState state;
    EXPECT_EQ(decodeLiveBlock(liveBlock('0', 0, 0, rawFilled(8), 600), state, false).outcome,
              BlockOutcome::Decoded);
    EXPECT_EQ(state.samples[0][239], 8);
}

struct DiscardCase {
    const char* name;
    std::string text;
};

class LiveDiscardTest : public ::testing::TestWithParam<DiscardCase> {};

// A rejected block must fail before the first write, since half-written samples would be drawn as
// a real curve. Recording is switched on here to show that no line comes out either.
TEST_P(LiveDiscardTest, leavesStateUntouched) {
    ChannelState state;
    state.samples[0].fill(3);
    state.minimum = {1, 2, 3, 4};
    const ChannelState before = state;
    const LiveBlock block = decodeLiveBlock(GetParam().text, state, true);
    EXPECT_EQ(block.outcome, BlockOutcome::Discarded);
    EXPECT_TRUE(block.recordLine.empty());
    EXPECT_EQ(state.samples, before.samples);
    EXPECT_EQ(state.minimum, before.minimum);
}

// The 485-byte payload lacks just its closing byte and is still refused. The cut to 480 characters
// removes the terminator together with the end of the payload, and "noTag" has a terminator but no
// "*CHA" before it.
INSTANTIATE_TEST_SUITE_P(
    Blocks, LiveDiscardTest,
    ::testing::Values(DiscardCase{"channelDigit7", liveBlock('7', 0, 0, rawFilled(1))},
                      DiscardCase{"channelDigitLetter", liveBlock('a', 0, 0, rawFilled(1))},
                      DiscardCase{"payload485Bytes", liveBlock('0', 0, 0, rawFilled(1), 485)},
                      DiscardCase{"emptyPayload", "*CHA\n0\n#*#*"}, DiscardCase{"tagOnly", "*CHA"},
                      DiscardCase{"tagAndDigitOnly", "*CHA\n0"},
                      DiscardCase{"noTerminator",
                                  liveBlock('0', 0, 0, rawFilled(1)).substr(0, 480)},
                      DiscardCase{"noTag", "*MAX\n#*#*"}, DiscardCase{"empty", ""}),
    [](const auto& info) { return info.param.name; });

// The values run from -100 to 139 with 1500 at index 5, which is above the live limit and must be
// kept. Activity is set to the full playback value first, then the count-down over the channels
// takes one off within the same call.
TEST(TextBlockDecoder, storesValuesWithoutClampAndSetsActivityMinimumMaximum) {
    ChannelState state;
    std::string line = "2;512;7;";
    for (int i = 0; i < kSamples; ++i) line += std::to_string(i == 5 ? 1500 : i - 100) + ";";
    const TextBlock block = decodeTextBlock(wrapLine(line), state);
    ASSERT_EQ(block.outcome, BlockOutcome::Decoded);
    EXPECT_EQ(block.channel, 2);
    EXPECT_EQ(state.samples[2][5], 1500);
    EXPECT_EQ(state.samples[2][0], -100);
    EXPECT_EQ(state.minimum[2], -100);
    EXPECT_EQ(state.maximum[2], 1500);
    EXPECT_EQ(state.activity[2], kPlaybackActivity - 1);
}

// Playback shows more than the live display did: 1513 - 512 = 1001 was stored as 0 live, yet comes
// back as 1001 because the line was written before the clamp. 500 - 512 = -12 is the same both
// ways.
TEST(TextBlockDecoder, readsARecordedLiveLineBack) {
    RawSamples raw = rawFilled(512);
    raw[0] = 1513;
    raw[1] = 500;
    ChannelState live;
    const LiveBlock recorded = decodeLiveBlock(liveBlock('1', 512, 7, raw), live, true);
    ChannelState played;
    ASSERT_EQ(decodeTextBlock(wrapLine(recorded.recordLine), played).outcome,
              BlockOutcome::Decoded);
    EXPECT_EQ(played.samples[1][0], 1001);
    EXPECT_EQ(played.samples[1][1], -12);
}

// Such a line is not discarded: it selects index 0 and zeroes its samples, while index 1 keeps its
// 9s. The minus sign in "-1" counts as a non-digit, so that line does not reach the channel range
// check.
TEST(TextBlockDecoder, lineNotStartingWithDigitClearsChannelOne) {
    for (const std::string line : {"", "x;1;2;", ";", "-1;0;0;"}) {
        ChannelState state;
        state.samples[0].fill(9);
        state.samples[1].fill(9);
        const TextBlock block = decodeTextBlock(wrapLine(line), state);
        EXPECT_EQ(block.outcome, BlockOutcome::NotADigit) << line;
        EXPECT_EQ(block.channel, 0);
        EXPECT_EQ(state.samples[0], ChannelRow{}) << line;
        EXPECT_EQ(state.samples[1][0], 9) << line;
    }
}

// The values are 1 to 250. A maximum of 240 proves that the ten surplus values are left out of the
// statistics as well as out of the row.
TEST(TextBlockDecoder, valuesAfterThe240thAreIgnored) {
    ChannelState state;
    const TextBlock block = decodeTextBlock(wrapLine(textLine(0, 250, 1)), state);
    EXPECT_EQ(block.outcome, BlockOutcome::Decoded);
    EXPECT_EQ(state.samples[0][239], 240);
    EXPECT_EQ(state.maximum[0], 240);
}

struct EarlyEndCase {
    const char* name;
    std::string line;
};

class TextEarlyEndTest : public ::testing::TestWithParam<EarlyEndCase> {};

// The channel's activity is already 250; count-down, minimum and maximum are skipped and the
// values read before the bad field stay.
TEST_P(TextEarlyEndTest, keepsWhatWasReadAndSkipsTheRest) {
    ChannelState state;
    // Starting from 5 separates the two steps: the full value is written as soon as the digit is
    // accepted, but the count-down that would make it one less does not run.
    state.activity = {0, 5, 0, 0};
    state.minimum[1] = 77;
    state.maximum[1] = 88;
    const TextBlock block = decodeTextBlock(wrapLine(GetParam().line), state);
    EXPECT_EQ(block.outcome, BlockOutcome::EndedEarly);
    EXPECT_EQ(state.activity[1], kPlaybackActivity);
    EXPECT_EQ(state.minimum[1], 77);
    EXPECT_EQ(state.maximum[1], 88);
}

// The cases fail at different fields. substr(8) drops the "1;512;7;" that textLine puts in front,
// so "badOffset" has 240 good values behind a bad header. 9999999999 is numeric but exceeds the
// 32-bit maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(Lines, TextEarlyEndTest,
                         ::testing::Values(EarlyEndCase{"only239Values", textLine(1, 239, 10)},
                                           EarlyEndCase{"badSample", "1;512;7;10;1x;12;"},
                                           EarlyEndCase{"emptySample", "1;512;7;10;;12;"},
                                           EarlyEndCase{"badOffset",
                                                        "1;abc;7;" + textLine(1, 240).substr(8)},
                                           EarlyEndCase{"sampleOutOf32Bits", "1;0;0;9999999999;"},
                                           EarlyEndCase{"digitOnly", "1"}),
                         [](const auto& info) { return info.param.name; });

// The values run from 10 to 10 + 238 = 248. Index 239 was not reached and keeps the zero of the
// fresh state; the row is not cleared beforehand or rolled back.
TEST(TextBlockDecoder, earlyEndKeepsTheValuesRead) {
    ChannelState state;
    decodeTextBlock(wrapLine(textLine(1, 239, 10)), state);
    EXPECT_EQ(state.samples[1][0], 10);
    EXPECT_EQ(state.samples[1][238], 248);
    EXPECT_EQ(state.samples[1][239], 0);
}

// A digit that names no channel is treated differently from a non-digit: nothing is cleared, and
// even the activity count-down is skipped.
TEST(TextBlockDecoder, channelDigitOutsideRangeIsDiscarded) {
    ChannelState state;
    state.samples[0].fill(4);
    const ChannelState before = state;
    EXPECT_EQ(decodeTextBlock(wrapLine(textLine(7, 240)), state).outcome, BlockOutcome::Discarded);
    EXPECT_EQ(state.samples, before.samples);
    EXPECT_EQ(state.activity, before.activity);
}

// The line for channel 2 leaves it at 249. Each line for channel 0 takes one off, so 248 lines
// leave 1 and the next gives 0, while channel 0 is refilled to 250 and lowered to 249 every time.
TEST(TextBlockDecoder, channelAbsentFor249LinesDropsToZero) {
    ChannelState state;
    decodeTextBlock(wrapLine(textLine(2, 240)), state);
    for (int n = 0; n < 248; ++n) decodeTextBlock(wrapLine(textLine(0, 240)), state);
    EXPECT_EQ(state.activity[2], 1);
    decodeTextBlock(wrapLine(textLine(0, 240)), state);
    EXPECT_EQ(state.activity[2], 0);
    EXPECT_EQ(state.activity[0], kPlaybackActivity - 1);
}

}  // namespace
}  // namespace zk::vacuum::test
