#pragma once
// With --simulate, lines on a descriptor (standard input when it is not a terminal) turn the
// simulated engine's screws as they do for zelkor2-sim: "turn screw A by 0.5". Each answer
// (where the screw stands now) or complaint (what is wrong with the line) goes to `say` as one
// line. The watch ends with the input and belongs to `owner`.
#include <QObject>
#include <functional>
#include <string>

namespace zk::sim {
class SimDriver;
}

namespace zk::app {

void readScrewCommands(int fd, zk::sim::SimDriver& driver, QObject& owner,
                       std::function<void(const std::string&)> say);

// Standard input is read only when it is not a terminal: a program started from a shell in the
// background would be stopped reading it.
bool screwCommandsFromStandardInput();

}  // namespace zk::app
