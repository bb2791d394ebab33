#pragma once
// COMPUTE_RECEIVE: follows the tester's mode from its messages.
#include <string_view>

#include "protocol/dispatch_target.h"

namespace zk {

class Dispatcher {
  public:
    explicit Dispatcher(DispatchTarget& target) : target_(target) {}

    // Handles one complete message, "*" to "#*#*" inclusive. The text may hold any byte value.
    // Must not be re-entered; the caller keeps the message in its receive text until this
    // returns (DRAW_GRAPH reads it there).
    void computeReceive(std::string_view message);

  private:
    DispatchTarget& target_;
};

}  // namespace zk
