#pragma once
// The page "Anzeige Unterdruck": the curve chart Chart1 on top; below it the peak bars (Panel3,
// Chart2), the speed display and intake-fault gauge (Panel22) and the relative bars (Panel4,
// Chart3). Only draws: the numbers come from the vacuum pipeline through VacuumDisplay.
#include <qcustomplot.h>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <array>
#include <memory>

#include "ui/kit/page_frame.h"
#include "ui/vacuum/channel_bars.h"
#include "ui/vacuum/vacuum_layout.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/numeric_gauge.h"
#include "vacuum/channel_state.h"

namespace zk::ui::vacuum {

class CurvesPage : public PageFrame {
    Q_OBJECT
  public:
    explicit CurvesPage(QWidget* parent = nullptr);

    // Series1..Series4 for channel 0..3: Y of the 240 points, changed in place.
    void setCurve(int channel, const zk::vacuum::ChannelRow& samples);
    void setCurveVisible(int channel, bool visible);
    void setAverage(const zk::vacuum::ChannelRow& average);  // Series6, made visible
    void hideAverage();
    void setLineWidth(int width);  // Series1..4 and Series6
    void clearCurves();            // every point of Series1..4 at 0

    ChannelBars& peakBars() { return *peak_; }          // LineSeries1 on Chart2
    ChannelBars& relativeBars() { return *relative_; }  // BarSeries1 on Chart3
    void replotPeakBars();
    void replotRelativeBars();
    void replotCurves();

    QCustomPlot* chart1() const { return chart1_; }
    QCPGraph* series(int channel) const;  // 0..3; 4 = Series6
    QSpinBox* spinEdit1() const { return spin_; }
    QCheckBox* checkBox1() const { return average_box_; }
    NumericGauge* speedGauge() const { return gauge9_; }
    LinearGauge* intakeFaultGauge() const { return gauge_fault_; }
    QLabel* fixedLabel() const { return label69_; }

    // Gauge texts from the hidden labels (after a language change).
    void applyHiddenTexts();
    void applyLayout(const VacuumLayout& layout);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildChart1();
    QFrame* buildPanel3();
    QFrame* buildPanel22();
    QFrame* buildPanel4();

    QCustomPlot* chart1_ = nullptr;
    QCPLayer* curves_layer_ = nullptr;  // the five curves, buffered on their own
    bool curves_replot_pending_ = false;
    std::array<QCPGraph*, 5> series_{};
    QSpinBox* spin_ = nullptr;
    QCheckBox* average_box_ = nullptr;
    QLabel* label71_ = nullptr;
    QWidget* chart1_tools_ = nullptr;
    QFrame *panel3_ = nullptr, *panel22_ = nullptr, *panel4_ = nullptr;
    QCustomPlot *chart2_ = nullptr, *chart3_ = nullptr;
    std::unique_ptr<ChannelBars> peak_, relative_;
    NumericGauge* gauge9_ = nullptr;
    LinearGauge* gauge_fault_ = nullptr;
    QLabel* label69_ = nullptr;
};

}  // namespace zk::ui::vacuum
