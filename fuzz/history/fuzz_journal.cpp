// Arbitrary bytes as a history journal: reading never crashes, every entry read writes back to a
// line that reads as the same entry, the screws a kept state carries always make a sound layout
// and come back as read, and the visit of what was read, with its screws, can always be formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "history/journal.h"
#include "history/visit.h"
#include "history/visit_screws.h"

namespace {

void checkScrews(const zk::history::Entry& e) {
    const auto state = zk::history::keptStateFrom(e.values);
    if (!state || state->screws.empty()) return;
    if (!zk::guide::checkLayout(zk::history::layoutOf(state->screws))) std::abort();
    const auto again = zk::history::keptStateFrom(zk::history::toJson(*state));
    if (!again || again->screws != state->screws || again->guided != state->guided) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zk::history::JournalContents contents = zk::history::parseJournal(bytes);
    for (const zk::history::Entry& e : contents.entries) {
        const QByteArray line = zk::history::formatLine(e);
        if (!line.endsWith("\r\n") || line.count('\n') != 1) std::abort();
        const auto again = zk::history::parseLine(line);
        if (!again || again->kind != e.kind || again->time != e.time || again->values != e.values)
            std::abort();
        checkScrews(e);
    }
    const zk::history::Visit visit = zk::history::latestVisit(contents.entries);
    if (!contents.entries.empty() && !visit.day.isValid()) std::abort();
    if (zk::history::screwRowsOf(visit).size() > std::size_t(zk::guide::kMaxScrews)) std::abort();
    return 0;
}
