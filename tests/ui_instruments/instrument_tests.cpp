// The instrument pages in the main window: messages in, what the pages show out.
#include <qcustomplot.h>

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "../link/fake_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/kit/colour_box.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

using zk::Page;
using zk::ui::NumericGauge;

// Feeds hand-built tester messages straight into the main window's COMPUTE_RECEIVE and checks what
// the named controls then show. Each test runs on a window of its own, built by init() over a fake
// driver and destroyed by cleanup(), so pages, gauges and chart histories do not carry over from
// test to test. Messages also switch pages, so some tests send one just to enter or leave a page.
// Controls are looked up by object name, and number texts are expected in German form, with a
// decimal comma.
class InstrumentTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    zk::test::FakeDriver driver_;
    std::unique_ptr<zk::ui::TForm1> w_;

    // Joins the tag and the fields, each ended by a newline, and closes with the end mark:
    // receive("*M12", {"1", "215"}) hands over "*M12\n1\n215\n#*#*". An empty list sends no field
    // at all, which differs from {""}, one empty field.
    void receive(const std::string& tag, const std::vector<std::string>& fields) {
        std::string raw = tag + "\n";
        for (const std::string& f : fields) raw += f + "\n";
        w_->COMPUTE_RECEIVE(raw + "#*#*");
    }
    // Sends a reading as two raw bytes, high byte first, not as decimal text: 400 is 0x190, so the
    // bytes are 1 and 144. For 100 the high byte is 0, which += appends like any other char. The
    // count has to fit in 16 bits.
    void throttleSample(int count) {
        std::string raw = "*M600\n1\n";
        raw += char(count >> 8);
        raw += char(count & 0xFF);
        w_->COMPUTE_RECEIVE(raw + "\n#*#*");
    }
    // Both name and type must match. A miss ends the whole test program through qFatal, so callers
    // use the pointer without a null check.
    template <class T>
    T* find(const char* name) {
        T* t = w_->findChild<T*>(name);
        if (!t) qFatal("no control %s", name);
        return t;
    }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    // Value of the i-th point from the left in the chart's first graph. The index is not checked,
    // so i must be below the number of points.
    double point(const char* chart, int i) {
        return (find<QCustomPlot>(chart)->graph(0)->data()->begin() + i)->value;
    }
    // Reads the colour from the palette, not from painted pixels, so no repaint has to happen
    // first.
    QColor background(const char* name) {
        return find<QWidget>(name)->palette().color(QPalette::Window);
    }

  private slots:
    void init() {
        // Has to come before the window is built, so that whatever takes the default locale during
        // construction already gets the German one.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        w_ = std::make_unique<zk::ui::TForm1>(
            driver_, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
        // isVisible() is true only when all parents are shown too, so the visibility checks need a
        // shown window.
        w_->show();
    }
    void cleanup() {
        // ZK_SHOTS=folder keeps a picture of the window as each test leaves it.
        if (const QString shots = qEnvironmentVariable("ZK_SHOTS"); !shots.isEmpty()) {
            QCoreApplication::processEvents();  // queued replots
            w_->grab().save(shots + "/" + QTest::currentTestFunction() + ".png");
        }
        // Destroys the window while the driver it was given still exists; the member order gives
        // the same sequence at destruction.
        w_.reset();
        QLocale::setDefault(QLocale::c());
    }

    void voltmeterNeedleFollowsEveryReadingDigitsEveryEleventh() {
        receive("*M07", {"500"});
        QCOMPARE(w_->currentPage(), Page::Voltage);
        auto* digits = find<NumericGauge>("Series11");
        auto* needle = find<zk::ui::NeedleMeter>("Meter1");
        QCOMPARE(needle->value(), 500 * 0.027075195);
        // With the first 500 these make ten readings, so the digits still show "---". The next 500
        // is the eleventh and brings the first number.
        for (int i = 0; i < 9; ++i) receive("*M07", {"472"});
        QCOMPARE(digits->accessibleDescription(), QString("--- Volt"));
        receive("*M07", {"500"});
        // The digits are not the needle's value in text form: for 500 the needle stands at about
        // 13.54 while the digits read 13,35.
        QCOMPARE(digits->accessibleDescription(), QString("13,35 V Volt"));
        QCOMPARE(digits->accessibleName(), QString("Voltmeter"));
        // A field that is no number must leave the needle where the last good reading put it.
        receive("*M07", {"kaputt"});
        QCOMPARE(needle->value(), 500 * 0.027075195);
        QVERIFY2(!find<QPushButton>("JvXPButton30")->isVisible(), "no help on the voltmeter");
    }

    void thermometerShowsReadingsStatusAndHoldsOnlyTheChart() {
        receive("*M12", {"0", "Kein Sensor"});
        auto* gauge = find<NumericGauge>("NumericGauge7");
        QCOMPARE(gauge->accessibleDescription(), QString("--- Celsius, Kein Sensor"));
        // A first field of 1 comes with a reading in tenths of a degree, 215 for 21.5; with 0
        // above, the second field was a status text.
        receive("*M12", {"1", "215"});
        QCOMPARE(gauge->accessibleDescription(), QString("21,5 °C Celsius"));
        QCOMPARE(point("Chart4", 0), 21.5);

        click("TemperatureHoldButton");
        QVERIFY(find<zk::ui::Lamp>("JvLED5")->isOn());
        receive("*M12", {"1", "300"});
        QCOMPARE(gauge->valueText(), QString("30,0 °C"));
        QCOMPARE(point("Chart4", 0), 21.5);

        receive("*M07", {"1"});  // leaving and coming back: hold off, history cleared
        receive("*M12", {"1", "250"});
        QVERIFY(!find<zk::ui::Lamp>("JvLED5")->isOn());
        QCOMPARE(point("Chart4", 0), 25.0);
        // Had the history survived the page change, an older reading would stand here, one place
        // right of the new 25.0.
        QCOMPARE(point("Chart4", 1), 0.0);
    }

    void dwellCylinderButtonsSetTheDegreesUntilThePageIsEnteredAgain() {
        // The expected figures fit together: 30 / (30 + 60) is 33.3 %, and a third of the 90
        // degrees per cylinder (360 / 4) is 30.0. With six cylinders the full angle becomes 360 /
        // 6 = 60.
        const std::vector<std::string> reading = {"30", "30", "30", "60", "60", "60", "0"};
        receive("*M10", reading);
        QCOMPARE(find<NumericGauge>("Series12")->valueText(), QString("90,0 '"));
        QCOMPARE(find<NumericGauge>("NumericGauge5")->valueText(), QString("30,0 '"));
        QCOMPARE(find<NumericGauge>("NumericGauge6")->valueText(), QString("33,3 %"));
        click("Cylinder6");
        QCOMPARE(find<QLabel>("Label61")->text(), QString("6 Zylinder"));
        receive("*M10", reading);
        QCOMPARE(find<NumericGauge>("Series12")->valueText(), QString("60,0 '"));
        // Another page's message leaves the dwell page, so the next *M10 enters it afresh and the
        // choice falls back to four cylinders.
        receive("*M13", {"10"});
        receive("*M10", reading);
        QCOMPARE(find<NumericGauge>("Series12")->valueText(), QString("90,0 '"));
        QCOMPARE(find<QLabel>("Label61")->text(), QString("4 Zylinder"));
    }

    void cylinderCountUsesTheTranslatedWordForCylinders() {
        receive("*M10", {});
        // The caption must be put together from Label62's text at the click, so changing that
        // label first is enough to change the word.
        find<QLabel>("Label62")->setText("cylinders");
        click("Cylinder3");
        QCOMPARE(find<QLabel>("Label61")->text(), QString("3 cylinders"));
    }

    void throttleStatusBarAndCurveFollowTheSamples() {
        receive("*M06", {});
        QCOMPARE(w_->currentPage(), Page::drosselklappenpoti1);
        QVERIFY(!find<zk::ui::ColourBox>("ColSel1")->isVisible());
        QVERIFY(!find<QSpinBox>("SpinEdit6")->isVisible());
        // One low sample turns the display lime, and it stays lime for the next three high ones;
        // the fourth high sample turns it red. A high sample at the very start shows red at once.
        const std::pair<int, bool> steps[] = {{400, false}, {100, true}, {400, true},
                                              {400, true},  {400, true}, {400, false}};
        for (const auto& [count, lime] : steps) {
            throttleSample(count);
            QCOMPARE(background("Shape3"), lime ? QColor(0, 255, 0) : QColor(255, 0, 0));
            QCOMPARE(find<QLabel>("Label29")->isVisible(), lime);
            QCOMPARE(find<QLabel>("Label66")->isVisible(), !lime);
        }
        QCOMPARE(w_->currentPage(), Page::drosselklappenpoti2);
        QVERIFY(find<QSpinBox>("SpinEdit6")->isVisible());
        QCOMPARE(point("Chart7", 0), 400 * 0.027075195);
        // The newest sample is at index 0, so after six samples index 4 holds the second one sent,
        // the 100.
        QCOMPARE(point("Chart7", 4), 100 * 0.027075195);

        find<zk::ui::ColourBox>("ColSel1")->setColour(Qt::red);
        find<QSpinBox>("SpinEdit6")->setValue(3);
        const QPen pen = find<QCustomPlot>("Chart7")->graph(0)->pen();
        QCOMPARE(pen.color(), QColor(Qt::red));
        QCOMPARE(pen.width(), 3);
    }

    void brakeVerdictCarriesItsTextAndColour() {
        struct Step {
            const char* value;
            const char* label;
            QColor colour;
            double gauge;
        };
        // The values sit on the edges: 35 still gets the first verdict, 36 the second and 65 the
        // third. 150 checks that the gauge stops at 100.
        const Step steps[] = {{"35", "Label73", QColor(170, 255, 174), 35},
                              {"36", "Label74", QColor(255, 128, 64), 36},
                              {"65", "Label75", QColor(255, 217, 218), 65},
                              {"150", "Label75", QColor(255, 217, 218), 100}};
        for (const Step& s : steps) {
            receive("*M13", {s.value});
            QCOMPARE(find<QLabel>("Label50")->text(), find<QLabel>(s.label)->text());
            QCOMPARE(background("Label50"), s.colour);
            QCOMPARE(find<zk::ui::LinearGauge>("Series13")->value(), s.gauge);
        }
        QCOMPARE(find<zk::ui::LinearGauge>("Series13")->accessibleDescription(),
                 QString("100 (max 100)"));
        receive("*M13", {"20"});
        QCOMPARE(find<zk::ui::LinearGauge>("Series13")->accessibleDescription(),
                 QString("20 (max 100)"));
    }

    void brokenBrakeValueNeverReadsAsGood() {
        // An empty field, no field, and digits followed by a letter. Taken as 7, the last would
        // fall under the limit of 35 and get the first verdict.
        const std::vector<std::string> broken[] = {{""}, {}, {"7x"}};
        for (const auto& fields : broken) {
            // Sets a known bad verdict before each broken message, so the checks prove that text,
            // colour and gauge all stay as they were.
            receive("*M13", {"70"});
            receive("*M13", fields);
            QCOMPARE(find<QLabel>("Label50")->text(), find<QLabel>("Label75")->text());
            QCOMPARE(background("Label50"), QColor(255, 217, 218));
            QCOMPARE(find<zk::ui::LinearGauge>("Series13")->value(), 70.0);
        }
    }

    void printButtonsPreviewTheirChartWithTheVehicleTitle() {
        const std::pair<const char*, const char*> buttons[] = {{"TemperaturePrint", "Chart4"},
                                                               {"ScopePrint", "Chart5"}};
        for (const auto& [button, chartName] : buttons) {
            QCustomPlot* chart = find<QCustomPlot>(chartName);
            QString dialogTitle, titleLine;
            // Must be queued before the click, which does not return while the modal preview is
            // open. The dialog's own event loop runs this, reads the titles while the title line
            // is in the chart, and closes the dialog. Without a dialog both strings stay empty and
            // the comparisons fail.
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
                if (!d) return;
                dialogTitle = d->windowTitle();
                if (auto* t = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0)))
                    titleLine = t->text();
                d->reject();
            });
            click(button);
            QCOMPARE(dialogTitle, QString("ZELKOR-II Printpreview"));
            QCOMPARE(titleLine, w_->vehicleTitle());
            QVERIFY2(!qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0)),
                     "the title line goes again");
        }
    }
};

ZK_QTEST_MAIN(InstrumentTests)
#include "instrument_tests.moc"
