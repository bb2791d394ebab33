#pragma once
// What the instrument pages show, as plain values: the latest reading of each instrument. The
// pages' views publish every reading they show; the history journal ("Merken") and the remote
// view read them here, never the widgets.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zk::modes {

enum class Instrument { Voltmeter, Thermometer, DwellAngle, DwellPercent, BrakeFluid };

// "voltmeter", "thermometer", "dwell-angle", "dwell-percent", "brake-fluid": stable names for
// files and web pages.
const char* instrumentKey(Instrument instrument);

struct InstrumentReading {
    Instrument instrument = Instrument::Voltmeter;
    std::string value;           // the number as the page shows it ("13,35", "85,3", "---"), UTF-8
    std::string unit;            // "V", "°C", "°", "%"; empty for the brake-fluid test value
    std::string verdict;         // brake fluid: the verdict caption shown; else empty
    std::uint64_t sequence = 0;  // counts the readings published here
};

class InstrumentReadings {
  public:
    using Listener = std::function<void(const InstrumentReading&)>;

    // Keeps the reading as the instrument's latest and tells every listener, on this thread.
    void publish(InstrumentReading reading);
    std::optional<InstrumentReading> latest(Instrument instrument) const;
    void addListener(Listener listener);

  private:
    std::map<Instrument, InstrumentReading> latest_;
    std::vector<Listener> listeners_;
    std::uint64_t sequence_ = 0;
};

}  // namespace zk::modes
