// Arbitrary bytes as a live block and as a recording line, straight into the decoders and
// through the whole pipeline on every page: no crash, no read past the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/app_state.h"
#include "vacuum/block_decoder.h"
#include "vacuum/curve_smoothing.h"
#include "vacuum/vacuum_pipeline.h"

namespace {

using namespace zk::vacuum;

// A view that draws nothing and only checks its arguments: a channel number outside 0..kChannels -
// 1, or a ring number outside 0..kChannels, traps at once, which the fuzzer reports as a crash.
class QuietView : public VacuumView {
  public:
    VacuumPage page = VacuumPage::SyncLog;
    VacuumPage shownPage() const override { return page; }
    void showSpeed(const std::string&, const std::string&, const std::string&) override {}
    void showIntakeFault(double) override {}
    void setCurve(int channel, const ChannelRow&) override { check(channel); }
    void setPeakBar(int channel, double) override { check(channel); }
    void setAverageCurve(const ChannelRow&) override {}
    void hideAverageCurve() override {}
    void setChannelActive(int channel, bool) override { check(channel); }
    bool averageRequested() const override { return true; }
    void setFixedLabel(const std::string&) override {}
    void setRelativeBar(int channel, double) override { check(channel); }
    void setErrorBar(int channel, double, double) override { check(channel); }
    void setChannelNumber(int channel, const std::string&) override { check(channel); }
    void setRoundGauge(int channel, double) override { check(channel); }
    // Takes one value more than check() allows: n may equal kChannels here, while a channel index
    // must stay below it.
    void showFixedRing(int n) override {
        if (n < 0 || n > kChannels) __builtin_trap();
    }
    void setSyncStatus(bool) override {}
    void setSyncHold(bool) override {}
    void drawSyncLog(const SyncLogDrawing& d) override {
        for (const auto& c : d.curves) {
            // The drawing is const, so the smoothing is given a copy of each curve's points.
            std::vector<CurvePoint> points(c.points.begin(), c.points.end());
            smoothCurve(points, 4);
        }
    }
    void clearSyncLogPoints() override {}

  private:
    static void check(int channel) {
        if (channel < 0 || channel >= kChannels) __builtin_trap();
    }
};

// Each call starts from a fresh state, view and pipeline, so a crash depends only on these
// arguments and not on an earlier run.
void runPipeline(std::string_view text, bool playback, VacuumPage page, int fixed) {
    ChannelState state;
    state.activity = {1, 1, 1, 0};
    state.fixedChannel = fixed;
    QuietView view;
    view.page = page;
    zk::AppState flags;
    // Exactly one of the two flags is set, so a run is either playback or recording.
    flags.playbackActive = playback;
    flags.recordingActive = !playback;
    VacuumPipeline pipeline(state, view, flags);
    pipeline.setRecordSink([](const std::string&) {});
    pipeline.startSyncLog();
    pipeline.drawGraph(text);
    // The same text goes in twice so that the second pass meets the state the first one left
    // behind.
    pipeline.drawGraph(text);
    pipeline.showDifferential();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the input, so ASan sees any read past its end.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ChannelState state;
    // Both decoders share one state, so the text decoder starts from whatever the live decoder
    // left in it.
    decodeLiveBlock(bytes, state, true);
    decodeTextBlock(bytes, state);

    const int selector = size > 0 ? data[0] : 0;
    // The first byte picks page and fixed channel together. Byte 34 gives page 34 % 5 = 4 and
    // fixed 34 / 5 % 7 - 1 = 5; bytes 0 to 34 reach all 35 pairs.
    const VacuumPage page = static_cast<VacuumPage>(selector % 5);
    const int fixed = (selector / 5) % 7 - 1;  // -1..5
    // Drops the selector byte. Empty input must start at 0, as substr(1) on an empty view throws.
    const std::string live = "*CHA\n" + std::string(bytes.substr(size > 0 ? 1 : 0));
    const std::string line = "*CHA\n" + std::string(bytes) + ";#*#*";
    runPipeline(bytes, false, page, fixed);
    runPipeline(bytes, true, page, fixed);
    runPipeline(live, false, page, fixed);
    runPipeline(line, true, page, fixed);
    return 0;
}
