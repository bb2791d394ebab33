// The receive poll's guards and the send operation, against the fake driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/com_send.h"
#include "link/receive_poll.h"
#include "tests/link/fake_driver.h"

namespace zk {
namespace {

// The hooks capture `this` and look at the members when called, so a test can change `open`,
// `playback` or `onDispatch` between polls. `poll` stays the last member: it is built after
// everything its hooks touch and destroyed first.
struct PollFixture : ::testing::Test {
    test::FakeDriver driver;
    bool playback = false;
    bool open = true;
    // One entry per timer switch, in order: {false, true} means the poll turned the timer off and
    // on again.
    std::vector<bool> timerCalls;
    std::vector<std::string> dispatched;
    std::function<void(const std::string&)> onDispatch;
    int lampCount = 0;
    ReceivePoll poll{driver,
                     {
                         .playbackActive = [this] { return playback; },
                         .deviceOpen = [this] { return open; },
                         .vehiclePageShown = [] { return false; },
                         .dispatch =
                             [this](const std::string& message) {
                                 // Recorded before `onDispatch` runs, so the size is already 1
                                 // while the first message is being handled.
                                 dispatched.push_back(message);
                                 if (onDispatch) onDispatch(message);
                             },
                         .rxLampOn = [this] { ++lampCount; },
                         .setTimerEnabled = [this](bool on) { timerCalls.push_back(on); },
                     }};
};

TEST_F(PollFixture, pollNeverRunsNestedInsideItsOwnDispatch) {
    driver.incoming = "*M11\n#*#**M12\n#*#*";
    std::vector<bool> timerCallsDuringNested;
    onDispatch = [&](const std::string&) {
        // The size check adds the third message once only; the second dispatch leaves the queue as
        // it is.
        if (dispatched.size() == 1) driver.incoming += "*M13\n#*#*";  // arrives meanwhile
        const auto before = timerCalls.size();
        poll.poll();
        EXPECT_EQ(timerCalls.size(), before) << "a nested poll must leave the timer alone";
    };
    poll.poll();
    EXPECT_EQ(dispatched, (std::vector<std::string>{"*M11\n#*#*", "*M12\n#*#*"}));
    EXPECT_EQ(timerCalls, (std::vector<bool>{false, true}));
    EXPECT_EQ(lampCount, 2);

    // Without the nesting callback, an ordinary poll must fetch the message the nested ones left
    // behind, which also shows that the guard was released.
    onDispatch = nullptr;
    poll.poll();
    EXPECT_EQ(dispatched.back(), "*M13\n#*#*");
    EXPECT_EQ(dispatched.size(), 3u);
}

TEST_F(PollFixture, readsNothingWhileNotOpenOrWhenTheQueueQueryFails) {
    driver.incoming = "*M11\n#*#*";
    open = false;
    poll.poll();
    open = true;
    driver.queueResult = kIoError;
    poll.poll();
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(driver.readRequests.empty());
    // One off/on pair for each poll: a poll that gives up early still restarts the timer, or
    // reception would stop for good.
    EXPECT_EQ(timerCalls, (std::vector<bool>{false, true, false, true}));
}

TEST_F(PollFixture, playbackSwitchesTheTimerOffAndLeavesItOff) {
    driver.incoming = "*M11\n#*#*";
    playback = true;
    poll.poll();
    // No closing `true` here, unlike a poll on a closed device.
    EXPECT_EQ(timerCalls, (std::vector<bool>{false}));
    EXPECT_TRUE(driver.readRequests.empty());
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(PollFixture, readNeverAsksForMoreThanTheBuffer) {
    driver.reportedWaiting = 200000;  // a driver that overstates what is waiting
    driver.incoming = "*M11\n#*#*";
    poll.poll();
    ASSERT_EQ(driver.readRequests.size(), 1u);
    // The request is capped at the buffer size, yet only the 9 bytes really received are
    // dispatched.
    EXPECT_EQ(driver.readRequests[0], kDriverBufferSize);
    EXPECT_EQ(dispatched, (std::vector<std::string>{"*M11\n#*#*"}));
}

TEST(ComSend, writesTheTextAndOneCarriageReturnInOneWrite) {
    test::FakeDriver driver;
    comSend(driver, "M99");
    comSend(driver, "SET 2 40");
    ASSERT_EQ(driver.writes.size(), 2u);
    // The bytes spell "M99" and a carriage return.
    EXPECT_EQ(driver.writes[0], std::string("\x4D\x39\x39\x0D"));
    EXPECT_EQ(driver.writes[1], "SET 2 40\r");
}

}  // namespace
}  // namespace zk
