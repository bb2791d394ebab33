// The history in the main window, driven from outside as a mechanic would: choose a vehicle,
// keep a before and an after state on the differential sheet (on two days), make the report on
// the vehicle page and find the PDF in the vehicle's "Report" folder showing the numbers the page
// showed; the anonymous report of "other"; the report of the vehicle selected in the tree; no
// keeping without live values; deleting the chosen vehicle; the page reading the journal only
// while it is shown.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "../link/fake_driver.h"
#include "history/journal.h"
#include "history/visit.h"
#include "report_texts.h"
#include "sim/instrument_streams.h"
#include "sim/messages.h"
#include "tests/support/qtest_main.h"
#include "ui/history/before_after_page.h"
#include "ui/history/history_parts.h"
#include "ui/kit/help_table.h"
#include "ui/shell/main_window.h"
#include "ui/vehicles/vehicle_dialog.h"
#include "ui/widgets/numeric_gauge.h"
#include "vehicles/vehicle_record.h"

namespace {

using zk::ui::history::HistoryParts;

// High byte first. The value 50 becomes the bytes 0x00 0x32; building the string from a list of
// two chars keeps the zero byte, which a C string would end at.
std::string word(int v) {
    return {char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// "*MAX" with the peaks in mbar (the tester sends 200 less the peak).
std::string maxima(std::array<int, 4> peaks) {
    // The peaks 150, 127, 0 and 0 are sent as 50, 73, 200 and 200, two bytes and a newline each,
    // between the "*MAX" line and the closing "#*#*".
    std::string m = "*MAX\n";
    for (int p : peaks) m += word(200 - p) + "\n";
    return m + "#*#*";
}

// A channel block of channel 1, as the tester sends it, whose vacuum pulses end at the given
// samples: 60 x (2000 x intervals / span) rpm, so ends 100 samples apart give 1200 rpm, 95 apart
// 1260 rpm.
std::string blockWithPulses(std::initializer_list<int> ends) {
    std::array<int, zk::sim::kBlockSamples> samples{};
    // Fills the five samples before each end, so an end of 20 raises samples 15 to 19. An end must
    // be at least 5 and at most the block's length, or the index leaves the array.
    for (int end : ends)
        for (int i = end - 5; i < end; ++i) samples[std::size_t(i)] = 100;
    // The division in the speed formula is cut to a whole number: ends 20, 115 and 210 span 190
    // samples with two intervals, 4000 / 190 gives 21, and 60 x 21 is 1260 rpm.
    return zk::sim::channelBlock(0, samples);
}

// Hands the bytes to the link as the tester would and waits until the window has read them.
bool fromTester(zk::test::FakeDriver& driver, const std::string& bytes) {
    // Appends instead of assigning, so bytes the link has not taken yet stay in front of the new
    // ones.
    driver.incoming += bytes;
    const bool read = QTest::qWaitFor([&] { return driver.incoming.empty(); }, 10000);
    // An empty buffer shows that the link has taken the bytes, not that the window has dealt with
    // them. The further 300 ms of running events give it time to do so.
    QTest::qWait(300);
    return read;
}

// Calls `answer` with the next modal window (message box or dialog) once it is shown.
void whenModal(std::function<void(QWidget*)> answer, QStringList* seen = nullptr) {
    // Call this before the action that opens the modal: a modal box holds up its caller until it
    // closes, and the timer still fires in the box's own event loop. The timer has no parent and
    // deletes itself after its one answer. If no modal comes, it goes on polling and would answer
    // a later one.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before the answer is given, because the answer may itself run events or open
        // another modal, and this timer must not fire a second time.
        timer->stop();
        timer->deleteLater();
        // The text is noted before the answer closes the box. Other dialogs are passed to the
        // answer without a note.
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && seen) *seen << box->text();
        answer(modal);
    });
    timer->start();
}

void closeModal(QWidget* w) {
    // Rejecting ends a dialog or message box as Cancel would; a modal widget that is not a dialog
    // is left open.
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
}

// Answers the report's notes dialog with an odometer reading; any other modal is closed.
std::function<void(QWidget*)> notesWith(const QString& odometer, QStringList* seen = nullptr) {
    // The odometer text is copied into the returned function, but the list is held by pointer and
    // has to outlive the modal.
    return [odometer, seen](QWidget* w) {
        if (w->objectName() != "ReportNotesDialog") {
            // A message box in place of the notes dialog means that the report was not started.
            // Its text goes into the list so that the test can print the reason when it fails.
            if (auto* box = qobject_cast<QMessageBox*>(w); box && seen) *seen << box->text();
            closeModal(w);
            return;
        }
        w->findChild<QLineEdit*>("ReportOdometer")->setText(odometer);
        w->findChild<QPushButton*>("ReportNotesOk")->click();
    };
}

