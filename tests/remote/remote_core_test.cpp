// The remote view's plain parts: the token and its comparison, the listen address setting, the
// page's JSON and the QR code of the address.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "remote/access_token.h"
#include "remote/listen_address.h"
#include "remote/qr_matrix.h"
#include "remote/remote_page.h"
#include "remote/remote_state.h"
#include "remote/request_head.h"

using namespace zk::remote;

// The token is random, so the test can only pin its form and that two differ. The form is 32
// lower-case hex digits of 4 bits each, which makes 128 bits.
TEST(AccessToken, IsFreshAnd128BitsOfHex) {
    const QByteArray a = newAccessToken(), b = newAccessToken();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(a)).hasMatch())
        << a.constData();
    // A constant token would pass the pattern above and fails only here.
    EXPECT_NE(a, b);
}

TEST(AccessToken, MatchesOnlyTheWholeToken) {
    // Each wrong candidate differs from this token in one way: length, first byte, last byte,
    // letter case, or zero bytes in place of the digit 0. The zero-byte row keeps all 32 bytes, so
    // the comparison has to go by length and bytes and not stop at a terminator.
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    struct Case {
        QByteArray given;
        bool same;
    } cases[] = {
        {token, true},
        {"", false},
        {token.left(31), false},                        // a prefix
        {token + "0", false},                           // one more
        {"1123456789abcdef0123456789abcdef", false},    // first byte
        {"0123456789abcdef0123456789abcdee", false},    // last byte
        {"0123456789ABCDEF0123456789ABCDEF", false},    // case counts
        {QByteArray(token).replace('0', '\0'), false},  // zero bytes
    };
    for (const Case& c : cases) EXPECT_EQ(sameToken(c.given, token), c.same) << c.given.constData();
    // The two sides are equal here and still do not match. Otherwise a request with an empty `t`
    // would pass wherever no token is set.
    EXPECT_FALSE(sameToken("", ""));  // no token, no access
}

