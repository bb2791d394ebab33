#pragma once
// COM_SEND: the one way a command line goes to the tester.
#include <string_view>

#include "link/driver.h"

namespace zk {

// Writes `text` followed by one carriage return in a single driver write. It neither waits nor
// checks whether a tester is open: without one the write fails silently. A line is never
// longer than the driver's send buffer (a longer text is cut to fit).
void comSend(Driver& driver, std::string_view text);

}  // namespace zk