// Answers a question box with Yes or No, then `next` for the modal after it.
std::function<void(QWidget*)> answerQuestion(bool yes, QStringList* seen,
                                             std::function<void(QWidget*)> next = nullptr) {
    // Use this for a question that may be followed by a second modal. Anything that is not a
    // message box is rejected without being noted, and `next` is then not armed.
    return [yes, seen, next](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return closeModal(w);
        if (seen) *seen << box->text();
        // Armed before the click, since the click lets the caller run on to the next dialog, and
        // that dialog then blocks until a timer answers it.
        if (next) whenModal(next);
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    };
}

// Takes the text the gauge displays, not a value from the window's state, so the tests compare
// with what the mechanic sees. Channels count from 1 here.
QString shownNumber(zk::ui::TForm1& w, int channel) {
    return w.findChild<zk::ui::NumericGauge*>(QString("NumericGauge%1").arg(channel))->valueText();
}

QString signedText(const QString& shown) {
    // The report prints positive deviations with a sign and the gauge does not: "11" becomes
    // "+11", while "0" and "-11" stay as they are.
    return shown.toInt() > 0 ? "+" + shown : shown;
}

// A fixed moment in March 2026 for the history's clock. Days, file names and the order of visits
// then do not depend on when the test runs.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

}  // namespace

