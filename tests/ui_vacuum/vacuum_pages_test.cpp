// The vacuum pages driven through the real pipeline with recorded blocks, and the actions of
// their side sheets against a fake window.
#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <string>

#include "fake_services.h"
#include "tests/support/qtest_main.h"
#include "ui/vacuum/curves_page.h"
#include "ui/vacuum/curves_sheet.h"
#include "ui/vacuum/differential_page.h"
#include "ui/vacuum/differential_sheet.h"
#include "ui/vacuum/round_gauges_page.h"
#include "ui/vacuum/sync_log_page.h"
#include "ui/vacuum/sync_log_sheet.h"
#include "ui/vacuum/vacuum_pages.h"
#include "vacuum/vacuum_pipeline.h"

using namespace zk::ui;
using namespace zk::ui;
using namespace zk::ui::vacuum;
using zk::vacuum::ChannelRow;

namespace {

// A recorded block as the playback feeds it: "*CHA\n" + "q;offset;second;v0;...;v239;" + ";#*#*".
std::string recordedBlock(int channel, const std::function<int(int)>& sample) {
    std::string line = std::to_string(channel) + ";0;0;";
    for (int i = 0; i < zk::vacuum::kSamples; ++i) line += std::to_string(sample(i)) + ";";
    return "*CHA\n" + line + ";#*#*";
}

// Reads the curve in the order of its keys, which is how QCustomPlot stores graph data. With the
// keys 0 to 239, index i of the result is sample i of the block.
std::vector<double> yValues(const QCPGraph* graph) {
    std::vector<double> out;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        out.push_back(it->value);
    return out;
}

// Pages, display and a pipeline in playback, the way the window wires them.
struct Rig {
    // Members are built in this order and destroyed in reverse, so the order matters: the pages
    // need the services and both parents, and the pipeline needs the state, the pages' display and
    // the flags.
    test::FakeServices services;
    QWidget pageParent, sheetParent;
    VacuumPages pages{services, &pageParent, &sheetParent};
    zk::vacuum::ChannelState state;
    zk::vacuum::VacuumPipeline pipeline{state, pages.display(), services.flags};
    Rig() {
        // Pages and pipeline refer to each other. The pipeline takes the display in its
        // constructor, so the pages can only be told of the pipeline once both exist.
        pages.setPipeline(pipeline);
        // In playback a fixed channel is taken at once, with no tester to confirm it; the test of
        // the fixed channel buttons relies on this.
        services.flags.playbackActive = true;
    }
    const VacuumWidgets& w() const { return pages.widgets(); }
};

}  // namespace

// Each test builds its own Rig, so channel values, flags and recorded requests do not carry over
// from one test to the next.
class VacuumPagesTest : public QObject {
    Q_OBJECT
  private slots:
    void recordedBlocksFillCurvesPeakBarsAndAverage();
    void averageCurveCutsTheQuotientTowardZero();
    void curvesKeepTheirTwoHundredFortyPointsWhenUpdated();
    void fixedChannelButtonSendsCommandAndShowsOnlyItsRing_data();
    void fixedChannelButtonSendsCommandAndShowsOnlyItsRing();
    void syncLogIsRefusedWhileNoChannelIsFixed();
    void syncLogStartsWithAFixedChannel();
    void viewChoiceSwitchesBetweenBarsAndRoundGauges();
    void enteringTheVacuumDisplayResetsAndAsksForVacuumMode();
    void printingRestoresTheBlackBackWallAndEmptiesTheTitle();
    void logPrintRemovesTheTitleAfterwards();
    void oddWindowWidthGivesBothSidePanelsHalfRoundedDown();
    void hiddenLabelsFeedTheGaugeTexts();
    void differentialPageShowsDampedBarsWithWhiskersTowardsTheReading();
    void roundGaugesShowTheDampedDeviation();
    void logLegendNamesTheCurvesInChannelOrderAfterTheFixedChannelMoves();
    void logStatusReadsRecordThenReadyAfterASpeedJump();
};

