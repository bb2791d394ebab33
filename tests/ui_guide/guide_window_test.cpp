// The guided synchronisation in the main window, driven from outside: "Führung" on the
// differential sheet, the layout chosen on the panel or kept with the vehicle, the tester's peak
// reports scripted, the guide's clock set by the test. The panel must name the screw to turn and
// the way its difference must go, go back to a screw pushed out, keep the "after" at "done", tell
// what it cannot measure or read, and follow the language; against the simulated tester a
// mechanic doing what the panel says reaches "done".
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "../link/fake_driver.h"
#include "guide/layout_file.h"
#include "history/journal.h"
#include "history/kept_values.h"
#include "sim/messages.h"
#include "sim/sim_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/guide/guide_panel.h"
#include "ui/guide/guide_parts.h"
#include "ui/guide/layout_chooser.h"
#include "ui/shell/main_window.h"
#include "ui/tone/sync_tone.h"
#include "ui/vehicles/vehicle_dialog.h"
#include "ui/widgets/numeric_gauge.h"
#include "vehicles/vehicle_record.h"

namespace {

using zk::guide::Millis;
using zk::ui::guide::GuidePanel;
using zk::ui::guide::LayoutChooser;
using Peaks = std::array<int, 4>;

// Hands the bytes to the link as the tester would and waits until the window has read them.
bool fromTester(zk::test::FakeDriver& driver, const std::string& bytes) {
    driver.incoming += bytes;
    const bool read = QTest::qWaitFor([&] { return driver.incoming.empty(); }, 10000);
    QTest::qWait(250);
    return read;
}

std::string channelsOn(const QString& pattern) {
    std::vector<std::string> on;
    for (QChar c : pattern) on.push_back(c == '1' ? "1" : "0");
    return zk::sim::textMessage("*CHON", on);
}

// Three equal reports: the damped values the page shows are then these peaks' deviations.
std::string steadyPeaks(const Peaks& peaks) {
    return zk::sim::maxMessage(peaks) + zk::sim::maxMessage(peaks) + zk::sim::maxMessage(peaks);
}

void choosePreset(LayoutChooser* chooser, const QString& startsWith) {
    const int at = chooser->presets()->findText(startsWith, Qt::MatchStartsWith);
    QVERIFY2(at >= 0, qPrintable(startsWith));
    chooser->presets()->setCurrentIndex(at);
}

// Fills the custom table: one "name;cylinders;against" per screw.
void typeScrews(LayoutChooser* chooser, const QStringList& screws) {
    for (int row = 0; row < screws.size(); ++row) {
        const QStringList cells = screws[row].split(';');
        for (int column = 0; column < 3; ++column)
            chooser->screws()->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

// Calls `answer` with the next modal window once it is shown; the caller owns the watch.
std::unique_ptr<QTimer> whenModal(std::function<void(QWidget*)> answer) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, [t = timer.get(), answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        t->stop();
        answer(modal);
    });
    timer->start();
    return timer;
}

}  // namespace

class GuideWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Millis now_{0};
    QString vehicles() const { return dir_.path() + "/Vehicles"; }
    QString other() const { return vehicles() + "/other"; }
    QString vehicle() const { return vehicles() + "/4"; }

    void makeVehicle(const QString& folder = {}, const QString& model = "Kawasaki Z 650") {
        const QString at = folder.isEmpty() ? vehicle() : folder;
        QVERIFY(QDir().mkpath(at));
        zk::vehicles::VehicleRecord record;
        record.model = model;
        record.owner = "Ole Brandt";
        record.kind = "1";
        QFile data(at + "/Data.zrf");
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(zk::vehicles::formatRecord(record));
    }

    // A window with the tester connected, CurrentVehicleFolder as given, on the differential page
    // with the guide's clock in the test's hand.
    std::unique_ptr<zk::ui::TForm1> window(zk::Driver& driver, const QString& current) {
        auto w = std::make_unique<zk::ui::TForm1>(
            driver, zk::ui::WindowFolders{dir_.path(), dir_.path(), vehicles(), current});
        w->show();
        [&] { QVERIFY(QTest::qWaitFor([&] { return w->state().deviceOpen.load(); }, 10000)); }();
        w->showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4);
        w->guide().run().setClock([this] { return now_; });
        return w;
    }

    static GuidePanel* panel(zk::ui::TForm1& w) { return w.findChild<GuidePanel*>("GuidePanel"); }
    static void pressGuide(zk::ui::TForm1& w) {
        w.findChild<QPushButton*>("GuideButton4")->click();
    }
    // The peaks as they stand at the test's clock `at` (ms).
    void report(zk::test::FakeDriver& driver, int at, const Peaks& peaks) {
        now_ = Millis(at);
        QVERIFY(fromTester(driver, steadyPeaks(peaks)));
    }
    // The current screw's difference from the numbers the page shows for the channels.
    static QString onScreen(zk::ui::TForm1& w, const zk::guide::ScrewLayout& layout) {
        const zk::guide::Screw& screw =
            layout.screws[std::size_t(w.guide().run().status()->current)];
        auto mean = [&](zk::guide::CylinderSet cylinders) {
            double sum = 0;
            for (int c : cylinders.list())
                sum += w.findChild<zk::ui::NumericGauge*>(QString("NumericGauge%1").arg(c))
                           ->valueText()
                           .toDouble();
            return sum / cylinders.count();
        };
        return zk::ui::guide::mbarText(mean(screw.side) - mean(screw.against));
    }
    static QString shown(zk::ui::TForm1& w) {
        return panel(w)->currentScrew()->text() + " | " + panel(w)->currentDifference()->text();
    }

  private slots:
    void init() {
        QDir(vehicles()).removeRecursively();
        QVERIFY(QDir().mkpath(other()));
        now_ = Millis(0);
    }

    void eachLayoutNamesTheScrewToTurnAndTheWayToGo_data() {
        QTest::addColumn<QString>("preset");  // the chooser's item, by its start
        QTest::addColumn<int>("reference");
        QTest::addColumn<QStringList>("custom");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<Peaks>("peaks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("remoteScrew");
        // Without a fixed channel each channel's deviation is its peak less the mean, cut
        // toward zero; a screw's difference is its side's mean deviation less the other's.
        QTest::addRow("two cylinders, 1 pulls more")
            << "Zwei Zylinder" << 1 << QStringList{} << "1100" << Peaks{110, 100, 0, 0}
            << "Schraube A (Zylinder 1 gegen 2) | +10 mbar – Differenz senken"
            << "A";
        QTest::addRow("three bypass screws, reference 3")
            << "3 Zylinder" << 3 << QStringList{} << "1110" << Peaks{96, 106, 103, 0}
            << "Schraube A (Zylinder 1 gegen 3) | -7 mbar – Differenz anheben"
            << "A";
        QTest::addRow("four bypass screws, reference 1")
            << "4 Zylinder" << 1 << QStringList{} << "1111" << Peaks{100, 110, 100, 100}
            << "Schraube A (Zylinder 2 gegen 1) | +10 mbar – Differenz senken"
            << "A";
        QTest::addRow("four linked, 1 against 2 first")
            << "Vier Zylinder" << 1 << QStringList{} << "1111" << Peaks{100, 108, 100, 100}
            << "Schraube A (Zylinder 1 gegen 2) | -8 mbar – Differenz anheben"
            << "A";
        QTest::addRow("four linked, within: hold")
            << "Vier Zylinder" << 1 << QStringList{} << "1111" << Peaks{103, 100, 100, 100}
            << "Schraube A (Zylinder 1 gegen 2) | +2 mbar – halten"
            << "A";
        // The screw inside a side of another comes first, whatever the list's order.
        QTest::addRow("custom, the inner screw first")
            << "benutzerdefiniert" << 1 << QStringList{"Links;1+2;3+4", "R;3;4"} << "1111"
            << Peaks{100, 100, 104, 96}
            << "Schraube R (Zylinder 3 gegen 4) | +8 mbar – Differenz senken"
            << "R";
    }

    void eachLayoutNamesTheScrewToTurnAndTheWayToGo() {
        QFETCH(QString, preset);
        QFETCH(int, reference);
        QFETCH(QStringList, custom);
        QFETCH(QString, channels);
        QFETCH(Peaks, peaks);
        QFETCH(QString, expected);
        QFETCH(QString, remoteScrew);
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = window(driver, other());
        QVERIFY(fromTester(driver, channelsOn(channels)));
        pressGuide(*w);
        // No vehicle chosen and none used before: the panel asks for the layout.
        QVERIFY(panel(*w)->isVisible());
        QVERIFY(panel(*w)->chooser()->isVisible());
        QVERIFY(!w->guide().running());
        LayoutChooser* chooser = panel(*w)->chooser();
        chooser->reference()->setValue(reference);
        choosePreset(chooser, preset);
        if (!custom.isEmpty()) {
            QVERIFY(!w->guide().running());  // an empty table is no layout
            QVERIFY(!chooser->fault().isEmpty());
            typeScrews(chooser, custom);
        }
        QVERIFY(w->guide().running());
        report(driver, 0, peaks);
        QCOMPARE(shown(*w), expected);
        QCOMPARE(panel(*w)->currentDifference()->text().section(' ', 0, 0),
                 onScreen(*w, *w->guide().run().layout()));
        QCOMPARE(QString::fromStdString(w->guide().remoteGuide()->screw), remoteScrew);
        QCOMPARE(w->syncTone().followedChannel(), 0);  // the tone follows the screw, no channel
        // The layout is kept in "other" as the one used last, offered at the next start.
        QCOMPARE(zk::guide::readLayout(other()).layout, *w->guide().run().layout());
        pressGuide(*w);
        QVERIFY(!w->guide().running());
        QVERIFY(!panel(*w)->isVisible());
        QVERIFY(!w->guide().remoteGuide());
        report(driver, 100, peaks);
        QVERIFY(w->syncTone().followedChannel() > 0);  // a channel again
        pressGuide(*w);
        QVERIFY(w->guide().running());
        QCOMPARE(shown(*w), expected);
    }

    void theGuideGoesBackToAScrewPushedOutAndKeepsTheAfterAtDone() {
        makeVehicle();
        QVERIFY(zk::guide::writeLayout(vehicle(), zk::guide::linkedFourLayout()));
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = window(driver, vehicle());
        QVERIFY(fromTester(driver, channelsOn("1111")));
        report(driver, 0, {100, 100, 100, 110});  // the engine runs before the guide starts
        pressGuide(*w);
        QVERIFY(w->guide().running());                // the vehicle's own layout
        QVERIFY(!panel(*w)->chooser()->isVisible());  // nothing to choose

        // A is within; after two seconds the guide moves on to B. The visit had no "before":
        // the state the guide first measured is kept as one, with its screws, and told.
        report(driver, 0, {100, 100, 100, 110});
        QCOMPARE(shown(*w), "Schraube A (Zylinder 1 gegen 2) | 0 mbar – halten");
        QCOMPARE(panel(*w)->message()->text(),
                 "Der Zustand beim Start der Führung ist als „Vorher“ gemerkt.");
        {
            const auto entries = zk::history::readJournal(vehicle()).entries;
            QCOMPARE(int(entries.size()), 1);
            QCOMPARE(entries[0].kind, zk::history::EntryKind::Before);
            const auto before = zk::history::keptStateFrom(entries[0].values);
            QVERIFY(before && before->guided);
            QCOMPARE(int(before->screws.size()), 3);
            QCOMPARE(before->screws[1].screw.name, "B");
            QCOMPARE(before->screws[1].mbar, -10.0);
        }
        report(driver, 2100, {100, 100, 100, 110});
        QCOMPARE(shown(*w), "Schraube B (Zylinder 3 gegen 4) | -10 mbar – Differenz anheben");
        QVERIFY(panel(*w)->screwList()->text().contains("A  1 gegen 2:  0 mbar – eingestellt"));

        // Setting B pushed A out; a short excursion is noise, a lasting one sends it back.
        report(driver, 2200, {108, 100, 100, 100});
        QVERIFY(shown(*w).startsWith("Schraube B"));
        report(driver, 2800, {108, 100, 100, 100});
        QCOMPARE(shown(*w), "Schraube A (Zylinder 1 gegen 2) | +8 mbar – Differenz senken");
        QVERIFY(panel(*w)->message()->text().startsWith(
            "Zurück zu Schraube A: sie ist wieder aus der Toleranz.\n"));

        // All within together for two seconds: done, and the "after" is kept.
        report(driver, 3000, {100, 100, 100, 100});
        QCOMPARE(int(zk::history::readJournal(vehicle()).entries.size()), 1);
        report(driver, 5100, {100, 100, 100, 100});
        QVERIFY(panel(*w)->message()->text().startsWith(
            "Fertig: alle Schrauben liegen in der Toleranz.\n"));
        QVERIFY(!panel(*w)->currentScrew()->isVisible());
        report(driver, 6000, {100, 100, 100, 100});
        const auto entries = zk::history::readJournal(vehicle()).entries;
        QCOMPARE(int(entries.size()), 2);
        QCOMPARE(entries[1].kind, zk::history::EntryKind::After);
        const auto kept = zk::history::keptStateFrom(entries[1].values);
        QVERIFY(kept && kept->guided);
        QCOMPARE(int(kept->screws.size()), 3);
        QCOMPARE(kept->screws[2].screw.name, "C");
        QCOMPARE(kept->screws[2].mbar, 0.0);
        QVERIFY2(w->findChild<QLabel*>("TabSheet4KeptStatus")->text().startsWith("Nachher gemerkt"),
                 qPrintable(w->findChild<QLabel*>("TabSheet4KeptStatus")->text()));
        QCOMPARE(w->guide().remoteGuide()->done, true);

        // A screw pushed out after "done" and set again: done once more, and the state kept
        // again, so the report shows the final one.
        report(driver, 6800, {108, 100, 100, 100});
        report(driver, 7400, {108, 100, 100, 100});
        QVERIFY(panel(*w)->message()->text().startsWith("Zurück zu Schraube A"));
        report(driver, 7600, {100, 100, 100, 100});
        report(driver, 9700, {100, 100, 100, 100});
        QVERIFY(panel(*w)->message()->text().startsWith("Fertig"));
        QCOMPARE(int(zk::history::readJournal(vehicle()).entries.size()), 3);

        // Started again, the visit has its "before": none is kept, none is told.
        pressGuide(*w);
        pressGuide(*w);
        report(driver, 9800, {100, 100, 100, 104});
        QCOMPARE(panel(*w)->message()->text(), QString());
        QCOMPARE(int(zk::history::readJournal(vehicle()).entries.size()), 3);
    }

    // The next vehicle's first guided run keeps its own "before".
    void eachVehiclesFirstGuidedRunKeepsItsBefore() {
        const QString second = vehicles() + "/5";
        makeVehicle();
        makeVehicle(second, "Honda CB 500");
        for (const QString& folder : {vehicle(), second})
            QVERIFY(zk::guide::writeLayout(folder, zk::guide::linkedFourLayout()));
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = window(driver, vehicle());
        QVERIFY(fromTester(driver, channelsOn("1111")));
        report(driver, 0, {100, 100, 100, 110});
        pressGuide(*w);
        pressGuide(*w);
        QCOMPARE(int(zk::history::readJournal(vehicle()).entries.size()), 1);

        w->findChild<QPushButton*>("JvXPButton83")->click();  // the vehicle page
        auto* tree = w->findChild<QTreeWidget*>("TreeView1");
        const auto nodes =
            tree->findItems("Honda CB 500 - Ole Brandt", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nodes.size(), 1);
        tree->scrollToItem(nodes.first());
        const QPoint at = tree->visualItemRect(nodes.first()).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);  // chosen
        w->showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4);
        pressGuide(*w);
        QVERIFY(w->guide().running());
        report(driver, 100, {100, 100, 100, 110});
        const auto entries = zk::history::readJournal(second).entries;
        QCOMPARE(int(entries.size()), 1);
        QCOMPARE(entries[0].kind, zk::history::EntryKind::Before);
        QCOMPARE(panel(*w)->message()->text(),
                 "Der Zustand beim Start der Führung ist als „Vorher“ gemerkt.");
    }

    // Another layout chosen while the guide runs is the one it runs from then on.
    void anotherLayoutChosenWhileTheGuideRunsIsRun() {
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = window(driver, other());
        QVERIFY(fromTester(driver, channelsOn("1111")));
        pressGuide(*w);
        choosePreset(panel(*w)->chooser(), "Zwei Zylinder");
        report(driver, 0, {100, 100, 100, 110});
        QCOMPARE(w->guide().run().layout()->screws.size(), std::size_t(1));
        choosePreset(panel(*w)->chooser(), "Vier Zylinder");
        QCOMPARE(*w->guide().run().layout(), zk::guide::linkedFourLayout());
        QCOMPARE(zk::guide::readLayout(other()).layout, zk::guide::linkedFourLayout());
        report(driver, 1000, {100, 100, 100, 110});
        QCOMPARE(shown(*w), "Schraube A (Zylinder 1 gegen 2) | 0 mbar – halten");
        report(driver, 2100, {100, 100, 100, 110});
        QCOMPARE(shown(*w), "Schraube B (Zylinder 3 gegen 4) | -10 mbar – Differenz anheben");
    }

    // Bad input: told on the panel, skipped or waited out, never a crash.
    void whatCannotBeReadOrMeasuredIsToldAndSkipped() {
        makeVehicle();
        QFile damaged(vehicle() + "/Screws.json");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(
            "{\"version\": 1, \"preset\": \"custom\", \"screws\": "
            "[{\"name\": \"A\", \"cylinders\": [7], \"against\": [1]}]}");
        damaged.close();
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = window(driver, vehicle());
        pressGuide(*w);
        QVERIFY(!w->guide().running());
        QVERIFY2(panel(*w)->message()->text().startsWith(
                     "Die Schraubenanordnung dieses Fahrzeugs ist beschädigt und wurde nicht "
                     "geladen (Datei Screws.json: Schraube 1: Zylinder müssen 1 bis 4 sein"),
                 qPrintable(panel(*w)->message()->text()));
        QVERIFY(panel(*w)->chooser()->isVisible());
        choosePreset(panel(*w)->chooser(), "Vier Zylinder");
        QVERIFY(w->guide().running());

        // Channel 4 off: the screws needing it are named and skipped.
        QVERIFY(fromTester(driver, channelsOn("1110")));
        report(driver, 0, {100, 104, 100, 0});
        const QString unmeasured =
            "Schraube B nicht messbar (Kanal 4 aus)\nSchraube C nicht messbar (Kanal 4 aus)\n"
            "Der Zustand beim Start der Führung ist als „Vorher“ gemerkt.";
        QCOMPARE(panel(*w)->message()->text(), unmeasured);
        QVERIFY(shown(*w).startsWith("Schraube A (Zylinder 1 gegen 2) | -"));
        report(driver, 2100, {100, 100, 100, 0});
        report(driver, 4200, {100, 100, 100, 0});
        QCOMPARE(
            panel(*w)->message()->text(),
            "Fertig: alle messbaren Schrauben liegen in der Toleranz. Nicht gemessen: B, C.\n" +
                unmeasured);

        // Channel 4 back, B within: B is to be set anew, not a screw pushed out.
        QVERIFY(fromTester(driver, channelsOn("1111")));
        report(driver, 4300, {100, 100, 100, 104});
        QCOMPARE(shown(*w), "Schraube B (Zylinder 3 gegen 4) | -4 mbar – halten");
        QCOMPARE(panel(*w)->message()->text(),
                 "Schraube B ist wieder messbar: bitte neu einstellen.\n"
                 "Der Zustand beim Start der Führung ist als „Vorher“ gemerkt.");

        // No channel on: the guide waits.
        QVERIFY(fromTester(driver, channelsOn("0000") + zk::sim::maxMessage({0, 0, 0, 0})));
        QCOMPARE(panel(*w)->message()->text(), "Wartet: kein Kanal aktiv.");
        QVERIFY(!panel(*w)->currentScrew()->isVisible());
        // The file is left as it was.
        QVERIFY(!zk::guide::readLayout(vehicle()).layout);
    }

    void thePanelFollowsTheLanguage() {
        QVERIFY(QDir(dir_.path()).mkpath("language"));
        for (const char* name : {"German.zlt", "English.zlt"}) {
            QFile::remove(dir_.path() + "/language/" + name);
            QVERIFY(QFile::copy(QString(ZK_BUILT_LANGUAGE_FOLDER) + "/" + name,
                                dir_.path() + "/language/" + name));
        }
        QVERIFY(zk::guide::writeLayout(other(), zk::guide::linkedFourLayout()));
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = window(driver, other());
        w->Translate(1);
        QVERIFY(fromTester(driver, channelsOn("1110")));
        pressGuide(*w);
        QVERIFY(w->guide().running());  // the layout used last
        QCOMPARE(panel(*w)->chooser()->presets()->currentText(), "zuletzt benutzt");
        report(driver, 0, {100, 108, 100, 0});
        w->Translate(2);
        QCOMPARE(w->findChild<QPushButton*>("GuideButton4")->text(), "Guide");
        QCOMPARE(shown(*w), "Screw A (cyl. 1 against 2) | -8 mbar – raise the difference");
        QVERIFY(panel(*w)->message()->text().startsWith("Screw B cannot be measured (channel 4"));
        QCOMPARE(panel(*w)->chooser()->presets()->currentText(), "used last");
        w->Translate(1);
        QCOMPARE(shown(*w), "Schraube A (Zylinder 1 gegen 2) | -8 mbar – Differenz anheben");
    }

    // The vehicle data dialog shows the vehicle's layout and keeps the one chosen with the record.
    void theVehicleDialogKeepsTheLayoutWithTheRecord() {
        makeVehicle();
        QVERIFY(zk::guide::writeLayout(vehicle(), zk::guide::bypassLayout(3, 2)));
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), other()});
        zk::ui::TForm2 dialog(&w);
        w.setVehicleDialog(&dialog);
        w.show();
        w.findChild<QPushButton*>("JvXPButton83")->click();  // the vehicle page
        auto* tree = w.findChild<QTreeWidget*>("TreeView1");
        const auto nodes =
            tree->findItems("Kawasaki Z 650 - Ole Brandt", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nodes.size(), 1);
        tree->scrollToItem(nodes.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(nodes.first()).center());
        auto* chooser = dialog.findChild<LayoutChooser*>("LayoutChooser");
        QVERIFY(chooser);
        std::optional<zk::guide::ScrewLayout> seen;
        const auto watch = whenModal([&](QWidget*) {
            seen = chooser->layout();
            choosePreset(chooser, "Vier Zylinder");
            dialog.findChild<QPushButton*>("JvXPButton1")->click();  // "Speichern"
        });
        w.findChild<QPushButton*>("JvXPButton86")->click();  // "Ändern"
        QVERIFY(seen);
        QCOMPARE(seen->screws.size(), zk::guide::bypassLayout(3, 2).screws.size());
        QCOMPARE(seen, zk::guide::bypassLayout(3, 2));
        QCOMPARE(zk::guide::readLayout(vehicle()).layout, zk::guide::linkedFourLayout());
    }

    // A newcomer against the simulated tester: the linked four, turned as the panel says (a
    // quarter turn the way it names per look) until it says "done".
    void doingWhatThePanelSaysReachesDoneOnTheSimulatedEngine() {
        zk::sim::Options options;
        options.channels = 4;
        options.screws.kind = zk::sim::LinkageKind::LinkedFour;
        zk::sim::SimDriver driver(options);
        driver.turnScrew("A", 2.0);
        driver.turnScrew("B", -1.5);
        driver.turnScrew("C", 1.25);
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), other()});
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.state().deviceOpen.load(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return w.currentPage() == zk::Page::info; }, 10000));
        w.findChild<QPushButton*>("MenuUnterdruck")->click();
        QVERIFY(
            QTest::qWaitFor([&] { return w.currentPage() == zk::Page::anzeigeunterdruck; }, 10000));
        w.findChild<QPushButton*>("JvXPButton53")->click();  // " Differenzdruck"
        QVERIFY(
            QTest::qWaitFor([&] { return w.currentPage() == zk::Page::differenzdruck; }, 10000));
        pressGuide(w);
        choosePreset(panel(w)->chooser(), "Vier Zylinder");
        QVERIFY(w.guide().running());
        int turns = 0;
        const zk::guide::GuideStatus* status = w.guide().run().status();
        const auto done = [&] {
            status = w.guide().run().status();
            if (status->phase == zk::guide::GuidePhase::Done) return true;
            if (status->phase != zk::guide::GuidePhase::Adjusting) return false;
            for (const auto& step : status->steps) {
                if (step.screw != status->current) continue;
                const std::string& name = w.guide().run().layout()->screws[step.screw].name;
                if (step.direction == zk::guide::Direction::Lower) driver.turnScrew(name, -0.25);
                if (step.direction == zk::guide::Direction::Raise) driver.turnScrew(name, 0.25);
                if (step.direction != zk::guide::Direction::Hold) ++turns;
            }
            QTest::qWait(250);
            return false;
        };
        QVERIFY2(QTest::qWaitFor(done, 120000), qPrintable(panel(w)->message()->text()));
        QVERIFY(turns > 0);
        QVERIFY(panel(w)->message()->text().startsWith(
            "Fertig: alle Schrauben liegen in der Toleranz."));
        w.close();
    }
};

ZK_QTEST_MAIN(GuideWindowTest)
#include "guide_window_test.moc"
