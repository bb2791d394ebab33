/*
 * Each caller draws a ticket and sleeps until the serving number reaches it; unlocking moves that
 * number on.
 */
#include "link/fifo_mutex.h"

namespace zk {

void FifoMutex::lock() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    turnChanged_.wait(lock, [&] { return serving_ == ticket; });
}

void FifoMutex::unlock() {
    {
        std::lock_guard lock(mutex_);
        ++serving_;
    }
    // Wakes all waiters, since notify_one might pick one whose turn it is not.
    turnChanged_.notify_all();
}

}  // namespace zk
