// The remote view's web server on 127.0.0.1: the token guards every request, only GET is
// answered, oversized requests and the ninth viewer are refused, switching off closes the port.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include "http_client.h"
#include "remote/remote_page.h"
#include "remote/remote_server.h"
#include "remote/remote_state.h"
#include "slow_reader.h"

using namespace zk::remote;
using zk::test::get;
using zk::test::Link;
using zk::test::Pulse;
using zk::test::request;
using zk::test::SlowReader;
using zk::test::spinUntil;
using zk::test::viewerIdOf;

namespace {

// The stall time of the tests' server: the same rules, seconds instead of minutes of waiting.
constexpr std::chrono::milliseconds kStall{1500};

// What the program sends on a vacuum page, at its real size: engine speed, four channels.
QByteArray vacuumUpdate(int rpm) {
    RemoteState s;
    s.timeMs = programClockMs();
    s.live = true;
    s.view = View::Vacuum;
    s.vacuum.sequence = static_cast<std::uint64_t>(s.timeMs);
    s.vacuum.rpm = rpm;
    s.vacuum.referenceChannel = 1;
    s.vacuum.toleranceMbar = zk::vacuum::toleranceAt(rpm);
    for (int c = 0; c < 4; ++c) s.vacuum.channels[c] = {true, 205 + 3 * c, 3 * c - 4};
    return toJson(s);
}

// Runs the event loop for `ms`.
void pass(int ms) {
    spinUntil([] { return false; }, ms);
}

class RemoteServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
        pulse = std::make_unique<Pulse>(server.port(), server.token(), int(kStall.count() / 5));
    }
    QByteArray withToken(const QByteArray& path) { return path + "?t=" + server.token(); }
    // A stream that has its first update, its page saying "alive" as the page does.
    std::unique_ptr<Link> viewer() {
        auto link = std::make_unique<Link>();
        if (!link->open(server.port())) return link;
        link->send(get(withToken("/stream")));
        spinUntil([&] { return link->closed || link->received.contains("\ndata: {"); });
        pulse->add(viewerIdOf(link->received));
        return link;
    }
    // A slow viewer's stream up to its name, its page saying "alive" from then on.
    void watchSlowly(SlowReader& slow) {
        slow.send(get(withToken("/stream")));
        spinUntil([&] { return !slow.take(16) || !viewerIdOf(slow.received()).isEmpty(); });
        pulse->add(viewerIdOf(slow.received()));
    }

    int sourceCalls = 0;
    int rpm = 1200;
    bool realUpdates = false;  // the program's vacuum state instead of {"rpm":...}
    RemoteServer server{
        [this] {
            ++sourceCalls;
            if (realUpdates) return vacuumUpdate(rpm);
            return QJsonDocument(QJsonObject{{"rpm", rpm}}).toJson(QJsonDocument::Compact);
        },
        ServerLimits{kStall, kMaxViewers}};
    std::unique_ptr<Pulse> pulse;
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
             get("/alive?v=1"),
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

// Counts what the program writes to its log while a test step runs.
class LogCount {
  public:
    LogCount() {
        lines_ = 0;
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString&) { ++lines_; });
    }
    ~LogCount() { qInstallMessageHandler(previous_); }
    int lines() const { return lines_; }

  private:
    static inline int lines_ = 0;
    QtMessageHandler previous_;
};

