#include "recording/csv_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "protocol/app_state.h"
#include "recording/log_writer.h"
#include "temp_files.h"
#include "tests/vacuum/blocks.h"
#include "tests/vacuum/fake_view.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::recording {
namespace {

using test::TempFolder;
using test::writeFile;
using namespace zk::vacuum::test;

struct Export {
    int status = -1;
    std::vector<std::string> rows;
    std::string errors;
};

Export runExport(const std::string& path, int fixed = 0) {
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = ::open_memstream(&outText, &outSize);
    std::FILE* err = ::open_memstream(&errText, &errSize);
    Export result;
    result.status = exportCsv(path, fixed, out, err);
    std::fclose(out);
    std::fclose(err);
    std::istringstream lines(outText);
    for (std::string row; std::getline(lines, row);) result.rows.push_back(row);
    result.errors = errText;
    std::free(outText);
    std::free(errText);
    return result;
}

std::string rowOf(zk::vacuum::ChannelRow values, int channel) {
    std::string line = std::to_string(channel) + ";512;7;";
    for (auto v : values) line += std::to_string(v) + ";";
    return line;
}

// A hand-made file: a channel-1 line whose peaks give 3000 rpm, a channel-3 line of -30, a line
// with too few values, an empty line and a line for a channel that does not exist.
TEST(CsvExport, RowsOfAHandMadeRecording) {
    TempFolder dir;
    zk::vacuum::ChannelRow minus30;
    minus30.fill(-30);
    const std::string file = rowOf(rowWithRunEnds({20, 60, 100, 140, 180, 220}), 0) + "\r\n" +
                             rowOf(minus30, 2) + "\r\n1;512;7;5;6;\r\n\r\n7;1;2;3;\r\n";
    writeFile(dir.file("hand.zlg"), file);

    const Export e = runExport(dir.file("hand.zlg"));
    ASSERT_EQ(e.status, 0) << e.errors;
    const std::vector<std::string> expected{
        kCsvHeader,
        "0,1,1,3000,249,0,0,0,0,0,0,0,100,0,0,0,0.0,0,---,---,---",
        // middle of the peaks 100 and -30 is 35: +65 and -65, damped over three values
        "1,3,1,3000,248,0,249,0,0,0,-30,0,100,0,-30,0,3.0,21,---,-21,---",
        // ends early: channel 2's activity is set, nothing else changes
        "2,2,0,3000,248,250,249,0,0,0,-30,0,100,0,-30,0,3.0,21,---,-21,---",
        // no digit: channel 1 cleared, no speed any more
        "3,,1,-1,248,250,249,0,0,0,-30,0,100,0,-30,0,3.0,21,---,-21,---",
        // a channel digit above 3: discarded whole
        "4,8,0,-1,248,250,249,0,0,0,-30,0,100,0,-30,0,3.0,21,---,-21,---",
    };
    EXPECT_EQ(e.rows, expected);
}

TEST(CsvExport, AFixedChannelIsTheReferenceFromTheStart) {
    TempFolder dir;
    zk::vacuum::ChannelRow a, b;
    a.fill(40);
    b.fill(10);
    writeFile(dir.file("f.zlg"), rowOf(a, 0) + "\n" + rowOf(b, 1) + "\n");
    const Export e = runExport(dir.file("f.zlg"), 2);
    ASSERT_EQ(e.rows.size(), 3u);
    EXPECT_EQ(e.rows[1], "0,1,1,-1,249,0,0,0,40,0,0,0,40,0,0,0,4.0,13,0,0,0");
    // channel 1 against channel 2: 40 and 40 damped (26) minus channel 2's damped 0
    EXPECT_EQ(e.rows[2], "1,2,1,-1,248,249,0,0,40,10,0,0,40,10,0,0,4.0,26,0,0,0");
}

TEST(CsvExport, AFileThatCannotBeReadGivesOneErrorLineAndStatus1) {
    TempFolder dir;
    for (const std::string& path : {dir.file("missing.zlg"), dir.path().string()}) {
        const Export e = runExport(path);
        EXPECT_EQ(e.status, 1);
        EXPECT_TRUE(e.rows.empty());
        EXPECT_EQ(std::count(e.errors.begin(), e.errors.end(), '\n'), 1) << e.errors;
        EXPECT_NE(e.errors.find(path), std::string::npos);
    }
}

// Live blocks recorded through the pipeline and exported again: each row's minimum and maximum
// are those of the block's samples minus the offset (no clamp), and the activities count down.
TEST(CsvExport, OurOwnRecordingReplaysRowForRow) {
    TempFolder dir;
    const std::string path = dir.file("own.zlg");
    RecordingWriter writer;
    ASSERT_TRUE(writer.open(path));
    zk::vacuum::ChannelState state;
    zk::vacuum::test::FakeView view;
    zk::AppState flags;
    flags.recordingActive = true;
    zk::vacuum::VacuumPipeline pipeline(state, view, flags);
    pipeline.setRecordSink([&](const std::string& line) { writer.writeLine(line); });

    struct Expected {
        int channel, min, max;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < 8; ++i) {
        const int q = i % 4;
        const std::uint16_t offset = static_cast<std::uint16_t>(300 + 7 * i);
        RawSamples raw;
        for (int t = 0; t < zk::vacuum::kSamples; ++t)
            raw[size_t(t)] = static_cast<std::uint16_t>(offset - 20 + (t * 37 + i * 11) % 90);
        raw[size_t(17 * i)] = static_cast<std::uint16_t>(offset + 1500);  // above the clamp
        pipeline.drawGraph(liveBlock(static_cast<char>('0' + q), offset, 7, raw));
        const auto [lo, hi] = std::minmax_element(raw.begin(), raw.end());
        expected.push_back({q + 1, int(*lo) - offset, int(*hi) - offset});
    }
    writer.close();

    const Export e = runExport(path);
    ASSERT_EQ(e.status, 0);
    ASSERT_EQ(e.rows.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> cells;
        std::istringstream row(e.rows[i + 1]);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 21u);
        const int q = expected[i].channel;
        EXPECT_EQ(cells[0], std::to_string(i));
        EXPECT_EQ(cells[1], std::to_string(q));
        EXPECT_EQ(cells[2], "1");
        for (int j = 0; j < 4; ++j) {  // a channel last seen n lines ago holds 249 - n
            const int seen = int(i) - (int(i) - j + 4) % 4;
            EXPECT_EQ(cells[4 + j], std::to_string(seen >= 0 ? 249 - (int(i) - seen) : 0)) << i;
        }
        EXPECT_EQ(cells[7 + q], std::to_string(expected[i].min)) << i;
        EXPECT_EQ(cells[11 + q], std::to_string(expected[i].max)) << i;
    }
}

}  // namespace
}  // namespace zk::recording
