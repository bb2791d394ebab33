#include "history/visit.h"

#include <algorithm>

namespace zk::history {
namespace {

using Index = std::size_t;
constexpr Index kNone = static_cast<Index>(-1);

bool isState(const Entry& e, EntryKind kind) {
    return e.kind == kind && e.values.value("channels").isArray();
}

// The last index in [from, to) holding a state of that kind.
Index lastState(const std::vector<Entry>& entries, Index from, Index to, EntryKind kind) {
    for (Index i = to; i > from; --i)
        if (isState(entries[i - 1], kind)) return i - 1;
    return kNone;
}

// The first entry of the window: going back from the last entry, the first one kept more than
// kVisitDays before it ends the window. Later times (a clock set back since) stay in.
Index windowStart(const std::vector<Entry>& entries) {
    const QDateTime limit = entries.back().time.addDays(-kVisitDays);
    Index i = entries.size() - 1;
    while (i > 0 && entries[i - 1].time >= limit) --i;
    return i;
}

Index visitStart(const std::vector<Entry>& entries, VisitStart rule) {
    const Index window = windowStart(entries);
    const Index end = entries.size();
    const Index before = lastState(entries, window, end, EntryKind::Before);
    if (before != kNone) {
        if (rule == VisitStart::AtBefore) return before;
        const Index result = lastState(entries, window, before, EntryKind::After);
        return result == kNone ? window : result + 1;
    }
    // No "before": the visit's own result is the latest "after" with the ones kept right before
    // it; the previous visit's result is the "after" before those.
    Index result = lastState(entries, window, end, EntryKind::After);
    if (result == kNone) return window;
    while (result > window && isState(entries[result - 1], EntryKind::After)) --result;
    const Index previous = lastState(entries, window, result, EntryKind::After);
    return previous == kNone ? window : previous + 1;
}

void keepState(std::optional<Dated<KeptState>>& slot, const Entry& e) {
    if (auto state = keptStateFrom(e.values)) slot = Dated<KeptState>{e.time, *state};
}

}  // namespace

Visit latestVisit(const std::vector<Entry>& entries, VisitStart rule) {
    Visit visit;
    if (entries.empty()) return visit;
    const Index start = visitStart(entries, rule);
    const Index previous = lastState(entries, 0, start, EntryKind::After);
    if (previous != kNone) keepState(visit.previous, entries[previous]);
    visit.firstDay = entries[start].time.date();
    visit.day = entries.back().time.date();
    for (Index i = start; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        switch (e.kind) {
            case EntryKind::Before:
                keepState(visit.before, e);
                break;
            case EntryKind::After:
                keepState(visit.after, e);
                break;
            case EntryKind::Faults:
                if (auto f = keptFaultsFrom(e.values)) visit.faults.push_back({e.time, *f});
                break;
            case EntryKind::Reading:
                if (auto r = keptReadingFrom(e.values)) visit.readings.push_back({e.time, *r});
                break;
        }
    }
    if (visit.before && visit.after && visit.before->value.screws.empty() &&
        !visit.after->value.screws.empty())
        visit.before->value.screws =
            keptScrewsOf(layoutOf(visit.after->value.screws), visit.before->value);
    return visit;
}

QString visitDaysText(const Visit& visit) {
    if (!visit.day.isValid()) return {};
    const QDate other = visit.firstDay.isValid() ? visit.firstDay : visit.day;
    const QDate first = std::min(other, visit.day), last = std::max(other, visit.day);
    const QString format = QStringLiteral("dd.MM.yyyy");
    return first == last ? last.toString(format)
                         : first.toString(format) + QStringLiteral(" – ") + last.toString(format);
}

}  // namespace zk::history
