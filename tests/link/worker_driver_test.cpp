// The worker's view of a thread-bound link (the serial port): every call runs on the owner's
// thread, results come back whole, and a worker whose owner stops answering is released by the
// abort flag instead of hanging.
#include "link/worker_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <atomic>
#include <thread>

#include "fake_driver.h"

namespace zk {
namespace {

// A fake that remembers on which thread every call ran.
class ThreadCheckingDriver : public test::FakeDriver {
  public:
    std::atomic<int> foreignCalls{0};
    QThread* owner = QThread::currentThread();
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
    QObject owner;
    std::atomic<bool> abort{false};
    WorkerDriver worker(serial, &owner, true, abort);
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
    QObject owner;
    std::atomic<bool> abort{false};
    WorkerDriver worker(serial, &owner, true, abort);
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

}  // namespace
}  // namespace zk
