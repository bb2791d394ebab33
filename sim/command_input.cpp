/*
 * Reads screw commands from a descriptor, one read per call, and runs each line on the linkage.
 * After the end of the input or a read error fd_ is -1 and further calls do nothing.
 */
#include "sim/command_input.h"

#include <unistd.h>

#include <cerrno>

namespace zk::sim {

void CommandInput::readAvailable(ThrottleLinkage& screws) {
    if (fd_ < 0) return;
    char chunk[512];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    // An interrupted or empty read is not the end: fd_ stays and a later call tries again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {  // the end of the input, or it cannot be read (a background job's terminal)
        for (const InputLine& line : lines_.finish()) run(line, screws);
        fd_ = -1;
        return;
    }
    for (const InputLine& line : lines_.feed({chunk, static_cast<std::size_t>(n)}))
        run(line, screws);
}

void CommandInput::run(const InputLine& line, ThrottleLinkage& screws) {
    const ScrewCommandOutcome outcome = runScrewCommand(line.text, screws);
    if (!outcome.message.empty()) messages_ << "zelkor2-sim: " << outcome.message << std::endl;
}

bool commandsFromStandardInput() {
    if (!::isatty(STDIN_FILENO)) return true;
    // If tcgetpgrp() fails it gives -1, which equals no process group, so the answer is no.
    return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

}  // namespace zk::sim
