#pragma once
// TabSheet12, the side sheet of the firmware update: "Hauptmenu" and "Download Software"
// (JvXPButton5).
#include <QPushButton>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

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

}  // namespace zk::ui
