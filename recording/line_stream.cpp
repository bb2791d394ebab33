#include "recording/line_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zk::recording {

LineStream::LineStream(int fd, std::uint64_t start, std::uint64_t end, std::size_t bufferBytes)
    : fd_(fd),
      end_(std::max(start, end)),
      file_pos_(start),
      capacity_(static_cast<std::size_t>(
          std::min<std::uint64_t>(std::max(bufferBytes, kMaxLineBytes + 1), end_ - start + 1))),
      buf_(new char[capacity_]) {}

// Moves the unread tail to the front and reads more; false when nothing more came.
bool LineStream::fill() {
    if (failed_ || file_pos_ + size_ >= end_) return false;
    if (begin_ > 0) {
        std::memmove(buf_.get(), buf_.get() + begin_, size_ - begin_);
        file_pos_ += begin_;
        size_ -= begin_;
        begin_ = 0;
    }
    cache_valid_ = false;
    const std::uint64_t at = file_pos_ + size_;
    if (size_ == capacity_) return false;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(capacity_ - size_, end_ - at));
    for (;;) {
        const ssize_t n = ::pread(fd_, buf_.get() + size_, want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The file got shorter than it was when the range was taken, or cannot be read.
            failed_ = true;
            errno_ = n < 0 ? errno : EIO;
            return false;
        }
        size_ += static_cast<std::size_t>(n);
        return true;
    }
}

bool LineStream::ensureData() {
    return begin_ < size_ || fill();
}

// Position in buf_ of the first CR or LF at or after begin_, size_ when there is none.
std::size_t LineStream::findEnd() {
    auto search = [this](char c) {
        const void* hit = std::memchr(buf_.get() + begin_, c, size_ - begin_);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buf_.get()) : size_;
    };
    if (!cache_valid_) {
        lf_ = search('\n');
        cr_ = search('\r');
        cache_valid_ = true;
    }
    if (lf_ < begin_) lf_ = search('\n');
    if (cr_ < begin_) cr_ = search('\r');
    return std::min(lf_, cr_);
}

void LineStream::consumeEnd(std::size_t stop) {
    const bool cr = buf_[stop] == '\r';
    begin_ = stop + 1;
    if (!cr) return;
    if (begin_ < size_) {
        if (buf_[begin_] == '\n') ++begin_;
    } else {
        pending_cr_ = true;  // an LF at the start of the next read still belongs to this end
    }
}

bool LineStream::next(std::string_view& line) {
    for (;;) {
        if (!ensureData()) return false;
        if (pending_cr_) {
            pending_cr_ = false;
            if (buf_[begin_] == '\n') ++begin_;
            continue;
        }
        if (!skipping_) break;
        const std::size_t stop = findEnd();
        if (stop == size_) {
            begin_ = size_;
            continue;
        }
        consumeEnd(stop);
        skipping_ = false;
    }
    line_start_ = file_pos_ + begin_;
    std::size_t stop = findEnd();
    while (stop == size_ && size_ - begin_ <= kMaxLineBytes && fill()) stop = findEnd();
    if (failed_) return false;
    const std::size_t length = std::min(stop - begin_, kMaxLineBytes);
    line = std::string_view(buf_.get() + begin_, length);
    if (stop < size_) {
        consumeEnd(stop);
    } else if (size_ - begin_ > kMaxLineBytes) {
        skipping_ = true;  // cut: the rest of this line is skipped on the next call
        begin_ += length;
    } else {
        begin_ = size_;  // the last line, without an end
    }
    return true;
}

}  // namespace zk::recording
