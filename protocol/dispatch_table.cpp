// The mirror of the tester: every message tag in the order it is tried, with its guard, the page
// and side sheet it shows, and what handles it.
#include "protocol/dispatch_table.h"

#include <array>

#include "protocol/dispatch_actions.h"

namespace zk::dispatch {
namespace {

using P = Page;
using S = Sheet;
using T = DispatchTarget;
// Switch::none, so the default page and sheet in this step are not used.
constexpr PageStep none{};
// The page is already current when the action runs, so the action can fill its controls. Without a
// sheet argument the side panel stays as it is.
constexpr PageStep before(P p, S s = S::Keep) {
    return {Switch::before, p, s};
}
// The action runs while the old page is still current; if it throws, the switch doesn't happen.
constexpr PageStep after(P p, S s) {
    return {Switch::after, p, s};
}
// The dispatcher takes no step for this value, so changing the page or sheet here changes no
// behaviour; the handler decides.
constexpr PageStep byHandler(P p, S s = S::Keep) {
    return {Switch::byHandler, p, s};
}
constexpr bool kGuarded = true;
// An exception from an open row passes through the dispatcher to the caller of computeReceive.
constexpr bool kOpen = false;
constexpr auto G = Guard::none;

// Whole tags are compared, so "*M09" and "*M09_1" can't take each other's messages, whatever their
// order. The last row must stay last: its guard accepts every message without looking at the empty
// tag, so a row placed after it would never run. It also receives "*STB" and "*M08" while
// scopeHold is set, because their own rows then don't match, and "*MAX", which no row names.
constexpr std::array kTable{
    Row{"*UPL-STARTED-", G, before(P::update), nothing, kOpen},
    Row{"*M100", G, before(P::info, S::TabSheet1), mainMenuReached, kOpen},
    Row{"*PERSO", G, none, handler<&T::onPerso>, kOpen},
    Row{"*FIX", G, none, fixedChannel, kOpen},
    Row{"*M09", G, after(P::setup, S::TabSheet11), handler<&T::onM09>, kOpen},
    Row{"*M09_1", G, after(P::setup, S::TabSheet11), handler<&T::onM09Style>, kOpen},
    Row{"*M12", G, before(P::Temperatur, S::TabSheet9), handler<&T::onM12>, kGuarded},
    Row{"*M10", G, before(P::schliesswinkel, S::TabSheet8), handler<&T::onM10>, kOpen},
    Row{"*M11", G, before(P::anzeigeunterdruck, S::TabSheet3), nothing, kOpen},
    Row{"*ON1", G, none, softwareVersion, kOpen},
    Row{"*M02", G, before(P::motroniclesen, S::TabSheet6), handler<&T::onM02>, kOpen},
    Row{"*M04", G, before(P::abslesen, S::TabSheet6), handler<&T::onM04>, kOpen},
    Row{"*M400", G, byHandler(P::abslesen2), handler<&T::onM400>, kOpen},  // page by f1
    Row{"*M05", G, before(P::absclear, S::TabSheet6), handler<&T::onM05>, kOpen},
    Row{"*M500", G, byHandler(P::absclear1), handler<&T::onM500>, kOpen},  // page by f1
    Row{"*M03", G, before(P::Motronic_reset_1, S::TabSheet6), handler<&T::onM03>, kOpen},
    // page by f1
    Row{"*M30", G, byHandler(P::Motronic_reset_2, S::TabSheet6), handler<&T::onM30>, kOpen},
    Row{"*M20", G, byHandler(P::motroniclesen2), handler<&T::onM20>, kOpen},
    Row{"*M06", G, before(P::drosselklappenpoti1, S::TabSheet6), handler<&T::onM06>, kOpen},
    Row{"*M600", G, before(P::drosselklappenpoti2), handler<&T::onM600>, kOpen},
    Row{"*GER", G, none, german, kOpen},
    Row{"*ENG", G, none, english, kOpen},
    Row{"*JAP", G, none, english, kOpen},
    Row{"*M07", G, before(P::Voltage, S::TabSheet6), handler<&T::onM07>, kOpen},
    // page by f1
    Row{"*CHECKIGNITION", G, byHandler(P::motroniclesen), handler<&T::onCheckIgnition>, kOpen},
    Row{"*MOTRONICREAD", G, none, handler<&T::onMotronicRead>, kOpen},
    Row{"*MOTRONICCLEAR", G, none, handler<&T::onMotronicClear>, kOpen},
    Row{"*ABSCLEAR", G, none, handler<&T::onAbsClear>, kOpen},
    Row{"*M13", G, before(P::Bremstest, S::TabSheet10), handler<&T::onM13>, kOpen},
    Row{"*DREH", G, none, nothing, kOpen},
    Row{"*ALLOFF", G, none, allOff, kOpen},
    Row{"*SETOSZI", G, none, handler<&T::onSetOszi>, kOpen},
    Row{"*CHON", G, none, channelActivity, kOpen},
    Row{"*STB", Guard::scopeHoldClear, none, handler<&T::onStb>, kOpen},
    Row{"*M08", Guard::scopeHoldClear, before(P::Oszi, S::TabSheet7), handler<&T::onM08>, kGuarded},
    Row{"", Guard::any, none, vacuumStep, kOpen},
};

}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run.
// The array's length is deduced from its rows.
std::span<const Row> table() {
    return kTable;
}

}  // namespace zk::dispatch
