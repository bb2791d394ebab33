#pragma once
// TabSheet4, shown with both differential pages: navigation, the view choice "Ansicht"
// (Image11/RadioButton7: bars, Image10/RadioButton8: round gauges) and media buttons.
#include <QRadioButton>

#include <QPushButton>

#include "ui/kit/page_frame.h"
#include "ui/kit/sheet_parts.h"

namespace zk::ui::vacuum {

class DifferentialSheet : public SideSheet {
    Q_OBJECT
  public:
    explicit DifferentialSheet(QWidget* parent = nullptr);
    QRadioButton* barsChoice() const { return radio7_; }    // RadioButton7
    QRadioButton* gaugesChoice() const { return radio8_; }  // RadioButton8

    QPushButton* mainMenu() const { return mainMenu_; }

  private:
    QPushButton* mainMenu_ = nullptr;
    QRadioButton *radio7_ = nullptr, *radio8_ = nullptr;
};

}  // namespace zk::ui::vacuum
