#include "link/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace zk {
namespace {

constexpr int kHighestNice = -20;

id_t threadId() {
    return static_cast<id_t>(::syscall(SYS_gettid));
}

}  // namespace

int threadNiceValue() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, threadId());
}

// On Linux a nice value set for a thread id applies to that thread alone. The limits
// (RLIMIT_NICE, CAP_SYS_NICE) decide how far it may go: the first value granted is the highest.
int raiseThreadPriority() {
    const int current = threadNiceValue();
    for (int nice = kHighestNice; nice < current; ++nice) {
        if (::setpriority(PRIO_PROCESS, threadId(), nice) == 0) break;
    }
    return threadNiceValue();
}

}  // namespace zk
