// The shared link between the window and the firmware worker: a call the worker makes directly
// never reaches a backend that may only be used from its own thread, even while the supervision
// opens and closes that backend at the same moment on the other thread.
#include "link/locked_driver.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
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

}  // namespace
}  // namespace zk
