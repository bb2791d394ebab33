// With the built language files: a change of language keeps what the program set while it runs
// and forms it anew in the new language (status bar, cylinder count, update status), numbers and
// nouns agree, and every button of the three windows has a name a screen reader can say.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

#include "language/scramble.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/status_header.h"
#include "ui/translation/run_time_texts.h"
#include "ui/translation/text_properties.h"
#include "ui/update/update_page.h"
#include "ui/vacuum/sync_log_sheet.h"
#include "ui/widgets/numeric_gauge.h"
#include "windows.h"

namespace {

// Returns the label's text, or a placeholder such as "<no Label27>" when the window has no label
// of that name. A misspelt or removed label then fails the comparison with its own name in the
// message, instead of the helper following a null pointer.
QString labelText(QWidget* window, const char* name) {
    auto* l = window->findChild<QLabel*>(name);
    return l ? l->text() : "<no " + QString(name) + ">";
}

// Adds `entries` to the end of a built language file, as an older or hand-edited file may have
// them.
void appendToLanguageFile(const QString& path, const std::string& entries) {
    // Turns the stored bytes into text, adds the entries and stores the result again in the same
    // form. The whole file is held in memory before it is opened a second time for writing,
    // because that opening empties it. A failed QVERIFY leaves only this helper; the calling test
    // goes on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    std::string text = f.readAll().toStdString();
    f.close();
    // The same call with the same key serves both directions: here it makes the text readable, and
    // after the addition it brings it back to the stored form. Entries added without this step
    // would not be readable along with the rest.
    zk::language::scramble(text, zk::language::kLanguageKey);
    // The line break in front keeps the first added line apart from the file's last line, should
    // that one not end with a break.
    text += "\n" + entries;
    zk::language::scramble(text, zk::language::kLanguageKey);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), qint64(text.size()));
}

}  // namespace

// The tests build their own temporary folder and set of windows, so no language or message carries
// over from one to the next. Messages of the tester arrive in two ways: through the driver, which
// needs the main window shown and the device open and is therefore awaited, or directly through
// COMPUTE_RECEIVE, where the result is compared at once.
class RunTimeTextsTest : public QObject {
    Q_OBJECT

  private slots:
    // Before a version has arrived, Label27 shows a question that is translated like any other
    // text. Once the tester has sent its version, the label and the status text must come through
    // four language messages unchanged, while the selector follows them.
    void connectedTesterKeepsTheStatusBarThroughLanguageMessages() {
        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        ThreeWindows w(dir.path());
        w.driver.devices = {{"ZELKOR-II USB", "A1B2"}};
        QCOMPARE(labelText(&w.form1, "Label27"), QString("Softwareversion?"));
        w.form1.Translate(2);
        QCOMPARE(labelText(&w.form1, "Label27"), QString("Software version?"));
        w.form1.show();
        // The device opens some time after the window is shown. The next message is put into the
        // driver only once this has happened.
        QTRY_VERIFY_WITH_TIMEOUT(w.form1.state().deviceOpen, 2000);
        // The version and the date arrive on lines of their own and are joined after "Software
        // Version"; "#*#*" closes the message.
        w.driver.incoming = "*ON1\nV2.3\n01.01.2026\n#*#*";
        const QString version("Software Version V2.3 01.01.2026");
        QTRY_COMPARE_WITH_TIMEOUT(labelText(&w.form1, "Label27"), version, 2000);
        const QString status("ZELKOR-II USB    Serial No.: A1B2");
        auto* selector = w.form1.findChild<QComboBox*>("JvImageComboBox1");
        // Item 0 of the selector is German and item 1 English. "*JAP" also leads to item 1.
        for (const auto& [message, item] :
             {std::pair{"*ENG", 1}, {"*GER", 0}, {"*JAP", 1}, {"*ENG", 1}}) {
            w.driver.incoming = std::string(message) + "\n#*#*";
            QTRY_COMPARE_WITH_TIMEOUT(selector->currentIndex(), item, 2000);
            QCOMPARE(w.form1.statusHeader().statusText(), status);
            QCOMPARE(labelText(&w.form1, "Label27"), version);
        }
    }

