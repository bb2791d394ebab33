// Feeds arbitrary bytes to the simulator's command input as if typed on its standard input, cut
// into chunks: no input may crash it or hang it, every message is one line, and no screw ends
// up turned by more than the most a line allows times the lines given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/line_splitter.h"
#include "sim/screw_command.h"
#include "sim/throttle_linkage.h"

namespace {

void check(const zk::sim::ScrewCommandOutcome& outcome, const zk::sim::ThrottleLinkage& screws,
           double most) {
    if (outcome.message.find('\n') != std::string::npos) std::abort();
    for (const std::string& name : screws.names()) {
        const double turns = screws.turnsOf(name).value_or(0.0);
        if (!std::isfinite(turns) || std::fabs(turns) > most) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t chunk = 1 + data[0] % 32;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    zk::sim::ThrottleLinkage screws = zk::sim::ThrottleLinkage::linkedFour();
    zk::sim::LineSplitter lines(zk::sim::kMaxCommandBytes + 1);
    double most = 0.0;
    const auto run = [&](const std::vector<zk::sim::InputLine>& got) {
        for (const zk::sim::InputLine& line : got) {
            most += zk::sim::kMaxTurnsAtOnce;
            check(zk::sim::runScrewCommand(line.text, screws), screws, most);
        }
    };
    for (std::size_t at = 0; at < input.size(); at += chunk)
        run(lines.feed(input.substr(at, chunk)));
    run(lines.finish());
    return 0;
}
