#pragma once
// Voltage: the digital voltage Series11 on top and the analogue needle meter Meter1 (0 to 25 V
// over 120 degrees) filling the rest.
#include "ui/kit/page_frame.h"

namespace zk::ui {

class NumericGauge;
class NeedleMeter;

class VoltagePage : public PageFrame {
    Q_OBJECT
  public:
    explicit VoltagePage(QWidget* parent = nullptr);
    NumericGauge* digits() const { return digits_; }
    NeedleMeter* meter() const { return meter_; }

  private:
    NumericGauge* digits_;
    NeedleMeter* meter_;
};

}  // namespace zk::ui
