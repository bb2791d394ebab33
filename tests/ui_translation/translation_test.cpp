// Translate on the three windows: a small document applied (nested properties, list items, line
// breaks, unknown names, any letter case), the missing file, the tester's language messages, the
// copied texts and the vehicle tree.
#include <qcustomplot.h>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "language/scramble.h"
#include "tests/support/qtest_main.h"
#include "ui/widgets/circular_gauge.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/numeric_gauge.h"
#include "windows.h"

namespace {

// Stores a readable document the way the program expects to find it: in the folder "language" and
// scrambled with the language key. The text is taken by value because scrambling changes it in
// place. An existing file of that name is replaced.
void writeLanguageFile(const QString& applicationFolder, const QString& name, std::string text) {
    QDir(applicationFolder).mkpath("language");
    zk::language::scramble(text, zk::language::kLanguageKey);
    QFile f(applicationFolder + "/language/" + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
}

// Looks for a label first and then for a button of that name. If there is neither, the placeholder
// carries the name into the failure message.
QString text(QWidget* window, const char* name) {
    if (auto* l = window->findChild<QLabel*>(name)) return l->text();
    if (auto* b = window->findChild<QAbstractButton*>(name)) return b->text();
    return "<no " + QString(name) + ">";
}

// Returns the first message box below the window that is visible, or null. Hidden boxes are passed
// over, since a closed one may still be a child of the window.
QMessageBox* messageBox(QWidget* window) {
    for (auto* box : window->findChildren<QMessageBox*>())
        if (box->isVisible()) return box;
    return nullptr;
}

}  // namespace

// Most tests write a small document into a temporary folder, open the windows on that folder and
// call Translate(2), which reads English.zlt from it. Texts the document does not name keep what
// they showed before, so a few lines are enough for each case.
class TranslationTest : public QObject {
    Q_OBJECT

  private slots:
    void appliesADocumentToAllThreeWindows() {
        QTemporaryDir dir;
        // Mixes entries that must work with entries that must be passed over. "[form1]" and
        // "LABEL42.caption" differ from the real names only in letter case. The doubled backslash
        // puts a backslash and an n into the document, which become a line break in the label. The
        // item 7 of a shorter list, the unknown control, the unknown property and the unknown
        // window must all be skipped without a message.
        writeLanguageFile(dir.path(), "English.zlt",
                          "[form1]\n"
                          "LABEL42.caption = Fix a throttle first\\n(keys 1 to 4)\n"
                          "Chart2.BottomAxis.Title = Channel\n"
                          "JvImageComboBox1.Items[0] = German\n"
                          "JvImageComboBox1.Items[7] = beyond the list\n"
                          "Label71.Caption = <b>not bold</b>\n"
                          "SpinEdit1.Hint = Line width\n"
                          "SpinEdit4_caption.Caption = Width\n"
                          "msgLampOff.Caption = dark\n"
                          "NoSuchControl.Caption = ignored\n"
                          "JvXPButton30.Colour = ignored\n"
                          "[Form2]\nCaption = Vehicle data\nLabel1.Caption = Model\n"
                          "[Form3]\nVideoSource.Caption = Video source\n"
                          "[Form9]\nLabel1.Caption = no such window\n");
        ThreeWindows w(dir.path());
        w.form1.Translate(2);
        QCOMPARE(w.form1.languageSuffix(), QString("-en"));
        QCOMPARE(text(&w.form1, "Label42"), QString("Fix a throttle first\n(keys 1 to 4)"));
        QCOMPARE(w.form1.findChild<QCustomPlot*>("Chart2")->xAxis->label(), QString("Channel"));
        auto* selector = w.form1.findChild<QComboBox*>("JvImageComboBox1");
        QCOMPARE(selector->itemText(0), QString("German"));
        // The entry for item 7 has neither lengthened the list nor disturbed its two items.
        QCOMPARE(selector->count(), 2);
        auto* markup = w.form1.findChild<QLabel*>("Label71");
        QCOMPARE(markup->text(), QString("<b>not bold</b>"));
        // A text from a language file is shown as it stands, so the tags appear as characters and
        // are not read as formatting.
        QCOMPARE(markup->textFormat(), Qt::PlainText);
        // A hint serves twice: as the tooltip and as the name a screen reader says.
        QCOMPARE(w.form1.findChild<QWidget*>("SpinEdit1")->toolTip(), QString("Line width"));
        QCOMPARE(w.form1.findChild<QWidget*>("SpinEdit1")->accessibleName(), QString("Line width"));
        // A box without a text of its own is announced by its caption, in the new language.
        QAccessibleInterface* width =
            QAccessible::queryAccessibleInterface(w.form1.findChild<QWidget*>("SpinEdit4"));
        QCOMPARE(width->text(QAccessible::Name), QString("Width"));
        // The lamp takes its description from the hidden label msgLampOff, so translating that
        // label must reach the lamp too.
        QCOMPARE(w.form1.findChild<zk::ui::Lamp*>("JvLED3")->accessibleDescription(),
                 QString("dark"));
        // The document names this button only with an unknown property, so its caption stays the
        // German design text.
        QCOMPARE(text(&w.form1, "JvXPButton30"), QString("Hilfe"));
        QCOMPARE(w.form2->windowTitle(), QString("Vehicle data"));
        QCOMPARE(text(w.form2, "Label1"), QString("Model"));
        QCOMPARE(text(w.form3, "VideoSource"), QString("Video source"));
        QVERIFY(!messageBox(&w.form1));
    }

