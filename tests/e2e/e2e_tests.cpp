// The real program against the simulated tester on a pseudo-terminal: what the tester hears.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Starts the simulator and the program as separate processes and judges the program by its exit
// code and by the lines read from a pipe. In the two session tests the simulator must come up
// first, because the program opens the terminal link it creates. Those tests then wait for the
// logged commands in turn, send signals to either process, and remove their temporary directory
// last. The two option tests need no simulator and read the program's own output. Reading consumes
// lines, so the order of the waits is part of what is tested.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A child process whose standard output we read line by line.
class Child {
  public:
    // Started by path, without a search through PATH. Both failures leave pid_ at -1, so callers
    // check started() before they signal or wait.
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
        int out[2];
        // Without a pipe nothing is spawned; pid_ and fd_ keep their -1 and the destructor has
        // nothing to do.
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard output goes into the pipe; standard error stays that of the test run.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
        for (const auto& e : extraEnv) envStrings.push_back(e);
        std::vector<char*> envp;
        // The pointers are taken only once envStrings is complete, since a growing vector moves
        // its strings and would leave earlier pointers dangling.
        for (auto& e : envStrings) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent keeps just the read end. With its own write end closed, read() can report the
        // end of output once the child is gone.
        fd_ = out[0];
    }
    ~Child() {
        // A child that waitExit has already reaped must not be signalled, since its process number
        // may belong to another process by now. One still running is killed and reaped, so a
        // failed assertion leaves no process behind.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    bool started() const { return pid_ > 0; }
    void signal(int sig) { ::kill(pid_, sig); }

    // The next line of output, or nothing when none comes before the deadline.
    std::optional<std::string> readLine(Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The remainder is cut to whole milliseconds, so less than one counts as expired. This
            // also keeps a negative timeout, which would wait forever, from reaching poll().
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            // A timeout or an interrupted poll goes round again, and the deadline check above
            // decides whether to give up.
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char chunk[512];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            // End of output and a read error both end the wait early, without using up the
            // timeout.
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, size_t(n));
        }
    }

    // The next line that starts with `prefix`, with the time it arrived.
    std::optional<std::pair<std::string, Clock::time_point>> waitFor(const std::string& prefix,
                                                                     Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            auto line = readLine(deadline - Clock::now());
            if (!line) break;
            // rfind with position 0 can match only at the start of the line, so a prefix further
            // along does not count.
            if (line->rfind(prefix, 0) == 0) return std::make_pair(*line, Clock::now());
        }
        return std::nullopt;
    }

    // Polls every 20 ms and gives the exit code, -1 when a signal ended the child, or nothing when
    // time runs out. The tests can thus tell a clean exit from a kill. After a success the child
    // is reaped, and a second call would find nothing.
    std::optional<int> waitExit(Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

// The simulator's clock in a line logged with --log-times ("< VER @1234"), -1 without one.
long receivedAt(const std::string& line) {
    // The last " @" counts, and the two characters are skipped: in "< VER @1234" it is found at 5,
    // so the number is read from 7.
    const auto at = line.rfind(" @");
    return at == std::string::npos ? -1 : std::atol(line.c_str() + at + 2);
}

TEST(EndToEnd, programGreetsTheTesterAsksOnFirstContactReconnectsAndSignsOff) {
    // The process number keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("zelkor2-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string link = (dir / "tty").string();

    Child sim({ZELKOR2_SIM_BINARY, "--log-commands", "--log-times", "--link", link}, {});
    ASSERT_TRUE(sim.started());
    // The program is started only after this first line, when the simulator is up.
    ASSERT_TRUE(sim.readLine(5s).has_value()) << "the simulator announces its terminal";

    // Declared after the simulator and so destroyed before it when an assertion ends the test
    // early.
    Child program({ZELKOR2_BINARY, "--port", link},
                  {"QT_QPA_PLATFORM=offscreen", "HOME=" + dir.string(),
                   "XDG_CONFIG_HOME=" + (dir / "config").string()});
    ASSERT_TRUE(program.started());

    ASSERT_TRUE(sim.waitFor("< M99", 10s)) << "greeting";
    const auto ver = sim.waitFor("< VER", 5s);
    ASSERT_TRUE(ver) << "version query after the first *M100";
    const auto pers1 = sim.waitFor("< PERS 3", 5s);
    // The first query was consumed by the wait before, so this has to be a second one.
    const auto pers2 = sim.waitFor("< PERS 3", 5s);
    ASSERT_TRUE(pers1 && pers2) << "two personalisation queries";
    // Spacing on the simulator's clock: this test may read the lines late, all at once.
    EXPECT_GE(receivedAt(pers1->first) - receivedAt(ver->first), 250);
    EXPECT_GE(receivedAt(pers2->first) - receivedAt(pers1->first), 250);

    // Pull the cable and plug it back in: the program greets the tester afresh.
    sim.signal(SIGUSR1);
    // Leaves the cable out for a while before the second signal, the same as the first, puts it
    // back.
    std::this_thread::sleep_for(700ms);
    sim.signal(SIGUSR1);
    // The first greeting is already consumed, so only a new one can satisfy this.
    ASSERT_TRUE(sim.waitFor("< M99", 10s)) << "greeting after replug";
    ASSERT_TRUE(sim.waitFor("< VER", 5s));

    program.signal(SIGTERM);
    EXPECT_TRUE(sim.waitFor("< ON0", 10s));
    EXPECT_TRUE(sim.waitFor("< NAC", 5s));
    // Left to its default, SIGTERM would kill the process and give -1; 0 shows that the program
    // handled it and left normally.
    EXPECT_EQ(program.waitExit(10s), std::optional<int>(0));

    sim.signal(SIGTERM);
    // The simulator gets time to end before its directory goes; the result is not checked, and the
    // destructor kills it if it is still running.
    sim.waitExit(5s);
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, closingTheStartingTerminalSignsTheTesterOffLikeBeende) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zelkor2-hup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string link = (dir / "tty").string();
    Child sim({ZELKOR2_SIM_BINARY, "--log-commands", "--link", link}, {});
    ASSERT_TRUE(sim.started());
    ASSERT_TRUE(sim.readLine(5s).has_value());
    Child program({ZELKOR2_BINARY, "--port", link},
                  {"QT_QPA_PLATFORM=offscreen", "HOME=" + dir.string(),
                   "XDG_CONFIG_HOME=" + (dir / "config").string()});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(sim.waitFor("< M99", 10s));

    // SIGHUP is what a closing terminal sends. Its default action also kills, so the sign-off and
    // exit code 0 below need a handler.
    program.signal(SIGHUP);
    EXPECT_TRUE(sim.waitFor("< ON0", 10s));
    EXPECT_TRUE(sim.waitFor("< NAC", 5s));
    EXPECT_EQ(program.waitExit(10s), std::optional<int>(0));
    // Looked for after the program has ended and before the directory is removed.
    EXPECT_TRUE(std::filesystem::exists(dir / "config" / "Voltiga2" / "Voltiga2.ini"))
        << "settings saved";
    sim.signal(SIGTERM);
    sim.waitExit(5s);
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, wrongOptionPrintsTheUsageAndExitsWithTwoEvenWithoutADisplay) {
    Child program({ZELKOR2_BINARY, "--frobnicate"}, {"DISPLAY=", "QT_QPA_PLATFORM=xcb"});
    ASSERT_TRUE(program.started());
    // A death by signal, such as an abort during start-up, would show as -1 and not pass for 2.
    EXPECT_EQ(program.waitExit(10s), std::optional<int>(2));
    Child help({ZELKOR2_BINARY, "--help"}, {"DISPLAY=", "QT_QPA_PLATFORM=xcb"});
    const auto line = help.readLine(5s);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rfind("usage: zelkor2", 0), 0u);
    EXPECT_EQ(help.waitExit(10s), std::optional<int>(0));
}

