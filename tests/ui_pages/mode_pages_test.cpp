// The mode pages and side sheets: every one exists with its name, caption and controls, the
// charts start with their full number of points, the sheet buttons do what they stand for, and
// everything fits at the window's minimum size.
#include <qcustomplot.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "fake_services.h"
#include "tests/support/qtest_main.h"
#include "ui/instruments/dwell_sheet.h"
#include "ui/setup/info_page.h"
#include "ui/shell/mode_pages.h"
#include "ui/widgets/lamp.h"

using zk::Page;
using zk::Sheet;
using zk::ui::ModePages;
using zk::ui::PageFrame;
using zk::ui::SideSheet;
using zk::ui::test::FakeServices;

// Page and Sheet travel through QVariant in the test tables, so QTest::addColumn and QFETCH need
// them registered as meta types. The macro has to stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(zk::Page)
Q_DECLARE_METATYPE(zk::Sheet)

namespace {

// Pages that ModePages does not build: page() gives null for them. Loops over zk::kPages that go
// on to use the widget must skip these first.
constexpr Page kVacuumPages[] = {Page::anzeigeunterdruck, Page::differenzdruck, Page::synchronlog,
                                 Page::differenzdruck2};
// The sheets that ModePages does build. onlyOwnSheetsAreBuilt() checks these and also that the
// remaining ones give null; a sheet added to ModePages belongs in this list to be covered by the
// loops below.
constexpr Sheet kOwnSheets[] = {Sheet::TabSheet6,  Sheet::TabSheet7,  Sheet::TabSheet8,
                                Sheet::TabSheet9,  Sheet::TabSheet10, Sheet::TabSheet11,
                                Sheet::TabSheet12, Sheet::TabSheet13};

bool isVacuum(Page p) {
    for (Page v : kVacuumPages)
        if (v == p) return true;
    return false;
}

QString nameOf(Page p) {
    // Only the start pointer is passed on, so the text from pageName() must end in a zero byte.
    // The row names built with %s below rely on the same.
    return QString::fromUtf8(zk::pageName(p).data());
}

// Text shown by a control of any kind we use.
QString shownText(QWidget* w) {
    // QAbstractButton covers push buttons, check boxes and radio buttons alike. The fallback is a
    // visible marker, not an empty string, so that a row expecting "" cannot pass on a control of
    // some other kind.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    return QString("<no text>");
}

// Composite Qt widgets lay out their own insides; we check them as a whole.
bool isComposite(QWidget* w) {
    return qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w);
}

// Collects faults: children outside `top`, visible siblings that overlap.
void checkGeometry(QWidget* top, QWidget* parent, QStringList& faults) {
    // Only the inside of a composite is skipped. Its own rectangle was already checked by the call
    // for its parent.
    if (isComposite(parent)) return;
    QList<QWidget*> visible;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Hidden controls take no room, and child windows such as popups have their own screen
        // position, so neither counts. Visibility is asked relative to top, which also excludes
        // the children of a hidden container.
        if (!w || !w->isVisibleTo(top) || w->isWindow()) continue;
        visible << w;
        // The position is converted to the coordinates of top, so nested controls are measured
        // against the whole page. A control 30 wide at x = 10 inside a group at x = 600 covers 610
        // to 639 and lies outside a page 624 wide.
        const QRect inTop(w->mapTo(top, QPoint(0, 0)), w->size());
        if (!top->rect().contains(inTop))
            faults << QString("%1 %2,%3 %4x%5 lies outside")
                          .arg(w->objectName())
                          .arg(inTop.x())
                          .arg(inTop.y())
                          .arg(inTop.width())
                          .arg(inTop.height());
        // Faults are gathered over the whole tree instead of stopping at the first, so one failing
        // run names them all.
        checkGeometry(top, w, faults);
    }
    // Siblings share a parent, so their geometry() values can be compared directly, and starting j
    // at i + 1 takes each pair once. Controls that merely touch are fine: x 0 to 9 and x 10 to 19
    // do not intersect.
    for (int i = 0; i < visible.size(); ++i)
        for (int j = i + 1; j < visible.size(); ++j)
            if (visible[i]->geometry().intersects(visible[j]->geometry()))
                faults << QString("%1 overlaps %2")
                              .arg(visible[i]->objectName(), visible[j]->objectName());
}

}  // namespace

