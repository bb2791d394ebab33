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

}  // namespace zk::remote
