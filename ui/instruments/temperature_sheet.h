#pragma once
// TabSheet9, the thermometer's side sheet: the hold indicator JvLED5, "Hauptmenu", "Ausdruck"
// and "Anzeige festhalten", which toggles TemperatureHold.
#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class Lamp;

class TemperatureSheet : public SideSheet {
    Q_OBJECT
  public:
    TemperatureSheet(WindowServices& services, QWidget* parent = nullptr);
    Lamp* holdLamp() const { return holdLamp_; }

  signals:
    void printRequested();  // "Ausdruck": print preview of Chart4

  private:
    Lamp* holdLamp_;
};

}  // namespace zk::ui
