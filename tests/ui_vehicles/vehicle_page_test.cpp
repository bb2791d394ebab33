// The vehicle page with a fake store, dialog and message boxes: tree, selection rules, buttons.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "fakes.h"
#include "tests/support/qtest_main.h"
#include "ui/vehicles/vehicle_controller.h"
#include "ui/vehicles/vehicle_tree.h"
#include "ui/vehicles/vehicles_page.h"

using namespace zk::ui;
using namespace zk::ui::test;

namespace {

// Runs the real page and controller against the fakes and follows each user action from a click to
// its effects on the tree, the buttons, the store and the hooks. Every test builds its own Rig,
// which fills the store and enters the page, so the tree already stands when the test body starts.
// Calls that leave the page are logged in the Rig. The tree is rebuilt by FahrzeugeShow() and
// after a change or deletion, so its items have to be fetched again afterwards.
struct Chosen {
    QString folder, line1, line2;
    bool operator==(const Chosen&) const = default;
};

// The page as the main window shows it, with everything it talks to faked.
struct Rig {
    VehiclesPage page;
    FakeStore store;
    FakeEditor editor;
    FakePrompts prompts;
    QList<Chosen> chosen;
    QStringList media;
    int mainMenu = 0;
    // Declared last because it is built from the members above: they must exist before it and are
    // destroyed after it. The hooks capture this, so a Rig must not be copied or moved. Three
    // hooks are null, and the tests that save and delete run with them that way.
    VehicleController controller{
        page, store, [this]() -> RecordEditor& { return editor; }, prompts,
        VehiclePageHooks{
            .choose =
                [this](const QString& f, const QString& a, const QString& b) {
                    chosen << Chosen{f, a, b};
                },
            .showMainMenu = [this] { ++mainMenu; },
            .showVehiclePage = [this] { controller.FahrzeugeShow(); },
            .showMedia = [this](const QString& f) { media << f; },
            .deleted = nullptr,
            .editing = nullptr,
            .saved = nullptr,
        }};

    Rig() {
        // Added out of order on purpose for the sorting checks: by value 9 comes before 10, by
        // text it would come after.
        store.add("10", record("GSX-R", "Jürgen", "M-AB 1", "1"));
        store.add("9", record("Golf", "Anna", "B-C 2", "2"));
        store.add("11", record("Ente", "Paul", "K-L 3", "3"));
        store.add("other", record("Nie", "zu", "sehen", "1"));
        store.folders << "5";  // folder without record
        page.resize(700, 500);
        // The page has to be visible, with a real size, for the mouse clicks below to land on
        // rows.
        page.show();
        controller.enterFromMenu();
    }
    QTreeWidget* tree() { return page.tree(); }
    // Looked up on every call instead of stored, so that it still gives the current item after a
    // rebuild.
    QTreeWidgetItem* bikes() { return tree()->topLevelItem(0); }
    QTreeWidgetItem* cars() { return tree()->topLevelItem(1); }
    QPushButton* button(const char* n) { return page.button(n); }
    // True when both the change and the delete button are enabled; a negated check therefore
    // passes with just one of them disabled.
    bool editingEnabled() {
        return button("JvXPButton86")->isEnabled() && button("JvXPButton50")->isEnabled();
    }
    void fillMediaLists() {
        for (QListWidget* l : {page.pictures(), page.screens(), page.videos()}) l->addItem("x.jpg");
    }
    bool mediaListsEmpty() {
        return page.pictures()->count() == 0 && page.screens()->count() == 0 &&
               page.videos()->count() == 0;
    }
    // A real mouse click (or double click) on the row of the item.
    void click(QTreeWidgetItem* item, bool twice = false, Qt::MouseButton b = Qt::LeftButton) {
        // A row under a collapsed parent has no rectangle to click, so the ancestors are opened
        // first. A test that checks expansion must allow for this: the item itself is not opened
        // here.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        tree()->scrollToItem(item);
        const QPoint at = tree()->visualItemRect(item).center();
        // The viewport receives the mouse events of a tree, and visualItemRect() gives its
        // coordinates. The double click follows a plain click, as it does with a real mouse.
        QTest::mouseClick(tree()->viewport(), b, {}, at);
        if (twice) QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at);
    }
    // Selects without a mouse event, so what the page does on a click does not run.
    void select(QTreeWidgetItem* item) {
        tree()->setCurrentItem(item);
        item->setSelected(true);
    }
};

