#pragma once
// Four bars in the channel colours on one chart, bar k at X = k + 1 (channel 1..4 on the axis),
// optionally with error whiskers. The bars are separate plottables so each has its own colour;
// values are changed in place.
#include <qcustomplot.h>
#include <QString>
#include <array>

namespace zk::ui::vacuum {

class ChannelBars {
  public:
    ChannelBars(QCustomPlot* chart, const QString& name, double widthFraction, bool withErrors);

    void setValue(int channel, double value);  // channel 0..3; others ignored
    double value(int channel) const;
    // Whisker from the bar top to value + error (one-sided, towards the raw reading).
    void setError(int channel, double error);
    double error(int channel) const;
    void setAll(double value);

  private:
    std::array<QCPBars*, 4> bars_{};
    std::array<QCPErrorBars*, 4> errors_{};
};

}  // namespace zk::ui::vacuum
