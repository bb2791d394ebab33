#pragma once
// BitBang_RESET_DEVICE: restarts the tester through its USB chip. Data line D2 drives the
// tester's reset: async bit-bang with D2 as the only output (no data written, so it is low) for
// 5 ms, then all lines inputs and back to the serial interface at the normal baud rate. The
// latency timer stays at 16 ms. A backend without bit modes fails those calls and the tester is
// not restarted.
#include <functional>

#include "link/driver.h"

namespace zk {

inline constexpr std::uint32_t kNormalBaudRate = 500000;

// Does nothing unless the link is open. `wait(ms)` sleeps.
void bitBangResetDevice(Driver& driver, bool deviceOpen, const std::function<void(int ms)>& wait);

}  // namespace zk
