// The shared link between the window and the firmware worker: a call the worker makes directly
// never reaches a backend that may only be used from its own thread, even while the supervision
// opens and closes that backend at the same moment on the other thread.
#include "link/locked_driver.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "fake_driver.h"

namespace zk {
namespace {

// A serial port as the automatic driver shows it: bound to its thread while open, free when
// closed. Counts its openings and the calls that reach it while it is bound.
class PortThatBindsWhenOpen : public test::FakeDriver {
  public:
    std::atomic<bool> bound{false};
    std::atomic<long> openings{0}, callsWhileBound{0}, callsWhileFree{0};

    int openByDescription(const std::string&) override {
        ++openings;
        bound = true;
        return kOk;
    }
    int close() override {
        bound = false;
        return kOk;
    }
    bool threadBound() const override { return bound; }
    int call() {
        ++(bound ? callsWhileBound : callsWhileFree);
        return kOk;
    }
};

// Keeps the calling thread, and the threads it starts meanwhile, on the first processor it may
// use. Two threads on one processor take turns wherever the system switches, as on a busy
// machine.
class OneProcessor {
  public:
    OneProcessor() {
        CPU_ZERO(&before_);
        if (::sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before_)) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
                return;
            }
    }
    ~OneProcessor() {
        if (pinned_) ::sched_setaffinity(0, sizeof before_, &before_);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

  private:
    cpu_set_t before_;
    bool pinned_ = false;
};

// The supervision opens and closes the port while the worker calls through the lock. Where the
// system grants it, the supervision takes the processor the moment it wakes, so it also comes
// in right after the worker let go of the lock, wherever that is.
TEST(LockedDriver, DirectCallNeverReachesAPortOpenedMeanwhileOnTheOtherThread) {
    PortThatBindsWhenOpen port;
    LockedDriver link(port);
    constexpr long kCalls = 10'000'000, kOpenings = 2000, kMeetings = 200;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::atomic<bool> done{false};
    long calls = 0, meetings = 0;
    {
        const OneProcessor sameProcessor;
        std::thread supervision([&] {
            const sched_param first{::sched_get_priority_min(SCHED_FIFO)};
            ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &first);
            while (!done && std::chrono::steady_clock::now() < deadline) {
                link.openByDescription("ZELKOR-II USB");
                std::this_thread::sleep_for(std::chrono::microseconds(20));
                link.close();
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        // The threads met in an opening when a call came while the port was open.
        long lastMet = -1;
        for (; calls < kCalls && (meetings < kMeetings || port.openings < kOpenings) &&
               std::chrono::steady_clock::now() < deadline;
             ++calls)
            if (!link.callUnbound([&](Driver&) { return port.call(); }) &&
                lastMet != port.openings) {
                lastMet = port.openings;
                ++meetings;
            }
        done = true;
        supervision.join();
    }
    EXPECT_EQ(port.callsWhileBound.load(), 0)
        << "of " << calls << " calls, " << port.openings.load() << " openings, " << meetings
        << " of them met";
    EXPECT_GE(meetings, kMeetings) << "the two threads really met";
    EXPECT_GT(port.callsWhileFree.load(), 0);
}

// A backend that notices two calls inside it at once. Each call stays a little while and lets
// the other thread run, as a USB transfer or a port's system call would.
class PortCountingOverlaps : public Driver {
  public:
    mutable std::atomic<int> inside{0};
    mutable std::atomic<long> overlaps{0};

    int deviceCount(std::uint32_t& count) override { return visit(count = 1); }
    int description(std::uint32_t, std::string&) override { return visit(); }
    int serialNumber(std::uint32_t, std::string&) override { return visit(); }
    int openByDescription(const std::string&) override { return visit(); }
    int reset() override { return visit(); }
    int setTimeouts(std::uint32_t, std::uint32_t) override { return visit(); }
    int setBaudRate(std::uint32_t) override { return visit(); }
    int setDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override {
        return visit();
    }
    int setFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) override { return visit(); }
    int queueStatus(std::uint32_t& waiting) override { return visit(waiting = 0); }
    int read(std::uint8_t*, std::uint32_t, std::uint32_t& got) override { return visit(got = 0); }
    int write(const std::uint8_t*, std::uint32_t count, std::uint32_t& written) override {
        return visit(written = count);
    }
    int setLatencyTimer(std::uint8_t) override { return visit(); }
    int setBitMode(std::uint8_t, std::uint8_t) override { return visit(); }
    int close() override { return visit(); }
    bool threadBound() const override { return visit() != kOk; }

  private:
    int visit(std::uint32_t = 0) const {
        if (inside.fetch_add(1) != 0) ++overlaps;
        for (int i = 0; i < 3; ++i) std::this_thread::yield();
        inside.fetch_sub(1);
        return kOk;
    }
};

struct LinkCall {
    const char* name;
    std::function<void(LockedDriver&)> call;
};

void PrintTo(const LinkCall& call, std::ostream* out) {
    *out << call.name;
}

class EveryCallUnderTheLock : public ::testing::TestWithParam<LinkCall> {};

// The firmware worker makes one call again and again while the window's receive poll reads:
// no two calls may meet inside the backend, whichever call the worker makes.
TEST_P(EveryCallUnderTheLock, NeverMeetsTheReceivePollInsideTheBackend) {
    PortCountingOverlaps port;
    LockedDriver link(port);
    constexpr int kCalls = 2000;
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i) GetParam().call(link);
    });
    std::uint8_t buffer[64];
    for (int i = 0; i < kCalls; ++i) {
        std::uint32_t waiting = 0, got = 0;
        link.queueStatus(waiting);
        link.read(buffer, sizeof buffer, got);
    }
    worker.join();
    EXPECT_EQ(port.overlaps.load(), 0) << GetParam().name << " and read met in the backend";
}

