/*
 * Gives access to a recording's lines by number, using a sparse index of line starts built in one
 * pass by open. A single LineStream is kept positioned before line next_, so reading in order just
 * continues, while any other line number makes seek build a new stream at the nearest indexed
 * start.
 */
#include "recording/recording_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "recording/regular_file.h"

namespace zk::recording {
namespace {
constexpr std::size_t kIndexBuffer = 1 << 20;
constexpr std::size_t kLineBuffer = kMaxLineBytes + 4096;
}  // namespace

RecordingReader::~RecordingReader() {
    close();
}

bool RecordingReader::fail(const std::string& what, int err) {
    error_ = path_ + ": " + what + (err ? std::string(": ") + std::strerror(err) : std::string());
    // Closing keeps path_ and error_, so the message outlives the file.
    close();
    return false;
}

bool RecordingReader::open(const std::string& path) {
    close();
    path_ = path;
    error_.clear();
    RegularFile file = openRegularFile(path);
    if (file.fd < 0) return fail(file.failure, 0);
    fd_ = file.fd;
    size_ = file.size;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    LineStream scan(fd_, 0, size_, kIndexBuffer);
    std::string_view line;
    std::int64_t count = 0;
    while (scan.next(line)) {
        if (count % kStride == 0) starts_.push_back(scan.lineStart());
        ++count;
    }
    if (scan.failed()) return fail("cannot be read", scan.error());
    count_ = count;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
    return true;
}

void RecordingReader::close() {
    stream_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    count_ = 0;
    next_ = 0;
    starts_.clear();
    starts_.shrink_to_fit();
}

// Positions the stream before line i: from the nearest noted start, skipping up to
// kStride - 1 lines.
void RecordingReader::seek(std::int64_t i) {
    const std::int64_t base = i / kStride;
    stream_ = std::make_unique<LineStream>(fd_, starts_[static_cast<std::size_t>(base)], size_,
                                           kLineBuffer);
    next_ = base * kStride;
    std::string_view skipped;
    while (next_ < i && stream_->next(skipped)) ++next_;
}

bool RecordingReader::line(std::int64_t i, std::string& out) {
    if (fd_ < 0 || i < 0 || i >= count_) return false;
    if (!stream_ || next_ != i) seek(i);
    std::string_view text;
    if (next_ != i || !stream_->next(text)) {
        const int err = stream_->failed() ? stream_->error() : EIO;
        // A LineStream that failed stays failed, so it is dropped and the next call seeks with a
        // fresh one.
        stream_.reset();
        error_ = path_ + ": cannot be read any more: " + std::strerror(err);
        return false;
    }
    ++next_;
    out.assign(text);
    return true;
}

}  // namespace zk::recording
