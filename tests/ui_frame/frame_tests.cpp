// The window frame: page switching with its entry actions, the paced command queue, help
// documents.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/qtest_main.h"
#include "ui/kit/help_documents.h"
#include "ui/shell/command_queue.h"
#include "ui/shell/navigation.h"

using zk::Page;
using zk::Sheet;

// Checks three parts of the window frame through what they leave behind: page entry actions
// through a log of hook names, the command queue through the texts its sender receives and when,
// help lookup through files in a temporary folder. The page tests share a recorder whose hooks
// append to one list, so a single comparison covers both which actions ran and their order. The
// queue tests depend on the Qt event loop: paced commands go out while a QTRY macro waits, or
// inside a blocking flush.
class FrameTests : public QObject {
    Q_OBJECT

    struct Recorder {
        // The hooks capture this recorder by address, so it must stay in place and outlive
        // whatever holds them.
        QStringList calls;
        zk::ui::PageEntryHooks hooks() {
            return {
                .closeRecording = [this] { calls << "closeRecording"; },
                .clearHolds = [this] { calls << "clearHolds"; },
                .resetCylinderCount = [this] { calls << "cylinders"; },
                .resetVoltmeter = [this] { calls << "voltmeter"; },
                .setReceiveEnabled = [this](bool on) { calls << (on ? "rxOn" : "rxOff"); },
                .clearTemperatureHistory = [this] { calls << "temperature"; },
                .checkHelp = [this](Page) { calls << "help"; },
            };
        }
    };

