/*
 * Turns messages into timed pieces and hands back the bytes that have come due. send() may add
 * junk and cut the message, push() keeps due times from running backwards, and take() relies on
 * that order to stop at the first piece still in the future.
 */
#include "sim/outbox.h"

namespace zk::sim {

Outbox::Outbox(double junkProbability, bool split, Random& random)
    : junk_(junkProbability), split_(split), random_(random) {}

void Outbox::send(std::string message, TimePoint at) {
    if (random_.chance(junk_)) message.insert(0, junk());
    if (!split_ || message.size() < 2) {
        push(std::move(message), at);
        return;
    }
    // Up to three pieces, each later one a few milliseconds behind the one before.
    const int pieces = random_.between(1, 3);
    std::size_t start = 0;
    // Runs only while a cut can leave bytes on both sides: "ab" is cut at 1 at most, then stops.
    for (int i = 1; i < pieces && start + 1 < message.size(); ++i) {
        const auto cut = static_cast<std::size_t>(
            random_.between(static_cast<int>(start) + 1, static_cast<int>(message.size()) - 1));
        push(message.substr(start, cut - start), at);
        at += std::chrono::milliseconds(random_.between(1, 15));
        start = cut;
    }
    push(message.substr(start), at);
}

std::string Outbox::take(TimePoint now) {
    std::string out;
    while (!pieces_.empty() && pieces_.front().at <= now) {
        out += pieces_.front().bytes;
        pieces_.pop_front();
    }
    return out;
}

void Outbox::push(std::string bytes, TimePoint at) {
    // Without this, a message queued with an earlier time would wait behind later pieces with the
    // queue out of order.
    if (!pieces_.empty() && at < pieces_.back().at) at = pieces_.back().at;
    pieces_.push_back({at, std::move(bytes)});
}

std::string Outbox::junk() {
    // Never '*' or '#': junk lies between messages and must not open or close one.
    std::string bytes;
    const int count = random_.between(1, 8);
    while (static_cast<int>(bytes.size()) < count) {
        const char c = static_cast<char>(random_.between(0, 255));
        if (c != '*' && c != '#') bytes.push_back(c);
    }
    return bytes;
}

}  // namespace zk::sim