void VacuumPagesTest::recordedBlocksFillCurvesPeakBarsAndAverage() {
    Rig rig;
    rig.w().curves->checkBox1()->setChecked(true);
    // Channel 1 runs from 100 to 139 again and again, channel 3 falls from 300 to 61. Their
    // highest samples, 139 and 300, are what the peak bars must show further down.
    auto ch0 = [](int i) { return 100 + (i % 40); };
    auto ch2 = [](int i) { return 300 - i; };
    rig.pipeline.drawGraph(recordedBlock(0, ch0));
    rig.pipeline.drawGraph(recordedBlock(2, ch2));

    const std::vector<double> s1 = yValues(rig.w().curves->series(0));
    const std::vector<double> s3 = yValues(rig.w().curves->series(2));
    // Series 0 to 3 belong to the channels and series 4 is the average.
    const std::vector<double> avg = yValues(rig.w().curves->series(4));
    QCOMPARE(s1.size(), size_t(240));
    for (int i = 0; i < 240; ++i) {
        QCOMPARE(s1[size_t(i)], double(ch0(i)));
        QCOMPARE(s3[size_t(i)], double(ch2(i)));
        // Channels without a block must not count in the divisor: sample 0 gives (100 + 300) / 2 =
        // 200, where dividing by four would give 100. The sums here are all even, so this test
        // says nothing about rounding; averageCurveCutsTheQuotientTowardZero covers that.
        const int expected = (ch0(i) + ch2(i)) / 2;  // only channels 1 and 3 are active
        QCOMPARE(avg[size_t(i)], double(expected));
    }
    QCOMPARE(rig.w().curves->peakBars().value(0), 139.0);
    QCOMPARE(rig.w().curves->peakBars().value(2), 300.0);
    QVERIFY(rig.w().curves->series(4)->visible());
    QVERIFY(rig.w().curvesSheet->channelLed(0)->isOn());
    QVERIFY(rig.w().curvesSheet->channelLed(2)->isOn());
    QVERIFY(!rig.w().curvesSheet->channelLed(1)->isOn());

    // Another block is drawn after the box is cleared, so the test only demands that the average
    // is gone by the next redraw, not at the click itself.
    rig.w().curves->checkBox1()->setChecked(false);
    rig.pipeline.drawGraph(recordedBlock(0, ch0));
    QVERIFY(!rig.w().curves->series(4)->visible());
}

void VacuumPagesTest::averageCurveCutsTheQuotientTowardZero() {
    Rig rig;
    rig.w().curves->checkBox1()->setChecked(true);
    rig.pipeline.drawGraph(recordedBlock(0, [](int i) { return i == 5 ? -3 : 101; }));
    rig.pipeline.drawGraph(recordedBlock(2, [](int i) { return i == 5 ? -4 : 104; }));
    const std::vector<double> avg = yValues(rig.w().curves->series(4));
    // 101 + 104 = 205, and 102.5 is cut to 102; rounding would give 103.
    QCOMPARE(avg[0], 102.0);
    // The negative sum shows the direction of the cut: -7 / 2 = -3.5 becomes -3, where rounding
    // down would give -4.
    QCOMPARE(avg[5], -3.0);
}

void VacuumPagesTest::curvesKeepTheirTwoHundredFortyPointsWhenUpdated() {
    Rig rig;
    QCPGraph* series1 = rig.w().curves->series(0);
    // Taken before the first block, so the curve must already hold points when the page has just
    // been built. The pointer is only compared later, never read through.
    const auto* firstPoint = &*series1->data()->constBegin();
    for (int round = 0; round < 3; ++round)
        rig.pipeline.drawGraph(recordedBlock(0, [round](int i) { return i * round; }));
    // Appending instead of overwriting would leave 960 points after three blocks: the first 240
    // and three times 240 more.
    QCOMPARE(series1->data()->size(), 240);
    QCOMPARE(&*series1->data()->constBegin(), firstPoint);  // updated in place
    int x = 0;
    for (auto it = series1->data()->constBegin(); it != series1->data()->constEnd(); ++it)
        QCOMPARE(it->key, double(x++));
}

void VacuumPagesTest::fixedChannelButtonSendsCommandAndShowsOnlyItsRing_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("button");
    // Channel number 0 stands for no fixed channel; its row checks that the button releases the
    // channel and leaves no ring showing.
    QTest::newRow("none") << 0 << "JvXPButton31";
    QTest::newRow("channel 2") << 2 << "JvXPButton56";
    QTest::newRow("channel 4") << 4 << "JvXPButton82";
}

