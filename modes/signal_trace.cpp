/*
 * Ages the shared trace by one place, freeing index 0.
 */
#include "modes/signal_trace.h"

#include <algorithm>

namespace zk::modes {

void SignalTrace::shift() {
    // Copied from the back because the ranges overlap; a forward copy would spread entry 0
    // everywhere.
    std::copy_backward(samples_.begin(), samples_.end() - 1, samples_.end());
}

}  // namespace zk::modes
