#pragma once
// The file a fuzz input is put into when the code under test reads a path: made once, kept
// open and held in memory, reached by its /proc/self/fd name. A scratch file on the disk would
// cost a write-back on every close after it was cut short, which slowed targets to a crawl.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zk::fuzz {

class MemoryFile {
  public:
    explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)), name_(name) {
        if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the content with the bytes; a run that cannot keep a file stops at once rather
    // than fuzz nothing.
    void put(const std::uint8_t* data, std::size_t size) {
        std::size_t done = 0;
        bool ok = fd_ >= 0 && ::ftruncate(fd_, 0) == 0;
        while (ok && done < size) {
            const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            ok = n > 0;
            if (ok) done += static_cast<std::size_t>(n);
        }
        if (!ok) {
            std::perror(name_);
            std::abort();
        }
    }
    const std::string& path() const { return path_; }

  private:
    int fd_;
    const char* name_;
    std::string path_;
};

}  // namespace zk::fuzz
