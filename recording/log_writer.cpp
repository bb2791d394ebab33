#include "recording/log_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace zk::recording {

using Clock = std::chrono::steady_clock;

// What the window thread and the writer thread share; everything under lock.
struct RecordingWriter::Job {
    std::mutex lock;
    std::condition_variable wake;      // lines handed over, or closing
    std::condition_variable finished;  // the writer thread is done with the file
    std::string pending;               // whole lines with their CR LF, not yet written
    std::vector<std::size_t> lengths;  // of each line in pending
    bool closing = false;
    bool done = false;
    std::string error;  // set when a line could not be written; the file is then closed
};

namespace {

// One write per line at the end of the whole lines; a line that fails half-way is cut off.
bool writeWhole(int fd, const char* line, std::size_t length, std::uint64_t& size) {
    std::size_t written = 0;
    while (written < length) {
        const ssize_t n =
            ::pwrite(fd, line + written, length - written, static_cast<off_t>(size + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            const int saved = errno;
            [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(size));
            errno = saved;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    size += length;
    return true;
}

// A file system that cannot synchronise (a pipe, a read-only mount) is written unsynchronised.
bool synced(const RecordingWriter::SyncStep& sync, int fd) {
    return sync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

class Writer {
  public:
    Writer(int fd, std::string path, RecordingWriter::SyncStep sync)
        : fd_(fd), path_(std::move(path)), sync_(std::move(sync)) {}

    template <class Job>
    void run(Job& job) {
        std::unique_lock<std::mutex> lock(job.lock);
        for (;;) {
            const auto ready = [&] { return !job.pending.empty() || job.closing; };
            if (unsynced_)
                job.wake.wait_until(lock, last_sync_ + RecordingWriter::kSyncInterval, ready);
            else
                job.wake.wait(lock, ready);
            batch_.swap(job.pending);
            lengths_.swap(job.lengths);
            const bool closing = job.closing;
            lock.unlock();
            const bool ok = writeBatch() && syncWhenDue(closing);
            lock.lock();
            if (!ok) job.error = path_ + " cannot be written: " + std::strerror(errno_);
            if (!ok || closing) break;
        }
        ::close(fd_);
        job.done = true;
        job.finished.notify_all();
    }

  private:
    bool writeBatch() {
        std::size_t at = 0;
        for (const std::size_t length : lengths_) {
            if (!writeWhole(fd_, batch_.data() + at, length, size_)) return failed();
            at += length;
            unsynced_ = true;
        }
        batch_.clear();
        lengths_.clear();
        return true;
    }

    bool syncWhenDue(bool closing) {
        const auto now = Clock::now();
        if (!unsynced_ || (!closing && now - last_sync_ < RecordingWriter::kSyncInterval))
            return true;
        if (!synced(sync_, fd_)) return failed();
        unsynced_ = false;
        last_sync_ = now;
        return true;
    }

    bool failed() {
        errno_ = errno;
        return false;
    }

    int fd_;
    std::string path_;
    RecordingWriter::SyncStep sync_;
    std::string batch_;
    std::vector<std::size_t> lengths_;
    std::uint64_t size_ = 0;  // bytes of whole lines written
    bool unsynced_ = false;
    Clock::time_point last_sync_ = Clock::now();
    int errno_ = 0;
};

}  // namespace

RecordingWriter::RecordingWriter(SyncStep sync) : sync_(std::move(sync)) {
    if (!sync_) sync_ = [](int fd) { return ::fdatasync(fd); };
}

RecordingWriter::~RecordingWriter() {
    close();
}

bool RecordingWriter::open(const std::string& path) {
    close();
    path_ = path;
    error_.clear();
    stalled_ = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = path_ + " cannot be created: " + std::strerror(errno);
        return false;
    }
    job_ = std::make_shared<Job>();
    thread_ = std::thread(
        [job = job_, writer = Writer(fd, path_, sync_)]() mutable { writer.run(*job); });
    return true;
}

bool RecordingWriter::writeLine(std::string_view line) {
    if (!job_) return false;
    {
        std::lock_guard<std::mutex> lock(job_->lock);
        if (job_->error.empty() && job_->pending.size() + line.size() + 2 > kMaxPending) {
            // The disk has not taken the lines of many seconds: stop here rather than hold
            // more and more of them. Whatever waits is still written by the writer thread.
            job_->closing = true;
            job_->wake.notify_one();
            stalled_ = true;
            error_ = path_ +
                     ": the disk does not keep up, the recording was stopped; every line "
                     "recorded until then is kept";
        } else if (job_->error.empty()) {
            job_->pending.append(line).append("\r\n");
            job_->lengths.push_back(line.size() + 2);
            job_->wake.notify_one();
            return true;
        }
    }
    if (stalled_)
        letGo();
    else
        close();
    return false;
}

// The writer thread finishes the file on its own; the window does not wait for a stalled disk.
void RecordingWriter::letGo() {
    thread_.detach();
    job_.reset();
}

bool RecordingWriter::close() {
    if (!job_) return true;
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(job_->lock);
        job_->closing = true;
        job_->wake.notify_one();
        done = job_->finished.wait_for(lock, kCloseWait, [&] { return job_->done; });
        if (!job_->error.empty()) error_ = job_->error;
    }
    // A disk slower than kCloseWait: the writer thread finishes the file on its own.
    if (done) {
        thread_.join();
        job_.reset();
    } else {
        letGo();
    }
    return error_.empty();
}

}  // namespace zk::recording
