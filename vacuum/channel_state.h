#pragma once
// The vacuum channel state shared by decoding, engine speed, differential pressure, the
// synchronisation log, recording and playback. Channels are 0..3 as indices (1..4 on screen).
#include <array>
#include <cstdint>

namespace zk::vacuum {

inline constexpr int kChannels = 4;
inline constexpr int kSamples = 240;  // 0.5 ms apart: one block covers 120 ms

using ChannelRow = std::array<std::int32_t, kSamples>;

struct ChannelState {
    std::array<ChannelRow, kChannels> samples{};     // mbar, positive = vacuum
    std::array<std::int32_t, kChannels> minimum{};   // of the latest block
    std::array<std::int32_t, kChannels> maximum{};   // "*MAX" live, block maximum in playback
    std::array<std::int32_t, kChannels> activity{};  // > 0 = active
    std::int32_t fixedChannel = 0;                   // 1..4, 0 = none
};

}  // namespace zk::vacuum
