// A mechanic's walk through the five instruments against the simulated tester, in real time:
// main-menu button, the tester's stream, what the page shows, back to the main menu.
#include <qcustomplot.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "sim/sim_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

using zk::Page;
using zk::ui::NumericGauge;

// Drives the main window against a simulated tester that streams by itself, so the checks wait for
// a state instead of sending messages. One tester and one window serve all tests: initTestCase()
// builds them and waits for the open device and the main menu. Each test then clicks its menu
// button, waits for the page to show its reading, and ends with reachMainMenu(). That last step is
// part of the contract, because the next test starts from wherever this one left the window.
class WalkThroughTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<zk::sim::SimDriver> tester_;
    std::unique_ptr<zk::ui::TForm1> w_;

    template <class T>
    T* find(const char* name) {
        T* t = w_->findChild<T*>(name);
        if (!t) qFatal("no control %s", name);
        return t;
    }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    // "Hauptmenu", then wait like a mechanic until the return has settled (its retry timer
    // would otherwise pull the tester back out of the next mode).
    bool reachMainMenu() {
        w_->returnToMainMenu();
        if (!QTest::qWaitFor([&] { return w_->currentPage() == Page::info; }, 3000)) return false;
        QTest::qWait(700);
        return w_->currentPage() == Page::info;
    }
    // Does nothing unless ZK_SHOTS names a folder. The folder has to exist already, as save() does
    // not create it.
    void shot(const char* name) {
        const QString shots = qEnvironmentVariable("ZK_SHOTS");
        if (shots.isEmpty()) return;
        QTest::qWait(100);  // queued replots
        w_->grab().save(shots + "/" + name + ".png");
    }

  private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        zk::sim::Options options;
        // The voltmeter and brake tests below rest on these two values; change them together.
        options.instruments.batteryVolts = 13.8;
        options.instruments.brakeValue = 50;
        tester_ = std::make_unique<zk::sim::SimDriver>(options);
        w_ = std::make_unique<zk::ui::TForm1>(
            *tester_, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
        w_->resize(1000, 700);
        w_->show();
        QVERIFY(QTest::qWaitFor([&] { return w_->state().deviceOpen.load(); }, 3000));
        QVERIFY(reachMainMenu());
    }
    void cleanupTestCase() {
        // The window was given a reference to the tester, so it goes first.
        w_.reset();
        tester_.reset();
    }

    void voltmeterShowsTheBatteryVoltage() {
        click("MenuVoltmeter");
        auto* digits = find<NumericGauge>("Series11");
        // The digits change only with every eleventh reading, so they keep showing "---" for a
        // while after the page opens.
        QTRY_VERIFY2_WITH_TIMEOUT(
            digits->valueText().startsWith("13,"),
            qPrintable(digits->valueText() + " page " + QString::number(int(w_->currentPage()))),
            4000);
        QVERIFY(digits->valueText().endsWith(" V"));
        // The needle runs slightly above the digits for the same reading, about 13.54 against
        // 13.35 at a count of 500. In that ratio 13.8 volts puts it near 14.0.
        QVERIFY(qAbs(find<zk::ui::NeedleMeter>("Meter1")->value() - 14.0) < 0.3);
        shot("voltmeter");
        QVERIFY(reachMainMenu());
    }

    void thermometerFillsItsGaugeAndChart() {
        click("MenuTemperatur");
        auto* gauge = find<NumericGauge>("NumericGauge7");
        QTRY_VERIFY_WITH_TIMEOUT(gauge->valueText().endsWith(" °C"), 3000);
        QCOMPARE(gauge->text(3), QString());
        // Gives time for further readings, so that the second chart place is filled as well. The
        // gauge and the chart are then read without going back to the event loop.
        QTest::qWait(1500);
        // The chart holds the history in degrees, newest reading (the gauge's) at the left; the
        // points past the 240 readings stay at 0.
        const auto* curve = find<QCustomPlot>("Chart4")->graph(0)->data().data();
        QCOMPARE(curve->size(), 500);
        const double shown = gauge->valueText().split(' ')[0].replace(',', '.').toDouble();
        QVERIFY2(qAbs(curve->at(0)->value - shown) <= 0.05, qPrintable(gauge->valueText()));
        QVERIFY2(curve->at(1)->value > 20, "the reading before it has moved one place right");
        // Readings fill places 0 to 239, which makes 240 the first place they never reach.
        QCOMPARE(curve->at(240)->value, 0.0);
        QCOMPARE(curve->at(499)->value, 0.0);
        shot("thermometer");
        QVERIFY(reachMainMenu());
    }

    void dwellShowsTheAngleOfAFourCylinderEngine() {
        click("MenuSchliesswinkel");
        auto* percent = find<NumericGauge>("NumericGauge6");
        QTRY_VERIFY_WITH_TIMEOUT(percent->valueText().endsWith(" %"), 3000);
        // 90,0 is 360 / 4, the setting the page starts with; no cylinder button has been clicked.
        QCOMPARE(find<NumericGauge>("Series12")->valueText(), QString("90,0 '"));
        const double p = percent->valueText().split(' ')[0].replace(',', '.').toDouble();
        QVERIFY2(p > 58 && p < 62, qPrintable(percent->valueText()));
        shot("dwell");
        QVERIFY(reachMainMenu());
    }

    void throttleCheckTurnsGreenThenRedOverTheSweep() {
        click("MenuDrosselklappenpoti");
        QTRY_COMPARE_WITH_TIMEOUT(w_->currentPage(), Page::drosselklappenpoti1, 3000);
        click("JvXPButton17");
        QTRY_COMPARE_WITH_TIMEOUT(w_->currentPage(), Page::drosselklappenpoti2, 3000);
        // Looks at the label anew on each call, as the retrying checks below need. Green has to be
        // seen first, so that the later red is known to come from the sweep and not from the
        // start.
        auto lime = [&] { return !find<QLabel>("Label29")->isHidden(); };
        QTRY_VERIFY_WITH_TIMEOUT(lime(), 3000);
        shot("throttle_low");
        QTRY_VERIFY_WITH_TIMEOUT(!lime(), 6000);
        QCOMPARE(w_->currentPage(), Page::drosselklappenpoti2);
        QCOMPARE(find<QWidget>("Shape3")->palette().color(QPalette::Window), QColor(255, 0, 0));
        shot("throttle_high");
        QVERIFY(reachMainMenu());
    }

    void brakeFluidGivesItsVerdict() {
        click("MenuBremsfluessigkeit");
        auto* verdict = find<QLabel>("Label50");
        // The simulated value of 50 lies between 36 and 64, the range of the middle verdict.
        // Comparing with Label74's own text keeps the check free of the wording.
        QTRY_COMPARE_WITH_TIMEOUT(verdict->text(), find<QLabel>("Label74")->text(), 3000);
        QVERIFY(qAbs(find<zk::ui::LinearGauge>("Series13")->value() - 50) <= 1);
        shot("brake");
        QVERIFY(reachMainMenu());
    }
};

ZK_QTEST_MAIN(WalkThroughTests)
#include "walk_through_tests.moc"
