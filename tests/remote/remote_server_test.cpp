// The remote view's web server on 127.0.0.1: the token guards every request, only GET is
// answered, oversized requests and the ninth viewer are refused, switching off closes the port.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include "http_client.h"
#include "remote/remote_page.h"
#include "remote/remote_server.h"

using namespace zk::remote;
using zk::test::get;
using zk::test::Link;
using zk::test::request;
using zk::test::spinUntil;

namespace {

class RemoteServerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0)); }
    QByteArray withToken(const QByteArray& path) { return path + "?t=" + server.token(); }
    // A stream that has its first event.
    std::unique_ptr<Link> viewer() {
        auto link = std::make_unique<Link>();
        if (!link->open(server.port())) return link;
        link->send(get(withToken("/stream")));
        spinUntil([&] { return link->closed || link->received.contains("\ndata: "); });
        return link;
    }

    int sourceCalls = 0;
    int rpm = 1200;
    QString padding;
    RemoteServer server{[this] {
        ++sourceCalls;
        QJsonObject o{{"rpm", rpm}};
        if (!padding.isEmpty()) o["pad"] = padding;
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    }};
};

TEST_F(RemoteServerTest, EveryRequestWithoutTheTokenGets403AndNothingElse) {
    const QByteArray wrong =
        QByteArray(server.token()).replace(0, 1, server.token()[0] == 'a' ? "b" : "a");
    for (const QByteArray& req : {
             get("/"),
             get("/stream"),
             get("/?t="),
             get("/?t=" + wrong),
             get("/?t=" + server.token().left(31)),
             get("/stream?t=" + server.token() + "0"),
             get("/nothing"),
             QByteArray("POST /?t=x HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc"),
         }) {
        const Link reply = request(server.port(), req);
        EXPECT_EQ(reply.status(), 403) << req.constData();
        EXPECT_TRUE(reply.body().isEmpty()) << req.constData();
    }
    EXPECT_EQ(server.viewerCount(), 0);
}

TEST_F(RemoteServerTest, PageComesWithItsPolicy) {
    const Link reply = request(server.port(), get(withToken("/")));
    ASSERT_EQ(reply.status(), 200);
    EXPECT_EQ(reply.header("Content-Security-Policy"), remotePage().contentSecurityPolicy);
    EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(reply.body(), remotePage().html);
    EXPECT_EQ(request(server.port(), get(withToken("/other"))).status(), 404);
}

TEST_F(RemoteServerTest, OnlyGetIsAnsweredAndNothingChanges) {
    const int before = sourceCalls;
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"}) {
        const QByteArray req = QByteArray(method) + " " + withToken("/stream") +
                               " HTTP/1.1\r\nHost: a\r\nContent-Length: 7\r\n\r\nrpm=999";
        const Link reply = request(server.port(), req);
        EXPECT_EQ(reply.status(), 405) << method;
        EXPECT_EQ(reply.header("Allow"), "GET") << method;
    }
    EXPECT_EQ(sourceCalls, before) << "no state was even read";
    EXPECT_EQ(server.viewerCount(), 0);
}

TEST_F(RemoteServerTest, WebSocketUpgradeIsNotTaken) {
    const Link reply = request(
        server.port(),
        "GET " + withToken("/stream") +
            " HTTP/1.1\r\nHost: a\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
            "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    EXPECT_NE(reply.status(), 101);
    EXPECT_EQ(server.viewerCount(), 0);
}

TEST_F(RemoteServerTest, OversizedRequestIsRefused) {
    Link link;
    ASSERT_TRUE(link.open(server.port()));
    link.send("GET " + withToken("/") + " HTTP/1.1\r\nHost: a\r\n");
    const QByteArray filler = "X-Filler: " + QByteArray(1000, 'x') + "\r\n";
    for (int i = 0; i < 12 && !link.closed; ++i) {
        link.send(filler);
        spinUntil([&] { return link.closed; }, 30);
    }
    spinUntil([&] { return link.closed; });
    EXPECT_TRUE(link.closed);
    EXPECT_NE(link.status(), 200);
    // A request of ordinary size on a new link is still answered.
    EXPECT_EQ(request(server.port(), get(withToken("/"))).status(), 200);
}

TEST_F(RemoteServerTest, StreamCarriesTheStateAtTenAndMoreASecond) {
    auto link = viewer();
    ASSERT_EQ(link->status(), 200);
    EXPECT_EQ(link->header("Content-Type"), "text/event-stream; charset=utf-8");
    rpm = 2250;
    ASSERT_TRUE(spinUntil([&] { return link->received.contains("data: {\"rpm\":2250}\n\n"); }));
    const qsizetype from = link->received.size();
    spinUntil([] { return false; }, 1000);
    EXPECT_GE(link->received.mid(from).count("data: "), 9);  // a second's worth, a tick of slack
}

TEST_F(RemoteServerTest, NinthViewerIsRefusedPolitely) {
    std::vector<std::unique_ptr<Link>> viewers;
    for (int i = 0; i < kMaxViewers; ++i) {
        viewers.push_back(viewer());
        ASSERT_EQ(viewers.back()->status(), 200) << i;
    }
    EXPECT_EQ(server.viewerCount(), kMaxViewers);
    const Link ninth = request(server.port(), get(withToken("/stream")));
    EXPECT_EQ(ninth.status(), 503);
    EXPECT_TRUE(ninth.body().contains("8 viewers"));
    // One leaves: the next is let in.
    viewers.front()->socket->disconnectFromHost();
    ASSERT_TRUE(spinUntil([&] { return server.viewerCount() == kMaxViewers - 1; }));
    EXPECT_EQ(viewer()->status(), 200);
}

TEST_F(RemoteServerTest, SlowViewerMissesUpdatesInsteadOfQueuingThem) {
    rpm = 1000;
    auto slow = viewer();
    ASSERT_EQ(slow->status(), 200);
    // The phone stops reading; with large updates its link fills up within a second.
    QObject::disconnect(slow->socket.get(), &QIODevice::readyRead, nullptr, nullptr);
    slow->socket->setReadBufferSize(1);
    padding = QString(256 * 1024, 'x');
    ASSERT_TRUE(spinUntil([&] { return server.droppedUpdates() > 0; }, 5000));
    padding.clear();
    auto fresh = viewer();
    EXPECT_EQ(fresh->status(), 200) << "the others are served as before";
}

TEST_F(RemoteServerTest, SwitchingOffClosesThePortAndEveryLink) {
    auto link = viewer();
    ASSERT_EQ(link->status(), 200);
    const quint16 port = server.port();
    server.stop();
    EXPECT_FALSE(server.running());
    EXPECT_TRUE(spinUntil([&] { return link->closed; }));
    Link again;
    EXPECT_FALSE(again.open(port));
}

TEST(RemoteServer, PortThatCannotBeHadIsToldAndNothingStaysOpen) {
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    RemoteServer server([] { return QByteArray("{}"); });
    QString error;
    EXPECT_FALSE(server.start(QHostAddress::LocalHost, occupant.serverPort(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.port(), 0);
}

TEST(RemoteServer, FreshTokenAtEverySwitchOn) {
    RemoteServer server([] { return QByteArray("{}"); });
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
    const QByteArray first = server.token();
    const quint16 port = server.port();
    server.stop();
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, port));
    EXPECT_NE(server.token(), first);
    EXPECT_EQ(request(port, get("/?t=" + first)).status(), 403);
    EXPECT_EQ(request(port, get("/?t=" + server.token())).status(), 200);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