void VacuumPagesTest::fixedChannelButtonSendsCommandAndShowsOnlyItsRing() {
    QFETCH(int, n);
    QFETCH(QString, button);
    Rig rig;
    // A ring is switched on first, so the loop at the end checks that the click hides the old ring
    // as well as showing the new one.
    rig.w().curvesSheet->showRing(3);
    auto* pressed = rig.w().curvesSheet->findChild<QPushButton*>(button);
    QVERIFY(pressed);
    // The button carries its channel number in the "tag" property, and the same number must turn
    // up in the command, the state and the label.
    QCOMPARE(pressed->property("tag").toInt(), n);
    pressed->click();
    QCOMPARE(rig.services.sent.back(), "FIX- " + std::to_string(n));
    QCOMPARE(rig.state.fixedChannel, n);  // playback: taken at once
    QCOMPARE(rig.w().curves->fixedLabel()->text(), QString::number(n));
    // Rings count from 0 and channels from 1, hence k + 1; with n = 0 no ring matches and all four
    // must be hidden. isHidden() is used because isVisible() is false for every child of a window
    // that was never shown.
    for (int k = 0; k < 4; ++k) QCOMPARE(!rig.w().curvesSheet->ring(k)->isHidden(), k + 1 == n);
}

void VacuumPagesTest::syncLogIsRefusedWhileNoChannelIsFixed() {
    Rig rig;
    QString shown;
    // Catches the text in a variable, so the test can compare it.
    rig.pages.actions().showMessage = [&](const QString& text) { shown = text; };
    // The message is read from this label when it is needed. A text of the test's own proves that,
    // since a fixed string in the code would not match it.
    rig.w().curves->findChild<QLabel*>("Label42")->setText("Fix a channel first");
    rig.w().curvesSheet->findChild<QPushButton*>("JvXPButton57")->click();
    QCOMPARE(shown, QString("Fix a channel first"));
    // A refusal must have no side effects: neither a command to the tester nor a change of page.
    QVERIFY(rig.services.sent.empty());
    QVERIFY(rig.services.shown.empty());
}

void VacuumPagesTest::syncLogStartsWithAFixedChannel() {
    Rig rig;
    // QFAIL returns from the lambda only: the test is marked as failed, but the lines after the
    // click still run.
    rig.pages.actions().showMessage = [](const QString&) { QFAIL("no message expected"); };
    rig.pipeline.setFixedChannelDisplay(2);
    // Hold is set beforehand so that the start has something to clear; flag and LED must both be
    // off afterwards.
    rig.services.flags.syncLogHold = true;
    rig.w().curvesSheet->findChild<QPushButton*>("JvXPButton57")->click();
    QCOMPARE(rig.services.sent.back(), std::string("M110"));
    QVERIFY(!rig.services.flags.syncLogHold);
    QVERIFY(!rig.w().logSheet->holdLed()->isOn());
    QCOMPARE(rig.services.page, zk::Page::synchronlog);
    QCOMPARE(rig.services.shown.back().second, zk::Sheet::TabSheet5);

    // The hold button must switch the flag and its LED together, because the flag steers the log
    // while the LED is all the user sees of it.
    rig.w().logSheet->findChild<QPushButton*>("TabSheet5Festhalten")->click();
    QVERIFY(rig.services.flags.syncLogHold);
    QVERIFY(rig.w().logSheet->holdLed()->isOn());
}

void VacuumPagesTest::viewChoiceSwitchesBetweenBarsAndRoundGauges() {
    Rig rig;
    auto* sheet = rig.w().differentialSheet;
    rig.w().curvesSheet->findChild<QPushButton*>("JvXPButton53")->click();
    QCOMPARE(rig.services.page, zk::Page::differenzdruck);
    QCOMPARE(rig.services.shown.back().second, zk::Sheet::TabSheet4);
    // A click on the picture counts as a click on the choice beside it: it checks the radio button
    // and changes the page.
    QTest::mouseClick(sheet->findChild<QLabel*>("Image10"), Qt::LeftButton);
    QVERIFY(sheet->gaugesChoice()->isChecked());
    QCOMPARE(rig.services.page, zk::Page::differenzdruck2);
    // Keep leaves the side sheet as it is: the pictures and choices for both views sit on that one
    // sheet, so it must stay in place.
    QCOMPARE(rig.services.shown.back().second, zk::Sheet::Keep);
    QTest::mouseClick(sheet->findChild<QLabel*>("Image11"), Qt::LeftButton);
    QVERIFY(sheet->barsChoice()->isChecked());
    QCOMPARE(rig.services.page, zk::Page::differenzdruck);
    // " Differenzdruck" from the round gauges view goes back to the bars.
    QTest::mouseClick(sheet->findChild<QLabel*>("Image10"), Qt::LeftButton);
    // Opening the display again must also move the choice back to the bars; otherwise the sheet
    // would mark the round gauges while the bars are shown.
    rig.w().curvesSheet->findChild<QPushButton*>("JvXPButton53")->click();
    QVERIFY(sheet->barsChoice()->isChecked());
    QCOMPARE(rig.services.page, zk::Page::differenzdruck);
}

