#pragma once
// A VacuumView that shows nothing: the base of views that care about a few displays only (the
// CSV export, benchmarks). It reports the page it is given.
#include "vacuum/vacuum_view.h"

namespace zk::vacuum {

class QuietView : public VacuumView {
  public:
    explicit QuietView(VacuumPage page = VacuumPage::Differential) : page(page) {}

    VacuumPage page;
    bool average = false;

    VacuumPage shownPage() const override { return page; }
    void showSpeed(const std::string&, const std::string&, const std::string&) override {}
    void showIntakeFault(double) override {}
    void setCurve(int, const ChannelRow&) override {}
    void setPeakBar(int, double) override {}
    void setAverageCurve(const ChannelRow&) override {}
    void hideAverageCurve() override {}
    void setChannelActive(int, bool) override {}
    bool averageRequested() const override { return average; }
    void setFixedLabel(const std::string&) override {}
    void setRelativeBar(int, double) override {}
    void setErrorBar(int, double, double) override {}
    void setChannelNumber(int, const std::string&) override {}
    void setRoundGauge(int, double) override {}
    void showFixedRing(int) override {}
    void setSyncStatus(bool) override {}
    void setSyncHold(bool) override {}
    void drawSyncLog(const SyncLogDrawing&) override {}
    void clearSyncLogPoints() override {}
};

}  // namespace zk::vacuum