// Direct children only, so for a category the vehicles and for a vehicle its detail lines.
QStringList texts(const QTreeWidgetItem* parent) {
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i) out << parent->child(i)->text(0);
    return out;
}

}  // namespace

class VehiclePageTest : public QObject {
    Q_OBJECT

  private slots:
    void treeGroupsVehiclesByKindWithSevenDetailLines() {
        Rig rig;
        QCOMPARE(rig.tree()->topLevelItemCount(), 2);
        QCOMPARE(rig.bikes()->text(0), QString("BIKE"));
        QCOMPARE(rig.cars()->text(0), QString("CAR"));
        QCOMPARE(texts(rig.bikes()), QStringList{"GSX-R - Jürgen"});
        // Kind "3" is not a bike; folders by value; "other" and folders without record absent.
        QCOMPARE(texts(rig.cars()), (QStringList{"Golf - Anna", "Ente - Paul"}));
        // Captions are padded to 11 characters, the length of "Kennzeichen": "VIN" gets eight
        // spaces, "Modell" five. The order matters, as other tests pick detail lines by index.
        QCOMPARE(texts(rig.bikes()->child(0)),
                 (QStringList{"Kennzeichen: M-AB 1", "Modell     : GSX-R", "VIN        : VIN-GSX-R",
                              "Baujahr    : 1999", "Farbe      : rot", "Name       : Jürgen",
                              "Ordner     : 10"}));
        QVERIFY(!rig.bikes()->isExpanded() && !rig.cars()->child(0)->isExpanded());
        QVERIFY(rig.prompts.messages.isEmpty());
    }

    void captionsComeFromTheDialogAndLongOnesStayWhole() {
        Rig rig;
        // New captions show up at the next rebuild, and the category name is put in capitals
        // there.
        rig.editor.caps.bike = "Motorrad";
        // With 21 characters this is longer than the padding width. It is neither cut nor does it
        // widen the other lines: "Ordner" is still padded to 11.
        rig.editor.caps.plate = "Amtliches Kennzeichen";
        rig.controller.FahrzeugeShow();
        QCOMPARE(rig.bikes()->text(0), QString("MOTORRAD"));
        QCOMPARE(rig.bikes()->child(0)->child(0)->text(0),
                 QString("Amtliches Kennzeichen: M-AB 1"));
        QCOMPARE(rig.bikes()->child(0)->child(6)->text(0), QString("Ordner     : 10"));
        QCOMPARE(set_len("VIN"), QString("VIN        "));
    }

    void unreadableVehiclesFolderIsReportedAndTheTreeStillBuilt() {
        Rig rig;
        // The fake still hands over its folder names, so the flag alone has to trigger the
        // message.
        rig.store.listed = false;
        rig.controller.FahrzeugeShow();
        QCOMPARE(rig.prompts.messages, QStringList{"Fehler bei Pfadzuweisung!"});
        QCOMPARE(rig.tree()->topLevelItemCount(), 2);
    }

    void parentNodeIsTheVehicleOfASelection() {
        Rig rig;
        QTreeWidgetItem* golf = rig.cars()->child(0);
        // The tree's selection counts, not just the item passed in: without one the result is null
        // even for a valid detail line.
        QCOMPARE(GET_PARENT_NODE(rig.tree(), golf->child(3)), nullptr);  // nothing selected
        rig.select(golf->child(6));
        QCOMPARE(GET_PARENT_NODE(rig.tree(), golf->child(6)), golf);
        QCOMPARE(GET_PARENT_NODE(rig.tree(), golf), golf);
        // A category with vehicles gives itself, not null, so a caller cannot tell a vehicle from
        // a category by a null check alone.
        QCOMPARE(GET_PARENT_NODE(rig.tree(), rig.cars()), rig.cars());
        // With no bikes the category has no children and nothing comes before it.
        rig.store.records.remove("10");
        rig.controller.FahrzeugeShow();
        rig.select(rig.bikes());
        QCOMPARE(GET_PARENT_NODE(rig.tree(), rig.bikes()), nullptr);
        QCOMPARE(vehicleValue(rig.cars()->child(1), Folder), QString("11"));
    }

