/*
 * Turns received text into channel samples in two formats: decodeLiveBlock reads binary words,
 * decodeTextBlock reads decimal fields ending in semicolons. Both find the block tag, take the
 * channel from the digit after it, fill that channel's row and refresh its minimum. The live path
 * checks the whole frame before it writes, whereas the text path writes as it reads and reports
 * how far it got. Only the text path touches activity and maximum.
 */
#include "vacuum/block_decoder.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace zk::vacuum {
namespace {

constexpr std::string_view kBlockTag = "*CHA";
constexpr std::string_view kBlockEnd = "#*#*";

int channelFromDigit(char c) {
    // Only 0 to 3 are channels; -1 must be rejected before it is used as an index.
    return (c >= '0' && c <= '3') ? c - '0' : -1;
}

unsigned byteAt(std::string_view payload, std::size_t index) {
    // The cast keeps bytes from 128 up positive where char is signed.
    return static_cast<unsigned char>(payload[index]);
}

std::uint32_t wordAt(std::string_view payload, std::size_t index) {
    // High byte first: the bytes 1 and 44 give 300.
    return byteAt(payload, index) * 256u + byteAt(payload, index + 1);
}

void appendField(std::string& line, std::int64_t value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, end);
    line += ';';
}

// A signed decimal integer filling the whole field, within 32 bits.
bool parseInt32(std::string_view field, std::int32_t& out) {
    // std::from_chars does not accept a leading plus.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    // Short fields (every recorded value) directly; longer ones through from_chars.
    const std::size_t sign = !field.empty() && field.front() == '-' ? 1 : 0;
    // Nine digits reach at most 999999999, which fits in 32 bits, so this path needs no overflow
    // check.
    if (field.size() > sign && field.size() - sign <= 9) {
        std::int32_t v = 0;
        for (std::size_t i = sign; i < field.size(); ++i) {
            // Characters below '0' wrap to large unsigned numbers, so one comparison rejects both
            // sides.
            const unsigned d = static_cast<unsigned char>(field[i]) - unsigned{'0'};
            if (d > 9) return false;
            v = v * 10 + static_cast<std::int32_t>(d);
        }
        out = sign ? -v : v;
        return true;
    }
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads the field that starts at pos and ends before the next ';'; pos moves past the ';'.
enum class Field { Number, Bad, NoneLeft };
// From "12;-5;7" the calls give 12, then -5, then NoneLeft, because the last field has no
// semicolon. Bad also moves pos past the field, while NoneLeft leaves pos unchanged.
Field nextField(std::string_view text, std::size_t& pos, std::int32_t& value) {
    // Every recorded value is a few digits: read it in the same pass that looks for the ';'.
    const std::size_t n = text.size();
    std::size_t j = std::min(pos, n);
    if (j < n && text[j] == '+') ++j;
    const bool negative = j < n && text[j] == '-';
    if (negative) ++j;
    const std::size_t digits = j;
    std::int32_t v = 0;
    for (unsigned d;
         j < n && j - digits < 9 && (d = static_cast<unsigned char>(text[j]) - unsigned{'0'}) <= 9;
         ++j)
        v = v * 10 + static_cast<std::int32_t>(d);
    if (j < n && text[j] == ';' && j > digits) {
        pos = j + 1;
        value = negative ? -v : v;
        return Field::Number;
    }
    // The search resumes at j, since only a sign and digits were passed and no semicolon can lie
    // among them.
    std::size_t semi = std::max(j, std::min(pos, n));
    while (semi < n && text[semi] != ';') ++semi;
    if (semi == n) return Field::NoneLeft;
    const std::string_view field = text.substr(pos, semi - pos);
    pos = semi + 1;
    return parseInt32(field, value) ? Field::Number : Field::Bad;
}

void setMinimum(ChannelState& state, int q) {
    const auto& row = state.samples[q];
    state.minimum[q] = *std::min_element(row.begin(), row.end());
}

void countDownActivities(ChannelState& state) {
    for (auto& a : state.activity) {
        if (a > 0) --a;
    }
}

}  // namespace

LiveBlock decodeLiveBlock(std::string_view text, ChannelState& state, bool wantRecordLine) {
    LiveBlock result;
    const std::size_t p = text.find(kBlockTag);
    // With the tag at p, the channel digit is at p + 5 and the payload starts at p + 7. Each early
    // return up to the length test leaves state untouched.
    if (p == std::string_view::npos || text.size() < p + 7) return result;
    const int q = channelFromDigit(text[p + 5]);
    const std::size_t end = text.find(kBlockEnd, p + 7);
    if (q < 0 || end == std::string_view::npos) return result;
    const std::string_view payload = text.substr(p + 7, end - (p + 7));
    // The word reads below check no bounds and rely on this test.
    if (payload.size() < kLivePayloadBytes) return result;

    const std::uint32_t offset = wordAt(payload, 0);
    const std::uint32_t second = wordAt(payload, 2);
    if (wantRecordLine) {
        result.recordLine.reserve(8 + kSamples * 5);
        appendField(result.recordLine, q);
        appendField(result.recordLine, offset);
        appendField(result.recordLine, second);
    }
    auto& row = state.samples[q];
    for (int t = 0; t < kSamples; ++t) {
        // Samples are two bytes each from byte 5 on, so t = 2 reads bytes 9 and 10. Both sides
        // become signed first, so 300 less an offset of 500 gives -200.
        const std::int32_t value = static_cast<std::int32_t>(wordAt(payload, 5 + 2 * t)) -
                                   static_cast<std::int32_t>(offset);
        // The row stores 0 for values above the limit, while the record line keeps the unclamped
        // difference.
        row[t] = value > kLiveClampAbove ? 0 : value;
        if (wantRecordLine) appendField(result.recordLine, value);
    }
    setMinimum(state, q);
    result.outcome = BlockOutcome::Decoded;
    result.channel = q;
    return result;
}

TextBlock decodeTextBlock(std::string_view text, ChannelState& state) {
    TextBlock result;
    const std::size_t p = text.find(kBlockTag);
    if (p == std::string_view::npos) return result;
    // Text that ends before the digit yields a null character and so takes the same path as a
    // non-digit, which clears row 0.
    const char first = text.size() > p + 5 ? text[p + 5] : '\0';
    if (first < '0' || first > '9') {
        state.samples[0].fill(0);
        result.outcome = BlockOutcome::NotADigit;
        return result;
    }
    const int q = channelFromDigit(first);
    if (q < 0) return result;
    result.channel = q;
    // Set in advance so that the early returns below report it; the activity written next also
    // stays in that case.
    result.outcome = BlockOutcome::EndedEarly;
    state.activity[q] = kPlaybackActivity;

    std::size_t pos = std::min(text.size(), p + 7);
    std::int32_t value = 0;
    for (int header = 0; header < 2; ++header) {
        // Both leading fields must be numbers, but their values are not used.
        if (nextField(text, pos, value) != Field::Number) return result;
    }
    auto& row = state.samples[q];
    for (int i = 0; i < kSamples; ++i) {
        const Field f = nextField(text, pos, value);
        // Running out of fields still counts as decoded, and the rest of the row keeps its earlier
        // samples. A bad field returns instead, with the samples before it already written.
        if (f == Field::NoneLeft) break;
        if (f == Field::Bad) return result;
        row[i] = value;
    }
    // Lowers each positive activity by one, including the one just set for this channel.
    countDownActivities(state);
    setMinimum(state, q);
    state.maximum[q] = *std::max_element(row.begin(), row.end());
    result.outcome = BlockOutcome::Decoded;
    return result;
}

}  // namespace zk::vacuum