void VacuumPagesTest::enteringTheVacuumDisplayResetsAndAsksForVacuumMode() {
    Rig rig;
    rig.services.page = zk::Page::info;
    // Leaves traces for the reset to remove: a curve and a peak bar at 500 on channel 2 and,
    // below, a fixed channel 3.
    rig.pipeline.drawGraph(recordedBlock(1, [](int) { return 500; }));
    rig.w().curves->spinEdit1()->setValue(3);
    rig.services.page = zk::Page::info;
    rig.pipeline.setFixedChannelDisplay(3);
    rig.pages.enterVacuumDisplay();
    // Comparing the whole list proves that exactly one command went out and that setting the fixed
    // channel display above sent none.
    QCOMPARE(rig.services.sent, std::vector<std::string>{"M11"});
    QCOMPARE(rig.services.page, zk::Page::anzeigeunterdruck);
    QCOMPARE(rig.services.shown.back().second, zk::Sheet::TabSheet3);
    QCOMPARE(rig.w().curves->fixedLabel()->text(), QString("0"));
    QCOMPARE(rig.w().curves->peakBars().value(1), 0.0);
    for (double y : yValues(rig.w().curves->series(1))) QCOMPARE(y, 0.0);
    // The line width from spinEdit1 is a setting, not a reading, so it still applies after the
    // reset that put curves, bars and fixed channel back to zero.
    QCOMPARE(rig.w().curves->series(0)->pen().width(), 3);
    for (int k = 0; k < 4; ++k) QVERIFY(rig.w().curvesSheet->ring(k)->isHidden());
}

namespace {
// Closes the print preview once it is up and reports what the chart looked like meanwhile.
struct PreviewWatch {
    QColor wallDuring;
    QString titleDuring;
    // Stays false when no preview came up or its window title was different; the tests check it
    // first, as the other two fields mean nothing then.
    bool seen = false;
    // Call this before the click that opens the preview: the modal dialog keeps click() from
    // returning, and the zero timer fires inside the dialog's own event loop. The object must
    // still exist at that time, because the lambda holds its address.
    void arm(QCustomPlot* chart) {
        QTimer::singleShot(0, [this, chart] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = dialog->windowTitle() == "ZELKOR-II Printpreview";
            wallDuring = chart->axisRect()->backgroundBrush().color();
            // The title, if there is one, is the top left element of the plot layout. Without a
            // title row another element is found there, the cast gives null and titleDuring stays
            // empty.
            if (auto* t = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0)))
                titleDuring = t->text();
            dialog->reject();
        });
    }
};
}  // namespace

void VacuumPagesTest::printingRestoresTheBlackBackWallAndEmptiesTheTitle() {
    Rig rig;
    QCustomPlot* chart = rig.w().curves->chart1();
    PreviewWatch watch;
    watch.arm(chart);
    rig.w().curvesSheet->findChild<QPushButton*>("JvXPButton59")->click();
    QVERIFY(watch.seen);
    // Paper needs a white back wall, the screen a black one. The colour is therefore checked
    // twice: while the preview is up and after it has closed.
    QCOMPARE(watch.wallDuring, QColor(Qt::white));
    QCOMPARE(watch.titleDuring, rig.services.title);
    QCOMPARE(chart->axisRect()->backgroundBrush().color(), QColor(Qt::black));
    auto* title = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0));
    // On this chart the title element stays in the layout and only its text is emptied, unlike on
    // the log chart, where the whole row goes.
    QVERIFY(title);
    QCOMPARE(title->text(), QString());
}

void VacuumPagesTest::logPrintRemovesTheTitleAfterwards() {
    Rig rig;
    QCustomPlot* chart = rig.w().log->chart10();
    PreviewWatch watch;
    watch.arm(chart);
    rig.w().logSheet->findChild<QPushButton*>("TabSheet5Ausdruck")->click();
    QVERIFY(watch.seen);
    QCOMPARE(watch.titleDuring, rig.services.title);
    QCOMPARE(chart->axisRect()->backgroundBrush().color(), QColor(Qt::black));
    // One row means that only the plot area is left: the title row made for the print is gone and
    // takes no height from the chart.
    QCOMPARE(chart->plotLayout()->rowCount(), 1);
}

