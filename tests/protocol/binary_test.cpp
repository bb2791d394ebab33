/*
 * Checks the readers that take 16-bit words straight out of a message's bytes: channel maxima,
 * sweep samples and the poti count. The texts are assembled from word() and literal separators, so
 * a raw word can itself contain line feed or zero bytes. The short-message table then runs the
 * three readers over every text, whatever its tag, to fix what each returns when bytes are
 * missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/binary.h"

namespace zk {
namespace {

using namespace std::string_literals;

// High byte first: 0x00FA becomes the bytes 0x00 and 0xFA. The braces select the initializer-list
// constructor, so the result has two characters even when both are zero.
std::string word(int raw) {
    return {static_cast<char>((raw >> 8) & 0xFF), static_cast<char>(raw & 0xFF)};
}

std::string maxMessage(const std::array<int, 4>& raw) {
    std::string text = "*MAX\n";
    for (int r : raw) text += word(r) + "\n";
    return text + "#*#*";
}

TEST(ChannelMaxima, valueIs200LessTheRawWordPerChannel) {
    // 0x00FA is 250, and 200 - 250 gives -50; 0x0100 is 256 and gives -56, so values below zero
    // are kept.
    const auto values = readChannelMaxima(Message(maxMessage({0x00C8, 0x00FA, 0x0000, 0x0100})));
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (std::array<int, 4>{0, -50, 200, -56}));
}

TEST(ChannelMaxima, rawBytesThatLookLikeSeparatorsOrZerosStillDecode) {
    const auto values = readChannelMaxima(Message(maxMessage({0x0A0A, 0x0000, 0x000A, 0xFFFF})));
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (std::array<int, 4>{200 - 0x0A0A, 200, 190, 200 - 0xFFFF}));
}

TEST(SweepSamples, decodeFromByteOffsetsWhateverTheBytes) {
    const std::string text =
        "*M08\n1\n2\n3\n" + word(0x0A00) + word(0x000A) + word(0xFFFF) + "\n#*#*";
    const Message m(text);
    // The tag and its line feed take 5 bytes and the three one-digit fields 2 each, so the samples
    // begin at 5 + 6 = 11.
    EXPECT_EQ(sweepSampleOffset(m), 11u);
    const auto s = readSweepSamples(m, 3);
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(s.values, (std::vector<std::uint16_t>{0x0A00, 0x000A, 0xFFFF}));
}

// A message shorter than its layout: the readers report what is missing and read nothing past it.
struct ShortCase {
    const char* name;
    std::string text;
    int count;                   // samples announced (for the sweep)
    std::size_t samplesPresent;  // samples the sweep reader returns
    // Depends on offsets, not on the tag, so sweep and maxima texts can hold a count too. Having
    // bytes at offsets 8 and 9 is not enough: with one count byte, offset 9 is the separator and
    // the count is absent.
    bool potiPresent;
    bool maximaPresent;
};

TEST(BinaryReaders, shortMessagesYieldWhatIsPresentOnly) {
    const std::vector<ShortCase> cases{
        {"sweep announces more samples than sent", "*M08\n1\n2\n5\n" + word(1) + word(2) + "\n#*#*",
         5, 2, true, false},
        {"sweep cut inside a sample", "*M08\n1\n2\n2\n" + word(1) + "\x01\n#*#*", 2, 1, true,
         false},
        {"sweep without text fields", "*M08\n#*#*", 4, 0, false, false},
        {"sweep with a negative count", "*M08\n1\n2\n-3\n" + word(7) + "\n#*#*", -3, 0, true,
         false},
        {"poti sample of seven bytes", "*M600\n1", 1, 0, false, false},
        {"poti sample with one count byte", "*M600\n1\n\x01\n#*#*", 1, 0, false, false},
        {"poti sample whole", "*M600\n1\n" + word(0x1234) + "\n#*#*", 0, 0, true, false},
        {"maxima with two channels", "*MAX\n" + word(1) + "\n" + word(2) + "\n#*#*", 0, 0, true,
         false},
        {"maxima tag only", "*MAX\n#*#*", 0, 0, false, false},
        {"empty message", "", 3, 0, false, false},
    };
    for (const auto& c : cases) {
        // A copy of exactly the message's length, so that a sanitizer sees any read past it.
        const std::vector<char> bytes(c.text.begin(), c.text.end());
        const Message m(std::string_view(bytes.data(), bytes.size()));
        const auto sweep = readSweepSamples(m, c.count);
        EXPECT_EQ(sweep.values.size(), c.samplesPresent) << c.name;
        // The sign is tested first because -3 converted to size_t would be a huge number. A count
        // of 0 is complete with no samples.
        EXPECT_EQ(sweep.complete, c.count >= 0 && c.samplesPresent == std::size_t(c.count))
            << c.name;
        EXPECT_EQ(readPotiCount(m).has_value(), c.potiPresent) << c.name;
        EXPECT_EQ(readChannelMaxima(m).has_value(), c.maximaPresent) << c.name;
    }
}

TEST(PotiCount, isTheWordAtOffsetsEightAndNine) {
    const auto count = readPotiCount(Message("*M600\n1\n" + word(0x0A00) + "\n#*#*"));
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 0x0A00);
}

}  // namespace
}  // namespace zk
