#pragma once
// A mutex that hands itself to its callers in the order they asked for it. A thread that locks it
// again right after unlocking queues behind those already waiting, so a worker that calls the
// link back to back cannot keep the window's thread out for longer than one of its calls.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zk {

class FifoMutex {
  public:
    void lock();
    void unlock();

  private:
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    std::uint64_t nextTicket_ = 0;  // handed to the next caller of lock()
    std::uint64_t serving_ = 0;     // the ticket that holds the lock
};

}  // namespace zk
