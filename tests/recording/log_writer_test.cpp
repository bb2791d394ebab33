#include "recording/log_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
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

// What the sync step saw: the file's size each time, and whether it ran on the writing thread.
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

// The lines reach the disk within about a second without "Stop", and all of them at "Stop";
// the sync never runs on the thread that hands the lines over.
TEST(RecordingWriter, LinesAreSynchronisedWithinASecondAndAtClose) {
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

// A recording process killed at any moment leaves only whole lines, in order, and every line
// handed over a second before the kill is among them.
TEST(RecordingWriter, AKilledRecordingLosesAtMostTheLastSecond) {
    TempFolder dir;
    const std::string path = dir.file("killed.zlg");
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* handed = new (shared) std::atomic<int>(0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordingWriter writer;
        if (!writer.open(path)) ::_exit(3);
        for (int i = 0;; ++i) {  // ten times the link's full rate
            if (!writer.writeLine(lineNumber(i))) ::_exit(4);
            handed->store(i + 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && handed->load() < 100)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int handedASecondBefore = handed->load();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::munmap(shared, sizeof(std::atomic<int>));
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(handedASecondBefore, 100);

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
