/*
 * Turns vehicle records into tree nodes and reads single values back out of them. fillVehicleTree
 * writes each detail as padded caption, colon and value, and detailValue undoes that by cutting at
 * the colon, so the two must change together. The folder is also kept as item data, because
 * trimming would spoil a name with outer blanks. GET_PARENT_NODE leads from a clicked line back to
 * the node it belongs to.
 */
#include "ui/vehicles/vehicle_tree.h"

#include "ui/vehicles/vehicle_pictures.h"

namespace zk::ui {

namespace {
constexpr int kFolderRole = Qt::UserRole + 1;

const QIcon& icon(VehicleShape shape, bool glow) {
    // Built on the first call, not at program start, because pixmaps need the running Qt
    // application.
    static const QIcon icons[2][2] = {
        {vehicleIcon(VehicleShape::Motorcycle, false), vehicleIcon(VehicleShape::Motorcycle, true)},
        {vehicleIcon(VehicleShape::Car, false), vehicleIcon(VehicleShape::Car, true)}};
    return icons[shape == VehicleShape::Car ? 1 : 0][glow ? 1 : 0];
}
}  // namespace

QString set_len(const QString& caption, int length) {
    return caption.size() >= length ? caption : caption.leftJustified(length, u' ');
}

QString detailText(const QString& caption, const QString& value) {
    // "Ordner" gets 5 blanks to reach 11 characters, so the colons line up in a fixed-width font.
    return set_len(caption) + ": " + value;
}

QString detailValue(const QTreeWidgetItem* line) {
    if (!line) return {};
    const QString text = line->text(0);
    // The first colon is the separator, so a value may hold colons itself: "Ordner     : a:b"
    // gives "a:b".
    const qsizetype colon = text.indexOf(u':');
    return colon < 0 ? QString() : text.mid(colon + 1).trimmed();
}

QString vehicleValue(const QTreeWidgetItem* vehicle, DetailLine line) {
    if (!vehicle) return {};
    if (line == Folder) {
        const QVariant folder = vehicle->data(0, kFolderRole);
        if (folder.isValid()) return folder.toString();
    }
    // The enum value doubles as the child index, so DetailLine and the order of the lines in
    // fillVehicleTree must match.
    return detailValue(vehicle->child(line));
}

bool isCategoryNode(const QTreeWidgetItem* node, const VehicleCaptions& captions) {
    if (!node) return false;
    // Categories are told by their text, so the captions must be the ones the tree was filled
    // with.
    const QString text = node->text(0);
    return text == captions.bike.toUpper() || text == captions.car.toUpper();
}

namespace {
QTreeWidgetItem* previousNode(const QTreeWidget* tree, QTreeWidgetItem* node) {
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
    // A first child is preceded by its parent. The first top-level node has none, and the null
    // ends the walk in GET_PARENT_NODE.
    if (index <= 0) return parent;
    QTreeWidgetItem* prev = parent ? parent->child(index - 1) : tree->topLevelItem(index - 1);
    while (prev->childCount() > 0) prev = prev->child(prev->childCount() - 1);
    return prev;
}
}  // namespace

QTreeWidgetItem* GET_PARENT_NODE(const QTreeWidget* tree, QTreeWidgetItem* node) {
    if (!tree || tree->selectedItems().isEmpty()) return nullptr;
    while (node && node->childCount() == 0) node = previousNode(tree, node);
    return node;
}

void fillVehicleTree(QTreeWidget* tree, const QList<TreeVehicle>& vehicles,
                     const VehicleCaptions& c) {
    // This deletes the old items, so item pointers kept from before are no longer valid.
    tree->clear();
    auto* bikes = new QTreeWidgetItem(tree, QStringList{c.bike.toUpper()});
    bikes->setIcon(0, icon(VehicleShape::Motorcycle, false));
    auto* cars = new QTreeWidgetItem(tree, QStringList{c.car.toUpper()});
    cars->setIcon(0, icon(VehicleShape::Car, false));
    QList<QTreeWidgetItem*> bikeNodes, carNodes;
    for (const TreeVehicle& v : vehicles) {
        const auto& r = v.record;
        const bool bike = r.filedAsBike();
        auto* node = new QTreeWidgetItem(QStringList{r.model + " - " + r.owner});
        node->setIcon(0, icon(bike ? VehicleShape::Motorcycle : VehicleShape::Car, true));
        node->setData(0, kFolderRole, v.folder);
        const QString lines[kDetailLines] = {detailText(c.plate, r.plate),
                                             detailText(c.model, r.model),
                                             detailText(c.vin, r.vin),
                                             detailText(c.year, r.year),
                                             detailText(c.colour, r.colour),
                                             detailText(c.owner, r.owner),
                                             detailText(kFolderCaption, v.folder)};
        // Children are collected first and added in one go, which spares the tree an insertion per
        // line.
        QList<QTreeWidgetItem*> details;
        for (const QString& l : lines) details << new QTreeWidgetItem(QStringList{l});
        node->addChildren(details);
        (bike ? bikeNodes : carNodes) << node;
    }
    bikes->addChildren(bikeNodes);
    cars->addChildren(carNodes);
}

}  // namespace zk::ui