    // 1 to 6 cylinders in both languages, chosen before or after the change of language; entering
    // the page again gives 4.
    // Every text the program sets while it runs, each in its running state: a language file
    // that names it does not overwrite it, and after every change of language it is the one
    // formed in the new language.
    void languageFileEntriesNeverOverwriteWhatTheProgramSetWhileItRuns() {
        // One run-time text: where it stands, how it is brought into its running state, and what
        // it must read in each language. An empty arrange means that nothing has to be done beyond
        // opening the windows and connecting the device.
        struct Row {
            const char* control;
            const char* property;
            std::function<void(ThreeWindows&)> arrange;
            QString german, english;
        };
        // Writes straight into a label of the main window, for texts whose content the row itself
        // supplies.
        const auto label = [](ThreeWindows& w, const char* name, const QString& text) {
            w.form1.findChild<QLabel*>(name)->setText(text);
        };
        // Formed from the version macros, so the expected text follows a new version number by
        // itself.
        const QString version =
            QString("zelkor2 %1.%2").arg(ZK_VERSION_MAJOR).arg(ZK_VERSION_MINOR);
        // Where both expected texts are equal, the content does not depend on the language, as
        // with a serial number or a customer's name. Where they differ, as in "6 Zylinder" and "6
        // cylinders", the text has to be formed again.
        const QList<Row> rows{
            {"JvNavPanelHeader1Caption",
             "Caption",
             {},
             "ZELKOR-II USB    Serial No.: A1B2",
             "ZELKOR-II USB    Serial No.: A1B2"},
            {"Label27", "Caption",
             [](ThreeWindows& w) {
                 // This message goes through the driver, so the row waits for the version to show
                 // before the next row is arranged.
                 w.driver.incoming = "*ON1\nV2.3\n01.01.2026\n#*#*";
                 QTRY_VERIFY_WITH_TIMEOUT(labelText(&w.form1, "Label27").contains("V2.3"), 2000);
             },
             "Software Version V2.3 01.01.2026", "Software Version V2.3 01.01.2026"},
            {"Label101", "Caption",
             [&](ThreeWindows& w) { label(w, "Label101", "Käfer 1303, B-AA 2"); },
             "Käfer 1303, B-AA 2", "Käfer 1303, B-AA 2"},
            {"Label102", "Caption", [&](ThreeWindows& w) { label(w, "Label102", "Grete Öhm"); },
             "Grete Öhm", "Grete Öhm"},
            {"makerLink", "Caption", {}, version, version},
            {"Label61", "Caption",
             [](ThreeWindows& w) {
                 // The page has to be entered before the button is pressed, since entering it sets
                 // the count to 4 and would undo the choice of 6.
                 w.form1.showPage(zk::Page::schliesswinkel, zk::Sheet::TabSheet8);
                 w.form1.findChild<QPushButton*>("Cylinder6")->click();
             },
             "6 Zylinder", "6 cylinders"},
            {"Label47", "Caption",
             [](ThreeWindows& w) {
                 w.form1.findChild<zk::ui::vacuum::SyncLogSheet*>()->setReady(true);
             },
             "READY!", "READY!"},
            {"Label22", "Caption",
             [](ThreeWindows& w) { w.form1.findChild<zk::ui::UpdatePage*>()->showSent(2); },
             "2 KBytes", "2 KBytes"},
            {"NumericGauge7", "Texts[3]", {}, "Kein Sensor", "No sensor"},
        };
        // A new run-time text needs its row here.
        for (const zk::ui::RunTimeText& t : zk::ui::runTimeTexts()) {
            // Control and property must both match, so a second run-time property on a control
            // already listed still asks for a row of its own.
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
                return QString(r.control) == t.control && QString(r.property) == t.property;
            });
            QVERIFY2(listed, t.control);
        }

        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        // The entries follow whatever window section the built file ends with, so they need their
        // own [Form1] heading to reach the main window. A line reads, for example,
        // "Label61.Caption = from the file", a text that no row expects.
        std::string entries = "[Form1]\n";
        for (const Row& r : rows)
            entries += std::string(r.control) + "." + r.property + " = from the file\n";
        for (const char* file : {"German.zlt", "English.zlt"})
            appendToLanguageFile(dir.path() + "/language/" + file, entries);
        ThreeWindows w(dir.path());
        w.driver.devices = {{"ZELKOR-II USB", "A1B2"}};
        w.form1.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.form1.state().deviceOpen, 2000);
        // Runs only after the device is open, because the row of Label27 depends on a message read
        // from the driver.
        for (const Row& r : rows)
            if (r.arrange) r.arrange(w);

        // Each language comes up twice, the second time over texts that the other language had
        // formed.
        for (int language : {2, 1, 2, 1}) {
            w.form1.Translate(language);
            for (const Row& r : rows) {
                QObject* control = w.form1.findChild<QObject*>(r.control);
                QVERIFY2(control, r.control);
                QCOMPARE(zk::ui::textProperty(control, r.property),
                         language == 1 ? r.german : r.english);
            }
        }
    }

    // For each count the button is pressed in German, the text is compared after the change to
    // English, pressed again there and compared after the way back. With n = 1 this gives "1
    // Zylinder", then "1 cylinder" without the plural ending, and "1 Zylinder" again.
    void cylinderCountAgreesWithItsNumberInBothLanguages() {
        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        ThreeWindows w(dir.path());
        w.form1.showPage(zk::Page::schliesswinkel, zk::Sheet::TabSheet8);
        const QStringList german{"1 Zylinder", "2 Zylinder", "3 Zylinder",
                                 "4 Zylinder", "5 Zylinder", "6 Zylinder"};
        const QStringList english{"1 cylinder",  "2 cylinders", "3 cylinders",
                                  "4 cylinders", "5 cylinders", "6 cylinders"};
        for (int n = 1; n <= 6; ++n) {
            w.form1.Translate(1);
            w.form1.findChild<QPushButton*>(QString("Cylinder%1").arg(n))->click();
            QCOMPARE(labelText(&w.form1, "Label61"), german[n - 1]);
            w.form1.Translate(2);
            QCOMPARE(labelText(&w.form1, "Label61"), english[n - 1]);
            w.form1.findChild<QPushButton*>(QString("Cylinder%1").arg(n))->click();
            QCOMPARE(labelText(&w.form1, "Label61"), english[n - 1]);
            w.form1.Translate(1);
            QCOMPARE(labelText(&w.form1, "Label61"), german[n - 1]);
        }
        // The loop leaves 6 cylinders chosen. Going to another page and back must give 4, worded
        // in the language now in force.
        w.form1.Translate(2);
        w.form1.showPage(zk::Page::info, zk::Sheet::TabSheet1);
        w.form1.showPage(zk::Page::schliesswinkel, zk::Sheet::TabSheet8);
        QCOMPARE(labelText(&w.form1, "Label61"), QString("4 cylinders"));
    }

    // Label22 shows either the amount sent or a status text, and a change of language must form
    // again whichever was shown last.
    void updateStatusLineIsFormedAgainInTheNewLanguage() {
        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        ThreeWindows w(dir.path());
        auto* page = w.form1.findChild<zk::ui::UpdatePage*>();
        QVERIFY(page);
        struct Case {
            int kbytes;
            const char* text;
        };
        // Only the amount 1 takes the singular: 0 gives "0 KBytes", 1 gives "1 KByte" and 2 gives
        // "2 KBytes". The wording is the same in both languages, so the check is that the number
        // and its noun survive the change.
        for (const Case& c :
             {Case{0, "0 KBytes"}, {1, "1 KByte"}, {2, "2 KBytes"}, {131, "131 KBytes"}}) {
            page->showSent(c.kbytes);
            for (int language : {2, 1}) {
                w.form1.Translate(language);
                QCOMPARE(labelText(&w.form1, "Label22"), QString(c.text));
            }
        }
        // The status is given by the number of the label that holds its text: 106 stands for
        // Label106. After a change of language Label22 must show that label's new text, not the
        // one it had when the status was set.
        page->showStatus(106);
        w.form1.Translate(2);
        QCOMPARE(labelText(&w.form1, "Label22"), labelText(&w.form1, "Label106"));
        QVERIFY(labelText(&w.form1, "Label22").startsWith("Ready to update"));
        w.form1.Translate(1);
        QVERIFY(labelText(&w.form1, "Label22").startsWith("Bereit zum Update"));
    }

    // The thermometer says "no sensor" in the language in force until the tester sends its own
    // status, which then stays as the tester worded it.
    void thermometerStatusIsTheTestersOnceItHasSentOne() {
        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        ThreeWindows w(dir.path());
        auto* gauge = w.form1.findChild<zk::ui::NumericGauge*>("NumericGauge7");
        w.form1.Translate(2);
        QCOMPARE(gauge->text(3), QString("No sensor"));
        // The 0 is followed by a status text, while a 1 in the same place is followed by a
        // reading, as in "*M12\n1\n215", which shows 21.5 °C.
        w.form1.COMPUTE_RECEIVE("*M12\n0\nSensor offen\n#*#*");
        QCOMPARE(gauge->text(3), QString("Sensor offen"));
        // Two changes end in English again, where "No sensor" would return if the tester's own
        // wording were not kept.
        w.form1.Translate(1);
        w.form1.Translate(2);
        QCOMPARE(gauge->text(3), QString("Sensor offen"));
    }

    // Every instrument writes its numbers with the separator of the language in force (a comma in
    // German, a point in English), the thermometer with "°C"; the oscilloscope's axis names an
    // unknown timebase in that language too, also when the language changes while it shows.
    void instrumentsTakeTheLanguagesDecimalSeparator() {
        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        ThreeWindows w(dir.path());
        // Gives the value a gauge shows with its unit, or a placeholder with the gauge's name if
        // there is none.
        const auto gauge = [&](const char* name) {
            auto* g = w.form1.findChild<zk::ui::NumericGauge*>(name);
            return g ? g->valueText() : "<no " + QString(name) + ">";
        };
        std::string sweep = "*M08\n9\n3\n240\n";  // timebase 9 is none the program knows
        // Each sample is two raw bytes, the high one first: 1 * 256 + 187 = 443. The loop adds as
        // many samples as the 240 in the message's head announces.
        for (int i = 0; i < 240; ++i) sweep += std::string{'\x01', '\xbb'};  // 443: 11.99 V
        struct Case {
            int language;
            const char* volts;
            const char* degrees;
            const char* dwell;
            const char* peak;
            const char* timebase;
        };
        const Case german{1, "13,35 V", "21,5 °C", "33,3 %", "11,99V", "Zeitbasis"};
        const Case english{2, "13.35 V", "21.5 °C", "33.3 %", "11.99V", "Timebase"};
        // German comes again at the end, so the separator is seen to change in both directions on
        // gauges that already show a value.
        for (const Case& c : {german, english, german}) {
            w.form1.Translate(c.language);
            for (int i = 0; i < 11; ++i) w.form1.COMPUTE_RECEIVE("*M07\n500\n#*#*");
            QCOMPARE(gauge("Series11"), QString(c.volts));
            w.form1.COMPUTE_RECEIVE("*M12\n1\n215\n#*#*");
            QCOMPARE(gauge("NumericGauge7"), QString(c.degrees));
            w.form1.COMPUTE_RECEIVE("*M10\n20\n20\n22\n40\n40\n41\n0\n#*#*");
            QCOMPARE(gauge("NumericGauge6"), QString(c.dwell));
            w.form1.COMPUTE_RECEIVE(sweep + "\n#*#*");
            QCOMPARE(labelText(&w.form1, "Label94"), QString(c.peak));
            QCOMPARE(labelText(&w.form1, "Label6"), QString(c.timebase));
        }
        // No message is sent between the change and the comparison: the axis text has to follow
        // from the language alone.
        w.form1.Translate(2);
        QCOMPARE(labelText(&w.form1, "Label6"), QString("Timebase"));
        // A known timebase, here without samples, replaces the word by its unit.
        w.form1.COMPUTE_RECEIVE("*M08\n2\n3\n0\n#*#*");
        QCOMPARE(labelText(&w.form1, "Label6"), QString("ms"));
    }

    // The fault codes can be selected and copied with the keyboard; there is no text cursor.
    void faultCodeListsCanBeCopied() {
        QTemporaryDir dir;
        ThreeWindows w(dir.path());
        w.form1.show();
        // Each list is filled here, so no tester and no language file is needed.
        for (const char* name : {"Memo7", "Memo9", "Memo5", "Memo12"}) {
            auto* list = w.form1.findChild<QPlainTextEdit*>(name);
            QVERIFY2(list, name);
            list->setPlainText("12 Lambda\n31 Drosselklappe");
            QVERIFY(list->isReadOnly());
            QCOMPARE(list->cursorWidth(), 0);
            QVERIFY(list->textInteractionFlags() & Qt::TextSelectableByMouse);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), QString("12 Lambda\n31 Drosselklappe"));
            // Everything is still selected at this point, so in a list that could be edited the
            // typed letter would replace the whole text.
            QTest::keyClick(list, Qt::Key_X);
            QCOMPARE(list->toPlainText(), QString("12 Lambda\n31 Drosselklappe"));
            // All lists hold the same text. Without clearing, a list that copies nothing would
            // pass on what the one before it left in the clipboard.
            QApplication::clipboard()->clear();
        }
    }

    // Every push button, check box and radio button of the three windows has a name, in both
    // languages; a button that shows only an icon is named by its tooltip.
    void everyButtonOfTheThreeWindowsHasAName() {
        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        ThreeWindows w(dir.path());
        for (int language : {1, 2}) {
            w.form1.Translate(language);
            QStringList unnamed;
            for (QWidget* window : w.all())
                for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                    // Other kinds of QAbstractButton, such as tool buttons, are not looked at.
                    if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QCheckBox*>(b) &&
                        !qobject_cast<QRadioButton*>(b))
                        continue;
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
                    // A button without an accessible interface counts as unnamed, and so does one
                    // whose name is only blanks. The names are collected first, so a failure lists
                    // all of them for that language.
                    if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                        unnamed << window->objectName() + "/" + b->objectName();
                }
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        }
        // The loop ends with language 2, hence the English name.
        auto* choose = w.form1.findChild<QPushButton*>("JvXPButton4");
        QCOMPARE(QAccessible::queryAccessibleInterface(choose)->text(QAccessible::Name),
                 QString("Choose update file"));
    }
};

// The test class with its Q_OBJECT stands in this source file, so the generated moc code is
// included after it.
ZK_QTEST_MAIN(RunTimeTextsTest)
#include "run_time_texts_test.moc"
