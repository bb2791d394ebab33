#pragma once
// The shape of the dispatcher's table: one row per tag, tried in order, first match wins.
#include <span>
#include <string_view>

#include "protocol/dispatch_target.h"

namespace zk::dispatch {

enum class Guard {
    none,            // the tag alone decides
    scopeHoldClear,  // only while ScopeHold is clear
    any,             // the last row: every message that reached it
};

enum class Switch {
    none,       // the row never changes the page
    before,     // the dispatcher switches, then runs the action
    after,      // the action runs, then the dispatcher switches
    byHandler,  // the handler switches itself; page and sheet are named for the reader
};

struct PageStep {
    Switch when = Switch::none;
    Page page = Page::info;
    Sheet sheet = Sheet::Keep;
};

using Action = void (*)(DispatchTarget&, const Message&);

struct Row {
    std::string_view tag;
    Guard guard;
    PageStep page;
    Action action;
    bool errorGuard;  // an exception from the page step or the action ends the row silently
};

std::span<const Row> table();

}  // namespace zk::dispatch