const std::uint8_t kBlock[4] = {1, 2, 3, 4};

INSTANTIATE_TEST_SUITE_P(
    LockedDriver, EveryCallUnderTheLock,
    ::testing::Values(LinkCall{"deviceCount",
                               [](LockedDriver& d) {
                                   std::uint32_t n;
                                   d.deviceCount(n);
                               }},
                      LinkCall{"description",
                               [](LockedDriver& d) {
                                   std::string t;
                                   d.description(0, t);
                               }},
                      LinkCall{"serialNumber",
                               [](LockedDriver& d) {
                                   std::string t;
                                   d.serialNumber(0, t);
                               }},
                      LinkCall{"openByDescription",
                               [](LockedDriver& d) { d.openByDescription("ZELKOR-II USB"); }},
                      LinkCall{"reset", [](LockedDriver& d) { d.reset(); }},
                      LinkCall{"setTimeouts", [](LockedDriver& d) { d.setTimeouts(2000, 2000); }},
                      LinkCall{"setBaudRate", [](LockedDriver& d) { d.setBaudRate(9600); }},
                      LinkCall{"setDataCharacteristics",
                               [](LockedDriver& d) { d.setDataCharacteristics(8, 0, 0); }},
                      LinkCall{"setFlowControl",
                               [](LockedDriver& d) { d.setFlowControl(0, 0x11, 0x13); }},
                      LinkCall{"queueStatus",
                               [](LockedDriver& d) {
                                   std::uint32_t n;
                                   d.queueStatus(n);
                               }},
                      LinkCall{"write",
                               [](LockedDriver& d) {
                                   std::uint32_t n;
                                   d.write(kBlock, sizeof kBlock, n);
                               }},
                      LinkCall{"setLatencyTimer", [](LockedDriver& d) { d.setLatencyTimer(16); }},
                      LinkCall{"setBitMode", [](LockedDriver& d) { d.setBitMode(0x04, 0x01); }},
                      LinkCall{"close", [](LockedDriver& d) { d.close(); }},
                      LinkCall{"threadBound", [](LockedDriver& d) { d.threadBound(); }},
                      LinkCall{"callUnbound",
                               [](LockedDriver& d) {
                                   d.callUnbound([](Driver& inner) {
                                       std::uint32_t n;
                                       return inner.write(kBlock, sizeof kBlock, n);
                                   });
                               }}),
    [](const ::testing::TestParamInfo<LinkCall>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk
