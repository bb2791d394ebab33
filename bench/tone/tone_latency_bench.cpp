// From a new deviation to the new pitch at the speaker: a private PulseAudio with a null sink as
// the only output, the tone played on it as the program plays it, the sink's monitor recorded
// with parec. The tester's maxima arrive every 125 ms; every 0.75 s channel 2 steps between 0
// and +5 mbar against fixed channel 1 (both steady tones, 880 and 988 Hz). Each step is timed
// from the maxima that carry it to the first period of the recorded wave within 1 % of the new
// pitch (staying there). The null sink hands a piece to its monitor as it starts to play it, as
// far ahead as the sink's configured latency; a sound card holds that much in its buffer before
// it is heard, so the time column (the delay at the speaker) is the delay at the monitor plus
// that latency. Counters: its median and worst, when the pitch first moved at all (more than 1 %
// off the old one, at the speaker), the sink's configured latency.
// Usage: bench_tone_latency [benchmark options]   (needs pulseaudio and parec)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "protocol/app_state.h"
#include "sound_server.h"
#include "tone/audio/tone_output.h"
#include "tone/tone_follower.h"
#include "tone/tone_generator.h"
#include "vacuum/quiet_view.h"
#include "vacuum/vacuum_pipeline.h"

namespace {

using Clock = std::chrono::steady_clock;
using zk::test::kRecordRate;

const QString kSink = "zk_latency_sink";
zk::test::SoundServer* server = nullptr;

constexpr int kMaximaMs = 125;  // the tester's period
constexpr int kStepMs = 750;    // between two steps
constexpr int kLoud = 4000;

double secondsOf(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// Where the recording stands on the steady clock: the moment of sample 0, from the freshest
// reading of the recorder's position (taken just after parec wrote a piece).
class RecordingClock {
  public:
    explicit RecordingClock(const zk::test::Recorder& r) : recorder_(r) {}
    void poll() {
        const double now = secondsOf(Clock::now());
        const std::int64_t at = recorder_.position();
        if (at > 0) start_ = std::min(start_, now - double(at) / kRecordRate);
    }
    std::int64_t sampleAt(double seconds) const {
        return std::llround((seconds - start_) * kRecordRate);
    }
    double secondsAt(double sample) const { return start_ + sample / kRecordRate; }

  private:
    const zk::test::Recorder& recorder_;
    double start_ = 1e300;
};

// The periods of the wave (start sample, hertz) between upward zero crossings (interpolated)
// inside one loud stretch; a drop-out of a loaded machine breaks a stretch.
std::vector<std::pair<double, double>> periods(const std::vector<std::int16_t>& x) {
    std::vector<std::pair<double, double>> out;
    std::size_t loudUntil = 0;
    const std::size_t reach = kRecordRate / 500;  // 2 ms, longer than a period of the tone
    double previous = -1;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (std::abs(x[i]) >= kLoud) loudUntil = i + reach;
        if (i > loudUntil) previous = -1;
        if (i > loudUntil || x[i - 1] >= 0 || x[i] < 0) continue;
        const double at = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
        if (previous >= 0) out.emplace_back(previous, kRecordRate / (at - previous));
        previous = at;
    }
    return out;
}

struct Heard {
    double firstMoveS = -1;  // the first period more than 1 % off the old pitch
    double newPitchS = -1;   // the first period from which on every one is within 1 % of the new
};

// x starts at sample `from`; the step came at sample `step`. The pitch of a period is the
// median of it and its two neighbours either way, so that a period that spans a splice of the
// sound (a drop-out of a loaded machine) says nothing.
Heard hear(const std::vector<std::int16_t>& x, std::int64_t from, double step, double oldHz,
           double newHz) {
    Heard h;
    double settled = -1;
    const auto p = periods(x);
    for (std::size_t k = 2; k + 2 < p.size(); ++k) {
        const double at = double(from) + p[k].first;
        if (at < step) continue;
        std::array<double, 5> near{};
        for (std::size_t j = 0; j < near.size(); ++j) near[j] = p[k + j - 2].second;
        std::nth_element(near.begin(), near.begin() + 2, near.end());
        const double hz = near[2];
        if (h.firstMoveS < 0 && std::abs(hz - oldHz) > 0.01 * oldHz)
            h.firstMoveS = (at - step) / kRecordRate;
        if (std::abs(hz - newHz) > 0.01 * newHz)
            settled = -1;
        else if (settled < 0)
            settled = at;
    }
    if (settled >= 0) h.newPitchS = (settled - step) / kRecordRate;
    return h;
}

// The null sink's configured latency, seconds; 0 when pactl does not tell.
double sinkLatencyS() {
    const QString sinks = server->pactl({"list", "sinks"});
    const auto m = QRegularExpression("configured (\\d+) usec").match(sinks);
    return m.hasMatch() ? m.captured(1).toDouble() / 1e6 : 0;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_DeviationToPitchAtTheSink(benchmark::State& bench) {
    if (!server || !server->failure().isEmpty()) {
        bench.SkipWithError(server ? qPrintable(server->failure()) : "no sound server");
        return;
    }
    zk::test::Recorder recorder(kSink);
    if (!recorder.waitRunning()) {
        bench.SkipWithError("parec records nothing");
        return;
    }
    RecordingClock recording(recorder);

    zk::vacuum::ChannelState state;
    state.activity = {1, 1, 0, 0};
    state.fixedChannel = 1;
    zk::vacuum::QuietView view(zk::vacuum::VacuumPage::Differential);
    zk::AppState flags;
    zk::vacuum::VacuumPipeline pipeline(state, view, flags);
    zk::tone::ToneFollower follower;
    zk::tone::ToneGenerator generator;
    const Clock::time_point begin = Clock::now();
    pipeline.addSnapshotListener([&](const zk::vacuum::VacuumSnapshot& s) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
        const auto step = follower.update(s, ms.count());
        if (step.cue) generator.cue();
        generator.set(step.tone);
    });
    zk::tone::ToneOutput output(generator, int(bench.range(0)));

    int peak = 200;
    Clock::time_point nextMaxima = Clock::now();
    // The tester's maxima every 125 ms until `end`, the recording's clock polled meanwhile.
    const auto runUntil = [&](Clock::time_point end) {
        while (Clock::now() < end) {
            if (Clock::now() >= nextMaxima) {
                pipeline.setChannelMaximum({200, peak, 0, 0});
                pipeline.showDifferential();
                nextMaxima += std::chrono::milliseconds(kMaximaMs);
            }
            QCoreApplication::processEvents();
            recording.poll();
            QThread::usleep(1000);
        }
    };
    output.start();
    runUntil(Clock::now() + std::chrono::seconds(2));  // the stream runs, the bars settled
    const double sinkS = sinkLatencyS();

    std::vector<double> moved, reached;
    int missed = 0;
    for (auto _ : bench) {
        const double oldHz = zk::tone::pitchOf(peak - 200);
        peak = peak == 200 ? 205 : 200;
        const double newHz = zk::tone::pitchOf(peak - 200);
        nextMaxima = Clock::now();
        const double stepAt = secondsOf(nextMaxima);
        runUntil(nextMaxima + std::chrono::milliseconds(kStepMs));
        runUntil(Clock::now() + std::chrono::milliseconds(100));  // parec's piece written
        const double stepSample = double(recording.sampleAt(stepAt));
        const std::int64_t from = std::int64_t(stepSample) - kRecordRate / 50;
        const std::int64_t to = std::int64_t(stepSample) + kRecordRate * kStepMs / 1000;
        const Heard h = hear(recorder.samples(from, to), from, stepSample, oldHz, newHz);
        if (h.newPitchS < 0) {
            ++missed;
            bench.SetIterationTime(double(kStepMs) / 1000);
            if (missed >= 3 && reached.empty()) {
                bench.SkipWithError("nothing heard: the stream does not start");
                break;
            }
            continue;
        }
        moved.push_back(h.firstMoveS + sinkS);
        reached.push_back(h.newPitchS + sinkS);
        bench.SetIterationTime(h.newPitchS + sinkS);
    }
    bench.counters["new_pitch_median_ms"] = median(reached) * 1000;
    bench.counters["new_pitch_worst_ms"] =
        reached.empty() ? -1 : *std::max_element(reached.begin(), reached.end()) * 1000;
    bench.counters["first_move_median_ms"] = median(moved) * 1000;
    bench.counters["missed"] = missed;
    bench.counters["sink_latency_ms"] = sinkS * 1000;
    if (missed > 0 && !reached.empty()) bench.SkipWithError("a step's new pitch was not heard");
}
BENCHMARK(BM_DeviationToPitchAtTheSink)
    ->ArgName("buffer_ms")
    ->Arg(zk::tone::ToneOutput::kBufferMs)
    ->Arg(50)   // PulseAudio never starts the stream
    ->Arg(60)   // starts, but PipeWire runs dry now and then
    ->Arg(100)  // the former length
    ->UseManualTime()
    ->Iterations(24)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Before anything asks the sound system: it connects once, to this server.
    auto sound = std::make_unique<zk::test::SoundServer>(kSink);
    server = sound.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server = nullptr;
    return 0;
}
