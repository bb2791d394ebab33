// Arbitrary bytes as a recording file: indexed and read line by line in any order, played
// through the stepping and the text-form decode, and exported as a table. No crash, no read
// past the file, every line read back within the line limit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "recording/csv_export.h"
#include "recording/playback.h"
#include "vacuum/block_decoder.h"

namespace {

const std::string& scratchFile() {
    static const std::string path = [] {
        char name[] = "/tmp/zk-fuzz-recording-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = scratchFile();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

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

    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink) {
        if (zk::recording::exportCsv(path, size > 0 ? data[0] % 5 : 0, sink, sink) != 0)
            __builtin_trap();
        std::fclose(sink);
    }
    return 0;
}
