/*
 * Checks that lines of a file can be fetched by index: where a line ends, that indexes work in any
 * order, how an overlong line is cut, which paths are refused, and what a file that shrinks under
 * an open reader gives. The tests put their bytes into a temporary folder, open them with a new
 * reader and compare what line() fills in with what was written. Indexes run from 0 to lineCount()
 * - 1, and a refused open leaves its reason in error().
 */
#include "recording/recording_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <random>
#include <vector>

#include "temp_files.h"

namespace zk::recording {
namespace {

using test::TempFolder;
using test::writeFile;

// A failed read is noted with its index and the loop goes on, so the caller still gets one entry
// per index.
std::vector<std::string> readAll(RecordingReader& reader) {
    std::vector<std::string> lines;
    std::string line;
    for (std::int64_t i = 0; i < reader.lineCount(); ++i) {
        EXPECT_TRUE(reader.line(i, line)) << i;
        lines.push_back(line);
    }
    return lines;
}

struct LineEndCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, AnyOfCrLfCrOrLfEndsALine) {
    TempFolder dir;
    writeFile(dir.file("a.zlg"), GetParam().bytes);
    RecordingReader reader;
    ASSERT_TRUE(reader.open(dir.file("a.zlg"))) << reader.error();
    EXPECT_EQ(readAll(reader), GetParam().lines);
}

// "\r\r\n\na" splits into \r, \r\n and \n: three empty lines, then "a". The zero-byte strings need
// their explicit lengths, as a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Files, LineEnds,
    testing::Values(LineEndCase{"empty", "", {}},
                    LineEndCase{"lastLineWithoutEnd", "0;1;", {"0;1;"}},
                    LineEndCase{"finalEndAddsNoEmptyLine", "a\r\nb\r\n", {"a", "b"}},
                    LineEndCase{"mixedEnds", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                    LineEndCase{"emptyLinesKept", "\r\r\n\na", {"", "", "", "a"}},
                    LineEndCase{"lfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
                    LineEndCase{
                        "zeroBytesKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}}),
    [](const auto& info) { return info.param.name; });

// Many lines of varying length with every kind of end, so ends fall on buffer edges and lines
// span the noted starts: every line reads back, in any order.
TEST(RecordingReader, ReadsAnyLineOfALargeFileInAnyOrder) {
    // The fixed seed gives the same file and the same reads on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::vector<std::string> lines;
    std::string bytes;
    const char* ends[] = {"\r\n", "\r", "\n"};
    for (int i = 0; i < 40000; ++i) {
        // The closing number makes each line unique, so a wrong index cannot match by chance. No
        // line is empty, so a \r end never meets a following \n and the count stays exact.
        std::string line =
            std::to_string(i % 4) + ";" + std::string(random() % 90, 'x') + std::to_string(i);
        lines.push_back(line);
        bytes += line;
        bytes += ends[random() % 3];
    }
    TempFolder dir;
    writeFile(dir.file("big.zlg"), bytes);
    RecordingReader reader;
    ASSERT_TRUE(reader.open(dir.file("big.zlg")));
    ASSERT_EQ(reader.lineCount(), 40000);
    std::string line;
    for (int n = 0; n < 3000; ++n) {
        const int i = static_cast<int>(random() % lines.size());
        ASSERT_TRUE(reader.line(i, line));
        ASSERT_EQ(line, lines[size_t(i)]) << i;
        // Reading the neighbour checks a step forward right after a jump; the last line has none.
        if (i + 1 < 40000) {
            ASSERT_TRUE(reader.line(i + 1, line));
            ASSERT_EQ(line, lines[size_t(i + 1)]);
        }
    }
}

TEST(RecordingReader, CutsALineLongerThanTheLimitAndKeepsTheNext) {
    TempFolder dir;
    const std::string longLine(kMaxLineBytes * 3 + 5, '7');
    writeFile(dir.file("long.zlg"), "0;1;\r\n" + longLine + "\r\n1;2;");
    RecordingReader reader;
    ASSERT_TRUE(reader.open(dir.file("long.zlg")));
    EXPECT_EQ(readAll(reader),
              (std::vector<std::string>{"0;1;", std::string(kMaxLineBytes, '7'), "1;2;"}));
}

// Opens path in the background; a FIFO that made the open wait for a writer is released by
// opening its other end, so a fault fails the test instead of hanging it.
bool openWithoutWaiting(RecordingReader& reader, const std::string& path) {
    auto opening = std::async(std::launch::async, [&] { return reader.open(path); });
    if (opening.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return opening.get();
    ADD_FAILURE() << path << ": the open waited";
    // With a reader waiting this open succeeds and frees it; without one, O_NONBLOCK makes it fail
    // at once instead of waiting too.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    opening.get();
    if (writer >= 0) ::close(writer);
    return true;
}

// A missing file, a folder, a FIFO and a device are refused at once with the reason; none of
// them makes the open wait.
TEST(RecordingReader, UnreadableFilesAreRefusedWithTheirReason) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.zlg").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{dir.file("missing.zlg"), "cannot be opened"},
                 {dir.path().string(), "is not a file"},
                 {dir.file("fifo.zlg"), "is not a file"},
                 {"/dev/null", "is not a file"}};
    for (const auto& c : cases) {
        RecordingReader reader;
        EXPECT_FALSE(openWithoutWaiting(reader, c.path)) << c.path;
        // rfind from position 0 tests a prefix: the message must begin with the path and reason,
        // but may say more after them.
        EXPECT_EQ(reader.error().rfind(c.path + ": " + c.reason, 0), 0u) << reader.error();
        EXPECT_FALSE(reader.isOpen());
    }
}

TEST(RecordingReader, AFileCutShorterAfterOpeningFailsInsteadOfReadingStaleLines) {
    TempFolder dir;
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += "0;1;2;" + std::to_string(i) + "\r\n";
    writeFile(dir.file("cut.zlg"), bytes);
    RecordingReader reader;
    ASSERT_TRUE(reader.open(dir.file("cut.zlg")));
    writeFile(dir.file("cut.zlg"), "0;1;\r\n");
    std::string line;
    EXPECT_FALSE(reader.line(900, line));
    EXPECT_FALSE(reader.error().empty());
}

}  // namespace
}  // namespace zk::recording
