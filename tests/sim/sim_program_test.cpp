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

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "sim_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
// The bound of a single wait, not of a whole test: each call below starts its own deadline.
constexpr auto kPatience = std::chrono::seconds(5);

// The program as a child process with its stdout on a pipe, and on request its standard input
// and its stderr too.
class SimProcess {
  public:
    // The arguments are taken by value because execv wants pointers to writable characters, which
    // point into these strings. If a pipe cannot be made, pid_ stays -1 and no child exists.
    explicit SimProcess(std::vector<std::string> arguments, bool typed = false) {
        // Pipes that are not asked for stay at -1, which the closing loops skip.
        int out[2], in[2] = {-1, -1}, err[2] = {-1, -1};
        if (pipe(out) != 0) return;
        if (typed && (pipe(in) != 0 || pipe(err) != 0)) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            if (typed) {
                dup2(in[0], STDIN_FILENO);
                dup2(err[1], STDERR_FILENO);
            }
            // After dup2 the child needs none of the original descriptors. Above all in[1] must
            // go: a write end held by the child itself would keep its standard input from ever
            // ending, and endInput() would have no effect.
            for (const int fd : {out[0], out[1], in[0], in[1], err[0], err[1]})
                if (fd >= 0) close(fd);
            std::vector<char*> argv{const_cast<char*>(ZK_SIM_PROGRAM)};
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(ZK_SIM_PROGRAM, argv.data());
            // Reached only when execv fails. _exit leaves without running the exit handlers or
            // flushing the output buffers that the child copied from the test process; 127 is the
            // shell's status for a command that was not found.
            _exit(127);
        }
        // The parent gives up its copy of the write end, so that a read reports the end once the
        // program has gone. Otherwise nextLine() would sit out its full patience after an early
        // exit.
        close(out[1]);
        stdout_ = out[0];
        if (typed) {
            close(in[0]);
            close(err[1]);
            stdin_ = in[1];
            stderr_ = err[0];
        }
    }
    ~SimProcess() {
        // A child that was already waited for must not be signalled, because its process number
        // may belong to another process by now. A running one is killed and then waited for, so
        // that no zombie stays behind.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {stdout_, stdin_, stderr_})
            if (fd >= 0) close(fd);
    }

    // The next line the program prints, or "" when none comes in time.
    std::string nextLine() { return lineFrom(stdout_, buffered_); }
    // The next line on its stderr (only when typed), or "" when none comes in time.
    std::string nextErrorLine() { return lineFrom(stderr_, bufferedErrors_); }
    // Types on its standard input (only when typed).
    bool type(const std::string& text) {
        // A single write, and a short one counts as failure; the few bytes the tests type fit into
        // an empty pipe.
        return write(stdin_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    void endInput() {
        close(stdin_);
        // Keeps the destructor from closing the same number a second time, when it might already
        // belong to another file.
        stdin_ = -1;
    }
    void signal(int number) { kill(pid_, number); }
    // Exit status after SIGTERM, or -1 when the program does not end in time.
    int terminate() {
        signal(SIGTERM);
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            // WNOHANG returns at once while the program still runs, so the loop checks about every
            // 10 ms until the deadline.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                // A program that SIGTERM simply kills gives -1 here. A test that expects 0
                // therefore demands that it catches the signal and ends by itself.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            poll(nullptr, 0, 10);
        }
        return -1;
    }

    static bool waitReadable(int fd, Clock::time_point deadline) {
        // Takes a deadline instead of a duration, so that a caller that loops over several reads
        // shares one patience among them.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // A hang-up or an error counts as readable too; the read that follows reports it with 0 or
        // -1.
        return poll(&p, 1, static_cast<int>(left.count())) > 0;
    }

  private:
    static std::string lineFrom(int fd, std::string& buffered) {
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            // Looks in the buffer before it waits, because one read may bring several lines. After
            // "a\nb\n" the first call returns "a" and keeps "b\n" for the next. An empty result
            // can also be a blank line that was really printed.
            const auto lf = buffered.find('\n');
            if (lf != std::string::npos) {
                std::string line = buffered.substr(0, lf);
                buffered.erase(0, lf + 1);
                return line;
            }
            if (fd < 0 || !waitReadable(fd, deadline)) return {};
            char chunk[256];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffered.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    int stdin_ = -1;
    int stderr_ = -1;
    bool reaped_ = false;
    std::string buffered_;
    std::string bufferedErrors_;
};

int openPort(const std::string& path) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
        termios settings{};
        tcgetattr(fd, &settings);
        // Raw mode turns off echo, line buffering and the translation of line ends. With echo on,
        // the tester's output would be sent back to it as input, and binary data in the stream
        // could be altered.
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
    // Searches all that has arrived so far, because an answer may be split over several reads and
    // other messages may come before it.
    while (received.find(answer) == std::string::npos) {
        if (!SimProcess::waitReadable(fd, deadline)) return false;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        received.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

// Reads the tester's stream until a "*MAX" message's peaks satisfy `wanted` (true) or the
// patience ends.
bool peaksBecome(int fd, const std::function<bool(const std::array<int, 4>&)>& wanted) {
    const auto deadline = Clock::now() + kPatience;
    std::string received;
    while (SimProcess::waitReadable(fd, deadline)) {
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        received.append(chunk, static_cast<std::size_t>(n));
        for (const std::string& m : zk::sim::test::messagesIn(received))
            if (zk::sim::test::tagOf(m) == "*MAX" && wanted(zk::sim::test::maxPeaks(m)))
                return true;
        // Drops the messages already judged and keeps what follows the last terminator, usually
        // the start of a message that the next read completes. The 4 is the length of "#*#*".
        const auto end = received.rfind("#*#*");
        if (end != std::string::npos) received.erase(0, end + 4);
    }
    return false;
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, so a link counts as present even when the terminal it points
    // to is gone.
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
    // Removes what an aborted run may have left, so that finding the link later proves that this
    // program made it.
    unlink(link.c_str());
    SimProcess sim({"--link", link});
    const std::string first = sim.nextLine();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(exists(link));

    // The same signal pulls the cable and plugs it in again: the first takes the link away, the
    // second brings a new terminal. The link must be seen to vanish before the second signal is
    // sent.
    sim.signal(SIGUSR1);
    const auto deadline = Clock::now() + kPatience;
    while (exists(link) && Clock::now() < deadline) poll(nullptr, 0, 10);
    EXPECT_FALSE(exists(link)) << "unplugged: the link is gone";

    sim.signal(SIGUSR1);
    const std::string second = sim.nextLine();
    ASSERT_FALSE(second.empty()) << "replugged: a new terminal is announced";
    ASSERT_TRUE(exists(link));
    // Opened through the link and not through the printed path, which shows that the link leads to
    // the new terminal.
    const int fd = openPort(link);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(exchange(fd, "M99\r", "*M100\n#*#*"));
    close(fd);

    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_FALSE(exists(link)) << "a clean end removes the link";
}

TEST(SimProgram, turnsTheEnginesScrewsAsItsCommandLineAndItsStandardInputSay) {
    SimProcess sim({"--channels", "2", "--turn", "A by -1"}, true);
    const std::string path = sim.nextLine();
    ASSERT_FALSE(path.empty());
    const int fd = openPort(path);
    ASSERT_GE(fd, 0) << path;
    ASSERT_TRUE(exchange(fd, "M11\r", "*CHON"));
    // A at -1 turn: body 1 down 4 mbar, body 2 up 4.
    const auto difference = [](int low, int high) {
        // Works on the difference between the two bodies, which doubles the effect of the screw
        // and needs no absolute peak. At -1 turn it is -4 - 4 = -8, within -11 to -5; at +2.5
        // turns it is 10 + 10 = 20, within 17 to 23.
        return [low, high](const std::array<int, 4>& p) {
            return p[0] - p[1] >= low && p[0] - p[1] <= high;
        };
    };
    EXPECT_TRUE(peaksBecome(fd, difference(-11, -5)));

    ASSERT_TRUE(sim.type("turn screw A by 3.5\n"));
    EXPECT_EQ(sim.nextErrorLine(), "zelkor2-sim: screw A: +2.50 turns from the start");
    EXPECT_TRUE(peaksBecome(fd, difference(17, 23))) << "now body 1 is 10 up, body 2 10 down";

    // One write with four finished lines and one unfinished. The unknown screw and the nonsense
    // give one message each, in order, the blank line and the remark give none, and the last line
    // has to wait for its end.
    ASSERT_TRUE(sim.type("turn screw Z by 1\nnonsense\n\n# a remark\nturn screw A by"));
    EXPECT_EQ(sim.nextErrorLine(), "zelkor2-sim: the engine has no screw \"Z\"; its screws are A");
    EXPECT_EQ(sim.nextErrorLine(),
              "zelkor2-sim: expected \"turn screw NAME by TURNS\", not \"nonsense\"");
    sim.endInput();  // the last line ends with the input
    EXPECT_EQ(sim.nextErrorLine(),
              "zelkor2-sim: expected \"turn screw NAME by TURNS\", not \"turn screw A by\"");

    EXPECT_TRUE(exchange(fd, "M99\r", "*M100\n#*#*")) << "still serving after its input ended";
    close(fd);
    EXPECT_EQ(sim.terminate(), 0);
}

TEST(SimProgram, refusesToReplaceSomethingThatIsNotALink) {
    const std::string file = ::testing::TempDir() + "zelkor2-sim-test-file";
    const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    SimProcess sim({"--link", file});
    EXPECT_EQ(sim.nextLine(), "") << "no terminal is announced";
    // The refusal must leave the user's file in place. The test removes it itself afterwards.
    EXPECT_TRUE(exists(file));
    unlink(file.c_str());
}

}  // namespace
