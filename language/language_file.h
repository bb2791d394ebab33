#pragma once
// Reading a language file: the whole file, unscrambled with the key byte, parsed.
#include <cstdint>
#include <optional>
#include <string>

#include "language/language_document.h"

namespace zk::language {

// A language file is a few hundred KB at most; anything above this is not one and is not read.
inline constexpr std::size_t kMaxLanguageFileSize = 16u << 20;

// The unscrambled document; nullopt when the file cannot be opened, read or is far too large.
std::optional<std::string> readLanguageFile(const std::string& path, std::uint8_t key);

}  // namespace zk::language
