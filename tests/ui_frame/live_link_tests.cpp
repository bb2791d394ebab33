// The main window fed through the link exactly as the tester sends: binary vacuum blocks, text
// from the tester in the status bar, and bursts of messages.
#include <qcustomplot.h>

#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>

#include "../link/fake_driver.h"
#include "sim/messages.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/main_window.h"
#include "ui/shell/status_header.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/numeric_gauge.h"

using zk::Page;

namespace {

// Samples of one channel: `peak` for five samples before each run end, 0 elsewhere. Run ends
// every 40 samples from 20 to 220 give five intervals over 200 samples: 3000 rpm.
std::array<int, zk::sim::kBlockSamples> runs(int peak) {
    std::array<int, zk::sim::kBlockSamples> s{};
    for (int end = 20; end <= 220; end += 40)
        for (int i = end - 5; i < end; ++i) s[size_t(i)] = peak;
    return s;
}

std::vector<double> values(const QCPGraph* graph) {
    std::vector<double> out;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        out.push_back(it->value);
    return out;
}

QCPGraph* graphNamed(QCustomPlot* chart, const QString& name) {
    for (int i = 0; i < chart->graphCount(); ++i)
        if (chart->graph(i)->name() == name) return chart->graph(i);
    return nullptr;
}

// Value of bar k (0..3) among the chart's bars named `name`.
double bar(QCustomPlot* chart, const QString& name, int k) {
    int seen = 0;
    for (int i = 0; i < chart->plottableCount(); ++i) {
        auto* bars = qobject_cast<QCPBars*>(chart->plottable(i));
        if (!bars || bars->name() != name) continue;
        if (seen++ == k)
            return bars->data()->isEmpty() ? qQNaN() : bars->data()->constBegin()->value;
    }
    return qQNaN();
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

class LiveLinkTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    std::unique_ptr<zk::ui::TForm1> connectedWindow(zk::test::FakeDriver& driver) {
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = std::make_unique<zk::ui::TForm1>(
            driver, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
        w->show();
        if (!QTest::qWaitFor([&] { return w->state().deviceOpen.load(); }, 2000)) return nullptr;
        QTest::qWait(50);
        driver.writes.clear();
        return w;
    }

    static bool led(zk::ui::TForm1& w, int n) {
        return w.findChild<zk::ui::Lamp*>(QStringLiteral("JvLED%1").arg(n))->isOn();
    }

  private slots:
    void onlyChannelOneActiveLightsOnlyTheFirstLed() {
        zk::test::FakeDriver driver;
        auto w = connectedWindow(driver);
        QVERIFY(w);
        driver.incoming =
            zk::sim::textMessage("*M11") + zk::sim::textMessage("*CHON", {"1", "0", "0", "0"});
        QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), Page::anzeigeunterdruck, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(led(*w, 13), 2000);
        QVERIFY(!led(*w, 14));
        QVERIFY(!led(*w, 15));
        QVERIFY(!led(*w, 16));
    }

    void aVacuumCycleFromTheLinkFillsCurvesBarsLedsAndEngineSpeed() {
        zk::test::FakeDriver driver;
        auto w = connectedWindow(driver);
        QVERIFY(w);
        const std::array<int, 4> peaks{100, 90, 80, 70};
        std::string cycle = zk::sim::textMessage("*M11") +
                            zk::sim::textMessage("*CHON", {"1", "1", "1", "1"}) +
                            zk::sim::maxMessage({100, 110, 90, 105});
        for (int k = 0; k < 4; ++k) cycle += zk::sim::channelBlock(k, runs(peaks[size_t(k)]));
        driver.incoming = cycle;
        auto* chart1 = w->findChild<QCustomPlot*>("Chart1");
        auto* chart2 = w->findChild<QCustomPlot*>("Chart2");
        auto* chart3 = w->findChild<QCustomPlot*>("Chart3");
        QVERIFY(chart1 && chart2 && chart3);
        QTRY_COMPARE_WITH_TIMEOUT(bar(chart2, "LineSeries1", 3), 70.0, 2000);

        for (int k = 0; k < 4; ++k) {
            const auto expected = runs(peaks[size_t(k)]);
            const std::vector<double> curve =
                values(graphNamed(chart1, QStringLiteral("Series%1").arg(k + 1)));
            QCOMPARE(curve.size(), expected.size());
            for (size_t i = 0; i < curve.size(); ++i) QCOMPARE(curve[i], double(expected[i]));
            QCOMPARE(bar(chart2, "LineSeries1", k), double(peaks[size_t(k)]));
            QVERIFY(led(*w, 13 + k));
        }
        // No fixed channel: each maximum against the middle of 110 and 90.
        const std::array<double, 4> relative{0, 10, -10, 5};
        for (int k = 0; k < 4; ++k) QCOMPARE(bar(chart3, "BarSeries1", k), relative[size_t(k)]);
        QCOMPARE(w->findChild<zk::ui::NumericGauge*>("NumericGauge9")->valueText(),
                 QString("3000"));
    }

    void testerMarkupInTheStatusBarIsShownAsTextAndReadAsShown() {
        zk::test::FakeDriver driver;
        auto w = connectedWindow(driver);
        QVERIFY(w);
        driver.incoming = zk::sim::textMessage("*ON1", {"<img src=\"/etc/hostname\">", "<b>1</b>"});
        auto* label27 = w->findChild<QLabel*>("Label27");
        QTRY_COMPARE_WITH_TIMEOUT(label27->text(),
                                  QString("Software Version <img src=\"/etc/hostname\"> <b>1</b>"),
                                  2000);
        QCOMPARE(label27->textFormat(), Qt::PlainText);
        QCOMPARE(accessibleName(label27), label27->text());
        auto* caption = w->findChild<QLabel*>("JvNavPanelHeader1Caption");
        QCOMPARE(accessibleName(caption), QString("ZELKOR-II USB    Serial No.: 1"));
        QCOMPARE(caption->textFormat(), Qt::PlainText);
    }

    // Unplugged in the middle of a vacuum block and plugged in again: the head of the cut block
    // must not swallow the tester's first "*M100", which brings the version query.
    void aBlockCutByAnUnplugDoesNotSwallowTheFirstAnswerAfterReplug() {
        zk::test::FakeDriver driver;
        auto w = connectedWindow(driver);
        QVERIFY(w);
        driver.incoming = zk::sim::channelBlock(0, runs(100)).substr(0, 150);
        QTRY_VERIFY_WITH_TIMEOUT(driver.incoming.empty(), 2000);
        driver.queueResult = zk::kIoError;
        QTRY_VERIFY_WITH_TIMEOUT(!w->state().deviceOpen, 2000);
        driver.queueResult = zk::kOk;
        QTRY_VERIFY_WITH_TIMEOUT(w->state().deviceOpen, 2000);
        driver.incoming = zk::sim::textMessage("*M100");
        const auto asked = [&] {
            return std::count(driver.writes.begin(), driver.writes.end(), "VER\r") > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked(), 2000);
    }

    void aBurstOfMessagesPaintsTheRxLampOnceNotPerMessage() {
        zk::test::FakeDriver driver;
        auto w = connectedWindow(driver);
        QVERIFY(w);
        auto* rx = w->findChild<zk::ui::Lamp*>("LED_RX");
        QTRY_VERIFY_WITH_TIMEOUT(!rx->isOn(), 1000);
        PaintCounter counter;
        rx->installEventFilter(&counter);
        std::string burst;
        for (int i = 0; i < 2000; ++i) burst += "*XYZ\n#*#*";
        driver.incoming = burst;
        QTRY_VERIFY_WITH_TIMEOUT(driver.incoming.empty(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!rx->isOn(), 1000);
        QVERIFY2(counter.paints <= 4, qPrintable(QString::number(counter.paints)));
    }
};

ZK_QTEST_MAIN(LiveLinkTests)
#include "live_link_tests.moc"