// The key is exactly `t`, in lower case, and the first one wins: `x=1&t=abc&t=def` gives `abc`. A
// missing key and an empty value both give an empty token, which sameToken() refuses. What follows
// `#` is the fragment and not part of the query.
TEST(AccessToken, IsTakenFromTheQueryAsSent) {
    struct Case {
        const char* url;
        QByteArray token;
    } cases[] = {
        {"http://h/?t=abc", "abc"},
        {"http://h/stream?x=1&t=abc&t=def", "abc"},
        {"http://h/?t=", ""},
        {"http://h/", ""},
        {"http://h/?tt=abc", ""},
        {"http://h/?T=abc", ""},
        {"http://h/?t=a%62c", "abc"},    // an escaped letter is the letter
        {"http://h/?t=a%2Bc", "a%2Bc"},  // anything else stays escaped
        {"http://h/?t=abc#t=def", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(tokenOf(QUrl(c.url)), c.token) << c.url;
}

// Lines end with LF, a CR before it dropped, as Qt's parser reads them: a head ends the same way
// with CRLF, bare LF or a mix, and `size` says where the next request starts.
TEST(RequestHead, WholeHeadUpgradeTargetAndBody) {
    // `size` counts from the first byte given, skipped empty lines included, to the end of the
    // empty line that closes the head. In the first row that is 21 bytes of request line, 9 of
    // `Host: a` and 2 of CRLF, 32 in all. In the row with leading empty lines it is 3 + 14 + 2 =
    // 19. `body` is the announced Content-Length, whether or not its bytes have come.
    struct Case {
        QByteArray bytes;
        bool complete;
        qsizetype size;
        bool upgrade;
        const char* target;
        qint64 body = 0;
        bool malformed = false;
    } cases[] = {
        {"GET /?t=ab HTTP/1.1\r\nHost: a\r\n\r\n", true, 32, false, "/?t=ab"},
        {"GET /?t=ab HTTP/1.1\nHost: a\n\n", true, 29, false, "/?t=ab"},
        {"GET /?t=ab HTTP/1.1\r\nHost: a\n\r\n", true, 31, false, "/?t=ab"},
        {"GET /?t=ab HTTP/1.1\nHost: a\r\n\nGET / HTTP/1.1\n\n", true, 30, false, "/?t=ab"},
        {"\r\n\nGET / HTTP/1.1\n\n", true, 19, false, "/"},  // empty lines before it
        {"GET /stream?t=ab HTTP/1.1\r\nHost: a\r\n", false, 0, false, "/stream?t=ab"},
        {"GET /stream?t=ab HTTP/1.1", false, 0, false, ""},  // the request line not whole
        {"GET /stream HTTP/1.1\r\nUpgrade: websocket\r\n\r\n", true, 44, true, "/stream"},
        {"GET /stream HTTP/1.1\nUpgrade: websocket\nConnection: Upgrade\n\n", true, 61, true,
         "/stream"},
        {"GET /stream HTTP/1.1\nUpgrade: websocket\n", false, 0, true, "/stream"},  // said already
        {"GET /stream HTTP/1.1\nUpgrade: websocket", false, 0, false, "/stream"},
        {"GET / HTTP/1.1\r\nuPgRaDe:h2c\r\n\r\n", true, 31, true, "/"},
        {"GET / HTTP/1.1\r\nX-Upgrade: websocket\r\n\r\n", true, 40, false, "/"},
        {"GET / HTTP/1.1\r\n\r\nUpgrade: websocket\r\n\r\n", true, 18, false, "/"},  // body
        {"GET / HTTP/1.1\n\rX", true, 17, false, "/"},  // CR and any byte end it leniently
        {"POST / HTTP/1.1\nContent-Length: 12\n\n", true, 36, false, "/", 12},
        {"POST / HTTP/1.1\ncontent-length:5\nContent-Length: 5\n\n", true, 52, false, "/", 5},
        {"POST / HTTP/1.1\nContent-Length: 5\nContent-Length: 6\n\n", true, 53, false, "/", 5,
         true},
        {"POST / HTTP/1.1\nContent-Length: -1\n\n", true, 36, false, "/", 0, true},
        {"POST / HTTP/1.1\nContent-Length: 99999999999999999999\n\n", true, 54, false, "/", 0,
         true},
        {"\r\n\r\n", false, 0, false, ""},
        {"", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        const RequestHead head = readRequestHead(c.bytes);
        // Percent-encoding makes CR and LF visible in a failure message, and they are often all
        // that differs between two rows.
        SCOPED_TRACE(c.bytes.toPercentEncoding().constData());
        EXPECT_EQ(head.complete, c.complete);
        // Without its closing empty line a head has no end yet, so `size` is compared only for
        // whole heads.
        if (c.complete) {
            EXPECT_EQ(head.size, c.size);
        }
        // Checked for unfinished heads too: an upgrade counts as soon as its own line has ended.
        // `Upgrade: websocket` plus LF is enough, while the same text without the LF is not, since
        // more of the line may follow.
        EXPECT_EQ(head.upgrade, c.upgrade);
        EXPECT_EQ(head.target.toString(), QString(c.target));
        EXPECT_EQ(head.malformed, c.malformed);
        // Two lengths that disagree, a negative one, or one too large for qint64 make the head
        // malformed, and its length then means nothing. Repeating the same length is allowed: 5
        // and 5 give 5.
        if (!c.malformed) {
            EXPECT_EQ(head.contentLength, c.body);
        }
    }
}

// What comes on a link, in the pieces it came in, split into requests each judged on its own.
TEST(RequestSplitter, JudgesEachRequestOnItsOwn) {
    using V = RequestSplitter::Verdict;
    // This request is 24 bytes long: 15 for the request line, 8 for the host line and 1 for the
    // empty line.
    const QByteArray small = "GET / HTTP/1.1\nHost: a\n\n";
    // The bytes of a body are skipped and never read as a head. In the row "a body is no head" the
    // 35 announced bytes are exactly the request with the upgrade line, so it must not be seen.
    // With a chunked body the end is unknown, and the bytes count on until requestTaken(): 44 +
    // 600 is over the limit, while 44 + 300, taken, and then 30 small requests is not.
    struct Case {
        const char* what;
        QList<QByteArray> pieces;  // an empty piece: the server took the request under way
        V verdict;
        const char* target = "";
    } cases[] = {
        {"many small ones at once", {small.repeated(400)}, V::Fine},
        {"a head over the limit, in pieces",
         {"GET / HTTP/1.1\r\nX: ", QByteArray(300, 'x'), QByteArray(300, 'x')},
         V::TooLarge},
        {"a head at the limit",
         {"GET / HTTP/1.1\nX: " + QByteArray(512 - 21, 'x') + "\n\n"},
         V::Fine},
        {"a line end cut between CR and LF",
         {"GET / HTTP/1.1\r", "\nUpgrade: a\r", "\n\r\n"},
         V::Upgrade,
         "/"},
        {"a body is no head",
         {"POST / HTTP/1.1\nContent-Length: 35\n\nGET / HTTP/1.1\nUpgrade: websocket\n\n"},
         V::Fine},
        {"head and body over the limit", {"POST / HTTP/1.1\nContent-Length: 500\n\n"}, V::TooLarge},
        {"an upgrade behind a body",
         {"POST / HTTP/1.1\nContent-Length: 3\n\nab", "cGET /s HTTP/1.1\nUpgrade: w\n\n"},
         V::Upgrade,
         "/s"},
        {"an upgrade in the tenth request",
         {small.repeated(9) + "GET /t HTTP/1.1\nUpgrade: w\n"},
         V::Upgrade,
         "/t"},
        {"a body of unknown length counts on",
         {"POST / HTTP/1.1\nTransfer-Encoding: chunked\n\n", QByteArray(300, 'x'),
          QByteArray(300, 'x')},
         V::TooLarge},
        {"until its request is taken",
         {"POST / HTTP/1.1\nTransfer-Encoding: chunked\n\n", QByteArray(300, 'x'), "",
          small.repeated(30)},
         V::Fine},
        {"a length that is no number", {"POST / HTTP/1.1\nContent-Length: 1x\n\n"}, V::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A splitter remembers the unfinished request between pieces, so each row needs its own.
        RequestSplitter splitter(512);
        RequestSplitter::Result last;
        for (const QByteArray& piece : c.pieces) {
            // An empty piece stands for a call and carries no bytes: it tells the splitter that
            // the server has taken the request, so what comes next starts a new one.
            if (piece.isEmpty()) {
                splitter.requestTaken();
                continue;
            }
            last = splitter.take(piece);
            // The first verdict other than Fine ends the row, as nothing after it is judged.
            // `last` then holds that verdict, and the rows expect a target only with Upgrade.
            if (last.verdict != V::Fine) break;
        }
        EXPECT_EQ(last.verdict, c.verdict);
        EXPECT_EQ(last.target.toString(), QString(c.target));
    }
}

TEST(ListenAddress, SettingTexts) {
    struct Case {
        const char* setting;
        std::optional<QHostAddress> address;
    } cases[] = {
        {"", QHostAddress(QHostAddress::Any)},
        {" * ", QHostAddress(QHostAddress::Any)},
        {"ANY", QHostAddress(QHostAddress::Any)},
        {"127.0.0.1", QHostAddress(QHostAddress::LocalHost)},
        {"::1", QHostAddress(QHostAddress::LocalHostIPv6)},
        {"192.168.1.300", std::nullopt},
        {"workshop-pc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(listenAddressOf(c.setting), c.address) << c.setting;
}

TEST(ListenAddress, PageAddressCarriesPortAndToken) {
    EXPECT_EQ(pageAddress(QHostAddress("192.168.1.20"), 8088, "ab12"),
              "http://192.168.1.20:8088/?t=ab12");
    // An IPv6 address needs the brackets, since its own colons could not be told from the one
    // before the port.
    EXPECT_EQ(pageAddress(QHostAddress("fe80::1"), 8088, "ab12"), "http://[fe80::1]:8088/?t=ab12");
    // A server bound to one address has just that one to show.
    EXPECT_EQ(pageAddresses(QHostAddress::LocalHost, 9000, "x"),
              QStringList{"http://127.0.0.1:9000/?t=x"});
    // With Any the list depends on the machine's network, so only the common ending can be
    // checked; an empty list passes.
    for (const QString& a : pageAddresses(QHostAddress::Any, 8088, "x"))
        EXPECT_TRUE(a.endsWith(":8088/?t=x")) << a.toStdString();
}

TEST(RemoteState, JsonCarriesWhatThePageShows) {
    RemoteState s;
    s.live = true;
    s.english = true;
    s.view = View::Vacuum;
    s.vacuum.rpm = 1350;
    // The reference channel counts from 1: 2 means channels[1] with its peak of 214. The first
    // channel's deviation is therefore 210 - 214 = -4, and the reference's own is 0.
    s.vacuum.referenceChannel = 2;
    s.vacuum.toleranceMbar = 5;
    s.vacuum.ready = true;
    s.vacuum.channels[0] = {true, 210, -4};
    s.vacuum.channels[1] = {true, 214, 0};
    s.readings.push_back({zk::modes::Instrument::Voltmeter, "<b>13,35</b>", "V", "", 3});
    const QJsonObject o = QJsonDocument::fromJson(toJson(s)).object();
    EXPECT_EQ(o["live"].toBool(), true);
    EXPECT_EQ(o["lang"].toString(), "en");
    EXPECT_EQ(o["view"].toString(), "vacuum");
    EXPECT_EQ(o["rpm"].toInt(), 1350);
    EXPECT_EQ(o["reference"].toInt(), 2);
    EXPECT_EQ(o["tolerance"].toInt(), 5);
    EXPECT_EQ(o["ready"].toBool(), true);
    const QJsonArray ch = o["channels"].toArray();
    // All four channels are sent, although only two were filled in, so the page can go by
    // position. The test stops here if the count is wrong, because the lines below index up to 3.
    ASSERT_EQ(ch.size(), 4);
    EXPECT_EQ(ch[0].toObject()["peak"].toInt(), 210);
    EXPECT_EQ(ch[0].toObject()["deviation"].toInt(), -4);
    EXPECT_FALSE(ch[3].toObject()["active"].toBool());
    const QJsonObject r = o["readings"].toArray()[0].toObject();
    EXPECT_EQ(r["name"].toString(), "voltmeter");
    EXPECT_EQ(r["value"].toString(), "<b>13,35</b>");  // a string, shown as plain text
    EXPECT_EQ(r["unit"].toString(), "V");
}

// Deviations of channels 1..4, all on, at 1200 rpm (tolerance 5).
zk::vacuum::VacuumSnapshot guidedSnapshot(std::array<int, 4> deviations) {
    zk::vacuum::VacuumSnapshot s;
    s.rpm = 1200;
    s.toleranceMbar = zk::vacuum::toleranceAt(s.rpm);
    // Peak and deviation are kept consistent around a level of 200 mbar: a deviation of -9 gives a
    // peak of 191.
    for (std::size_t c = 0; c < 4; ++c) s.channels[c] = {true, 200 + deviations[c], deviations[c]};
    return s;
}

TEST(RemoteState, JsonCarriesTheGuidesCurrentScrewWhileItRuns) {
    using zk::guide::Millis;
    zk::guide::ScrewLayout layout = zk::guide::linkedFourLayout();
    // The name is given markup characters before the guide is built, and the same layout goes to
    // remoteGuideOf() below, so both know the screw by this name.
    layout.screws[1].name = "<i>B</i>";
    // One guide runs through all the rows and keeps its current screw and its hold time between
    // them. The rows depend on each other: their order and times cannot be changed singly.
    zk::guide::GuideSteps guide(layout);
    // The difference is the deviation at `cylinders` minus that at `against`: 9 - (-9) = 18 asks
    // to lower, -4 - 3 = -7 to raise, and 1 - 0 = 1 lies within the tolerance of 5 and asks to
    // hold. A screw counts as set after 2 s within: from 100 to 2100 ms for the first, and from
    // 2200 to 4300 ms before the row that is done.
    struct Case {
        const char* what;
        std::array<int, 4> deviations;
        Millis at;
        const char* screw;
        QJsonArray cylinders, against;
        double difference;
        const char* direction;
        bool done;
    };
    const Case cases[] = {
        {"the first screw, far off",
         {9, -9, 0, 0},
         Millis{0},
         "A",
         {1},
         {2},
         18,
         "msgGuideLower",
         false},
        {"within, not yet for 2 s",
         {1, 0, -4, 3},
         Millis{100},
         "A",
         {1},
         {2},
         1,
         "msgGuideHold",
         false},
        {"set: on to the next screw, its name as sent",
         {1, 0, -4, 3},
         Millis{2100},
         "<i>B</i>",
         {3},
         {4},
         -7,
         "msgGuideRaise",
         false},
        {"the next screw within: hold",
         {1, 0, 0, 2},
         Millis{2200},
         "<i>B</i>",
         {3},
         {4},
         -2,
         "msgGuideHold",
         false},
        {"done: no screw", {1, 0, 0, 2}, Millis{4300}, "", {}, {}, 0, "msgGuideHold", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoteState s;
        s.view = View::Vacuum;
        s.vacuum = guidedSnapshot(c.deviations);
        // The time is handed in with each update, so the 2 s of holding pass without the test
        // waiting for them.
        s.guide = remoteGuideOf(guide.update(s.vacuum, c.at), layout);
        const QJsonObject g = QJsonDocument::fromJson(toJson(s)).object()["guide"].toObject();
        EXPECT_EQ(g["screw"].toString(), c.screw);
        EXPECT_EQ(g["cylinders"].toArray(), c.cylinders);
        EXPECT_EQ(g["against"].toArray(), c.against);
        EXPECT_DOUBLE_EQ(g["difference"].toDouble(), c.difference);
        EXPECT_EQ(g["direction"].toString(), c.direction);
        EXPECT_EQ(g["done"].toBool(), c.done);
    }
    RemoteState thirds;
    // The difference is rounded to one decimal before it is sent: 2.0 / 3 becomes 0.7.
    thirds.guide = RemoteGuide{"C", {1, 2, 3}, {4}, 2.0 / 3, zk::guide::Direction::Hold, false};
    EXPECT_DOUBLE_EQ(QJsonDocument::fromJson(toJson(thirds))
                         .object()["guide"]
                         .toObject()["difference"]
                         .toDouble(),
                     0.7);
    // A guide that has finished is still sent, with an empty screw and `done` set. Only the
    // missing key says that none is running.
    EXPECT_FALSE(QJsonDocument::fromJson(toJson(RemoteState{})).object().contains("guide"))
        << "no guide running, no guide sent";
}

TEST(RemotePage, PolicyAllowsOnlyItsOwnStyleAndScript) {
    // These are plain text searches, so even a comment in the page that contains one of the absent
    // words fails the test.
    const RemotePage& page = remotePage();
    for (const char* part : {"default-src 'none'", "script-src 'sha256-", "style-src 'sha256-",
                             "connect-src 'self'", "frame-ancestors 'none'"})
        EXPECT_TRUE(page.contentSecurityPolicy.contains(part)) << part;
    // This one word covers 'unsafe-inline' and 'unsafe-eval'. Either would undo the point of the
    // hashes, which admit only the style and script they were computed from.
    EXPECT_FALSE(page.contentSecurityPolicy.contains("unsafe"));
    // No outside assets, no markup built from data.
    for (const char* absent : {"src=", "href=", "innerHTML", "http://", "https://", "eval("})
        EXPECT_FALSE(page.html.contains(absent)) << absent;
    EXPECT_TRUE(page.html.contains("textContent"));
}

// Finder patterns in three corners: a dark 7x7 ring, a light ring, a dark 3x3 core.
bool finderAt(const QrMatrix& m, int x0, int y0) {
    // (x0, y0) is the top left module of the pattern, and all 49 modules from there must lie
    // inside the matrix.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            // Light modules are compared as well as dark ones: (1, 1) belongs to neither ring nor
            // core and must be light, so a fully dark square is no finder.
            if (m.at(x0 + x, y0 + y) != (ring || core)) return false;
        }
    return true;
}

TEST(QrMatrix, AddressBecomesAQrCode) {
    for (const char* text :
         {"http://192.168.178.20:8088/?t=0123456789abcdef0123456789abcdef",
          "http://[fe80::1234:5678:9abc:def0]:65535/?t=0123456789abcdef0123456789abcdef"}) {
        const QrMatrix m = qrMatrix(text);
        // Version 1, the smallest code, has 4 * 1 + 17 = 21 modules a side. Stopping here also
        // keeps the offsets `m.size - 7` below from going negative.
        ASSERT_GE(m.size, 21) << text;
        EXPECT_EQ((m.size - 17) % 4, 0) << "sizes are 4 * version + 17";
        EXPECT_EQ(m.dark.size(), std::size_t(m.size * m.size));
        EXPECT_TRUE(finderAt(m, 0, 0));
        EXPECT_TRUE(finderAt(m, m.size - 7, 0));
        EXPECT_TRUE(finderAt(m, 0, m.size - 7));
        // The fourth corner has no finder pattern; that is how a reader tells which way up the
        // code is.
        EXPECT_FALSE(finderAt(m, m.size - 7, m.size - 7));
    }
    // No text gives an empty matrix, not a code that says nothing.
    EXPECT_EQ(qrMatrix("").size, 0);
}
