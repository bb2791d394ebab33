// The history in the main window, driven from outside as a mechanic would: choose a vehicle,
// keep a before and an after state on the differential sheet, make the report on the vehicle
// page, and find the PDF in the vehicle's "Report" folder showing both states; fault lists kept
// by themselves; a vehicle folder that vanished is told where the user pressed the button.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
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
#include "ui/history/before_after_page.h"
#include "ui/main_window.h"
#include "ui/vehicles/vehicle_dialog.h"
#include "vehicles/vehicle_record.h"

namespace {

std::string word(int v) {
    return {char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// "*MAX" with the peaks in mbar (the tester sends 200 less the peak).
std::string maxima(std::array<int, 4> peaks) {
    std::string m = "*MAX\n";
    for (int p : peaks) m += word(200 - p) + "\n";
    return m + "#*#*";
}

// Calls `answer` with the next modal window (message box or print preview) once it is shown.
void whenModal(std::function<void(QWidget*)> answer, QStringList* seen = nullptr) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && seen) *seen << box->text();
        answer(modal);
    });
    timer->start();
}

void closeModal(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
}

}  // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString vehicles() const { return dir_.path() + "/Vehicles"; }

  private slots:
    void keptStatesEndInTheVehiclesReport() {
        QVERIFY(QDir().mkpath(vehicles() + "/other"));
        QVERIFY(QDir().mkpath(vehicles() + "/4"));
        zk::vehicles::VehicleRecord record;
        record.model = "Ducati Monster 900";
        record.plate = "HB-DM 9";
        record.owner = "Ole Brandt";
        record.kind = "1";
        QFile data(vehicles() + "/4/Data.zrf");
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(zk::vehicles::formatRecord(record));
        data.close();

        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        zk::ui::TForm2 dialog(&w);
        w.setVehicleDialog(&dialog);
        w.setWorkshopLines({"Motorrad Brandt", "Deichweg 3"});
        w.show();
        auto button = [&](const char* n) { return w.findChild<QPushButton*>(n); };

        // Choose the vehicle on the vehicle page.
        button("JvXPButton83")->click();
        auto* tree = w.findChild<QTreeWidget*>("TreeView1");
        const auto nodes = tree->findItems("Ducati Monster 900 - Ole Brandt",
                                           Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nodes.size(), 1);
        tree->setCurrentItem(nodes.first());
        button("JvXPButton87")->click();
        QCOMPARE(w.currentVehicleFolder(), vehicles() + "/4");

        // Two channels, badly out of step, then adjusted.
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        button("JvXPButton53")->click();  // " Differenzdruck"
        QCOMPARE(w.currentPage(), zk::Page::differenzdruck);
        QVERIFY(button("TabSheet4KeepBefore")->isVisible());
        button("TabSheet4KeepBefore")->click();
        w.COMPUTE_RECEIVE(maxima({140, 138, 0, 0}));
        button("TabSheet4KeepAfter")->click();

        button("TabSheet4BeforeAfter")->click();
        QCOMPARE(w.currentPage(), zk::Page::vorhernachher);
        auto* page = w.findChild<zk::ui::history::BeforeAfterPage*>();
        QVERIFY(page->view()->input().before && page->view()->input().after);
        QCOMPARE(page->view()->input().before->channels[0].deviation, 11);  // 150 - 138.5
        QCOMPARE(page->view()->input().after->channels[1].deviation, -1);
        QVERIFY(page->isVisible());
        w.COMPUTE_RECEIVE(maxima({140, 138, 0, 0}));
        QCOMPARE(w.currentPage(), zk::Page::vorhernachher);  // the tester's peaks keep it shown

        // A fault list the tester sends is kept by itself.
        w.COMPUTE_RECEIVE("*M400\n1\nC1095 Pumpenmotor\n#*#*");

        // The report on the vehicle page.
        button("JvXPButton83")->click();
        QStringList messages;
        whenModal(closeModal, &messages);
        button("FahrzeugeReport")->click();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        const QStringList reports = QDir(vehicles() + "/4/Report").entryList({"*.pdf"});
        QCOMPARE(reports.size(), 1);
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.pdf$")
                    .match(reports.first())
                    .hasMatch());
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = zk::test::pdfText(vehicles() + "/4/Report/" + reports.first());
        for (const char* word :
             {"Motorrad Brandt", "Ducati Monster 900", "HB-DM 9", "Vorher", "Nachher", "+11", "-11",
              "+1", "-1", "C1095 Pumpenmotor", "ABS Fehlercodes gelesen"})
            QVERIFY2(text.contains(word), qPrintable(QString(word) + "\n" + text));
    }

    void aVanishedVehicleFolderIsToldAndNothingIsMade() {
        QVERIFY(QDir().mkpath(vehicles() + "/other"));
        zk::test::FakeDriver driver;
        const QString gone = vehicles() + "/77";
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), gone});
        w.show();
        w.COMPUTE_RECEIVE("*CHON\n1\n1\n0\n0\n#*#*");
        w.COMPUTE_RECEIVE(maxima({150, 127, 0, 0}));
        w.showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4);
        QStringList messages;
        whenModal(closeModal, &messages);
        w.findChild<QPushButton*>("TabSheet4KeepBefore")->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QDir::toNativeSeparators(gone)),
                 qPrintable(messages.first()));
        QVERIFY(!QFileInfo::exists(gone));

        messages.clear();
        w.showPage(zk::Page::Fahrzeuge, zk::Sheet::TabSheet13);
        whenModal(closeModal, &messages);
        w.findChild<QPushButton*>("FahrzeugeReport")->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY(!QFileInfo::exists(gone));
    }

    void keepingWithNoChannelShownTellsSo() {
        zk::test::FakeDriver driver;
        QVERIFY(QDir().mkpath(vehicles() + "/other"));
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        w.showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4);
        QStringList messages;
        whenModal(closeModal, &messages);
        w.findChild<QPushButton*>("TabSheet4KeepAfter")->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY(zk::history::readJournal(vehicles() + "/other").entries.empty());
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