    void clickOnACategoryOnlyEmptiesTheMediaLists() {
        Rig rig;
        QVERIFY(!rig.editingEnabled());
        rig.fillMediaLists();
        // The buttons were disabled before and must stay so, and no media folder may be requested
        // for a category.
        rig.click(rig.cars());
        QVERIFY(rig.mediaListsEmpty());
        QVERIFY(!rig.editingEnabled());
        QVERIFY(rig.media.isEmpty());
    }

    void clickOnADetailLineEnablesEditingAndShowsThatVehiclesMedia() {
        Rig rig;
        rig.fillMediaLists();
        // The VIN line of the second car, the one in folder "11". The path handed to the hook is
        // the vehicles folder plus that name.
        rig.click(rig.cars()->child(1)->child(2));
        QVERIFY(rig.mediaListsEmpty());
        QVERIFY(rig.editingEnabled());
        QCOMPARE(rig.media, QStringList{QDir::tempPath() + "/11"});
        // Rebuilding the tree or clicking a category does not disable the buttons again.
        rig.controller.FahrzeugeShow();
        rig.click(rig.bikes());
        QVERIFY(rig.editingEnabled());
    }

    void rightClickAlsoSelects() {
        Rig rig;
        // A detail line again, so the choice below has to climb to the vehicle to get "Golf" and
        // its plate.
        rig.click(rig.cars()->child(0)->child(1), false, Qt::RightButton);
        QCOMPARE(rig.tree()->selectedItems(),
                 QList<QTreeWidgetItem*>{rig.cars()->child(0)->child(1)});
        // The selection counts for the buttons: "Auswahl OK" chooses that vehicle.
        rig.button("JvXPButton87")->click();
        QCOMPARE(rig.chosen.size(), 1);
        QCOMPARE(rig.chosen.first().line1, QString("Golf, B-C 2"));
    }

    void keyboardSelectionChangesNeitherListsNorButtons() {
        Rig rig;
        rig.click(rig.bikes());
        // Filled after the click, because clicking the category empties the lists. What the arrow
        // keys do is then the only thing that could empty them again.
        rig.fillMediaLists();
        QTest::keyClick(rig.tree(), Qt::Key_Down);
        QTest::keyClick(rig.tree(), Qt::Key_Down);
        // Makes sure the keys really moved the current row; otherwise the checks below would pass
        // without testing anything.
        QVERIFY(rig.tree()->currentItem() != rig.bikes());
        QVERIFY(!rig.mediaListsEmpty());
        QVERIFY(!rig.editingEnabled());
    }

    void selectingANodeExpandsItAndCollapsesTheOthers() {
        Rig rig;
        // The click helper opens the category, but the vehicle's own expansion has to come from
        // the page.
        rig.click(rig.cars()->child(0));
        QVERIFY(rig.cars()->isExpanded() && rig.cars()->child(0)->isExpanded());
        // Here the helper itself opens both bike levels, so the telling check is the last one: the
        // car branch must have closed, down to the vehicle inside it.
        rig.click(rig.bikes()->child(0)->child(1));
        QVERIFY(rig.bikes()->isExpanded() && rig.bikes()->child(0)->isExpanded());
        QVERIFY(!rig.cars()->isExpanded() && !rig.cars()->child(0)->isExpanded());
    }

