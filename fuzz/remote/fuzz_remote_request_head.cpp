// The head of a request as anyone on the network may send it, read the way the remote view's
// links read it before answering a refused upgrade: the head, its target and the token in it;
// and the same bytes split into requests in pieces of any size, as they come off the network.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "remote/access_token.h"
#include "remote/request_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zk::remote;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RequestHead head = readRequestHead(bytes);
    if (head.complete && (head.size <= 0 || head.size > bytes.size())) std::abort();
    if (head.contentLength < 0) std::abort();
    if (head.complete || head.upgrade)
        (void)sameToken(tokenOf(head.target), "0123456789abcdef0123456789abcdef");

    // The first byte chooses the size of the pieces, the rest is what comes.
    if (bytes.isEmpty()) return 0;
    const qsizetype piece = 1 + static_cast<unsigned char>(bytes[0]) % 64;
    RequestSplitter splitter(512);
    for (qsizetype at = 1; at < bytes.size(); at += piece)
        if (splitter.take(bytes.sliced(at, std::min(piece, bytes.size() - at))).verdict !=
            RequestSplitter::Verdict::Fine)
            break;
    return 0;
}
