// The main window's side of the vehicle page: choosing a vehicle sets CurrentVehicleFolder and
// the status-bar lines; entering the page rebuilds the tree.
#include <QCoreApplication>
#include <QDir>

#include "ui/kit/plain_text.h"
#include "ui/shell/main_window.h"
#include "ui/shell/navigation.h"
#include "ui/shell/status_header.h"
#include "ui/vehicles/media_lists.h"
#include "ui/vehicles/vehicle_parts.h"
#include "ui/vehicles/vehicles_page.h"
#include "vehicles/vehicle_store.h"

namespace zk::ui {

// Without a VehiclesPage in the pane nothing is built, and vehicles() goes on returning null.
void TForm1::buildVehiclePage() {
    auto* page = pane_->findChild<VehiclesPage*>();
    if (!page) return;
    // Made before the controller, which is built from the store and prompts held here.
    vehicles_ = std::make_unique<VehicleParts>(folders_.vehicles, this);
    VehiclePageHooks hooks{
        .choose =
            [this](const QString& folder, const QString& line1, const QString& line2) {
                // Set before events are processed, so that a handler running in processEvents()
                // already finds the new vehicle's folder.
                folders_.currentVehicle = folder;
                QCoreApplication::processEvents();
                setPlainText(header_->vehicleLine1(), line1);
                setPlainText(header_->vehicleLine2(), line2);
            },
        .showMainMenu =
            [this] {
                showPage(zk::Page::info, zk::Sheet::TabSheet1);
                QCoreApplication::processEvents();
            },
        .showVehiclePage =
            [this] {
                showPage(zk::Page::Fahrzeuge, zk::Sheet::TabSheet13);
                QCoreApplication::processEvents();
            },
        .showMedia = [page](const QString& folder) { JPG_AVI_Show(*page, folder); },
        .deleted =
            [this](const QString& folder) {
                // Later entries must not go into what is left of a deleted vehicle's folder.
                if (QDir(folder) != QDir(folders_.currentVehicle)) return;
                // Reached only if the deleted folder was the current one. Entries now go to
                // kOtherFolder under the vehicles folder, and the header lines are emptied so that
                // they no longer name the deleted vehicle.
                folders_.currentVehicle =
                    folders_.vehicles + QDir::separator() + zk::vehicles::kOtherFolder;
                header_->vehicleLine1()->clear();
                header_->vehicleLine2()->clear();
            },
        .editing = [this](const QString& folder) { editLayoutOf(folder); },
        .saved = [this](const QString& folder) { saveLayoutOf(folder); },
    };
    // The dialog is passed as a function, so it is first created when the controller asks for it.
    // The hooks are moved from here and must not be used afterwards.
    vehicles_->controller = std::make_unique<VehicleController>(
        *page, vehicles_->store, [this]() -> RecordEditor& { return vehicleDialog(); },
        vehicles_->prompts, std::move(hooks));
    // The folder is asked for when it is needed, so a later change of selection counts.
    openMediaOnDoubleClick(*page,
                           [this] { return vehicles_->controller->selectedVehicleFolder(); });
    // Connected only now because the handler uses the controller without a null check.
    connect(nav_.get(), &Navigation::pageChanged, this, [this](zk::Page p) {
        if (p == zk::Page::Fahrzeuge) vehicles_->controller->FahrzeugeShow();
    });
}

// A dialog handed in here is the one vehicleDialog() returns, instead of creating its own. Before
// buildVehiclePage() the pointer is not kept, though the layout chooser is still placed.
void TForm1::setVehicleDialog(TForm2* dialog) {
    if (vehicles_) vehicles_->dialog = dialog;
    if (dialog) placeLayoutChooser(*dialog);
}

// Creates the dialog on first use as a child of the window, which thus deletes it. Needs vehicles_
// to be set already.
TForm2& TForm1::vehicleDialog() {
    if (!vehicles_->dialog) {
        vehicles_->dialog = new TForm2(this);
        placeLayoutChooser(*vehicles_->dialog);
    }
    return *vehicles_->dialog;
}

// Null until buildVehiclePage() has made the controller, so callers that may run earlier have to
// test the result.
VehicleController* TForm1::vehicles() const {
    return vehicles_ ? vehicles_->controller.get() : nullptr;
}

}  // namespace zk::ui
