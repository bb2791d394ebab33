#pragma once
// TabSheet5, shown with the log page: the status text Label47 ("RECORD" / "READY!"), the hold
// LED JvLED2, navigation, print, hold, clear and media buttons.
#include <QLabel>

#include <QPushButton>

#include "ui/kit/page_frame.h"
#include "ui/kit/sheet_parts.h"
#include "ui/widgets/lamp.h"

namespace zk::ui::vacuum {

class SyncLogSheet : public SideSheet {
    Q_OBJECT
  public:
    explicit SyncLogSheet(QWidget* parent = nullptr);
    // "READY!" lime on blue text when finished; "RECORD" red with yellow text while logging.
    void setReady(bool ready);
    QLabel* statusText() const { return label47_; }
    Lamp* holdLed() const { return hold_led_; }

    QPushButton* mainMenu() const { return mainMenu_; }

  private:
    QPushButton* mainMenu_ = nullptr;
    QLabel* label47_ = nullptr;
    Lamp* hold_led_ = nullptr;
};

}  // namespace zk::ui::vacuum
