#include "recording/log_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zk::recording {

RecordingWriter::~RecordingWriter() {
    close();
}

bool RecordingWriter::open(const std::string& path) {
    close();
    path_ = path;
    error_.clear();
    size_ = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return fail("cannot be created");
    return true;
}

bool RecordingWriter::writeLine(std::string_view line) {
    if (fd_ < 0) return false;
    buffer_.assign(line);
    buffer_ += "\r\n";
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done,
                                   static_cast<off_t>(size_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            const int saved = errno;
            [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(size_));
            errno = saved;
            return fail("cannot be written");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        return fail("cannot be written");
    }
    size_ += buffer_.size();
    return true;
}

void RecordingWriter::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool RecordingWriter::fail(const char* what) {
    error_ = path_ + " " + what + ": " + std::strerror(errno);
    close();
    return false;
}

}  // namespace zk::recording
