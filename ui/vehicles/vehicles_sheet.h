#pragma once
// TabSheet13, the side sheet of the vehicle page: "Hauptmenu" (JvXPButton84), whose action the
// vehicle page owner connects.
#include <QPushButton>

#include "ui/kit/page_frame.h"

namespace zk::ui {

class VehiclesSheet : public SideSheet {
    Q_OBJECT
  public:
    explicit VehiclesSheet(QWidget* parent = nullptr);
    QPushButton* mainMenu() const { return mainMenu_; }

  private:
    QPushButton* mainMenu_;
};

}  // namespace zk::ui
