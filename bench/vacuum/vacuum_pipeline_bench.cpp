// Blocks per second through the widget-free vacuum pipeline: decode, engine speed, intake
// fault, differential and synchronisation log, with a view that draws nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "protocol/app_state.h"
#include "vacuum/quiet_view.h"
#include "vacuum/vacuum_pipeline.h"
#ifdef ZK_BENCH_WITH_FRAMER
#include <array>

#include "link/framer.h"
#include "protocol/dispatcher.h"
#include "protocol/quiet_dispatch_target.h"
#endif

namespace {

using namespace zk::vacuum;

// Measures the vacuum processing without widgets, from synthetic live blocks to results handed to
// a view that merely keeps the compiler from dropping them. A shared rig ties channel state, view,
// flags and pipeline together and starts the synchronisation log. Two benchmarks pass blocks
// straight to the pipeline, one with the log and differential, one with recording. With the framer
// built in, a third feeds raw bytes through framer and dispatcher, which reach the same pipeline
// through a target object.
class NoOpView : public QuietView {
  public:
    NoOpView() : QuietView(VacuumPage::SyncLog) { average = true; }
    void setCurve(int, const ChannelRow& s) override { benchmark::DoNotOptimize(s.data()); }
    void drawSyncLog(const SyncLogDrawing& d) override { benchmark::DoNotOptimize(&d); }
};

// One live block of channel q: an engine at about 1200 rpm (a vacuum pulse every 100 samples),
// a peak of 300 mbar over a base of 20, a little ripple, offset word 400.
std::string liveBlock(int q, int phase) {
    constexpr int kOffset = 400;
    std::string payload;
    // Appends the high byte first: 400 becomes 0x01 0x90. Words may contain zero bytes, so the
    // payload must be handled by its length and not as a C string.
    auto word = [&payload](int w) {
        payload += static_cast<char>((w >> 8) & 0xFF);
        payload += static_cast<char>(w & 0xFF);
    };
    word(kOffset);
    word(7);
    payload += '\0';
    for (int t = 0; t < kSamples; ++t) {
        // Shifts each channel by 13 samples and the whole pattern by the phase. The pulse fills
        // the first 30 of every 100 samples and peaks at x = 15. For channel 0 at phase 0, sample
        // 15 has pulse 1 and ripple 0, so mbar is 320 and the word sent is 720.
        const double x = std::fmod(t + phase + 13.0 * q, 100.0);
        const double pulse = x < 30 ? 0.5 - 0.5 * std::cos(x / 30.0 * 2 * M_PI) : 0.0;
        const int mbar = 20 + static_cast<int>((300 - 4 * q) * pulse) + (t * 7 + q) % 3;
        word(mbar + kOffset);
    }
    payload += '\0';
    return std::string("*CHA\n") + static_cast<char>('0' + q) + "\n" + payload + "#*#*";
}

std::vector<std::string> cycleOfBlocks() {
    std::vector<std::string> blocks;
    // Moves the pulses 5 samples per round, from phase 0 to 35, with the channels in ascending
    // order inside a round. The polls built further down depend on that order.
    for (int cycle = 0; cycle < 8; ++cycle) {
        for (int q = 0; q < kChannels; ++q) blocks.push_back(liveBlock(q, cycle * 5));
    }
    return blocks;
}

// Members are initialised in the order declared, so state, view and flags must stay above the
// pipeline that is constructed from them. The maxima match the pulse heights of the generated
// blocks, 300 - 4 * q, and the state is filled before the log starts.
struct Rig {
    ChannelState state;
    NoOpView view;
    zk::AppState flags;
    VacuumPipeline pipeline{state, view, flags};
    Rig() {
        state.activity = {1, 1, 1, 1};
        state.maximum = {300, 296, 292, 288};
        state.fixedChannel = 2;
        pipeline.startSyncLog();
    }
    // Shows the differential page just for this call, then returns to the log page so that the
    // next block is again handled with the log in view.
    void differential() {
        view.page = VacuumPage::Differential;
        pipeline.showDifferential();
        view.page = VacuumPage::SyncLog;
    }
};

void BM_DecodeSpeedDifferentialLog(benchmark::State& bench) {
    const auto blocks = cycleOfBlocks();
    Rig rig;
    std::size_t i = 0;
    for (auto _ : bench) {
        rig.pipeline.drawGraph(blocks[i]);
        rig.differential();
        i = (i + 1) % blocks.size();
    }
    // Guards the result: once the log is on hold, later iterations would no longer include its
    // work.
    if (rig.flags.syncLogHold) bench.SkipWithError("the log stopped: blocks are not steady");
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DecodeSpeedDifferentialLog);

void BM_DecodeCurvesPageWithRecording(benchmark::State& bench) {
    const auto blocks = cycleOfBlocks();
    Rig rig;
    rig.view.page = VacuumPage::Curves;
    rig.flags.recordingActive = true;
    std::size_t bytes = 0;
    // Adds up line lengths instead of writing a file, so the recording lines are produced but no
    // disk time is measured.
    rig.pipeline.setRecordSink([&bytes](const std::string& line) { bytes += line.size(); });
    std::size_t i = 0;
    for (auto _ : bench) {
        rig.pipeline.drawGraph(blocks[i]);
        i = (i + 1) % blocks.size();
    }
    benchmark::DoNotOptimize(bytes);
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DecodeCurvesPageWithRecording);

#ifdef ZK_BENCH_WITH_FRAMER
// The window's side of the dispatcher as far as the vacuum messages go; everything else is a no-op.
class PipelineTarget : public zk::QuietDispatchTarget {
  public:
    // Takes a reference to the framer pointer, not its value, because the framer is created after
    // this target. A later assignment to the caller's pointer is thus seen here.
    PipelineTarget(Rig& rig, const zk::Framer*& framer) : rig_(rig), framer_(framer) {
        page_ = zk::Page::anzeigeunterdruck;
    }
    void showPage(zk::Page, zk::Sheet) override {}
    zk::AppState& state() override { return rig_.flags; }
    void clearSyncLog() override { rig_.pipeline.clearSyncLog(); }
    void setFixedChannel(int channel) override { rig_.state.fixedChannel = channel; }
    void setFixedChannelDisplay(int channel) override {
        rig_.pipeline.setFixedChannelDisplay(channel);
    }
    void setChannelActivity(int k, int value, bool on) override {
        // Channels arrive counted from 1 and the pipeline counts from 0; a channel switched off is
        // passed on as activity 0.
        rig_.pipeline.setChannelActivity(k - 1, on ? value : 0);
    }
    void setChannelMaximum(const std::array<int, 4>& m) override {
        rig_.pipeline.setChannelMaximum({m[0], m[1], m[2], m[3]});
    }
    void resetSpeedDisplays() override { rig_.pipeline.resetSpeedDisplays(); }
    void showDifferential() override { rig_.pipeline.showDifferential(); }
    void drawGraph() override { rig_.pipeline.drawGraph(framer_->text()); }
    void allOff() override { rig_.pipeline.showAllOff(); }

