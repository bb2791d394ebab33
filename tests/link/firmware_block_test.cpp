// Firmware blocks on the wire, the update file, and the loader's bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "link/firmware_block.h"
#include "link/loader_session.h"

namespace zk::firmware {
namespace {

// Byte i is (7 + i) modulo 256, so neighbouring blocks of 128 differ, while blocks two apart carry
// the same data.
std::vector<std::uint8_t> countingImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    std::iota(image.begin(), image.end(), std::uint8_t{7});
    return image;
}

// What the loader reads out of a block: the 128 data bytes, after checking the final sum.
std::vector<std::uint8_t> decode(const Block& block) {
    const auto& b = block.bytes;
    // The running sum starts with the three header bytes and doubles as the key for the data. It
    // must be updated with the decoded byte, after decoding: header 01 01 02 gives 04, a received
    // 03 decodes to 03 ^ 04 = 07, and the sum becomes 0B for the next byte.
    std::uint8_t sum = static_cast<std::uint8_t>(b[0] + b[1] + b[2]);
    std::vector<std::uint8_t> data;
    for (std::size_t k = 0; k < kBlockData; ++k) {
        data.push_back(b[3 + k] ^ sum);
        sum = static_cast<std::uint8_t>(sum + data.back());
    }
    // A mismatch marks the calling test as failed but does not stop it; the data is still
    // returned.
    EXPECT_EQ(b[kBlockSize - 1], sum);
    return data;
}

// The range is not checked, so the image must hold at least from + kBlockData bytes.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& image, std::size_t from) {
    return {image.begin() + static_cast<std::ptrdiff_t>(from),
            image.begin() + static_cast<std::ptrdiff_t>(from + kBlockData)};
}

TEST(FirmwareBlock, ImageOf257BytesGoesOutInThreeBlocksWithoutItsLastByte) {
    const auto image = countingImage(257);
    EXPECT_EQ(decode(encodeBlock(image, 1)), slice(image, 0));
    EXPECT_EQ(decode(encodeBlock(image, 2)), slice(image, 128));
    EXPECT_FALSE(encodeBlock(image, 1).last);
    EXPECT_FALSE(encodeBlock(image, 2).last);
    // Blocks 1 and 2 carry bytes 0 to 255. Byte 256 has the value 7, yet the third block decodes
    // to zeros only, which shows that it is not sent.
    const Block third = encodeBlock(image, 3);
    EXPECT_TRUE(third.last);
    EXPECT_EQ(decode(third), std::vector<std::uint8_t>(kBlockData, 0));
}

TEST(FirmwareBlock, ImageOf129BytesEndsWithABlockOfPaddingOnly) {
    const auto image = countingImage(129);
    EXPECT_FALSE(encodeBlock(image, 1).last);
    EXPECT_EQ(decode(encodeBlock(image, 1)), slice(image, 0));
    // Byte 128, the one byte beyond the first block, has the value 0x87, so data of zeros means it
    // was left out here as well.
    const Block second = encodeBlock(image, 2);
    EXPECT_TRUE(second.last);
    EXPECT_EQ(decode(second), std::vector<std::uint8_t>(kBlockData, 0));
}

TEST(FirmwareBlock, FirstBlockOfZerosIsSumBytesThroughout) {
    // The header sums to 01 + 01 + 02 = 04. Zero data leaves that sum unchanged and 00 ^ 04 is 04,
    // so the rest of the block, closing sum included, is 04.
    const Block block = encodeBlock(std::vector<std::uint8_t>(300, 0), 1);
    std::array<std::uint8_t, kBlockSize> expected{};
    expected.fill(0x04);
    expected[0] = 0x01;
    expected[1] = 0x01;
    expected[2] = 0x02;
    EXPECT_EQ(block.bytes, expected);
}