// Each test builds its own driver and window over one temporary folder that lives as long as the
// class. Some tests send bytes through the fake link and wait for them; others set deviceOpen by
// hand and call COMPUTE_RECEIVE directly, which needs no waiting.
class HistoryWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The folder of all vehicles, one subfolder per vehicle; "other" stands for no vehicle chosen.
    QString vehicles() const { return dir_.path() + "/Vehicles"; }

    // Writes the vehicle's record as a file before the window is built, so that the window finds
    // it when it fills its tree. The tree then shows it as "model - owner", the text that select()
    // looks for.
    void makeVehicle(const QString& folder, const QString& model, const QString& plate,
                     const QString& owner) {
        QVERIFY(QDir().mkpath(vehicles() + "/" + folder));
        zk::vehicles::VehicleRecord record;
        record.model = model;
        record.plate = plate;
        record.owner = owner;
        record.kind = "1";
        QFile data(vehicles() + "/" + folder + "/Data.zrf");
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(zk::vehicles::formatRecord(record));
    }

    // Selects the vehicle in the tree of the vehicle page.
    void select(zk::ui::TForm1& w, const QString& node) {
        // Opens the vehicle page first, as the tree must be visible to take a real mouse click.
        w.findChild<QPushButton*>("JvXPButton83")->click();
        auto* tree = w.findChild<QTreeWidget*>("TreeView1");
        const auto nodes = tree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
        // Exactly one match is required; with two vehicles of the same model and owner the click
        // could hit the wrong one.
        QCOMPARE(nodes.size(), 1);
        // The click position is taken from the item's rectangle in the viewport, so the item has
        // to be scrolled into view first.
        tree->scrollToItem(nodes.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(nodes.first()).center());
        QCOMPARE(tree->currentItem(), nodes.first());
    }

    // Selecting marks a vehicle in the tree; the button then makes it the current one, into whose
    // folder states are kept. The two can differ, which the test of the selected vehicle's report
    // relies on.
    void choose(zk::ui::TForm1& w, const QString& node) {
        select(w, node);
        w.findChild<QPushButton*>("JvXPButton87")->click();
    }

    // Also replaces the preview by a function that does nothing, so call it before a test makes a
    // report. A window without history parts ends the run at once instead of failing later on a
    // null pointer.
    static HistoryParts& parts(zk::ui::TForm1& w) {
        auto* p = w.findChild<HistoryParts*>();
        if (!p) qFatal("no history parts");
        p->setPreview([](const zk::ui::PagePainter&) {});
        return *p;
    }

    // Shows the differential page before clicking, so it leaves whatever page was open. A test
    // that must stay on the before/after page clicks the button itself.
    static void keepOnDifferential(zk::ui::TForm1& w, const char* button) {
        w.showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4);
        w.findChild<QPushButton*>(button)->click();
    }

  private slots:
    // Qt Test runs this before each test function. It empties the vehicles folder, so no journal
    // or report carries over, and makes "other" again, since keeping a state does not create a
    // missing vehicle folder.
    void init() {
        QDir(vehicles()).removeRecursively();
        QVERIFY(QDir().mkpath(vehicles() + "/other"));
    }

    void aBikeKeptOvernightGetsOneReportWithTheNumbersThePageShowed() {
        makeVehicle("4", "Ducati Monster 900", "HB-DM 9", "Ole Brandt");
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        // The window starts on "other"; the vehicle is chosen through the page afterwards, and its
        // folder must then be the current one.
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        zk::ui::TForm2 dialog(&w);
        w.setVehicleDialog(&dialog);
        w.setWorkshopLines({"Motorrad Brandt", "Deichweg 3"});
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.state().deviceOpen.load(); }, 10000));
        HistoryParts& history = parts(w);
        choose(w, "Ducati Monster 900 - Ole Brandt");
        QCOMPARE(w.currentVehicleFolder(), vehicles() + "/4");

        // Monday evening: two channels badly out of step at idle, on the differential page.
        history.setClock([] { return at(16, 17, 5); });
        // Channels 1 and 2 on, 3 and 4 off: the table in the report is checked for the first two.
        QVERIFY(fromTester(driver, zk::sim::textMessage("*CHON", {"1", "1", "0", "0"})));
        w.findChild<QPushButton*>("JvXPButton53")->click();  // " Differenzdruck"
        QCOMPARE(w.currentPage(), zk::Page::differenzdruck);
        // The peaks vary a little between the reports and the page damps them, so the test does
        // not work out the deviations itself. It reads them from the page right before the click
        // and later looks for those same numbers.
        QVERIFY(fromTester(driver, zk::sim::maxMessage({150, 127, 0, 0}) +
                                       zk::sim::maxMessage({153, 125, 0, 0}) +
                                       zk::sim::maxMessage({149, 128, 0, 0}) +
                                       blockWithPulses({20, 120, 220})));  // 1200 rpm
        const QStringList before{shownNumber(w, 1), shownNumber(w, 2)};
        w.findChild<QPushButton*>("TabSheet4KeepBefore")->click();

        // Tuesday morning: adjusted; the state kept on the same page.
        history.setClock([] { return at(17, 9, 30); });
        // The block's pulses are 95 samples apart instead of 100, which gives the after state a
        // speed of its own and lets the report be checked for both.
        QVERIFY(fromTester(driver, zk::sim::maxMessage({141, 138, 0, 0}) +
                                       zk::sim::maxMessage({140, 139, 0, 0}) +
                                       zk::sim::maxMessage({141, 139, 0, 0}) +
                                       blockWithPulses({20, 115, 210})));  // 1260 rpm
        const QStringList after{shownNumber(w, 1), shownNumber(w, 2)};
        w.findChild<QPushButton*>("TabSheet4KeepAfter")->click();
        // If both states showed the same numbers, the later checks could not tell a mixed-up
        // before and after.
        QVERIFY(before != after);

        const auto entries = zk::history::readJournal(vehicles() + "/4").entries;
        QCOMPARE(int(entries.size()), 2);
        // The journal keeps the order of the clicks, so the first entry is the before. Its stored
        // deviation must equal the number the page showed, not one worked out afresh.
        const auto kept = zk::history::keptStateFrom(entries[0].values);
        QVERIFY(kept);
        QCOMPARE(kept->rpm, 1200);
        QCOMPARE(QString::number(kept->channels[0].deviation), before[0]);
        QCOMPARE(zk::history::keptStateFrom(entries[1].values)->rpm, 1260);

        // The page shows both.
        w.findChild<QPushButton*>("TabSheet4BeforeAfter")->click();
        QCOMPARE(w.currentPage(), zk::Page::vorhernachher);
        auto* page = w.findChild<zk::ui::history::BeforeAfterPage*>();
        QVERIFY(page->view()->input().before && page->view()->input().after);
        // The stored channels count from 0 and the gauges from 1: channels[1] and after[1] both
        // belong to channel 2.
        QCOMPARE(QString::number(page->view()->input().after->channels[1].deviation), after[1]);
        // The help button is that of the shared sheet, so the page that is open decides which
        // document it leads to.
        QCOMPARE(zk::ui::helpDocumentFor("TabSheet4Hilfe", w.currentPage())->name, "History");

        // A fault list the tester sends is kept by itself.
        QVERIFY(fromTester(driver, zk::sim::textMessage("*M400", {"1", "C1095 Pumpenmotor"})));

        // The report on the vehicle page.
        select(w, "Ducati Monster 900 - Ole Brandt");
        QStringList messages;
        // The list goes to notesWith and not to whenModal as well, otherwise a message box's text
        // would be noted twice.
        whenModal(notesWith("23.456 km", &messages));
        w.findChild<QPushButton*>("FahrzeugeReport")->click();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        // Named after the history's clock, which still stands at 17 March, 9:30, from keeping the
        // after state.
        const QString pdf = vehicles() + "/4/Report/2026-03-17-09-30.pdf";
        QVERIFY(QFileInfo::exists(pdf));
        // Reading the PDF needs an outside tool. Where it is missing, the test is reported as
        // skipped, after the checks on the journal, the page and the file have already run.
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = zk::test::pdfText(pdf);
        for (const char* word :
             {"Motorrad Brandt", "Ducati Monster 900", "HB-DM 9", "Vorher", "Nachher", "1200",
              "1260", "C1095 Pumpenmotor", "ABS Fehlercodes gelesen", "23.456 km", "16.03.2026"})
            QVERIFY2(text.contains(word), qPrintable(word + QString("\n") + text));
        // Channel, before's vacuum and deviation, after's vacuum and deviation, in that order.
        for (int c = 0; c < 2; ++c) {
            // The sign has to be escaped, because a plain "+" is a quantifier in a regular
            // expression. The vacuum columns are matched as any number; the two deviations must be
            // the ones read from the page.
            const QRegularExpression row(
                QString("Kanal %1\\s+\\d+\\s+%2\\s+\\d+\\s+%3\\s")
                    .arg(c + 1)
                    .arg(QRegularExpression::escape(signedText(before[c])),
                         QRegularExpression::escape(signedText(after[c]))));
            QVERIFY2(row.match(text).hasMatch(), qPrintable(row.pattern() + "\n" + text));
        }
    }

    void aReportWithNoVehicleChosenIsAnonymousAndAskedFor() {
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        // The driver offers no device, so the connection is declared open by hand; without an open
        // device the window would refuse to keep values.
        w.state().deviceOpen = true;
        HistoryParts& history = parts(w);
        history.setClock([] { return at(17, 9); });
        // Customer A's bike, then customer B's, both kept under "other".
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        // The code arrives before the first customer's states are kept, so it belongs to that
        // visit and must not turn up in the next one's report.
        w.COMPUTE_RECEIVE("*M20\n3\nP0301 Aussetzer Zylinder 1\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        keepOnDifferential(w, "TabSheet4KeepBefore");
        keepOnDifferential(w, "TabSheet4KeepAfter");
        // Two hours later on the same day. Under "other" a new before has to start a new visit, as
        // nothing else tells one customer's bike from the next.
        history.setClock([] { return at(17, 11); });
        w.COMPUTE_RECEIVE(maxima({145, 130, 0, 0}));
        keepOnDifferential(w, "TabSheet4KeepBefore");
        keepOnDifferential(w, "TabSheet4KeepAfter");

        QStringList asked;
        // The first try is answered with No: the report function returns an empty path and does
        // not even create the "Report" folder.
        whenModal(answerQuestion(false, &asked));
        QVERIFY(history.makeReport().isEmpty());
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains("anonym"), qPrintable(asked.first()));
        QVERIFY(!QFileInfo::exists(vehicles() + "/other/Report"));

        asked.clear();
        // The second try is answered with Yes, which brings up the notes dialog; that one is
        // filled with an empty odometer reading.
        whenModal(answerQuestion(true, &asked, notesWith("")));
        const QString pdf = history.makeReport();
        QCOMPARE(asked.size(), 1);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(!QFileInfo::exists(vehicles() + "/other/Report/Notes.json"),
                 "nothing is remembered for no vehicle");
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = zk::test::pdfText(pdf);
        QVERIFY2(text.contains("kein Fahrzeug gewählt"), qPrintable(text));
        // The second customer's report must not carry the first one's fault code, although both
        // lie in the same journal.
        QVERIFY2(!text.contains("P0301"), qPrintable("customer A's codes\n" + text));
    }

    void theReportIsOfTheVehicleSelectedInTheTree() {
        makeVehicle("1", "BMW R 80", "HB-A 1", "Anna Arndt");
        makeVehicle("2", "Honda CB 750", "HB-B 2", "Bernd Brink");
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        zk::ui::TForm2 dialog(&w);
        w.setVehicleDialog(&dialog);
        w.show();
        w.state().deviceOpen = true;
        HistoryParts& history = parts(w);
        history.setClock([] { return at(17, 9); });
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        // States are kept for both vehicles, so a report could be made from either; which folder
        // receives the PDF shows which one was used.
        choose(w, "Honda CB 750 - Bernd Brink");
        keepOnDifferential(w, "TabSheet4KeepBefore");
        choose(w, "BMW R 80 - Anna Arndt");
        keepOnDifferential(w, "TabSheet4KeepBefore");
        // Chosen: the BMW; selected in the tree, where "Lösche" would act: the Honda.
        select(w, "Honda CB 750 - Bernd Brink");
        whenModal(notesWith("5 km"));
        w.findChild<QPushButton*>("FahrzeugeReport")->click();
        QCOMPARE(QDir(vehicles() + "/2/Report").entryList({"*.pdf"}).size(), 1);
        QVERIFY(!QFileInfo::exists(vehicles() + "/1/Report"));
        // The odometer reading typed into the dialog is stored with the vehicle the report is for,
        // too.
        QCOMPARE(zk::history::readReportNotes(vehicles() + "/2").odometer, "5 km");
    }

    void twoReportsInOneMinuteKeepBoth() {
        makeVehicle("3", "Moto Guzzi V7", "HB-G 7", "Gina Gerdes");
        zk::test::FakeDriver driver;
        // The vehicle is passed as the current folder from the start, so the tree is not needed
        // here.
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/3"});
        w.show();
        w.state().deviceOpen = true;
        HistoryParts& history = parts(w);
        // The clock stands still, so both reports would get the same name, 2026-03-17-09-05.pdf.
        history.setClock([] { return at(17, 9, 5); });
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        keepOnDifferential(w, "TabSheet4KeepBefore");
        whenModal(notesWith("1 km"));
        const QString first = history.makeReport();
        QFile f(first);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first report's bytes are read before the second is made, to be compared with the
        // file afterwards.
        const QByteArray firstBytes = f.readAll();
        f.close();
        // A different reading makes the second report differ from the first, so overwriting the
        // first file would show in its bytes.
        whenModal(notesWith("2 km"));
        const QString second = history.makeReport();
        QCOMPARE(QFileInfo(first).fileName(), "2026-03-17-09-05.pdf");
        QCOMPARE(QFileInfo(second).fileName(), "2026-03-17-09-05-2.pdf");
        // The file object still refers to the first path; its content must be unchanged after the
        // second report.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), firstBytes);
    }

    // A log run through the window: fast blocks, then the idle peaks ("*MAX") before the idle
    // block that ends the run. The automatic "after" is the last block the log recorded, its
    // speed with its own peaks.
    void theAutomaticAfterIsTheLastMomentTheLogRecorded() {
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/5"});
        QVERIFY(QDir().mkpath(vehicles() + "/5"));
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.state().deviceOpen.load(); }, 10000));
        // Called for its effect of switching off the preview; the returned parts are not needed.
        parts(w);
        QVERIFY(fromTester(driver, zk::sim::textMessage("*CHON", {"1", "1", "0", "0"}) +
                                       zk::sim::textMessage("*FIX", {"1"})));
        w.showPage(zk::Page::anzeigeunterdruck, zk::Sheet::TabSheet3);
        w.findChild<QPushButton*>("JvXPButton57")->click();  // "Synchronlog"
        QCOMPARE(w.currentPage(), zk::Page::synchronlog);
        // Three rounds of peaks and block. The pulse ends lie 30 samples apart: 4000 / 60 is cut
        // to 66, and 60 x 66 is 3960 rpm.
        std::string fast;
        for (int i = 0; i < 3; ++i)
            fast += maxima({121, 126, 0, 0}) + blockWithPulses({20, 50, 80});  // 3960 rpm
        QVERIFY(fromTester(driver, fast));
        // The idle peaks first, then the idle block: READY!
        QVERIFY(fromTester(driver, maxima({150, 155, 0, 0}) + blockWithPulses({20, 120, 220})));
        QCOMPARE(w.findChild<QLabel*>("Label47")->text(), QString("READY!"));
        const auto entries = zk::history::readJournal(vehicles() + "/5").entries;
        // One entry, though no keep button was clicked: the end of the run made it.
        QCOMPARE(int(entries.size()), 1);
        const auto kept = zk::history::keptStateFrom(entries[0].values);
        QVERIFY(kept && kept->automatic);
        QCOMPARE(kept->rpm, 3960);
        // 121 and 126 are the peaks sent with the fast blocks, so speed and peaks come from the
        // same moment.
        QCOMPARE(kept->channels[0].peak, 121);
        QCOMPARE(kept->channels[1].peak, 126);
    }

    void withoutLiveValuesNothingIsKeptAndTheSheetSaysWhy() {
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.state().deviceOpen.load(); }, 10000));
        QVERIFY(fromTester(driver, zk::sim::textMessage("*CHON", {"1", "1", "0", "0"}) +
                                       zk::sim::maxMessage({150, 127, 0, 0})));
        auto* status = w.findChild<QLabel*>("TabSheet4KeptStatus");
        // Reads the journal from disk at each call, so it counts what has really been written.
        auto keptEntries = [&] {
            return zk::history::readJournal(vehicles() + "/other").entries.size();
        };

        // The tester unplugged: its last values are still in the window, but not today's.
        driver.devices.clear();
        driver.queueResult = zk::kIoError;
        QVERIFY(QTest::qWaitFor([&] { return !w.state().deviceOpen.load(); }, 10000));
        QTest::qWait(300);
        // What the window says about the lost link is not this test's business.
        QString lost;
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(m)) lost = box->text();
            closeModal(m);
        }
        // Emptied first, so any text found after the click was written by this attempt.
        status->clear();
        keepOnDifferential(w, "TabSheet4KeepBefore");
        QVERIFY(!status->text().isEmpty());
        QCOMPARE(keptEntries(), 0u);
        // The refusal belongs on the sheet's line and not in a box. If one is open after all, the
        // failure message names it, along with what was said when the link was lost.
        if (QWidget* m = QApplication::activeModalWidget())
            QFAIL(qPrintable(QString("a box while keeping: ") + m->metaObject()->className() + " " +
                             (qobject_cast<QMessageBox*>(m) ? qobject_cast<QMessageBox*>(m)->text()
                                                            : QString()) +
                             "; on losing the link: " + lost));

        // Plugged in again, while a recording plays back.
        driver.devices = {{"ZELKOR-II USB", "1"}};
        driver.queueResult = zk::kOk;
        QVERIFY(QTest::qWaitFor([&] { return w.state().deviceOpen.load(); }, 10000));
        // Fresh peaks after plugging in again, so that from here on the playback is the one
        // remaining reason to refuse.
        QVERIFY(fromTester(driver, zk::sim::maxMessage({150, 127, 0, 0})));
        // Peaks are present and the device is open, but during playback the values on the page are
        // those of a recording and not of the engine.
        w.state().playbackActive = true;
        status->clear();
        keepOnDifferential(w, "TabSheet4KeepBefore");
        QVERIFY(!status->text().isEmpty());
        QCOMPARE(keptEntries(), 0u);

        // The counter-check: with the playback flag cleared and nothing else changed, the same
        // click keeps the state.
        w.state().playbackActive = false;
        keepOnDifferential(w, "TabSheet4KeepBefore");
        QCOMPARE(keptEntries(), 1u);
    }

    void deletingTheChosenVehicleTakesItsReportsAndFallsBackToOther() {
        makeVehicle("5", "Triumph Bonneville", "HB-T 5", "Tom Tiedemann");
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        zk::ui::TForm2 dialog(&w);
        w.setVehicleDialog(&dialog);
        w.show();
        w.state().deviceOpen = true;
        HistoryParts& history = parts(w);
        history.setClock([] { return at(17, 9); });
        choose(w, "Triumph Bonneville - Tom Tiedemann");
        // Sent after choosing the vehicle, so that live values are there when the before is kept
        // for it.
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        keepOnDifferential(w, "TabSheet4KeepBefore");
        whenModal(notesWith("7 km"));
        // Creates the vehicle's "Report" folder with a PDF, so that the deletion below has to
        // remove a folder that is not empty.
        QVERIFY(!history.makeReport().isEmpty());

        select(w, "Triumph Bonneville - Tom Tiedemann");
        // The deletion asks first. The text of the question is not checked, so no list is passed.
        whenModal(answerQuestion(true, nullptr));
        w.findChild<QPushButton*>("JvXPButton50")->click();  // "Lösche"
        // If the folder is still there, the message lists what was left in it.
        QVERIFY2(!QFileInfo::exists(vehicles() + "/5"),
                 qPrintable(QDir(vehicles() + "/5")
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .join(",")));
        QCOMPARE(w.currentVehicleFolder(), vehicles() + "/other");
        // Keeping after the deletion must write to "other" and must not bring the deleted folder
        // back.
        keepOnDifferential(w, "TabSheet4KeepAfter");
        QVERIFY(!QFileInfo::exists(vehicles() + "/5"));
        QCOMPARE(zk::history::readJournal(vehicles() + "/other").entries.size(), 1u);
    }

    void thePageReadsTheJournalOnlyWhileShown() {
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        w.state().deviceOpen = true;
        HistoryParts& history = parts(w);
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        // The count at this point is the baseline, so reads made while the window was being built
        // do not matter.
        const int start = history.journalReads();
        // Keeping adds to the journal without reading it back as long as the before/after page is
        // hidden.
        for (int i = 0; i < 3; ++i) keepOnDifferential(w, "TabSheet4KeepBefore");
        QCOMPARE(history.journalReads(), start);
        w.findChild<QPushButton*>("TabSheet4BeforeAfter")->click();
        const int shown = history.journalReads();
        QVERIFY(shown > start);
        auto* page = w.findChild<zk::ui::history::BeforeAfterPage*>();
        QVERIFY(page->view()->input().before);
        QVERIFY(!page->view()->input().after);
        // Clicked directly, because keepOnDifferential would first switch back to the differential
        // page and the open page would not be tested.
        w.findChild<QPushButton*>("TabSheet4KeepAfter")->click();  // the sheet stays beside it
        QVERIFY2(page->view()->input().after, "kept while shown: shown at once");
    }

    void aVanishedVehicleFolderIsToldAndNothingIsMade() {
        zk::test::FakeDriver driver;
        // The folder is never created, as if it had been deleted or its drive removed while it was
        // the current vehicle.
        const QString gone = vehicles() + "/77";
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), gone});
        w.show();
        w.state().deviceOpen = true;
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        QStringList messages;
        // closeModal notes nothing itself, so here the list goes to whenModal, which records the
        // text before the box is closed.
        whenModal(closeModal, &messages);
        keepOnDifferential(w, "TabSheet4KeepBefore");
        QCOMPARE(messages.size(), 1);
        // The message shows the path in the platform's own spelling, with backslashes on Windows,
        // so the expected text is converted the same way.
        QVERIFY2(messages.first().contains(QDir::toNativeSeparators(gone)),
                 qPrintable(messages.first()));
        QVERIFY(!QFileInfo::exists(gone));

        messages.clear();
        w.showPage(zk::Page::Fahrzeuge, zk::Sheet::TabSheet13);
        // A watch answers one modal only, so the second message needs a new one.
        whenModal(closeModal, &messages);
        w.findChild<QPushButton*>("FahrzeugeReport")->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY(!QFileInfo::exists(gone));
    }

    // A change of language while the page is shown forms the page and the sheet's line anew.
    void theKeptLineAndThePageFollowTheLanguage() {
        QVERIFY(QDir(dir_.path()).mkpath("language"));
        for (const char* name : {"German.zlt", "English.zlt"}) {
            // QFile::copy does not overwrite, and init() clears the vehicles but not the language
            // folder, so an older copy has to be removed first.
            QFile::remove(dir_.path() + "/language/" + name);
            QVERIFY(QFile::copy(QString(ZK_BUILT_LANGUAGE_FOLDER) + "/" + name,
                                dir_.path() + "/language/" + name));
        }
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.state().deviceOpen.load(); }, 10000));
        w.Translate(1);
        QVERIFY(fromTester(driver, zk::sim::textMessage("*CHON", {"1", "1", "0", "0"}) +
                                       zk::sim::maxMessage({150, 127, 0, 0})));
        // Kept once, in German. The texts below must then change with the language without another
        // click.
        keepOnDifferential(w, "TabSheet4KeepBefore");
        w.findChild<QPushButton*>("TabSheet4BeforeAfter")->click();
        QCOMPARE(w.currentPage(), zk::Page::vorhernachher);
        auto* status = w.findChild<QLabel*>("TabSheet4KeptStatus");
        auto* summary = w.findChild<zk::ui::history::BeforeAfterPage*>()->summary();
        // Language 1 is German and 2 is English. Going back to 1 at the end shows that the texts
        // are formed anew each time and do not stick to the last language.
        const struct {
            int language;
            const char* kept;
            const char* before;
        } cases[] = {{1, "Vorher gemerkt um", "Vorher:"},
                     {2, "Before kept at", "Before:"},
                     {1, "Vorher gemerkt um", "Vorher:"}};
        for (const auto& c : cases) {
            w.Translate(c.language);
            QVERIFY2(status->text().startsWith(c.kept), qPrintable(status->text()));
            QVERIFY2(summary->text().contains(c.before), qPrintable(summary->text()));
        }
    }

    // "Merken" on each instrument sheet: right under the button it follows, shown on its page
    // (the voltmeter's only on the voltmeter page: the sheet is shared with the fault memories),
    // and a click keeps the reading the page shows.
    void eachInstrumentSheetKeepsItsReading() {
        using zk::sim::Instrument;
        struct Case {
            Instrument instrument;
            const char* sheet;
            const char* button;
            const char* follows;
            QStringList kept;  // the instruments of the entries, in order
        };
        // The order matters: the journal is compared with the `kept` lists strung together in this
        // order. Dwell has two names because one click there keeps both the angle and the
        // percentage.
        const Case cases[] = {
            // On the voltmeter page the sheet shows only "Hauptmenu" above it.
            {Instrument::Voltmeter, "TabSheet6", "TabSheet6Keep", "JvXPButton29", {"voltmeter"}},
            {Instrument::Dwell,
             "TabSheet8",
             "TabSheet8Keep",
             "DwellMainMenu",
             {"dwell-angle", "dwell-percent"}},
            {Instrument::Thermometer,
             "TabSheet9",
             "TabSheet9Keep",
             "TemperaturePrint",
             {"thermometer"}},
            {Instrument::BrakeFluid,
             "TabSheet10",
             "TabSheet10Keep",
             "JvXPButton73",
             {"brake-fluid"}},
        };
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "1"}};
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        // A fixed size, as the test measures where the buttons lie.
        w.resize(1280, 800);
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.state().deviceOpen.load(); }, 10000));
        // A fixed seed, so every run sends the same readings.
        zk::sim::Random random(7);
        QStringList kept;
        for (const Case& c : cases) {
            std::string messages;  // the voltmeter shows its digits at every eleventh
            // Twelve messages, so that an eleventh is among them and the voltmeter has digits to
            // keep.
            for (int k = 1; k <= 12; ++k)
                messages += zk::sim::instrumentMessage(c.instrument, k * 0.1, 1000, {}, random);
            // The test never calls showPage for these sheets. The messages alone have to bring up
            // the right page, which the check that the button is visible depends on.
            QVERIFY(fromTester(driver, messages));
            auto* sheet = w.findChild<QWidget*>(c.sheet);
            auto* button = sheet->findChild<QPushButton*>(c.button);
            auto* follows = sheet->findChild<QPushButton*>(c.follows);
            QVERIFY2(button && follows, c.button);
            QVERIFY2(button->isVisible(), c.button);
            QCOMPARE(button->text(), QString("Merken"));
            // Both positions are converted to the sheet's coordinates, because the buttons need
            // not have the same parent.
            const QRect b(button->mapTo(sheet, QPoint()), button->size());
            const QRect f(follows->mapTo(sheet, QPoint()), follows->size());
            // The gap must be smaller than the button's height. With `follows` ending at y 39 and
            // a button 30 high, its top may lie from 39 to 68.
            QVERIFY2(b.top() >= f.bottom() && b.top() - f.bottom() < b.height(), c.button);
            QStringList told;
            // Unlike whenModal, this watch is meant to find nothing, so it is a local timer that
            // ends with the round. An unexpected box is noted and closed, so the click cannot hang
            // the test.
            QTimer closer;
            closer.setInterval(20);
            connect(&closer, &QTimer::timeout, [&told] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    told << box->text();
                    box->reject();
                }
            });
            closer.start();
            button->click();
            QVERIFY2(told.isEmpty(), qPrintable(c.button + (": " + told.join(' '))));
            kept += c.kept;
        }
        // The entries are compared by their instrument name across all rounds, so a missing,
        // doubled or misplaced entry would show.
        QStringList instruments;
        for (const auto& e : zk::history::readJournal(vehicles() + "/other").entries)
            instruments << e.values.value("instrument").toString();
        QCOMPARE(instruments, kept);
        // The same sheet on another page: the voltmeter's button must be hidden there, since the
        // sheet then shows a fault memory.
        w.showPage(zk::Page::motroniclesen, zk::Sheet::TabSheet6);
        QVERIFY(!w.findChild<QPushButton*>("TabSheet6Keep")->isVisible());
    }

    void keepingWithNoChannelShownTellsSo() {
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        // The device counts as open, but no channel or peak message has been sent, so the page has
        // nothing to keep.
        w.state().deviceOpen = true;
        w.showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4);
        QStringList messages;
        whenModal(closeModal, &messages);
        w.findChild<QPushButton*>("TabSheet4KeepAfter")->click();
        // Exactly one message box, and the journal must stay empty.
        QCOMPARE(messages.size(), 1);
        QVERIFY(zk::history::readJournal(vehicles() + "/other").entries.empty());
    }
};

ZK_QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
