/*
 * Steps through a recording by index and hands each line, wrapped as a block, to the player
 * callback. To find the end of a measurement cycle, playCycle reads one line ahead into peek_;
 * readLine swaps that line out when its index is asked for, which saves a second read.
 */
#include "recording/playback.h"

#include <algorithm>
#include <limits>

namespace zk::recording {

std::string wrapLine(std::string_view line) {
    std::string block;
    block.reserve(line.size() + 10);
    block += "*CHA\n";
    block += line;
    block += ";#*#*";
    return block;
}

bool Playback::open(const std::string& path) {
    release();
    if (!reader_.open(path)) return false;
    // PlaybackIndex is a signed 32-bit number: lines past its range are not played.
    count_ = static_cast<int>(
        std::min<std::int64_t>(reader_.lineCount(), std::numeric_limits<int>::max()));
    return true;
}

// Leaves index_ as it is, so a caller that wants to start elsewhere sets it.
void Playback::release() {
    reader_.close();
    count_ = 0;
    peeked_ = -1;
    current_.clear();
    peek_.clear();
}

int Playback::digitOf(std::string_view line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9' ? line[0] - '0' : -1;
}

bool Playback::readLine(int i, std::string& out) {
    if (i == peeked_) {
        out.swap(peek_);
        peeked_ = -1;
        return true;
    }
    return reader_.line(i, out);
}

bool Playback::playAt(int position) {
    index_ = position;
    if (count_ < 1) return true;
    if (position < 0 || position >= count_ || !readLine(position, current_)) return false;
    play_(wrapLine(current_));
    return true;
}

bool Playback::playCycle() {
    if (count_ < 1) return true;
    for (;;) {
        index_ = index_ >= count_ - 1 || index_ < 0 ? 0 : index_ + 1;
        if (!readLine(index_, current_)) return false;
        play_(wrapLine(current_));
        const int c = digitOf(current_);
        int n = -1;
        if (index_ + 1 < count_) {
            if (!reader_.line(index_ + 1, peek_)) return false;
            peeked_ = index_ + 1;
            n = digitOf(peek_);
        }
        if (!(index_ < count_ - 2 && c >= 0 && n >= 0 && c < n)) return true;
    }
}

}  // namespace zk::recording