    // The language counts as changed even if its file cannot be read: the captions stay, but the
    // suffix turns to "-en". A number that belongs to no language leaves the suffix alone.
    void missingFileIsToldWithItsFullPathAndTheHelpLanguageStillFollows() {
        QTemporaryDir dir;
        ThreeWindows w(dir.path());
        // Kept from before the call, to compare with the caption after the failed translation.
        const QString help = text(&w.form1, "JvXPButton30");
        w.form1.Translate(2);
        QMessageBox* box = messageBox(&w.form1);
        QVERIFY(box);
        QCOMPARE(box->text(), "File not found: " +
                                  QDir::toNativeSeparators(dir.path() + "/language/English.zlt"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        box->close();
        // The first box has to be gone before the next call, or messageBox could return it in
        // place of the second one.
        QTRY_VERIFY(!messageBox(&w.form1));
        QCOMPARE(w.form1.languageSuffix(), QString("-en"));
        QCOMPARE(text(&w.form1, "JvXPButton30"), help);

        // The message therefore ends after the colon, and the suffix keeps the value of the call
        // before.
        w.form1.Translate(3);  // no such language: no file name at all
        QVERIFY(messageBox(&w.form1));
        QCOMPARE(messageBox(&w.form1)->text(), QString("File not found: "));
        QCOMPARE(w.form1.languageSuffix(), QString("-en"));
    }

    void testerLanguageMessagesSwitchTheLanguageAndMoveTheSelector() {
        QTemporaryDir dir;
        writeLanguageFile(dir.path(), "English.zlt", "[Form1]\nJvXPButton30.Caption = Help\n");
        writeLanguageFile(dir.path(), "German.zlt", "[Form1]\nJvXPButton30.Caption = Hilfe\n");
        ThreeWindows w(dir.path());
        auto* selector = w.form1.findChild<QComboBox*>("JvImageComboBox1");
        // Qt emits activated when a user picks an item, not when the program sets the index. A
        // count of 0 at the end shows that the messages moved the selector without passing for a
        // user's choice.
        QSignalSpy chosen(selector, &QComboBox::activated);
        // "*JAP" gives English. The repeated "*ENG" covers a message that names the language
        // already in force.
        for (const auto& [message, item, caption, suffix] : {std::tuple{"*JAP", 1, "Help", "-en"},
                                                             {"*GER", 0, "Hilfe", "-de"},
                                                             {"*ENG", 1, "Help", "-en"},
                                                             {"*ENG", 1, "Help", "-en"}}) {
            w.form1.COMPUTE_RECEIVE(message);
            QCOMPARE(selector->currentIndex(), item);
            QCOMPARE(text(&w.form1, "JvXPButton30"), QString(caption));
            QCOMPARE(w.form1.languageSuffix(), QString(suffix));
        }
        QCOMPARE(chosen.count(), 0);
        // The user's choice translates as well.
        selector->setCurrentIndex(0);
        // Setting the index does not emit the signal, so the test emits it as a user's click
        // would. The caption was "Help" before and must now be "Hilfe".
        emit selector->activated(0);
        QCOMPARE(text(&w.form1, "JvXPButton30"), QString("Hilfe"));
    }

    void copiedTextsFollowTheirMasters() {
        QTemporaryDir dir;
        // Names only the masters. The texts expected on the other controls below can come only
        // from the copying after the file has been applied.
        writeLanguageFile(dir.path(), "English.zlt",
                          "[Form1]\n"
                          "JvXPButton8.Caption = Screenshot!\n"
                          "JvXPButton91.Caption = Photo\n"
                          "JvXPButton9.Caption = Film\n"
                          "Image12.Hint = Save the window\n"
                          "Image15.Hint = Save a camera picture\n"
                          "Label32.Caption = Front left\n"
                          "Label16.Caption = Dwell\n"
                          "Label18.Caption = deg max\n"
                          "Label51.Caption = Intake fault\n"
                          "Label98.Caption = Engine speed\n"
                          "Label99.Caption = RPM\n");
        ThreeWindows w(dir.path());
        w.form1.Translate(2);
        QWidget* f1 = &w.form1;
        for (const char* name : {"JvXPButton92", "JvXPButton93"})
            QCOMPARE(text(f1, name), QString("Screenshot!"));
        for (const char* name : {"JvXPButton54", "JvXPButton90"})
            QCOMPARE(text(f1, name), QString("Photo"));
        for (const char* name : {"JvXPButton51", "JvXPButton89"})
            QCOMPARE(text(f1, name), QString("Film"));
        // This copy crosses windows: the master JvXPButton91 is on the main window, the target on
        // the picture window.
        QCOMPARE(text(w.form3, "Bild"), QString("Photo"));
        for (const char* name : {"Image17", "Image20"})
            QCOMPARE(f1->findChild<QWidget*>(name)->toolTip(), QString("Save the window"));
        for (const char* name : {"Image18", "Image21"})
            QCOMPARE(f1->findChild<QWidget*>(name)->toolTip(), QString("Save a camera picture"));
        // One master can feed several kinds of target: Label32 gives its text to a label, to a
        // gauge's title and to a text field of a numeric gauge.
        QCOMPARE(text(f1, "Label112"), QString("Front left"));
        QCOMPARE(f1->findChild<zk::ui::CircularGauge*>("CircularGauge1")->title(),
                 QString("Front left"));
        QCOMPARE(f1->findChild<zk::ui::NumericGauge*>("NumericGauge1")->text(2),
                 QString("Front left"));
        auto* perCylinder = f1->findChild<zk::ui::NumericGauge*>("Series12");
        QCOMPARE(perCylinder->text(2), QString("Dwell"));
        QCOMPARE(perCylinder->text(1), QString("deg max"));
        QCOMPARE(f1->findChild<zk::ui::NumericGauge*>("NumericGauge6")->text(2), QString("Dwell"));
        QCOMPARE(f1->findChild<zk::ui::LinearGauge*>("LinearGauge1")->axisTitle(),
                 QString("Intake fault"));
        QCOMPARE(f1->findChild<zk::ui::NumericGauge*>("FastLineSeries10")->text(2),
                 QString("Engine speed"));
        // An axis without a master stays without a title.
        QCOMPARE(f1->findChild<zk::ui::LinearGauge*>("Series13")->axisTitle(), QString());
        // A plot item is a QObject but not a widget; it is still found by its name below the main
        // window.
        QCOMPARE(f1->findChild<QCPItemText*>("Chart10_speedUnit")->text(), QString("RPM"));
    }

    void vehicleTreeIsRebuiltInTheNewLanguageWhileItIsShown() {
        QTemporaryDir dir;
        writeLanguageFile(dir.path(), "English.zlt",
                          "[Form2]\nRadioButton1.Caption = Motorcycle\nRadioButton2.Caption = "
                          "Automobile\n");
        ThreeWindows w(dir.path());
        // The tree has to be on show before the change of language, as the test is about
        // rebuilding it in place.
        w.form1.showPage(zk::Page::Fahrzeuge, zk::Sheet::TabSheet13);
        auto* tree = w.form1.findChild<QTreeWidget*>("TreeView1");
        // Searches all levels for an item whose whole text matches, without regard to letter case.
        auto has = [tree](const char* caption) {
            return !tree->findItems(caption, Qt::MatchFixedString | Qt::MatchRecursive).isEmpty();
        };
        QVERIFY(has("Bike"));
        w.form1.Translate(2);
        QVERIFY(has("Motorcycle"));
        QVERIFY(has("Automobile"));
        // The old caption must be gone, which shows that the tree was built again and not merely
        // added to.
        QVERIFY(!has("Bike"));
    }

    // Qt's own texts (standard buttons, file and print dialogs) follow too, where Qt's
    // translations are installed.
    void qtsOwnTextsFollowTheLanguage() {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               "/qtbase_de.qm"))
            QSKIP("Qt's German translations are not installed");
        QTemporaryDir dir;
        copyBuiltLanguageFiles(dir.path());
        ThreeWindows w(dir.path());
        // Looks the text up anew at each call, so it gives the wording of the translators
        // installed at that moment.
        const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
        w.form1.Translate(1);
        QCOMPARE(yes(), QString("&Ja"));
        w.form1.Translate(2);
        QCOMPARE(yes(), QString("&Yes"));
    }

