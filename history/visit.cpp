#include "history/visit.h"

#include <algorithm>

namespace zk::history {
namespace {

void keepLater(std::optional<Dated<KeptState>>& slot, const Entry& e) {
    if (slot && slot->time > e.time) return;
    if (auto state = keptStateFrom(e.values)) slot = Dated<KeptState>{e.time, *state};
}

}  // namespace

Visit latestVisit(const std::vector<Entry>& entries) {
    Visit visit;
    const auto latest =
        std::max_element(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.time < b.time; });
    if (latest == entries.end()) return visit;
    visit.day = latest->time.date();
    // The previous visit's result: found by time first, its values read once.
    const Entry* previous = nullptr;
    for (const Entry& e : entries)
        if (e.kind == EntryKind::After && e.time.date() < visit.day &&
            e.values.value("channels").isArray() && (!previous || e.time >= previous->time))
            previous = &e;
    if (previous) keepLater(visit.previous, *previous);
    for (const Entry& e : entries) {
        const QDate day = e.time.date();
        if (day < visit.day) continue;
        if (day != visit.day) continue;
        switch (e.kind) {
            case EntryKind::Before:
                keepLater(visit.before, e);
                break;
            case EntryKind::After:
                keepLater(visit.after, e);
                break;
            case EntryKind::Faults:
                if (auto f = keptFaultsFrom(e.values)) visit.faults.push_back({e.time, *f});
                break;
            case EntryKind::Reading:
                if (auto r = keptReadingFrom(e.values)) visit.readings.push_back({e.time, *r});
                break;
        }
    }
    return visit;
}

}  // namespace zk::history
