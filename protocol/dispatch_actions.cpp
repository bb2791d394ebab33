#include "protocol/dispatch_actions.h"

#include <string>

#include "protocol/commands.h"
#include "protocol/number.h"

namespace zk::dispatch {

void nothing(DispatchTarget&, const Message&) {}

void mainMenuReached(DispatchTarget& t, const Message&) {
    t.clearSyncLog();
    AppState& state = t.state();
    if (!state.justConnected) return;
    // First contact after opening the link: ask for the version and, twice, the personalisation.
    t.send(cmd::kVersionQuery);
    t.pause(300);
    t.send(cmd::kPersonaliseQuery);
    t.pause(300);
    t.send(cmd::kPersonaliseQuery);
    state.justConnected = false;
}

void fixedChannel(DispatchTarget& t, const Message& m) {
    const Number n = toNumber(m.field(1));
    // The tester knows channels 0 to 4 only; any other number counts as no fixed channel, so
    // nothing later indexes past the four channels.
    const int channel = (n.value < 0 || n.value > 4) ? 0 : n.value;
    t.setFixedChannel(channel);
    if (n.valid) t.setFixedChannelDisplay(channel);
}

void softwareVersion(DispatchTarget& t, const Message& m) {
    std::string caption = "Software Version ";
    caption += m.field(1);
    caption += ' ';
    caption += m.field(2);
    t.setSoftwareVersion(caption);
}

void german(DispatchTarget& t, const Message&) {
    t.translate(1);
    t.setLanguageSelector(0, true);
}

// The tester's Japanese menu also lands here: the program has no Japanese texts.
void english(DispatchTarget& t, const Message&) {
    t.translate(2);
    t.setLanguageSelector(1, true);
}

void allOff(DispatchTarget& t, const Message&) {
    t.allOff();
}

void channelActivity(DispatchTarget& t, const Message& m) {
    for (int k = 1; k <= 4; ++k) {
        const Number n = toNumber(m.field(static_cast<std::size_t>(k)));
        const bool on = n.valid && n.value > 0;
        t.setChannelActivity(k, on ? n.value : 0, on);
    }
}

}  // namespace zk::dispatch
