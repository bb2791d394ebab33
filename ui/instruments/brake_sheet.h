#pragma once
// TabSheet10, the side sheet of the brake-fluid test: "Hauptmenu" and "Hilfe" (JvXPButton73).
#include <QPushButton>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class BrakeSheet : public SideSheet {
    Q_OBJECT
  public:
    BrakeSheet(WindowServices& services, QWidget* parent = nullptr);
    QPushButton* help() const { return help_; }

  private:
    QPushButton* help_;
};

}  // namespace zk::ui
