#pragma once
// TabSheet8, the dwell-angle side sheet: "Hauptmenu", the caption "Anzahl Zylinder" with the
// value Label61, and the cylinder buttons "1" to "6". Label62 is hidden and holds the word that
// follows the number ("Zylinder"); for one cylinder the hidden message text msgCylinder.
#include <QLabel>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class DwellSheet : public SideSheet {
    Q_OBJECT
  public:
    DwellSheet(WindowServices& services, QWidget* parent = nullptr);
    QLabel* cylinderValue() const { return label61_; }
    QLabel* cylinderWord() const { return label62_; }
    // Label61 := the count and its noun, formed again after a change of language.
    void showCylinderCount(int count);

  signals:
    // A cylinder button was pressed; Label61 already shows the number.
    void cylinderCountChosen(int count);

  private:
    QLabel* label61_;
    QLabel* label62_;
};

}  // namespace zk::ui
