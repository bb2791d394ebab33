// The last row of the dispatcher: the channel maxima and the vacuum channel blocks.
#include <algorithm>

#include "protocol/binary.h"
#include "protocol/dispatch_actions.h"

namespace zk::dispatch {
namespace {

bool keepsPageOnMaxima(Page p) {
    return p == Page::anzeigeunterdruck || p == Page::differenzdruck ||
           p == Page::differenzdruck2 || p == Page::synchronlog || p == Page::vorhernachher;
}

void channelMaxima(DispatchTarget& t, const Message& m) {
    if (!keepsPageOnMaxima(t.currentPage())) t.showPage(Page::anzeigeunterdruck, Sheet::TabSheet3);
    // A message too short for all four channels is an invalid field: the maxima stay as they
    // were, and the differential display, guarded on its own, still runs with them.
    if (const auto maxima = readChannelMaxima(m)) {
        guarded([&] {
            t.setChannelMaximum(*maxima);
            if (*std::max_element(maxima->begin(), maxima->end()) == 0) t.resetSpeedDisplays();
        });
    }
    guarded([&] { t.showDifferential(); });
}

// Runs DRAW_GRAPH once for each "*CHA" ... "#*#*" the message holds.
void channelBlocks(DispatchTarget& t, std::string_view rest) {
    constexpr std::string_view kTerminator = "#*#*";
    while (rest.find("*CHA") != std::string_view::npos) {
        const auto end = rest.find(kTerminator);
        if (end == std::string_view::npos) return;
        guarded([&] { t.drawGraph(); });
        rest.remove_prefix(end + kTerminator.size());
    }
}

}  // namespace

void vacuumStep(DispatchTarget& t, const Message& m) {
    if (t.state().displayPaused) return;
    if (m.tag() == "*MAX") channelMaxima(t, m);
    const Page page = t.currentPage();
    if (page == Page::anzeigeunterdruck || page == Page::synchronlog) channelBlocks(t, m.raw());
}

}  // namespace zk::dispatch
