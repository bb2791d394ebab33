/*
 * Reads blanks, sign, base and digits in that order, moving one position forward; the result is
 * valid only if that position reaches the end.
 */
#include "protocol/number.h"

#include <cstdint>
#include <limits>

namespace zk {
namespace {

int digitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    // In base 10 an "a" yields 10 and is refused, which ends the number there.
    return d < base ? d : -1;
}

// Skips the hexadecimal prefix at `pos`, if any, and returns the base.
int readBase(std::string_view s, std::size_t& pos) {
    if (pos < s.size() && (s[pos] == '$' || s[pos] == 'x' || s[pos] == 'X')) {
        ++pos;
        return 16;
    }
    // A lone "0" has no following character and stays decimal.
    if (pos + 1 < s.size() && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
        pos += 2;
        return 16;
    }
    return 10;
}

}  // namespace

Number toNumber(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
    const int base = readBase(s, pos);

    // Negated in 64 bits because 2147483648 doesn't fit an int.
    const std::int64_t limit = negative
                                   ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                   : std::numeric_limits<int>::max();
    std::int64_t magnitude = 0;
    bool digits = false;
    bool overflow = false;
    for (int d; pos < s.size() && (d = digitValue(s[pos], base)) >= 0; ++pos) {
        digits = true;
        magnitude = magnitude * base + d;
        if (magnitude > limit) {
            // Holding the magnitude at the limit keeps further digits from overflowing the 64-bit
            // product.
            magnitude = limit;
            overflow = true;
        }
    }
    const auto value = static_cast<int>(negative ? -magnitude : magnitude);
    // "12a" gives 12, invalid; "-0x10" gives -16, valid; an empty field gives 0, invalid.
    return {value, digits && !overflow && pos == s.size()};
}

}  // namespace zk
