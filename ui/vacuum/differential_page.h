#pragma once
// The page "Differenzdruck": a row of digital displays on top (engine speed NumericGauge8, then
// channels 1..4 NumericGauge1..4), the error-bar chart Chart9 below, and under it a row for the
// guide's panel.
#include <qcustomplot.h>
#include <QLabel>
#include <array>
#include <memory>

#include "ui/kit/page_frame.h"
#include "ui/vacuum/channel_bars.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui::vacuum {

class DifferentialPage : public PageFrame {
    Q_OBJECT
  public:
    explicit DifferentialPage(QWidget* parent = nullptr);

    ChannelBars& errorBars() { return *bars_; }     // BarSeries2 on Chart9
    NumericGauge* channelGauge(int channel) const;  // NumericGauge1..4 for 0..3
    NumericGauge* speedGauge() const { return gauge8_; }
    QCustomPlot* chart9() const { return chart9_; }
    void replotBars();
    void applyHiddenTexts();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCustomPlot* chart9_ = nullptr;
    std::unique_ptr<ChannelBars> bars_;
    std::array<NumericGauge*, 4> gauges_{};
    NumericGauge* gauge8_ = nullptr;
};

}  // namespace zk::ui::vacuum
