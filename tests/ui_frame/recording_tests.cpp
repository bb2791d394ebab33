// Recording and playback through the real window: the record/playback row of the curves
// sheet, its lamps and enable rules, the files in the vehicle folder and the link held still.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <array>

#include <sys/stat.h>

#include "../link/fake_driver.h"
#include "sim/messages.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/link_controller.h"
#include "ui/shell/main_window.h"
#include "ui/vacuum/recording_controls.h"
#include "ui/widgets/lamp.h"

using zk::Page;
using zk::Sheet;
using zk::ui::vacuum::RecordingControls;

namespace {

std::array<int, zk::sim::kBlockSamples> flat(int value) {
    std::array<int, zk::sim::kBlockSamples> s{};
    s.fill(value);
    return s;
}

QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

std::tm startTime() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 9;
    return t;
}

}  // namespace

class RecordingTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QStringList errors_;
    QStringList chosen_;

    std::unique_ptr<zk::ui::TForm1> window(zk::test::FakeDriver& driver,
                                           const QString& vehicle = QString()) {
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = std::make_unique<zk::ui::TForm1>(
            driver, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(),
                                          vehicle.isEmpty() ? dir_.path() : vehicle});
        w->show();
        if (!QTest::qWaitFor([&] { return w->state().deviceOpen.load(); }, 2000)) return nullptr;
        RecordingControls* c = w->recording();
        c->localTime = startTime;
        c->showError = [this](const QString& text) { errors_ << text; };
        c->chooseFile = [this](const QString&) {
            return chosen_.isEmpty() ? QString() : chosen_.takeFirst();
        };
        w->showPage(Page::anzeigeunterdruck, Sheet::TabSheet3);
        driver.writes.clear();
        errors_.clear();
        return w;
    }

    static void click(zk::ui::TForm1& w, const char* name) {
        auto* b = w.findChild<QPushButton*>(name);
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        b->click();
    }
    static bool enabled(zk::ui::TForm1& w, const char* name) {
        return w.findChild<QPushButton*>(name)->isEnabled();
    }
    static bool led(zk::ui::TForm1& w, const char* name) {
        return w.findChild<zk::ui::Lamp*>(name)->isOn();
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

  private slots:
    void init() { chosen_.clear(); }

    void aRecordingSurvivesDifferenzdruckAndStopsBeingWrittenOnAnyOtherPage() {
        zk::test::FakeDriver driver;
        auto w = window(driver);
        QVERIFY(w);
        const QString path = QDir(dir_.path()).filePath("ZELKOR-II_LOG_2026-03-05_14_03_09.zlg");
        click(*w, "JvXPButton58");
        QVERIFY(w->state().recordingActive && led(*w, "JvLED3"));
        QVERIFY(!enabled(*w, "JvXPButton80") && !enabled(*w, "JvXPButton81"));

        driver.incoming = zk::sim::channelBlock(1, flat(-7));
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(path).size(), 1, 2000);
        QVERIFY(linesOf(path)[0].startsWith("1;"));
        w->showPage(Page::differenzdruck, Sheet::TabSheet4);
        driver.incoming = zk::sim::channelBlock(2, flat(3));
        QTRY_VERIFY_WITH_TIMEOUT(driver.incoming.empty(), 2000);
        w->showPage(Page::anzeigeunterdruck, Sheet::TabSheet3);
        driver.incoming = zk::sim::channelBlock(3, flat(3));
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(path).size(), 2, 2000);

        w->showPage(Page::synchronlog, Sheet::TabSheet5);  // closes the file, flag stays
        QVERIFY(w->state().recordingActive && led(*w, "JvLED3"));
        driver.incoming = zk::sim::channelBlock(0, flat(3));
        QTRY_VERIFY_WITH_TIMEOUT(driver.incoming.empty(), 2000);
        QTest::qWait(150);
        QCOMPARE(linesOf(path).size(), 2);

        click(*w, "JvXPButton58");  // record off: play and pause usable again
        QVERIFY(!w->state().recordingActive && !led(*w, "JvLED3"));
        QVERIFY(enabled(*w, "JvXPButton80") && enabled(*w, "JvXPButton81"));
        QVERIFY(errors_.isEmpty());
    }

    void aRecordingThatCannotBeCreatedIsToldOnce() {
        zk::test::FakeDriver driver;
        auto w = window(driver, QDir(dir_.path()).filePath("no-such-vehicle"));
        QVERIFY(w);
        click(*w, "JvXPButton58");
        driver.incoming = zk::sim::channelBlock(0, flat(3)) + zk::sim::channelBlock(1, flat(3));
        QTRY_VERIFY_WITH_TIMEOUT(driver.incoming.empty(), 2000);
        QTest::qWait(50);
        QCOMPARE(errors_.size(), 1);
        QVERIFY(errors_[0].contains("no-such-vehicle"));
        QVERIFY(w->state().recordingActive);
    }

    void playbackStepsCyclesPausesResumesAndStopLeavesNoFixedChannel() {
        zk::test::FakeDriver driver;
        auto w = window(driver);
        QVERIFY(w);
        QByteArray bytes;
        for (int i = 0; i < 8; ++i) bytes += QByteArray::number(i % 4) + ";0;0;" + "5;\r\n";
        chosen_ << file("ZELKOR-II_cycles.zlg", bytes);
        click(*w, "JvXPButton80");
        RecordingControls* c = w->recording();
        c->playbackTimer().stop();  // the test steps by hand
        QVERIFY(w->state().playbackActive && led(*w, "JvLED12"));
        QVERIFY(!enabled(*w, "JvXPButton58"));
        QVERIFY(!w->link().pollDeviceTimer().isActive());
        QVERIFY(!w->link().receiveTimer().isActive());

        const std::array<int, 4> ends{3, 6, 7, 3};
        for (int end : ends) {
            c->Playback_TimerTimer();
            QCOMPARE(c->playback().index(), end);
        }
        auto* slider = w->findChild<QSlider*>("JvTrackBar6");
        QCOMPARE(slider->value(), 7);  // the step began by replaying line 7
        QCOMPARE(slider->maximum(), 7);

        click(*w, "JvXPButton81");  // pause: the step only enables the slider
        QVERIFY(w->state().displayPaused && led(*w, "JvLED1"));
        c->Playback_TimerTimer();
        QCOMPARE(c->playback().index(), 3);
        QVERIFY(slider->isEnabled());
        click(*w, "JvXPButton80");  // play while paused resumes, no dialog
        QVERIFY(!w->state().displayPaused && w->state().playbackActive);

        click(*w, "JvXPButton56");  // channel 2 fixed during playback
        QCOMPARE(w->findChild<QLabel*>("Label69")->text(), QString("2"));
        driver.writes.clear();
        click(*w, "JvXPButton20");
        QVERIFY(!w->state().playbackActive && !led(*w, "JvLED12"));
        QCOMPARE(w->findChild<QLabel*>("Label69")->text(), QString("0"));
        QTRY_VERIFY_WITH_TIMEOUT(std::find(driver.writes.begin(), driver.writes.end(),
                                           "FIX- 0\r") != driver.writes.end(),
                                 2000);
        QVERIFY(w->link().pollDeviceTimer().isActive() && w->link().receiveTimer().isActive());
        QVERIFY(enabled(*w, "JvXPButton58"));
        QCOMPARE(slider->value(), 0);
    }

    void anEmptyOrUnreadableFileLeavesTheProgramLive() {
        zk::test::FakeDriver driver;
        auto w = window(driver);
        QVERIFY(w);
        RecordingControls* c = w->recording();
        QStringList asked;
        c->askYesNo = [&](const QString& q) {
            asked << q;
            return true;
        };
        const QString empty = file("ZELKOR-II_empty.zlg", "");
        const QString fifo = QDir(dir_.path()).filePath("ZELKOR-II_fifo.zlg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        chosen_ << empty << dir_.path() << fifo;
        click(*w, "JvXPButton80");
        QCOMPARE(asked.size(), 1);
        QVERIFY(
            asked[0].startsWith(QString::fromUtf8("Die gewählte Datei enthält keine Daten.\r")));
        QVERIFY(!QFile::exists(empty));
        // Neither a folder nor a FIFO (which would wait for a writer) is read as a recording.
        for (int told = 1; told <= 2; ++told) {
            click(*w, "JvXPButton80");
            QCOMPARE(errors_.size(), told);
            for (bool playing : {w->state().playbackActive, led(*w, "JvLED12")}) QVERIFY(!playing);
            QVERIFY(enabled(*w, "JvXPButton58"));
            QVERIFY(w->link().pollDeviceTimer().isActive() && w->link().receiveTimer().isActive());
        }
        QVERIFY(errors_[1].contains("ZELKOR-II_fifo.zlg"));
    }

    void returnToMainMenuEndsPlaybackAndFreesTheLink() {
        zk::test::FakeDriver driver;
        auto w = window(driver);
        QVERIFY(w);
        chosen_ << file("ZELKOR-II_one.zlg", "2;0;0;9;");
        click(*w, "JvXPButton80");
        QVERIFY(w->state().playbackActive);
        click(*w, "JvXPButton1");  // "Hauptmenu"
        QVERIFY(!w->state().playbackActive && !led(*w, "JvLED12"));
        QVERIFY(!w->recording()->playbackTimer().isActive());
        QVERIFY(enabled(*w, "JvXPButton58"));
        QVERIFY(w->link().pollDeviceTimer().isActive() && w->link().receiveTimer().isActive());
    }
};

ZK_QTEST_MAIN(RecordingTests)
#include "recording_tests.moc"
