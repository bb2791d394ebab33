/*
 * Gives the tests real files to work on; bytes pass both ways in binary mode, so \r\n stays as
 * written, and paths from a TempFolder are good only while it lives.
 */
#pragma once
// A fresh folder per test, removed afterwards, and whole-file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zk::recording::test {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp writes the unique name over the X's, so it needs a changeable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "zk-rec-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as empty.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace zk::recording::test
