#pragma once
// Builders for vacuum blocks in both forms, and sample rows with peaks at chosen places.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "vacuum/block_decoder.h"
#include "vacuum/channel_state.h"

namespace zk::vacuum::test {

using RawSamples = std::array<std::uint16_t, kSamples>;

inline RawSamples rawFilled(std::uint16_t value) {
    RawSamples raw;
    raw.fill(value);
    return raw;
}

// "*CHA" sep digit sep payload "#*#*"; the payload is cut to payloadBytes.
inline std::string liveBlock(char digit, std::uint16_t offset, std::uint16_t second,
                             const RawSamples& raw, std::size_t payloadBytes = kLivePayloadBytes) {
    std::string payload;
    auto word = [&payload](std::uint16_t w) {
        payload += static_cast<char>(w >> 8);
        payload += static_cast<char>(w & 0xFF);
    };
    word(offset);
    word(second);
    payload += '\x55';
    for (auto s : raw) word(s);
    payload += '\x66';
    payload.resize(payloadBytes, '\x01');
    return std::string("*CHA\n") + digit + "\n" + payload + "#*#*";
}

// A recording line wrapped as playback hands it over.
inline std::string wrapLine(const std::string& line) {
    return "*CHA\n" + line + ";#*#*";
}

inline std::string textLine(int channel, int count, std::int32_t first = 0, std::int32_t step = 1) {
    std::string line = std::to_string(channel) + ";512;7;";
    for (int i = 0; i < count; ++i) line += std::to_string(first + step * i) + ";";
    return line;
}

// Samples of 100 just before each given run end, 0 elsewhere; openFrom starts a run that is
// still high at sample 239.
inline ChannelRow rowWithRunEnds(std::initializer_list<int> ends, int openFrom = kSamples) {
    ChannelRow row{};
    for (int end : ends) {
        for (int i = end - 5; i < end; ++i) row[i] = 100;
    }
    for (int i = openFrom; i < kSamples; ++i) row[i] = 100;
    return row;
}

inline RawSamples rawFromRow(const ChannelRow& row, std::uint16_t offset) {
    RawSamples raw;
    for (int i = 0; i < kSamples; ++i) raw[i] = static_cast<std::uint16_t>(row[i] + offset);
    return raw;
}

}  // namespace zk::vacuum::test
