/*
 * Cuts the text at its first zero byte, then walks from separator to separator, collecting views
 * without copying characters.
 */
#include "protocol/explode.h"

namespace zk {

std::vector<std::string_view> explode(std::string_view text, char separator) {
    const auto zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);

    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(begin));
            break;
        }
        fields.push_back(text.substr(begin, end - begin));
        // For "a\nb\n" this ends at the text's size after "b", so no empty third field follows.
        begin = end + 1;
    }
    return fields;
}

}  // namespace zk
