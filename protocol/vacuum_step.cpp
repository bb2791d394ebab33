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

// Runs `step` once for each "*CHA" ... "#*#*" the message holds.
template <typename Step>
void channelBlocks(std::string_view rest, Step step) {
    constexpr std::string_view kTerminator = "#*#*";
    while (rest.find("*CHA") != std::string_view::npos) {
        const auto end = rest.find(kTerminator);
        if (end == std::string_view::npos) return;
        guarded(step);
        rest.remove_prefix(end + kTerminator.size());
    }
}

// The vacuum pages that show neither curves nor log still need the engine speed: a state kept
// there carries it.
bool derivesSpeedOnly(Page p) {
    return p == Page::differenzdruck || p == Page::differenzdruck2 || p == Page::vorhernachher;
}

}  // namespace

void vacuumStep(DispatchTarget& t, const Message& m) {
    if (t.state().displayPaused) return;
    if (m.tag() == "*MAX") channelMaxima(t, m);
    const Page page = t.currentPage();
    if (page == Page::anzeigeunterdruck || page == Page::synchronlog)
        channelBlocks(m.raw(), [&] { t.drawGraph(); });
    else if (derivesSpeedOnly(page))
        channelBlocks(m.raw(), [&] { t.deriveSpeed(); });
}

}  // namespace zk::dispatch
