#pragma once
// The command line of zelkor2-sim.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/options.h"
#include "sim/screw_command.h"

namespace zk::sim {

struct CommandLine {
    Options options;
    std::string linkPath;  // empty: no symlink
    bool help = false;
    bool logCommands = false;      // print every received command line as "< LINE"
    bool logTimes = false;         // follow each logged line with " @MS", when it was received
    std::vector<ScrewTurn> turns;  // --turn: screws turned before the tester starts
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;  // empty when `error` says why
    std::string error;
};

// Arguments without the program name. Values out of range are errors, not clamped.
CommandLineResult parseCommandLine(const std::vector<std::string_view>& arguments);
std::string usageText();

}  // namespace zk::sim
