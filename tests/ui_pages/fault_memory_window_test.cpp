// The fault-memory sequences walked through the whole window against the simulated tester, as a
// mechanic would: main-menu button, the tester's prompts, continue, trace and list, back to the
// main menu. The tester runs on a clock the test moves.
#include <qcustomplot.h>

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <set>

#include "sim/sim_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/kit/chart_print.h"
#include "ui/shell/command_queue.h"
#include "ui/shell/link_controller.h"
#include "ui/shell/main_window.h"

using zk::Page;
using namespace std::chrono_literals;

namespace {

// Gives the distinct sample values of the first graph. Order and repetition are lost, so a
// comparison with {0, 5, 30} proves which levels occur, not how often or when. The chart must
// already have a graph.
std::set<double> traceValues(QCustomPlot* chart) {
    std::set<double> values;
    for (auto it = chart->graph(0)->data()->constBegin(); it != chart->graph(0)->data()->constEnd();
         ++it)
        values.insert(it->value);
    return values;
}

// Reads the description through the accessibility interface, as a screen reader would. Without an
// interface the result is empty, so a contains() check fails instead of dereferencing null.
QString accessibleDescription(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description) : QString();
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function, so every test starts with a new
// driver, a new window and a clock at zero. Simulated time moves only in run(); the qWait calls
// spend real time for the window's own timers.
class FaultMemoryWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    zk::sim::TimePoint now_{};
    // Declared before window_, which is constructed on *driver_. Members are destroyed in reverse
    // order, so the window goes first even if cleanup() did not run.
    std::unique_ptr<zk::sim::SimDriver> driver_;
    std::unique_ptr<zk::ui::TForm1> window_;

    // Gives null when no child of that type bears the name. click() checks for this; memo() and
    // label() dereference at once and need a name that exists.
    template <class T = QWidget>
    T* find(const char* name) {
        return window_->findChild<T*>(name);
    }
    // With ZK_SCREENSHOT_DIR set, the window is saved there as <name>.png.
    void screenshot(const char* name) {
        const QString folder = qEnvironmentVariable("ZK_SCREENSHOT_DIR");
        if (!folder.isEmpty()) window_->grab().save(folder + "/" + name + ".png");
    }
    QString memo(const char* name) { return find<QPlainTextEdit>(name)->toPlainText(); }
    QString label(const char* name) { return find<QLabel>(name)->text(); }

    // Moves the tester's clock in steps and lets the window's receive poll follow.
    void run(std::chrono::milliseconds span) {
        // Each step moves the simulated clock 250 ms and spends about 40 ms of real time in the
        // event loop. run(1500ms) therefore takes six steps; a span that is no multiple of 250 ms
        // is rounded up to the next step.
        for (auto end = now_ + span; now_ < end;) {
            now_ += 250ms;
            std::uint32_t waiting = 0;
            driver_->queueStatus(waiting);  // the tester sends what is due by now
            QTest::qWait(40);
        }
        // Leaves the receive poll time to pick up what the last step produced before the caller
        // checks the window.
        QTest::qWait(250);
    }
    void click(const char* name) {
        auto* b = find<QPushButton>(name);
        // A disabled button would ignore click() silently, so that is checked first. A failure
        // here leaves only this helper: it is recorded, and the calling test goes on to its next
        // line.
        QVERIFY2(b && b->isEnabled(), name);
        b->click();
        // The paced command goes out, however slowly this machine runs ...
        QVERIFY(QTest::qWaitFor([this] { return window_->link().commands().idle(); }, 5000));
        QTest::qWait(120);
        run(500ms);  // ... and the tester's answer comes in
    }

