// The tester unplugged in the middle of a vacuum block and plugged in again, over a serial port on
// a pseudo-terminal, with the program's supervision, receive poll and dispatcher: the head of the
// cut block must not swallow the first answer of the tester that comes back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "link/com_send.h"
#include "link/locked_driver.h"
#include "link/receive_poll.h"
#include "link/serial_driver.h"
#include "link/supervisor.h"
#include "protocol/dispatcher.h"
#include "protocol/quiet_dispatch_target.h"
#include "pty_pair.h"

namespace zk {
namespace {

using Clock = std::chrono::steady_clock;

// The window as far as the first contact goes: its commands go out on the link at once.
class SendingTarget : public QuietDispatchTarget {
  public:
    SendingTarget(Driver& link, AppState& state) : link_(link), state_(state) {}
    void send(std::string_view text) override { comSend(link_, std::string(text)); }
    AppState& state() override { return state_; }

  private:
    Driver& link_;
    AppState& state_;
};

class SerialReplug : public ::testing::Test {
  protected:
    // Runs the event loop and the receive poll until `done` holds or two seconds passed.
    bool pollUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!done() && Clock::now() < deadline) {
            QCoreApplication::processEvents();
            poll.poll();
            QThread::msleep(5);
        }
        return done();
    }
    // Ticks the supervision (every 200 ms in the program) until the tester is open again.
    bool reopen() {
        for (int tick = 0; tick < 20; ++tick) {
            QCoreApplication::processEvents();
            supervisor.tick();
            if (state.deviceOpen && state.justConnected) return true;
            QThread::msleep(20);
        }
        return false;
    }
    // The tester answers the greeting "M99" with its main menu; the program's first contact
    // asks for the version and twice for the personalisation.
    std::string firstContact() {
        EXPECT_EQ(tester->receive(4), "M99\r");
        EXPECT_TRUE(tester->send("*M100\n#*#*"));
        std::string asked;
        pollUntil([&] {
            asked += tester->receive(1, 10);
            return asked.size() >= kFirstQueries.size();
        });
        return asked;
    }

    static inline const std::string kFirstQueries = "VER\rPERS 3\rPERS 3\r";

    QTemporaryDir dir;
    QString path = dir.path() + "/zelkor";
    std::unique_ptr<test::PseudoTerminal> tester = std::make_unique<test::PseudoTerminal>(path);
    SerialDriver serial{path};
    LockedDriver link{serial};
    AppState state;
    SendingTarget target{link, state};
    Dispatcher dispatcher{target};
    ReceivePoll poll{link, pollHooks()};
    Supervisor supervisor{link, state, supervisorHooks()};

  private:
    ReceivePollHooks pollHooks() {
        ReceivePollHooks hooks;
        hooks.deviceOpen = [this] { return state.deviceOpen.load(); };
        hooks.dispatch = [this](const std::string& m) { dispatcher.computeReceive(m); };
        return hooks;
    }
    SupervisorHooks supervisorHooks() {
        SupervisorHooks hooks;
        hooks.send = [this](std::string_view c) { comSend(link, std::string(c)); };
        hooks.discardReceived = [this] { poll.framer().clear(); };
        return hooks;
    }
};

TEST_F(SerialReplug, ABlockCutByAnUnplugDoesNotSwallowTheFirstAnswerAfterReplug) {
    ASSERT_TRUE(tester->ok());
    ASSERT_TRUE(reopen());
    ASSERT_EQ(firstContact(), kFirstQueries);

    const std::string block = "*CHA\n1\n" + std::string(300, '\x41') + "#*#*";
    ASSERT_TRUE(tester->send(block + block.substr(0, 150)));
    ASSERT_TRUE(pollUntil([&] { return !poll.framer().text().empty(); }))
        << "the head of the cut block waits in the receive text";

    tester.reset();  // unplugged, and back at once under the same path
    tester = std::make_unique<test::PseudoTerminal>(path);
    ASSERT_TRUE(tester->ok());
    ASSERT_TRUE(reopen());
    EXPECT_EQ(firstContact(), kFirstQueries);
}

}  // namespace
}  // namespace zk