TEST(EndToEnd, exportCsvWritesTheRecordingsTableWithoutADisplay) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("zelkor2-csv-" + std::to_string(::getpid()) + ".zlg");
    {
        std::string line = "2;512;7;";
        // One record of 240 equal samples, so the smallest and the largest value must both come
        // out as -5.
        for (int i = 0; i < 240; ++i) line += "-5;";
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs((line + "\r\n").c_str(), f);
        // Closing flushes the record to disk before the program opens it.
        std::fclose(f);
    }
    // German number format has a decimal comma, which would split a field in a comma-separated
    // table; the row expected below has 0.5 with a point.
    const std::vector<std::string> noDisplay{"DISPLAY=", "QT_QPA_PLATFORM=xcb",
                                             "LC_ALL=de_DE.UTF-8"};
    Child program({ZELKOR2_BINARY, "--export-csv", file.string(), "--fixed", "3"}, noDisplay);
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.readLine(5s).value_or(""),
              "line,channel,ok,rpm,active1,active2,active3,"
              "active4,min1,min2,min3,min4,max1,max2,max3,"
              "max4,fault,dev1,dev2,dev3,dev4");
    // Read against the heading, active3 is 249, min3 and max3 are -5, fault is 0.5, and the
    // columns of the other three channels stay 0.
    EXPECT_EQ(program.readLine(5s).value_or(""),
              "0,3,1,-1,0,0,249,0,0,0,-5,0,0,0,-5,0,0.5,0,0,0,0");
    EXPECT_EQ(program.waitExit(10s), std::optional<int>(0));
    std::filesystem::remove(file);
    // The same path again, now that the file is gone: a missing recording gives 1, apart from the
    // 2 for a wrong option.
    Child missing({ZELKOR2_BINARY, "--export-csv", file.string()}, noDisplay);
    EXPECT_EQ(missing.waitExit(10s), std::optional<int>(1));
}

}  // namespace
