#pragma once
// What the main window keeps for the vehicle page: the store on disk, the message boxes, the
// vehicle data dialog and the page's controller.
#include <QPointer>
#include <memory>

#include "ui/vehicles/message_box_prompts.h"
#include "ui/vehicles/vehicle_controller.h"
#include "ui/vehicles/vehicle_dialog.h"
#include "vehicles/vehicle_store.h"

namespace zk::ui {

struct VehicleParts {
    VehicleParts(const QString& vehiclesFolder, QWidget* window)
        : store(vehiclesFolder), prompts(window) {}

    zk::vehicles::FolderStore store;
    MessageBoxPrompts prompts;
    QPointer<TForm2> dialog;
    std::unique_ptr<VehicleController> controller;
};

}  // namespace zk::ui
