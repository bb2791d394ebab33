// Feeds arbitrary bytes to the simulated tester as if the program had written them, with the
// clock moving between chunks: no input may crash it, hang it or break its message framing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/tester.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    zk::sim::Options options;
    options.channels = 1 + data[0] % 4;
    options.split = data[1] & 1;
    options.junk = (data[1] & 2) ? 0.3 : 0.0;
    zk::sim::Tester tester(options);
    zk::sim::TimePoint now{};
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    std::size_t open = 0;  // bytes of an unfinished message at the end of the output so far
    for (std::size_t at = 0; at < input.size(); at += 16) {
        tester.receive(input.substr(at, 16), now);
        now += std::chrono::milliseconds(static_cast<unsigned char>(input[at]) * 4);
        const std::string out = tester.takeOutput(now);
        // Every "*" that opens a message is closed by a terminator before the next one opens.
        open += out.size();
        const auto lastEnd = out.rfind("#*#*");
        if (lastEnd != std::string::npos) open = out.size() - lastEnd - 4;
        if (open > 4096) std::abort();
    }
    return 0;
}
