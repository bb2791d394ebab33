#include "recording/log_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "recording/log_name.h"
#include "temp_files.h"

namespace zk::recording {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;

TEST(RecordingName, LocalStartTimeInTheName) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 9;
    EXPECT_EQ(recordingFileName(t), "ZELKOR-II_LOG_2026-03-05_14_03_09.zlg");
}

TEST(RecordingWriter, WritesCrLfLinesAndReplacesAnExistingFile) {
    TempFolder dir;
    const std::string path = dir.file("r.zlg");
    writeFile(path, "old content that is longer than the new one\r\n");
    RecordingWriter writer;
    ASSERT_TRUE(writer.open(path));
    EXPECT_TRUE(writer.writeLine("0;512;7;1;"));
    EXPECT_TRUE(writer.writeLine("1;512;7;-2;"));
    writer.close();
    writer.close();  // closing twice is no error
    EXPECT_EQ(readFile(path), "0;512;7;1;\r\n1;512;7;-2;\r\n");
    EXPECT_FALSE(writer.writeLine("2;0;0;"));
}

TEST(RecordingWriter, FailuresAreReportedWithThePath) {
    TempFolder dir;
    RecordingWriter writer;
    EXPECT_FALSE(writer.open(dir.file("no-folder/r.zlg")));
    EXPECT_NE(writer.error().find("no-folder/r.zlg"), std::string::npos);
    if (std::filesystem::exists("/dev/full")) {  // a disk that is always full
        ASSERT_TRUE(writer.open("/dev/full"));
        writer.writeLine("0;1;2;");
        EXPECT_FALSE(writer.close());
        EXPECT_NE(writer.error().find("/dev/full"), std::string::npos);
        EXPECT_FALSE(writer.isOpen());
        EXPECT_FALSE(writer.writeLine("1;2;3;"));
    }
}

std::string lineNumber(int i) {
    return std::to_string(i % 4) + ";512;7;" + std::string(200, '5') + ";" + std::to_string(i) +
           ";";
}

// What the sync step saw: the file's size each time, and whether it ran on the thread that
// hands the lines over.
struct SyncLog {
    std::mutex lock;
    std::condition_variable called;
    std::vector<off_t> sizes;
    bool onWindowThread = false;
    std::thread::id window = std::this_thread::get_id();

    RecordingWriter::SyncStep step() {
        return [this](int fd) {
            struct stat st {};
            ::fstat(fd, &st);
            std::lock_guard<std::mutex> hold(lock);
            sizes.push_back(st.st_size);
            onWindowThread = onWindowThread || std::this_thread::get_id() == window;
            called.notify_all();
            return 0;
        };
    }
};

// The lines reach the disk while recording goes on (about once a second), and all of them at
// "Stop";
// the sync never runs on the thread that hands the lines over.
TEST(RecordingWriter, LinesAreSynchronisedWhileRecordingAndAtClose) {
    TempFolder dir;
    const std::string path = dir.file("synced.zlg");
    SyncLog log;
    RecordingWriter writer(log.step());
    ASSERT_TRUE(writer.open(path));
    for (const char* line : {"0;1;", "1;2;", "2;3;"}) writer.writeLine(line);
    {
        std::unique_lock<std::mutex> hold(log.lock);
        ASSERT_TRUE(log.called.wait_for(hold, std::chrono::seconds(20),
                                        [&] { return !log.sizes.empty(); }));
        EXPECT_EQ(log.sizes.front(), 18);
    }
    writer.writeLine("3;4;");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readFile(path), "0;1;\r\n1;2;\r\n2;3;\r\n3;4;\r\n");
    std::lock_guard<std::mutex> hold(log.lock);
    EXPECT_EQ(log.sizes.back(), 24);
    EXPECT_FALSE(log.onWindowThread);
}

// A sync step that does not come back until the test lets it, and tells when it was entered.
// The step shares it, so a writer thread that outlives the test still finds it.
struct HeldSync {
    std::promise<void> entered;
    std::shared_future<void> enteredOnce = entered.get_future().share();
    std::promise<void> gate;
    std::shared_future<void> released = gate.get_future().share();
    std::once_flag first;

    static RecordingWriter::SyncStep step(std::shared_ptr<HeldSync> held) {
        return [held](int) {
            std::call_once(held->first, [&] { held->entered.set_value(); });
            held->released.wait();
            return 0;
        };
    }
};

