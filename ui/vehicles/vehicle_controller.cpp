/*
 * Turns clicks on the vehicle tree and its buttons into store operations, dialog runs and calls to
 * the window's hooks. The tree is the working copy: FahrzeugeShow() fills it from the store, and
 * the handlers read the folder name and the displayed values back from the selected node. Changes
 * go to the store first, then the tree is rebuilt from it. A rebuild deletes the nodes, so no node
 * pointer may be kept across it. Each hook is optional and is tested before it is called.
 */
#include "ui/vehicles/vehicle_controller.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "ui/kit/message_texts.h"
#include "ui/vehicles/vehicle_tree.h"
#include "ui/vehicles/vehicles_page.h"

namespace zk::ui {

using zk::vehicles::VehicleRecord;

VehicleController::VehicleController(VehiclesPage& page, zk::vehicles::VehicleStore& store,
                                     std::function<RecordEditor&()> editor, VehiclePrompts& prompts,
                                     VehiclePageHooks hooks, QObject* parent)
    : QObject(parent),
      page_(page),
      store_(store),
      editor_(std::move(editor)),
      prompts_(prompts),
      hooks_(std::move(hooks)) {
    // The lambdas use `this` as context object, so Qt ends the connections with the controller.
    QTreeWidget* tree = page_.tree();
    // Mouse clicks only: moving the selection with the keyboard changes neither the media lists
    // nor the buttons.
    connect(tree, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    // Selecting expands, by mouse or keyboard. The current item alone does not: focus makes the
    // first node current without selecting it, and the rebuilt tree stays collapsed.
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { expandOnly(selected()); });
    const std::pair<const char*, void (VehicleController::*)()> buttons[] = {
        {"JvXPButton85", &VehicleController::newClicked},
        {"JvXPButton86", &VehicleController::changeClicked},
        {"JvXPButton50", &VehicleController::deleteClicked},
        {"JvXPButton88", &VehicleController::noVehicleClicked},
        {"JvXPButton87", &VehicleController::selectionOkClicked}};
    // A button the page does not have is skipped.
    for (const auto& [name, slot] : buttons)
        if (QPushButton* b = page_.button(name)) connect(b, &QPushButton::clicked, this, slot);
}

// Media lists and edit buttons are reset before the page appears, so nothing from an earlier visit
// shows. mkpath() also creates missing parent folders; if it fails, the page stays open and the
// user gets a message.
void VehicleController::enterFromMenu() {
    clearMediaLists();
    enableEditing(false);
    if (hooks_.showVehiclePage) hooks_.showVehiclePage();
    const QString folder = store_.vehiclesFolder();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        prompts_.message("Fehler beim Erstellen des Ordners!\n\n" +
                         QDir::toNativeSeparators(folder));
}

// clear() also drops the selection, so the user has to select again after each rebuild. A failed
// listing is reported, yet the names that did arrive are still shown; a folder without a readable
// record is left out.
void VehicleController::FahrzeugeShow() {
    QTreeWidget* tree = page_.tree();
    tree->clear();
    const zk::vehicles::FolderListing listing = store_.listFolders();
    if (!listing.listed) prompts_.message(zk::vehicles::kListError);
    QList<TreeVehicle> vehicles;
    for (const QString& name : listing.names) {
        // The folder for work without a vehicle is no tree entry; it is chosen through
        // noVehicleClicked().
        if (name == QLatin1String(zk::vehicles::kOtherFolder)) continue;
        if (auto record = store_.readRecord(name)) vehicles.append({name, std::move(*record)});
    }
    fillVehicleTree(tree, vehicles, editor_().captions());
}

// Goes by the selection, not by the current item, because focus alone can make a node current.
QTreeWidgetItem* VehicleController::selected() const {
    const auto items = page_.tree()->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

bool VehicleController::isCategory(const QTreeWidgetItem* node) const {
    return isCategoryNode(node, editor_().captions());
}

void VehicleController::clearMediaLists() {
    page_.pictures()->clear();
    page_.screens()->clear();
    page_.videos()->clear();
}

void VehicleController::enableEditing(bool on) {
    for (const char* name : {"JvXPButton86", "JvXPButton50"})
        if (QPushButton* b = page_.button(name)) b->setEnabled(on);
}

// Keeps one branch open. Categories and vehicles off the path from the selected node to the root
// are collapsed, then the path itself is expanded. Selecting the second vehicle of a category thus
// closes the first vehicle and the other categories, while its own category stays open.
void VehicleController::expandOnly(QTreeWidgetItem* current) {
    if (!current) return;  // nothing selected, also while the tree is being emptied
    QTreeWidget* tree = page_.tree();
    auto onPath = [current](QTreeWidgetItem* item) {
        for (QTreeWidgetItem* p = current; p; p = p->parent())
            if (p == item) return true;
        return false;
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = tree->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j) {
            QTreeWidgetItem* vehicle = category->child(j);
            if (vehicle->isExpanded() && !onPath(vehicle)) vehicle->setExpanded(false);
        }
        if (category->isExpanded() && !onPath(category)) category->setExpanded(false);
    }
    for (QTreeWidgetItem* p = current; p; p = p->parent()) p->setExpanded(true);
}

// The lists are emptied first because JPG_AVI_Show() only appends; otherwise the entries of two
// vehicles would mix. A click on a category stops after that and leaves the edit buttons as they
// are.
void VehicleController::TreeView1Click() {
    clearMediaLists();
    QTreeWidgetItem* node = selected();
    if (!node || isCategory(node)) return;
    enableEditing(true);
    // The selected node may lie below the vehicle, so the vehicle is looked up from it; the folder
    // name is read from that node.
    QTreeWidgetItem* vehicle = GET_PARENT_NODE(page_.tree(), node);
    if (!vehicle || isCategory(vehicle)) return;
    if (hooks_.showMedia)
        hooks_.showMedia(store_.vehiclesFolder() + QDir::separator() +
                         vehicleValue(vehicle, Folder));
}

void VehicleController::TreeView1DblClick() {
    QTreeWidgetItem* node = selected();
    if (!node || isCategory(node)) return;
    QTreeWidgetItem* vehicle = GET_PARENT_NODE(page_.tree(), node);
    if (!vehicle || isCategory(vehicle)) return;
    // The values come from the tree, not from the file again.
    const QString folder =
        store_.vehiclesFolder() + QDir::separator() + vehicleValue(vehicle, Folder);
    // Model "T1" and plate "AB 12" give the first status line "T1, AB 12"; the owner is the
    // second.
    const QString line1 = vehicleValue(vehicle, Model) + ", " + vehicleValue(vehicle, Plate);
    if (hooks_.choose) hooks_.choose(folder, line1, vehicleValue(vehicle, Owner));
    if (hooks_.showMainMenu) hooks_.showMainMenu();
}

// Returns an empty string in the cases where TreeView1Click() shows no media;
// openMediaOnDoubleClick() does nothing for an empty folder.
QString VehicleController::selectedVehicleFolder() const {
    QTreeWidgetItem* node = selected();
    if (!node || isCategory(node)) return {};
    QTreeWidgetItem* vehicle = GET_PARENT_NODE(page_.tree(), node);
    if (!vehicle || isCategory(vehicle)) return {};
    return store_.vehiclesFolder() + QDir::separator() + vehicleValue(vehicle, Folder);
}

// The prompt appears just when nothing is selected. With a category selected, TreeView1DblClick()
// returns without choosing or leaving the page.
void VehicleController::selectionOkClicked() {
    if (!selected()) {
        prompts_.message(page_.selectPrompt()->text());
        return;
    }
    TreeView1DblClick();
}

void VehicleController::noVehicleClicked() {
    if (hooks_.choose)
        hooks_.choose(store_.vehiclesFolder() + QDir::separator() + zk::vehicles::kOtherFolder, {},
                      {});
    if (hooks_.showMainMenu) hooks_.showMainMenu();
}

// The saved hook runs only after a successful write; a failed one ends with a message naming the
// path.
void VehicleController::save(const QString& folder, const VehicleRecord& record) {
    const QString path = store_.vehiclesFolder() + QDir::separator() + folder;
    if (!store_.writeRecord(folder, record)) {
        prompts_.message(
            messageText(&page_, "msgVehicleDataNotSaved").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (hooks_.saved) hooks_.saved(path);
}

void VehicleController::editing(const QString& folder) {
    if (hooks_.editing) hooks_.editing(store_.vehiclesFolder() + QDir::separator() + folder);
}

// The folder is created before the dialog opens, so the editing hook already has a path to work
// with. An error text alone does not stop the process: what counts is whether a folder name came
// back.
void VehicleController::newClicked() {
    const zk::vehicles::NewFolder made = store_.createVehicleFolder();
    if (!made.error.isEmpty()) prompts_.message(made.error);
    if (made.name.isEmpty()) return;
    RecordEditor& editor = editor_();
    editor.clearFields();
    editing(made.name);
    if (editor.showModal() != 1) return;  // the empty folder stays; its number is not reused
    save(made.name, editor.record());
    FahrzeugeShow();
}

void VehicleController::changeClicked() {
    QTreeWidgetItem* node = selected();
    // A node without children, such as a data row, ends the call before any rebuild. A category
    // with vehicles skips the editing but still has the tree rebuilt, as does a cancelled dialog.
    if (!node || node->childCount() == 0) return;
    if (!isCategory(node)) {
        const QString folder = vehicleValue(node, Folder);
        // A damaged record is not loaded, so a save can never replace what was not read.
        if (auto record = store_.readRecord(folder); record && !record->damaged) {
            RecordEditor& editor = editor_();
            editor.fill(*record);
            editing(folder);
            if (editor.showModal() == 1) save(folder, editor.record());
        }
    }
    rebuildAndFocus();
}

void VehicleController::deleteClicked() {
    if (!prompts_.confirm(page_.deleteQuestion()->text())) return;
    QTreeWidgetItem* node = selected();
    if (!node || isCategory(node)) return;
    QTreeWidgetItem* vehicle = GET_PARENT_NODE(page_.tree(), node);
    if (!vehicle || isCategory(vehicle)) return;
    // Copied out as text, because the rebuild below deletes the node it comes from.
    const QString name = vehicleValue(vehicle, Folder);
    if (!store_.deleteVehicle(name)) prompts_.message(zk::vehicles::kListError);
    if (hooks_.deleted) hooks_.deleted(store_.vehiclesFolder() + QDir::separator() + name);
    rebuildAndFocus();
}

// Focus makes the first node current without selecting it, so the new tree stays collapsed.
void VehicleController::rebuildAndFocus() {
    FahrzeugeShow();
    page_.tree()->setFocus();
}

}  // namespace zk::ui
