/*
 * Opens a master and slave descriptor pair, moves bytes through the non-blocking master and keeps
 * a symlink to the slave's path. PseudoTerminal::open() hands both descriptors to an object only
 * after each step has succeeded, and the destructor then closes them. SlaveLink remembers the
 * target it linked; an empty target tells remove() there is nothing to undo.
 */
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zk::sim {
namespace {

// Reads errno, so it has to run before a close() or another call can overwrite it.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool makeRaw(int fd) {
    termios settings{};
    // Starts from the current settings because cfmakeraw() changes only some fields. Without raw
    // mode the terminal would echo input and translate line ends.
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    cfsetispeed(&settings, B500000);
    cfsetospeed(&settings, B500000);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::open(std::string& error) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0) {
        error = systemError("posix_openpt");
        return nullptr;
    }
    char name[256] = {};
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        error = systemError("preparing the pseudo-terminal");
        ::close(master);
        return nullptr;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0 || !makeRaw(slave)) {
        error = systemError("opening the terminal side");
        if (slave >= 0) ::close(slave);
        ::close(master);
        return nullptr;
    }
    return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(master, slave, name));
}

PseudoTerminal::PseudoTerminal(int master, int slave, std::string slavePath)
    : master_(master), slave_(slave), slavePath_(std::move(slavePath)) {}

PseudoTerminal::~PseudoTerminal() {
    ::close(slave_);
    ::close(master_);
}

bool PseudoTerminal::readAvailable(std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Drained is the normal end. A read of 0 or another error gives false, but bytes gathered
        // before it stay in `out`.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

std::size_t PseudoTerminal::writeSome(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // full (EAGAIN) or nobody listening: the rest waits or is dropped
        }
    }
    return done;
}

bool SlaveLink::create(const std::string& target, std::string& error) {
    struct stat info {};
    // lstat() looks at the link itself, so a link whose old target is gone is still found and
    // replaced.
    if (::lstat(path_.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) {
            error = path_ + " exists and is not a symlink; not replacing it";
            return false;
        }
        ::unlink(path_.c_str());
    }
    if (::symlink(target.c_str(), path_.c_str()) != 0) {
        error = systemError(("symlink " + path_).c_str());
        return false;
    }
    target_ = target;
    return true;
}

void SlaveLink::remove() {
    if (target_.empty()) return;
    char current[4096];
    const ssize_t n = ::readlink(path_.c_str(), current, sizeof current - 1);
    // readlink() adds no terminator, so its count bounds the text. A link that meanwhile points
    // elsewhere stays.
    if (n >= 0 && std::string_view(current, static_cast<std::size_t>(n)) == target_) {
        ::unlink(path_.c_str());
    }
    target_.clear();
}

}  // namespace zk::sim