  private slots:
    void init() {
        // The clock goes back to zero before the driver exists, because the driver reads now_
        // through the lambda. Capturing this lets it see every later step of run() without being
        // told.
        now_ = {};
        driver_ = std::make_unique<zk::sim::SimDriver>(zk::sim::Options{}, [this] { return now_; });
        window_ = std::make_unique<zk::ui::TForm1>(
            *driver_, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
        window_->show();
        // The device is opened while the event loop runs, so this polls for up to three seconds
        // instead of checking once.
        QTRY_VERIFY_WITH_TIMEOUT(window_->state().deviceOpen, 3000);
        run(500ms);
        QTest::qWait(900);  // the first-contact queries go out 300 ms apart
        run(250ms);
    }
    void cleanup() {
        // The window works on the driver by reference, so it has to be gone before the driver is.
        window_.reset();
        driver_.reset();
    }

    void motronicReadShowsTheBlinkCodeAndTheFinalList() {
        click("MenuMotronicLesen");
        QCOMPARE(window_->currentPage(), Page::motroniclesen);
        run(1500ms);
        // The expected prompt comes from a hidden label that holds the text, not from a literal
        // here. With the 500 ms inside click(), the first prompt is checked at 2000 ms of
        // simulated time after the menu button, the second at 4000 ms.
        QCOMPARE(memo("Memo1"), label("Label76"));
        // Continuing stays blocked during the first prompt. The later click("JvXPButton2") proves
        // that it is released, since click() insists on an enabled button.
        QVERIFY(!find("JvXPButton2")->isEnabled());
        QVERIFY(find("JvXPButton30")->isVisibleTo(window_.get()));
        QVERIFY(!find("JvXPButton24")->isVisibleTo(window_.get()));
        run(2000ms);
        QCOMPARE(memo("Memo1"), label("Label77"));
        screenshot("motroniclesen");

        click("JvXPButton2");
        run(1000ms);
        QCOMPARE(window_->currentPage(), Page::motroniclesen2);
        QVERIFY2(!find("JvXPButton29")->isEnabled(), "no main menu while the tester reads");
        // The list is complete only after a long read: 500 ms in click(), 1000 ms and these 14000
        // ms make 15.5 s of simulated time.
        run(14000ms);
        QCOMPARE(memo("Memo7"), QString::fromUtf8("Code 12: Drosselklappenpotentiometer\n"
                                                  "Code 23: Lambdasonde Signal unplausibel"));
        QVERIFY(find("JvXPButton29")->isEnabled());
        QVERIFY(find("JvXPButton24")->isEnabled());
        auto* chart = find<QCustomPlot>("Chart6");
        // A new chart holds only points at 0, so the 0 fits samples not yet overwritten; 5 is the
        // low level of the trace and 30 the other one.
        QCOMPARE(traceValues(chart), (std::set<double>{0, 5, 30}));
        QVERIFY2(accessibleDescription(chart).contains("5x8"), "a pulse is eight samples low");
        screenshot("motroniclesen2");

        click("JvXPButton29");
        run(1000ms);
        QCOMPARE(window_->currentPage(), Page::info);
    }

    void absReadShowsItsTraceAndList() {
        click("MenuAbsLesen");
        QCOMPARE(window_->currentPage(), Page::abslesen);
        QVERIFY(find("JvXPButton3")->isVisibleTo(window_.get()));
        // No further run() comes before this click: the button has to be enabled within the 500 ms
        // that the menu click already ran, unlike on the Motronic page.
        click("JvXPButton15");
        run(1000ms);
        QCOMPARE(window_->currentPage(), Page::abslesen2);
        run(8000ms);
        QCOMPARE(memo("Memo9"), QString::fromUtf8("Code 41: Raddrehzahlfühler vorn"));
        screenshot("abslesen2");
        QCOMPARE(traceValues(find<QCustomPlot>("Chart8")), (std::set<double>{0, 5, 30}));
    }

    void clearSequencesAskForTheIgnitionAndShowTheResult() {
        // One clear sequence: menu opens first, where the memo prompt must come to show the text
        // of readyLabel; next then leads to result, where the memo list must hold text.
        struct Row {
            const char* menu;
            Page first;
            const char* prompt;
            const char* readyLabel;
            const char* next;
            Page result;
            const char* list;
            const char* text;
        };
        // The counts agree with the read tests: two Motronic codes (12 and 23) and one ABS code
        // (41) are there to be cleared.
        const Row rows[] = {
            {"MenuMotronicLoeschen", Page::Motronic_reset_1, "Memo2", "Label78", "JvXPButton11",
             Page::Motronic_reset_2, "Memo5", "2 Fehler gelöscht\nFehlerspeicher ist leer"},
            {"MenuAbsLoeschen", Page::absclear, "Memo11", "Label79", "JvXPButton18",
             Page::absclear1, "Memo12", "1 Fehler gelöscht\nFehlerspeicher ist leer"},
        };
        // Both sequences run in the same window, so each has to end on the info page before the
        // next menu button can be pressed.
        for (const Row& row : rows) {
            click(row.menu);
            QCOMPARE(window_->currentPage(), row.first);
            run(3500ms);
            QCOMPARE(memo(row.prompt), label(row.readyLabel));
            screenshot(row.menu);
            click(row.next);
            run(1000ms);
            QCOMPARE(window_->currentPage(), row.result);
            run(2500ms);
            QCOMPARE(memo(row.list), QString::fromUtf8(row.text));
            screenshot(row.list);
            QVERIFY(find("JvXPButton29")->isEnabled());
            click("JvXPButton29");
            run(1000ms);
            QCOMPARE(window_->currentPage(), Page::info);
            QTest::qWait(600);  // the main-menu retry sees the info page and stops
        }
    }

    void brokenClearProgressOnTheMainPageLeavesAWayBack() {
        QCOMPARE(window_->currentPage(), Page::info);
        // The text goes straight into the receive routine, past the driver, so it arrives although
        // no clear sequence was started. It must neither change the page nor leave the main-menu
        // button disabled.
        window_->COMPUTE_RECEIVE("*M30\n#*#*");
        QCOMPARE(window_->currentPage(), Page::info);
        QVERIFY2(find("JvXPButton29")->isEnabled(), "Hauptmenu must not be dead");
        click("JvXPButton29");
        QCOMPARE(window_->currentPage(), Page::info);
        QVERIFY(find("MenuMotronicLesen")->isVisibleTo(window_.get()));
    }

    void printButtonPreviewsTheMotronicTraceWithTheVehicleTitle() {
        click("MenuMotronicLesen");
        run(4000ms);
        auto* chart = find<QCustomPlot>("Chart6");
        const int rows = chart->plotLayout()->rowCount();
        bool seen = false;
        QString titleDuring;
        // The preview runs its own modal event loop, so the code after the print request waits
        // until the dialog closes. This timer is therefore set beforehand; it inspects the open
        // dialog and then rejects it so that the test can continue.
        QTimer::singleShot(100, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = dialog->windowTitle() == "ZELKOR-II Printpreview";
            // The title stands in the top cell of the plot layout only while the preview is open,
            // so it has to be copied here.
            if (auto* t = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0)))
                titleDuring = t->text();
            dialog->reject();
        });
        // "Ausdruck" is hidden on the first page; the preview is the same operation.
        QMetaObject::invokeMethod(find("TabSheet6"), "printRequested");
        QVERIFY(seen);
        QCOMPARE(titleDuring, window_->vehicleTitle());
        // The live chart is also the printed one: the title row must be gone again and the
        // background black as on screen.
        QCOMPARE(chart->plotLayout()->rowCount(), rows);
        QCOMPARE(chart->axisRect()->backgroundBrush().color(), QColor(Qt::black));
    }
};

