// Arbitrary bytes as a recording file: indexed and read line by line in any order, played
// through the stepping and the text-form decode, and exported as a table. No crash, no read
// past the file, every line read back within the line limit.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/memory_file.h"
#include "recording/csv_export.h"
#include "recording/playback.h"
#include "vacuum/block_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zk::fuzz::MemoryFile scratch("zk-fuzz-recording");
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    scratch.put(data, size);
    const std::string& path = scratch.path();

    zk::vacuum::ChannelState state;
    zk::recording::Playback playback(
        [&](const std::string& block) { zk::vacuum::decodeTextBlock(block, state); });
    if (!playback.open(path)) __builtin_trap();
    const int count = playback.lineCount();
    if (static_cast<std::size_t>(count) > size) __builtin_trap();
    for (int step = 0; step < 6; ++step)
        if (!playback.playCycle()) __builtin_trap();
    for (int i = count - 1; i >= 0 && i >= count - 8; --i)
        if (!playback.playAt(i)) __builtin_trap();

    if (sink && zk::recording::exportCsv(path, size > 0 ? data[0] % 5 : 0, sink, sink) != 0)
        __builtin_trap();
    return 0;
}
