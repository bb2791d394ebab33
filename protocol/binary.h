#pragma once
// Readers for the binary layouts inside device messages. Offsets count from the message's "*".
// A reader never looks past the message, nor into its closing line feed and "#*#*": a message
// shorter than its layout yields what is present and says what is missing.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/message.h"

namespace zk {

// The end of the binary payload: the message length less a final "#*#*" and the line feed
// before it, where present.
std::size_t payloadEnd(std::string_view raw);

// "*M08": sample offset = lengths of the tag and f1..f3 + 4; `count` samples of two bytes each,
// high byte first.
struct SweepSamples {
    std::vector<std::uint16_t> values;  // the samples actually present, at most `count`
    bool complete = false;              // all `count` samples were present
};
std::size_t sweepSampleOffset(const Message& m);
SweepSamples readSweepSamples(const Message& m, int count);

// "*M600": one voltage count at offsets 8 (high) and 9 (low); empty when the message is shorter.
std::optional<std::uint16_t> readPotiCount(const Message& m);

// "*MAX": value of channel k (0 to 3) = 200 - (byte[5+3k] * 256 + byte[6+3k]); empty unless all
// four channels are present.
std::optional<std::array<int, 4>> readChannelMaxima(const Message& m);

}  // namespace zk
