#pragma once
// Splitting a device message into its fields.
#include <string_view>
#include <vector>

namespace zk {

// Splits `text` at `separator`. The text is read as a zero-terminated string: scanning stops at
// the first 0x00 byte. Two adjacent separators give an empty field; a separator at the very end
// does not give an empty last field; an empty text gives no field at all. The fields are views
// into `text`.
std::vector<std::string_view> explode(std::string_view text, char separator = '\n');

}  // namespace zk
