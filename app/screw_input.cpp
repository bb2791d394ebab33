/*
 * Reads a descriptor from the event loop, cuts the bytes into lines and runs each line as a
 * command on the simulated driver, passing non-empty answers on. The splitter is shared into the
 * handler so that its state lasts from one read to the next. The driver is held by reference and
 * must outlive the notifier, which is a child of the owner.
 */
#include "app/screw_input.h"

#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <memory>

#include "sim/line_splitter.h"
#include "sim/screw_command.h"
#include "sim/sim_driver.h"

namespace zk::app {

void readScrewCommands(int fd, zk::sim::SimDriver& driver, QObject& owner,
                       std::function<void(const std::string&)> say) {
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &owner);
    auto lines = std::make_shared<zk::sim::LineSplitter>(zk::sim::kMaxCommandBytes + 1);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [fd, notifier, lines, &driver, say = std::move(say)] {
                         char chunk[512];
                         const ssize_t n = ::read(fd, chunk, sizeof chunk);
                         // Not the end of the input: the notifier fires again once there is
                         // something to read.
                         if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
                         const auto got = n > 0 ? lines->feed({chunk, static_cast<std::size_t>(n)})
                                                : lines->finish();
                         for (const zk::sim::InputLine& line : got) {
                             const auto outcome = driver.runScrewCommand(line.text);
                             if (!outcome.message.empty()) say(outcome.message);
                         }
                         if (n > 0) return;
                         // A descriptor at its end stays readable, so an enabled notifier would
                         // fire again and again. deleteLater is used because this code runs inside
                         // the notifier's own signal.
                         notifier->setEnabled(false);  // the input ended or failed
                         notifier->deleteLater();
                     });
}

bool screwCommandsFromStandardInput() {
    return !::isatty(STDIN_FILENO);
}

}  // namespace zk::app
