#pragma once
// schliesswinkel: the note bar "Minimale Drehzahl = 800 U/min!" and three numeric gauges one
// above the other: Series12 (degrees per cylinder), NumericGauge5 (dwell angle), NumericGauge6
// (dwell in percent).
#include "ui/kit/page_frame.h"

namespace zk::ui {

class NumericGauge;

class DwellPage : public PageFrame {
    Q_OBJECT
  public:
    explicit DwellPage(QWidget* parent = nullptr);
    NumericGauge* degreesPerCylinder() const { return perCylinder_; }
    NumericGauge* dwellAngle() const { return angle_; }
    NumericGauge* dwellPercent() const { return percent_; }

  private:
    NumericGauge* perCylinder_;
    NumericGauge* angle_;
    NumericGauge* percent_;
};

}  // namespace zk::ui
