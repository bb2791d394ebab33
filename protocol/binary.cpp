/*
 * Reads big-endian words at fixed or computed offsets in a raw message. Each reader first compares
 * its layout with payloadEnd(), because wordAt() does no bounds check of its own.
 */
#include "protocol/binary.h"

namespace zk {
namespace {

constexpr std::string_view kTerminator = "#*#*";

std::uint16_t wordAt(std::string_view raw, std::size_t offset) {
    const auto hi = static_cast<unsigned char>(raw[offset]);
    const auto lo = static_cast<unsigned char>(raw[offset + 1]);
    return static_cast<std::uint16_t>(hi * 256 + lo);
}

}  // namespace

std::size_t payloadEnd(std::string_view raw) {
    if (!raw.ends_with(kTerminator)) return raw.size();
    std::size_t end = raw.size() - kTerminator.size();
    // Just one line feed is dropped, since a sample byte before it may have the same value.
    if (end > 0 && raw[end - 1] == '\n') --end;
    return end;
}

std::size_t sweepSampleOffset(const Message& m) {
    // Four separators, one after the tag and one after each of three fields. Tag "*M08" with
    // fields "1", "2" and "240" gives 4 + 4 + 1 + 1 + 3 = 13.
    std::size_t offset = 4;
    for (std::size_t i = 0; i < 4; ++i) offset += m.field(i).size();
    return offset;
}

SweepSamples readSweepSamples(const Message& m, int count) {
    SweepSamples result;
    if (count <= 0) {
        // Zero samples wanted counts as complete, a negative count does not.
        result.complete = count == 0;
        return result;
    }
    const auto start = sweepSampleOffset(m);
    const auto end = payloadEnd(m.raw());
    // The comparison keeps the unsigned subtraction from wrapping. Half a sample at the end is
    // dropped: 481 bytes give 240.
    const std::size_t present = start < end ? (end - start) / 2 : 0;
    const auto wanted = static_cast<std::size_t>(count);
    const std::size_t n = wanted < present ? wanted : present;
    result.values.reserve(n);
    for (std::size_t j = 0; j < n; ++j) result.values.push_back(wordAt(m.raw(), start + 2 * j));
    result.complete = n == wanted;
    return result;
}

std::optional<std::uint16_t> readPotiCount(const Message& m) {
    if (payloadEnd(m.raw()) < 10) return std::nullopt;
    return wordAt(m.raw(), 8);
}

std::optional<std::array<int, 4>> readChannelMaxima(const Message& m) {
    // That is 16 bytes: channel 3 has its low byte at offset 15.
    if (payloadEnd(m.raw()) < 6 + 3 * 3 + 1) return std::nullopt;
    std::array<int, 4> values{};
    // A word of 50 gives 150; words above 200 give negative values.
    for (std::size_t k = 0; k < 4; ++k) values[k] = 200 - wordAt(m.raw(), 5 + 3 * k);
    return values;
}

}  // namespace zk
