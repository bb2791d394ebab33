#include "recording/log_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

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
        EXPECT_FALSE(writer.writeLine("0;1;2;"));
        EXPECT_NE(writer.error().find("/dev/full"), std::string::npos);
        EXPECT_FALSE(writer.isOpen());
    }
}

std::string lineNumber(int i) {
    return std::to_string(i % 4) + ";512;7;" + std::string(200, '5') + ";" + std::to_string(i) +
           ";";
}

// A recording process killed at any moment leaves only whole lines, in order.
TEST(RecordingWriter, AKilledRecordingLeavesOnlyWholeLines) {
    TempFolder dir;
    const std::string path = dir.file("killed.zlg");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordingWriter writer;
        if (!writer.open(path)) ::_exit(3);
        for (int i = 0;; ++i)
            if (!writer.writeLine(lineNumber(i))) ::_exit(4);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline &&
           (!std::filesystem::exists(path) || std::filesystem::file_size(path) < 20000)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 20000u);
    std::size_t pos = 0;
    for (int i = 0; pos < bytes.size(); ++i) {
        const std::string expected = lineNumber(i) + "\r\n";
        ASSERT_EQ(bytes.compare(pos, expected.size(), expected), 0) << "line " << i;
        pos += expected.size();
    }
}

}  // namespace
}  // namespace zk::recording
