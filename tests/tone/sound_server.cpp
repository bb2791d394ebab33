/*
 * Runs a private PulseAudio server with a null sink and records what is played into it, so that
 * sound can be tested without hardware. The constructor points the whole process's environment at
 * a temporary folder, starts the server and waits until it answers; the pactl calls and recorders
 * that follow inherit that environment. The recorder lets parec write the sink's monitor to a file
 * and reads sample ranges back from it. A server must therefore be up before a recorder is
 * created.
 */
#include "sound_server.h"

#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cstring>

namespace zk::test {

namespace {
// A child that outlives a crashed test program would hold the socket: it ends with its parent.
void endWithParent(QProcess& p) {
    // Runs in the child between fork and exec, so it has to be set before start(). Linux ties this
    // signal to the thread that started the child: if that thread ends earlier, the child ends
    // too.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Asks politely first and kills after 3 s. A process that is not running is left alone, so a
// second call does no harm.
void end(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}
}  // namespace

// Keeps the event loop turning during the wait, so timers and process notifications still arrive;
// the short sleep keeps it from using a full processor core.
void waitMs(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

bool SoundServer::missing() {
    return QStandardPaths::findExecutable("pulseaudio").isEmpty();
}

// Reports trouble through failure_ instead of throwing. The environment changes stay in force
// after the object is gone.
SoundServer::SoundServer(const QString& sink) {
    if (missing()) {
        failure_ = "pulseaudio is not installed";
        return;
    }
    if (!dir_.isValid()) {
        failure_ = "no temporary folder";
        return;
    }
    const QString root = dir_.path();
    for (const char* sub : {"home", "runtime", "state"}) QDir(root).mkpath(sub);
    const QString socket = root + "/runtime/native";
    // The server and its clients see nothing of the user's or the system's sound set-up.
    QFile client(root + "/client.conf");
    // Without this, a client that finds no server could start one of its own.
    if (client.open(QIODevice::WriteOnly)) client.write("autospawn = no\n");
    client.close();
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/home").toUtf8());
    qputenv("PULSE_RUNTIME_PATH", (root + "/runtime").toUtf8());
    qputenv("PULSE_STATE_PATH", (root + "/state").toUtf8());
    qputenv("PULSE_CLIENTCONFIG", (root + "/client.conf").toUtf8());
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    qunsetenv("PIPEWIRE_RUNTIME_DIR");

    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    endWithParent(server_);
    // With -n the default script is skipped, so only the two modules named here are loaded. The
    // negative idle time keeps the server up while no client is connected.
    server_.start("pulseaudio",
                  {"-n", "--daemonize=no", "--system=no", "--exit-idle-time=-1",
                   "--use-pid-file=no", "--log-target=stderr", "--log-level=error", "-L",
                   "module-native-protocol-unix auth-anonymous=1 socket=" + socket, "-L",
                   "module-null-sink sink_name=" + sink + " rate=" + QString::number(kRecordRate)});
    if (!server_.waitForStarted(5000)) {
        failure_ = "pulseaudio does not start: " + server_.errorString();
        return;
    }
    // Up when it answers; at most 10 s.
    for (int tries = 0; tries < 100; ++tries) {
        bool ok = false;
        const QString info = pactl({"info"}, &ok);
        // A started process may not listen yet, so only an answer that names our sink as the
        // default counts as ready.
        if (ok && info.contains("Default Sink: " + sink)) return;
        if (server_.state() == QProcess::NotRunning) break;
        QThread::msleep(100);
    }
    failure_ = "pulseaudio does not answer on " + socket;
    end(server_);
}

SoundServer::~SoundServer() {
    end(server_);
}

// Success means that pactl finished within 5 s with exit code 0. Some commands print nothing, so
// an empty result alone does not tell failure from success; ok does.
QString SoundServer::pactl(const QStringList& arguments, bool* ok) const {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("pactl", arguments);
    const bool done = p.waitForFinished(5000);
    if (!done) {
        p.kill();
        p.waitForFinished(1000);
    }
    const bool fine = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = fine;
    return fine ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

int SoundServer::addNullSink(const QString& name) const {
    bool ok = false;
    // On success pactl prints the new module's index, which is the number removeModule() takes.
    const QString module = pactl({"load-module", "module-null-sink", "sink_name=" + name,
                                  "rate=" + QString::number(kRecordRate)},
                                 &ok);
    return ok ? module.trimmed().toInt() : -1;
}

bool SoundServer::removeModule(int module) const {
    bool ok = false;
    pactl({"unload-module", QString::number(module)}, &ok);
    return ok;
}

bool SoundServer::makeDefault(const QString& sink) const {
    bool ok = false;
    pactl({"set-default-sink", sink}, &ok);
    return ok;
}

int SoundServer::moduleOf(const QString& sink) const {
    // One module a line: index, name, arguments; the null sink by its sink_name argument.
    const QString modules = pactl({"list", "short", "modules"});
    for (const QString& line : modules.split('\n')) {
        const QStringList fields = line.split('\t');
        // The arguments are compared as whole words, so looking for "a" does not find a sink
        // called "ab". A failed listing is empty and ends in -1.
        if (fields.size() >= 3 && fields[1] == "module-null-sink" &&
            fields[2].split(' ').contains("sink_name=" + sink))
            return fields[0].toInt();
    }
    return -1;
}

// Only launches parec; call waitRunning() before relying on positions.
Recorder::Recorder(const QString& sink) {
    file_ = dir_.path() + "/monitor.raw";
    parec_.setStandardOutputFile(file_);
    parec_.setStandardErrorFile(QProcess::nullDevice());
    endWithParent(parec_);
    parec_.start("parec",
                 {"--device=" + sink + ".monitor", "--raw", "--format=s16le",
                  "--rate=" + QString::number(kRecordRate), "--channels=1", "--latency-msec=20"});
}

Recorder::~Recorder() {
    end(parec_);
}

bool Recorder::waitRunning() {
    if (!parec_.waitForStarted(5000)) return false;
    for (int tries = 0; tries < 200; ++tries) {
        // A tenth of a second of samples in the file proves that data flows, which a started
        // process alone does not.
        if (position() >= kRecordRate / 10) return true;
        if (parec_.state() == QProcess::NotRunning) return false;
        waitMs(50);
    }
    return false;
}

std::int64_t Recorder::position() const {
    // Two bytes make one mono sample; a half-written one is rounded away, and a file not there yet
    // counts as 0.
    return QFileInfo(file_).size() / 2;
}

// Returns the samples from the first position up to, but not including, the second: 100 to 150
// reads 100 bytes from byte 200. A range past the recording's end comes back shorter, an invalid
// one empty.
std::vector<std::int16_t> Recorder::samples(std::int64_t from, std::int64_t to) const {
    std::vector<std::int16_t> out;
    QFile f(file_);
    if (from < 0 || to <= from || !f.open(QIODevice::ReadOnly) || !f.seek(from * 2)) return out;
    const QByteArray bytes = f.read((to - from) * 2);
    out.resize(static_cast<std::size_t>(bytes.size() / 2));
    std::memcpy(out.data(), bytes.constData(), out.size() * 2);
    return out;
}

}  // namespace zk::test
