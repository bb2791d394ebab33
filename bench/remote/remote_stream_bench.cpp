// What the remote view costs the program: 8 phones (curl processes on 127.0.0.1) watch the live
// stream while the server sends the vacuum state at its update rate; the figure is the CPU time
// of this process (server, JSON, sockets) over the wall time, in percent of one core.
// Usage: bench_remote_stream [seconds]   (default 10; needs curl)
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "remote/listen_address.h"
#include "remote/remote_server.h"
#include "remote/remote_state.h"

namespace {

// The processor time of all threads of this process; the curl children are separate processes and
// do not count.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

zk::remote::RemoteState sample(int step) {
    zk::remote::RemoteState s;
    s.live = true;
    s.view = zk::remote::View::Vacuum;
    s.vacuum.sequence = static_cast<std::uint64_t>(step);
    s.vacuum.rpm = 1150 + step % 100;
    s.vacuum.referenceChannel = 1;
    s.vacuum.toleranceMbar = zk::vacuum::toleranceAt(s.vacuum.rpm);
    for (int c = 0; c < 4; ++c)
        s.vacuum.channels[c] = {true, 200 + (step + 7 * c) % 30, (step + c) % 9 - 4};
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and so becomes the minimum of 2 seconds.
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    const QString curl = QStandardPaths::findExecutable("curl");
    if (curl.isEmpty()) {
        std::fprintf(stderr, "bench_remote_stream: needs curl\n");
        return 2;
    }
    int step = 0;
    // Each state the server asks for raises step by one, which makes step the count of updates
    // used for the rate below.
    zk::remote::RemoteServer server([&] { return zk::remote::toJson(sample(++step)); });
    // Port 0 lets the system choose a free port, which is then read back for the address.
    if (!server.start(QHostAddress::LocalHost, 0)) return 1;
    const QString url =
        zk::remote::pageAddress(QHostAddress::LocalHost, server.port(), server.token())
            .replace("/?t=", "/stream?t=");
    std::vector<std::unique_ptr<QProcess>> phones;
    for (int i = 0; i < zk::remote::kMaxViewers; ++i) {
        phones.push_back(std::make_unique<QProcess>());
        phones.back()->setStandardOutputFile(QProcess::nullDevice());
        phones.back()->start(curl, {"-sN", url});
    }
    QElapsedTimer waiting;
    waiting.start();
    // The server lives on this thread, so events must be processed here for the phones to connect
    // at all; after 10 s the run gives up.
    while (server.viewerCount() < zk::remote::kMaxViewers && waiting.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (server.viewerCount() < zk::remote::kMaxViewers) {
        std::fprintf(stderr, "only %d viewers\n", server.viewerCount());
        return 1;
    }
    // Both readings start only once all viewers are connected, which keeps starting curl and
    // connecting out of the figure.
    const double cpu0 = cpuSeconds();
    const int step0 = step;
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    // The time really elapsed is the divisor, as the timer may fire late. For example, 0.05 s of
    // CPU over 10 s prints as 0.500 % and 5.0 ms per second.
    const double cpu = cpuSeconds() - cpu0, elapsed = wall.elapsed() / 1000.0;
    std::printf(
        "%d viewers, %.1f updates/s each, %llu dropped: %.3f %% of one core (%.1f ms CPU "
        "per second)\n",
        server.viewerCount(), (step - step0) / elapsed,
        static_cast<unsigned long long>(server.droppedUpdates()), 100.0 * cpu / elapsed,
        1000.0 * cpu / elapsed);
    server.stop();
    // Each curl gets up to 2 s to end by itself; destroying a QProcess that still runs kills it.
    for (auto& p : phones) p->waitForFinished(2000);
    return 0;
}
