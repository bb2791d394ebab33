#pragma once
// Our own drawings of a motorcycle and a car: the tree's 48 x 24 pictures (black motorcycle, grey
// car, each also glowing green for the selected vehicle) and the dialog's larger ones.
#include <QIcon>
#include <QPixmap>

namespace zk::ui {

enum class VehicleShape { Motorcycle, Car };

QPixmap drawVehicle(VehicleShape shape, QSize size, bool glowing);
// Normal picture plus the glowing one for the selected state.
QIcon vehicleIcon(VehicleShape shape, bool glowWhenSelected);

}  // namespace zk::ui