void VacuumPagesTest::oddWindowWidthGivesBothSidePanelsHalfRoundedDown() {
    Rig rig;
    CurvesPage* page = rig.w().curves;
    page->resize(625, 515);
    // The layout is done by this action, so the test calls it itself after the resize.
    rig.pages.actions().formResize();
    auto* p3 = page->findChild<QFrame*>("Panel3");
    auto* p4 = page->findChild<QFrame*>("Panel4");
    auto* p22 = page->findChild<QFrame*>("Panel22");
    const int w = 625 - p22->width();
    // Guards the purpose of the test: if Panel22 got another width that made the rest even, the
    // halves would fit exactly and the checks below would prove nothing about rounding.
    QVERIFY(w % 2 == 1);
    QCOMPARE(p3->width(), w / 2);
    QCOMPARE(p4->width(), w / 2);
    QVERIFY(!p3->geometry().intersects(p22->geometry()));
    QVERIFY(!p22->geometry().intersects(p4->geometry()));
    QVERIFY(!rig.w().curves->chart1()->geometry().intersects(p3->geometry()));
}

void VacuumPagesTest::hiddenLabelsFeedTheGaugeTexts() {
    Rig rig;
    // The labels hold texts that may be translated, and the gauges get copies of them. A changed
    // label therefore reaches the gauges through applyHiddenTexts(), which must run after the
    // texts are set.
    rig.w().differential->findChild<QLabel*>("Label33")->setText("Zylinder 2");
    rig.w().curves->findChild<QLabel*>("Label64")->setText("U/min");
    rig.pages.applyHiddenTexts();
    QCOMPARE(rig.w().differential->channelGauge(1)->text(2), QString("Zylinder 2"));
    QCOMPARE(rig.w().curves->speedGauge()->text(1), QString("U/min"));
    auto* label113 = rig.w().gauges->findChild<QLabel*>("Label113");
    QVERIFY(label113);
    QCOMPARE(label113->text(), QString("Zylinder 2"));
    // These labels only carry texts for other controls, so they must not show. The search starts
    // at the common parent because they are spread over several pages.
    for (const char* hidden : {"Label8", "Label32", "Label42", "Label51", "Label64"})
        QVERIFY(rig.pageParent.findChild<QLabel*>(hidden)->isHidden());
}

namespace {
// Channels 1 to 3 active at 100, 130 and 90 mbar, no fixed channel: the middle is 110, so the
// deviations are -10, 20 and -20; after one update each damped value is a third of it, cut
// toward zero (-3, 6, -6), and the whisker reaches from there to the deviation (-7, 14, -14).
void showDifferentialOnce(Rig& rig, zk::Page page) {
    // Page, activity and maxima must be set before showDifferential(), which works from all three.
    rig.services.page = page;
    rig.pipeline.setChannelActivity(0, 1);
    rig.pipeline.setChannelActivity(1, 1);
    rig.pipeline.setChannelActivity(2, 1);
    rig.pipeline.setChannelActivity(3, 0);
    // The middle lies halfway between the lowest and the highest active channel, (90 + 130) / 2 =
    // 110; it is not the mean, which would be about 106.7. The 500 belongs to the inactive channel
    // 4 and must not count: with it the middle would be 295.
    rig.pipeline.setChannelMaximum({100, 130, 90, 500});
    rig.pipeline.showDifferential();
}

// A recorded block of channel 1 whose two runs end `interval` samples apart (57 -> 2100 rpm,
// 60 -> 1980, 40 -> 3000).
std::string speedBlock(int interval) {
    return recordedBlock(0, [interval](int i) {
        // Two runs of five high samples: with an interval of 60 they cover samples 15 to 19 and 75
        // to 79, so their ends are 60 apart. Both runs must fit into the 240 samples of the block.
        const bool high = (i >= 15 && i < 20) || (i >= 15 + interval && i < 20 + interval);
        return high ? 100 : 0;
    });
}

// Lists the names in the order of the legend's items and skips items that do not belong to a
// curve.
QStringList legendNames(QCustomPlot* chart) {
    QStringList names;
    for (int i = 0; i < chart->legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(chart->legend->item(i)))
            names << item->plottable()->name();
    return names;
}
}  // namespace

