/*
 * Splits one message into fields, walks the table to the first row whose guard and tag accept it,
 * runs that row's page step and action, and stops.
 */
#include "protocol/dispatcher.h"

#include "protocol/dispatch_actions.h"
#include "protocol/dispatch_table.h"

namespace zk {
namespace {

using dispatch::Guard;
using dispatch::Row;
using dispatch::Switch;

bool matches(const Row& row, const Message& m, const AppState& state) {
    if (row.guard == Guard::any) return true;
    if (m.tag() != row.tag) return false;
    // With scopeHold set, "*M08" is refused here and the search goes on to the last row.
    return row.guard != Guard::scopeHoldClear || !state.scopeHold;
}

void run(const Row& row, DispatchTarget& t, const Message& m) {
    const auto& step = row.page;
    if (step.when == Switch::before) t.showPage(step.page, step.sheet);
    row.action(t, m);
    if (step.when == Switch::after) t.showPage(step.page, step.sheet);
}

}  // namespace

void Dispatcher::computeReceive(std::string_view text) {
    const Message m(text);
    for (const Row& row : dispatch::table()) {
        // State is read afresh for each message, so a flag changed by one action affects the next
        // message.
        if (!matches(row, m, target_.state())) continue;
        if (row.errorGuard)
            dispatch::guarded([&] { run(row, target_, m); });
        else
            run(row, target_, m);
        return;
    }
}

}  // namespace zk
