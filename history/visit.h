#pragma once
// A visit: what was kept for one job on a vehicle, which may span days (a bike kept overnight).
// The before/after view and the workshop report show the latest visit; the latest "after" before
// it is the previous visit's result, drawn as a marker so drift since then is seen at a glance.
#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

#include "history/journal_entry.h"
#include "history/kept_values.h"

namespace zk::history {

// A visit reaches back no further than this before its last entry.
inline constexpr int kVisitDays = 14;

template <typename T>
struct Dated {
    QDateTime time;
    T value;
};

struct Visit {
    QDate day;       // of its last entry; invalid when it holds nothing
    QDate firstDay;  // of its first entry
    // Its latest "before"; kept without the screws, it carries those of the "after"'s layout,
    // computed from its own channels.
    std::optional<Dated<KeptState>> before;
    std::optional<Dated<KeptState>> after;     // its latest "after"
    std::optional<Dated<KeptState>> previous;  // the latest "after" before the visit
    std::vector<Dated<KeptFaults>> faults;     // in the order kept
    std::vector<Dated<KeptReading>> readings;  // in the order kept
};

enum class VisitStart {
    // A vehicle's own folder: a visit begins after the previous visit's last "after", so the
    // fault codes read before the "before" belong to it.
    AfterPreviousResult,
    // The folder "other" holds many vehicles: a visit begins at its "before".
    AtBefore,
};

// The latest visit, in the journal's own order (a clock set wrong must not hide later work):
// the entries from the latest "before" on (see VisitStart), or, without one, from the first entry
// after the previous visit's last "after" (an "after" kept again right away is the same result);
// never entries kept more than kVisitDays before the journal's last entry.
Visit latestVisit(const std::vector<Entry>& entries,
                  VisitStart start = VisitStart::AfterPreviousResult);

// The visit's days as the page and the report show them, in the calendar's order whatever order
// they were kept in (a clock set back): "10.12.2026 – 14.12.2026", one day alone as
// "14.12.2026"; empty for a visit that holds nothing.
QString visitDaysText(const Visit& visit);

}  // namespace zk::history
