// Lines piped to the program with --simulate turn the simulated engine's screws: each answered
// or refused in one line, the last line taken when the input ends, and the watch gone then.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include "app/screw_input.h"
#include "sim/sim_driver.h"

namespace {

TEST(ScrewInput, PipedLinesTurnTheSimulatedScrewsUntilTheInputEnds) {
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are locals declared before it.
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    zk::sim::Options options;
    options.channels = 4;
    zk::sim::SimDriver driver(options);
    QObject owner;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::vector<std::string> said;
    zk::app::readScrewCommands(pipeEnds[0], driver, owner,
                               [&said](const std::string& text) { said.push_back(text); });

    // Four lines but three answers: the empty line is passed over in silence. The last line has no
    // newline, so it can be taken only once the input ends.
    const std::string typed = "turn screw A by 1\nturn screw Q by 1\n\nturn screw C by -0.5";
    ASSERT_EQ(::write(pipeEnds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(pipeEnds[1]);
    const QDeadlineTimer patience(5000);
    while (!owner.findChildren<QSocketNotifier*>().isEmpty() && !patience.hasExpired()) {
        // Waits at most 50 ms at a time, so the five-second limit is looked at even when no event
        // arrives.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Outside a running event loop processEvents leaves objects marked by deleteLater alive; a
        // notifier released that way would stay among the owner's children until the time ran out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ::close(pipeEnds[0]);

    EXPECT_EQ(said, (std::vector<std::string>{
                        "screw A: +1.00 turns from the start",
                        "the engine has no screw \"Q\"; its screws are A, B, C",
                        "screw C: -0.50 turns from the start",
                    }));
    EXPECT_EQ(driver.screwTurns("A"), 1.0);
    EXPECT_EQ(driver.screwTurns("C"), -0.5);
    EXPECT_TRUE(owner.findChildren<QSocketNotifier*>().isEmpty())
        << "the watch ends with the input";
}

}  // namespace
