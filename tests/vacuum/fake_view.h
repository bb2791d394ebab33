/*
 * Stands in for the display in the pipeline tests by storing the last value of each call in public
 * fields. A test sets the page, average request and failure switch first, runs the pipeline, then
 * reads the fields.
 */
#pragma once
// A VacuumView that remembers what it was told.
#include <map>
#include <stdexcept>
#include <string>

#include "vacuum/vacuum_view.h"

namespace zk::vacuum::test {

class FakeView : public VacuumView {
  public:
    // These three are inputs that the test sets; the remaining fields are results.
    VacuumPage page = VacuumPage::Curves;
    bool average = false;
    bool throwOnCurve = false;

    // The starting values "-" and -1 are ones the tests do not expect from a display step, so a
    // field that still holds them shows that the step did not run. A plain 0 would look like a
    // reset.
    std::string gauge9 = "-", gauge8 = "-", logGauge = "-";
    double intakeFault = -1;
    // A map and not an array, so that a channel that was not drawn is simply absent.
    std::map<int, ChannelRow> curves;
    std::array<double, kChannels> peakBars{-1, -1, -1, -1};
    ChannelRow averageCurve{};
    bool averageShown = false;
    std::array<int, kChannels> channelActive{-1, -1, -1, -1};
    std::string fixedLabel = "-";
    std::array<double, kChannels> relativeBars{-1, -1, -1, -1};
    std::array<double, kChannels> errorBars{-1, -1, -1, -1}, errorValues{-1, -1, -1, -1};
    std::array<std::string, kChannels> numbers{"-", "-", "-", "-"};
    std::array<double, kChannels> roundGauges{-1, -1, -1, -1};
    int fixedRing = -1;
    int syncReady = -1;  // -1 untouched, 1 "READY!", 0 "RECORD"
    int syncHold = -1;
    // Counters, because a repeated drawing with equal content would otherwise go unnoticed.
    int drawCount = 0;
    int pointsCleared = 0;
    SyncLogDrawing lastDrawing;

    VacuumPage shownPage() const override { return page; }
    void showSpeed(const std::string& g9, const std::string& g8, const std::string& lg) override {
        gauge9 = g9;
        gauge8 = g8;
        logGauge = lg;
    }
    void showIntakeFault(double value) override { intakeFault = value; }
    void setCurve(int channel, const ChannelRow& samples) override {
        // Throws before storing, which lets a test see how the pipeline behaves when a display
        // step fails halfway through a block.
        if (throwOnCurve) throw std::runtime_error("chart");
        curves[channel] = samples;
    }
    void setPeakBar(int channel, double value) override { peakBars[channel] = value; }
    void setAverageCurve(const ChannelRow& avg) override {
        averageCurve = avg;
        averageShown = true;
    }
    // Only the flag changes; the last average curve remains readable.
    void hideAverageCurve() override { averageShown = false; }
    void setChannelActive(int channel, bool on) override { channelActive[channel] = on; }
    bool averageRequested() const override { return average; }
    void setFixedLabel(const std::string& text) override { fixedLabel = text; }
    void setRelativeBar(int channel, double value) override { relativeBars[channel] = value; }
    void setErrorBar(int channel, double value, double error) override {
        errorBars[channel] = value;
        errorValues[channel] = error;
    }
    void setChannelNumber(int channel, const std::string& text) override {
        numbers[channel] = text;
    }
    void setRoundGauge(int channel, double value) override { roundGauges[channel] = value; }
    void showFixedRing(int n) override { fixedRing = n; }
    void setSyncStatus(bool ready) override { syncReady = ready; }
    void setSyncHold(bool on) override { syncHold = on; }
    void drawSyncLog(const SyncLogDrawing& drawing) override {
        lastDrawing = drawing;
        ++drawCount;
    }
    void clearSyncLogPoints() override { ++pointsCleared; }
};

}  // namespace zk::vacuum::test
