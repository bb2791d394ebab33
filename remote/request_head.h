#pragma once
// The head of an HTTP request as the remote view's links look at it before Qt's HTTP server
// does: whether it is whole yet and how many bytes it took, whether it asks to leave HTTP (a
// WebSocket upgrade), its target and the length of the body behind it. Lines are read as Qt's
// parser reads them: a line ends with LF, a CR before it is dropped, so CRLF, bare LF and any
// mix of both end a head alike; empty lines before the request line are skipped. Bytes from the
// network: anything may come, nothing is trusted.
#include <QByteArray>
#include <QByteArrayView>
#include <QUrl>

namespace zk::remote {

struct RequestHead {
    bool complete = false;  // the empty line that ends the head has come
    qsizetype size = 0;     // bytes of the head, its empty line included (when complete)
    // A whole header line "Upgrade:" (any letter case) has come, whole head or not: the request
    // asks to leave HTTP and must not reach Qt's server.
    bool upgrade = false;
    // The head cannot be taken as HTTP: a Content-Length that is not one plain number.
    bool malformed = false;
    bool chunked = false;      // a "Transfer-Encoding:" line: the body's end is not known
    qint64 contentLength = 0;  // bytes of the body behind the head
    QUrl target;               // the second word of the request line, empty before it ends
};

// Reads the head at the start of `bytes` (the request so far).
RequestHead readRequestHead(QByteArrayView bytes);

// Splits what a link receives, piece by piece, into requests (a head up to its empty line, then
// its body) and judges each on its own: many small requests sent together pass as they would
// one by one.
class RequestSplitter {
  public:
    enum class Verdict {
        Fine,       // nothing to say (yet)
        TooLarge,   // a request over `limit` bytes, head and body together
        Upgrade,    // a head asks to leave HTTP; `target` is its target
        Malformed,  // a head Qt's parser would not take
    };
    struct Result {
        Verdict verdict = Verdict::Fine;
        QUrl target;
    };

    explicit RequestSplitter(qint64 limit) : limit_(limit) {}
    // The next bytes received. After a verdict other than Fine the link ends; feed no more.
    Result take(QByteArrayView fresh);
    // The request under way was taken whole by the server: a body of unknown length has ended.
    void requestTaken();

  private:
    qint64 limit_;
    QByteArray head_;          // the head under way so far, until its empty line
    qint64 body_left_ = 0;     // bytes of the current request's body still to come
    bool open_ended_ = false;  // a body of unknown length: counted until the request is taken
    qint64 open_count_ = 0;
};

}  // namespace zk::remote
