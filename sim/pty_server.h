#pragma once
// Serves one simulated tester on a pseudo-terminal until asked to stop. The cable can be
// pulled and replugged: the terminal closes (and its symlink goes), and a new one opens. The
// engine's screws start turned as the command line says, take the commands of `commandFd`
// (standard input) at any time and stay where they are across a replug.
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "sim/command_input.h"
#include "sim/command_line.h"
#include "sim/pseudo_terminal.h"
#include "sim/tester.h"

namespace zk::sim {

// Flags set from signal handlers; the server only reads and clears them.
struct ServerSignals {
    volatile std::sig_atomic_t stop = 0;
    volatile std::sig_atomic_t togglePlug = 0;
};

class PtyServer {
  public:
    // Every new slave path is written to `announce` as one flushed line; commands are read
    // from `commandFd` unless it is -1, and answered on `errors`.
    PtyServer(CommandLine commandLine, ServerSignals& signals, std::ostream& announce,
              std::ostream& errors, int commandFd = -1);
    // Returns the process exit code.
    int run();

  private:
    bool plugIn();
    void pullOut();
    void serveOnce();
    void waitUnplugged();
    void logCommand(std::string_view line);

    CommandLine commandLine_;
    ServerSignals& signals_;
    std::ostream& announce_;
    std::ostream& errors_;
    CommandInput commands_;
    std::unique_ptr<Tester> tester_;
    std::unique_ptr<PseudoTerminal> terminal_;
    std::unique_ptr<SlaveLink> link_;
    std::string pending_;  // tester output the terminal has not taken yet
    TimePoint started_ = Clock::now();
};

}  // namespace zk::sim
