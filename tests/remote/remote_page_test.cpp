// The phone page in a real browser (headless chromium on 127.0.0.1) against the remote view's
// server, fed states of the program's own form: outside text stays text, the channel maxima carry
// one sign, a running guide shows its screw above the channels, held-back updates are marked
// "delayed", and a refused stream says why: all places
// taken (it tries again) or a token of an earlier switch-on (it stops).
#include <signal.h>

#include <QTcpServer>
#include <QtTest>

#include "../ui_remote/headless_browser.h"
#include "http_client.h"
#include "remote/listen_address.h"
#include "remote/remote_server.h"
#include "remote/remote_state.h"
#include "tests/support/qtest_main.h"

using namespace zk::remote;

namespace {
// The server's stall time here: a frozen tab is seen within seconds, a live page says it is alive
// four times in it.
constexpr int kStallMs = 4000;
}  // namespace

// Each test sets `state_`, opens the page and reads back what the browser made of it. The server
// asks its source for every update, so a later change of `state_` reaches the open page with the
// next one, without a reload. Browser, server and test run side by side, so a change in the page
// is waited for with a deadline and not compared at once.
class RemotePageTests : public QObject {
    Q_OBJECT

    RemoteState state_;
    qint64 heldBackMs_ = 0;  // the updates sent now were taken this long ago
    // The source captures `this` and reads `state_` and `heldBackMs_`, which are declared before
    // the server and so outlive it.
    RemoteServer server_{[this] {
                             RemoteState s = state_;
                             // The time is set when the update is made, not when the test fills
                             // `state_`; otherwise an unchanged state would look older with every
                             // update.
                             s.timeMs = programClockMs() - heldBackMs_;
                             return toJson(s);
                         },
                         ServerLimits{std::chrono::milliseconds(kStallMs), kMaxViewers + 1}};
    std::unique_ptr<HeadlessBrowser> browser_;

    // The address holds the port and token of the running server, so init() must have started it.
    // What a test puts in `state_` before this call is already in the page's first update.
    void open() {
        browser_ = std::make_unique<HeadlessBrowser>();
        QString error;
        QVERIFY2(browser_->open(
                     pageAddress(QHostAddress::LocalHost, server_.port(), server_.token()), &error),
                 qPrintable(error));
    }
    // The answer comes back as text. Expressions that give a boolean, a number or null are
    // therefore wrapped in String() by the tests and compared with "true", "4" or "null".
    QString js(const QString& expression) { return browser_->evaluate(expression); }
    QString textOf(const char* id) {
        return js(QString("document.getElementById('%1').textContent").arg(id));
    }

  private slots:
    void initTestCase() {
        // A skip in initTestCase() skips every test of the class, so a machine without the browser
        // reports no failures.
        if (HeadlessBrowser::executable().isEmpty())
            QSKIP("chromium is not installed; the page is not opened in a browser");
    }
    void init() {
        state_ = RemoteState{};
        state_.live = true;
        state_.english = true;
        state_.view = View::Vacuum;
        state_.vacuum.rpm = 1200;
        state_.vacuum.toleranceMbar = 5;
        for (int c = 0; c < 4; ++c) state_.vacuum.channels[c] = {true, 200, 0};
        heldBackMs_ = 0;
        // Port 0 lets the system choose a free one, so runs side by side do not collide.
        QVERIFY(server_.start(QHostAddress::LocalHost, 0));
    }
    void cleanup() {
        // The browser goes first, so no page is left asking a server that has stopped.
        browser_.reset();
        server_.stop();
    }

    void outsideTextIsShownAsTextNeverAsMarkup() {
        state_.view = View::Instrument;
        const std::string value = "<b id=\"injected\">13,2</b>";
        const std::string unit = "<img src=\"x\" id=\"picture\">";
        // Read as markup, this text would change in two ways: the script element would be gone
        // from view and `&amp;` would become `&`. The exact comparison below notices either.
        const std::string verdict = "<script>document.title='taken'</script>&amp;";
        state_.readings = {{zk::modes::Instrument::Voltmeter, value, unit, verdict, 1}};
        open();
        const QString row = "document.querySelector('#instrument .reading')";
        // The row exists only once the stream has brought the first reading. The long deadline
        // includes the start of the browser.
        QTRY_VERIFY_WITH_TIMEOUT(js("String(!!" + row + ")") == "true", 20000);
        QCOMPARE(js(row + ".children[0].textContent"), QString::fromStdString(value));
        QCOMPARE(js(row + ".children[1].textContent"), QString::fromStdString(unit));
        QCOMPARE(js(row + ".children[2].textContent"), QString::fromStdString(verdict));
        // The texts matched above, and now no element may have been made from them, neither by id
        // nor by tag inside the instrument view.
        for (const char* made :
             {"#injected", "#picture", "#instrument b", "#instrument img", "#instrument script"})
            QVERIFY2(js(QString("String(document.querySelector('%1'))").arg(made)) == "null", made);
        QCOMPARE(js("document.title"), QString("ZELKOR-II"));
    }

