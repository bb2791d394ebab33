#pragma once
// The instrument pages as the instrument modes see them: each view turns what a mode shows into
// the page's widgets (gauges, needle, charts, status bar, verdict).
#include "modes/brake_fluid.h"
#include "modes/dwell_angle.h"
#include "modes/thermometer.h"
#include "modes/throttle_check.h"
#include "modes/voltmeter.h"

namespace zk::ui {

class ModePages;

class VoltageView : public zk::modes::VoltmeterView {
  public:
    explicit VoltageView(ModePages& pages) : pages_(pages) {}
    void hideSheetButtons() override;
    void setNeedle(double volts) override;
    void setDigits(const QString& valueText) override;

  private:
    ModePages& pages_;
};

class TemperatureView : public zk::modes::ThermometerView {
  public:
    explicit TemperatureView(ModePages& pages) : pages_(pages) {}
    void setValueText(const QString& text) override;
    void setStatusText(std::string_view testerText) override;
    void plotHistory(const std::array<double, 240>& degrees) override;

  private:
    ModePages& pages_;
};

class DwellGauges : public zk::modes::DwellView {
  public:
    explicit DwellGauges(ModePages& pages) : pages_(pages) {}
    void setDegreesPerCylinder(const QString& text) override;
    void setDwellAngle(const QString& text) override;
    void setDwellPercent(const QString& text) override;

  private:
    ModePages& pages_;
};

class ThrottleTraceView : public zk::modes::ThrottleView {
  public:
    explicit ThrottleTraceView(ModePages& pages) : pages_(pages) {}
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
    ModePages& pages_;
};

class BrakeVerdictView : public zk::modes::BrakeView {
  public:
    explicit BrakeVerdictView(ModePages& pages) : pages_(pages) {}
    void setGauge(double value) override;
    void setVerdict(zk::modes::BrakeVerdict verdict) override;

  private:
    ModePages& pages_;
};

}  // namespace zk::ui
