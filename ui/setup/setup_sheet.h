#pragma once
// TabSheet11, the side sheet of the tester setup: "Hauptmenu".
#include <QPushButton>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class SetupSheet : public SideSheet {
    Q_OBJECT
  public:
    SetupSheet(WindowServices& services, QWidget* parent = nullptr);
};

}  // namespace zk::ui
