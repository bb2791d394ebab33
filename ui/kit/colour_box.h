#pragma once
// A colour selector of 20 colours (ColSel1, ColSel2): a combo box showing colour swatches.
#include <QColor>
#include <QComboBox>

namespace zk::ui {

class ColourBox : public QComboBox {
    Q_OBJECT
  public:
    ColourBox(const QString& objectName, QColor initial, QWidget* parent = nullptr);
    QColor colour() const;
    void setColour(QColor colour);  // ignored when not one of the 20

  signals:
    void colourChanged(QColor colour);
};

}  // namespace zk::ui
