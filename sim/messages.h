#pragma once
// Builders of the byte strings the tester sends: text messages and the binary layouts.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zk::sim {

inline constexpr std::string_view kTerminator = "#*#*";
inline constexpr int kBlockSamples = 240;
inline constexpr int kBlockPayloadSize = 486;
// Added to every vacuum sample on the wire. Its high byte (0x01) and the clamp of the samples
// keep every high byte at 0x01..0x03, so no run of sample bytes can read as "#*#*".
inline constexpr int kSampleOffsetWord = 300;
inline constexpr int kMaxSampleValue = 700;

// "*TAG\nf1\nf2\n#*#*"; a message without fields is "*TAG\n#*#*".
std::string textMessage(std::string_view tag, std::initializer_list<std::string_view> fields = {});
std::string textMessage(std::string_view tag, const std::vector<std::string>& fields);

// "*MAX\n" and per channel the raw value 200 - peak (high, low, LF), then "#*#*".
std::string maxMessage(const std::array<int, 4>& peaks);

// "*CHA\n", the channel digit, "\n", the 486-byte payload, "#*#*". Samples are clamped to
// 0..kMaxSampleValue before the offset word is added.
std::string channelBlock(int channelIndex, const std::array<int, kBlockSamples>& samples,
                         std::uint16_t secondHeaderWord = 0);

// "*M08\n" timebase "\n" range "\n" count "\n", the samples high byte first, "\n#*#*".
std::string scopeSweep(int timebaseCode, int rangeCode, const std::vector<std::uint16_t>& counts);

// "*M600\n1\n", one voltage count high byte first, "\n#*#*".
std::string throttleSample(std::uint16_t count);

}  // namespace zk::sim
