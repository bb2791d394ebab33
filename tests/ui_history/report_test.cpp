// The workshop report read back from its PDF file: the vehicle, the before and after deviations,
// the tolerance verdicts, the fault codes, the kept readings and the pictures, in German and in
// English, with the texts of the built language files.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "history/report_files.h"
#include "report_texts.h"
#include "tests/support/qtest_main.h"
#include "ui/history/before_after_page.h"
#include "ui/history/history_texts.h"
#include "ui/history/report_layout.h"

using namespace zk::history;
using namespace zk::ui::history;

namespace {

// Builds one kept state on the fixture's day. d1 and d2 are the deviations of the first two
// channels, and each vacuum is 250 plus its deviation, so 12 and -13 give readings of 262 and 237.
// The remaining channels keep their defaults, which the report prints as "aus"; a test that needs
// a third or fourth channel sets it afterwards.
Dated<KeptState> state(QTime at, int d1, int d2, int rpm, bool automatic = false) {
    KeptState s;
    s.rpm = rpm;
    // A reference of 0 stands for the middle of the active channels. Other values count channels
    // from 1, so 4 is "Kanal 4", while the channels array counts from 0.
    s.referenceChannel = 0;
    // With a tolerance of 5, the "before" values 12 and -13 fall outside and the "after" values 1
    // and -2 inside, so one report holds both kinds of result.
    s.toleranceMbar = 5;
    s.automatic = automatic;
    s.channels[0] = {true, 250 + d1, d1};
    s.channels[1] = {true, 250 + d2, d2};
    return {QDateTime(QDate(2026, 3, 17), at), s};
}

// Builds the complete input that the tests start from and then alter. It also writes two picture
// files below the given folder, so the caller passes a temporary directory and keeps it alive
// while the report is made.
ReportInput fixture(const QString& folder) {
    ReportInput in;
    in.workshop = {"Zweirad Kowalski", "Hafenstraße 12", "28195 Bremen"};
    in.made = QDateTime(QDate(2026, 3, 17), QTime(10, 15));
    in.vehicle = {true,  "Moto Guzzi V7 III", "ZGUKDA0099", "2019",
                  "rot", "Jana Kowalski",     "HB-JK 77"};
    in.visit.day = QDate(2026, 3, 17);
    // The first day lies before the visit's day so that the heading has to print a range,
    // 16.03.2026 – 17.03.2026, and not a single date.
    in.visit.firstDay = QDate(2026, 3, 16);
    // The first note comes out beside the odometer label. The second holds a line break, so a note
    // of several lines passes through the layout as well.
    in.notes = {"23.456 km", "Zündkerzen erneuert\nVergaser synchronisiert", "Reifen bald"};
    in.visit.before = state(QTime(9, 0), 12, -13, 1140);
    // The automatic flag is set on this state only; it is what the English report words as "(kept
    // at READY!)".
    in.visit.after = state(QTime(9, 40), 1, -2, 1260, true);
    // state() stamps its result with the fixture's day, so only its value is taken here and paired
    // with the date of the earlier visit.
    in.visit.previous = {QDateTime(QDate(2025, 9, 2), QTime(16, 0)),
                         state(QTime(16, 0), 3, -3, 1200).value};
    // One list has two entries and the other has none. The empty one must still be printed, as
    // "keine Einträge" under its own title, because a cleared memory is a result too.
    in.visit.faults = {{QDateTime(QDate(2026, 3, 17), QTime(9, 10)),
                        {FaultList::MotronicRead, {"P0301 Zylinder 1", "P0171"}}},
                       {QDateTime(QDate(2026, 3, 17), QTime(9, 12)), {FaultList::AbsClear, {}}}};
    // The voltage is kept with a decimal comma, and the report must turn it into 13.8 for English.
    // The second reading has no unit and is printed against its scale, as "42 von 100".
    in.visit.readings = {
        {QDateTime(QDate(2026, 3, 17), QTime(9, 50)), {"voltmeter", "13,8", "V", {}}},
        {QDateTime(QDate(2026, 3, 17), QTime(9, 55)), {"brake-fluid", "42", "", "Beobachten"}}};
    QDir(folder).mkpath("Picture");
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    photo.save(folder + "/Picture/2026-03-17-09-20.jpg", "JPG", 90);
    // This file is named like a picture of the same day but holds plain text. It must stay in the
    // list with a null thumbnail, so that the report prints its name and says that it cannot be
    // read.
    QFile junk(folder + "/Picture/2026-03-17-09-21.jpg");
    junk.open(QIODevice::WriteOnly);
    junk.write("not a picture");
    // Closing flushes the buffered bytes to disk before the folder is read again below.
    junk.close();
    in.pictures = loadPictures(picturesOfDay(folder, in.visit.day));
    return in;
}

}  // namespace

