#pragma once
// The tester setup on screen: shows the setup controller's results on the page setup and the
// info page's four lines, sends the personalisation lines ("Daten übertragen") and paces the
// brightness and contrast sliders through the 20 ms one-shot timers Timer6 and Timer5.
#include <QObject>
#include <QTimer>

#include "modes/setup.h"
#include "ui/kit/window_services.h"

class QSlider;

namespace zk::ui {

class SetupPage;
class InfoPage;

class SetupMode : public QObject, public zk::modes::SetupView {
    Q_OBJECT
  public:
    SetupMode(WindowServices& services, SetupPage& page, InfoPage& info);

    zk::modes::SetupController& controller() { return controller_; }
    // "Daten übertragen": the four lines, 200 ms apart.
    void transmit();

    // SetupView
    void setPersonalised(bool on) override;
    void setLine(int line, std::string_view text) override;
    void setBrightness(int position) override;
    void setContrast(int position) override;
    void setLineStyle(bool lines) override;
    void setInverse(bool inverse) override;

  private:
    void pace(QSlider* slider, QTimer& timer, zk::modes::PacedSetting& setting);
    void showPercent(QSlider* slider);

    WindowServices& services_;
    SetupPage& page_;
    InfoPage& info_;
    zk::modes::SetupController controller_;
    zk::modes::PacedSetting brightness_;
    zk::modes::PacedSetting contrast_;
    QTimer brightnessTimer_;  // Timer6
    QTimer contrastTimer_;    // Timer5
};

}  // namespace zk::ui
