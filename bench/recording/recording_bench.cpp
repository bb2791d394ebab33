// A 1 GB recording (about two hours at the link's full rate) made once in the temp folder:
// opening it to its first played line, the memory that takes, and the CSV export's speed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "recording/csv_export.h"
#include "recording/playback.h"

namespace {

constexpr std::uint64_t kFileBytes = 1ull << 30;

// Four channels of an engine at about 1200 rpm: peaks of 80..110 mbar, offset 512.
std::string cycleText(int cycle) {
    std::string text;
    for (int q = 0; q < 4; ++q) {
        std::string line = std::to_string(q) + ";512;7;";
        for (int t = 0; t < 240; ++t) {
            // The pattern repeats every 100 samples, and each channel runs 13 samples ahead of the
            // one before. The first 10 samples of a period are the peak, the rest ripple between
            // -3 and 5. With q = 0 and cycle = 0, t = 0 gives 80, t = 9 gives 71 and t = 10 gives
            // -3 + 70 % 9 = 4.
            const int phase = (t + 13 * q + cycle) % 100;
            const int value = phase < 10 ? 80 + 10 * q - phase : -3 + (t * 7 + cycle) % 9;
            line += std::to_string(value) + ";";
        }
        text += line + "\r\n";
    }
    return text;
}

const std::string& bigRecording() {
    // The static initialiser runs once per process, and a large enough file left by an earlier run
    // is used again.
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / "zk-bench-1gb.zlg").string();
        std::error_code ec;
        const auto size = std::filesystem::file_size(p, ec);
        // On an error file_size returns the largest possible value, which would pass the size
        // test, so ec has to be checked as well. A shorter file, such as one from an interrupted
        // run, is written anew.
        if (!ec && size >= kFileBytes) return p;
        std::string chunk;
        for (int c = 0; c < 64; ++c) chunk += cycleText(c);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        for (std::uint64_t written = 0; written < kFileBytes; written += chunk.size())
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        return p;
    }();
    return path;
}

// Resident memory in kB (VmRSS) and its peak since the last reset (VmHWM).
long statusKb(const char* key) {
    // Goes through the file word by word; the key must include its colon, as in "VmRSS:". After
    // any other word the rest of the line is skipped, and a key that is not found gives 0.
    std::ifstream status("/proc/self/status");
    std::string k;
    long value = 0;
    while (status >> k) {
        if (k == key) {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void resetPeak() {
    // Writing 5 sets the kernel's peak back to the present resident size; without it an earlier
    // iteration's peak would be reported again.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_OpenToFirstPlayedLine(benchmark::State& state) {
    const std::string& path = bigRecording();
    std::size_t played = 0;
    double peakMb = 0, keptMb = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS:");
        zk::recording::Playback playback([&](const std::string& block) { played += block.size(); });
        if (!playback.open(path) || !playback.playCycle()) state.SkipWithError("cannot play");
        // Read while the playback is still alive, so what it holds is counted. The counters show
        // the last iteration's figures.
        keptMb = (statusKb("VmRSS:") - before) / 1024.0;
        peakMb = (statusKb("VmHWM:") - before) / 1024.0;
        state.counters["lines"] = playback.lineCount();
    }
    state.counters["extra_rss_MB"] = keptMb;
    state.counters["extra_peak_MB"] = peakMb;
    benchmark::DoNotOptimize(played);
}
BENCHMARK(BM_OpenToFirstPlayedLine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportCsv(benchmark::State& state) {
    const std::string& path = bigRecording();
    std::FILE* sink = std::fopen("/dev/null", "w");
    // Static because the stream uses the buffer until fclose; setvbuf has to come before the first
    // write.
    static char buffer[1 << 16];
    std::setvbuf(sink, buffer, _IOFBF, sizeof buffer);
    for (auto _ : state) {
        if (zk::recording::exportCsv(path, 0, sink, stderr) != 0)
            state.SkipWithError("export failed");
    }
    std::fclose(sink);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
