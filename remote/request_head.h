#pragma once
// The head of an HTTP request as the remote view's links look at it before Qt's HTTP server
// does: whether it is whole yet, whether it asks to leave HTTP (a WebSocket upgrade), and its
// target. Bytes from the network: anything may come, nothing is trusted.
#include <QByteArray>
#include <QByteArrayView>
#include <QUrl>

namespace zk::remote {

struct RequestHead {
    bool complete = false;  // the blank line that ends the head has come
    bool upgrade = false;   // a header line "Upgrade:" (any letter case)
    QUrl target;            // the second word of the first line, empty when there is none
};

// Reads the head at the start of `bytes` (the request so far).
RequestHead readRequestHead(QByteArrayView bytes);

}  // namespace zk::remote
