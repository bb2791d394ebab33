/*
 * Converts vacuum states, fault lists and instrument readings between the program's own types and
 * the JSON values of a journal entry. The "Of" functions take a live value into its kept form,
 * toJson() writes that form, and the "From" functions read it back. Reading refuses an object that
 * lacks its essential fields and fills the others with defaults, so fields that toJson() leaves
 * out come back as false or empty.
 */
#include "history/kept_values.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "guide/screw_difference.h"

namespace zk::history {
namespace {

constexpr std::array<std::pair<FaultList, const char*>, 4> kLists{{
    {FaultList::MotronicRead, "motronic-read"},
    {FaultList::MotronicClear, "motronic-clear"},
    {FaultList::AbsRead, "abs-read"},
    {FaultList::AbsClear, "abs-clear"},
}};

// A number from the journal, held to what a channel value can be.
int boundedInt(const QJsonValue& v, int fallback) {
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // 1e12 becomes 1000000000, and 12.7 loses its fraction and becomes 12.
    if (!v.isDouble()) return fallback;
    return static_cast<int>(std::clamp(v.toDouble(), -1e9, 1e9));
}

}  // namespace

int KeptState::activeCount() const {
    return static_cast<int>(
        std::count_if(channels.begin(), channels.end(), [](const auto& c) { return c.active; }));
}

bool KeptState::withinTolerance() const {
    // With no active channel all_of would be true, since inactive ones pass; a state without
    // measurements must not count as adjusted. With a tolerance of 10, deviations of 8 and -10
    // pass and 11 does not.
    if (activeCount() == 0) return false;
    return std::all_of(channels.begin(), channels.end(), [this](const KeptChannel& c) {
        return !c.active || std::abs(c.deviation) <= toleranceMbar;
    });
}

// An inactive channel keeps its peak but gets a deviation of 0. The guided flag and the screws are
// not set here and stay at their defaults.
KeptState keptStateOf(const zk::vacuum::VacuumSnapshot& s, bool automatic) {
    KeptState k;
    k.rpm = s.rpm;
    k.referenceChannel = s.referenceChannel;
    k.toleranceMbar = s.toleranceMbar;
    k.automatic = automatic;
    for (std::size_t j = 0; j < k.channels.size(); ++j)
        k.channels[j] = {s.channels[j].active, s.channels[j].peak,
                         s.channels[j].active ? s.channels[j].deviation : 0};
    return k;
}

std::vector<KeptScrew> keptScrewsOf(const zk::guide::ScrewLayout& layout, const KeptState& k) {
    // differenceOf() works on a snapshot, so one is rebuilt from the kept state; the differences
    // then match the numbers kept beside them.
    zk::vacuum::VacuumSnapshot s;
    s.rpm = k.rpm;
    s.referenceChannel = k.referenceChannel;
    s.toleranceMbar = k.toleranceMbar;
    for (std::size_t j = 0; j < k.channels.size(); ++j)
        s.channels[j] = {k.channels[j].active, k.channels[j].peak, k.channels[j].deviation};
    std::vector<KeptScrew> screws;
    for (const zk::guide::Screw& screw : layout.screws) {
        const zk::guide::ScrewDifference d = zk::guide::differenceOf(screw, s);
        // Rounded to two decimals: -1.4567 becomes -145.67, then -146, then -1.46. A screw that
        // cannot be measured stays in the list without a value, so the layout remains complete.
        screws.push_back(
            {screw, d.measurable ? std::optional(std::round(d.mbar * 100) / 100) : std::nullopt});
    }
    return screws;
}

QJsonObject toJson(const KeptState& k) {
    QJsonArray channels;
    // Channels are numbered from 1 in the journal and from 0 in the array; keptStateFrom() takes
    // the 1 off again.
    for (std::size_t j = 0; j < k.channels.size(); ++j)
        channels.append(QJsonObject{{"channel", int(j + 1)},
                                    {"active", k.channels[j].active},
                                    {"peak", k.channels[j].peak},
                                    {"deviation", k.channels[j].deviation}});
    QJsonObject o{{"rpm", k.rpm},
                  {"reference", k.referenceChannel},
                  {"tolerance", k.toleranceMbar},
                  {"channels", channels}};
    if (k.automatic) o.insert("automatic", true);
    if (k.guided) o.insert("guided", true);
    if (!k.screws.empty()) o.insert("screws", toJson(k.screws));
    return o;
}

std::optional<KeptState> keptStateFrom(const QJsonObject& o) {
    // The channel list is the one field a state cannot do without; the rest have fallbacks.
    if (!o.value("channels").isArray()) return std::nullopt;
    KeptState k;
    k.rpm = boundedInt(o.value("rpm"), -1);
    // Held to 0 to 4, with 0 when the field is missing; a 7 reads as 4.
    k.referenceChannel = std::clamp(boundedInt(o.value("reference"), 0), 0, 4);
    k.toleranceMbar = boundedInt(o.value("tolerance"), zk::vacuum::kToleranceWithoutSpeed);
    k.automatic = o.value("automatic").toBool(false);
    k.guided = o.value("guided").toBool(false);
    k.screws = keptScrewsFrom(o.value("screws"));
    for (const QJsonValue& v : o.value("channels").toArray()) {
        const QJsonObject c = v.toObject();
        const int channel = boundedInt(c.value("channel"), 0);
        // The channel's own number places it, not its position in the list. Missing or
        // out-of-range numbers are passed over, a channel not listed keeps its defaults, and of
        // two with the same number the later wins.
        if (channel < 1 || channel > 4) continue;
        KeptChannel& kc = k.channels[std::size_t(channel - 1)];
        kc.active = c.value("active").toBool(false);
        kc.peak = boundedInt(c.value("peak"), 0);
        // The same rule as in keptStateOf(): no deviation without an active channel.
        kc.deviation = kc.active ? boundedInt(c.value("deviation"), 0) : 0;
    }
    return k;
}

QJsonObject toJson(const KeptFaults& f) {
    // A list value not in kLists leaves the name empty, and keptFaultsFrom() then reads the object
    // as none.
    QString name;
    for (const auto& [list, text] : kLists)
        if (list == f.list) name = QString::fromLatin1(text);
    return {{"list", name}, {"lines", QJsonArray::fromStringList(f.lines)}};
}

std::optional<KeptFaults> keptFaultsFrom(const QJsonObject& o) {
    const QString name = o.value("list").toString();
    for (const auto& [list, text] : kLists) {
        if (name != QLatin1String(text)) continue;
        KeptFaults f{list, {}};
        // A missing "lines" gives an empty list, and items that are not strings are left out;
        // neither makes the entry invalid.
        for (const QJsonValue& v : o.value("lines").toArray())
            if (v.isString()) f.lines << v.toString();
        return f;
    }
    return std::nullopt;
}

KeptReading keptReadingOf(const zk::modes::InstrumentReading& r) {
    return {QString::fromLatin1(zk::modes::instrumentKey(r.instrument)),
            QString::fromStdString(r.value), QString::fromStdString(r.unit),
            QString::fromStdString(r.verdict)};
}

QJsonObject toJson(const KeptReading& r) {
    QJsonObject o{{"instrument", r.instrument}, {"value", r.value}, {"unit", r.unit}};
    if (!r.verdict.isEmpty()) o.insert("verdict", r.verdict);
    return o;
}

std::optional<KeptReading> keptReadingFrom(const QJsonObject& o) {
    // Instrument and value must be strings; a missing unit or verdict reads as empty, which is how
    // toJson() leaves out an empty verdict.
    if (!o.value("instrument").isString() || !o.value("value").isString()) return std::nullopt;
    return KeptReading{o.value("instrument").toString(), o.value("value").toString(),
                       o.value("unit").toString(), o.value("verdict").toString()};
}

}  // namespace zk::history
