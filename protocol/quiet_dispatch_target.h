/*
 * Lets the dispatcher run without a window. Messages still pass through matching, page steps and
 * the vacuum step, which read the page and flags kept here, so the outcome of a message depends on
 * those before it.
 */
#pragma once
// A dispatch target that does nothing: it remembers the page it was told to show and keeps its
// own state flags. Benchmarks and fuzzers override only the steps they care about.
#include "protocol/dispatch_target.h"

namespace zk {

class QuietDispatchTarget : public DispatchTarget {
  public:
    // The sheet is dropped and no page-entry action runs.
    void showPage(Page page, Sheet) override { page_ = page; }
    Page currentPage() const override { return page_; }
    void send(std::string_view) override {}
    // Returns at once, so the 300 ms pauses on first contact cost no time.
    void pause(int) override {}
    // Hands out the same object each time, so a cleared justConnected stays cleared.
    AppState& state() override { return state_; }

    void onPerso(const Message&) override {}
    void onM09(const Message&) override {}
    void onM09Style(const Message&) override {}
    void onM12(const Message&) override {}
    void onM10(const Message&) override {}
    void onM02(const Message&) override {}
    void onM04(const Message&) override {}
    // Rows that leave the switch to their handler don't move the page here: after "*M400" the old
    // page remains unless a subclass overrides this.
    void onM400(const Message&) override {}
    void onM05(const Message&) override {}
    void onM500(const Message&) override {}
    void onM03(const Message&) override {}
    void onM30(const Message&) override {}
    void onM20(const Message&) override {}
    void onM06(const Message&) override {}
    void onM600(const Message&) override {}
    void onM07(const Message&) override {}
    void onCheckIgnition(const Message&) override {}
    void onMotronicRead(const Message&) override {}
    void onMotronicClear(const Message&) override {}
    void onAbsClear(const Message&) override {}
    void onM13(const Message&) override {}
    void onSetOszi(const Message&) override {}
    void onStb(const Message&) override {}
    void onM08(const Message&) override {}

    void translate(int) override {}
    void setLanguageSelector(int, bool) override {}
    void setSoftwareVersion(const std::string&) override {}
    void clearSyncLog() override {}
    void setFixedChannel(int) override {}
    void setFixedChannelDisplay(int) override {}
    void setChannelActivity(int, int, bool) override {}
    void setChannelMaximum(const std::array<int, 4>&) override {}
    void resetSpeedDisplays() override {}
    void showDifferential() override {}
    // An override can count blocks: it is called once per complete channel block on
    // anzeigeunterdruck or synchronlog.
    void drawGraph() override {}
    void deriveSpeed() override {}
    void allOff() override {}

  protected:
    AppState state_;
    // Starting at info, a channel block draws nothing until a message such as "*M11" or "*MAX" has
    // switched to a vacuum page. Subclasses can also set the page directly.
    Page page_ = Page::info;
};

}  // namespace zk
