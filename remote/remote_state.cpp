#include "remote/remote_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>

namespace zk::remote {
namespace {

const char* viewName(View view) {
    switch (view) {
        case View::Vacuum:
            return "vacuum";
        case View::Instrument:
            return "instrument";
        case View::Other:
            break;
    }
    return "other";
}

QJsonArray channelsOf(const zk::vacuum::VacuumSnapshot& s) {
    QJsonArray channels;
    for (const auto& c : s.channels)
        channels.append(
            QJsonObject{{"active", c.active}, {"peak", c.peak}, {"deviation", c.deviation}});
    return channels;
}

QJsonArray readingsOf(const std::vector<zk::modes::InstrumentReading>& readings) {
    QJsonArray list;
    for (const auto& r : readings)
        list.append(QJsonObject{{"name", zk::modes::instrumentKey(r.instrument)},
                                {"value", QString::fromStdString(r.value)},
                                {"unit", QString::fromStdString(r.unit)},
                                {"verdict", QString::fromStdString(r.verdict)}});
    return list;
}

}  // namespace

qint64 programClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray toJson(const RemoteState& state) {
    const auto& v = state.vacuum;
    QJsonObject o{
        {"time", state.timeMs},
        {"live", state.live},
        {"lang", state.english ? "en" : "de"},
        {"view", viewName(state.view)},
        {"seq", static_cast<qint64>(v.sequence)},
        {"rpm", v.rpm},
        {"reference", v.referenceChannel},
        {"tolerance", v.toleranceMbar},
        {"ready", v.ready},
        {"channels", channelsOf(v)},
        {"readings", readingsOf(state.readings)},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

}  // namespace zk::remote
