/*
 * Drives the simulated USB driver through the calls a program makes: find the tester, open it,
 * write a command, ask how many bytes wait, read them. The fixture owns a fake clock that the
 * driver reads through a callback, so streamed output appears when a test moves now_ and no test
 * sleeps. Commands go out through send(), and the answers come back either as raw bytes or as
 * messages cut out by the test helpers. A handle has to be opened before data flows, and after a
 * pulled cable it has to be closed and opened again.
 */
#include "sim/sim_driver.h"

#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace zk::sim {
namespace {

using std::chrono::milliseconds;

class SimDriverFixture : public ::testing::Test {
  protected:
    // The callback reads now_ at the time of each call, so a test moves the driver's time just by
    // changing the member.
    SimDriverFixture() : driver_(options(), [this] { return now_; }) {}
    static Options options() {
        Options o;
        o.channels = 4;
        return o;
    }
    // Everything the tester has sent so far.
    std::string readAll() {
        // Asks for the count first and then reads exactly that many bytes, so one call empties the
        // queue as it stands. With a dead or closed handle it returns an empty string.
        std::uint32_t waiting = 0;
        if (driver_.queueStatus(waiting) != kOk) return {};
        std::string bytes(waiting, '\0');
        driver_.read(reinterpret_cast<std::uint8_t*>(bytes.data()), waiting, waiting);
        bytes.resize(waiting);
        return bytes;
    }
    // The peaks of the last "*MAX" the tester sent in the next second.
    std::array<int, 4> peaksAfterASecond() {
        // The clock must move before the read, since the stream is produced as time passes. Later
        // messages overwrite earlier ones, and without a "*MAX" the result is four zeros.
        now_ += milliseconds(1000);
        std::array<int, 4> peaks{};
        for (const std::string& m : test::messagesIn(readAll()))
            if (test::tagOf(m) == "*MAX") peaks = test::maxPeaks(m);
        return peaks;
    }
    int send(std::string_view line) {
        std::uint32_t written = 0;
        return driver_.write(reinterpret_cast<const std::uint8_t*>(line.data()),
                             static_cast<std::uint32_t>(line.size()), written);
    }

