#pragma once
// The tester driver the command line asks for: the simulated tester, the serial port at a path,
// or (by default) real USB through libftdi1 and then the serial ports of a tester.
#include <memory>

#include "app/command_line.h"
#include "link/driver.h"

namespace zk::app {

std::unique_ptr<zk::Driver> chooseDriver(const CommandLine& commandLine);

}  // namespace zk::app