// A WebSocket upgrade is not taken: one answer (the token is checked first as always), the link
// closed, nothing in the log that anyone on the network could fill it with; whatever the lines
// end with, since Qt's parser takes CRLF, bare LF and a mix alike.
TEST_F(RemoteServerTest, WebSocketUpgradeGetsOneAnswerAndIsNotTaken) {
    const QList<QByteArray> lines = {"Host: a",
                                     "Connection: Upgrade",
                                     "Upgrade: websocket",
                                     "Sec-WebSocket-Version: 13",
                                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==",
                                     ""};
    struct Ends {
        const char* name;
        QByteArray first, other;
    } ends[] = {{"CRLF", "\r\n", "\r\n"}, {"LF", "\n", "\n"}, {"mixed", "\r\n", "\n"}};
    struct Case {
        QByteArray target;
        int status;
    } cases[] = {
        {withToken("/stream"), 400},
        {withToken("/"), 400},
        {"/stream", 403},
        {"/stream?t=0123", 403},
    };
    for (const Ends& e : ends) {
        QByteArray head;
        for (qsizetype i = 0; i < lines.size(); ++i) head += lines[i] + (i % 2 ? e.first : e.other);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.name) + " " + c.target.constData());
            LogCount log;
            Link link;
            ASSERT_TRUE(link.open(server.port()));
            link.send("GET " + c.target + " HTTP/1.1" + e.first + head);
            spinUntil([&] { return link.closed; });
            pass(100);  // anything sent after the first answer
            EXPECT_TRUE(link.closed);
            EXPECT_EQ(link.status(), c.status);
            EXPECT_EQ(link.received.count("HTTP/1."), 1) << link.received.constData();
            EXPECT_EQ(log.lines(), 0);
        }
    }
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
    // Every 100 ms tick carries the state, changed or not: ten updates follow within a second on
    // an idle machine. The deadline leaves room for a loaded one without letting a stream that
    // sends only on change (none would come) pass.
    const qsizetype from = link->received.size();
    EXPECT_TRUE(spinUntil(
        [&] { return link->received.mid(from).count("data: {\"rpm\":2250}") >= 10; }, 5000));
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
    realUpdates = true;
    SlowReader slow(server.port());
    ASSERT_TRUE(slow.connected());
    watchSlowly(slow);
    // The phone takes nothing: within a few seconds its link is full and updates pass it by.
    ASSERT_TRUE(spinUntil([&] { return server.droppedUpdates() > 0; }, 10000));
    EXPECT_EQ(server.viewerCount(), 1);
    auto fresh = viewer();
    EXPECT_EQ(fresh->status(), 200) << "the others are served as before";
}

// A phone on a slow network (2 KB/s, about half of what the stream would need) sees the state of
// a moment ago, not a backlog that grows older the longer it watches.
TEST_F(RemoteServerTest, SlowViewerStaysNearTheNewestState) {
    realUpdates = true;
    SlowReader slow(server.port());
    ASSERT_TRUE(slow.connected());
    watchSlowly(slow);
    constexpr int kStepMs = 100, kBytesPerStep = 200, kSeconds = 30;
    for (int step = 0; step < kSeconds * 1000 / kStepMs && !slow.closed(); ++step) {
        pass(kStepMs);
        slow.take(kBytesPerStep);
    }
    ASSERT_FALSE(slow.closed()) << "a slow viewer keeps its stream";
    const qint64 newest = slow.newestTime();
    ASSERT_GE(newest, 0) << slow.received().left(300).constData();
    const qint64 behind = programClockMs() - newest;
    RecordProperty("behind_ms", static_cast<int>(behind));  // in the XML report
    EXPECT_LE(behind, 4000) << "the phone shows a state " << behind << " ms old";
    EXPECT_GT(server.droppedUpdates(), 0u);
}

// A phone reading 200 B/s through a small window: the system sees its window shut for seconds
// at a time, yet its page says it is alive, so it keeps its stream.
TEST_F(RemoteServerTest, SteadySlowReaderKeepsItsStream) {
    realUpdates = true;
    SlowReader slow(server.port());
    ASSERT_TRUE(slow.connected());
    watchSlowly(slow);
    for (int step = 0; step < 60 && !slow.closed(); ++step) {
        pass(100);
        slow.take(20);
    }
    EXPECT_FALSE(slow.closed());
    EXPECT_EQ(server.viewerCount(), 1);
    EXPECT_EQ(server.droppedViewers(), 0u);
}