    // Declared before driver_ and therefore initialised first, so the callback finds a valid time
    // even if the driver calls it while being constructed.
    TimePoint now_{};
    SimDriver driver_;
};

TEST_F(SimDriverFixture, presentsOneTesterByDescriptionAndSerial) {
    std::uint32_t count = 0;
    std::string text;
    EXPECT_EQ(driver_.deviceCount(count), kOk);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(driver_.description(0, text), kOk);
    EXPECT_EQ(text, "ZELKOR-II USB");
    EXPECT_EQ(driver_.serialNumber(0, text), kOk);
    EXPECT_EQ(text, "SIM00001");
    EXPECT_EQ(driver_.description(1, text), kDeviceNotFound);
    EXPECT_EQ(driver_.openByDescription("VOLTIGA 2 USB"), kDeviceNotFound);
    EXPECT_EQ(driver_.close(), kInvalidHandle) << "closing nothing fails harmlessly";
    EXPECT_EQ(driver_.openByDescription("ZELKOR-II USB"), kOk);
    EXPECT_EQ(driver_.setBaudRate(500000), kOk);
}

TEST_F(SimDriverFixture, readNeverHandsOutMoreThanAskedAndKeepsTheRest) {
    ASSERT_EQ(driver_.openByDescription("ZELKOR-II USB"), kOk);
    ASSERT_EQ(send("M11\r"), kOk);
    now_ += milliseconds(400);
    std::uint32_t waiting = 0;
    ASSERT_EQ(driver_.queueStatus(waiting), kOk);
    // Enough bytes must wait that the three small reads below, 1 + 7 + 63 = 71 in total, are each
    // filled and still leave a remainder.
    ASSERT_GT(waiting, 1000u);

    std::string collected;
    std::uint8_t buffer[64];
    const std::uint8_t guard = 0xA5;
    for (std::uint32_t ask : {1u, 7u, 63u}) {
        // Refilled before each read so that buffer[ask] shows an overrun. The largest request is
        // 63, which keeps that index inside the 64 bytes.
        std::fill(std::begin(buffer), std::end(buffer), guard);
        std::uint32_t got = 0;
        ASSERT_EQ(driver_.read(buffer, ask, got), kOk);
        EXPECT_EQ(got, ask);
        EXPECT_EQ(buffer[ask], guard) << "nothing written past the count";
        collected.append(reinterpret_cast<const char*>(buffer), got);
    }
    std::uint32_t left = 0;
    ASSERT_EQ(driver_.queueStatus(left), kOk);
    EXPECT_EQ(left, waiting - 71);
    std::string rest(left, '\0');
    std::uint32_t got = 0;
    ASSERT_EQ(driver_.read(reinterpret_cast<std::uint8_t*>(rest.data()), left, got), kOk);
    // The pieces are joined in the order they were read; a byte lost or repeated at a seam near
    // the start would spoil the first messages.
    const auto messages = test::messagesIn(collected + rest);
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(test::tagOf(messages[0]), "*M11");
    EXPECT_EQ(test::tagOf(messages[1]), "*CHON");
}

TEST_F(SimDriverFixture, pulledCableKillsTheHandleUntilClosedAndReplugged) {
    ASSERT_EQ(driver_.openByDescription("ZELKOR-II USB"), kOk);
    driver_.unplug();
    std::uint32_t value = 0;
    std::uint8_t byte = 0;
    EXPECT_NE(driver_.queueStatus(value), kOk);
    EXPECT_NE(driver_.read(&byte, 1, value), kOk);
    EXPECT_NE(send("M99\r"), kOk);
    EXPECT_EQ(driver_.deviceCount(value), kOk);
    EXPECT_EQ(value, 0u);

    driver_.plug();
    // Replugging alone does not revive the handle. It takes close() and a new open, and the open
    // fails while the cable is out.
    EXPECT_NE(driver_.queueStatus(value), kOk) << "the old handle stays dead";
    EXPECT_EQ(driver_.close(), kOk);
    driver_.unplug();
    EXPECT_EQ(driver_.openByDescription("ZELKOR-II USB"), kDeviceNotFound);
    driver_.plug();
    ASSERT_EQ(driver_.openByDescription("ZELKOR-II USB"), kOk);
    ASSERT_EQ(send("M99\r"), kOk);
    ASSERT_EQ(driver_.queueStatus(value), kOk);
    std::string bytes(value, '\0');
    ASSERT_EQ(driver_.read(reinterpret_cast<std::uint8_t*>(bytes.data()), value, value), kOk);
    // An exact comparison: the new connection carries the answer to M99 and no leftovers from the
    // old one.
    EXPECT_EQ(bytes, "*M100\n#*#*");
}

// One turn is worth 4 mbar, so 2.5 turns move body 1 by +10 and body 2 by -10 and leave body 3
// alone. Differences against a first reading cancel whatever peaks the bodies start with, and 2
// mbar are left for rounding and ripple.
TEST_F(SimDriverFixture, aTurnedScrewShowsInTheStreamedPeaksAndStaysTurnedThroughAReplug) {
    EXPECT_EQ(driver_.screwNames(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(driver_.openByDescription("ZELKOR-II USB"), kOk);
    ASSERT_EQ(send("M11\r"), kOk);
    const std::array<int, 4> before = peaksAfterASecond();

    EXPECT_TRUE(driver_.turnScrew("A", 2.5));  // 10 mbar: body 1 up, body 2 down
    EXPECT_FALSE(driver_.turnScrew("D", 1));
    const std::array<int, 4> after = peaksAfterASecond();
    EXPECT_NEAR(after[0] - before[0], 10, 2);
    EXPECT_NEAR(after[1] - before[1], -10, 2);
    EXPECT_NEAR(after[2] - before[2], 0, 2);

    driver_.unplug();
    driver_.plug();
    EXPECT_EQ(driver_.screwTurns("A"), 2.5);
    EXPECT_EQ(driver_.screwTurns("B"), 0.0);
    EXPECT_EQ(driver_.screwTurns("D"), std::nullopt);
    EXPECT_EQ(driver_.close(), kOk);
    ASSERT_EQ(driver_.openByDescription("ZELKOR-II USB"), kOk);
    ASSERT_EQ(send("M11\r"), kOk);
    const std::array<int, 4> replugged = peaksAfterASecond();
    // Compared with the reading from before the turn, so it shows that the engine, unlike the
    // connection, kept its state.
    EXPECT_NEAR(replugged[0] - before[0], 10, 2);
}

TEST_F(SimDriverFixture, languageChangeOnTheTesterReachesTheProgram) {
    ASSERT_EQ(driver_.openByDescription("ZELKOR-II USB"), kOk);
    // No command is sent and the clock stands still: the tester reports the change by itself, and
    // the bytes wait at once.
    driver_.setLanguage(Language::English);
    std::uint32_t waiting = 0;
    ASSERT_EQ(driver_.queueStatus(waiting), kOk);
    std::string bytes(waiting, '\0');
    ASSERT_EQ(driver_.read(reinterpret_cast<std::uint8_t*>(bytes.data()), waiting, waiting), kOk);
    EXPECT_EQ(bytes, "*ENG\n#*#*");
}

}  // namespace
}  // namespace zk::sim