    void doubleClickOnADetailLineChoosesItsVehicle() {
        Rig rig;
        // The colour line. The choice carries the full folder path, then model and plate joined by
        // a comma, then the owner, and afterwards the main menu is shown once.
        rig.click(rig.bikes()->child(0)->child(4), true);
        QCOMPARE(rig.chosen,
                 (QList<Chosen>{{QDir::tempPath() + "/10", "GSX-R, M-AB 1", "Jürgen"}}));
        QCOMPARE(rig.mainMenu, 1);
    }

    void doubleClickOnACategoryChoosesNothing() {
        Rig rig;
        rig.click(rig.cars(), true);
        QVERIFY(rig.chosen.isEmpty());
        QCOMPARE(rig.mainMenu, 0);
    }

    void selectionOkAsksForASelectionFirst() {
        Rig rig;
        // The message is taken from this label of the page, so a changed text must come through
        // word for word.
        rig.page.selectPrompt()->setText("Bitte wählen");
        rig.button("JvXPButton87")->click();
        QCOMPARE(rig.prompts.messages, QStringList{"Bitte wählen"});
        rig.select(rig.cars()->child(0));
        rig.button("JvXPButton87")->click();
        QCOMPARE(rig.chosen, (QList<Chosen>{{QDir::tempPath() + "/9", "Golf, B-C 2", "Anna"}}));
    }

    void noVehicleGoesBackToOther() {
        Rig rig;
        // Needs no selection. "other" is passed on as a folder with two empty lines, though the
        // tree does not list it.
        rig.button("JvXPButton88")->click();
        QCOMPARE(rig.chosen, (QList<Chosen>{{QDir::tempPath() + "/other", "", ""}}));
        QCOMPARE(rig.mainMenu, 1);
    }

    void newVehicleCancelledLeavesTheTreeAndTakesTheNumber() {
        Rig rig;
        // The fake editor cancels by default. The folder is created before the dialog opens and is
        // not removed on cancel, so "1" stays taken and the second attempt gets "2".
        rig.button("JvXPButton85")->click();
        QVERIFY(rig.editor.cleared);
        QCOMPARE(rig.editor.shown, 1);
        QVERIFY(rig.store.written.isEmpty());
        QVERIFY(rig.store.folders.contains("1"));
        rig.editor.result = 1;
        rig.editor.entered = record("Vespa", "Eva", "V-1", "1");
        rig.button("JvXPButton85")->click();
        QCOMPARE(rig.store.written, QStringList{"2"});
        // Folder 2 sorts before folder 10, so the new bike comes first.
        QCOMPARE(texts(rig.bikes()), (QStringList{"Vespa - Eva", "GSX-R - Jürgen"}));
    }

    void newVehicleReportsTheStoresError() {
        Rig rig;
        // Creating the folder fails, so the store's text is shown unchanged and the dialog is not
        // opened.
        rig.store.nextError = "Fehler bei GET_PATH";
        rig.button("JvXPButton85")->click();
        QCOMPARE(rig.prompts.messages, QStringList{"Fehler bei GET_PATH"});
        QCOMPARE(rig.editor.shown, 0);
    }

    void changeOnADetailLineDoesNothing() {
        Rig rig;
        rig.click(rig.cars()->child(0)->child(1));
        // Kept to compare the item's address: a rebuild would put new items in the tree.
        QTreeWidgetItem* before = rig.cars();
        rig.button("JvXPButton86")->click();
        QCOMPARE(rig.editor.shown, 0);
        QCOMPARE(rig.cars(), before);  // not rebuilt either
    }

    void changeOpensTheFileAndSavingMovesTheVehicle() {
        Rig rig;
        rig.click(rig.cars()->child(1));
        rig.editor.result = 1;
        // Only the kind differs from the stored record, "1" instead of "3". It is saved to the
        // same folder "11", and the rebuild then lists the vehicle under the bikes, after folder
        // 10.
        rig.editor.entered = record("Ente", "Paul", "K-L 3", "1");
        rig.button("JvXPButton86")->click();
        QCOMPARE(rig.editor.filled->kind, QString("3"));
        QCOMPARE(rig.store.written, QStringList{"11"});
        QCOMPARE(texts(rig.bikes()), (QStringList{"GSX-R - Jürgen", "Ente - Paul"}));
        QVERIFY(rig.tree()->selectedItems().isEmpty());
    }