// Tests the pages and sheets without a main window. The widgets talk to FakeServices, and the
// tests read back what it recorded or preset its page and state. init() also runs before each
// table row, so no row sees the commands or widgets of another.
class ModePagesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<FakeServices> services_;
    std::unique_ptr<ModePages> pages_;
    std::unique_ptr<QWidget> host_;

    // Builds the page on first use and gives the same widget afterwards, so a test may ask for it
    // repeatedly. The result is null for the vacuum pages.
    PageFrame* page(Page p) {
        if (auto* existing = pages_->page(p)) return existing;
        return pages_->createPage(p, host_.get());
    }
    // Works as page() does, and gives null for sheets that are not in kOwnSheets.
    SideSheet* sheet(Sheet s) {
        if (auto* existing = pages_->sheet(s)) return existing;
        return pages_->createSheet(s, host_.get());
    }
    template <class T>
    T* control(QWidget* in, const QString& name) {
        // Searches all levels below the widget, not just direct children. A miss is logged with
        // both names, because a failing QVERIFY on the pointer alone would not tell which control
        // was meant.
        T* found = in->findChild<T*>(name);
        if (!found) qWarning() << "missing" << name << "in" << in->objectName();
        return found;
    }

  private slots:
    void init() {
        services_ = std::make_unique<FakeServices>();
        host_ = std::make_unique<QWidget>();
        pages_ = std::make_unique<ModePages>(*services_);
    }
    void cleanup() {
        // services_ has to go last: pages_ was built on it, and the widgets made on host_ report
        // to it.
        pages_.reset();
        host_.reset();
        services_.reset();
    }

    void everyOwnPageExistsWithItsNameAndCaption() {
        for (const auto& info : zk::kPages) {
            PageFrame* built = page(info.page);
            // The vacuum pages are asked for as well, to prove that nothing is built for them.
            if (isVacuum(info.page)) {
                QVERIFY2(!built, info.name.data());
                continue;
            }
            QVERIFY2(built, info.name.data());
            QCOMPARE(built->objectName(), nameOf(info.page));
            QCOMPARE(built->titleLabel()->text(), QString::fromUtf8(info.caption.data()));
        }
    }

    void onlyOwnSheetsAreBuilt() {
        for (Sheet s :
             {Sheet::Keep, Sheet::TabSheet1, Sheet::TabSheet3, Sheet::TabSheet4, Sheet::TabSheet5})
            QVERIFY(!sheet(s));
        for (Sheet s : kOwnSheets) {
            SideSheet* built = sheet(s);
            QVERIFY(built);
            QCOMPARE(built->objectName(), QString::fromLatin1(zk::sheetName(s).data()));
        }
    }

    void controlsCarryTheirNamesAndTexts_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Sheet::Keep marks a row as belonging to a page. Rows made by onSheet carry Page::info
        // only to fill the column; the test does not look at it.
        auto onPage = [](Page p, const char* name, const char* text) {
            QTest::addRow("%s/%s", zk::pageName(p).data(), name)
                << p << Sheet::Keep << QString(name) << QString::fromUtf8(text);
        };
        auto onSheet = [](Sheet s, const char* name, const char* text) {
            QTest::addRow("%s/%s", zk::sheetName(s).data(), name)
                << Page::info << s << QString(name) << QString::fromUtf8(text);
        };
        onPage(Page::motroniclesen, "Memo1", "Motor jetzt starten...");
        onPage(Page::motroniclesen, "JvXPButton2", "weiter zum Fehlercode auslesen");
        onPage(Page::Motronic_reset_1, "Memo2", "Zündung jetzt einschalten...");
        onPage(Page::Motronic_reset_1, "JvXPButton11", "weiter zum Motronic Fehlercode löschen");
        onPage(Page::abslesen, "Memo8", "Zündung jetzt einschalten...");
        onPage(Page::abslesen, "JvXPButton15", "weiter zum Fehlercode auslesen");
        onPage(Page::absclear, "Memo11", "Zündung jetzt einschalten...");
        onPage(Page::absclear, "JvXPButton18", "weiter zum ABS Fehlercode zurücksetzen");
        onPage(Page::drosselklappenpoti1, "Memo10", "Zündung jetzt einschalten...");
        onPage(Page::drosselklappenpoti1, "JvXPButton17", "weiter zum Einstellvorgang");
        // An empty text is a real expectation here: the result memos must start blank, with no
        // leftover sample text.
        onPage(Page::motroniclesen2, "Memo7", "");
        onPage(Page::Motronic_reset_2, "Memo5", "");
        onPage(Page::abslesen2, "Memo9", "");
        onPage(Page::absclear1, "Memo12", "");
        onPage(Page::drosselklappenpoti2, "Label29", "Potispannung im Messbereich (unter 4,1 V)");
        onPage(Page::drosselklappenpoti2, "Label66",
               "Potispannung zu hoch: Poti und Leitung prüfen");
        onPage(Page::setup, "Label12", "Eingabe von bis zu vier Zeilen mit je 20 Zeichen");
        onPage(Page::setup, "CheckBox10", "Voltiga II. personalisieren");
        onPage(Page::setup, "JvXPButton14", "Daten übertragen");
        onPage(Page::update, "JvXPButton6", "Starte Upload");
        onPage(Page::update, "Label22", "Status");
        onPage(Page::Bremstest, "Label50", "Hinweis");
        onPage(Page::Oszi, "Label97", "Volt");
        onPage(Page::Oszi, "Label6", "ms");
        onPage(Page::Oszi, "Label96", "---");
        onPage(Page::Fahrzeuge, "JvXPButton85", "Neu");
        onPage(Page::Fahrzeuge, "JvXPButton86", "Ändern");
        onPage(Page::Fahrzeuge, "JvXPButton50", "Lösche");
        onPage(Page::Fahrzeuge, "JvXPButton88", "Kein Fahrzeug");
        onPage(Page::Fahrzeuge, "JvXPButton87", "Auswahl OK");
        onPage(Page::info, "Label11", "");
        onPage(Page::info, "Label26", "");
        onSheet(Sheet::TabSheet6, "JvXPButton29", "Hauptmenu");
        onSheet(Sheet::TabSheet6, "JvXPButton30", "Hilfe");
        onSheet(Sheet::TabSheet6, "JvXPButton24", "Ausdruck");
        onSheet(Sheet::TabSheet6, "JvXPButton3", "ABS Technik");
        onSheet(Sheet::TabSheet7, "Label9", "---");
        onSheet(Sheet::TabSheet7, "Label94", "---");
        onSheet(Sheet::TabSheet7, "CheckBox9", "Trigger AUTO");
        onSheet(Sheet::TabSheet7, "RadioButton1", "Slope +");
        onSheet(Sheet::TabSheet7, "RadioButton2", "Slope -");
        onSheet(Sheet::TabSheet8, "Label61", "4 Zylinder");
        onSheet(Sheet::TabSheet10, "JvXPButton73", "Hilfe");
        onSheet(Sheet::TabSheet12, "JvXPButton5", "Download Software");
        onSheet(Sheet::TabSheet13, "JvXPButton84", "Hauptmenu");
    }
    void controlsCarryTheirNamesAndTexts() {
        QFETCH(Page, page);
        QFETCH(Sheet, sheet);
        QFETCH(QString, name);
        QFETCH(QString, text);
        // QFETCH declares locals called page and sheet, which hide the helper methods of the same
        // names, hence this->. The casts give both branches of the conditional a common type.
        QWidget* owner = sheet == Sheet::Keep ? static_cast<QWidget*>(this->page(page))
                                              : static_cast<QWidget*>(this->sheet(sheet));
        auto* w = control<QWidget>(owner, name);
        QVERIFY(w);
        QCOMPARE(shownText(w), text);
    }

    void textHoldersAreHidden_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("name");
        // These four hold the prompts that the fault-memory pages show in turn. They are looked up
        // by name, so they must exist although nobody sees them.
        for (const char* n : {"Label76", "Label77", "Label78", "Label79"})
            QTest::addRow("%s", n) << Page::info << QString(n);
        for (const char* n : {"Label73", "Label74", "Label75"})
            QTest::addRow("%s", n) << Page::Bremstest << QString(n);
        for (const char* n : {"Label105", "Label106", "Label107"})
            QTest::addRow("%s", n) << Page::update << QString(n);
        for (const char* n : {"Label104", "Label52"})
            QTest::addRow("%s", n) << Page::Fahrzeuge << QString(n);
        // Red until the first sample: the low-reading caption waits hidden.
        QTest::addRow("Label29") << Page::drosselklappenpoti2 << QString("Label29");
        QTest::addRow("Label10") << Page::Oszi << QString("Label10");
        QTest::addRow("JvTrackBar5") << Page::Oszi << QString("JvTrackBar5");
    }
    void textHoldersAreHidden() {
        QFETCH(Page, page);
        QFETCH(QString, name);
        PageFrame* p = this->page(page);
        auto* w = control<QWidget>(p, name);
        QVERIFY(w);
        // The page itself is never shown in this test, so isVisible() would be false for every
        // control and prove nothing. isVisibleTo() asks whether the control would appear if the
        // page were shown.
        QVERIFY(!w->isVisibleTo(p));
    }

    // Reads as a rule with a condition: a memo that allows keyboard selection must have cursor
    // width 0, while one that does not allow it passes with any width.
    void memosAreReadOnlyWithoutCursor() {
        for (const auto& info : zk::kPages) {
            if (isVacuum(info.page)) continue;
            for (auto* memo : page(info.page)->findChildren<QPlainTextEdit*>()) {
                QVERIFY2(memo->isReadOnly(), qPrintable(memo->objectName()));
                QVERIFY2(!(memo->textInteractionFlags() & Qt::TextEditable),
                         qPrintable(memo->objectName()));
                // The fault-code lists can be selected with the keyboard, still without a cursor.
                QVERIFY2(!(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard) ||
                             memo->cursorWidth() == 0,
                         qPrintable(memo->objectName()));
            }
        }
    }

    void chartsStartWithAllPointsAtZero_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("points");
        // The last column is the number of points the chart must hold from the start: 500 for the
        // temperature, 800 for each of the other three.
        QTest::addRow("temperature") << Page::Temperatur << "Chart4"
                                     << "FastLineSeries1" << 500;
        QTest::addRow("motronic") << Page::motroniclesen2 << "Chart6"
                                  << "FastLineSeries3" << 800;
        QTest::addRow("throttle") << Page::drosselklappenpoti2 << "Chart7"
                                  << "Series15" << 800;
        QTest::addRow("abs") << Page::abslesen2 << "Chart8"
                             << "FastLineSeries5" << 800;
    }
    void chartsStartWithAllPointsAtZero() {
        QFETCH(Page, page);
        QFETCH(QString, chart);
        QFETCH(QString, series);
        QFETCH(int, points);
        auto* plot = control<QCustomPlot>(this->page(page), chart);
        QVERIFY(plot);
        // Exactly one graph is required, which also makes graph(0) below valid.
        QCOMPARE(plot->graphCount(), 1);
        QCPGraph* graph = plot->graph(0);
        QCOMPARE(graph->name(), series);
        QCOMPARE(graph->dataCount(), points);
        // The keys must be the plain sample indexes without gaps, for instance 0 to 499 on the
        // temperature chart, each with the value 0.
        for (int i = 0; i < points; ++i) {
            const auto point = graph->data()->at(i);
            QCOMPARE(point->key, double(i));
            QCOMPARE(point->value, 0.0);
        }
    }

    void diagnosisHelpOpensTheDocumentOfTheCurrentPage_data() {
        QTest::addColumn<Page>("current");
        QTest::addColumn<QString>("opened");
        // Both pages of a sequence share one document. The last two rows cover pages without a
        // document, where the button must do nothing.
        QTest::addRow("motroniclesen") << Page::motroniclesen << "M02<suffix>";
        QTest::addRow("motroniclesen2") << Page::motroniclesen2 << "M02<suffix>";
        QTest::addRow("Motronic_reset_1") << Page::Motronic_reset_1 << "M03-1<suffix>";
        QTest::addRow("Motronic_reset_2") << Page::Motronic_reset_2 << "M03-1<suffix>";
        QTest::addRow("abslesen") << Page::abslesen << "M04<suffix>";
        QTest::addRow("abslesen2") << Page::abslesen2 << "M04<suffix>";
        QTest::addRow("absclear") << Page::absclear << "M05<suffix>";
        QTest::addRow("absclear1") << Page::absclear1 << "M05<suffix>";
        QTest::addRow("poti1") << Page::drosselklappenpoti1 << "M06-1<suffix>";
        QTest::addRow("poti2") << Page::drosselklappenpoti2 << "M06-1<suffix>";
        QTest::addRow("voltmeter opens nothing") << Page::Voltage << "";
        QTest::addRow("info opens nothing") << Page::info << "";
    }
    void diagnosisHelpOpensTheDocumentOfTheCurrentPage() {
        QFETCH(Page, current);
        QFETCH(QString, opened);
        // currentPage() of the fake returns this member, so the test picks the current page
        // without building or showing it.
        services_->page = current;
        control<QPushButton>(sheet(Sheet::TabSheet6), "JvXPButton30")->click();
        // Joining the list also catches a document opened twice, since "M02<suffix>,M02<suffix>"
        // would not match. An empty list joins to "", which is what the rows that open nothing
        // expect.
        QCOMPARE(services_->helpOpened.join(','), opened);
    }

    void fixedHelpButtonsOpenTheirDocuments_data() {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opened");
        QTest::addRow("ABS Technik without suffix") << Sheet::TabSheet6 << "JvXPButton3"
                                                    << "ABS";
        QTest::addRow("brake test") << Sheet::TabSheet10 << "JvXPButton73"
                                    << "M13<suffix>";
    }
    void fixedHelpButtonsOpenTheirDocuments() {
        QFETCH(Sheet, sheet);
        QFETCH(QString, button);
        QFETCH(QString, opened);
        // A page with a document of its own, M05, is made current on purpose. A button that
        // wrongly followed the current page would open that instead of its fixed document.
        services_->page = Page::absclear;
        control<QPushButton>(this->sheet(sheet), button)->click();
        QCOMPARE(services_->helpOpened.join(','), opened);
    }

    void mainMenuButtonsReturnToTheMainMenuExceptOnTheVehicleSheet() {
        for (Sheet s : kOwnSheets) {
            // Each sheet gets its own services so that the count of returns starts at zero. The
            // order of the three declarations matters: the sheet is destroyed first, then
            // ModePages, then the services both depend on.
            FakeServices fresh;
            ModePages own(fresh);
            std::unique_ptr<SideSheet> built(own.createSheet(s, nullptr));
            const auto buttons = built->findChildren<QPushButton*>();
            QPushButton* mainMenu = nullptr;
            // The button is found by its caption because its object name differs between sheets,
            // for example JvXPButton29 on TabSheet6 and JvXPButton84 on TabSheet13.
            for (QPushButton* b : buttons)
                if (b->text() == "Hauptmenu") mainMenu = b;
            QVERIFY2(mainMenu, zk::sheetName(s).data());
            mainMenu->click();
            // The button on TabSheet13 bears the same caption but must not call
            // returnToMainMenu(), so zero is expected there and one on each other sheet.
            QCOMPARE(fresh.mainMenuReturns, s == Sheet::TabSheet13 ? 0 : 1);
        }
    }

    void buttonsSendTheirCommand_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        auto onPage = [](Page p, const char* name, const char* command) {
            QTest::addRow("%s/%s", zk::pageName(p).data(), name)
                << p << Sheet::Keep << QString(name) << QString(command);
        };
        auto onSheet = [](Sheet s, const char* name, const char* command) {
            QTest::addRow("%s/%s", zk::sheetName(s).data(), name)
                << Page::info << s << QString(name) << QString(command);
        };
        onPage(Page::motroniclesen, "JvXPButton2", "M20");
        onPage(Page::Motronic_reset_1, "JvXPButton11", "M30");
        onPage(Page::abslesen, "JvXPButton15", "M400");
        onPage(Page::absclear, "JvXPButton18", "M500");
        onPage(Page::drosselklappenpoti1, "JvXPButton17", "M600");
        // The two buttons of a pair address the same setting and differ in the last digit: SET 3 0
        // against SET 3 1, SET 4 0 against SET 4 1.
        onPage(Page::setup, "StyleLinie", "SET 3 0");
        onPage(Page::setup, "StylePunkte", "SET 3 1");
        onPage(Page::setup, "StyleNormal", "SET 4 0");
        onPage(Page::setup, "StyleInvers", "SET 4 1");
        // The box starts unchecked, so the first click switches it on and sends 1. The way back to
        // 0 is checked in personaliseCheckBoxShowsAndHidesTheLineEditors().
        onPage(Page::setup, "CheckBox10", "PERS 1");
        onSheet(Sheet::TabSheet7, "Timebase1", "OST 1");
        onSheet(Sheet::TabSheet7, "Timebase3", "OST 3");
        onSheet(Sheet::TabSheet7, "Timebase5", "OST 5");
        onSheet(Sheet::TabSheet7, "RadioButton2", "TRI 3 -");
    }
    void buttonsSendTheirCommand() {
        QFETCH(Page, page);
        QFETCH(Sheet, sheet);
        QFETCH(QString, name);
        QFETCH(QString, command);
        QWidget* owner = sheet == Sheet::Keep ? static_cast<QWidget*>(this->page(page))
                                              : static_cast<QWidget*>(this->sheet(sheet));
        // The owner gets a working size and is shown so that the controls are laid out before the
        // click; otherwise the centre of the button would be taken from a provisional size.
        owner->resize(sheet == Sheet::Keep ? QSize(624, 514) : QSize(170, 500));
        owner->show();
        auto* button = control<QAbstractButton>(owner, name);
        QVERIFY(button);
        // Unlike click(), a mouse event has to pass the button's own hit test, so the command is
        // sent only if the centre really is clickable.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Exactly one command is allowed since init(). A page that sent something while being
        // built, or a button that sent twice, fails here.
        QCOMPARE(services_->commands.size(), size_t(1));
        QCOMPARE(QString::fromStdString(services_->commands.front()), command);
    }

    void personaliseCheckBoxShowsAndHidesTheLineEditors() {
        PageFrame* setup = page(Page::setup);
        setup->show();
        auto* box = control<QCheckBox>(setup, "CheckBox10");
        // Two clicks switch the box on and off again, leaving PERS 1 and PERS 0 in the list;
        // back() looks at the second. The editors must then be hidden, and a third click must
        // bring them back.
        box->click();
        box->click();
        QCOMPARE(QString::fromStdString(services_->commands.back()), QString("PERS 0"));
        for (const char* name : {"Edit2", "Edit5", "JvXPButton14", "Label12"})
            QVERIFY2(!control<QWidget>(setup, name)->isVisibleTo(setup), name);
        box->click();
        for (const char* name : {"Edit2", "Edit5", "JvXPButton14", "Label12"})
            QVERIFY2(control<QWidget>(setup, name)->isVisibleTo(setup), name);
    }

    void holdButtonsToggleTheirFlagAndLamp_data() {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("lamp");
        // The last column picks which hold flag of AppState belongs to the button: true for
        // scopeHold, false for temperatureHold.
        QTest::addColumn<bool>("scope");
        QTest::addRow("scope") << Sheet::TabSheet7 << "ScopeHoldButton"
                               << "JvLED4" << true;
        QTest::addRow("temperature") << Sheet::TabSheet9 << "TemperatureHoldButton"
                                     << "JvLED5" << false;
    }
    void holdButtonsToggleTheirFlagAndLamp() {
        QFETCH(Sheet, sheet);
        QFETCH(QString, button);
        QFETCH(QString, lamp);
        QFETCH(bool, scope);
        SideSheet* s = this->sheet(sheet);
        // A reference into the fake's state, which the sheet reaches through state(). It must not
        // become a copy, or the checks after each click would read an old value.
        bool& flag = scope ? services_->appState.scopeHold : services_->appState.temperatureHold;
        auto* hold = control<QPushButton>(s, button);
        auto* led = control<zk::ui::Lamp>(s, lamp);
        hold->click();
        QVERIFY(flag);
        QVERIFY(led->isOn());
        hold->click();
        QVERIFY(!flag);
        QVERIFY(!led->isOn());
        // Holding is purely local: after two clicks no command may have been sent.
        QVERIFY(services_->commands.empty());
    }

    void cylinderButtonShowsTheCountAndReportsIt() {
        // sheet() returns the base type, while the signal and cylinderValue() belong to
        // DwellSheet, so the cast is needed.
        auto* s = qobject_cast<zk::ui::DwellSheet*>(sheet(Sheet::TabSheet8));
        QSignalSpy chosen(s, &zk::ui::DwellSheet::cylinderCountChosen);
        control<QPushButton>(s, "Cylinder6")->click();
        // The sheet starts with "4 Zylinder", so choosing 6 proves that the label really follows
        // the button.
        QCOMPARE(s->cylinderValue()->text(), QString("6 Zylinder"));
        QCOMPARE(chosen.size(), 1);
        // The first front() is the first recorded signal, the second its first argument.
        QCOMPARE(chosen.front().front().toInt(), 6);
    }

    void makerLinkTurnsNavyOnHoverAndReportsAClick() {
        auto* info = qobject_cast<zk::ui::InfoPage*>(page(Page::info));
        info->resize(624, 514);
        info->show();
        QLabel* link = info->makerLink();
        QCOMPARE(link->toolTip(), QString("Besuchen Sie unsere Webseite"));
        // The program's own name and version, no maker's name.
        QCOMPARE(link->text(),
                 QString("zelkor2 %1.%2").arg(ZK_VERSION_MAJOR).arg(ZK_VERSION_MINOR));
        QSignalSpy clicked(info, &zk::ui::InfoPage::makerLinkClicked);
        // Enter and leave events are sent by hand, so the test does not depend on where the real
        // mouse pointer is. The three points are the local, window and screen positions; only the
        // event itself matters here.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(link, &enter);
        QVERIFY(link->styleSheet().contains("#000080"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        // After leaving, the link must be back to grey, not stay in the hover colour.
        QVERIFY(link->styleSheet().contains("#808080"));
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(clicked.size(), 1);
    }

    void everythingFitsWithoutOverlap_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QSize>("size");
        // Pages are tried at a small and a large size, since a layout can fit one and fail at the
        // other. The sheets below are checked at one size, 170 by 500.
        const QSize pageSizes[] = {{624, 514}, {1104, 989}};
        for (const auto& info : zk::kPages) {
            // page() would give null here, and the test uses the widget without asking.
            if (isVacuum(info.page)) continue;
            for (QSize size : pageSizes)
                QTest::addRow("%s %dx%d", info.name.data(), size.width(), size.height())
                    << info.page << Sheet::Keep << size;
        }
        for (Sheet s : kOwnSheets)
            QTest::addRow("%s", zk::sheetName(s).data()) << Page::info << s << QSize(170, 500);
    }
    void everythingFitsWithoutOverlap() {
        QFETCH(Page, page);
        QFETCH(Sheet, sheet);
        QFETCH(QSize, size);
        QWidget* top = sheet == Sheet::Keep ? static_cast<QWidget*>(this->page(page))
                                            : static_cast<QWidget*>(this->sheet(sheet));
        // Without a parent the widget becomes a window of its own, which can be sized and exposed
        // alone. It also leaves the ownership of host_, which is why the test deletes it at the
        // end.
        top->setParent(nullptr);
        top->resize(size);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top));
        QStringList faults;
        const QSize needed = top->minimumSizeHint();
        // Asked separately because a layout may enlarge a window to its minimum size. The controls
        // would then fit the enlarged window, and checkGeometry() would find nothing although the
        // requested size is too small.
        if (needed.width() > size.width() || needed.height() > size.height())
            faults << QString("needs %1x%2").arg(needed.width()).arg(needed.height());
        checkGeometry(top, top, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        // host_ no longer owns the widget after setParent(nullptr), so cleanup() would not remove
        // it.
        delete top;
    }
};

ZK_QTEST_MAIN(ModePagesTest)
#include "mode_pages_test.moc"
