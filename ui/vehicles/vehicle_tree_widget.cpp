/*
 * Draws the dotted lines that join a row to its parent and siblings, then lets Qt paint its own
 * marks over them.
 */
#include "ui/vehicles/vehicle_tree_widget.h"

#include <QPainter>

namespace zk::ui {

namespace {
bool hasNextSibling(const QModelIndex& index) {
    return index.sibling(index.row() + 1, 0).isValid();
}
}  // namespace

void VehicleTreeWidget::drawBranches(QPainter* painter, const QRect& rect,
                                     const QModelIndex& index) const {
    painter->save();
    painter->setPen(QPen(QColor(128, 0, 0), 1, Qt::DotLine));
    int level = 0;
    for (QModelIndex a = index.parent(); a.isValid(); a = a.parent()) ++level;
    const int indent = indentation();
    // Middle of the indentation column of level l: with an indentation of 51, level 0 lies 25
    // pixels from the left and level 1 lies 76.
    auto centre = [&](int l) { return rect.left() + l * indent + indent / 2; };
    const int midY = rect.center().y();
    // The last sibling's line stops at mid-height and forms a corner.
    painter->drawLine(centre(level), rect.top(), centre(level),
                      hasNextSibling(index) ? rect.bottom() : midY);
    painter->drawLine(centre(level), midY, rect.right(), midY);
    int l = level;
    // An ancestor with a later sibling needs its line carried through this row, or it would break
    // off between the two.
    for (QModelIndex a = index.parent(); a.isValid(); a = a.parent()) {
        --l;
        if (hasNextSibling(a)) painter->drawLine(centre(l), rect.top(), centre(l), rect.bottom());
    }
    painter->restore();
    QTreeWidget::drawBranches(painter, rect, index);  // the expand and collapse marks on top
}

}  // namespace zk::ui
