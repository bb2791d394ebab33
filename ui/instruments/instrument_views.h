#pragma once
// The instrument pages as the instrument modes see them: each view turns what a mode shows into
// the page's widgets (gauges, needle, charts, status bar, verdict), and publishes each reading it
// shows to the instrument readings.
#include "modes/brake_fluid.h"
#include "modes/dwell_angle.h"
#include "modes/instrument_reading.h"
#include "modes/thermometer.h"
#include "modes/throttle_check.h"
#include "modes/voltmeter.h"

#include <functional>

namespace zk::ui {

class BrakePage;
class DiagnosisSheet;
class DwellPage;
class DwellSheet;
class TemperaturePage;
class TemperatureSheet;
class ThrottleTracePage;
class VoltagePage;

// The pages and sheets the instruments fill, handed in by the window that built them (any may be
// missing: its view then shows nothing).
struct InstrumentPages {
    VoltagePage* voltage = nullptr;
    TemperaturePage* temperature = nullptr;
    DwellPage* dwell = nullptr;
    BrakePage* brake = nullptr;
    ThrottleTracePage* throttleTrace = nullptr;
    DwellSheet* dwellSheet = nullptr;
    TemperatureSheet* temperatureSheet = nullptr;
    DiagnosisSheet* diagnosisSheet = nullptr;  // TabSheet6, shared with the fault memories
    // The throttle check starts with an empty Motronic trace (the fault memories' page).
    std::function<void()> clearMotronicTrace;
};

class VoltageView : public zk::modes::VoltmeterView {
  public:
    VoltageView(const InstrumentPages& pages, zk::modes::InstrumentReadings& readings)
        : pages_(pages), readings_(readings) {}
    void hideSheetButtons() override;
    void setNeedle(double volts) override;
    void setDigits(const QString& valueText) override;

  private:
    const InstrumentPages& pages_;
    zk::modes::InstrumentReadings& readings_;
};

class TemperatureView : public zk::modes::ThermometerView {
  public:
    TemperatureView(const InstrumentPages& pages, zk::modes::InstrumentReadings& readings)
        : pages_(pages), readings_(readings) {}
    void setValueText(const QString& text) override;
    void setStatusText(std::string_view testerText) override;
    void plotHistory(const std::array<double, 240>& degrees) override;

  private:
    const InstrumentPages& pages_;
    zk::modes::InstrumentReadings& readings_;
};

class DwellGauges : public zk::modes::DwellView {
  public:
    DwellGauges(const InstrumentPages& pages, zk::modes::InstrumentReadings& readings)
        : pages_(pages), readings_(readings) {}
    void setDegreesPerCylinder(const QString& text) override;
    void setDwellAngle(const QString& text) override;
    void setDwellPercent(const QString& text) override;

  private:
    const InstrumentPages& pages_;
    zk::modes::InstrumentReadings& readings_;
};

class ThrottleTraceView : public zk::modes::ThrottleView {
  public:
    explicit ThrottleTraceView(const InstrumentPages& pages) : pages_(pages) {}
    void prepareStart() override;
    void showCurveStyleControls() override;
    void clearMotronicTrace() override;
    void setStatus(zk::modes::ThrottleStatus status) override;
    void plotTrace(const std::array<double, zk::modes::SignalTrace::kLength>& volts) override;
    // Series15 colour from ColSel1, width from SpinEdit6.
    void applyCurveStyle();

  private:
    void setColourSelectorVisible(bool on);
    void setWidthSelectorVisible(bool on);
    const InstrumentPages& pages_;
};

class BrakeVerdictView : public zk::modes::BrakeView {
  public:
    BrakeVerdictView(const InstrumentPages& pages, zk::modes::InstrumentReadings& readings)
        : pages_(pages), readings_(readings) {}
    void setGauge(double value) override;
    void setVerdict(zk::modes::BrakeVerdict verdict) override;

  private:
    const InstrumentPages& pages_;
    zk::modes::InstrumentReadings& readings_;
    double gauge_ = 0;  // the value the gauge shows
};

}  // namespace zk::ui
