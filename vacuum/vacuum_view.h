#pragma once
// What the vacuum pipeline (DRAW_GRAPH, ANZEIGE_DIFFERENZDRUCK, RESET_GAUGES and the
// synchronisation log) tells the vacuum pages. The widget side implements it; tests use a fake.
// Values are plain numbers and texts: all arithmetic happens before a call reaches the view.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "channel_state.h"

namespace zk::vacuum {

// The page the main window shows, as far as the vacuum displays care.
enum class VacuumPage { Curves, Differential, RoundGauges, SyncLog, Other };

// One smoothed log curve of the chart Chart10 (Series7..Series10 and their point series).
struct SyncLogCurve {
    bool active = false;                      // the fixed channel's own curve is inactive
    std::string title;                        // "CH j-f"; left unchanged when empty
    std::vector<std::pair<int, int>> points;  // (rpm, mbar), bins with a value only
};

struct SyncLogDrawing {
    std::array<SyncLogCurve, kChannels> curves;
    double xMin = 500, xMax = 5500;  // axis ranges after the adjustments
    double yMin = -30, yMax = 30;
};

class VacuumView {
  public:
    virtual ~VacuumView() = default;

    virtual VacuumPage shownPage() const = 0;

    // Engine speed displays NumericGauge9 (curves page), NumericGauge8 (differential page) and
    // FastLineSeries10 (log page): the texts to show ("1140", ">>>>", "0").
    virtual void showSpeed(const std::string& gauge9, const std::string& gauge8,
                           const std::string& logGauge) = 0;
    // LinearGauge1, 0..10.
    virtual void showIntakeFault(double value) = 0;

    // Curve page: Series1..Series4 (channel 0..3), peak bars LineSeries1, average Series6.
    virtual void setCurve(int channel, const ChannelRow& samples) = 0;
    virtual void setPeakBar(int channel, double value) = 0;
    virtual void setAverageCurve(const ChannelRow& average) = 0;
    virtual void hideAverageCurve() = 0;
    // Activity LED JvLED13..16 and curve visibility of Series1..4.
    virtual void setChannelActive(int channel, bool on) = 0;
    virtual bool averageRequested() const = 0;  // CheckBox1

    // Differential displays.
    virtual void setFixedLabel(const std::string& text) = 0;                  // Label69
    virtual void setRelativeBar(int channel, double value) = 0;               // BarSeries1
    virtual void setErrorBar(int channel, double value, double error) = 0;    // BarSeries2
    virtual void setChannelNumber(int channel, const std::string& text) = 0;  // NumericGauge1..4
    virtual void setRoundGauge(int channel, double value) = 0;                // CircularGauge1..4
    // Fixed-channel rings Shape4..Shape7: n = 0 hides all, 1..4 shows only ring n.
    virtual void showFixedRing(int n) = 0;

    // Synchronisation log: Label47 "READY!" (true) or "RECORD" (false), the hold LED JvLED2,
    // and the chart Chart10.
    virtual void setSyncStatus(bool ready) = 0;
    virtual void setSyncHold(bool on) = 0;
    virtual void drawSyncLog(const SyncLogDrawing& drawing) = 0;
    // loesche_synchron: only the logged points (FastLineSeries6..9, Series5) are emptied; the
    // smoothed curves and their legend stay until the next drawing.
    virtual void clearSyncLogPoints() = 0;
};

}  // namespace zk::vacuum
