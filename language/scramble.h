#pragma once
// Language files on disk are the document with every byte combined by exclusive-or with one key
// byte (a build setting, ZK_LANGUAGE_KEY); the same operation reads them back.
#include <cstdint>
#include <string>

namespace zk::language {

#ifndef ZK_LANGUAGE_KEY
#error "ZK_LANGUAGE_KEY comes from the build (CMake cache variable of that name)"
#endif
inline constexpr std::uint8_t kLanguageKey = ZK_LANGUAGE_KEY;

inline void scramble(std::string& bytes, std::uint8_t key) {
    for (char& c : bytes) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ key);
}

}  // namespace zk::language
