/*
 * Puts together complete messages as byte strings: a tag line, the fields or binary words, and the
 * terminator. Words go out high byte first through appendWord(), and the builders limit each value
 * beforehand, because appendWord() silently drops everything above 16 bits. Binary bytes may equal
 * a line feed, so those parts have to be read by length and not by lines.
 */
#include "sim/messages.h"

#include <algorithm>

namespace zk::sim {
namespace {

void appendWord(std::string& out, unsigned value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

template <typename Fields>
std::string framed(std::string_view tag, const Fields& fields) {
    std::string out(tag);
    out.push_back('\n');
    // Fields are copied as they are; a line feed inside one would read as the start of another
    // field.
    for (const auto& field : fields) {
        out.append(field);
        out.push_back('\n');
    }
    out.append(kTerminator);
    return out;
}

}  // namespace

std::string textMessage(std::string_view tag, std::initializer_list<std::string_view> fields) {
    return framed(tag, fields);
}

std::string textMessage(std::string_view tag, const std::vector<std::string>& fields) {
    return framed(tag, fields);
}

std::string maxMessage(const std::array<int, 4>& peaks) {
    std::string out = "*MAX\n";
    for (int peak : peaks) {
        // A peak of 130 is sent as 70, and peaks of 200 or more as 0.
        const int raw = std::clamp(200 - peak, 0, 0xFFFF);
        appendWord(out, static_cast<unsigned>(raw));
        out.push_back('\n');
    }
    out.append(kTerminator);
    return out;
}

std::string channelBlock(int channelIndex, const std::array<int, kBlockSamples>& samples,
                         std::uint16_t secondHeaderWord) {
    std::string out = "*CHA\n";
    out.push_back(static_cast<char>('0' + std::clamp(channelIndex, 0, 3)));
    out.push_back('\n');
    appendWord(out, kSampleOffsetWord);
    // The second header word is forced below 0x2300 like the samples, for the same reason.
    appendWord(out, secondHeaderWord & 0x1FFF);
    out.push_back('\n');
    // Two header words, a line feed, 240 words and a line feed make 4 + 1 + 480 + 1 = 486 bytes. A
    // sample of 130 goes out as 430, or 0x01AE.
    for (int value : samples) {
        appendWord(
            out, static_cast<unsigned>(std::clamp(value, 0, kMaxSampleValue) + kSampleOffsetWord));
    }
    out.push_back('\n');
    out.append(kTerminator);
    return out;
}

std::string scopeSweep(int timebaseCode, int rangeCode, const std::vector<std::uint16_t>& counts) {
    std::string out = "*M08\n" + std::to_string(timebaseCode) + "\n" + std::to_string(rangeCode) +
                      "\n" + std::to_string(counts.size()) + "\n";
    // The limit keeps each high byte at 0x0F or less, so no two neighbouring sample bytes can form
    // "#*".
    for (std::uint16_t count : counts) appendWord(out, std::min<unsigned>(count, 0x0FFF));
    out.push_back('\n');
    out.append(kTerminator);
    return out;
}

std::string throttleSample(std::uint16_t count) {
    std::string out = "*M600\n1\n";
    appendWord(out, std::min<unsigned>(count, 0x0FFF));
    out.push_back('\n');
    out.append(kTerminator);
    return out;
}

}  // namespace zk::sim