// The shared preview saves what it shows as a PDF file.
class ChartPdfTest : public QObject {
    Q_OBJECT
  private slots:
    void savePdfWritesThePreviewedPage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("trace.pdf");
        auto* chart = new QCustomPlot;
        chart->resize(600, 300);
        chart->addGraph()->setData({0, 1, 2}, {5, 30, 5});
        // Set before printTraceChart, which blocks in the preview. The save action is triggered
        // first, as the dialog must still be open for it, and reject() then ends the call.
        QTimer::singleShot(100, [] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto* save = dialog->findChild<QAction*>("savePdf")) save->trigger();
            dialog->reject();
        });
        // The last argument supplies the file path in place of asking the user, which keeps a
        // second dialog out of the test.
        zk::ui::printTraceChart(chart, "Golf - Meier", nullptr,
                                [&](QWidget*, const QString&) { return path; });
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Every PDF file starts with these five bytes; the drawn content is not examined.
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        delete chart;
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FaultMemoryWindowTest window;
    ChartPdfTest pdf;
    // The single | evaluates both sides, so a failure in one test class does not skip the other as
    // || would, and the exit code is nonzero if either fails. The language does not fix which of
    // the two runs first.
    return zk::test::execGuarded(&window, argc, argv) | zk::test::execGuarded(&pdf, argc, argv);
}

#include "fault_memory_window_test.moc"
