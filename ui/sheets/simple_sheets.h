#pragma once
// The small side sheets: TabSheet10 (brake test: "Hauptmenu", "Hilfe" JvXPButton73),
// TabSheet11 (setup: "Hauptmenu"), TabSheet12 (update: "Hauptmenu", "Download Software"
// JvXPButton5) and TabSheet13 (vehicles: "Hauptmenu" JvXPButton84, whose action the vehicle page
// owner connects).
#include <QPushButton>

#include "ui/page_frame.h"
#include "ui/window_services.h"

namespace zk::ui {

class BrakeSheet : public SideSheet {
    Q_OBJECT
  public:
    BrakeSheet(WindowServices& services, QWidget* parent = nullptr);
    QPushButton* help() const { return help_; }

  private:
    QPushButton* help_;
};

class SetupSheet : public SideSheet {
    Q_OBJECT
  public:
    SetupSheet(WindowServices& services, QWidget* parent = nullptr);
};

class UpdateSheet : public SideSheet {
    Q_OBJECT
  public:
    UpdateSheet(WindowServices& services, QWidget* parent = nullptr);
    QPushButton* download() const { return download_; }

  signals:
    void downloadClicked();  // the owner opens the configured download address

  private:
    QPushButton* download_;
};

class VehiclesSheet : public SideSheet {
    Q_OBJECT
  public:
    explicit VehiclesSheet(QWidget* parent = nullptr);
    QPushButton* mainMenu() const { return mainMenu_; }

  private:
    QPushButton* mainMenu_;
};

}  // namespace zk::ui
