#pragma once
// Reads the lines of a file range in order without loading the file: any of CR LF, CR or LF ends
// a line, a last line without an end is read too, and a final line end adds no empty line.
// A line longer than kMaxLineBytes is cut to that length (the rest of it is skipped).
#include <cstdint>
#include <memory>
#include <string_view>

namespace zk::recording {

inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

class LineStream {
  public:
    // Reads [start, end) of the open file descriptor fd with a buffer of bufferBytes (at least
    // kMaxLineBytes + 1), or of the range's size when that is smaller. The descriptor stays the
    // caller's.
    LineStream(int fd, std::uint64_t start, std::uint64_t end, std::size_t bufferBytes);

    // The next line without its end, valid until the next call; false at the end of the range
    // or when reading failed (failed() tells).
    bool next(std::string_view& line);
    // Offset in the file of the line last returned by next().
    std::uint64_t lineStart() const { return line_start_; }
    // Offset in the file where the next line would start.
    std::uint64_t position() const { return file_pos_ + begin_; }
    bool failed() const { return failed_; }
    int error() const { return errno_; }

  private:
    bool fill();
    bool ensureData();
    std::size_t findEnd();
    void consumeEnd(std::size_t stop);

    int fd_;
    std::uint64_t end_;
    std::uint64_t file_pos_;  // file offset of buf_[0]
    std::size_t capacity_;
    std::unique_ptr<char[]> buf_;  // left uninitialised: only the bytes read are looked at
    std::size_t begin_ = 0, size_ = 0;
    std::size_t lf_ = 0, cr_ = 0;  // cached search results at or after begin_
    bool cache_valid_ = false;
    bool pending_cr_ = false;  // the last line ended with a CR at the end of the buffer
    bool skipping_ = false;    // the rest of a line longer than kMaxLineBytes is skipped
    bool failed_ = false;
    int errno_ = 0;
    std::uint64_t line_start_ = 0;
};

}  // namespace zk::recording
