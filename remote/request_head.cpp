/*
 * Finds where each HTTP request in a stream of bytes starts and ends. RequestSplitter::take()
 * works through the new bytes in one of three states: inside a body of unknown length, inside a
 * body of known length, or in a head, which readRequestHead() parses. An unfinished head is kept
 * in head_ and parsed again from its start when more bytes come. After a chunked request
 * everything counts towards its limit until requestTaken() is called.
 */
#include "remote/request_head.h"

#include <algorithm>

namespace zk::remote {
namespace {

// The colon must follow the name directly, so "Upgrade-Insecure-Requests:" does not count as
// "Upgrade:". The size test comes first and keeps the index inside the line.
bool startsWithName(QByteArrayView line, QByteArrayView name) {
    return line.size() > name.size() && line[name.size()] == ':' &&
           line.first(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

// The digits of a Content-Length value; -1 when it is not one plain number (or far too big).
qint64 lengthOf(QByteArrayView value) {
    value = value.trimmed();
    // Fifteen digits stay below 10^15, so the sum below cannot overflow.
    if (value.isEmpty() || value.size() > 15) return -1;
    qint64 n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

RequestHead readRequestHead(QByteArrayView bytes) {
    RequestHead head;
    // Skipped empty lines count into head.size, since take() measures the head from the first byte
    // it passed in.
    qsizetype at = 0;
    while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    bool firstLine = true;
    int lengths = 0;
    while (at < bytes.size()) {
        // A CR that is the last byte so far does not match here; the search for LF then leaves the
        // head incomplete until the next byte decides.
        if (!firstLine && bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] != '\n') {
            head.complete = true;  // a lenient parser takes CR and any byte for the empty line
            head.size = at + 2;
            return head;
        }
        const qsizetype lf = bytes.indexOf('\n', at);
        if (lf < 0) return head;  // the line is not whole yet
        QByteArrayView line = bytes.sliced(at, lf - at);
        if (line.endsWith('\r')) line.chop(1);
        at = lf + 1;
        if (firstLine) {
            firstLine = false;
            const QList<QByteArray> words = line.toByteArray().trimmed().split(' ');
            if (words.size() >= 2) head.target = QUrl::fromEncoded(words[1]);
            continue;
        }
        if (line.isEmpty()) {
            head.complete = true;
            head.size = at;
            return head;
        }
        if (startsWithName(line, "upgrade")) head.upgrade = true;
        if (startsWithName(line, "transfer-encoding")) head.chunked = true;
        if (startsWithName(line, "content-length")) {
            // "content-length" has 14 letters, so the value starts at 15, behind the colon.
            const qint64 n = lengthOf(line.sliced(15));
            // A repeated length must equal the first: 5 and 5 pass, 5 and 6 make the head
            // malformed.
            if (n < 0 || (lengths++ > 0 && n != head.contentLength))
                head.malformed = true;
            else
                head.contentLength = n;
        }
    }
    return head;
}

RequestSplitter::Result RequestSplitter::take(QByteArrayView fresh) {
    qsizetype at = 0;
    while (at < fresh.size()) {
        const qsizetype left = fresh.size() - at;
        if (open_ended_) {
            // The rest of the piece belongs to this body as a whole; no further head is looked for
            // in it.
            open_count_ += left;
            return {open_count_ > limit_ ? Verdict::TooLarge : Verdict::Fine, {}};
        }
        if (body_left_ > 0) {
            const qint64 skip = std::min<qint64>(body_left_, left);
            body_left_ -= skip;
            at += skip;
            continue;
        }
        const qsizetype had = head_.size();
        QByteArrayView bytes = fresh.sliced(at);
        // From here `bytes` is a view into head_, so head_ must not change until the parse is
        // over.
        if (had > 0) bytes = head_.append(bytes);
        const RequestHead head = readRequestHead(bytes);
        // Tested before completeness: the upgrade line alone decides, without waiting for the end
        // of the head.
        if (head.upgrade) return {Verdict::Upgrade, head.target};
        if (!head.complete) {
            if (had + left > limit_) return {Verdict::TooLarge, {}};
            if (had == 0) head_ = bytes.toByteArray();
            return {};
        }
        if (head.malformed) return {Verdict::Malformed, {}};
        if (head.size + head.contentLength > limit_) return {Verdict::TooLarge, {}};
        // The first `had` bytes came with earlier calls and are not in `fresh`. With 30 bytes kept
        // and a head of 42, only 12 are stepped over here.
        at += head.size - had;
        head_.clear();
        body_left_ = head.contentLength;
        if (head.chunked) {
            open_ended_ = true;
            // Counting starts with the head, so the limit covers both: with a limit of 100 and a
            // head of 40, the 61st body byte is too much.
            open_count_ = head.size;
        }
    }
    return {};
}

void RequestSplitter::requestTaken() {
    open_ended_ = false;  // requests behind it were split and counted already
    open_count_ = 0;
}

}  // namespace zk::remote