    // Message texts are read from their hidden labels when shown: the main window's screenshot
    // error and the picture window's missing camera speak English after Translate(2), and the
    // fixed-channel buttons are described with the translated caption.
    void messagesFollowTheLanguage() {
        QTemporaryDir dir;
        writeLanguageFile(dir.path(), "English.zlt",
                          "[Form1]\nmsgFolderNotMade.Caption = The folder %1 cannot be created.\n"
                          "fixedChannelCaption.Caption = Fixed throttle\n"
                          "[Form3]\nmsgNoCaptureDevice.Caption = No capture device found!\n");
        QFile blocker(dir.path() + "/Screen");  // a file where the screenshot folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ThreeWindows w(dir.path());
        w.form1.Translate(2);

        QString shown;
        // The click below does not return while the error box is open. The timer keeps running in
        // the box's own event loop, notes the text and closes the box; without it the test would
        // hang there. Ticks that find no modal box do nothing.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        answer.start(20);
        w.form1.findChild<QPushButton*>("JvXPButton8")->click();  // "Screenshot"
        // The %1 of the translated message is replaced by the folder's full path, written with the
        // platform's separators.
        QCOMPARE(shown, "The folder " + QDir::toNativeSeparators(dir.path() + "/Screen") +
                            " cannot be created.");

        QStringList errors;
        // The picture window reports errors through this function, so they are collected in a list
        // and no box has to be answered.
        w.form3->setPrompts(
            {.inform = {}, .error = [&](const QString& text) { errors << text; }, .choose = {}});
        // The camera is taken away before video mode is asked for, which is what leads to the
        // message.
        w.camera.present = false;
        w.form3->showVideoMode();
        // The whole list is compared, so the message must arrive once and alone. It may come with
        // a delay, hence the waiting form.
        QTRY_COMPARE(errors, QStringList{"No capture device found!"});

        // The description is the translated caption followed by the number of the channel.
        QCOMPARE(w.form1.findChild<QPushButton*>("JvXPButton55")->accessibleDescription(),
                 QString("Fixed throttle 1"));
    }
};

ZK_QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
