#include "link/framer.h"

#include <algorithm>
#include <utility>

namespace zk {
namespace {

constexpr std::string_view kStart = "*";
constexpr std::string_view kEnd = "#*#*";

}  // namespace

Framer::Framer(FramerHooks hooks) : hooks_(std::move(hooks)) {}

void Framer::replaceText(std::string text) {
    text_ = std::move(text);
    replaced_ = !text_.empty();
    ++generation_;
}

void Framer::feed(std::string_view bytes) {
    if (replaced_) text_.clear();
    replaced_ = false;
    cutBack();
    text_.append(bytes);
    dropStrayTerminators();
    cutMessages();
}

// Keeps the oldest characters up to the bound. Two kinds of bytes go first, as they could never
// reach the dispatcher anyway and would otherwise fill the buffer for good: bytes before the
// first start mark, and the head of a message whose terminator lies beyond the bound (the text
// then resumes at the latest start mark from which that terminator still fits).
void Framer::cutBack() {
    if (text_.size() <= kBound) return;
    text_.erase(0, std::min(text_.find(kStart), text_.size()));
    const auto end = text_.find(kEnd);
    if (end != std::string::npos && end + kEnd.size() > kBound) {
        auto resume = text_.find(kStart, end + kEnd.size() - kBound);
        if (resume > end) resume = end + kEnd.size();  // only the terminator's own mark is left
        text_.erase(0, resume);
    }
    if (text_.size() > kBound) text_.resize(kBound);
}

// A terminator with no start mark before it: its own second character is the first "*", so
// everything up to and including it is junk.
void Framer::dropStrayTerminators() {
    for (;;) {
        const auto end = text_.find(kEnd);
        if (end == std::string::npos) return;
        const auto start = text_.find(kStart);
        if (start < end) return;
        text_.erase(0, end + kEnd.size());
    }
}

void Framer::cutMessages() {
    for (;;) {
        const auto start = text_.find(kStart);
        if (start == std::string::npos) return;
        const auto end = text_.find(kEnd, start);
        if (end == std::string::npos) return;
        if (text_.size() > kBound) {
            // Look again in what the cut left, so a message never reaches the dispatcher
            // without its terminator.
            cutBack();
            dropStrayTerminators();
            continue;
        }
        const auto stop = end + kEnd.size();
        if (hooks_.messageCut) hooks_.messageCut();
        const auto before = generation_;
        if (!(hooks_.vehiclePageShown && hooks_.vehiclePageShown()) && hooks_.dispatch) {
            hooks_.dispatch(text_.substr(start, stop - start));
        }
        if (generation_ != before) return;  // replaced from outside: not ours to cut
        text_.erase(0, stop);
        dropStrayTerminators();
    }
}

}  // namespace zk
