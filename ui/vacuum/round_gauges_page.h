#pragma once
// The page "differenzdruck2": the four channels' differential pressure as round gauges in a
// 2 x 2 grid (Chart25..Chart28, each a caption Label112..115 over CircularGauge1..4).
#include <QFrame>
#include <QLabel>
#include <array>

#include "ui/kit/page_frame.h"
#include "ui/vacuum/vacuum_layout.h"
#include "ui/widgets/circular_gauge.h"

namespace zk::ui::vacuum {

class RoundGaugesPage : public PageFrame {
    Q_OBJECT
  public:
    explicit RoundGaugesPage(QWidget* parent = nullptr);

    CircularGauge* gauge(int channel) const;  // 0..3
    QFrame* gaugeChart(int channel) const;    // Chart25..28
    // Captions Label112..115 from the channel names (Label32, 33, 34, 108 of the differential
    // page after a language change).
    void setCaptions(const std::array<QString, 4>& names);
    void applyLayout(const VacuumLayout& layout);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::array<QFrame*, 4> charts_{};
    std::array<QLabel*, 4> captions_{};
    std::array<CircularGauge*, 4> gauges_{};
};

}  // namespace zk::ui::vacuum
