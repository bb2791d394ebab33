#pragma once
// What the vehicle page "Fahrzeuge" does: builds the tree from the store (FahrzeugeShow), the
// click and double-click rules of the tree, and the buttons "Neu", "Ändern", "Lösche",
// "Kein Fahrzeug" and "Auswahl OK". The page only shows; the store, the dialog, the message boxes
// and what choosing a vehicle does to the main window come in through the constructor.
#include <QObject>
#include <functional>

#include "ui/vehicles/record_editor.h"
#include "vehicles/vehicle_store.h"

class QTreeWidgetItem;

namespace zk::ui {

class VehiclesPage;

struct VehiclePageHooks {
    // CurrentVehicleFolder and the status-bar lines Label101 / Label102.
    std::function<void(const QString& folder, const QString& line1, const QString& line2)> choose;
    // Page info with side sheet TabSheet1, then pending events processed.
    std::function<void()> showMainMenu;
    // Page Fahrzeuge with side sheet TabSheet13 (this builds the tree), pending events processed.
    std::function<void()> showVehiclePage;
    // JPG_AVI_Show: fills the media lists from the vehicle folder.
    std::function<void(const QString& folder)> showMedia;
    // After a vehicle was deleted, with its folder's path: the window falls back to "other" when
    // it was the chosen one.
    std::function<void(const QString& folder)> deleted;
    // The data dialog is about to show the record of the vehicle in `folder` (new: still empty),
    // and that record was saved.
    std::function<void(const QString& folder)> editing;
    std::function<void(const QString& folder)> saved;
};

class VehicleController : public QObject {
    Q_OBJECT
  public:
    VehicleController(VehiclesPage& page, zk::vehicles::VehicleStore& store,
                      std::function<RecordEditor&()> editor, VehiclePrompts& prompts,
                      VehiclePageHooks hooks, QObject* parent = nullptr);

    // Main menu "Fahrzeuge".
    void enterFromMenu();
    // Rebuilds the tree; runs whenever the page becomes visible.
    void FahrzeugeShow();

    void TreeView1Click();
    void TreeView1DblClick();
    void newClicked();
    void changeClicked();
    void deleteClicked();
    void noVehicleClicked();
    void selectionOkClicked();
    // The folder of the vehicle selected in the tree; empty when nothing or a category is selected.
    QString selectedVehicleFolder() const;

  private:
    QTreeWidgetItem* selected() const;
    bool isCategory(const QTreeWidgetItem* node) const;
    void clearMediaLists();
    void enableEditing(bool on);
    void save(const QString& folder, const zk::vehicles::VehicleRecord& record);
    void editing(const QString& folder);
    void rebuildAndFocus();
    void expandOnly(QTreeWidgetItem* current);

    VehiclesPage& page_;
    zk::vehicles::VehicleStore& store_;
    std::function<RecordEditor&()> editor_;
    VehiclePrompts& prompts_;
    VehiclePageHooks hooks_;
};

}  // namespace zk::ui
