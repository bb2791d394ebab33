// Framing throughput on realistic vacuum traffic: one "*MAX" message and four 486-byte "*CHA"
// blocks per cycle, arriving in pieces of various sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "link/framer.h"

namespace {

std::string channelBlock(int channel) {
    std::string block = "*CHA\n" + std::to_string(channel) + "\n";
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(channel);
    while (block.size() < 486 - 4) {
        seed = seed * 1103515245u + 12345u;
        char byte = static_cast<char>(seed >> 24);
        if (byte == '*') byte = 0;  // binary payload, zero bytes included
        block.push_back(byte);
    }
    return block + "#*#*";
}

std::string vacuumTraffic(std::size_t bytes) {
    std::string traffic;
    while (traffic.size() < bytes) {
        traffic += "*MAX\n120\n118\n121\n119\n#*#*";
        for (int channel = 1; channel <= 4; ++channel) traffic += channelBlock(channel);
    }
    return traffic;
}

void framingThroughput(benchmark::State& state) {
    const std::string traffic = vacuumTraffic(1 << 20);
    const auto piece = static_cast<std::size_t>(state.range(0));
    std::size_t messages = 0;
    for (auto _ : state) {
        zk::Framer framer({.dispatch = [&](const std::string&) { ++messages; },
                           .vehiclePageShown = {},
                           .messageCut = {}});
        for (std::size_t at = 0; at < traffic.size(); at += piece) {
            framer.feed(std::string_view(traffic).substr(at, piece));
        }
        benchmark::DoNotOptimize(messages);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * traffic.size()));
}

// 64 bytes: a fast USB trickle; 5000: one 100 ms poll at 500000 baud; 9000: a late poll.
BENCHMARK(framingThroughput)->Arg(64)->Arg(487)->Arg(5000)->Arg(9000);

}  // namespace

BENCHMARK_MAIN();
