/*
 * Replays a recording through one VacuumPipeline and prints a table row after each line. The
 * pipeline writes its results into a ChannelState and a TableView that both live for the entire
 * run, so a row repeats earlier values wherever its own line changed nothing. Row gathers the
 * fields in a fixed buffer and empties itself on write. A read failure is looked at after the
 * loop, so rows already printed stay in the output although the result is 1.
 */
#include "recording/csv_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "protocol/app_state.h"
#include "recording/line_stream.h"
#include "recording/playback.h"
#include "recording/regular_file.h"
#include "vacuum/quiet_view.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::recording {
namespace {

using zk::vacuum::ChannelRow;
using zk::vacuum::kChannels;

// The displays the table reports, as the page "Differenzdruck" would show them.
class TableView : public zk::vacuum::QuietView {
  public:
    bool speedStep = false;  // the common steps ran for the last line
    double fault = 0.0;
    std::array<std::string, kChannels> dev{"0", "0", "0", "0"};

    void showSpeed(const std::string&, const std::string&, const std::string&) override {
        speedStep = true;
    }
    void showIntakeFault(double value) override { fault = value; }
    void setChannelNumber(int channel, const std::string& text) override {
        if (channel >= 0 && channel < kChannels) dev[channel] = text;
    }
};

class Row {
  public:
    void number(std::int64_t v) {
        auto [end, ec] = std::to_chars(p_, buf_ + sizeof buf_, v);
        p_ = end;
    }
    void decimal1(double v) {
        auto [end, ec] = std::to_chars(p_, buf_ + sizeof buf_, v, std::chars_format::fixed, 1);
        p_ = end;
    }
    void text(const std::string& s) {
        // Cuts the text so that two bytes stay free for the comma or newline added after it: with
        // 500 bytes used, at most 10 more are copied.
        const std::size_t n =
            std::min(s.size(), static_cast<std::size_t>(buf_ + sizeof buf_ - 2 - p_));
        std::memcpy(p_, s.data(), n);
        p_ += n;
    }
    void comma() { *p_++ = ','; }
    void write(std::FILE* out) {
        *p_++ = '\n';
        std::fwrite(buf_, 1, static_cast<std::size_t>(p_ - buf_), out);
        p_ = buf_;
    }

  private:
    char buf_[512];
    char* p_ = buf_;
};

// Call it after drawGraph has handled the same line, because it reads speedStep. A line starting
// with '7' gives false; one starting with '2' is ok only if showSpeed was called for it.
bool parseOk(std::string_view line, const TableView& view) {
    if (line.empty() || line[0] < '0' || line[0] > '9') return true;  // clears channel 1
    if (line[0] > '3') return false;                                  // discarded whole
    return view.speedStep;
}

}  // namespace

int exportCsv(const std::string& path, int fixedChannel, std::FILE* out, std::FILE* err) {
    const RegularFile file = openRegularFile(path);
    if (file.fd < 0) {
        std::fprintf(err, "zelkor2: %s: %s\n", path.c_str(), file.failure.c_str());
        return 1;
    }
    const int fd = file.fd;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    zk::vacuum::ChannelState state;
    state.fixedChannel = fixedChannel;
    TableView view;
    zk::AppState flags;
    flags.playbackActive = true;
    zk::vacuum::VacuumPipeline pipeline(state, view, flags);

    std::fputs(kCsvHeader, out);
    std::fputc('\n', out);
    LineStream lines(fd, 0, file.size, 1 << 20);
    std::string_view line;
    std::string block;
    std::int64_t index = 0;
    // Stays -1 in the rows until a line reaches the speed step; later rows keep the last speed.
    int rpm = -1;
    Row row;
    while (lines.next(line)) {
        block.assign("*CHA\n");
        block += line;
        block += ";#*#*";
        // Cleared for each line, otherwise a rejected line would inherit the success of the one
        // before.
        view.speedStep = false;
        pipeline.drawGraph(block);
        if (view.speedStep) rpm = pipeline.lastSpeed();

        row.number(index++);
        row.comma();
        // The digit is 0-based and the column 1-based, so '0' prints 1. Without a leading digit
        // the field stays empty, and the commas keep the columns in place.
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') row.number(line[0] - '0' + 1);
        row.comma();
        row.number(parseOk(line, view) ? 1 : 0);
        row.comma();
        row.number(rpm);
        // This order has to match the active, min and max columns of kCsvHeader.
        for (const auto* values : {&state.activity, &state.minimum, &state.maximum}) {
            for (const std::int32_t v : *values) {
                row.comma();
                row.number(v);
            }
        }
        row.comma();
        row.decimal1(view.fault);
        for (const std::string& d : view.dev) {
            row.comma();
            row.text(d);
        }
        row.write(out);
    }
    const bool failed = lines.failed();
    const int e = lines.error();
    ::close(fd);
    if (failed) {
        std::fprintf(err, "zelkor2: %s: cannot be read: %s\n", path.c_str(), std::strerror(e));
        return 1;
    }
    // Buffered rows may reach the disk only here, so a failed flush also returns 1, without a line
    // on err.
    return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace zk::recording