void VacuumPagesTest::differentialPageShowsDampedBarsWithWhiskersTowardsTheReading() {
    Rig rig;
    showDifferentialOnce(rig, zk::Page::differenzdruck);
    ChannelBars& bars = rig.w().differential->errorBars();
    const double damped[] = {-3, 6, -6, 0};
    // Bar and whisker add up to the undamped deviation: -3 - 7 = -10, 6 + 14 = 20 and -6 - 14 =
    // -20. The inactive channel 4 has neither.
    const double error[] = {-7, 14, -14, 0};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(bars.value(k), damped[k]);
        QCOMPARE(bars.error(k), error[k]);
    }
    // A negative error hangs below the bar: only the minus side carries the whisker.
    auto* whiskers = qobject_cast<QCPErrorBars*>(rig.w().differential->chart9()->plottable(1));
    QVERIFY(whiskers);
    QCOMPARE(whiskers->data()->at(0).errorMinus, 7.0);
    QCOMPARE(whiskers->data()->at(0).errorPlus, 0.0);
    QCOMPARE(rig.w().differential->channelGauge(3)->valueText(), QString("---"));
    // Looks only for the damped 6 of channel 2, so the test does not depend on the sign or unit
    // printed around it.
    QVERIFY(rig.w().differential->channelGauge(1)->valueText().contains('6'));
}

// Same readings as for the bars, but with the other page current: the round gauges must get the
// same damped values, and the inactive channel rests at 0.
void VacuumPagesTest::roundGaugesShowTheDampedDeviation() {
    Rig rig;
    showDifferentialOnce(rig, zk::Page::differenzdruck2);
    QCOMPARE(rig.w().gauges->gauge(0)->value(), -3.0);
    QCOMPARE(rig.w().gauges->gauge(1)->value(), 6.0);
    QCOMPARE(rig.w().gauges->gauge(2)->value(), -6.0);
    QCOMPARE(rig.w().gauges->gauge(3)->value(), 0.0);
}

void VacuumPagesTest::logLegendNamesTheCurvesInChannelOrderAfterTheFixedChannelMoves() {
    Rig rig;
    rig.services.page = zk::Page::synchronlog;
    for (int k = 0; k < 4; ++k) rig.pipeline.setChannelActivity(k, 1);
    // The fixed channel is the reference, so it has no curve of its own: with channel 2 fixed,
    // channels 1, 3 and 4 remain, each named "channel-reference".
    rig.pipeline.setChannelMaximum({120, 110, 100, 90});
    rig.pipeline.setFixedChannelDisplay(2);
    rig.pipeline.drawGraph(speedBlock(60));
    QCustomPlot* chart = rig.w().log->chart10();
    QCOMPARE(legendNames(chart), (QStringList{"CH 1-2", "CH 3-2", "CH 4-2"}));
    rig.pipeline.setFixedChannelDisplay(3);
    rig.pipeline.drawGraph(speedBlock(60));
    // Channel 2 gets a curve again and channel 3 loses its own. A new legend item is added at the
    // end by default, so "CH 2-3" must be brought to its place between 1 and 4.
    QCOMPARE(legendNames(chart), (QStringList{"CH 1-3", "CH 2-3", "CH 4-3"}));
    // Clearing the log empties the points only: curves and legend stay until the next block.
    rig.pipeline.clearSyncLog();
    QCOMPARE(legendNames(chart), (QStringList{"CH 1-3", "CH 2-3", "CH 4-3"}));
    QVERIFY(rig.w().log->smoothSeries(0)->visible());
    QCOMPARE(rig.w().log->pointSeries(0)->data()->size(), 0);
}

void VacuumPagesTest::logStatusReadsRecordThenReadyAfterASpeedJump() {
    Rig rig;
    rig.services.page = zk::Page::synchronlog;
    rig.pipeline.setChannelActivity(0, 1);
    rig.pipeline.setChannelActivity(1, 1);
    rig.pipeline.setChannelMaximum({120, 110, 0, 0});
    rig.pipeline.setFixedChannelDisplay(2);
    QLabel* status = rig.w().logSheet->statusText();
    rig.pipeline.drawGraph(speedBlock(60));
    QCOMPARE(status->text(), QString("RECORD"));
    // From 60 to 57 samples the speed goes from 1980 to 2100 rpm, a step of 120 that the recording
    // must accept.
    rig.pipeline.drawGraph(speedBlock(57));
    QCOMPARE(status->text(), QString("RECORD"));
    // From 57 to 40 samples it goes from 2100 to 3000 rpm. This step of 900 ends the recording and
    // switches on the same LED as the hold button.
    rig.pipeline.drawGraph(speedBlock(40));
    QCOMPARE(status->text(), QString("READY!"));
    QVERIFY(rig.w().logSheet->holdLed()->isOn());
}

ZK_QTEST_MAIN(VacuumPagesTest)
#include "vacuum_pages_test.moc"
