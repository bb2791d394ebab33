// The remote view in the main window against the simulated tester, on 127.0.0.1 only: off at
// start, switched on it serves the page its window names, a headless browser shows the engine
// speed the program shows, a port that cannot be had is named in a message, switched off the
// port is closed.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "../ui_translation/windows.h"
#include "headless_browser.h"
#include "sim/sim_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/numeric_gauge.h"

// Runs the remote view against one window and one simulated tester, both made in initTestCase()
// and shared by the tests, which Qt Test calls in the order they stand here. A test that uses the
// shared window must therefore leave the toggle off and the port setting at 0 for the next one.
// The language test builds its own three windows instead. Controls are found by object name, so
// renaming one in the window breaks the lookup here at run time, not when compiling.
class RemoteViewTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared before w_, which is built on it: members are destroyed in reverse order, so the
    // window goes first. cleanupTestCase() keeps the same order.
    std::unique_ptr<zk::sim::SimDriver> tester_;
    std::unique_ptr<zk::ui::TForm1> w_;

    QCheckBox* toggle() { return w_->findChild<QCheckBox*>("CheckBoxRemote"); }
    QString address() {
        auto* l = w_->findChild<QLabel*>("RemoteAddress");
        return l ? l->text() : QString();
    }
    static bool portOpen(quint16 port) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        // The system completes the connection for a listening socket by itself, so this works
        // without running the event loop. A refused connection gives false.
        return s.waitForConnected(1000);
    }
    // Check the address first: without a port QUrl gives -1, which the cast turns into 65535.
    static quint16 portOf(const QString& url) { return static_cast<quint16>(QUrl(url).port()); }
    void shot(const char* name, QWidget* widget) {
        const QString shots = qEnvironmentVariable("ZK_SHOTS");
        // Pictures are taken only when ZK_SHOTS names a folder; a normal run returns here and also
        // saves the wait below, which lets pending painting finish.
        if (shots.isEmpty() || !widget) return;
        QTest::qWait(100);
        widget->grab().save(shots + "/" + name + ".png");
    }

  private slots:
    void initTestCase() {
        tester_ = std::make_unique<zk::sim::SimDriver>();
        w_ = std::make_unique<zk::ui::TForm1>(
            *tester_, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
        // Port 0 ties the tests to no fixed number; the port really taken is read from the address
        // the window shows.
        w_->setRemoteViewSettings("127.0.0.1", 0);
        w_->show();
        QVERIFY(QTest::qWaitFor([&] { return w_->state().deviceOpen.load(); }, 3000));
    }
    void cleanupTestCase() {
        w_.reset();
        tester_.reset();
    }

    void switchedOnItServesOnlyWhatTheWindowNamesAndOffClosesThePort() {
        QVERIFY(toggle());
        QVERIFY(!toggle()->isChecked());
        toggle()->click();
        QVERIFY(toggle()->isChecked());
        const QString url = address();
        // The form is checked before portOf() relies on it, and the address is printed if it is
        // wrong.
        QVERIFY2(url.startsWith("http://127.0.0.1:") && url.contains("/?t="), qPrintable(url));
        auto* window = w_->findChild<QWidget*>("RemoteWindow");
        QVERIFY(window && window->isVisible());
        shot("remote-window", window);
        const quint16 port = portOf(url);
        QVERIFY(portOpen(port));
        toggle()->click();
        // No wait between the click and these two checks: the window has to be hidden and the port
        // closed by the time click() returns.
        QVERIFY(!window->isVisible());
        QVERIFY(!portOpen(port));
    }

    // The toggle, the window and its button follow the language, the window also while it is open
    // (the three windows as the program makes them, the built language files beside them).
    void theToggleAndItsWindowFollowTheLanguage() {
        // Declared before the windows, so the folder with the language files outlives them.
        QTemporaryDir folder;
        copyBuiltLanguageFiles(folder.path());
        ThreeWindows windows(folder.path());
        zk::ui::TForm1& form1 = windows.form1;
        form1.setRemoteViewSettings("127.0.0.1", 0);
        form1.show();
        auto* box = form1.findChild<QCheckBox*>("CheckBoxRemote");
        box->click();
        auto* window = form1.findChild<QWidget*>("RemoteWindow");
        auto* off = form1.findChild<QPushButton*>("RemoteOff");
        QVERIFY(window && off);
        auto* help = form1.findChild<QPushButton*>("RemoteHelp");
        QVERIFY(help);
        struct Case {
            int language;
            const char* toggle;
            const char* off;
            const char* help;
            const char* shot;
        } cases[] = {{2, "Remote view", "Switch remote view off", "Help", "en"},
                     {1, "Fernanzeige", "Fernanzeige aus", "Hilfe", "de"}};
        // The remote window is already open when the language changes, so this tests that existing
        // texts are replaced, not just that a new window starts in the right language. The title
        // only has to end with the toggle's text, whatever stands before it.
        for (const Case& c : cases) {
            form1.Translate(c.language);
            QCOMPARE(box->text(), QString(c.toggle));
            QCOMPARE(off->text(), QString(c.off));
            QCOMPARE(help->text(), QString(c.help));
            QVERIFY(window->windowTitle().endsWith(c.toggle));
            shot(qPrintable(QString("remote-window-%1").arg(c.shot)), window);
            shot(qPrintable(QString("main-menu-%1").arg(c.shot)), &form1);
        }
        // The window's own button has to take the check box in the main window along.
        off->click();
        QVERIFY(!box->isChecked());
        QVERIFY(!window->isVisible());
    }

    void aPortThatCannotBeHadIsNamedAndTheToggleGoesBackOff() {
        QTcpServer occupant;
        // The system picks a free port and this server holds it until the test ends, so the remote
        // view is sure to find it taken.
        QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
        w_->setRemoteViewSettings("127.0.0.1", occupant.serverPort());
        toggle()->click();
        QVERIFY(!toggle()->isChecked());
        // click() has returned while the message is still there, so it is not a box that blocks
        // until answered; the test can find, read and close it.
        auto* box = w_->findChild<QMessageBox*>("RemoteMessage");
        QVERIFY(box);
        QVERIFY2(box->text().contains(QString::number(occupant.serverPort())),
                 qPrintable(box->text()));
        box->close();
        // Back to a free port, or the next test would ask for the occupied number again.
        w_->setRemoteViewSettings("127.0.0.1", 0);
    }

    // What a phone on the workshop's network sees, with a real browser on the loopback address.
    void aBrowserShowsTheEngineSpeedTheProgramShows() {
        // Skipped before anything is clicked, so the shared window stays as it was.
        if (HeadlessBrowser::executable().isEmpty())
            QSKIP("chromium is not installed; the page is not opened in a browser");
        w_->findChild<QPushButton*>("MenuUnterdruck")->click();
        auto* gauge = w_->findChild<zk::ui::NumericGauge*>("NumericGauge9");
        QVERIFY(gauge);
        // Wait for a real speed first; comparing two zeros would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(gauge->valueText().toInt() > 0, 8000);
        toggle()->click();
        QVERIFY(toggle()->isChecked());

        HeadlessBrowser browser;
        QString error;
        QVERIFY2(browser.open(address(), &error), qPrintable(error));
        const QString rpm = "document.getElementById('rpm').textContent";
        QTRY_VERIFY_WITH_TIMEOUT(browser.evaluate(rpm).toInt() > 0, 20000);
        // The two values are read one after the other while the engine speed may move, so 2
        // percent is allowed: at 1200 the page may differ by 1200 / 50 = 24. Below 50 the
        // whole-number division gives 0 and they must be equal.
        const int shown = gauge->valueText().toInt();
        const int page = browser.evaluate(rpm).toInt();
        QVERIFY2(qAbs(page - shown) <= shown / 50,
                 qPrintable(QString("page %1, program %2").arg(page).arg(shown)));
        QCOMPARE(browser.evaluate("String(document.getElementById('nodata').hidden)"), "true");
        const QString shots = qEnvironmentVariable("ZK_SHOTS");
        if (!shots.isEmpty()) {
            browser.setViewport(390, 844);
            // Gives the page time to lay itself out at the new size before the picture.
            QTest::qWait(500);
            browser.saveScreenshot(shots + "/remote-page-portrait.png");
            browser.setViewport(844, 390);
            QTest::qWait(500);
            browser.saveScreenshot(shots + "/remote-page-landscape.png");
        }
        // The blanks around the 1 keep a count such as 11 from passing.
        QTRY_VERIFY(w_->findChild<QLabel*>("RemoteViewers")->text().contains(" 1 "));
        // On an instrument page the phone shows the instrument's value and unit instead.
        w_->returnToMainMenu();
        QTRY_COMPARE_WITH_TIMEOUT(w_->currentPage(), zk::Page::info, 4000);
        QTest::qWait(700);  // the main-menu return settles
        w_->findChild<QPushButton*>("MenuVoltmeter")->click();
        auto* digits = w_->findChild<zk::ui::NumericGauge*>("Series11");
        QTRY_VERIFY_WITH_TIMEOUT(digits->valueText().endsWith(" V"), 6000);
        // Joins the value and the unit, the first two children of the reading, as "12.4 V". While
        // the page has no such element the result is empty, so the wait below goes on instead of
        // failing on a missing object.
        const QString reading =
            "(function(){var r=document.querySelector('#instrument .reading');"
            "return r ? r.children[0].textContent + ' ' + r.children[1].textContent"
            " : ''})()";
        QTRY_VERIFY_WITH_TIMEOUT(browser.evaluate(reading).endsWith(" V"), 6000);
        // Just the first three characters are compared, as the last digits may change between the
        // two reads: "12.43 V" and "12.46 V" both give "12.".
        QCOMPARE(browser.evaluate(reading).left(3), digits->valueText().left(3));
        if (!shots.isEmpty()) browser.saveScreenshot(shots + "/remote-page-voltmeter.png");
        // The tester is gone: the page says so.
        tester_->unplug();
        // The same element that was hidden while values came in has to show itself without the
        // page being loaded again.
        QTRY_COMPARE_WITH_TIMEOUT(
            browser.evaluate("String(document.getElementById('nodata').hidden)"), "false", 10000);
        if (!shots.isEmpty()) browser.saveScreenshot(shots + "/remote-page-no-data.png");
        // Leaves the shared window and tester as the test found them: toggle off, tester plugged
        // in.
        toggle()->click();
        tester_->plug();
    }
};

ZK_QTEST_MAIN(RemoteViewTests)
#include "remote_view_tests.moc"
