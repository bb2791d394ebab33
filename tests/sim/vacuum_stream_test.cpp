/*
 * Drives a simulated vacuum tester with an artificial clock and checks the byte stream it returns.
 * Each test sends "M11", lets time advance in small steps while the output is collected, splits
 * the joined bytes into messages and groups those into measurement cycles. The checks then compare
 * the peaks and curves with the options the tester was built from. The last test also replays a
 * whole engine run through a copy of the log's stop rule. Time moves only through the test's own
 * time point, so no test waits in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/tester.h"
#include "sim_test_support.h"

namespace zk::sim {
namespace {

using std::chrono::milliseconds;
using test::blockSamples;
using test::engineSpeed;
using test::fieldsOf;
using test::messagesIn;
using test::tagOf;

// One measurement cycle as the program sees it: the maxima, then one block per channel.
struct Cycle {
    // In the program's units, already converted from the message; a channel that is switched off
    // reads 0.
    std::array<int, 4> maxima{};
    std::vector<std::string> blocks;
};

// Moves the caller's clock forward, so a second call carries on where the first ended. A span of
// 2000 ms at the default step means 80 reads; a span that is no multiple of the step runs over by
// less than one step.
std::vector<std::string> runVacuum(Tester& tester, TimePoint& now, milliseconds span,
                                   milliseconds step = milliseconds(25)) {
    std::string bytes;
    for (auto end = now + span; now < end;) {
        now += step;
        bytes += tester.takeOutput(now);
    }
    // Splitting waits until all reads are joined, so a message that spans two reads is still found
    // whole.
    return messagesIn(bytes);
}

// A "*MAX" message opens a cycle and the "*CHA" blocks after it belong to that cycle, in order of
// arrival. Blocks before the first "*MAX" have no cycle and are dropped; other messages are passed
// over.
std::vector<Cycle> cyclesIn(const std::vector<std::string>& messages) {
    std::vector<Cycle> cycles;
    for (const auto& message : messages) {
        if (tagOf(message) == "*MAX") {
            Cycle cycle;
            for (int k = 0; k < 4; ++k) {
                // Each value takes two bytes, high byte first, and the next one starts three bytes
                // on: channel index 0 is at 5 and 6, index 3 at 14 and 15. The sent number counts
                // down from 200, so bytes 0 and 50 give a maximum of 150, and a sent 200 gives 0.
                cycle.maxima[k] = 200 - (test::byteAt(message, 5 + 3 * k) * 256 +
                                         test::byteAt(message, 6 + 3 * k));
            }
            cycles.push_back(cycle);
        } else if (message.starts_with("*CHA") && !cycles.empty()) {
            cycles.back().blocks.push_back(message);
        }
    }
    return cycles;
}

struct StreamCase {
    int rpm;
    int channels;
    std::array<int, 4> imbalance;
};

class VacuumStream : public ::testing::TestWithParam<StreamCase> {};

// The first two answers are the echo of the command and the channel switches; the cycles come
// after them. Reading the speed back from the samples ties the curve's shape to the set rpm, not
// just its framing.
TEST_P(VacuumStream, blocksAreWellFramedAndReadBackTheSetSpeed) {
    const auto param = GetParam();
    Options options;
    options.rpm = param.rpm;
    options.channels = param.channels;
    options.imbalance = param.imbalance;
    Tester tester(options);
    TimePoint now{};
    tester.receive("M11\r", now);
    const auto messages = runVacuum(tester, now, milliseconds(2000));
    // Stops the test here if the answers are missing, because the next lines index the first two
    // messages.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(tagOf(messages[0]), "*M11");
    const auto chon = fieldsOf(messages[1]);
    ASSERT_EQ(chon.size(), 6u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(chon[k + 1], k < param.channels ? "1" : "0");

    const auto cycles = cyclesIn(messages);
    // Two seconds at one cycle per 125 ms give 16; one more or less is allowed for where the span
    // begins and ends.
    EXPECT_NEAR(static_cast<double>(cycles.size()), 16.0, 1.0) << "about eight cycles a second";
    for (const auto& cycle : cycles) {
        // Must stay fatal: the loop below indexes the blocks by channel. It also holds for the
        // last cycle, so the span may not end between a cycle's maxima and its blocks.
        ASSERT_EQ(static_cast<int>(cycle.blocks.size()), param.channels);
        for (int k = 0; k < param.channels; ++k) {
            const auto& block = cycle.blocks[k];
            ASSERT_EQ(block.size(), 4u + 1 + 1 + 1 + 486 + 4) << "payload of 486 bytes";
            EXPECT_EQ(block[5], static_cast<char>('0' + k));
            const auto samples = blockSamples(block);
            const int peak = *std::max_element(samples.begin(), samples.end());
            EXPECT_EQ(cycle.maxima[k], peak) << "the maxima match the block's curve";
            EXPECT_GE(*std::min_element(samples.begin(), samples.end()), 0);
            const int speed = engineSpeed(samples);
            EXPECT_LE(std::abs(speed - param.rpm), 60) << "channel " << k << " read " << speed;
        }
        for (int k = param.channels; k < 4; ++k) EXPECT_EQ(cycle.maxima[k], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, VacuumStream,
                         ::testing::Values(StreamCase{1100, 2, {}}, StreamCase{1500, 4, {}},
                                           StreamCase{3000, 4, {0, 8, -8, 20}},
                                           StreamCase{4000, 1, {}},
                                           StreamCase{2500, 3, {-60, 60, 0, 0}}));

TEST(VacuumImbalance, peaksDifferByTheSetImbalance) {
    Options options;
    options.channels = 4;
    options.imbalance = {0, 10, -10, 25};
    Tester tester(options);
    TimePoint now{};
    tester.receive("M11\r", now);
    const auto cycles = cyclesIn(runVacuum(tester, now, milliseconds(1000)));
    ASSERT_FALSE(cycles.empty());
    for (const auto& cycle : cycles) {
        for (int k = 1; k < 4; ++k) {
            // Differences are taken against the first channel, whose imbalance is 0, so the common
            // level cancels out. For the last channel, set to 25, a difference from 22 to 28
            // passes.
            EXPECT_NEAR(cycle.maxima[k] - cycle.maxima[0], options.imbalance[k], 3);
        }
    }
}

// Reads every 5 ms, far shorter than a cycle, for one second in all. With about eight cycles a
// second, at least seven must survive the junk and the splitting with all their blocks at full
// length.
TEST(VacuumLink, junkAndSplittingKeepEveryMessageIntact) {
    Options options;
    options.channels = 4;
    options.junk = 0.5;
    options.split = true;
    options.seed = 7;
    Tester tester(options);
    TimePoint now{};
    tester.receive("M11\r", now);
    std::string bytes;
    int partialReads = 0;
    for (int i = 0; i < 200; ++i) {
        now += milliseconds(5);
        const std::string piece = tester.takeOutput(now);
        if (!piece.empty() && !piece.ends_with("#*#*")) ++partialReads;
        bytes += piece;
    }
    EXPECT_GT(partialReads, 0) << "some reads end inside a message";
    const auto messages = messagesIn(bytes);
    const auto cycles = cyclesIn(messages);
    ASSERT_GE(cycles.size(), 7u);
    for (const auto& cycle : cycles) {
        ASSERT_EQ(cycle.blocks.size(), 4u);
        for (const auto& block : cycle.blocks) EXPECT_EQ(block.size(), 497u);
    }
    // Junk never opens a message: every message starts with a known tag.
    for (const auto& message : messages) {
        // Only four characters are compared, so longer tags are recognised by their beginning.
        const auto tag = message.substr(0, 4);
        EXPECT_TRUE(tag == "*M11" || tag == "*CHO" || tag == "*MAX" || tag == "*CHA") << tag;
    }
}

TEST(VacuumLink, longSilenceOfTheReaderSkipsMissedCyclesInsteadOfFlooding) {
    Tester tester(Options{});
    TimePoint now{};
    tester.receive("M11\r", now);
    // Takes what is due at once, so that the read after the pause holds only what the pause
    // produced.
    tester.takeOutput(now);
    now += std::chrono::hours(1);
    // An hour at eight cycles a second would be 28800 cycles; the bounds below show that the
    // backlog is dropped while the stream itself goes on.
    const auto cycles = cyclesIn(messagesIn(tester.takeOutput(now)));
    EXPECT_LE(cycles.size(), 10u) << "at most the last second is delivered";
    EXPECT_GE(cycles.size(), 1u);
}

// The program's synchronisation log stops ("READY!") when a reading leaves the band around the
// last two readings; this follows it block by block as the program would.
struct LogStop {
    int h0 = 0, h1 = 0, h2 = 0;
    // Call once per reading, in order, since each call shifts the history. With 1200 and 1250
    // before it, a reading from 1150 to 1525 goes on: 100 below the higher one, 300 above their
    // average of 1225. The first reading never stops the log, as there is no average yet.
    bool stops(int r) {
        h0 = h1;
        h1 = h2;
        int sum = 0, count = 0;
        for (int h : {h0, h1}) {
            // Zero marks a place not filled yet; counting it would halve the average after the
            // first reading.
            if (h > 0) sum += h, ++count;
        }
        const int avg = count ? sum / count : 0;
        const int mx = std::max({h0, h1, 0});
        h2 = r;
        return avg > 0 && (r < avg - 300 || r > avg + 300 || r < mx - 100);
    }
};

// Started from the engine's idle, whatever speed it idles at, the log records the whole rise and
// stops only at the drop back to idle, also when the log page was open while the engine idled
// before the start (the log's speed history is kept across its start).
TEST(SyncRun, speedRisesSteadilyAndOnlyTheFinalDropEndsTheLog) {
    struct Case {
        const char* what;
        int idle;
        int channels;
        bool logOpenBefore;
    };
    const Case cases[] = {
        {"two cylinders", 1200, 2, false},
        {"the engine of zelkor2 --simulate, log page open at idle", 1200, 4, true},
        {"a slow idle", 900, 4, true},
        {"a fast idle", 1600, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        options.rpm = c.idle;
        options.channels = c.channels;
        options.imbalance = {0, 5, -3, 8};
        options.stopEngineAfterRun = true;
        Tester tester(options);
        TimePoint now{};
        tester.receive("M11\r", now);
        const auto idling = runVacuum(tester, now, milliseconds(3000));
        tester.receive("M110\r", now);
        const auto messages = runVacuum(tester, now, milliseconds(30000));
        LogStop log;
        int highest = 0;
        int stopSpeed = -1;
        int highestBeforeStop = 0;
        int stopBlock = -1;
        bool allOff = false;
        std::array<int, 240> channel1{};
        // The speed comes from the first channel's latest samples whichever block arrived, so the
        // other channels' blocks repeat the same reading. Both history places then hold one
        // cycle's speed, and the rise from cycle to cycle must stay within 300 rpm.
        auto speedOf = [&](const std::string& block) {
            if (block[5] == '0') channel1 = blockSamples(block);
            const int r = engineSpeed(channel1);
            return r < 0 || r >= 5000 ? -1 : r;
        };
        for (const auto& message : idling) {
            // Only with the log page open do idle readings enter the history that the run
            // continues with.
            if (!c.logOpenBefore || !message.starts_with("*CHA")) continue;
            const int r = speedOf(message);
            if (r >= 0) {
                EXPECT_FALSE(log.stops(r)) << "the idle alone ends nothing";
            }
        }
        int blocks = 0;
        for (const auto& message : messages) {
            if (tagOf(message) == "*ALLOFF") allOff = true;
            if (!message.starts_with("*CHA")) continue;
            ++blocks;
            const int r = speedOf(message);
            if (r < 0) continue;
            highest = std::max(highest, r);
            // Once stopped, the log gets no more readings, while the highest speed is still
            // followed to the end.
            if (stopSpeed < 0 && log.stops(r)) {
                stopSpeed = r;
                stopBlock = blocks;
                highestBeforeStop = highest;
            }
        }
        EXPECT_GE(highest, 3800);
        // Also fails when the log never stopped, since the value is then still 0; the next check
        // alone would accept the initial -1.
        EXPECT_GE(highestBeforeStop, 3800) << "the log must not stop during the rise, stopped at "
                                           << stopSpeed << " rpm, block " << stopBlock;
        EXPECT_LT(stopSpeed, c.idle + 300) << "it stops at the drop back to idle";
        EXPECT_TRUE(allOff);
    }
}

}  // namespace
}  // namespace zk::sim