// A disk whose sync does not come back: "Stop" still returns, with every line written, and the
// writer thread finishes the file on its own. A "Stop" that waited for the disk would fail here
// within seconds instead of hanging the run.
TEST(RecordingWriter, CloseDoesNotWaitForADiskThatHangs) {
    TempFolder dir;
    const std::string path = dir.file("hung.zlg");
    auto held = std::make_shared<HeldSync>();
    RecordingWriter writer(HeldSync::step(held));
    ASSERT_TRUE(writer.open(path));
    writer.writeLine("0;1;");
    writer.writeLine("1;2;");
    auto closed = std::async(std::launch::async, [&] { return writer.close(); });
    const bool returned = closed.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
    held->gate.set_value();  // a close that waits for the disk returns now, and the test fails
    EXPECT_TRUE(returned) << "close() waited for the disk";
    EXPECT_TRUE(closed.get());
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(readFile(path), "0;1;\r\n1;2;\r\n");
}

// Lines every 10 ms for two and a half seconds are synchronised about once a second, not once a
// line: at most three times before "Stop".
TEST(RecordingWriter, SynchronisesAtMostOnceASecondWhileLinesKeepComing) {
    TempFolder dir;
    SyncLog log;
    RecordingWriter writer(log.step());
    ASSERT_TRUE(writer.open(dir.file("paced.zlg")));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    int lines = 0;
    for (; lines < 250 && std::chrono::steady_clock::now() < end; ++lines) {
        ASSERT_TRUE(writer.writeLine("0;512;7;1;"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::size_t syncs = 0;
    {
        std::lock_guard<std::mutex> hold(log.lock);
        syncs = log.sizes.size();
    }
    EXPECT_GE(lines, 10);
    EXPECT_LE(syncs, 3u) << "after " << lines << " lines";
    EXPECT_TRUE(writer.close());
}

// A disk that takes nothing for a long time: the lines waiting for it are bounded. The line that
// would pass the bound stops the recording with a message naming the file; every line handed
// over before it still reaches the file once the disk answers again.
TEST(RecordingWriter, ADiskThatStallsStopsTheRecordingAndKeepsTheLinesBefore) {
    TempFolder dir;
    const std::string path = dir.file("stalled.zlg");
    auto held = std::make_shared<HeldSync>();
    std::string expected;
    bool refused = false;
    {
        RecordingWriter writer(HeldSync::step(held));
        ASSERT_TRUE(writer.open(path));
        ASSERT_TRUE(writer.writeLine(lineNumber(0)));
        expected = lineNumber(0) + "\r\n";
        ASSERT_EQ(held->enteredOnce.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        // About 200 lines a second on the link: the bound holds some twenty thousand.
        const int most = static_cast<int>(RecordingWriter::kMaxPending / lineNumber(0).size()) + 10;
        for (int i = 1; i <= most && !refused; ++i) {
            refused = !writer.writeLine(lineNumber(i));
            if (!refused) expected += lineNumber(i) + "\r\n";
        }
        EXPECT_TRUE(refused);
        EXPECT_TRUE(writer.stalled());
        EXPECT_FALSE(writer.isOpen());
        EXPECT_NE(writer.error().find(path), std::string::npos) << writer.error();
        EXPECT_FALSE(writer.writeLine("late;"));
        EXPECT_TRUE(writer.close());  // already stopped: nothing more to tell
        EXPECT_GT(expected.size(), RecordingWriter::kMaxPending / 2);
    }
    held->gate.set_value();
    std::string written;
    for (int i = 0; i < 400 && written.size() < expected.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        written = readFile(path);
    }
    EXPECT_TRUE(written == expected) << written.size() << " of " << expected.size() << " bytes";
}

// "Start" after a recording the disk stopped: the new file records as any other, it is not
// taken for stalled at once, and a line it cannot write is told as such, not as the old stall.
TEST(RecordingWriter, TheRecordingAfterAStalledOneStartsAfresh) {
    TempFolder dir;
    auto held = std::make_shared<HeldSync>();
    RecordingWriter writer(HeldSync::step(held));
    ASSERT_TRUE(writer.open(dir.file("stalled.zlg")));
    ASSERT_TRUE(writer.writeLine(lineNumber(0)));
    ASSERT_EQ(held->enteredOnce.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    while (writer.writeLine(lineNumber(1))) {
    }
    ASSERT_TRUE(writer.stalled());
    held->gate.set_value();

    const std::string path = dir.file("next.zlg");
    ASSERT_TRUE(writer.open(path));
    EXPECT_FALSE(writer.stalled());
    EXPECT_TRUE(writer.error().empty()) << writer.error();
    EXPECT_TRUE(writer.writeLine("0;1;"));
    EXPECT_TRUE(writer.writeLine("1;2;"));
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(readFile(path), "0;1;\r\n1;2;\r\n");

    if (std::filesystem::exists("/dev/full")) {  // a disk that is always full
        ASSERT_TRUE(writer.open("/dev/full"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (writer.writeLine("0;1;") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(writer.isOpen());
        EXPECT_FALSE(writer.stalled());
        EXPECT_NE(writer.error().find("/dev/full cannot be written"), std::string::npos)
            << writer.error();
    }
}

// A test that runs part of itself in a fresh process: that process runs the test from its start,
// so the environment names the folder to it. The first run makes the folder.
constexpr const char* kFreshProcessFolder = "ZK_RECORDING_TEST_FOLDER";
std::filesystem::path folderForFreshProcess(std::optional<TempFolder>& made) {
    if (!std::getenv(kFreshProcessFolder))
        ::setenv(kFreshProcessFolder, made.emplace().path().c_str(), 1);
    return std::getenv(kFreshProcessFolder);
}

// The recording program: hands a line over every millisecond (ten times the link's full rate),
// notes in a side file how many it had handed over a second before the end, and is killed.
[[noreturn]] void recordUntilKilled(const std::string& path, const std::string& note) {
    RecordingWriter writer;
    if (!writer.open(path)) ::_exit(3);
    const auto write = [&](int i) {
        if (!writer.writeLine(lineNumber(i))) ::_exit(4);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    int i = 0;
    for (; i < 100; ++i) write(i);
    std::ofstream(note) << i;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
         std::chrono::steady_clock::now() < end; ++i)
        write(i);
    ::raise(SIGKILL);
    ::_exit(5);
}

// A recording program killed while it writes leaves only whole lines, in order, and every line
// handed over a second before the kill is among them. The program runs as a fresh process.
TEST(RecordingWriter, AKilledRecordingLosesAtMostTheLastSecond) {
    std::optional<TempFolder> made;
    const std::filesystem::path folder = folderForFreshProcess(made);
    const std::string path = (folder / "killed.zlg").string();
    const std::string note = (folder / "handed.txt").string();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(recordUntilKilled(path, note), testing::KilledBySignal(SIGKILL), "");
    ::unsetenv(kFreshProcessFolder);

    int handedASecondBefore = 0;
    std::ifstream(note) >> handedASecondBefore;
    ASSERT_EQ(handedASecondBefore, 100);
    const std::string bytes = readFile(path);
    std::size_t pos = 0;
    int lines = 0;
    for (; pos < bytes.size(); ++lines) {
        const std::string expected = lineNumber(lines) + "\r\n";
        ASSERT_EQ(bytes.compare(pos, expected.size(), expected), 0) << "line " << lines;
        pos += expected.size();
    }
    EXPECT_GE(lines, handedASecondBefore);
}

// How many numbered lines the file holds, each whole and in order; -1 when anything else is in it
// (a torn line at the end).
int wholeNumberedLines(const std::string& bytes) {
    std::size_t pos = 0;
    int lines = 0;
    for (; pos < bytes.size() && lines < 1000000; ++lines) {
        const std::string expected = lineNumber(lines) + "\r\n";
        if (bytes.compare(pos, expected.size(), expected) != 0) return -1;
        pos += expected.size();
    }
    return pos == bytes.size() ? lines : -1;
}

constexpr rlim_t kFullAt = 10000;  // bytes: the disk is full in the middle of the 47th line

// The recording program on a disk that takes only kFullAt bytes: writes lines until one is
// refused or "Stop" reports the failure, then exits with 0 when the failure names the file.
[[noreturn]] void recordUntilTheDiskIsFull(const std::string& path) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    const rlimit limit{kFullAt, kFullAt};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    RecordingWriter writer([](int) { return 0; });
    if (!writer.open(path)) ::_exit(4);
    bool failed = false;
    for (int i = 0; i < 2000 && !failed; ++i) failed = !writer.writeLine(lineNumber(i));
    if (!failed) failed = !writer.close();
    ::_exit(failed && writer.error().find(path) != std::string::npos ? 0 : 5);
}

// A write that fails half-way through a line (a full disk) is reported, and the line is cut off
// again: the file ends with the last whole line.
TEST(RecordingWriter, AFullDiskLeavesOnlyWholeLines) {
    std::optional<TempFolder> made;
    const std::string path = (folderForFreshProcess(made) / "full.zlg").string();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(recordUntilTheDiskIsFull(path), testing::ExitedWithCode(0), "");
    ::unsetenv(kFreshProcessFolder);

    const std::string bytes = readFile(path);
    EXPECT_LE(bytes.size(), kFullAt);
    EXPECT_GT(bytes.size(), kFullAt - 300);
    EXPECT_GT(wholeNumberedLines(bytes), 0)
        << bytes.size() << " bytes, the last: "
        << bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 40));
}

}  // namespace
}  // namespace zk::recording
