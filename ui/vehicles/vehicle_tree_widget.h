#pragma once
// TreeView1: a tree widget that joins its rows with maroon dotted connecting lines.
#include <QTreeWidget>

namespace zk::ui {

class VehicleTreeWidget : public QTreeWidget {
    Q_OBJECT
  public:
    using QTreeWidget::QTreeWidget;

  protected:
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
};

}  // namespace zk::ui