// A link that never reads, with the system's own receive buffer (which takes in updates for
// minutes), and whose page never says it is alive: it gives its place up within the stall time,
// and the ninth phone gets in. The phones that read and say so keep watching.
TEST_F(RemoteServerTest, NeverReadingViewerIsDroppedAndItsPlaceFreed) {
    realUpdates = true;
    std::vector<std::unique_ptr<Link>> viewers;
    for (int i = 0; i < kMaxViewers - 1; ++i) {
        viewers.push_back(viewer());
        ASSERT_EQ(viewers.back()->status(), 200) << i;
    }
    SlowReader frozen(server.port(), 0);
    ASSERT_TRUE(frozen.connected());
    frozen.send(get(withToken("/stream")));
    ASSERT_TRUE(spinUntil([&] { return server.viewerCount() == kMaxViewers; }));
    const qint64 since = programClockMs();
    EXPECT_EQ(request(server.port(), get(withToken("/stream"))).status(), 503);
    ASSERT_TRUE(
        spinUntil([&] { return server.viewerCount() < kMaxViewers; }, int(kStall.count()) + 8000));
    const qint64 after = programClockMs() - since;
    RecordProperty("dropped_after_ms", static_cast<int>(after));
    EXPECT_GE(after, kStall.count() - 300) << "not before its time";
    EXPECT_EQ(server.droppedViewers(), 1u);
    EXPECT_EQ(server.viewerCount(), kMaxViewers - 1) << "the phones that read keep watching";
    EXPECT_EQ(viewer()->status(), 200);
}

// One machine cannot take every place: an address holds a few streams, the next is told the
// places are taken, and one that leaves lets the next in.
TEST(RemoteServerStreams, OneAddressHoldsAFewStreams) {
    RemoteServer server([] { return QByteArray("{}"); });
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
    const QByteArray stream = get("/stream?t=" + server.token());
    std::vector<std::unique_ptr<Link>> viewers;
    for (int i = 0; i < kMaxStreamsPerPeer; ++i) {
        viewers.push_back(std::make_unique<Link>());
        ASSERT_TRUE(viewers.back()->open(server.port()));
        viewers.back()->send(stream);
        ASSERT_TRUE(spinUntil([&] { return viewers.back()->received.contains("\ndata: {"); }));
    }
    EXPECT_EQ(server.viewerCount(), kMaxStreamsPerPeer);
    EXPECT_EQ(request(server.port(), stream).status(), 503);
    viewers.front()->socket->disconnectFromHost();
    ASSERT_TRUE(spinUntil([&] { return server.viewerCount() == kMaxStreamsPerPeer - 1; }));
    EXPECT_EQ(request(server.port(), stream).status(), 200);
}

// Links that send nothing, or half a request, are what anyone on the network can open without
// the token. Holding many of them must not keep a phone from the page or its stream.
TEST_F(RemoteServerTest, IdleLinksCannotLockPhonesOut) {
    std::vector<std::unique_ptr<Link>> idle;
    for (int i = 0; i < 40; ++i) {
        auto link = std::make_unique<Link>();
        if (link->open(server.port()) && i % 2 == 1)
            link->send("GET /?t=" + server.token() + " HTTP/1.1\r\nHost: a\r\n");
        idle.push_back(std::move(link));
    }
    pass(200);
    // A phone that gets no answer tries again, for at most 15 s.
    int status = 0;
    QDeadlineTimer deadline(15000);
    for (int attempt = 0; attempt < 30 && status == 0 && !deadline.hasExpired(); ++attempt)
        status = request(server.port(), get(withToken("/"))).status();
    EXPECT_EQ(status, 200);
    EXPECT_EQ(viewer()->status(), 200);
}

TEST_F(RemoteServerTest, OneAddressKeepsOnlyItsNewestIdleLinks) {
    constexpr int kLinks = kMaxLinksPerPeer + 4;
    std::vector<std::unique_ptr<Link>> links;
    for (int i = 0; i < kLinks; ++i) {
        links.push_back(std::make_unique<Link>());
        ASSERT_TRUE(links.back()->open(server.port())) << i;
    }
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(links.begin(), links.begin() + 4, [](auto& l) { return l->closed; });
    })) << "the oldest idle links make room";
    EXPECT_FALSE(links.back()->closed) << "the newest stays";
}

