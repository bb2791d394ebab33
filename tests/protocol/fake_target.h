/*
 * Lets a test compare a whole run with one list of strings. Overrides turn their arguments into a
 * line and hand it to record(), which appends it and can then throw on request. currentPage() and
 * state() return members without logging, so queries do not disturb the expected lists. The tests
 * spell these lines out, so changing a format here means changing their lists too.
 */
#pragma once
// A dispatch target that records every call as one line of text, in order.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/dispatch_target.h"
#include "protocol/main_menu_return.h"

namespace zk::test {

// A message as the link delivers it: the text, a line feed and the terminator.
inline std::string framed(const std::string& body) {
    // The added line feed closes the last field, so the terminator becomes a field of its own:
    // "*M11" turns into "*M11\n#*#*".
    return body + "\n#*#*";
}

// Implements both interfaces in one object, so a test can pass it twice, as in MainMenuReturn r(t,
// t), and see calls through either interface in a single order.
class FakeTarget : public DispatchTarget, public MainMenuHooks {
  public:
    std::vector<std::string> log;
    // Handed out by reference through state(), so flags changed by the code under test are visible
    // here, and flags set by a test are visible there.
    AppState appState;
    Page page = Page::info;
    std::set<std::string> throwing;  // calls (by their log name) that throw after logging
    // Holds the last values passed to setChannelMaximum(), which logs just the word "maxima".
    std::array<int, 4> maxima{};
    // Starts at -1 to tell "not set yet" from 0, the value the dispatcher passes for no fixed
    // channel.
    int fixedChannel = -1;

    void showPage(Page p, Sheet s) override {
        // Stored before recording, so the page has changed even when the recorded line throws.
        // Later currentPage() calls then see the new page, as they would after a real switch.
        page = p;
        record("page " + std::string(pageName(p)) + " " +
               (s == Sheet::Keep ? "keep" : std::string(sheetName(s))));
    }
    Page currentPage() const override { return page; }
    void send(std::string_view text) override { record("send " + std::string(text)); }
    void pause(int ms) override { record("pause " + std::to_string(ms)); }
    AppState& state() override { return appState; }

    // The handlers record their name and ignore the message, so these logs prove which handler
    // ran, not what it would do with the fields.
    void onPerso(const Message&) override { record("onPerso"); }
    void onM09(const Message&) override { record("onM09"); }
    void onM09Style(const Message&) override { record("onM09Style"); }
    void onM12(const Message&) override { record("onM12"); }
    void onM10(const Message&) override { record("onM10"); }
    void onM02(const Message&) override { record("onM02"); }
    void onM04(const Message&) override { record("onM04"); }
    void onM400(const Message&) override { record("onM400"); }
    void onM05(const Message&) override { record("onM05"); }
    void onM500(const Message&) override { record("onM500"); }
    void onM03(const Message&) override { record("onM03"); }
    void onM30(const Message&) override { record("onM30"); }
    void onM20(const Message&) override { record("onM20"); }
    void onM06(const Message&) override { record("onM06"); }
    void onM600(const Message&) override { record("onM600"); }
    void onM07(const Message&) override { record("onM07"); }
    void onCheckIgnition(const Message&) override { record("onCheckIgnition"); }
    void onMotronicRead(const Message&) override { record("onMotronicRead"); }
    void onMotronicClear(const Message&) override { record("onMotronicClear"); }
    void onAbsClear(const Message&) override { record("onAbsClear"); }
    void onM13(const Message&) override { record("onM13"); }
    void onSetOszi(const Message&) override { record("onSetOszi"); }
    void onStb(const Message&) override { record("onStb"); }
    void onM08(const Message&) override { record("onM08"); }

    void translate(int language) override { record("translate " + std::to_string(language)); }
    void setLanguageSelector(int item, bool silently) override {
        record("selector " + std::to_string(item) + (silently ? " silently" : ""));
    }
    void setSoftwareVersion(const std::string& caption) override { record("version " + caption); }
    void clearSyncLog() override { record("clearSyncLog"); }
    void setFixedChannel(int channel) override {
        fixedChannel = channel;
        record("fixedChannel " + std::to_string(channel));
    }
    void setFixedChannelDisplay(int channel) override {
        record("fixedDisplay " + std::to_string(channel));
    }
    // Value and state are logged separately, which lets a test check both: 300 gives "activity 4
    // 300 on".
    void setChannelActivity(int k, int value, bool on) override {
        record("activity " + std::to_string(k) + " " + std::to_string(value) +
               (on ? " on" : " off"));
    }
    void setChannelMaximum(const std::array<int, 4>& m) override {
        maxima = m;
        record("maxima");
    }
    void resetSpeedDisplays() override { record("resetSpeedDisplays"); }
    void showDifferential() override { record("showDifferential"); }
    void drawGraph() override { record("drawGraph"); }
    void deriveSpeed() override { record("deriveSpeed"); }
    void allOff() override { record("allOff"); }

    // This and the four hooks below serve the return to the main menu; their lines share the log
    // with send() and pause().
    void setBusyCursor(bool busy) override { record(busy ? "cursor busy" : "cursor normal"); }
    void startRetryTimer(int ms) override { record("startRetry " + std::to_string(ms)); }
    void stopRetryTimer() override { record("stopRetry"); }
    void stopPlaybackTimer() override { record("stopPlayback"); }
    void enableReceive() override { record("enableReceive"); }

  private:
    void record(const std::string& line) {
        log.push_back(line);
        // Compares the whole line, so arguments must match too. The entry stays in the set, and a
        // repeated call throws again each time.
        if (throwing.count(line)) throw std::runtime_error(line);
    }
};

}  // namespace zk::test
