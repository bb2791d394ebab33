#pragma once
// What an entry keeps, as plain values, and its JSON form in the journal:
// - a vacuum state ("before"/"after"): engine speed, reference channel, tolerance, and per
//   channel whether it was active, its peak and its deviation from the reference (or the middle);
//   with the engine's screw layout known, each screw's difference (kept_screws.h);
// - a fault list: which list (Motronic or ABS, read or clear) and its lines as the tester sent;
// - an instrument reading: the instrument, the value and unit as shown, a verdict.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "guide/screw_layout.h"
#include "history/kept_screws.h"
#include "modes/instrument_reading.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::history {

struct KeptChannel {
    bool active = false;
    int peak = 0;       // mbar of vacuum
    int deviation = 0;  // mbar from the reference; 0 when inactive
};

struct KeptState {
    int rpm = -1;              // -1: no speed was shown
    int referenceChannel = 0;  // 1..4, 0: the middle of the active peaks
    int toleranceMbar = zk::vacuum::kToleranceWithoutSpeed;
    bool automatic = false;  // kept by itself at "READY!"
    bool guided = false;     // kept by the guide by itself: at "done", or as it started
    std::array<KeptChannel, 4> channels{};
    std::vector<KeptScrew> screws;  // empty when no screw layout was known

    int activeCount() const;
    // Every active channel's deviation lies within the tolerance either way (false when none).
    bool withinTolerance() const;
};

KeptState keptStateOf(const zk::vacuum::VacuumSnapshot& snapshot, bool automatic);
// Each screw of the layout with its difference from the state's kept deviations (the numbers the
// differential page showed), to 0.01 mbar; a screw naming a channel that was off is not measured.
std::vector<KeptScrew> keptScrewsOf(const zk::guide::ScrewLayout& layout, const KeptState& state);
QJsonObject toJson(const KeptState& state);
// Nothing when the values hold no channel list; missing numbers read as 0 (speed as -1). The
// screws and the flags are optional: missing or damaged, they read as none and false.
std::optional<KeptState> keptStateFrom(const QJsonObject& values);

enum class FaultList { MotronicRead, MotronicClear, AbsRead, AbsClear };

struct KeptFaults {
    FaultList list = FaultList::MotronicRead;
    QStringList lines;
};

QJsonObject toJson(const KeptFaults& faults);
std::optional<KeptFaults> keptFaultsFrom(const QJsonObject& values);

struct KeptReading {
    QString instrument;  // instrumentKey(): "voltmeter", "thermometer", ...
    QString value;
    QString unit;
    QString verdict;
};

KeptReading keptReadingOf(const zk::modes::InstrumentReading& reading);
QJsonObject toJson(const KeptReading& reading);
std::optional<KeptReading> keptReadingFrom(const QJsonObject& values);

}  // namespace zk::history