// A browser opens several links at once and sends a request on each: the seventh link of the
// address arrives before the server read the others' requests, and must not push them out.
TEST_F(RemoteServerTest, LinksOpenedTogetherAreAllAnswered) {
    constexpr int kLinks = kMaxLinksPerPeer + 1;
    std::vector<std::unique_ptr<SlowReader>> links;
    for (int i = 0; i < kLinks; ++i) {
        links.push_back(std::make_unique<SlowReader>(server.port(), 0));
        ASSERT_TRUE(links.back()->connected()) << i;
        links.back()->send(get(withToken("/")));
    }
    auto answered = [&](const std::unique_ptr<SlowReader>& l) {
        l->take(64 * 1024);
        return l->received().startsWith("HTTP/1.1 ") || l->closed();
    };
    spinUntil([&] { return std::all_of(links.begin(), links.end(), answered); }, 5000);
    for (int i = 0; i < kLinks; ++i)
        EXPECT_TRUE(links[i]->received().startsWith("HTTP/1.1 200 ")) << i;
}

TEST_F(RemoteServerTest, LinksThatStandStillAreClosed) {
    struct Case {
        const char* what;
        QByteArray sent;
    } cases[] = {
        {"nothing sent", ""},
        {"half a request", "GET /?t=" + server.token() + " HTTP/1.1\r\nHost: a\r\n"},
        {"answered, then idle", get(withToken("/"))},
    };
    std::vector<std::unique_ptr<Link>> links;
    for (const Case& c : cases) {
        links.push_back(std::make_unique<Link>());
        ASSERT_TRUE(links.back()->open(server.port())) << c.what;
        links.back()->send(c.sent);
    }
    ASSERT_TRUE(spinUntil([&] { return links.back()->complete(); })) << "the page came";
    EXPECT_EQ(links.back()->status(), 200);
    spinUntil(
        [&] { return std::all_of(links.begin(), links.end(), [](auto& l) { return l->closed; }); },
        (kRequestSeconds + 10) * 1000);
    for (std::size_t i = 0; i < links.size(); ++i) EXPECT_TRUE(links[i]->closed) << cases[i].what;
}

TEST_F(RemoteServerTest, StreamsAreNotPushedOutByIdleLinks) {
    std::vector<std::unique_ptr<Link>> viewers;
    for (int i = 0; i < kMaxViewers; ++i) {
        viewers.push_back(viewer());
        ASSERT_EQ(viewers.back()->status(), 200) << i;
    }
    std::vector<std::unique_ptr<Link>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<Link>());
        idle.back()->open(server.port());
    }
    std::vector<qsizetype> before;
    for (auto& v : viewers) before.push_back(v->received.size());
    pass(500);
    for (std::size_t i = 0; i < viewers.size(); ++i) {
        EXPECT_FALSE(viewers[i]->closed) << i;
        EXPECT_GT(viewers[i]->received.size(), before[i]) << i;
    }
    EXPECT_EQ(server.viewerCount(), kMaxViewers);
}

// A second request sent right behind the stream's (pipelined) ends the link, but only after the
// stream's own answer went out.
TEST_F(RemoteServerTest, RequestBehindTheStreamEndsItGracefully) {
    Link link;
    ASSERT_TRUE(link.open(server.port()));
    link.send(get(withToken("/stream")) + get(withToken("/")));
    ASSERT_TRUE(spinUntil([&] { return link.closed; }, 10000));
    EXPECT_EQ(link.status(), 200);
    EXPECT_EQ(link.header("Content-Type"), "text/event-stream; charset=utf-8");
    EXPECT_EQ(link.received.count("HTTP/1.1 "), 1) << link.received.constData();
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
