// The worker's view of a thread-bound link (the serial port): every call runs on the owner's
// thread, also on a port opened while the worker runs, results come back whole, and a worker
// whose owner stops answering is released by the abort flag instead of hanging.
#include "link/worker_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "fake_driver.h"
#include "link/auto_driver.h"
#include "link/supervisor.h"
#include "link/upload_worker.h"

namespace zk {
namespace {

// A fake serial port that remembers on which thread every call ran.
class ThreadCheckingDriver : public test::FakeDriver {
  public:
    std::atomic<int> foreignCalls{0}, writeCalls{0};
    QThread* owner = QThread::currentThread();
    bool threadBound() const override { return true; }
    int queueStatus(std::uint32_t& waiting) override {
        check();
        return FakeDriver::queueStatus(waiting);
    }
    int read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        check();
        return FakeDriver::read(buffer, count, got);
    }
    int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) override {
        check();
        ++writeCalls;
        return FakeDriver::write(buffer, count, written);
    }
    int setBitMode(std::uint8_t mask, std::uint8_t mode) override {
        check();
        return FakeDriver::setBitMode(mask, mode);
    }

  private:
    void check() {
        if (QThread::currentThread() != owner) ++foreignCalls;
    }
};

TEST(WorkerDriver, BoundLinkIsOnlyCalledOnItsOwnersThread) {
    ThreadCheckingDriver serial;
    serial.incoming = "{\x18";
    LockedDriver link(serial);
    QObject owner;
    std::atomic<bool> abort{false};
    WorkerDriver worker(link, &owner, abort);
    std::atomic<bool> done{false};
    std::uint32_t waiting = 0, got = 0, written = 0;
    std::uint8_t buffer[8] = {};
    int bitMode = -1;
    std::thread t([&] {
        worker.queueStatus(waiting);
        worker.read(buffer, sizeof buffer, got);
        worker.write(reinterpret_cast<const std::uint8_t*>("{\r"), 2, written);
        bitMode = worker.setBitMode(0x04, 0x01);
        done = true;
    });
    while (!done) QCoreApplication::processEvents();
    t.join();
    EXPECT_EQ(serial.foreignCalls.load(), 0);
    EXPECT_EQ(waiting, 2u);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "{\x18");
    EXPECT_EQ(written, 2u);
    ASSERT_EQ(serial.writes.size(), 1u);
    EXPECT_EQ(serial.writes[0], "{\r");
    EXPECT_EQ(bitMode, kOk);
}

TEST(WorkerDriver, AbortReleasesAWorkerWhoseOwnerIsBusy) {
    ThreadCheckingDriver serial;
    LockedDriver link(serial);
    QObject owner;
    std::atomic<bool> abort{false};
    WorkerDriver worker(link, &owner, abort);
    std::atomic<int> status{-1};
    std::thread t([&] {
        std::uint32_t written = 0;
        status = worker.write(reinterpret_cast<const std::uint8_t*>("x"), 1, written);
    });
    // The owner's thread does not run its events (as while it waits for the worker to end).
    QThread::msleep(50);
    EXPECT_EQ(status.load(), -1);
    abort = true;
    t.join();
    EXPECT_EQ(status.load(), kIoError);
    EXPECT_TRUE(serial.writes.empty());
}

class QuietWindow : public firmware::UploadWindow {
    void workerStarted() override {}
    void workerEnded(bool) override {}
    void rxLamp() override {}
    void txLamp() override {}
    void setWatchdog(bool) override {}
    void progress(int) override {}
    void lastBlockShort() override {}
    void showMainPage() override {}
    void transferLoopEnded() override {}
};

// An upload started with no tester open calls the loader into the void; then the supervision
// finds the tester behind a serial port. From then on the port is only called on its thread.
TEST(WorkerDriver, PortOpenedDuringAnUploadIsOnlyCalledOnTheWindowThread) {
    std::atomic<bool> plugged{false};
    ThreadCheckingDriver* port = nullptr;
    SerialPorts ports{
        .list =
            [&] {
                if (!plugged) return std::vector<SerialPortEntry>{};
                return std::vector<SerialPortEntry>{
                    {"ZELKOR-II USB", "ZK1", "ttyUSB0", "/dev/ttyUSB0"}};
            },
        .open = [&](const QString&, const std::string&) -> std::unique_ptr<Driver> {
            auto driver = std::make_unique<ThreadCheckingDriver>();
            driver->devices = {{"ZELKOR-II USB", "ZK1"}};
            port = driver.get();
            return driver;
        },
    };
    AutoDriver tester(std::make_unique<test::FakeDriver>(), ports);
    LockedDriver link(tester);
    AppState state;
    Supervisor supervisor(link, state, SupervisorHooks{});
    QObject window;
    std::atomic<bool> abort{false};
    WorkerDriver workerLink(link, &window, abort);
    QuietWindow uploadWindow;
    firmware::UploadWorker worker(workerLink, state.deviceOpen, state.uploadRunning, uploadWindow);
    state.uploadRunning = true;
    worker.start(std::vector<std::uint8_t>(1000, 0x55));

    const auto runFor = [](std::chrono::milliseconds span, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (!done() && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    supervisor.tick();
    runFor(std::chrono::milliseconds(50), [] { return false; });
    plugged = true;
    supervisor.tick();
    ASSERT_TRUE(state.deviceOpen);
    ASSERT_NE(port, nullptr);
    runFor(std::chrono::seconds(5), [&] { return port->writeCalls >= 20; });
    abort = true;
    worker.stop();
    EXPECT_GE(port->writeCalls.load(), 20) << "the loader is called through the port";
    EXPECT_EQ(port->foreignCalls.load(), 0);
}

}  // namespace
}  // namespace zk
