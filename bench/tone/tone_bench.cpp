// The synchronisation tone's costs: rendering at 44.1 kHz (the share of one core the sound
// takes), and the way from a vacuum block to the tone's new parameters (decode, speed,
// differential, snapshot, channel choice, hand-over to the generator).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "protocol/app_state.h"
#include "sim/messages.h"
#include "tone/tone_follower.h"
#include "tone/tone_generator.h"
#include "vacuum/quiet_view.h"
#include "vacuum/vacuum_pipeline.h"

namespace {

using namespace zk::vacuum;

constexpr int kRate = 44100;

// One second of sound, in pieces of 512 samples as an output pulls them. "core_percent" is the
// share of one core that playing it in real time takes.
void BM_RenderOneSecondAt44k(benchmark::State& bench) {
    zk::tone::ToneGenerator g;
    const auto tone = zk::tone::toneFor(bench.range(0), 5);
    std::array<std::int16_t, 512> piece{};
    for (auto _ : bench) {
        for (int done = 0; done < kRate; done += int(piece.size())) {
            if (done % 4096 == 0) g.set(tone);  // the window's news; without it: silence
            g.render(piece, kRate);
            benchmark::DoNotOptimize(piece.data());
        }
    }
    bench.counters["core_percent"] = benchmark::Counter(
        0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderOneSecondAt44k)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);

class NoOpView : public QuietView {
  public:
    void setCurve(int, const ChannelRow& s) override { benchmark::DoNotOptimize(s.data()); }
    void drawSyncLog(const SyncLogDrawing& d) override { benchmark::DoNotOptimize(&d); }
};

// Blocks of an engine at 3000 rpm, the channels' peaks a few mbar apart.
std::vector<std::string> blocks() {
    std::vector<std::string> out;
    for (int q = 0; q < kChannels; ++q) {
        std::array<int, zk::sim::kBlockSamples> s{};
        for (int end = 20; end <= 220; end += 40)
            for (int i = end - 5; i < end; ++i) s[size_t(i)] = 300 - 4 * q;
        out.push_back(zk::sim::channelBlock(q, s));
    }
    return out;
}

// From a block handed to the pipeline to the generator holding the new tone.
void BM_BlockToToneParameters(benchmark::State& bench) {
    ChannelState state;
    state.activity = {1, 1, 1, 1};
    state.maximum = {300, 296, 292, 288};
    state.fixedChannel = 1;
    NoOpView view;
    zk::AppState flags;
    VacuumPipeline pipeline(state, view, flags);
    zk::tone::ToneGenerator generator;
    const bool follow = bench.range(0) != 0;
    zk::tone::ToneFollower follower;
    std::int64_t nowMs = 0;
    if (follow)
        pipeline.addSnapshotListener([&](const VacuumSnapshot& s) {
            const auto step = follower.update(s, nowMs += 20);
            if (step.cue) generator.cue();
            generator.set(step.tone);
        });
    const auto cycle = blocks();
    std::size_t i = 0;
    for (auto _ : bench) {
        pipeline.drawGraph(cycle[i]);
        i = (i + 1) % cycle.size();
    }
    if (follow && generator.parameters().sound == zk::tone::Sound::Silent)
        bench.SkipWithError("the tone did not follow");
    bench.SetLabel(follow ? "with the tone" : "pipeline alone");
}
BENCHMARK(BM_BlockToToneParameters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
