#pragma once
// Commands on a descriptor (the simulator's standard input) while it runs, one per line:
// "turn screw A by 0.5" turns the engine's screw and says where it stands now; a bad line gets
// one message. Both go to `messages`, each line starting with the program's name.
#include <ostream>

#include "sim/line_splitter.h"
#include "sim/screw_command.h"
#include "sim/throttle_linkage.h"

namespace zk::sim {

class CommandInput {
  public:
    // fd -1: no input.
    CommandInput(int fd, std::ostream& messages) : fd_(fd), messages_(messages) {}

    // -1 once the input has ended or failed.
    int fd() const { return fd_; }
    // Reads once (call when the descriptor is readable) and runs every complete line.
    void readAvailable(ThrottleLinkage& screws);

  private:
    void run(const InputLine& line, ThrottleLinkage& screws);

    int fd_;
    std::ostream& messages_;
    LineSplitter lines_{kMaxCommandBytes + 1};  // a longer line is refused as too long
};

// Whether the program should read commands from standard input: not when it is a terminal whose
// foreground belongs to another process group (a job started in the background with "&").
bool commandsFromStandardInput();

}  // namespace zk::sim
