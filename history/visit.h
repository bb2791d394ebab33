#pragma once
// A visit: what was kept on the day of a vehicle's latest entry. The before/after view and the
// workshop report show it; the latest "after" of an earlier day is the previous visit's result,
// drawn as a marker so drift since then is seen at a glance.
#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

#include "history/journal_entry.h"
#include "history/kept_values.h"

namespace zk::history {

template <typename T>
struct Dated {
    QDateTime time;
    T value;
};

struct Visit {
    QDate day;                                 // invalid when the journal holds nothing
    std::optional<Dated<KeptState>> before;    // the day's latest "before"
    std::optional<Dated<KeptState>> after;     // the day's latest "after"
    std::optional<Dated<KeptState>> previous;  // the latest "after" of an earlier day
    std::vector<Dated<KeptFaults>> faults;     // in the order kept
    std::vector<Dated<KeptReading>> readings;  // in the order kept
};

// The visit of the day of the latest entry (by time, not by file order).
Visit latestVisit(const std::vector<Entry>& entries);

}  // namespace zk::history
