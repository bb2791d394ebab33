#pragma once
// Oszi: the oscilloscope chart Chart5 (curve FastLineSeries2) with the trigger-level slider
// JvTrackBar1 and its caption Label30 inside the chart, "Volt" (Label97) at the top left and
// "ms" (Label6) at the bottom right; plus the never-shown tuning controls that send the
// "TIM", "FILTER" and "STB" commands.
#include <QLabel>
#include <QSlider>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

class QCustomPlot;

namespace zk::ui {

class OsziPage : public PageFrame {
    Q_OBJECT
  public:
    OsziPage(WindowServices& services, QWidget* parent = nullptr);
    QCustomPlot* chart() const { return chart_; }
    QSlider* triggerLevel() const { return level_; }
    QLabel* triggerCaption() const { return levelCaption_; }
    QLabel* timebaseCaption() const { return msCaption_; }
    QSlider* hiddenTuning() const { return tuning3_; }  // JvTrackBar5
    QLabel* stbValue() const { return stb_; }           // Label96

  private:
    void buildChartOverlay(WindowServices& services);
    void buildHiddenTuning(WindowServices& services);

    QCustomPlot* chart_;
    QSlider* level_ = nullptr;
    QLabel* levelCaption_ = nullptr;
    QLabel* msCaption_ = nullptr;
    QSlider* tuning3_ = nullptr;
    QLabel* stb_ = nullptr;
};

}  // namespace zk::ui