TEST(FirmwareBlock, NumberByteWrapsAt256) {
    // 300 - 256 = 44, which is 0x2C, and the byte after it is one more. The data still belongs to
    // block 300, at offset 299 * 128 = 38272.
    const Block block = encodeBlock(countingImage(100000), 300);
    EXPECT_EQ(block.bytes[1], 0x2C);
    EXPECT_EQ(block.bytes[2], 0x2D);
    EXPECT_EQ(decode(block), slice(countingImage(100000), 299 * 128));
}

TEST(FirmwareBlock, ProgressIsMarkedAtEveryKibibyteOfImage) {
    // Block n starts at (n - 1) * 128, so block 9 starts at 1024 and block 17 at 2048. Block 25
    // would start at 3072, beyond the 3000 bytes. A mark of 0 for the first block is a real value
    // and differs from no mark.
    const auto image = countingImage(3000);
    EXPECT_EQ(encodeBlock(image, 1).kbytes, 0);
    EXPECT_EQ(encodeBlock(image, 2).kbytes, std::nullopt);
    EXPECT_EQ(encodeBlock(image, 9).kbytes, 1);
    EXPECT_EQ(encodeBlock(image, 17).kbytes, 2);
    EXPECT_EQ(encodeBlock(image, 25).kbytes, std::nullopt);  // past the end: padding
}

TEST(FirmwareFile, SizeLimitAndKey) {
    const auto dir = std::filesystem::temp_directory_path() / "zk-firmware-file-test";
    std::filesystem::create_directories(dir);
    struct Case {
        std::size_t size;
        FileCheck result;
    };
    // 135000 is the first size refused, so 134999 is the largest that loads.
    for (const Case c : {Case{134999, FileCheck::Ok}, Case{135000, FileCheck::TooBig},
                         Case{1, FileCheck::Ok}, Case{0, FileCheck::Empty}}) {
        const auto path = dir / ("f" + std::to_string(c.size) + ".V2");
        const std::vector<std::uint8_t> raw = countingImage(c.size);
        ASSERT_TRUE(writeFirmwareFile(path, raw, 0x3C));
        std::ifstream stored(path, std::ios::binary);
        if (!raw.empty()) {
            // The first raw byte is 7, so 7 ^ 0x3C = 0x3B is stored.
            EXPECT_EQ(stored.get(), raw[0] ^ 0x3C);  // scrambled on disk
        }
        // Filled beforehand so that a refused file shows whether the load empties the image; stale
        // bytes must not pass for firmware.
        std::vector<std::uint8_t> image{1, 2, 3};
        EXPECT_EQ(loadFirmwareFile(path, 0x3C, image), c.result) << c.size;
        EXPECT_EQ(image, c.result == FileCheck::Ok ? raw : std::vector<std::uint8_t>{});
    }
    std::vector<std::uint8_t> image;
    EXPECT_EQ(loadFirmwareFile(dir / "missing.V2", 0x3C, image), FileCheck::Missing);
    std::filesystem::remove_all(dir);
}

// Records what the session does, in order.
struct RecordingIo : LoaderIo {
    std::vector<std::string> events;
    std::vector<std::uint8_t> blockNumbers;
    // What writeBlock reports as written. The default is a complete block, and a smaller value
    // plays a short write.
    std::uint32_t written = kBlockSize;

    std::uint32_t writeBlock(std::span<const std::uint8_t> block) override {
        blockNumbers.push_back(block[1]);
        events.push_back("block " + std::to_string(block[1]));
        return written;
    }
    void sendLine(std::string_view text) override {
        // Records the first character as a decimal number, so byte 0x04 becomes "send 4" and 0x18
        // becomes "send 24". An empty text would throw from at(0).
        events.push_back("send " + std::to_string(static_cast<int>(text.at(0))));
    }
    // The lamp calls leave no event, so the expected lists need not mention them.
    void rxLamp() override {}
    void txLamp() override {}
    void setWatchdog(bool armed) override { events.push_back(armed ? "arm" : "disarm"); }
    void progress(int kbytes) override { events.push_back("kb " + std::to_string(kbytes)); }
    void lastBlockShort() override { events.push_back("short"); }
    void transferComplete() override { events.push_back("complete"); }
};

