// Random byte streams, split at random points, fed to the framer: it must never crash, every
// dispatched message runs from "*" through "#*#*", and the buffer stays within its bound plus
// the largest single append.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/framer.h"

namespace {

bool framed(const std::string& message) {
    return message.size() >= 5 && message.front() == '*' &&
           message.compare(message.size() - 4, 4, "#*#*") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each step: one byte gives the length of the next piece, one says whether the vehicle page
    // is shown; the piece follows.
    bool vehiclePage = false;
    zk::Framer framer({.dispatch =
                           [](const std::string& message) {
                               if (!framed(message)) std::abort();
                           },
                       .vehiclePageShown = [&] { return vehiclePage; },
                       .messageCut = {}});
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = std::size_t(data[at]) * 64 + (data[at] & 0x3f);
        vehiclePage = (data[at + 1] & 0x0f) == 0;
        at += 2;
        const std::size_t take = length < size - at ? length : size - at;
        framer.feed(std::string_view(reinterpret_cast<const char*>(data + at), take));
        if (framer.text().size() > zk::Framer::kBound + take) std::abort();
        at += take;
    }
    return 0;
}
