#include "recording/log_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A disk whose sync does not come back: "Stop" still returns, with every line written, and the
// writer thread finishes the file on its own.
TEST(RecordingWriter, CloseDoesNotWaitForADiskThatHangs) {
    TempFolder dir;
    const std::string path = dir.file("hung.zlg");
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    RecordingWriter writer([opened](int) {
        opened.wait();
        return 0;
    });
    ASSERT_TRUE(writer.open(path));
    writer.writeLine("0;1;");
    writer.writeLine("1;2;");
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(readFile(path), "0;1;\r\n1;2;\r\n");
    gate->set_value();
}

std::string lineNumber(int i) {
    return std::to_string(i % 4) + ";512;7;" + std::string(200, '5') + ";" + std::to_string(i) +
           ";";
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
    // The fresh process runs this test from its start: the environment names the folder to it.
    const char* kFolder = "ZK_KILLED_RECORDING_FOLDER";
    std::optional<TempFolder> made;
    if (!std::getenv(kFolder)) ::setenv(kFolder, made.emplace().path().c_str(), 1);
    const std::filesystem::path folder = std::getenv(kFolder);
    const std::string path = (folder / "killed.zlg").string();
    const std::string note = (folder / "handed.txt").string();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(recordUntilKilled(path, note), testing::KilledBySignal(SIGKILL), "");
    ::unsetenv(kFolder);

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

}  // namespace
}  // namespace zk::recording