struct Session : ::testing::Test {
    // The session works on running and io by reference, so both have to be declared before it:
    // they are then built earlier and destroyed later.
    std::atomic<bool> running{true};
    RecordingIo io;
    LoaderSession session{countingImage(1000), running, io};  // 8 blocks
    void feed(std::vector<std::uint8_t> bytes) { session.feed(bytes); }
};

TEST_F(Session, TwoRequestsInOneBatchSendTwoBlocksAndBraceStartsAgain) {
    feed({0x18, 0x18});
    // The brace sets the session back to the first block, and the request after it is answered
    // with block 1 instead of block 3.
    feed({'{', 0x18});
    EXPECT_EQ(io.blockNumbers, (std::vector<std::uint8_t>{1, 2, 1}));
    EXPECT_EQ(io.events.front(), "disarm");  // a block goes out with the watchdog stopped
    EXPECT_TRUE(running);
}

TEST_F(Session, LastBlockIsFollowedByEndOfTransmissionAndTheUploadEnds) {
    feed(std::vector<std::uint8_t>(8, 0x18));
    EXPECT_EQ(io.blockNumbers.size(), 8u);
    EXPECT_EQ(io.events.back(), "arm");
    // Takes the three events before the final "arm", which was checked just above.
    const std::vector<std::string> tail(io.events.end() - 4, io.events.end() - 1);
    EXPECT_EQ(tail, (std::vector<std::string>{"block 8", "send 4", "complete"}));
    EXPECT_FALSE(running);
    EXPECT_TRUE(session.lastBlockSent());
    // An ended upload answers no further request.
    feed({0x18});
    EXPECT_EQ(io.blockNumbers.size(), 8u);
}

TEST_F(Session, ShortWriteOfTheLastBlockIsReported) {
    io.written = 100;
    // Seven short writes pass without a report; only the block that ends the image raises one.
    feed(std::vector<std::uint8_t>(7, 0x18));
    EXPECT_EQ(std::count(io.events.begin(), io.events.end(), "short"), 0);
    feed({0x18});
    EXPECT_EQ(std::count(io.events.begin(), io.events.end(), "short"), 1);
}

TEST(LoaderBytes, ReactionsAndWatchdog) {
    struct Case {
        std::uint8_t byte;
        bool stillRunning;
        std::vector<std::string> events;
    };
    // Three groups show up here: bytes that stop the upload and are answered with byte 24, bytes
    // that stop it without an answer, and bytes that leave it running. 0x00 is ignored so fully
    // that it does not even arm the watchdog. 0x7B is the brace, whose restart shows in no event.
    const std::vector<Case> cases = {
        {0x19, false, {"send 24", "arm"}},
        {0x1A, false, {"send 24", "arm"}},
        {0x1D, false, {"send 24", "arm"}},
        {0x1E, false, {"send 24", "arm"}},
        {0x1F, false, {"send 24", "arm"}},
        {0x1B, false, {"arm"}},
        {0x1C, false, {"arm"}},
        {0x00, true, {}},
        {0x41, true, {"arm"}},
        {0x7B, true, {"arm"}},
    };
    for (const Case& c : cases) {
        // A fresh session for each byte, since one that has been stopped would no longer react to
        // the next.
        std::atomic<bool> running{true};
        RecordingIo io;
        LoaderSession session(countingImage(1000), running, io);
        const std::uint8_t byte = c.byte;
        session.feed(std::span(&byte, 1));
        EXPECT_EQ(running, c.stillRunning) << int(c.byte);
        EXPECT_EQ(io.events, c.events) << int(c.byte);
    }
}

}  // namespace
}  // namespace zk::firmware
