/*
 * Turns vacuum snapshots, fault lists and instrument readings into journal entries, which all pass
 * through keep to be stamped, appended and announced. States and readings are turned away while
 * the values are not live; fault lists are kept regardless. watch carries memory from call to
 * call, so it has to see the snapshots in the order they arise. faultResultOf stands apart and
 * recognises the messages whose result keepFaults can store.
 */
#include "history/history_keeper.h"

#include <QTime>

namespace zk::history {

HistoryKeeper::HistoryKeeper(FolderSource folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {
    // keep calls the clock without testing it, and calling an empty std::function throws.
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

AppendResult HistoryKeeper::keep(EntryKind kind, QJsonObject values) {
    Entry entry;
    entry.time = wallClock(clock_());
    entry.kind = kind;
    entry.values = std::move(values);
    AppendResult result = appendEntry(folder(), entry);
    // After a failed append the listener hears nothing; only the caller learns of it, through the
    // result.
    if (result && kept_) kept_(entry);
    return result;
}

KeptState HistoryKeeper::stateOf(const zk::vacuum::VacuumSnapshot& s, bool automatic) const {
    KeptState state = keptStateOf(s, automatic);
    // Both the source and its answer may be absent; the state is then kept as keptStateOf made it.
    if (layout_)
        if (const auto layout = layout_()) state.screws = keptScrewsOf(*layout, state);
    return state;
}

AppendResult HistoryKeeper::keepBefore(const zk::vacuum::VacuumSnapshot& s) {
    if (!live()) return {AppendError::NotLive, {}};
    return keep(EntryKind::Before, toJson(stateOf(s, false)));
}

AppendResult HistoryKeeper::keepAfter(const zk::vacuum::VacuumSnapshot& s) {
    if (!live()) return {AppendError::NotLive, {}};
    return keep(EntryKind::After, toJson(stateOf(s, false)));
}

AppendResult HistoryKeeper::keepGuided(EntryKind kind, const zk::vacuum::VacuumSnapshot& s,
                                       const zk::guide::ScrewLayout& layout) {
    if (!live()) return {AppendError::NotLive, {}};
    KeptState state = keptStateOf(s, false);
    state.guided = true;
    // Takes the layout handed in rather than asking layout_, so the differences belong to the
    // screws the guide worked with even if the source now answers otherwise.
    state.screws = keptScrewsOf(layout, state);
    return keep(kind, toJson(state));
}

AppendResult HistoryKeeper::keepGuidedAfter(const zk::vacuum::VacuumSnapshot& s,
                                            const zk::guide::ScrewLayout& layout) {
    return keepGuided(EntryKind::After, s, layout);
}

AppendResult HistoryKeeper::keepGuidedBefore(const zk::vacuum::VacuumSnapshot& s,
                                             const zk::guide::ScrewLayout& layout) {
    return keepGuided(EntryKind::Before, s, layout);
}

AppendResult HistoryKeeper::keepFaults(const KeptFaults& faults) {
    return keep(EntryKind::Faults, toJson(faults));
}

AppendResult HistoryKeeper::keepReading(const zk::modes::InstrumentReading& reading) {
    if (!live()) return {AppendError::NotLive, {}};
    return keep(EntryKind::Reading, toJson(keptReadingOf(reading)));
}

std::optional<AppendResult> HistoryKeeper::watch(const zk::vacuum::VacuumSnapshot& s) {
    // A new run must not file a snapshot left over from the run before.
    if (s.logRun != logRun_) {
        logRun_ = s.logRun;
        keptThisRun_ = false;
        steady_.reset();
    }
    // The edge is worked out before the live check so that wasReady_ keeps following the log.
    // Otherwise a "READY!" that appeared while not live would look new once the values are live
    // again.
    const bool rising = s.ready && !wasReady_;
    wasReady_ = s.ready;
    if (!live()) {
        // A snapshot from before the interruption must not be filed after it.
        steady_.reset();
        return std::nullopt;
    }
    // Only a block the log recorded: its speed and its peaks are of one moment. The snapshot
    // after a "*MAX" pairs the new peaks with the previous block's speed.
    if (!s.ready && s.logged && s.rpm > 0 && s.activeCount() > 0) steady_ = s;
    // With logged snapshots at 900 and then 910 rpm, followed by one that is ready, the 910 one is
    // filed. If no steady one was seen, this edge keeps nothing.
    if (!rising || keptThisRun_ || !steady_) return std::nullopt;
    // Set before the append, so a failed write is not tried again within the same run.
    keptThisRun_ = true;
    return keep(EntryKind::After, toJson(stateOf(*steady_, true)));
}

std::optional<KeptFaults> faultResultOf(std::string_view tag, std::string_view step,
                                        const QStringList& lines) {
    const QByteArray s = QByteArray(step.data(), qsizetype(step.size())).trimmed();
    std::optional<FaultList> list;
    // "*M20" and "*M30" carry a number, "*M400" and "*M500" a text.
    bool ok = false;
    // The numeric steps compare by value, so "03" passes for "*M20", while "*M400" and "*M500"
    // need exactly "1" after trimming. ok keeps text that is no number from matching.
    const int number = s.toInt(&ok);
    if (tag == "*M20" && ok && number == 3) list = FaultList::MotronicRead;
    if (tag == "*M30" && ok && number == 1) list = FaultList::MotronicClear;
    if (tag == "*M400" && s == "1") list = FaultList::AbsRead;
    if (tag == "*M500" && s == "1") list = FaultList::AbsClear;
    if (!list) return std::nullopt;
    return KeptFaults{*list, lines};
}

}  // namespace zk::history
