#pragma once
// The far side of a pseudo-terminal standing in for the tester: the test holds the master, the
// driver opens the slave through a symbolic link that can vanish and come back.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QString>
#include <string>
#include <string_view>

namespace zk::test {

class PseudoTerminal {
  public:
    explicit PseudoTerminal(const QString& link) : link_(link.toStdString()) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        ::unlink(link_.c_str());
        ok_ = ::symlink(ptsname(master_), link_.c_str()) == 0;
    }
    ~PseudoTerminal() { hangUp(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return ok_; }
    int fd() const { return master_; }
    // Writes all of `bytes`; false when the terminal refuses.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n <= 0) return false;
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    }
    // What the driver wrote within about `waitMs` (returns early once `wanted` bytes came).
    std::string receive(std::size_t wanted, int waitMs = 2000) {
        std::string got;
        for (int waited = 0; waited < waitMs && got.size() < wanted; waited += 10) {
            pollfd fd{master_, POLLIN, 0};
            if (::poll(&fd, 1, 10) <= 0) continue;
            char chunk[512];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n > 0) got.append(chunk, std::size_t(n));
        }
        return got;
    }
    void hangUp() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
        ::unlink(link_.c_str());
    }

  private:
    std::string link_;
    int master_ = -1;
    bool ok_ = false;
};

}  // namespace zk::test
