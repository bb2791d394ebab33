// The "Ton" toggles in the main window: off by default, disabled with a reason without a sound
// device, a tone that follows the chosen channel while a vacuum page is shown, and the places
// where it stops. The sound output is a stand-in that renders what the window asks for.
#include <qcustomplot.h>

#include <QAudioFormat>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "../ui_translation/windows.h"
#include "sim/messages.h"
#include "sound_measure.h"
#include "tests/support/qtest_main.h"
#include "tone/audio/tone_device.h"
#include "tone/audio/tone_output.h"
#include "ui/kit/help_table.h"
#include "ui/shell/main_window.h"
#include "ui/tone/sync_tone.h"
#include "ui/tone/tone_toggle.h"

using zk::Page;
using zk::tone::Sound;

namespace {

struct FakeSink : zk::tone::ToneSink {
    explicit FakeSink(zk::tone::ToneGenerator& g, bool& running) : generator(g), running(running) {}
    void start() override { running = true; }
    void stop() override { running = false; }
    zk::tone::ToneGenerator& generator;
    bool& running;
};

constexpr int kRate = 48000;

// One second heard after a tenth for the change to settle.
Measured listen(zk::tone::ToneGenerator& g) {
    std::vector<std::int16_t> settle(kRate / 10), second(kRate);
    g.render(settle, kRate);
    g.render(second, kRate);
    return measure(second, kRate);
}

// Nothing but the fade of what sounded.
bool silent(zk::tone::ToneGenerator& g) {
    std::vector<std::int16_t> second(kRate);
    g.render(second, kRate);
    return std::all_of(second.begin() + kRate / 100, second.end(),
                       [](std::int16_t s) { return s == 0; });
}

}  // namespace

class SyncToneTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<ThreeWindows> windows_;
    zk::test::FakeDriver* driver_ = nullptr;
    zk::ui::TForm1* w_ = nullptr;
    zk::tone::ToneGenerator* generator_ = nullptr;
    bool running_ = false;

    QCheckBox* toggle(int sheet) {
        return w_->findChild<QCheckBox*>(QStringLiteral("ToneToggle%1").arg(sheet));
    }
    QString caption(int sheet) {
        return w_->findChild<QLabel*>(QStringLiteral("ToneChannel%1").arg(sheet))->text();
    }
    void click(const char* button) { w_->findChild<QPushButton*>(button)->click(); }
    void clickBar(int channel) {
        auto* chart = w_->findChild<QCustomPlot*>("Chart9");
        chart->replot();
        const QPoint at(int(chart->xAxis->coordToPixel(channel)), chart->height() / 2);
        QTest::mouseClick(chart, Qt::LeftButton, {}, at);
    }

  private slots:
    void init() {
        copyBuiltLanguageFiles(dir_.path());
        windows_ = std::make_unique<ThreeWindows>(dir_.path());
        driver_ = &windows_->driver;
        driver_->devices = {{"ZELKOR-II USB", "1"}};
        w_ = &windows_->form1;
        running_ = false;
        generator_ = nullptr;
        w_->syncTone().setSinkFactory([this](zk::tone::ToneGenerator& g) {
            generator_ = &g;
            return std::make_unique<FakeSink>(g, running_);
        });
    }
    void cleanup() { windows_.reset(); }

    void theTogglesAreOffByDefaultAndWithoutASoundDeviceDisabledWithTheReason() {
        for (int sheet : {3, 4, 5}) {
            QVERIFY(toggle(sheet));
            QVERIFY(!toggle(sheet)->isChecked());
        }
        w_->syncTone().setOutputCheck([] { return false; });
        w_->syncTone().setOn(true);  // a stored "on" from the settings
        for (int sheet : {3, 4, 5}) {
            QVERIFY(!toggle(sheet)->isEnabled());
            QVERIFY(!toggle(sheet)->isChecked());
            QCOMPARE(toggle(sheet)->toolTip(),
                     QString("Kein Audiogerät gefunden: der Ton ist nicht verfügbar."));
        }
        w_->Translate(2);
        QCOMPARE(toggle(4)->text(), QString("Sound"));
        QCOMPARE(toggle(4)->toolTip(),
                 QString("No sound device found: the sound is not available."));
        // Nothing plays, and the wish survives for the next start.
        w_->showPage(Page::anzeigeunterdruck, zk::Sheet::TabSheet3);
        QVERIFY(!generator_);
        QVERIFY(w_->syncTone().isOn());
        // A device found on the next entry of the vacuum pages makes the toggle usable again.
        w_->syncTone().setOutputCheck([] { return true; });
        QVERIFY(toggle(3)->isEnabled());
        QVERIFY(toggle(3)->isChecked());
        QVERIFY(toggle(3)->toolTip().isEmpty());
        // A device lost while the tone is on and found again: the toggle is on again.
        w_->syncTone().setOutputCheck([] { return false; });
        QVERIFY(!toggle(3)->isChecked());
        w_->syncTone().setOutputCheck([] { return true; });
        QVERIFY(toggle(3)->isChecked());
    }

    void theToneFollowsTheChosenChannelWhileAVacuumPageIsShown() {
        w_->syncTone().setOutputCheck([] { return true; });
        w_->show();
        QVERIFY(QTest::qWaitFor([&] { return w_->state().deviceOpen.load(); }, 2000));
        // No fixed channel: deviations from the middle of 110 and 90 are 0, 10, -10 and 5; three
        // times, so that the damped deviations the tone follows have settled there.
        const std::string peaks = zk::sim::maxMessage({100, 110, 90, 105});
        driver_->incoming = zk::sim::textMessage("*M11") +
                            zk::sim::textMessage("*CHON", {"1", "1", "1", "1"}) + peaks + peaks +
                            peaks;
        QTRY_COMPARE_WITH_TIMEOUT(caption(3), QString("Kanal 2"), 2000);
        QCOMPARE(w_->currentPage(), Page::anzeigeunterdruck);
        QVERIFY(!generator_);

        toggle(3)->click();
        QVERIFY(running_);
        QVERIFY(generator_);
        QVERIFY(toggle(4)->isChecked() && toggle(5)->isChecked());
        Measured heard = listen(*generator_);
        QVERIFY(std::abs(heard.pitchHz - 880 * std::exp2(10 / 30.0)) < 5);
        QVERIFY2(heard.beepRateHz > 4.5 && heard.beepRateHz < 5.5,  // 10 mbar, 5 outside
                 qPrintable(QString::number(heard.beepRateHz)));

        click("JvXPButton53");  // to the differential page
        QCOMPARE(w_->currentPage(), Page::differenzdruck);
        clickBar(3);
        QCOMPARE(caption(4), QString("Kanal 3"));
        heard = listen(*generator_);
        QVERIFY(std::abs(heard.pitchHz - 880 * std::exp2(-10 / 30.0)) < 5);
        clickBar(4);
        heard = listen(*generator_);
        QCOMPARE(heard.onsets, 1);  // 5 mbar: inside, one steady tone
        QVERIFY(std::abs(heard.pitchHz - 880 * std::exp2(5 / 30.0)) < 5);
        clickBar(4);  // the same bar again: back to the farthest channel
        QCOMPARE(caption(4), QString("Kanal 2"));
        QCOMPARE(w_->syncTone().clickedChannel(), 0);

        w_->Translate(2);
        QCOMPARE(caption(4), QString("Channel 2"));
        QCOMPARE(toggle(4)->accessibleDescription(), QString("Channel 2"));

        toggle(4)->click();  // off
        QVERIFY(!running_);
        QVERIFY(silent(*generator_));
        toggle(4)->click();
        QVERIFY(running_);
    }

    void theToneStopsOnMainMenuOnLeavingAndWhenTheTesterIsUnplugged() {
        w_->syncTone().setOutputCheck([] { return true; });
        w_->syncTone().setOn(true);
        w_->show();
        QVERIFY(QTest::qWaitFor([&] { return w_->state().deviceOpen.load(); }, 2000));
        const std::string vacuum = zk::sim::textMessage("*M11") +
                                   zk::sim::textMessage("*CHON", {"1", "1", "0", "0"}) +
                                   zk::sim::maxMessage({100, 120, 0, 0});
        driver_->incoming = vacuum;
        QTRY_VERIFY_WITH_TIMEOUT(running_, 2000);
        click("JvXPButton1");  // "Hauptmenu": silent at once, before the tester answers
        QVERIFY(!running_);
        QVERIFY(silent(*generator_));
        QTRY_COMPARE_WITH_TIMEOUT(w_->currentPage(), Page::info, 3000);

        driver_->incoming = vacuum;
        QTRY_VERIFY_WITH_TIMEOUT(running_, 2000);
        w_->showPage(Page::synchronlog, zk::Sheet::TabSheet5);  // another vacuum page: on
        QVERIFY(running_);
        w_->showPage(Page::Voltage, zk::Sheet::TabSheet6);
        QVERIFY(!running_);

        driver_->incoming = vacuum;
        QTRY_VERIFY_WITH_TIMEOUT(running_, 2000);
        driver_->queueResult = zk::kIoError;  // unplugged
        QTRY_VERIFY_WITH_TIMEOUT(!running_, 2000);
        QCOMPARE(w_->currentPage(), Page::info);
    }

    // Fixed channel 1; channel 2 is being adjusted while channel 3 stays 8 mbar off.
    void theToneStaysWithTheChannelBeingAdjustedThenMovesOnWithTheCue() {
        w_->syncTone().setOutputCheck([] { return true; });
        w_->syncTone().setOn(true);
        w_->show();
        QVERIFY(QTest::qWaitFor([&] { return w_->state().deviceOpen.load(); }, 2000));
        const auto peaks = [](int second) {  // three times: the damped bars settle
            const std::string m = zk::sim::maxMessage({100, second, 108, 100});
            return m + m + m;
        };
        driver_->incoming = zk::sim::textMessage("*M11") +
                            zk::sim::textMessage("*CHON", {"1", "1", "1", "1"}) +
                            zk::sim::textMessage("*FIX", {"1"}) + peaks(112);
        QTRY_COMPARE_WITH_TIMEOUT(caption(3), QString("Kanal 2"), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(running_, 2000);
        const auto tonePitch = [&] { return double(generator_->parameters().frequencyHz); };
        driver_->incoming = peaks(107);  // passes channel 3
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(tonePitch() - zk::tone::pitchOf(7)) < 0.5, 2000);
        QCOMPARE(caption(3), QString("Kanal 2"));

        driver_->incoming = peaks(103);  // in tolerance: steady, and still channel 2
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(tonePitch() - zk::tone::pitchOf(3)) < 0.5, 2000);
        QCOMPARE(caption(3), QString("Kanal 2"));
        QCOMPARE(generator_->parameters().sound, zk::tone::Sound::Steady);
        // Steady for a second (the engine running on: data keeps coming), then channel 3.
        for (int k = 0; k < 10 && caption(3) != QString("Kanal 3"); ++k) {
            QTest::qWait(250);
            driver_->incoming = peaks(103);
        }
        QTRY_COMPARE_WITH_TIMEOUT(caption(3), QString("Kanal 3"), 1000);
        // The cue first: two notes above the tone's range, then channel 3's beeps.
        std::vector<std::int16_t> heard(kRate / 2);
        generator_->render(heard, kRate);
        const double gap = zk::tone::ToneGenerator::kCueGapS;
        const double note = zk::tone::ToneGenerator::kCueNoteS;
        const auto part = [&](double from, double to) {
            return std::vector<std::int16_t>(heard.begin() + long(from * kRate),
                                             heard.begin() + long(to * kRate));
        };
        QVERIFY(std::abs(measure(part(gap + 0.01, gap + note - 0.01), kRate).pitchHz -
                         zk::tone::ToneGenerator::kCueLowHz) < 10);
        QVERIFY(
            std::abs(measure(part(2 * gap + note + 0.01, 2 * (gap + note) - 0.01), kRate).pitchHz -
                     zk::tone::ToneGenerator::kCueHighHz) < 10);
        QVERIFY(std::abs(measure(part(3 * gap + 2 * note + 0.01, 0.5), kRate).pitchHz -
                         880 * std::exp2(8 / 30.0)) < 5);
    }

    void withoutFreshDataTheToneFallsSilent() {
        w_->syncTone().setOutputCheck([] { return true; });
        w_->syncTone().setOn(true);
        w_->show();
        QVERIFY(QTest::qWaitFor([&] { return w_->state().deviceOpen.load(); }, 2000));
        driver_->incoming = zk::sim::textMessage("*M11") +
                            zk::sim::textMessage("*CHON", {"1", "1", "0", "0"}) +
                            zk::sim::maxMessage({100, 120, 0, 0});
        QTRY_VERIFY_WITH_TIMEOUT(running_ && generator_->parameters().sound != Sound::Silent, 2000);
        QVERIFY(listen(*generator_).onsets > 0);
        // The window's part; the generator falls silent on its own as well (its own tests).
        QTRY_COMPARE_WITH_TIMEOUT(generator_->parameters().sound, Sound::Silent,
                                  zk::ui::tone::SyncTone::kStaleMs + 1000);
        QVERIFY(silent(*generator_));
        QVERIFY(caption(3).isEmpty());
    }

    // The help the vacuum pages' "Hilfe" opens ends with a page on the sound, in each language,
    // naming the toggle as it reads in that language.
    void theVacuumHelpExplainsTheSoundInBothLanguages() {
        if (QString(ZK_PDFTOTEXT).isEmpty() || QString(ZK_PDFTOTEXT).endsWith("NOTFOUND"))
            QSKIP("pdftotext is not installed");
        for (const Page page : {Page::anzeigeunterdruck, Page::differenzdruck, Page::synchronlog}) {
            bool opened = false;
            for (const auto& row : zk::ui::helpTable())
                if (row.page == page) opened = opened || row.document == "M01-1";
            QVERIFY(opened);
        }
        struct Case {
            int language;
            const char* suffix;
            const char* title;
        };
        for (const Case c : {Case{1, "de", "Synchronisieren nach Gehör: der Ton"},
                             Case{2, "en", "Synchronising by ear: the sound"}}) {
            w_->Translate(c.language);
            QProcess p;
            p.start(ZK_PDFTOTEXT,
                    {"-enc", "UTF-8", QString(ZK_HELP_FOLDER "/M01-1-%1.pdf").arg(c.suffix), "-"});
            QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
            const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
            QVERIFY2(text.contains(c.title), c.suffix);
            const QString shown = toggle(3)->text();
            QVERIFY2(text.contains("„" + shown + "“") || text.contains('"' + shown + '"'),
                     qPrintable(shown));
        }
    }

    // The real output on its thread: started and stopped with whatever the system has (no device
    // on a build machine), then ended at once, without hanging.
    void theSystemOutputStartsStopsAndEndsCleanly() {
        zk::tone::ToneGenerator g;
        g.set(zk::tone::toneFor(0, 5));
        {
            zk::tone::ToneOutput output(g);
            output.start();
            QTest::qWait(50);
            output.stop();
            output.start();
        }
        QCOMPARE(g.parameters().sound, zk::tone::Sound::Silent);
    }

    // What an output pulls: the generator's samples in the output's format, on every channel.
    void theDeviceFillsEachFormatWithTheTone() {
        struct Case {
            QAudioFormat::SampleFormat format;
            int channels;
        };
        for (const Case c : {Case{QAudioFormat::Int16, 1}, Case{QAudioFormat::Int16, 2},
                             Case{QAudioFormat::Int32, 2}, Case{QAudioFormat::Float, 6}}) {
            QAudioFormat format;
            format.setSampleRate(kRate);
            format.setChannelCount(c.channels);
            format.setSampleFormat(c.format);
            zk::tone::ToneGenerator reference, pulled;
            reference.set(zk::tone::toneFor(-10, 5));
            pulled.set(zk::tone::toneFor(-10, 5));
            zk::tone::ToneDevice device(pulled, format);
            QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));  // as a sink does
            QVERIFY(device.bytesAvailable() > 0);
            std::vector<std::int16_t> expected(300);
            reference.render(expected, kRate);
            QByteArray bytes = device.read(format.bytesPerFrame() * 300 + 1);  // not a whole frame
            QCOMPARE(bytes.size(), format.bytesPerFrame() * 300);
            for (int i = 0; i < 300; ++i)
                for (int ch = 0; ch < c.channels; ++ch) {
                    const char* at = bytes.constData() + i * format.bytesPerFrame() +
                                     ch * format.bytesPerSample();
                    const double v = format.normalizedSampleValue(at);
                    QVERIFY2(std::abs(v - expected[size_t(i)] / 32768.0) < 1e-4,
                             qPrintable(QString("%1 %2").arg(i).arg(ch)));
                }
        }
        QAudioFormat unknown;
        QVERIFY(!zk::tone::ToneDevice::canFill(unknown));
    }
};

ZK_QTEST_MAIN(SyncToneTest)
#include "sync_tone_test.moc"
