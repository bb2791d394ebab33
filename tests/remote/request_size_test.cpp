// The remote view's request size limit on 127.0.0.1: a request of up to 8 KiB is answered, one
// byte more gets 413 and the link closes; the limit holds per request, so a link that sends many
// ordinary requests one after another, or all at once, is never refused.
#include <gtest/gtest.h>

#include "http_client.h"
#include "remote/remote_server.h"

using namespace zk::remote;
using zk::test::Link;
using zk::test::request;
using zk::test::spinUntil;

namespace {

constexpr qint64 k8KiB = 8192;

class RequestSize : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0)); }

    // A GET of the page whose bytes, end of header included, number exactly `size`.
    QByteArray pageRequestOf(qint64 size) {
        const QByteArray head =
            "GET /?t=" + server.token() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: ";
        const QByteArray tail = "\r\n\r\n";
        const qint64 filler = size - head.size() - tail.size();
        EXPECT_GE(filler, 0);
        return head + QByteArray(std::max<qint64>(filler, 0), 'x') + tail;
    }

    RemoteServer server{[] { return QByteArray("{}"); }};
};

TEST_F(RequestSize, UpToTheLimitIsAnsweredOneByteMoreIsRefusedWith413) {
    struct Case {
        qint64 size;
        int status;
    };
    for (const Case& c :
         {Case{1000, 200}, {k8KiB - 1, 200}, {k8KiB, 200}, {k8KiB + 1, 413}, {k8KiB + 2000, 413}}) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes = pageRequestOf(c.size);
        ASSERT_EQ(bytes.size(), c.size);
        Link link = request(server.port(), bytes);
        EXPECT_EQ(link.status(), c.status);
        if (c.status == 413) {
            spinUntil([&] { return link.closed; });
            EXPECT_TRUE(link.closed) << "a refused link is closed";
        }
    }
}

TEST_F(RequestSize, LimitCountsEachRequestOfALinkOnItsOwn) {
    Link link;
    ASSERT_TRUE(link.open(server.port()));
    const QByteArray bytes = pageRequestOf(k8KiB * 3 / 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        link.received.clear();
        link.send(bytes);
        ASSERT_TRUE(spinUntil([&] { return link.closed || link.complete(); }));
        EXPECT_EQ(link.status(), 200);
        ASSERT_FALSE(link.closed);
    }
}

// A client may send many requests at once without waiting for answers (pipelining): each is
// far below the limit, and each is answered, however many came in one piece.
TEST_F(RequestSize, PipelinedSmallRequestsAreCountedOneByOne) {
    const QByteArray one =
        "GET / HTTP/1.1\r\nHost: a\r\nX-Pad: " + QByteArray(24, 'x') + "\r\n\r\n";
    ASSERT_EQ(one.size(), 60);
    constexpr int kRequests = 200;
    Link link;
    ASSERT_TRUE(link.open(server.port()));
    link.send(one.repeated(kRequests));
    spinUntil([&] { return link.closed || link.received.count("HTTP/1.1 ") >= kRequests; }, 10000);
    EXPECT_EQ(link.received.count("HTTP/1.1 413"), 0);
    EXPECT_EQ(link.received.count("HTTP/1.1 403"), kRequests);
}

}  // namespace
