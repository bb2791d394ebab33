#pragma once
// A private PulseAudio sound server for tests: its own runtime folder and socket, a null sink as
// the only output, no default configuration, and ended with the test (also when the test fails
// or the test program dies). Recording the null sink's monitor with parec shows what reached the
// sink.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <vector>

namespace zk::test {

inline constexpr int kRecordRate = 48000;

class SoundServer {
  public:
    // Starts the server with the null sink `sink` as the default output and points this process
    // (and every process it starts) at it. Only one per test program: the program's sound system
    // connects once.
    SoundServer(const QString& sink);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Empty when the server runs, else why not.
    const QString& failure() const { return failure_; }
    // True when the pulseaudio program is not installed at all.
    static bool missing();

    // pactl with these arguments; its output, or empty with ok false on failure.
    QString pactl(const QStringList& arguments, bool* ok = nullptr) const;
    // A further null sink; its module number, -1 on failure.
    int addNullSink(const QString& name) const;
    bool removeModule(int module) const;
    bool makeDefault(const QString& sink) const;
    // The module that made the sink, -1 without one.
    int moduleOf(const QString& sink) const;

  private:
    QTemporaryDir dir_;
    QProcess server_;
    QString failure_;
};

// Records one sink's monitor, mono 16-bit at kRecordRate, into a file while it lives.
class Recorder {
  public:
    explicit Recorder(const QString& sink);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Waits (at most 10 s) until the recording runs; false if it does not.
    bool waitRunning();
    // Samples recorded so far.
    std::int64_t position() const;
    // Samples [from, to) of the recording (fewer when not yet recorded).
    std::vector<std::int16_t> samples(std::int64_t from, std::int64_t to) const;

  private:
    QTemporaryDir dir_;
    QString file_;
    QProcess parec_;
};

// Lets the event loop run for ms milliseconds.
void waitMs(int ms);

}  // namespace zk::test
