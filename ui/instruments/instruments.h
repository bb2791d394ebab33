#pragma once
// The five instruments in the main window: their modes (voltmeter, thermometer, dwell angle,
// throttle potentiometer, brake fluid), the views onto their pages, and the side-sheet controls
// that belong to them (cylinder buttons, curve style, "Ausdruck" of the thermometer and the
// oscilloscope sheets, the brake gauge's maximum marker).
#include <QObject>
#include <memory>

#include "modes/brake_fluid.h"
#include "modes/dwell_angle.h"
#include "modes/signal_trace.h"
#include "modes/thermometer.h"
#include "modes/throttle_check.h"
#include "modes/voltmeter.h"
#include "ui/instruments/instrument_views.h"

class QWidget;

namespace zk::ui {

class WindowServices;

class Instruments : public QObject {
    Q_OBJECT
  public:
    // window: parent of the print preview.
    Instruments(InstrumentPages pages, WindowServices& services, zk::modes::SignalTrace& trace,
                QWidget* window);
    ~Instruments() override;

    zk::modes::Voltmeter& voltmeter() { return voltmeter_; }
    zk::modes::Thermometer& thermometer() { return thermometer_; }
    zk::modes::DwellAngle& dwell() { return dwell_; }
    zk::modes::ThrottleCheck& throttle() { return throttle_; }
    zk::modes::BrakeFluid& brake() { return brake_; }
    // The latest reading each instrument page shows (for "Merken" and the remote view).
    zk::modes::InstrumentReadings& readings() { return readings_; }

    // Page-entry actions: schliesswinkel (4 cylinders), Temperatur (history cleared).
    void enterDwellPage() { dwell_.setCylinderCount(4); }
    void enterTemperaturePage() { thermometer_.clearHistory(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectSheets();

    InstrumentPages pages_;
    WindowServices& services_;
    QWidget* window_;
    zk::modes::InstrumentReadings readings_;
    VoltageView voltage_view_;
    TemperatureView temperature_view_;
    DwellGauges dwell_view_;
    ThrottleTraceView throttle_view_;
    BrakeVerdictView brake_view_;
    zk::modes::Voltmeter voltmeter_;
    zk::modes::Thermometer thermometer_;
    zk::modes::DwellAngle dwell_;
    zk::modes::ThrottleCheck throttle_;
    zk::modes::BrakeFluid brake_;
};

}  // namespace zk::ui
