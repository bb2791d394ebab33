#pragma once
// Bytes the tester has decided to send, each piece due at a moment on the tester's clock.
// Junk bytes between messages and the splitting of a message into delayed pieces happen here.
#include <deque>
#include <string>

#include "sim/options.h"
#include "sim/random.h"

namespace zk::sim {

class Outbox {
  public:
    Outbox(double junkProbability, bool split, Random& random);

    // Queues one complete message, due at `at` (never before an earlier queued piece).
    void send(std::string message, TimePoint at);
    // Removes and returns every byte due at or before `now`, in order.
    std::string take(TimePoint now);
    bool empty() const { return pieces_.empty(); }
    void clear() { pieces_.clear(); }

  private:
    struct Piece {
        TimePoint at;
        std::string bytes;
    };
    void push(std::string bytes, TimePoint at);
    std::string junk();

    double junk_;
    bool split_;
    Random& random_;
    std::deque<Piece> pieces_;
};

}  // namespace zk::sim
