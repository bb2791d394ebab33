// Recording at the link's full rate, about 100 lines a second, onto a disk whose sync takes
// 20 ms: what handing one line over costs the window thread (target under 0.1 ms), the mean as
// the time and the median, 99th percentile and worst line as counters (on a busy machine the
// worst is the scheduler's). The sync runs on the recording's writer thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "recording/log_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A channel block's text form: digit, offset, header word and 240 samples.
std::string recordingLine() {
    std::string line = "2;512;7;";
    for (int t = 0; t < 240; ++t) line += std::to_string(-3 + (t * 7) % 90) + ";";
    return line;
}

// Runs hand(line) 100 times a second and reports what each call cost its caller.
template <class Hand>
void atFullRate(benchmark::State& state, Hand hand) {
    const std::string line = recordingLine();
    std::vector<double> took;  // seconds per line
    took.reserve(static_cast<std::size_t>(state.max_iterations));
    auto next = Clock::now();
    for (auto _ : state) {
        const auto start = Clock::now();
        hand(line);
        const std::chrono::duration<double> cost = Clock::now() - start;
        state.SetIterationTime(cost.count());
        took.push_back(cost.count());
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    if (took.empty()) return;
    std::sort(took.begin(), took.end());
    state.counters["median_us"] = took[took.size() / 2] * 1e6;
    state.counters["p99_us"] = took[took.size() * 99 / 100] * 1e6;
    state.counters["worst_us"] = took.back() * 1e6;
}

void BM_RecordLineAtFullRateWithSlowSync(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "zk-bench-writer.zlg").string();
    zk::recording::RecordingWriter writer([](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 0;
    });
    if (!writer.open(path)) {
        state.SkipWithError(writer.error().c_str());
        return;
    }
    atFullRate(state, [&](const std::string& line) { writer.writeLine(line); });
    writer.close();
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordLineAtFullRateWithSlowSync)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// The same pacing with the line only copied: the floor a busy machine's scheduler sets.
void BM_CopyLineAtFullRate(benchmark::State& state) {
    std::string copy;
    atFullRate(state, [&](const std::string& line) {
        copy = line;
        benchmark::DoNotOptimize(copy.data());
    });
}
BENCHMARK(BM_CopyLineAtFullRate)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
