// zelkor2-sim: a simulated ZELKOR-II tester on a pseudo-terminal, for zelkor2 --port PATH.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <vector>

#include "sim/command_line.h"
#include "sim/pty_server.h"

namespace {

zk::sim::ServerSignals serverSignals;

void onStop(int) {
    serverSignals.stop = 1;
}
void onToggle(int) {
    serverSignals.togglePlug = 1;
}

void installHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = zk::sim::parseCommandLine(arguments);
    if (!parsed.commandLine) {
        std::cerr << "zelkor2-sim: " << parsed.error << "\n" << zk::sim::usageText();
        return 2;
    }
    if (parsed.commandLine->help) {
        std::cout << zk::sim::usageText();
        return 0;
    }
    installHandler(SIGTERM, onStop);
    installHandler(SIGINT, onStop);
    installHandler(SIGUSR1, onToggle);
    std::signal(SIGPIPE, SIG_IGN);
    // Moved to the background while reading its terminal, it stops reading instead of stopping.
    std::signal(SIGTTIN, SIG_IGN);
    const int commandFd = zk::sim::commandsFromStandardInput() ? STDIN_FILENO : -1;
    zk::sim::PtyServer server(*parsed.commandLine, serverSignals, std::cout, std::cerr, commandFd);
    return server.run();
}