// Each test builds its own input in its own temporary directory, so the tests share no files and
// can run in any order. Those that read text back from the PDF are skipped without pdftotext; the
// ones about file names and failed writes run regardless. Since the Q_OBJECT class is defined in a
// .cpp file, the generated .moc must be included after it.
class ReportTest : public QObject {
    Q_OBJECT

  private slots:
    void reportTextShowsTheVisitInEachLanguage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("words");
        // These words do not depend on the language: names, signed deviations, engine speeds,
        // fault codes, the date format and the file name of the unreadable picture. A word that
        // gets translated belongs in the rows below.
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
                                 "17.03.2026",
                                 "2026-03-17-09-21.jpg"};
        // "Seite 1 von" stops before the total, so the row stays valid when the layout needs more
        // or fewer pages.
        QTest::newRow("German") << "German.zlt"
                                << (common +
                                    QStringList{"Werkstattbericht", "Kanal 1", "nicht eingehalten",
                                                "Motronic Fehlercodes gelesen",
                                                "ABS Fehlerspeicher gelöscht", "keine Einträge",
                                                "Voltmeter", "Bild nicht lesbar", "Seite 1 von",
                                                "Letzter Besuch 02.09.2025", "13,8 V", "42 von 100",
                                                "Besuch: 16.03.2026 – 17.03.2026", "mbar",
                                                "Kilometerstand", "23.456 km", "Zündkerzen",
                                                "Unterschrift", "Ort, Datum"});
        QTest::newRow("English") << "English.zlt"
                                 << (common + QStringList{"Workshop report", "Channel 1", "not met",
                                                          "Motronic fault codes read",
                                                          "ABS fault memory cleared", "no entries",
                                                          "Picture cannot be read", "Page 1 of",
                                                          "(kept at READY!)", "Last visit",
                                                          "13.8 V", "42 of 100",
                                                          "Visit: 16.03.2026 – 17.03.2026", "mbar",
                                                          "Odometer reading", "Signature"});
    }
    // Runs once per language row. It writes the report with the texts of that language file,
    // extracts the text of the PDF and looks for each expected word, then for words that must not
    // appear.
    void reportTextShowsTheVisitInEachLanguage() {
        QFETCH(QString, file);
        QFETCH(QStringList, words);
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        const auto texts = zk::test::historyTextsOf(file);
        // Stops early if the language file was not found or hardly read; otherwise the failure
        // would show up later as a confusing list of missing words.
        QVERIFY2(texts.size() > 40, qPrintable(file));
        QTemporaryDir dir;
        const ReportInput in = fixture(dir.path());
        QCOMPARE(int(in.pictures.size()), 2);
        // Pictures come in the order of their time, so index 1 is the text file of 09:21. Without
        // a null thumbnail here the words about an unreadable picture would not be tested.
        QVERIFY(in.pictures[1].thumbnail.isNull());
        const QString pdf = dir.filePath("report.pdf");
        const QString error =
            writeReportPdf(pdf, in, [&](const char* n) { return texts.value(n); });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString text = zk::test::pdfText(pdf);
        for (const QString& w : words) QVERIFY2(text.contains(w), qPrintable(w + "\n" + text));
        // The comparison is case-sensitive, so "mBar" does not hit the correct "mbar". The second
        // word is the voltage with the other language's decimal mark, which would show that a kept
        // value was printed unconverted.
        for (const char* never : {"mBar", file == "English.zlt" ? "13,8" : "13.8"})
            QVERIFY2(!text.contains(never), qPrintable(QString(never) + "\n" + text));
    }

    // A row per channel: its name, before's vacuum and deviation, after's vacuum and deviation,
    // in that order, each deviation with its sign; and the reference of each state.
    void theTableHasEachValueInItsColumnWithItsSign() {
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        ReportInput in = fixture(dir.path());
        // The third channel is active only before and the fourth only after, so each state has a
        // channel that the other lacks. Both rows must appear, with "aus" in the two columns of
        // the missing side.
        in.visit.before->value.channels[2] = {true, 230, -7};
        in.visit.before->value.referenceChannel = 0;
        in.visit.after->value.referenceChannel = 4;
        in.visit.after->value.channels[3] = {true, 249, 0};
        const QString pdf = dir.filePath("table.pdf");
        // historyText without a translator object yields the German texts, which is why the
        // patterns below are German.
        QVERIFY(writeReportPdf(pdf, in, [](const char* n) {
                    return historyText(nullptr, n);
                }).isEmpty());
        const QString text = zk::test::pdfText(pdf);
        // One pattern covers a whole row, so swapped columns fail even when each number is
        // somewhere on the page. \s+ accepts whatever spacing the extraction puts between columns.
        // The closing \s ends the last number, so +1 cannot match the start of +12. A deviation of
        // 0 carries no sign.
        const char* rows[] = {
            R"(Kanal 1\s+262\s+\+12\s+251\s+\+1\s)",       R"(Kanal 2\s+237\s+-13\s+248\s+-2\s)",
            R"(Kanal 3\s+230\s+-7\s+aus\s+aus\s)",         R"(Kanal 4\s+aus\s+aus\s+249\s+0\s)",
            R"(Bezug\s+Vorher: Mitte der aktiven Kanäle)", R"(Nachher: Kanal 4)",
        };
        for (const char* row : rows)
            QVERIFY2(QRegularExpression(row).match(text).hasMatch(),
                     qPrintable(QString(row) + "\n" + text));
    }

    // With the screw layout known, a row per screw: its name and sides, the difference before
    // and after with its sign and decimal comma, and whether the after is within the tolerance.
    void theScrewTableHasEachScrewsDifferenceBeforeAndAfter() {
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        ReportInput in = fixture(dir.path());
        // The fixture has no kept screws, so this first report shows that the screw table is left
        // out when the layout is unknown.
        const QString plain = dir.filePath("plain.pdf");
        QVERIFY(writeReportPdf(plain, in, [](const char* n) {
                    return historyText(nullptr, n);
                }).isEmpty());
        QVERIFY2(!zk::test::pdfText(plain).contains("(1 gegen 2)"), "no layout, no screw table");
        in.visit.before->value.channels[2] = {true, 243, -7};
        in.visit.before->value.channels[3] = {true, 250, 0};
        // A reference, not a copy: the changes below go straight into the input of the report.
        KeptState& after = in.visit.after->value;
        // Channel 2 keeps its 248 from the fixture. Screw A is then 262 - 237 = +25 before and 257
        // - 248 = +9 after, beyond the tolerance of 5. Screw B is 243 - 250 = -7 before and 252 -
        // 250 = +2 after.
        after.channels[0] = {true, 257, 7};
        after.channels[2] = {true, 252, 2};
        after.channels[3] = {true, 250, 0};
        // The screws are worked out from the state passed in, so this has to follow the channel
        // values above. Only the "after" gets screws; the differences before are still expected in
        // the table.
        after.screws = keptScrewsOf(zk::guide::linkedFourLayout(), after);
        const QString pdf = dir.filePath("screws.pdf");
        QVERIFY(writeReportPdf(pdf, in, [](const char* n) {
                    return historyText(nullptr, n);
                }).isEmpty());
        const QString text = zk::test::pdfText(pdf);
        // Screw C compares the means of two pairs. Before: (262 + 237) / 2 - (243 + 250) / 2 =
        // 249.5 - 246.5 = +3. After: 252.5 - 251 = +1.5, printed with a comma. The verdict goes by
        // the "after" alone, so B is met although it began at -7.
        const char* rows[] = {
            R"(A \(1 gegen 2\)\s+\+25\s+\+9\s+nicht eingehalten)",
            R"(B \(3 gegen 4\)\s+-7\s+\+2\s+eingehalten)",
            R"(C \(1\+2 gegen 3\+4\)\s+\+3\s+\+1,5\s+eingehalten)",
        };
        for (const char* row : rows)
            QVERIFY2(QRegularExpression(row).match(text).hasMatch(),
                     qPrintable(QString(row) + "\n" + text));
        // The sides in the words of the guide's panel, in English too.
        const auto english = zk::test::historyTextsOf("English.zlt");
        const QString pdfEnglish = dir.filePath("screws-en.pdf");
        QVERIFY(writeReportPdf(pdfEnglish, in, [&](const char* n) {
                    return english.value(n);
                }).isEmpty());
        const QString textEnglish = zk::test::pdfText(pdfEnglish);
        QVERIFY2(textEnglish.contains("C (1+2 against 3+4)"), qPrintable(textEnglish));
    }

    // The title and a workshop name of 60 characters share no spot of the rendered page.
    void aLongWorkshopNameRunsUnderNothing() {
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        ReportInput in = fixture(dir.path());
        in.workshop = {"Zweiradwerkstatt Kowalski und Söhne Meisterbetrieb Hafenstra",
                       "Hafenstraße 12", "28195 Bremen"};
        // Guards the test's own data: a shorter name might fit beside the title and prove nothing.
        QCOMPARE(in.workshop.first().size(), 60);
        const QString pdf = dir.filePath("header.pdf");
        QVERIFY(writeReportPdf(pdf, in, [](const char* n) {
                    return historyText(nullptr, n);
                }).isEmpty());
        // Plain text cannot show an overlap, so this test works with the box of each word on the
        // page. Page numbers start at 0 here.
        const auto words = zk::test::pdfWords(pdf);
        QList<QRectF> title, name;
        const QStringList nameWords = in.workshop.first().split(' ');
        for (const auto& w : words) {
            if (w.page != 0) continue;
            if (w.text == "Werkstattbericht") title << w.box;
            // Words are matched by text alone, and one word of the name also occurs in the
            // owner's. More boxes than words are therefore acceptable below, but fewer would mean
            // that part of the name is missing.
            if (nameWords.contains(w.text)) name << w.box;
        }
        QCOMPARE(title.size(), 1);
        QVERIFY(name.size() >= nameWords.size());
        // intersects() needs a shared area, so boxes that merely touch along an edge pass.
        for (const QRectF& n : name)
            QVERIFY2(!n.intersects(title.first()), "the workshop name runs under the title");
        // Nor does it run into the dates on the right.
        for (const auto& w : words)
            if (w.page == 0 && w.text == "17.03.2026")
                for (const QRectF& n : name) QVERIFY(!n.intersects(w.box));
    }

    // A long model, owner or VIN wraps inside its column, and its row grows so the wrapped lines
    // are printed whole, over no other row; a word longer than its column is broken, not cut.
    void longVehicleLinesArePrintedWhole() {
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        ReportInput in = fixture(dir.path());
        in.vehicle.model = "Moto Guzzi V85 TT Travel Centenario Sonderedition mit Koffern";
        in.vehicle.owner = "Jana Kowalski-Brandenburger und Hans-Dieter Meyer-Lüdenscheidt GbR";
        // 46 characters without a space, so there is nowhere to wrap and the layout has to break
        // the word itself. The other three values can wrap at their spaces.
        in.vehicle.vin = "ZGUKDA0099ERSATZRAHMENWERKSTATTNUMMER123456789";
        in.vehicle.colour = "Rosso Mandello Metallic mit Zierstreifen in Gold und Schwarz";
        const QString pdf = dir.filePath("vehicle.pdf");
        QVERIFY(writeReportPdf(pdf, in, [](const char* n) {
                    return historyText(nullptr, n);
                }).isEmpty());
        // The words above the next heading: the header and the vehicle's table.
        QList<zk::test::PdfWord> words;
        // Coordinates grow downwards, so the smallest top is the first such heading. The start
        // value lies below any page, which leaves all words of the first page in if the heading is
        // not there.
        double next = 1e9;
        for (const auto& w : zk::test::pdfWords(pdf))
            if (w.page == 0 && w.text == "Synchronisation") next = std::min(next, w.box.top());
        for (const auto& w : zk::test::pdfWords(pdf))
            if (w.page == 0 && w.box.bottom() < next) words << w;
        QString text;
        // Fonts may join letters, and the extraction then returns a ligature such as the ff in
        // "Koffern". The KC form splits it into plain letters again. The space after each word
        // lets the search below demand the end of a word, so a piece broken off early does not
        // count.
        for (const auto& w : words) text += w.text.normalized(QString::NormalizationForm_KC) + ' ';
        for (const QString& line : {in.vehicle.model, in.vehicle.owner, in.vehicle.colour})
            for (const QString& word : line.split(' '))
                QVERIFY2(text.contains(word + ' '), qPrintable(word + "\n" + text));
        // Joins the broken pieces in the order they are read. Words of up to three characters are
        // left out because a short one such as "12" also occurs inside the number. The equality
        // then shows that no character was lost, repeated or moved.
        QString vin;
        for (const auto& w : words)
            if (in.vehicle.vin.contains(w.text) && w.text.size() > 3) vin += w.text;
        QCOMPARE(vin, in.vehicle.vin);
        // 15 mm are about 42.5 points, so the text area ends near 552.8; the check below allows
        // one point more for rounding.
        const double right = 595.3 - 15 / 25.4 * 72;  // A4 less the right margin, points
        for (const auto& a : words) {
            QVERIFY2(a.box.right() <= right + 1, qPrintable(a.text));
            // Compares each word with each other one; the addresses tell a word from itself, since
            // the same text may occur twice. One box is shrunk by half a point on every side, so
            // neighbours that just touch are not taken for an overlap.
            for (const auto& b : words)
                if (&a != &b)
                    QVERIFY2(!a.box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b.box),
                             qPrintable(a.text + " / " + b.text));
        }
        // The row below the model's starts below its last line.
        double modelBottom = 0, vinTop = 1e9;
        // "Koffern" is the last word of the model and so marks its lowest line. The label of the
        // next row is accepted in either wording. A modelBottom still at 0 means that the last
        // word was never printed.
        for (const auto& w : words) {
            if (w.text.normalized(QString::NormalizationForm_KC) == "Koffern")
                modelBottom = w.box.bottom();
            if (w.text == "Fahrgestellnummer" || w.text == "VIN") vinTop = w.box.top();
        }
        QVERIFY2(modelBottom > 0 && vinTop > modelBottom, qPrintable(text));
    }

    // The before/after page and the report name a visit's days alike, in the calendar's order,
    // also when the clock was set back between the "before" and the "after".
    void theVisitsDaysReadAlikeOnThePageAndInTheReport() {
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        struct Case {
            const char* what;
            QDate beforeDay, afterDay;
            QString days;
        };
        // In the first case the "after" carries an earlier date than the "before", yet the 10th
        // must be named ahead of the 14th. The second case is the ordinary order, which must not
        // be turned round.
        const Case cases[] = {
            {"clock set back", QDate(2026, 12, 14), QDate(2026, 12, 10), "10.12.2026 – 14.12.2026"},
            {"kept overnight", QDate(2026, 12, 13), QDate(2026, 12, 14), "13.12.2026 – 14.12.2026"},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            ReportInput in = fixture(dir.path());
            in.made = QDateTime(QDate(2026, 12, 15), QTime(8, 0));
            // The states are stored as JSON, as in a real journal, and in the order in which they
            // were kept, not in the order of their dates.
            const std::vector<Entry> journal{{kJournalVersion, QDateTime(c.beforeDay, QTime(16, 0)),
                                              EntryKind::Before, toJson(in.visit.before->value)},
                                             {kJournalVersion, QDateTime(c.afterDay, QTime(9, 0)),
                                              EntryKind::After, toJson(in.visit.after->value)}};
            // Replaces the fixture's whole visit, its days included, so the range comes from the
            // journal. The states had to be copied into the journal before this.
            in.visit = latestVisit(journal);
            BeforeAfterPage page;
            page.showVisit(in.visit);
            // The spaces after the days end the range, so a longer text that merely begins alike
            // does not pass.
            QVERIFY2(page.summary()->text().startsWith(c.days + "   "),
                     qPrintable(QString(c.what) + ": " + page.summary()->text()));
            const QString pdf = dir.filePath("days.pdf");
            QVERIFY(writeReportPdf(pdf, in, [](const char* n) {
                        return historyText(nullptr, n);
                    }).isEmpty());
            const QString text = zk::test::pdfText(pdf);
            QVERIFY2(text.contains("Besuch: " + c.days), qPrintable(QString(c.what) + "\n" + text));
        }
    }

    // Every page carries the registration and the date, so a loose page finds its vehicle.
    void everyPageNamesTheVehicleAndTheDate() {
        if (!zk::test::havePdfToText()) QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        ReportInput in = fixture(dir.path());
        // Adds to the two lines already there, which makes the list too long for one page.
        for (int i = 0; i < 120; ++i) in.visit.faults.front().value.lines << QString("P%1").arg(i);
        const QString pdf = dir.filePath("pages.pdf");
        QVERIFY(writeReportPdf(pdf, in, [](const char* n) {
                    return historyText(nullptr, n);
                }).isEmpty());
        // pdftotext closes each page with a form feed, so splitting leaves an empty piece at the
        // end, which is dropped.
        const QStringList pages = zk::test::pdfText(pdf).split('\f', Qt::SkipEmptyParts);
        int counted = 0;
        for (const QString& page : pages) {
            if (page.trimmed().isEmpty()) continue;
            ++counted;
            QVERIFY2(page.contains("HB-JK 77 · 17.03.2026"), qPrintable(page));
        }
        // With a single page the loop would say nothing about following pages. This also ensures
        // that the list is not empty before last() is called.
        QVERIFY(counted >= 2);
        QVERIFY(pages.last().contains("Unterschrift"));
    }

    // Checks that the list is neither cut at its start nor at its end, and that each page states
    // its own number and the same total, for example "Seite 2 von 3". The total must thus be known
    // when the first page is finished.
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

    void aReportIsNeverWrittenOverAnEarlierOne() {
        QTemporaryDir dir;
        // The 59 seconds show that the name drops the seconds and does not round up to 09-08.
        const QDateTime made(QDate(2026, 3, 17), QTime(9, 7, 59));
        // Has to come first: claiming a name does not create the folder, as the last check of this
        // test shows.
        QVERIFY(makeReportFolder(dir.path()));
        QStringList names;
        // Nothing is written between the calls, so claiming alone must already occupy the name for
        // the next call to move on.
        for (int i = 0; i < 3; ++i)
            names << QFileInfo(claimReportPath(dir.path(), made)).fileName();
        QCOMPARE(names, (QStringList{"2026-03-17-09-07.pdf", "2026-03-17-09-07-2.pdf",
                                     "2026-03-17-09-07-3.pdf"}));
        // The next free name once all are taken is none, never an earlier one.
        for (int n = 4; n <= kReportNameTries; ++n) {
            // The loop above took the plain name, -2 and -3. Filling -4 up to the limit uses up
            // all the names of this minute.
            QFile taken(dir.filePath(QString("Report/2026-03-17-09-07-%1.pdf").arg(n)));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        QVERIFY(claimReportPath(dir.path(), made).isEmpty());
        // A dangling link is a taken name: the report never lands where it points.
        const QDateTime later = made.addSecs(60);
        // QFile::exists() follows links and reports false for a dangling one, so a check by that
        // call alone would consider this name free.
        QVERIFY(QFile::link(dir.filePath("elsewhere.pdf"),
                            dir.filePath("Report/2026-03-17-09-08.pdf")));
        QCOMPARE(QFileInfo(claimReportPath(dir.path(), later)).fileName(),
                 QString("2026-03-17-09-08-2.pdf"));
        QVERIFY(!QFile::exists(dir.filePath("elsewhere.pdf")));
        QVERIFY(claimReportPath(dir.filePath("gone"), later).isEmpty());
    }

    // A report cut short (the file size limit reached while its pages are written) leaves no file
    // and gives its name back: the next report of that minute takes the first name.
    void aReportCutShortGivesItsNameBack() {
        QTemporaryDir dir;
        // Built before the limit is lowered, because the limit applies to the whole process and
        // would hit the picture files too.
        const ReportInput in = fixture(dir.path());
        const auto text = [](const char* n) { return historyText(nullptr, n); };
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // By default this signal ends the process. Once it is ignored, a write beyond the limit
        // fails with an error that the report code can return.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        const rlimit small{4096, limit.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const WrittenReport cut = writeNewReport(dir.path(), in, text);
        // Restored before the first check on the result, since a failing check leaves the function
        // at once and later tests would inherit the limit.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldSignal);
        QVERIFY(!cut.error.isEmpty());
        const QDir reports(dir.filePath("Report"));
        // Hidden files are listed too, so a leftover temporary file would also be noticed.
        QCOMPARE(reports.entryList(QDir::Files | QDir::Hidden), QStringList());
        const WrittenReport whole = writeNewReport(dir.path(), in, text);
        QVERIFY2(whole.error.isEmpty(), qPrintable(whole.error));
        QCOMPARE(whole.path, reports.filePath("2026-03-17-10-15.pdf"));
        // Shows that a whole report really exceeds the 4096 bytes, so the first attempt was bound
        // to run into the limit.
        QVERIFY(QFileInfo(whole.path).size() > 4096);
    }

    // writeReportPdf does not create a missing folder; it returns an error text. The wording does
    // not matter here, so each text is simply its own key.
    void aReportThatCannotBeWrittenLeavesNoFile() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("missing-folder/report.pdf");
        const QString error =
            writeReportPdf(pdf, fixture(dir.path()), [](const char* n) { return QString(n); });
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(pdf));
    }
};

ZK_QTEST_MAIN(ReportTest)
#include "report_test.moc"
