/*
 * Gathers bytes in pending_ across calls, so a line may arrive in pieces, while cut_ remembers
 * that the tail of an over-long line is still being dropped.
 */
#include "sim/line_splitter.h"

#include <utility>

namespace zk::sim {

std::vector<InputLine> LineSplitter::feed(std::string_view bytes) {
    std::vector<InputLine> lines;
    for (const char c : bytes) {
        if (c == '\n') {
            if (!cut_) lines.push_back({std::exchange(pending_, {}), false});
            cut_ = false;
        } else if (cut_) {
            continue;
        } else if (pending_.size() < maxBytes_) {
            pending_.push_back(c);
        } else {
            // With a bound of 4, "abcdef" yields "abcd" when e arrives; e itself is dropped.
            lines.push_back({std::exchange(pending_, {}), true});
            cut_ = true;
        }
    }
    return lines;
}

std::vector<InputLine> LineSplitter::finish() {
    std::vector<InputLine> lines;
    if (!cut_ && !pending_.empty()) lines.push_back({std::exchange(pending_, {}), false});
    cut_ = false;
    pending_.clear();
    return lines;
}

}  // namespace zk::sim
