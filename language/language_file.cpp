/*
 * Loads a whole file into memory and unscrambles it, without parsing the text.
 */
#include "language/language_file.h"

#include <fstream>
#include <iterator>

#include "language/scramble.h"

namespace zk::language {

std::optional<std::string> readLanguageFile(const std::string& path, std::uint8_t key) {
    // Opened at the end so that tellg() gives the size, which is checked before the buffer is
    // allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > kMaxLanguageFileSize) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    scramble(bytes, key);
    return bytes;
}

}  // namespace zk::language