  private:
    Rig& rig_;
    const zk::Framer*& framer_;
};

// "*MAX" as the tester sends it: 200 less each raw word.
std::string maxMessage(const std::array<int, 4>& maxima) {
    std::string m = "*MAX\n";
    for (int v : maxima) {
        // A maximum of 150 is sent as 50, bytes 0x00 0x32. A value above 200 would give a negative
        // number, whose low 16 bits are sent.
        const int raw = 200 - v;
        m += static_cast<char>((raw >> 8) & 0xFF);
        m += static_cast<char>(raw & 0xFF);
        m += '\n';
    }
    return m + "#*#*";
}

// One poll's bytes (a "*MAX" and four blocks) cut by the framer, dispatched, decoded, with the
// engine speed, intake fault, curve step and differential: everything but the widgets.
void BM_FramingDispatchAndDecode(benchmark::State& bench) {
    const auto blocks = cycleOfBlocks();
    std::vector<std::string> polls;
    // Steps by whole rounds, so b + q stays inside the list and each poll carries one block per
    // channel.
    for (std::size_t b = 0; b < blocks.size(); b += kChannels) {
        std::string poll = maxMessage({150, 155, 147, 158});
        for (int q = 0; q < kChannels; ++q) poll += blocks[b + q];
        polls.push_back(poll);
    }
    Rig rig;
    rig.view.page = VacuumPage::Curves;
    const zk::Framer* framerPtr = nullptr;
    PipelineTarget target(rig, framerPtr);
    zk::Dispatcher dispatcher(target);
    zk::FramerHooks hooks;
    hooks.dispatch = [&dispatcher](const std::string& m) { dispatcher.computeReceive(m); };
    hooks.vehiclePageShown = [] { return false; };
    hooks.messageCut = [] {};
    zk::Framer framer(std::move(hooks));
    // Must be set before the first feed: a cut message goes from the hook to the dispatcher and on
    // to drawGraph, which reads the text through this pointer.
    framerPtr = &framer;
    std::size_t i = 0;
    for (auto _ : bench) {
        framer.feed(polls[i]);
        i = (i + 1) % polls.size();
    }
    // Counts blocks and not polls, so the rate compares with the other two benchmarks.
    bench.SetItemsProcessed(bench.iterations() * kChannels);
}
BENCHMARK(BM_FramingDispatchAndDecode);
#endif

}  // namespace
