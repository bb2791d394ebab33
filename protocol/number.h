#pragma once
// The number conversion of a message field.
#include <string_view>

namespace zk {

struct Number {
    int value = 0;       // also set when not valid: the digits read before the first bad character
    bool valid = false;  // the whole field was consumed and at least one digit was read
};

// Leading blanks, an optional "+" or "-", then decimal digits; "$", "x", "X", "0x" or "0X" after
// the sign introduce hexadecimal digits instead. A value beyond the int range saturates at the
// nearest limit and makes the field invalid.
Number toNumber(std::string_view field);

}  // namespace zk
