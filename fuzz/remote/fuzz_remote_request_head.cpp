// The head of a request as anyone on the network may send it, read the way the remote view's
// links read it before answering a refused upgrade: the head, its target and the token in it.
#include <cstddef>
#include <cstdint>

#include "remote/access_token.h"
#include "remote/request_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zk::remote::RequestHead head = zk::remote::readRequestHead(bytes);
    if (head.complete)
        (void)zk::remote::sameToken(zk::remote::tokenOf(head.target),
                                    "0123456789abcdef0123456789abcdef");
    return 0;
}
