/*
 * Checks the file kind by name, opens it, then checks the descriptor itself, since the name may
 * point elsewhere by then. On success the caller owns the descriptor and must close it; each
 * refusal returns fd -1 with a reason.
 */
#include "recording/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zk::recording {

namespace {
RegularFile refused(std::string failure, int fd = -1) {
    if (fd >= 0) ::close(fd);
    return {-1, 0, std::move(failure)};
}
std::string because(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}
}  // namespace

RegularFile openRegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refused(because("cannot be opened", errno));
    if (!S_ISREG(st.st_mode)) return refused("is not a file");
    // Non-blocking in case the name was swapped for a FIFO in between; checked once more below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refused(because("cannot be opened", errno));
    // The errno text is built before refused closes the descriptor, so close cannot change the
    // reported cause.
    if (::fstat(fd, &st) != 0) return refused(because("cannot be read", errno), fd);
    if (!S_ISREG(st.st_mode)) return refused("is not a file", fd);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return {fd, static_cast<std::uint64_t>(st.st_size), {}};
}

}  // namespace zk::recording
