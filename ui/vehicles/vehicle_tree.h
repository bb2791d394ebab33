#pragma once
// The vehicle tree TreeView1: two category nodes (bikes, cars), a node per vehicle ("model -
// owner") and under it seven detail lines "caption: value". The tree is also where the page reads
// a vehicle's values back from.
#include <QStringList>
#include <QTreeWidget>

#include "ui/vehicles/record_editor.h"
#include "vehicles/vehicle_record.h"

namespace zk::ui {

// The detail lines of a vehicle, in this order.
enum DetailLine { Plate = 0, Model, Vin, Year, Colour, Owner, Folder, kDetailLines };

inline constexpr char kFolderCaption[] = "Ordner";  // fixed, not translated

// Blanks added at the end up to `length` characters; a longer caption stays whole.
QString set_len(const QString& caption, int length = 11);
QString detailText(const QString& caption, const QString& value);
// The text after the first ":" with blanks at both ends removed.
QString detailValue(const QTreeWidgetItem* line);
// The value of one of a vehicle node's detail lines; the folder comes from where the tree found
// it, so a folder name with blanks at its ends still names that folder.
QString vehicleValue(const QTreeWidgetItem* vehicle, DetailLine line);

bool isCategoryNode(const QTreeWidgetItem* node, const VehicleCaptions& captions);

// The nearest node at or before `node` (display order of the fully expanded tree) that has
// children: the vehicle of a detail line, the vehicle itself, or a category. Nothing when the
// tree has no selection or the start of the tree is passed.
QTreeWidgetItem* GET_PARENT_NODE(const QTreeWidget* tree, QTreeWidgetItem* node);

// The two category nodes, then one vehicle node with its detail lines per record, collapsed.
struct TreeVehicle {
    QString folder;
    zk::vehicles::VehicleRecord record;
};
void fillVehicleTree(QTreeWidget* tree, const QList<TreeVehicle>& vehicles,
                     const VehicleCaptions& captions);

}  // namespace zk::ui
