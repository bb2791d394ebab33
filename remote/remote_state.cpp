/*
 * Turns a snapshot of the vacuum bars, the instrument readings and the screw guide into one
 * compact JSON object. toJson() builds the whole object and calls the small helpers for its nested
 * arrays and the guide. remoteGuideOf() comes before it: it cuts the guide's status and layout
 * down to the values that state.guide carries. No function here keeps state between calls.
 */
#include "remote/remote_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cmath>

namespace zk::remote {
namespace {

// There is no default case, so a compiler can warn when a new View lacks one; a value outside the
// enum still ends as "other".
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

// Inactive channels stay in the array, because a channel's number is nothing but its place there.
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

QJsonArray cylindersOf(zk::guide::CylinderSet set) {
    QJsonArray list;
    for (const int c : set.list()) list.append(c);
    return list;
}

// The difference is rounded to tenths: -3.46 becomes round(-34.6) / 10 = -3.5.
QJsonObject guideOf(const RemoteGuide& g) {
    return QJsonObject{{"screw", QString::fromStdString(g.screw)},
                       {"cylinders", cylindersOf(g.side)},
                       {"against", cylindersOf(g.against)},
                       {"difference", std::round(g.mbar * 10) / 10},
                       {"direction", zk::guide::directionTextKey(g.direction)},
                       {"done", g.done}};
}

}  // namespace

RemoteGuide remoteGuideOf(const zk::guide::GuideStatus& status,
                          const zk::guide::ScrewLayout& layout) {
    RemoteGuide g;
    g.done = status.phase == zk::guide::GuidePhase::Done;
    // `done` is set by now, so this early return still carries it. Outside the Adjusting phase, or
    // with an index the layout does not have, the screw name stays empty.
    if (status.phase != zk::guide::GuidePhase::Adjusting || status.current < 0 ||
        static_cast<std::size_t>(status.current) >= layout.screws.size())
        return g;
    const zk::guide::Screw& screw = layout.screws[static_cast<std::size_t>(status.current)];
    g.screw = screw.name;
    g.side = screw.side;
    g.against = screw.against;
    // The steps need not be in screw order, so the current one is found by its index. Without a
    // match the difference stays 0 and the direction Hold; with several, the last one counts.
    for (const zk::guide::ScrewStep& step : status.steps) {
        if (step.screw != status.current) continue;
        g.mbar = step.difference.mbar;
        g.direction = step.direction;
    }
    return g;
}

// steady_clock does not jump when the system time is set. Its zero point is arbitrary, so only
// differences between two values mean something.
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
    // The key is left out altogether, not sent as null, while no guide runs.
    if (state.guide) o.insert("guide", guideOf(*state.guide));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

}  // namespace zk::remote
