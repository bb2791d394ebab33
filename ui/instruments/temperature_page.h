#pragma once
// Temperatur: the numeric gauge NumericGauge7 on top and the temperature chart Chart4 (aqua curve
// FastLineSeries1 of 500 points, -58 to 128 degrees over 0 to 260 seconds) below.
#include "ui/kit/page_frame.h"

class QCustomPlot;

namespace zk::ui {

class NumericGauge;

class TemperaturePage : public PageFrame {
    Q_OBJECT
  public:
    explicit TemperaturePage(QWidget* parent = nullptr);
    NumericGauge* gauge() const { return gauge_; }
    QCustomPlot* chart() const { return chart_; }

  private:
    NumericGauge* gauge_;
    QCustomPlot* chart_;
};

}  // namespace zk::ui
