#include "sim/pty_server.h"

#include <poll.h>

#include <chrono>

namespace zk::sim {
namespace {
constexpr int kPollMs = 5;                      // bounded wait: split pieces go out on time
constexpr int kIdleMs = 100;                    // unplugged, or the master is in trouble
constexpr std::size_t kMaxPending = 64 * 1024;  // nobody reading: older output is dropped
}  // namespace

PtyServer::PtyServer(CommandLine commandLine, ServerSignals& signals, std::ostream& announce,
                     std::ostream& errors, int commandFd)
    : commandLine_(std::move(commandLine)),
      signals_(signals),
      announce_(announce),
      errors_(errors),
      commands_(commandFd, errors) {
    if (!commandLine_.linkPath.empty()) link_ = std::make_unique<SlaveLink>(commandLine_.linkPath);
}

int PtyServer::run() {
    if (!plugIn()) return 1;
    while (!signals_.stop) {
        if (signals_.togglePlug) {
            signals_.togglePlug = 0;
            if (terminal_) {
                pullOut();
            } else if (!plugIn()) {
                return 1;
            }
        }
        if (terminal_) {
            serveOnce();
        } else {
            waitUnplugged();
        }
    }
    pullOut();
    return 0;
}

bool PtyServer::plugIn() {
    std::string error;
    terminal_ = PseudoTerminal::open(error);
    if (!terminal_) {
        errors_ << "zelkor2-sim: " << error << std::endl;
        return false;
    }
    if (link_ && !link_->create(terminal_->slavePath(), error)) {
        errors_ << "zelkor2-sim: " << error << std::endl;
        terminal_.reset();
        return false;
    }
    auto tester = std::make_unique<Tester>(commandLine_.options);  // power-on: main menu
    if (tester_) {
        tester->linkage() = tester_->linkage();
    } else {
        for (const ScrewTurn& turn : commandLine_.turns)
            tester->linkage().turn(turn.screw, turn.turns);
    }
    tester_ = std::move(tester);
    if (commandLine_.logCommands)
        tester_->setCommandObserver([this](std::string_view line) { logCommand(line); });
    pending_.clear();
    announce_ << terminal_->slavePath() << std::endl;
    return true;
}

// With --log-times the line carries the moment it was received, so a reader that takes it late
// still sees the spacing the program kept.
void PtyServer::logCommand(std::string_view line) {
    announce_ << "< " << line;
    if (commandLine_.logTimes) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_);
        announce_ << " @" << ms.count();
    }
    announce_ << std::endl;
}

void PtyServer::pullOut() {
    if (link_) link_->remove();
    terminal_.reset();
    pending_.clear();
}

// The cable is out: only the commands are served.
void PtyServer::waitUnplugged() {
    pollfd input{commands_.fd(), POLLIN, 0};
    if (::poll(&input, 1, kIdleMs) > 0 && input.revents)
        commands_.readAvailable(tester_->linkage());
}

void PtyServer::serveOnce() {
    pollfd fds[2] = {{terminal_->masterFd(), POLLIN, 0}, {commands_.fd(), POLLIN, 0}};
    pollfd& fd = fds[0];
    if (!pending_.empty()) fd.events |= POLLOUT;
    const int ready = ::poll(fds, 2, kPollMs);
    if (ready > 0 && fds[1].revents) commands_.readAvailable(tester_->linkage());
    const TimePoint now = Clock::now();
    if (ready > 0 && (fd.revents & POLLIN)) {
        std::string bytes;
        const bool healthy = terminal_->readAvailable(bytes);
        if (!bytes.empty()) tester_->receive(bytes, now);
        if (!healthy) ::poll(nullptr, 0, kIdleMs);
    } else if (ready > 0 && (fd.revents & (POLLHUP | POLLERR))) {
        ::poll(nullptr, 0, kIdleMs);  // no one on the other side: wait, do not spin
    }
    pending_ += tester_->takeOutput(now);
    if (pending_.size() > kMaxPending) pending_.clear();
    pending_.erase(0, terminal_->writeSome(pending_));
}

}  // namespace zk::sim
