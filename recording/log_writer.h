#pragma once
// RecordingFile: the file a recording is written to. The window thread only hands each line
// over; a writer thread of the recording writes line + CR LF with one write and forces the file
// to the disk at most once a second and once more when the recording is closed. So the window
// never waits on the disk, and a killed program or a pulled plug loses at most the last second
// of lines. A line that fails half-way is cut off again, so the file holds whole lines only; the
// failure is kept for the window to tell.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace zk::recording {

class RecordingWriter {
  public:
    // Forces the written lines to the disk: fdatasync unless a test or a benchmark puts in
    // another step. Returns 0, or -1 with errno.
    using SyncStep = std::function<int(int fd)>;
    static constexpr std::chrono::milliseconds kSyncInterval{1000};
    // The longest close() waits for the last lines to be written and synchronised; a slower
    // disk gets them from the writer thread after close() has returned.
    static constexpr std::chrono::milliseconds kCloseWait{1000};
    // The most bytes of lines that wait for the disk: about half a minute of a full link.
    static constexpr std::size_t kMaxPending = 4u << 20;

    explicit RecordingWriter(SyncStep sync = {});
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // LOG_ON: creates the file (an existing one is replaced). False with error() when it cannot.
    bool open(const std::string& path);
    // Hands line + CR LF over to the writer thread and returns at once. False with error() when
    // no file is open or an earlier line could not be written; the file is then closed. False
    // with stalled() when kMaxPending bytes still wait for the disk: the line is dropped and the
    // recording stops, the writer thread finishing the file with the lines before it.
    bool writeLine(std::string_view line);
    // LOG_OFF: the lines handed over are written and synchronised (waiting at most kCloseWait).
    // False with error() when a line could not be written. Nothing happens when no file is open.
    bool close();

    bool isOpen() const { return job_ != nullptr; }
    const std::string& error() const { return error_; }
    // The last recording stopped because the disk did not keep up.
    bool stalled() const { return stalled_; }
    const std::string& path() const { return path_; }

  private:
    struct Job;
    void letGo();

    SyncStep sync_;
    std::shared_ptr<Job> job_;  // shared with the writer thread, which may outlive close()
    std::thread thread_;
    std::string path_;
    std::string error_;
    bool stalled_ = false;
};

}  // namespace zk::recording
