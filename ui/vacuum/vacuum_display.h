#pragma once
// The vacuum pipeline's view of the vacuum pages: puts the numbers it computed into the charts,
// gauges and lamps. Charts are replotted only while visible (queued, one replot per event loop
// pass); hidden pages catch up when they are shown.
#include "ui/kit/window_services.h"
#include "ui/vacuum/vacuum_widgets.h"
#include "vacuum/vacuum_view.h"

namespace zk::ui::vacuum {

class VacuumDisplay : public zk::vacuum::VacuumView {
  public:
    VacuumDisplay(WindowServices& services, const VacuumWidgets& widgets);

    zk::vacuum::VacuumPage shownPage() const override;
    void showSpeed(const std::string& gauge9, const std::string& gauge8,
                   const std::string& logGauge) override;
    void showIntakeFault(double value) override;
    void setCurve(int channel, const zk::vacuum::ChannelRow& samples) override;
    void setPeakBar(int channel, double value) override;
    void setAverageCurve(const zk::vacuum::ChannelRow& average) override;
    void hideAverageCurve() override;
    void setChannelActive(int channel, bool on) override;
    bool averageRequested() const override;
    void setFixedLabel(const std::string& text) override;
    void setRelativeBar(int channel, double value) override;
    void setErrorBar(int channel, double value, double error) override;
    void setChannelNumber(int channel, const std::string& text) override;
    void setRoundGauge(int channel, double value) override;
    void showFixedRing(int n) override;
    void setSyncStatus(bool ready) override;
    void setSyncHold(bool on) override;
    void drawSyncLog(const zk::vacuum::SyncLogDrawing& drawing) override;
    void clearSyncLogPoints() override;

  private:
    WindowServices& services_;
    VacuumWidgets w_;
};

// The vacuum view's name for a page of the window.
zk::vacuum::VacuumPage vacuumPageOf(zk::Page page);

}  // namespace zk::ui::vacuum
