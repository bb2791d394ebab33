#pragma once
// RecordingFile: the file a recording is written to. Each line goes to the disk whole: line and
// CR LF in one write, then synchronised, so a crash or a pulled plug loses at most the line
// being written. A line that fails half-way is cut off again, so the file holds whole lines only.
#include <cstdint>
#include <string>
#include <string_view>

namespace zk::recording {

class RecordingWriter {
  public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // LOG_ON: creates the file (an existing one is replaced). False with error() when it cannot.
    bool open(const std::string& path);
    // Appends line + CR LF. False with error() when it cannot; the file is then closed.
    bool writeLine(std::string_view line);
    // LOG_OFF: nothing happens when no file is open.
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

  private:
    bool fail(const char* what);

    int fd_ = -1;
    std::uint64_t size_ = 0;  // bytes of whole lines written
    std::string path_;
    std::string error_;
    std::string buffer_;  // line + CR LF, reused
};

}  // namespace zk::recording
