/*
 * Keeps one reading per instrument in a map and passes each new one on to the registered
 * listeners. publish() numbers the reading, stores it over the previous one and then calls the
 * listeners, so a listener that asks latest() already finds it there.
 */
#include "modes/instrument_reading.h"

namespace zk::modes {

const char* instrumentKey(Instrument instrument) {
    switch (instrument) {
        case Instrument::Voltmeter:
            return "voltmeter";
        case Instrument::Thermometer:
            return "thermometer";
        case Instrument::DwellAngle:
            return "dwell-angle";
        case Instrument::DwellPercent:
            return "dwell-percent";
        case Instrument::BrakeFluid:
            return "brake-fluid";
    }
    return "";
}

void InstrumentReadings::publish(InstrumentReading reading) {
    // One counter serves all instruments and overwrites whatever the caller set. It starts at 1,
    // so a voltmeter reading followed by a thermometer reading get 1 and 2.
    reading.sequence = ++sequence_;
    // The listeners get the stored entry, because the parameter has been moved from by then.
    const InstrumentReading& kept = latest_[reading.instrument] = std::move(reading);
    for (const auto& listener : listeners_) {
        try {
            listener(kept);
        } catch (...) {
            // A failing listener must not cost the page its reading.
        }
    }
}

std::optional<InstrumentReading> InstrumentReadings::latest(Instrument instrument) const {
    const auto it = latest_.find(instrument);
    if (it == latest_.end()) return std::nullopt;
    return it->second;
}

void InstrumentReadings::addListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

}  // namespace zk::modes
