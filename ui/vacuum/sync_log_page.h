#pragma once
// The page "Klappen-Synchronität": the speed display Chart11 on top and the log chart Chart10:
// per channel a point series (FastLineSeries6..9) and its smoothed curve (Series7..10), and the
// white tolerance funnel (Series18, Series19, smoothed from Series16, Series17).
#include <qcustomplot.h>
#include <QFrame>
#include <QSpinBox>
#include <array>

#include "ui/kit/page_frame.h"
#include "ui/widgets/numeric_gauge.h"
#include "vacuum/vacuum_view.h"

namespace zk::ui::vacuum {

class SyncLogPage : public PageFrame {
    Q_OBJECT
  public:
    explicit SyncLogPage(QWidget* parent = nullptr);

    void draw(const zk::vacuum::SyncLogDrawing& drawing);
    void clearPoints();            // the point series and the fifth pair emptied
    void setLineWidth(int width);  // Series7..Series10

    QCustomPlot* chart10() const { return chart10_; }
    QCPGraph* pointSeries(int channel) const;            // FastLineSeries6..9
    QCPGraph* smoothSeries(int channel) const;           // Series7..10
    NumericGauge* speedGauge() const { return speed_; }  // FastLineSeries10 on Chart11
    QSpinBox* spinEdit2() const { return spin_; }
    void applyHiddenTexts();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildChart10();
    void buildTolerance();
    QCPGraph* addGraph(const QString& name, const QColor& color, bool points, bool inLegend);

    QCustomPlot* chart10_ = nullptr;
    std::array<QCPGraph*, 4> points_{}, smooth_{};
    QCPGraph *series14_ = nullptr, *series5_ = nullptr;
    NumericGauge* speed_ = nullptr;
    QSpinBox* spin_ = nullptr;
};

}  // namespace zk::ui::vacuum
