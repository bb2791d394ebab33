// The workshop report read back from its PDF file: the vehicle, the before and after deviations,
// the tolerance verdicts, the fault codes, the kept readings and the pictures, in German and in
// English, with the texts of the built language files.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include "history/report_files.h"
#include "report_texts.h"
#include "ui/history/history_texts.h"
#include "ui/history/report_layout.h"

using namespace zk::history;
using namespace zk::ui::history;

namespace {

Dated<KeptState> state(QTime at, int d1, int d2, int rpm, bool automatic = false) {
    KeptState s;
    s.rpm = rpm;
    s.referenceChannel = 0;
    s.toleranceMbar = 5;
    s.automatic = automatic;
    s.channels[0] = {true, 250 + d1, d1};
    s.channels[1] = {true, 250 + d2, d2};
    return {QDateTime(QDate(2026, 3, 17), at), s};
}

ReportInput fixture(const QString& folder) {
    ReportInput in;
    in.workshop = {"Zweirad Kowalski", "Hafenstraße 12", "28195 Bremen"};
    in.made = QDateTime(QDate(2026, 3, 17), QTime(10, 15));
    in.vehicle = {true,  "Moto Guzzi V7 III", "ZGUKDA0099", "2019",
                  "rot", "Jana Kowalski",     "HB-JK 77"};
    in.visit.day = QDate(2026, 3, 17);
    in.visit.before = state(QTime(9, 0), 12, -13, 1140);
    in.visit.after = state(QTime(9, 40), 1, -2, 1260, true);
    in.visit.previous = {QDateTime(QDate(2025, 9, 2), QTime(16, 0)),
                         state(QTime(16, 0), 3, -3, 1200).value};
    in.visit.faults = {{QDateTime(QDate(2026, 3, 17), QTime(9, 10)),
                        {FaultList::MotronicRead, {"P0301 Zylinder 1", "P0171"}}},
                       {QDateTime(QDate(2026, 3, 17), QTime(9, 12)), {FaultList::AbsClear, {}}}};
    in.visit.readings = {
        {QDateTime(QDate(2026, 3, 17), QTime(9, 50)), {"voltmeter", "13,8", "V", {}}}};
    QDir(folder).mkpath("Picture");
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    photo.save(folder + "/Picture/2026-03-17-09-20.jpg", "JPG", 90);
    QFile junk(folder + "/Picture/2026-03-17-09-21.jpg");
    junk.open(QIODevice::WriteOnly);
    junk.write("not a picture");
    junk.close();
    in.pictures = loadPictures(picturesOfDay(folder, in.visit.day));
    return in;
}

}  // namespace

class ReportTest : public QObject {
    Q_OBJECT

  private slots:
    void reportTextShowsTheVisitInEachLanguage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("words");
        const QStringList common{"Zweirad Kowalski",
                                 "Moto Guzzi V7 III",
                                 "HB-JK 77",
                                 "+12",
                                 "-13",
                                 "+1",
                                 "-2",
                                 "1140",
                                 "1260",
                                 "P0301 Zylinder 1",
                                 "P0171",
                                 "13,8 V",
                                 "17.03.2026",
                                 "2026-03-17-09-21.jpg"};
        QTest::newRow("German") << "German.zlt"
                                << (common +
                                    QStringList{"Werkstattbericht", "Kanal 1", "nicht eingehalten",
                                                "Motronic Fehlercodes gelesen",
                                                "ABS Fehlerspeicher gelöscht", "keine Einträge",
                                                "Voltmeter", "Bild nicht lesbar", "Seite 1 von",
                                                "Letzter Besuch 02.09.2025"});
        QTest::newRow("English") << "English.zlt"
                                 << (common + QStringList{"Workshop report", "Channel 1", "not met",
                                                          "Motronic fault codes read",
                                                          "ABS fault memory cleared", "no entries",
                                                          "Picture cannot be read", "Page 1 of",
                                                          "(kept at READY!)", "Last visit"});
    }
    void reportTextShowsTheVisitInEachLanguage() {
        QFETCH(QString, file);
        QFETCH(QStringList, words);
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        const auto texts = zk::test::historyTextsOf(file);
        QVERIFY2(texts.size() > 40, qPrintable(file));
        QTemporaryDir dir;
        const ReportInput in = fixture(dir.path());
        QCOMPARE(int(in.pictures.size()), 2);
        QVERIFY(in.pictures[1].thumbnail.isNull());
        const QString pdf = dir.filePath("report.pdf");
        const QString error =
            writeReportPdf(pdf, in, [&](const char* n) { return texts.value(n); });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString text = zk::test::pdfText(pdf);
        for (const QString& w : words) QVERIFY2(text.contains(w), qPrintable(w + "\n" + text));
    }

    void aLongFaultListFlowsOntoMorePagesWithTheirNumbers() {
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        ReportInput in = fixture(dir.path());
        QStringList many;
        for (int i = 0; i < 120; ++i) many << QString("P%1").arg(1000 + i);
        in.visit.faults.front().value.lines = many;
        const QString pdf = dir.filePath("long.pdf");
        QVERIFY(writeReportPdf(pdf, in, [](const char* n) {
                    return historyText(nullptr, n);
                }).isEmpty());
        const QString text = zk::test::pdfText(pdf);
        QVERIFY(text.contains("P1000") && text.contains("P1119"));
        const int pages = int(text.count("\f"));  // a form feed after each page
        QVERIFY(pages >= 2);
        for (int n = 1; n <= pages; ++n)
            QVERIFY(text.contains(QString("Seite %1 von %2").arg(n).arg(pages)));
    }

    void aReportThatCannotBeWrittenLeavesNoFile() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("missing-folder/report.pdf");
        const QString error =
            writeReportPdf(pdf, fixture(dir.path()), [](const char* n) { return QString(n); });
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(ReportTest)
#include "report_test.moc"
