#pragma once
// Cuts a byte stream (standard input) into lines at line feeds, holding at most a bounded line:
// a longer one is handed on once, cut, and marked, and the rest of it up to its line feed is
// dropped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zk::sim {

struct InputLine {
    std::string text;  // without the line feed
    bool cut = false;  // the line was longer than the bound
};

class LineSplitter {
  public:
    explicit LineSplitter(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    std::vector<InputLine> feed(std::string_view bytes);
    // At the end of the input: the last line when it had no line feed.
    std::vector<InputLine> finish();

  private:
    std::size_t maxBytes_;
    std::string pending_;
    bool cut_ = false;  // dropping the rest of an over-long line
};

}  // namespace zk::sim
