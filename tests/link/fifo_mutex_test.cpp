// The link's mutex that serves its callers in turn: one holder at a time, and every caller that
// waits gets its turn. A lost turn shows as a failure with its own deadline, not as a test run
// that hangs until it is killed.
#include "link/fifo_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zk {
namespace {

// What the threads share. They keep it alive themselves, so a thread still waiting for a turn
// that never comes outlives the test without touching freed memory.
struct Contention {
    FifoMutex mutex;
    std::atomic<int> holders{0};
    std::atomic<long> together{0};  // times two threads held the mutex at once
    std::atomic<long> turns{0};
    std::atomic<int> finished{0};  // threads that took all their turns
};

// Four threads take the mutex again and again, each right after letting it go, so there is
// nearly always someone waiting when it is handed on.
TEST(FifoMutex, EveryWaiterGetsItsTurnAndOnlyOneHoldsIt) {
    constexpr int kThreads = 4;
    constexpr long kTurnsEach = 20000;
    auto shared = std::make_shared<Contention>();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([shared] {
            for (long i = 0; i < kTurnsEach; ++i) {
                std::lock_guard lock(shared->mutex);
                if (shared->holders.fetch_add(1) != 0) ++shared->together;
                std::this_thread::yield();
                shared->holders.fetch_sub(1);
                ++shared->turns;
            }
            ++shared->finished;
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shared->finished < kThreads && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool finished = shared->finished == kThreads;
    for (auto& thread : threads) finished ? thread.join() : thread.detach();
    ASSERT_TRUE(finished) << "a waiter never got its turn: " << shared->turns.load() << " of "
                          << kThreads * kTurnsEach << " turns after 30 s";
    EXPECT_EQ(shared->together.load(), 0) << "two threads held the mutex at once";
}

}  // namespace
}  // namespace zk
