#pragma once
// The thermometer: "*M12" carries a reading in tenths of a degree, or "0" and the reason there
// is none ("Kein Sensor"). The last 240 readings form the history, newest first, which the chart
// shows unless TemperatureHold holds it.
#include <QString>
#include <array>
#include <string_view>

#include "protocol/message.h"

namespace zk::modes {

class ThermometerView {
  public:
    virtual ~ThermometerView() = default;
    virtual void setValueText(const QString& text) = 0;           // NumericGauge7 marker 0
    virtual void setStatusText(std::string_view testerText) = 0;  // marker 3, tester's bytes
    // FastLineSeries1 points 0 to 239 in degrees (points 240 to 499 stay 0), then redraw.
    virtual void plotHistory(const std::array<double, 240>& degrees) = 0;
};

class Thermometer {
  public:
    static constexpr int kHistoryLength = 240;

    // hold: TemperatureHold, read on every reading.
    Thermometer(ThermometerView& view, const bool& hold) : view_(view), hold_(hold) {}

    // Entering the page: all 240 entries 0.
    void clearHistory() { history_.fill(0); }
    const std::array<int, kHistoryLength>& history() const { return history_; }

    void onM12(const zk::Message& m);

  private:
    ThermometerView& view_;
    const bool& hold_;
    std::array<int, kHistoryLength> history_{};
};

}  // namespace zk::modes
