// Runs zelkor2-sim as the user would and talks to it through its pseudo-terminal. Every wait
// is bounded so a broken program fails the test instead of hanging it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);

// The program as a child process with its stdout on a pipe.
class SimProcess {
  public:
    explicit SimProcess(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(ZK_SIM_PROGRAM)};
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(ZK_SIM_PROGRAM, argv.data());
            _exit(127);
        }
        close(out[1]);
        stdout_ = out[0];
    }
    ~SimProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) close(stdout_);
    }

    // The next line the program prints, or "" when none comes in time.
    std::string nextLine() {
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            const auto lf = buffered_.find('\n');
            if (lf != std::string::npos) {
                std::string line = buffered_.substr(0, lf);
                buffered_.erase(0, lf + 1);
                return line;
            }
            if (!waitReadable(stdout_, deadline)) return {};
            char chunk[256];
            const ssize_t n = read(stdout_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffered_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void signal(int number) { kill(pid_, number); }
    // Exit status after SIGTERM, or -1 when the program does not end in time.
    int terminate() {
        signal(SIGTERM);
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            poll(nullptr, 0, 10);
        }
        return -1;
    }

    static bool waitReadable(int fd, Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, static_cast<int>(left.count())) > 0;
    }

  private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool reaped_ = false;
    std::string buffered_;
};

int openPort(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
        termios settings{};
        tcgetattr(fd, &settings);
        cfmakeraw(&settings);
        tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

// Writes a command line and reads until `answer` has arrived (true) or the patience ends.
bool exchange(int fd, const std::string& line, const std::string& answer) {
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
    const auto deadline = Clock::now() + kPatience;
    std::string received;
    while (received.find(answer) == std::string::npos) {
        if (!SimProcess::waitReadable(fd, deadline)) return false;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        received.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

TEST(SimProgram, answersTheMainMenuRequestOnItsTerminal) {
    SimProcess sim({});
    const std::string path = sim.nextLine();
    ASSERT_FALSE(path.empty());
    const int fd = openPort(path);
    ASSERT_GE(fd, 0) << path;
    EXPECT_TRUE(exchange(fd, "M99\r", "*M100\n#*#*"));
    close(fd);

    // The program may close and reopen its port; the tester is still there.
    const int again = openPort(path);
    ASSERT_GE(again, 0);
    EXPECT_TRUE(exchange(again, "ON1\r", "*ON1\nV2.3\n07.11.2026\n#*#*"));
    close(again);
    EXPECT_EQ(sim.terminate(), 0);
}

TEST(SimProgram, pulledCableTakesTheLinkAwayAndReplugBringsItBack) {
    const std::string link = ::testing::TempDir() + "zelkor2-sim-test-link";
    unlink(link.c_str());
    SimProcess sim({"--link", link});
    const std::string first = sim.nextLine();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(exists(link));

    sim.signal(SIGUSR1);
    const auto deadline = Clock::now() + kPatience;
    while (exists(link) && Clock::now() < deadline) poll(nullptr, 0, 10);
    EXPECT_FALSE(exists(link)) << "unplugged: the link is gone";

    sim.signal(SIGUSR1);
    const std::string second = sim.nextLine();
    ASSERT_FALSE(second.empty()) << "replugged: a new terminal is announced";
    ASSERT_TRUE(exists(link));
    const int fd = openPort(link);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(exchange(fd, "M99\r", "*M100\n#*#*"));
    close(fd);

    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_FALSE(exists(link)) << "a clean end removes the link";
}

TEST(SimProgram, refusesToReplaceSomethingThatIsNotALink) {
    const std::string file = ::testing::TempDir() + "zelkor2-sim-test-file";
    const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    SimProcess sim({"--link", file});
    EXPECT_EQ(sim.nextLine(), "") << "no terminal is announced";
    EXPECT_TRUE(exists(file));
    unlink(file.c_str());
}

}  // namespace