    void changeCancelledStillRebuildsWithoutSelection() {
        Rig rig;
        rig.click(rig.cars()->child(0));
        // The dialog is shown once and cancelled: nothing is written, yet the selection is gone
        // because the tree was rebuilt.
        rig.button("JvXPButton86")->click();
        QCOMPARE(rig.editor.shown, 1);
        QVERIFY(rig.store.written.isEmpty());
        QVERIFY(rig.tree()->selectedItems().isEmpty());
        // A record file gone meanwhile: no dialog, the tree is rebuilt.
        rig.click(rig.cars()->child(0));
        // Removed behind the page's back, so the tree still shows the vehicle when the button is
        // pressed. The count staying at 1 shows that no second dialog opened.
        rig.store.records.remove("9");
        rig.button("JvXPButton86")->click();
        QCOMPARE(rig.editor.shown, 1);
        QCOMPARE(texts(rig.cars()), QStringList{"Ente - Paul"});
        // A record too large to load is listed with empty fields and never opened: saving the
        // dialog would replace what was never read.
        rig.store.records["11"] = VehicleRecord();
        // The kind is empty too. As it is not "1", the entry lands under the cars, where it is now
        // the only one.
        rig.store.records["11"].damaged = true;
        rig.controller.FahrzeugeShow();
        QCOMPARE(texts(rig.cars()), QStringList{" - "});
        rig.click(rig.cars()->child(0));
        rig.button("JvXPButton86")->click();
        QCOMPARE(rig.editor.shown, 1);
        QVERIFY(rig.store.written.isEmpty());
    }

    void changeAndDeleteLeaveBothCategoriesCollapsed() {
        Rig rig;
        // hasFocus() is true only in the active window, so the test waits for activation before it
        // relies on focus.
        rig.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.page));
        rig.prompts.answer = true;
        // The order matters: the change is cancelled and leaves the first car in place for the
        // second pass, which deletes it.
        for (const char* name : {"JvXPButton86", "JvXPButton50"}) {
            rig.click(rig.cars()->child(0));
            QVERIFY(rig.cars()->isExpanded());
            // Pressed with the mouse, the button takes the focus; the rebuilt tree gets it back.
            QTest::mouseClick(rig.button(name), Qt::LeftButton);
            QVERIFY2(rig.tree()->hasFocus(), name);
            QVERIFY2(!rig.bikes()->isExpanded() && !rig.cars()->isExpanded(), name);
            QVERIFY(rig.tree()->selectedItems().isEmpty());
        }
    }

    void deleteAsksFirstAndSparesCategories() {
        Rig rig;
        rig.page.deleteQuestion()->setText("Wirklich?");
        // Unlike the change button, delete also accepts a detail line and takes the vehicle it
        // belongs to.
        rig.click(rig.cars()->child(0)->child(5));
        rig.button("JvXPButton50")->click();  // answered No
        QCOMPARE(rig.prompts.questions, QStringList{"Wirklich?"});
        QVERIFY(rig.store.deleted.isEmpty());
        rig.prompts.answer = true;
        // The buttons stay enabled from the earlier click, so pressing delete on a category is
        // possible. Even with the answer set to yes, nothing may be deleted.
        rig.click(rig.cars());
        rig.button("JvXPButton50")->click();
        QVERIFY(rig.store.deleted.isEmpty());
        rig.click(rig.cars()->child(0)->child(5));
        rig.button("JvXPButton50")->click();
        QCOMPARE(rig.store.deleted, QStringList{"9"});
        QCOMPARE(texts(rig.cars()), QStringList{"Ente - Paul"});
        QVERIFY(rig.chosen.isEmpty());
    }
};

ZK_QTEST_MAIN(VehiclePageTest)
#include "vehicle_page_test.moc"
