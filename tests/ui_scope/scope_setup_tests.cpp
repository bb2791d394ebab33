// The oscilloscope and setup pages in the real window, driven through a scripted tester link.
#include <qcustomplot.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "../link/fake_driver.h"
#include "sim/messages.h"
#include "tests/support/qtest_main.h"
#include "ui/kit/colour_box.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/lamp.h"

using zk::Page;

namespace {

std::string sweep(int timebase, int range, const std::vector<std::uint16_t>& counts) {
    return zk::sim::scopeSweep(timebase, range, counts);
}

// The scripted link, also noting when each write reached the tester.
struct TimedDriver : zk::test::FakeDriver {
    TimedDriver() { clock.start(); }
    int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) override {
        // Noted before the base class handles the write. heard() empties the list of writes but
        // not this one, so the times of a whole test stay available.
        stamps.emplace_back(clock.elapsed(),
                            std::string(reinterpret_cast<const char*>(buffer), count));
        return FakeDriver::write(buffer, count, written);
    }
    QElapsedTimer clock;
    std::vector<std::pair<qint64, std::string>> stamps;  // ms since start, bytes written
};

}  // namespace

// Plays the tester's part by hand: a test puts message bytes into driver_.incoming, the window
// takes them in while the event loop runs, and the commands it sends back are collected with
// heard() and its two waiting forms. Since heard() empties the list, a command counts for one
// check only, and the order of the calls matters. init() gives each test a new driver and window,
// so no test depends on another.
class ScopeSetupTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared before w_, which is built on it, so the window is destroyed first.
    TimedDriver driver_;
    std::unique_ptr<zk::ui::TForm1> w_;

    template <class T>
    T* find(const char* name) {
        T* t = w_->findChild<T*>(name);
        // Names the missing control, since most callers use the pointer at once and would fail
        // without saying which one it was.
        if (!t) qWarning("no control %s", name);
        return t;
    }
    // Every command the tester heard since the last call, without carriage returns and without
    // the greeting and first-contact queries of the link.
    QStringList heard() {
        QStringList out;
        const QStringList greeting{"M99", "VER", "PERS 3"};
        // One write may hold several commands, so it is split at the carriage returns: "TRI 2 0\r"
        // gives "TRI 2 0" and an empty piece, which is dropped.
        for (const auto& w : driver_.writes)
            for (const QString& line :
                 QString::fromLatin1(w.data(), qsizetype(w.size())).split('\r'))
                if (!line.isEmpty() && !greeting.contains(line)) out << line;
        driver_.writes.clear();
        return out;
    }
    // What the tester heard until `count` commands came or `ms` passed.
    QStringList heardWithin(int ms, int count) {
        QStringList got;
        // heard() empties the list, so the pieces are added up in got across the repeated checks.
        // More than count commands may come back, and fewer after a timeout; the caller's
        // comparison shows both.
        static_cast<void>(QTest::qWaitFor([&] { return (got += heard()).size() >= count; }, ms));
        return got;
    }
    // For proving silence: an empty list means nothing was sent during the whole time. Also used
    // to let pending commands run out before a step.
    QStringList heardAfter(int ms) {
        QTest::qWait(ms);
        return heard();
    }
    QCPGraph* curve() { return find<QCustomPlot>("Chart5")->graph(0); }

  private slots:
    void init() {
        // Resets script, writes, time stamps and clock in one go. No window may be using the
        // driver at this moment, which cleanup() ensures by destroying it after each test.
        driver_ = TimedDriver{};
        driver_.devices = {{"ZELKOR-II USB", "1"}};
        w_ = std::make_unique<zk::ui::TForm1>(
            driver_, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
        w_->show();
        QVERIFY(QTest::qWaitFor([&] { return w_->state().deviceOpen.load(); }, 2000));
        // The first queries may still be going out just after the device opens; they are awaited
        // and then dropped, so that a test starts with an empty list.
        QTest::qWait(50);
        driver_.writes.clear();
    }
    void cleanup() { w_.reset(); }

    // Choosing the oscilloscope in the main menu draws the curve in the colour and width its
    // sheet's selectors hold, whatever the curve was drawn in before.
    void choosingTheOscilloscopeDrawsTheCurveInTheSheetsStyle() {
        find<zk::ui::ColourBox>("ColSel2")->setColour(Qt::yellow);
        find<QSpinBox>("SpinEdit4")->setValue(3);
        // A different pen on purpose: without it the test could pass although the click set
        // nothing.
        curve()->setPen(QPen(Qt::black, 1));
        find<QPushButton>("MenuOszilloskop")->click();
        QCOMPARE(curve()->pen().color(), QColor(Qt::yellow));
        QCOMPARE(curve()->pen().width(), 3);
    }

    void settingsReportIsAnsweredWithTheTriggerChoiceAndShowsOnlyItsControls() {
        driver_.incoming = sweep(1, 3, std::vector<std::uint16_t>(240, 443));
        QTRY_COMPARE_WITH_TIMEOUT(w_->currentPage(), Page::Oszi, 2000);
        auto* level = find<QSlider>("JvTrackBar1");
        // A known starting maximum, so that the 500 below can only come from the settings report.
        QTRY_COMPARE_WITH_TIMEOUT(level->maximum(), 443, 1000);

        // The first field, 500, becomes both the slider's maximum and its value. The zeros leave
        // automatic off and RadioButton2 chosen, and the window answers with its choice, "TRI 2
        // 0".
        driver_.incoming = zk::sim::textMessage("*SETOSZI", {"500", "0", "0", "40"});
        QCOMPARE(heardWithin(1000, 1), QStringList{"TRI 2 0"});
        QCOMPARE(level->maximum(), 500);
        QCOMPARE(level->value(), 500);
        QVERIFY(!find<QCheckBox>("CheckBox9")->isChecked());
        QVERIFY(find<QRadioButton>("RadioButton2")->isChecked());
        for (const char* n : {"JvTrackBar1", "Label30", "RadioButton1", "RadioButton2"})
            QVERIFY2(find<QWidget>(n)->isVisible(), n);

        // Now automatic is on: the answer ends in 1 and the level and edge controls disappear, as
        // they have no use then.
        driver_.incoming = zk::sim::textMessage("*SETOSZI", {"100", "1", "1", "40"});
        QCOMPARE(heardWithin(1000, 1), QStringList{"TRI 2 1"});
        for (const char* n : {"JvTrackBar1", "Label30", "RadioButton1", "RadioButton2"})
            QVERIFY2(!find<QWidget>(n)->isVisible(), n);

        // The user switches automatic off again; the tester hears it and the controls return.
        auto* automatic = find<QCheckBox>("CheckBox9");
        // A check box reacts only over its box and text, not over its full width, so the click
        // goes near the left edge instead of the middle.
        QTest::mouseClick(automatic, Qt::LeftButton, {}, QPoint(8, automatic->height() / 2));
        // heard() without waiting: the command has to go out during the click itself.
        QCOMPARE(heard(), QStringList{"TRI 2 0"});
        QVERIFY(level->isVisible());
    }

    void sweepIsDrawnWithRangePeakAndLabelsAndHoldKeepsIt() {
        std::vector<std::uint16_t> counts(240, 100);
        // One peak at a known place, so that a shifted or wrongly scaled curve shows up.
        counts[30] = 443;
        driver_.incoming = sweep(2, 3, counts);
        QTRY_COMPARE_WITH_TIMEOUT(curve()->data()->size(), 240, 2000);
        // In range 3 a count is worth 0.027075195 V, so 443 counts give 11.994 V, shown below as
        // 11.99 under the range label 12V.
        QCOMPARE(curve()->data()->at(30)->value, 443 * 0.027075195);
        QCOMPARE(find<QLabel>("Label9")->text(), QString("12V"));
        QCOMPARE(find<QLabel>("Label59")->text(), QString("10 ms"));
        // The decimal sign follows the system's language, so the expected text is built with
        // QLocale too.
        QCOMPARE(find<QLabel>("Label94")->text(), QLocale().toString(11.99, 'f', 2) + "V");
        auto ticker = find<QCustomPlot>("Chart5")->xAxis->ticker().dynamicCast<QCPAxisTickerText>();
        QVERIFY(ticker);
        // 216 is 9 x 24 and its label 9 x 10 ms = 90; 240 samples hold ten such steps, hence ten
        // ticks.
        QCOMPARE(ticker->ticks().value(216), QString("90"));
        QCOMPARE(ticker->ticks().size(), 10);

        auto* hold = find<QPushButton>("ScopeHoldButton");
        hold->click();
        QVERIFY(find<zk::ui::Lamp>("JvLED4")->isOn());
        // A sweep and a measured value arrive together while hold is on. Neither may show: the
        // curve keeps its 240 points and Label96 its dashes.
        driver_.incoming =
            sweep(2, 1, std::vector<std::uint16_t>(12, 50)) + zk::sim::textMessage("*STB", {"7"});
        QTest::qWait(400);
        QCOMPARE(curve()->data()->size(), 240);
        QCOMPARE(find<QLabel>("Label96")->text(), QString("---"));

        hold->click();
        QVERIFY(!find<zk::ui::Lamp>("JvLED4")->isOn());
        // After release a new sweep is drawn again, now 12 points long and in range 1, labelled
        // 4V.
        driver_.incoming = sweep(2, 1, std::vector<std::uint16_t>(12, 50));
        QTRY_COMPARE_WITH_TIMEOUT(curve()->data()->size(), 12, 1000);
        QCOMPARE(find<QLabel>("Label9")->text(), QString("4V"));
    }

    void changedDisplayReportIsSentBackOnceAndAnUnchangedOneNever() {
        driver_.incoming = zk::sim::textMessage("*M09", {"120", "140", "0", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(w_->currentPage(), Page::setup, 2000);
        QStringList back = heardWithin(3000, 2);
        // The further 300 ms would catch a second copy of either command. The list is sorted
        // because the order of the two does not matter here.
        back += heardAfter(300);
        back.sort();
        QCOMPARE(back, (QStringList{"SET 1 120", "SET 2 140"}));
        QVERIFY(find<zk::ui::Lamp>("JvLED6")->isOn());
        QVERIFY(!find<zk::ui::Lamp>("JvLED7")->isOn());
        QVERIFY(find<zk::ui::Lamp>("JvLED9")->isOn());
        QVERIFY(!find<zk::ui::Lamp>("JvLED8")->isOn());

        driver_.incoming = zk::sim::textMessage("*M09", {"120", "140", "1", "0"});
        // The lamp shows that the report has been handled; only then does silence mean that
        // nothing is sent back for it.
        QTRY_VERIFY_WITH_TIMEOUT(find<zk::ui::Lamp>("JvLED7")->isOn(), 1000);
        QCOMPARE(heardAfter(300), QStringList{});

        driver_.incoming = zk::sim::textMessage("*M09", {"120", "200", "1", "0"});
        // Only the changed value is returned; the 120 that stayed the same is not sent again.
        QCOMPARE(heardWithin(3000, 1), QStringList{"SET 2 200"});
        QCOMPARE(heardAfter(300), QStringList{});
    }

    void styleButtonsOnlySendTheLampsFollowTheTester() {
        driver_.incoming = zk::sim::textMessage("*M09", {"30", "30", "0", "0"});
        QTRY_COMPARE_WITH_TIMEOUT(w_->currentPage(), Page::setup, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(find<zk::ui::Lamp>("JvLED6")->isOn(), 1000);
        // Lets the answers to the first report run out, so they are not taken for the button's
        // command.
        heardAfter(100);
        find<QPushButton>("StylePunkte")->click();
        QCOMPARE(heard(), QStringList{"SET 3 1"});
        // The lamp still shows the old style: it waits for the tester to confirm, which the next
        // message does. That one leaves the first two fields empty and reports the style alone.
        QVERIFY(find<zk::ui::Lamp>("JvLED6")->isOn());
        driver_.incoming = zk::sim::textMessage("*M09_1", {"", "", "1", "0"});
        QTRY_VERIFY_WITH_TIMEOUT(find<zk::ui::Lamp>("JvLED7")->isOn(), 1000);
        QVERIFY(!find<zk::ui::Lamp>("JvLED6")->isOn());
    }

    void sliderBurstSendsOneCommandWithThePositionReached() {
        auto* brightness = find<QSlider>("JvTrackBar2");
        // 17 values in a row, set without running the event loop in between; just the last one,
        // 200, may reach the tester.
        for (int v = 40; v <= 200; v += 10) brightness->setValue(v);
        QStringList sent = heardWithin(3000, 1);
        sent += heardAfter(200);
        QCOMPARE(sent, QStringList{"SET 1 200"});
        // Setting the value the slider already has is no change, so nothing goes out.
        brightness->setValue(200);
        QCOMPARE(heardAfter(100), QStringList{});
    }

    void personalisationLinesGoOutEncodedAndComeBackAsPlainText() {
        // The second field is the line's number: 2 fills Label13 and Edit3, 4 fills Label26. The
        // 0x0E fillers and blanks at the end are taken off. Text that looks like markup must
        // appear letter by letter, hence the check for plain text.
        driver_.incoming = zk::sim::textMessage("*PERSO", {"1", "2", "<b>Meier</b>\x0E\x0E  "}) +
                           zk::sim::textMessage("*PERSO", {"1", "4", "Kfz M\xFCller"});
        auto* info = find<QLabel>("Label13");
        QTRY_COMPARE_WITH_TIMEOUT(info->text(), QString("<b>Meier</b>"), 1000);
        QCOMPARE(info->textFormat(), Qt::PlainText);
        QCOMPARE(find<QLabel>("Label26")->text(), QString("Kfz Müller"));
        QVERIFY(find<QCheckBox>("CheckBox10")->isChecked());
        QCOMPARE(find<QLineEdit>("Edit3")->text(), QString("<b>Meier</b>"));

        find<QLineEdit>("Edit2")->setText("ab cd");
        find<QLineEdit>("Edit3")->clear();
        find<QLineEdit>("Edit5")->setText(QString("Kfz Müller"));
        QCOMPARE(heard(), QStringList{});  // the tester's own state is not sent back to it
        find<QPushButton>("JvXPButton14")->click();
        const QStringList lines = heardWithin(2000, 4);
        QCOMPARE(lines.size(), 4);
        const QString e(QChar(0x0E));
        const auto fill = [](int n) { return QString(n, QChar(0x0E)); };
        // A line goes out as two halves of 10 characters with a blank between them. Blanks inside
        // the text and unused places become 0x0E: "ab cd" has 5 characters and gets 5 fillers, an
        // empty line is all filler, and "Kfz Müller" fills its 10 exactly.
        QCOMPARE(lines[0], "PERS 5 ab" + e + "cd" + fill(5) + " " + fill(10));
        QCOMPARE(lines[1], "PERS 6 " + fill(10) + " " + fill(10));
        QCOMPARE(lines[3], "PERS 8 Kfz" + e + QString("M\u00FCller") + " " + fill(10));

        driver_.incoming = zk::sim::textMessage("*PERSO", {"0", "1", "other"});
        QTRY_VERIFY_WITH_TIMEOUT(!find<QCheckBox>("CheckBox10")->isChecked(), 1000);
        QCOMPARE(heardAfter(100), QStringList{});
        QCOMPARE(find<QLineEdit>("Edit5")->text(), QString("Kfz Müller"));
        QCOMPARE(find<QLabel>("Label26")->text(), QString("Kfz Müller"));
    }

    // The tester needs time to store each line: they go out 200 ms apart, and the window keeps
    // running meanwhile.
    void personalisationLinesReachTheTesterAbout200MillisecondsApart() {
        const auto lineTimes = [&] {
            std::vector<qint64> at;
            // Picks out the text lines, PERS 5 to 8. The query PERS 3 and the switch commands PERS
            // 0 and PERS 1 have a lower digit and are left out; the length is checked before the
            // sixth character is read.
            for (const auto& [ms, bytes] : driver_.stamps)
                if (bytes.starts_with("PERS ") && bytes.size() > 5 && bytes[5] >= '5')
                    at.push_back(ms);
            return at;
        };
        find<QLineEdit>("Edit2")->setText("Zeile 1");
        find<QPushButton>("JvXPButton14")->click();
        QVERIFY(QTest::qWaitFor([&] { return lineTimes().size() == 4; }, 3000));
        const std::vector<qint64> at = lineTimes();
        for (std::size_t i = 1; i < at.size(); ++i) {
            const qint64 gap = at[i] - at[i - 1];
            // Timers are not exact: 190 allows for one that fires a little early, 450 for a busy
            // machine, while still telling one pause from none and from a much longer one.
            QVERIFY2(gap >= 190 && gap < 450, qPrintable(QString("gap %1 ms").arg(gap)));
        }
    }
};

ZK_QTEST_MAIN(ScopeSetupTests)
#include "scope_setup_tests.moc"
