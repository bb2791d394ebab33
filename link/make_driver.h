#pragma once
// Picks the link backend from the command line.
#include <memory>
#include <string>

#include "link/driver.h"

namespace zk {

enum class DriverKind {
    Auto,        // default: libftdi1, then serial ports of a tester the kernel driver owns
    Ftdi,        // libftdi1 only
    SerialPort,  // --port PATH
    Simulated,   // --simulate: zk::sim::SimDriver from sim/, which the program makes itself
};

// Returns null for DriverKind::Simulated (this library does not depend on the simulated tester)
// and for SerialPort without a path.
std::unique_ptr<Driver> makeDriver(DriverKind kind, const std::string& path = {});

}  // namespace zk