  private slots:
    // Each row lists the full call sequence, so an extra, missing or swapped action fails. Order
    // matters around receiving: the cylinder and voltmeter resets come before "rxOn", while the
    // temperature history is cleared after it.
    void pageEntryActionsRunInOrderPerPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("expected");
        const QStringList common{"clearHolds"};
        QTest::newRow("curves keep the recording")
            << int(Page::anzeigeunterdruck) << QStringList{"clearHolds", "rxOn", "help"};
        QTest::newRow("differential keeps the recording")
            << int(Page::differenzdruck) << QStringList{"clearHolds", "rxOn", "help"};
        QTest::newRow("log closes the recording")
            << int(Page::synchronlog)
            << QStringList{"closeRecording", "clearHolds", "rxOn", "help"};
        QTest::newRow("round gauges close the recording")
            << int(Page::differenzdruck2)
            << QStringList{"closeRecording", "clearHolds", "rxOn", "help"};
        QTest::newRow("update stops the receive poll")
            << int(Page::update) << QStringList{"closeRecording", "clearHolds", "rxOff", "help"};
        QTest::newRow("dwell resets the cylinders")
            << int(Page::schliesswinkel)
            << QStringList{"closeRecording", "clearHolds", "cylinders", "rxOn", "help"};
        QTest::newRow("voltmeter resets the needle")
            << int(Page::Voltage)
            << QStringList{"closeRecording", "clearHolds", "voltmeter", "rxOn", "help"};
        QTest::newRow("temperature clears its history")
            << int(Page::Temperatur)
            << QStringList{"closeRecording", "clearHolds", "rxOn", "temperature", "help"};
    }
    void pageEntryActionsRunInOrderPerPage() {
        QFETCH(int, page);
        QFETCH(QStringList, expected);
        Recorder r;
        zk::ui::runPageEntryActions(static_cast<Page>(page), r.hooks());
        QCOMPARE(r.calls, expected);
    }

    void showingTheVisiblePageAgainRunsNoEntryAction() {
        QStackedWidget pane, side;
        Recorder r;
        zk::ui::Navigation nav(&pane, &side, r.hooks());
        // Declared after the two stacks so that they are destroyed first. A stacked widget becomes
        // the parent of its pages and would otherwise delete these stack objects itself.
        QWidget info, curves, menu, sheet3;
        nav.addPage(Page::info, &info);
        nav.addPage(Page::anzeigeunterdruck, &curves);
        nav.addSheet(Sheet::TabSheet1, &menu);
        nav.addSheet(Sheet::TabSheet3, &sheet3);

        nav.showPage(Page::info, Sheet::TabSheet1);
        QVERIFY(!r.calls.isEmpty());  // the first switch at start-up runs them
        r.calls.clear();
        nav.showPage(Page::info, Sheet::TabSheet1);
        QVERIFY(r.calls.isEmpty());

        nav.showPage(Page::anzeigeunterdruck, Sheet::TabSheet3);
        QCOMPARE(pane.currentWidget(), &curves);
        QCOMPARE(side.currentWidget(), &sheet3);
        QCOMPARE(nav.currentPage(), Page::anzeigeunterdruck);
        nav.showPage(Page::info, Sheet::Keep);  // the side sheet stays
        QCOMPARE(side.currentWidget(), &sheet3);
    }

    void commandsKeepOrderAndMinimumSpacingWithoutBlocking() {
        QStringList sent;
        QList<qint64> at;
        QElapsedTimer clock;
        clock.start();
        // The sender writes to locals by reference, so they are declared before the queue and
        // outlive it.
        zk::ui::CommandQueue q([&](const std::string& t) {
            sent << QString::fromStdString(t);
            at << clock.elapsed();
        });
        q.send("VER");
        q.pause(300);
        q.send("PERS 3");
        q.pause(300);
        q.send("PERS 3");
        // No event loop has run yet, so "VER" must have gone out inside send() itself, while the
        // two later commands wait behind their pauses.
        QCOMPARE(sent, QStringList{"VER"});  // the call returned without waiting
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 3, 3000);
        QCOMPARE(sent, (QStringList{"VER", "PERS 3", "PERS 3"}));
        // Pauses of 300 ms put the sends at roughly 0, 300 and 600 ms; 299 leaves one millisecond
        // of slack.
        QVERIFY(at[1] - at[0] >= 299);
        QVERIFY(at[2] - at[1] >= 299);
        QVERIFY(q.idle());
    }

    void aCommandAfterAFinishedPauseGoesOutAtOnce() {
        QStringList sent;
        zk::ui::CommandQueue q([&](const std::string& t) { sent << QString::fromStdString(t); });
        q.send("M99");
        q.pause(10);
        QTRY_VERIFY_WITH_TIMEOUT(q.idle(), 1000);
        q.send("ON1");
        // Compared without running the event loop again, so "ON1" must leave within send() once
        // the 10 ms pause is over.
        QCOMPARE(sent, (QStringList{"M99", "ON1"}));
    }

    void flushingAtCloseSendsEverythingInOrder() {
        QStringList sent;
        QElapsedTimer clock;
        zk::ui::CommandQueue q([&](const std::string& t) { sent << QString::fromStdString(t); });
        q.send("ON0");
        q.pause(100);
        q.send("NAC");
        q.pause(100);
        clock.start();
        q.flushBlocking();
        QCOMPARE(sent, (QStringList{"ON0", "NAC"}));
        // The flush waits out the trailing pause too: 100 + 100 ms, less 10 ms of slack. Stopping
        // right after "NAC" would take only about 100 ms and fail.
        QVERIFY(clock.elapsed() >= 190);
    }

    void helpDocumentsFollowTheLanguageAndIgnoreLetterCase() {
        QTemporaryDir app;
        QDir(app.path()).mkpath("Help");
        for (const char* name : {"m02-DE.pdf", "ABS.PDF"}) {
            QFile f(app.filePath(QString("Help/") + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        zk::ui::HelpDocuments help(app.path());
        help.setLanguageSuffix("-de");
        QVERIFY(help.available("M02", true));
        QVERIFY(help.available("ABS", false));
        // The path is built even though no such file exists: name, then suffix, then ".pdf". With
        // false as second argument the suffix plays no part, which is why "ABS" is found under
        // both languages.
        QCOMPARE(help.pathFor("M01-1", true), app.path() + "/Help/M01-1-de.pdf");
        help.setLanguageSuffix("-en");
        QVERIFY(!help.available("M02", true));  // only the German document is there
        QVERIFY(help.available("ABS", false));
        // This path would lead back to the existing ABS.PDF, so the refusal comes from the name
        // stepping out of the folder, not from an absent file.
        QVERIFY(!help.available("../Help/ABS", false));
    }
};

ZK_QTEST_MAIN(FrameTests)
#include "frame_tests.moc"
