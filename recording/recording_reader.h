#pragma once
// A recording opened for playback without loading it: one pass notes where every 256th line
// starts, and each line is read from the disk when it is asked for. A 1 GB recording needs a
// few hundred kilobytes of index; reading the line after the last one read costs no search.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recording/line_stream.h"

namespace zk::recording {

class RecordingReader {
  public:
    static constexpr std::int64_t kStride = 256;  // lines per noted line start

    RecordingReader() = default;
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    // Opens and indexes the file; false with error() when it cannot be read.
    bool open(const std::string& path);
    // Releases the file and the index.
    void close();

    bool isOpen() const { return fd_ >= 0; }
    std::int64_t lineCount() const { return count_; }
    // Line i (0 <= i < lineCount()) without its end, cut at kMaxLineBytes. False with error()
    // when the file cannot be read any more (removed, cut shorter).
    bool line(std::int64_t i, std::string& out);
    const std::string& error() const { return error_; }

  private:
    bool fail(const std::string& what, int err);
    void seek(std::int64_t i);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::int64_t count_ = 0;
    std::vector<std::uint64_t> starts_;  // start of lines 0, kStride, 2 kStride, ...
    std::string path_, error_;
    std::unique_ptr<LineStream> stream_;  // positioned before line next_
    std::int64_t next_ = 0;
};

}  // namespace zk::recording
