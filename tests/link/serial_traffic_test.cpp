// Heavy traffic over a serial port on a pseudo-terminal, with the supervision ticking as in the
// program: a whole firmware upload against a loader that answers at once, and a stream of
// messages through the receive poll. Neither may be taken for a lost port.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/firmware_block.h"
#include "link/locked_driver.h"
#include "link/receive_poll.h"
#include "link/serial_driver.h"
#include "link/supervisor.h"
#include "link/upload_worker.h"
#include "link/worker_driver.h"
#include "pty_pair.h"

namespace zk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The tester's loader on the master side: answers the first "{" with "{" and a block request,
// compares every block with what the image should give and asks for the next one at once, and
// stops at the 0x04 that follows the last block.
class ScriptedLoader {
  public:
    ScriptedLoader(test::PseudoTerminal& tester, std::vector<std::uint8_t> image)
        : tester_(tester), image_(std::move(image)), thread_([this] { run(); }) {}
    ~ScriptedLoader() {
        stop_ = true;
        thread_.join();
    }
    int goodBlocks() const { return good_; }
    int badBlocks() const { return bad_; }
    bool ended() const { return ended_; }

  private:
    void run() {
        std::string pending;
        bool called = false;
        while (!stop_ && !ended_) {
            pending += tester_.receive(1, 10);
            if (!called) {
                const auto brace = pending.find('{');
                if (brace == std::string::npos) continue;
                pending.erase(0, brace + 1);
                called = tester_.send("{\x18");
            }
            takeBlocks(pending);
        }
    }
    // Calls ("{" CR) that crossed the answer are skipped; a block starts with 0x01.
    void takeBlocks(std::string& pending) {
        for (;;) {
            const auto start = pending.find_first_of(std::string("\x01\x04", 2));
            if (start == std::string::npos) return pending.clear();
            pending.erase(0, start);
            if (pending[0] == '\x04') {
                ended_ = true;
                return;
            }
            if (pending.size() < firmware::kBlockSize) return;
            const firmware::Block want = firmware::encodeBlock(image_, ++number_);
            const bool good = pending.compare(0, firmware::kBlockSize,
                                              reinterpret_cast<const char*>(want.bytes.data()),
                                              firmware::kBlockSize) == 0;
            good ? ++good_ : ++bad_;
            pending.erase(0, firmware::kBlockSize);
            tester_.send(good ? "\x18" : "\x19");
        }
    }

    test::PseudoTerminal& tester_;
    std::vector<std::uint8_t> image_;
    std::uint32_t number_ = 0;
    std::atomic<int> good_{0}, bad_{0};
    std::atomic<bool> ended_{false}, stop_{false};
    std::thread thread_;
};

class Window : public firmware::UploadWindow {
  public:
    std::atomic<bool> ended{false}, transferred{false};
    void workerStarted() override {}
    void workerEnded(bool ok) override {
        transferred = ok;
        ended = true;
    }
    void rxLamp() override {}
    void txLamp() override {}
    void setWatchdog(bool) override {}
    void progress(int) override {}
    void lastBlockShort() override {}
    void showMainPage() override {}
    void transferLoopEnded() override {}
};

// The program's link on the window thread: the port behind one lock, supervised every 200 ms.
class SerialTraffic : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tester.ok());
        supervision.setInterval(200);
        QObject::connect(&supervision, &QTimer::timeout, [this] { supervisor.tick(); });
        supervisor.tick();
        ASSERT_TRUE(state.deviceOpen);
        supervision.start();
    }
    SupervisorHooks lossCounter() {
        SupervisorHooks hooks;
        hooks.showMainPage = [this] { ++losses; };
        return hooks;
    }
    // Runs the window's event loop until `done` holds or `limit` passed.
    bool runUntil(const std::function<bool()>& done, Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (!done() && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    QTemporaryDir dir;
    QString path = dir.path() + "/zelkor";
    test::PseudoTerminal tester{path};
    SerialDriver serial{path};
    LockedDriver link{serial};
    AppState state;
    int losses = 0;
    Supervisor supervisor{link, state, lossCounter()};
    QTimer supervision;
};

TEST_F(SerialTraffic, WholeUploadWithAnsweringLoaderKeepsThePortOpen) {
    std::vector<std::uint8_t> image(200 * firmware::kBlockData + 1);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::uint8_t(i * 13 + 7);
    ScriptedLoader loader(tester, image);
    QObject owner;
    std::atomic<bool> abort{false};
    WorkerDriver workerLink(link, &owner, abort);
    Window window;
    firmware::UploadWorker worker(workerLink, state.deviceOpen, state.uploadRunning, window);
    state.uploadRunning = true;
    worker.start(image);
    runUntil([&] { return window.ended || losses > 0; }, 60s);
    abort = true;
    worker.stop();
    EXPECT_EQ(losses, 0);
    EXPECT_TRUE(state.deviceOpen);
    EXPECT_TRUE(window.transferred);
    EXPECT_EQ(loader.goodBlocks(), 201);
    EXPECT_EQ(loader.badBlocks(), 0);
    EXPECT_TRUE(loader.ended());
}

TEST_F(SerialTraffic, MessageStreamThroughTheReceivePollKeepsThePortOpen) {
    constexpr int kMessages = 3000;
    int dispatched = 0;
    QTimer rx;
    rx.setInterval(2);
    ReceivePollHooks hooks;
    hooks.deviceOpen = [this] { return state.deviceOpen.load(); };
    hooks.dispatch = [&](const std::string&) {
        ++dispatched;
        QCoreApplication::processEvents();  // as the dispatcher lets events run
    };
    hooks.setTimerEnabled = [&](bool on) { on ? rx.start() : rx.stop(); };
    ReceivePoll poll(link, hooks);
    QObject::connect(&rx, &QTimer::timeout, [&] { poll.poll(); });
    rx.start();
    std::thread sender([&] {
        for (int i = 0; i < kMessages; ++i) {
            tester.send("*M07\n" + std::to_string(i) + "\n#*#*");
            if (i % 10 == 0) std::this_thread::sleep_for(1ms);
        }
    });
    runUntil([&] { return dispatched == kMessages || losses > 0; }, 30s);
    sender.join();
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(dispatched, kMessages);
}

}  // namespace
}  // namespace zk
