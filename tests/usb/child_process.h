#pragma once
// A program started as a child process with extra environment (the emulated bus's), optionally
// as another user, its standard output and error collected.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zk::usbtest {

class ChildProcess {
  public:
    // `uid` >= 0 runs the child as that user (and its group).
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                 int uid = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int sig);
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    // What the child has written to standard output and error so far.
    std::string output();
    // Open file descriptors of the running child; -1 when it cannot be seen.
    int openFds() const;
    // CPU seconds (user + system) the child has used so far.
    double cpuSeconds() const;

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    std::string output_;
};

}  // namespace zk::usbtest
