#pragma once
// The one page the remote view serves: HTML with its style and script inside, no outside
// assets, and the Content-Security-Policy that lets exactly that style and script run.
#include <QByteArray>

namespace zk::remote {

struct RemotePage {
    QByteArray html;
    QByteArray contentSecurityPolicy;  // allows the inline style and script by their SHA-256
};

// The page (built once; the same bytes for every request).
const RemotePage& remotePage();

}  // namespace zk::remote