    void channelMaximaCarryOneSign() {
        // The state holds vacuum as a positive number and the page shows it as pressure below the
        // surroundings, so the sign turns: 210 is shown as -210 and -50 as +50. Zero carries no
        // sign.
        const int peaks[] = {210, -50, 0, 7};
        const char* shown[] = {"-210 mbar", "+50 mbar", "0 mbar", "-7 mbar"};
        for (int c = 0; c < 4; ++c) state_.vacuum.channels[c] = {true, peaks[c], 0};
        open();
        // Once the speed is there the first update has been drawn, so the channel texts can be
        // compared without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(textOf("rpm"), QString("1200"), 20000);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(js(QString("document.querySelectorAll('.peak')[%1].textContent").arg(c)),
                     QString(shown[c]));
    }

    void aRunningGuideShowsItsScrewAsTextAboveTheChannels() {
        const std::string name = "<b id=\"made\">B</b>";
        state_.guide = RemoteGuide{name, {3}, {4}, -3.46, zk::guide::Direction::Raise, false};
        open();
        QTRY_COMPARE_WITH_TIMEOUT(textOf("screw"), "screw " + QString::fromStdString(name), 20000);
        QCOMPARE(textOf("screwSides"), QString("cyl. 3 against 4"));
        QCOMPARE(textOf("screwDiff"), QString("-3.5 mbar"));
        QCOMPARE(textOf("screwWay"), QString::fromUtf8("▲ more vacuum"));
        QCOMPARE(js("String(document.querySelector('#made'))"), QString("null"));
        QCOMPARE(js("String(document.getElementById('guide').hidden)"), QString("false"));
        QCOMPARE(textOf("rpm"), QString("1200"));
        // The guide is shown in addition to the four channels and does not replace their
        // deviations.
        QCOMPARE(js("String(document.querySelectorAll('.dev').length)"), QString("4"));
        state_.english = false;
        // Language and guide change together, with no event loop running in between, so no update
        // carries just one of them. Once the difference reads "0,0 mbar", with 0.04 rounded and a
        // decimal comma, the other texts are of the same update.
        state_.guide = RemoteGuide{"A", {1, 2}, {3, 4}, 0.04, zk::guide::Direction::Hold, false};
        QTRY_COMPARE_WITH_TIMEOUT(textOf("screwDiff"), QString("0,0 mbar"), 10000);
        QCOMPARE(textOf("screw"), QString("Schraube A"));
        QCOMPARE(textOf("screwSides"), QString("Zyl. 1+2 gegen 3+4"));
        QCOMPARE(textOf("screwWay"), QString("halten: in Toleranz"));
        // A finished guide stays visible with its closing word and no difference; only the reset
        // below, which drops the guide from the JSON, hides it.
        state_.guide = RemoteGuide{"", {}, {}, 0, zk::guide::Direction::Hold, true};
        QTRY_COMPARE_WITH_TIMEOUT(textOf("screw"), QString("Fertig"), 10000);
        QCOMPARE(textOf("screwDiff"), QString());
        state_.guide.reset();
        QTRY_COMPARE_WITH_TIMEOUT(js("String(document.getElementById('guide').hidden)"),
                                  QString("true"), 10000);
    }

    void heldBackUpdatesAreMarkedDelayed() {
        open();
        QTRY_COMPARE_WITH_TIMEOUT(textOf("status"), QString("live"), 20000);
        // The updates keep coming at their usual pace, but each now says it was taken 3 s ago. The
        // page has to notice their age, not a silence.
        heldBackMs_ = 3000;
        QTRY_COMPARE_WITH_TIMEOUT(textOf("status"), QString("delayed"), 10000);
        heldBackMs_ = 0;
        QTRY_COMPARE_WITH_TIMEOUT(textOf("status"), QString("live"), 10000);
    }

    void allPlacesTakenIsToldAndTriedAgain() {
        std::vector<std::unique_ptr<zk::test::Link>> viewers;
        // The viewers must say they are alive every 4000 / 5 = 800 ms. Without that the server
        // would drop them after its stall time, and the page would find a free place.
        zk::test::Pulse pulse(server_.port(), server_.token(), kStallMs / 5);
        for (int i = 0; i < kMaxViewers; ++i) {
            viewers.push_back(std::make_unique<zk::test::Link>());
            QVERIFY(viewers.back()->open(server_.port()));
            viewers.back()->send(zk::test::get("/stream?t=" + server_.token()));
            // The pulse needs the name the server gave this viewer, so it has to arrive first.
            QTRY_VERIFY(!zk::test::viewerIdOf(viewers.back()->received).isEmpty());
            pulse.add(zk::test::viewerIdOf(viewers.back()->received));
        }
        QTRY_COMPARE(server_.viewerCount(), kMaxViewers);
        open();
        // Either language will do: the language comes with the state, and a refused page has not
        // received one.
        const QStringList full{"at most 8 viewers", QString::fromUtf8("höchstens 8 Zuschauer")};
        QTRY_VERIFY_WITH_TIMEOUT(full.contains(textOf("nodata")), 20000);
        // One place becomes free and the page is not reloaded: it has to get in by trying again on
        // its own.
        viewers.front()->socket->abort();
        QTRY_COMPARE_WITH_TIMEOUT(textOf("status"), QString("live"), 25000);
    }

    // A tab whose page process is stopped (a suspended phone tab): its browser still takes the
    // stream's bytes, but the page no longer says it is alive, and it loses its place.
    void aFrozenTabLosesItsPlace() {
        open();
        QTRY_COMPARE_WITH_TIMEOUT(textOf("status"), QString("live"), 20000);
        QTest::qWait(3 * kStallMs);  // a live page keeps its place
        QCOMPARE(server_.viewerCount(), 1);
        QCOMPARE(server_.droppedViewers(), 0u);
        const QList<qint64> renderers = browser_->rendererProcesses();
        QVERIFY(!renderers.isEmpty());
        // Only the page's own processes are stopped. The browser's process, which holds the link,
        // runs on, so the server sees neither a closed link nor a full one.
        for (qint64 pid : renderers) ::kill(pid_t(pid), SIGSTOP);
        QElapsedTimer frozen;
        frozen.start();
        const bool dropped =
            QTest::qWaitFor([&] { return server_.viewerCount() == 0; }, kStallMs + 15000);
        const qint64 after = frozen.elapsed();
        // The processes are woken before the check, because a failing QVERIFY2 leaves the function
        // and would leave them stopped for cleanup().
        for (qint64 pid : renderers) ::kill(pid_t(pid), SIGCONT);
        QVERIFY2(dropped, "the frozen tab keeps its place");
        qInfo("a frozen tab was dropped %lld ms after its page stopped", after);
        QCOMPARE(server_.droppedViewers(), 1u);
    }

    void aTokenOfAnEarlierSwitchOnStopsThePage() {
        open();
        QTRY_COMPARE_WITH_TIMEOUT(textOf("status"), QString("live"), 20000);
        // Read before stop(), as the second start must take the same port: the open page knows
        // only its old address and has to reach the new server there.
        const quint16 port = server_.port();
        server_.stop();  // switched off and on: a new token
        QVERIFY(server_.start(QHostAddress::LocalHost, port));
        QTRY_COMPARE_WITH_TIMEOUT(textOf("nodata"), QString("scan the new code"), 20000);
        // The page has stopped asking: nothing comes to the port any more.
        server_.stop();
        // A bare listener takes the server's place and counts attempts to connect. It aborts each
        // link, so a page that still retried would come again within the 6 s.
        QTcpServer port_;
        QVERIFY(port_.listen(QHostAddress::LocalHost, port));
        int links = 0;
        connect(&port_, &QTcpServer::newConnection, this, [&] {
            while (auto* s = port_.nextPendingConnection()) {
                ++links;
                s->abort();
            }
        });
        QTest::qWait(6000);
        QCOMPARE(links, 0);
        QCOMPARE(textOf("nodata"), QString("scan the new code"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included here,
// after the class.
ZK_QTEST_MAIN(RemotePageTests)
#include "remote_page_test.moc"
