/*
 * Drives the fault memory mode with the tester's messages and checks the pages, lists, buttons and
 * charts it changes on a fake view. The read and clear sequences for Motronic and ABS go from an
 * ignition prompt through a ready message to a result, and a control lock holds while the tester
 * works. Level samples arrive among these messages and go through a shared trace to a chart. Other
 * tests send short, broken or misplaced messages, which must not move the sequence on.
 */
#include "modes/fault_memory.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zk::Message;
using zk::Page;
using zk::Sheet;
using zk::modes::FaultControl;
using zk::modes::FaultField;
using zk::modes::FaultMemory;
using zk::modes::PromptText;
using zk::modes::SignalTrace;
using zk::modes::TraceChart;
using C = FaultControl;

// The pages as a window would hold them: what each field shows, which controls are visible and
// enabled, what each chart plots.
struct FakePages : zk::modes::FaultMemoryView {
    Page page = Page::info;
    Sheet sheet = Sheet::TabSheet1;
    std::map<FaultField, std::vector<std::string>> fields;
    std::map<FaultControl, bool> visible, enabled;
    std::map<TraceChart, std::vector<int>> charts;
    // Makes plotTrace throw before it stores anything, so the charts keep their last contents.
    bool plotThrows = false;

    void showPage(Page p, Sheet s) override {
        page = p;
        // Sheet::Keep changes the page and leaves the sheet as it was.
        if (s != Sheet::Keep) sheet = s;
    }
    Page currentPage() const override { return page; }
    void showPrompt(FaultField f, PromptText t) override {
        // Turns the prompt's number into a label name: value 0 gives "Label76" and value 1 gives
        // "Label77", the texts the tests compare with.
        fields[f] = {"Label7" + std::to_string(6 + static_cast<int>(t))};
    }
    void showLines(FaultField f, const std::vector<std::string_view>& lines) override {
        // Copies the lines into strings of its own, since the views point into the message text.
        // Older lines are replaced, so an empty list clears the field.
        fields[f].assign(lines.begin(), lines.end());
    }
    void plotTrace(TraceChart c, const SignalTrace& t) override {
        if (plotThrows) throw std::runtime_error("plot");
        charts[c].assign(t.samples().begin(), t.samples().end());
    }
    void setVisible(FaultControl c, bool on) override { visible[c] = on; }
    void setEnabled(FaultControl c, bool on) override { enabled[c] = on; }
};

// Builds "*TAG\nf1\n...\n#*#*" and keeps the text alive for the message view.
struct Rig {
    // The mode is built with the pages and the trace, so both are declared before it and outlive
    // it.
    FakePages pages;
    SignalTrace trace;
    FaultMemory faults{pages, trace};
    std::vector<std::string> texts;

    Message msg(std::string text) {
        // Use each Message before the next call: when the vector grows its strings move, and a
        // view of an earlier one may no longer hold.
        texts.push_back(std::move(text));
        return Message(texts.back());
    }
    Message tagged(const std::string& tag, const std::vector<std::string>& fields) {
        // {"5", "1"} with the tag "*M20" gives "*M20\n5\n1\n#*#*"; no fields give "*M20\n#*#*".
        std::string text = tag;
        for (const auto& f : fields) text += "\n" + f;
        return msg(text + "\n#*#*");
    }
    // The chart must have been plotted with at least n points before; there is no check for a
    // shorter one.
    std::vector<int> firstPoints(TraceChart c, int n) {
        auto& points = pages.charts[c];
        return std::vector<int>(points.begin(), points.begin() + n);
    }
};

using Lines = std::vector<std::string>;

// Follows one whole read. The ignition check disables the continue button, the ready message
// enables it, and the "*M20" messages then fill the list and lock the way out until the final one.
TEST(FaultMemory, MotronicReadWalksFromIgnitionPromptToFinalList) {
    Rig r;
    r.pages.page = Page::motroniclesen;
    r.faults.onM02(r.tagged("*M02", {}));
    // Reading the map with [] adds a missing control as false, so this also holds if the control
    // was never set. Where a call must have happened, at() is the stricter check.
    EXPECT_FALSE(r.pages.visible[C::JvXPButton24]);
    EXPECT_FALSE(r.pages.visible[C::JvXPButton3]);
    EXPECT_TRUE(r.pages.visible[C::JvXPButton30]);

    r.faults.onCheckIgnition(r.tagged("*CHECKIGNITION", {"1"}));
    EXPECT_FALSE(r.pages.enabled[C::JvXPButton2]);
    EXPECT_EQ(r.pages.fields[FaultField::Memo1], Lines{"Label76"});
    r.faults.onMotronicRead(r.tagged("*MOTRONICREAD", {}));
    EXPECT_TRUE(r.pages.enabled[C::JvXPButton2]);
    EXPECT_EQ(r.pages.fields[FaultField::Memo1], Lines{"Label77"});

    // A first field of "1" moves on to the second page with a first list; JvXPButton24 appears but
    // stays disabled until the read is over.
    r.faults.onM20(r.tagged("*M20", {"1", "Code 12"}));
    EXPECT_EQ(r.pages.page, Page::motroniclesen2);
    EXPECT_EQ(r.pages.fields[FaultField::Memo7], Lines{"Code 12"});
    EXPECT_TRUE(r.pages.visible[C::Panel9]);
    EXPECT_FALSE(r.pages.enabled[C::JvXPButton29]) << "no way out while the tester reads";
    EXPECT_TRUE(r.pages.visible[C::JvXPButton24]);
    EXPECT_FALSE(r.pages.enabled[C::JvXPButton24]);

    r.faults.onM20(r.tagged("*M20", {"5", "0"}));
    EXPECT_TRUE(r.pages.fields[FaultField::Memo7].empty()) << "a sample empties the list";
    r.faults.onM20(r.tagged("*M20", {"2", "Code 12", "Code 23"}));
    EXPECT_EQ(r.pages.fields[FaultField::Memo7], (Lines{"Code 12", "Code 23"}));
    EXPECT_FALSE(r.pages.enabled[C::JvXPButton29]);
    // "2" and "3" both show a list, but only "3" ends the read and enables both buttons again.
    r.faults.onM20(r.tagged("*M20", {"3", "Code 12", "Code 23"}));
    EXPECT_EQ(r.pages.fields[FaultField::Memo7], (Lines{"Code 12", "Code 23"}));
    EXPECT_TRUE(r.pages.enabled[C::JvXPButton29]);
    EXPECT_TRUE(r.pages.enabled[C::JvXPButton24]);
}

TEST(FaultMemory, EntryMessagesShowHelpAgainAndTheirOwnButtons) {
    struct Case {
        void (FaultMemory::*handler)(const Message&);
        bool absTechnique;
    };
    const Case cases[] = {
        {&FaultMemory::onM02, false},
        {&FaultMemory::onM03, false},
        {&FaultMemory::onM04, true},
        {&FaultMemory::onM05, true},
    };
    for (const Case& c : cases) {
        Rig r;
        // Both buttons start in the opposite state, so the checks pass only if the handler sets
        // them itself.
        r.pages.visible[C::JvXPButton30] = false;  // as the voltmeter leaves it
        r.pages.visible[C::JvXPButton24] = true;
        (r.faults.*c.handler)(r.tagged("*MODE", {}));
        EXPECT_TRUE(r.pages.visible[C::JvXPButton30]);
        EXPECT_FALSE(r.pages.visible[C::JvXPButton24]);
        EXPECT_EQ(r.pages.visible[C::JvXPButton3], c.absTechnique);
    }
}

TEST(FaultMemory, NewestSampleIsAtTheLeftOfTheTrace) {
    Rig r;
    // A high level is stored as 30 and a low one as 5, while 0 marks places no sample has reached
    // yet. Each sample pushes the older ones one place to the right, so the last "0" leads with 5.
    for (const char* level : {"1", "1", "1", "0"}) r.faults.onM20(r.tagged("*M20", {"5", level}));
    EXPECT_EQ(r.firstPoints(TraceChart::Chart6, 5), (std::vector<int>{5, 30, 30, 30, 0}));
    // Any first character other than "0" is high.
    r.faults.onM20(r.tagged("*M20", {"5", "x"}));
    EXPECT_EQ(r.firstPoints(TraceChart::Chart6, 2), (std::vector<int>{30, 5}));
}

TEST(FaultMemory, SampleCountsOnlyWhenTheMessageCarriesOne) {
    struct Case {
        const char* text;
        int newest;  // after a high sample: 5 takes the new low level, 30 repeats the old one
    };
    // Both messages carry a sample, but under different rules: "*M20" accepts a sample that runs
    // straight into the terminator, while "*M400" needs a line end after it.
    const Case cases[] = {
        {"*M20\n5\n0\n#*#*", 5},      // as the catalogue lays it out
        {"*M20\n5\n0#*#*", 5},        // the sample runs into the end: still a sample
        {"*M20\n5\n#*#*", 30},        // no sample before the end
        {"*M20\n5\n\n#*#*", 30},      // empty sample
        {"*M400\n2\n0\n#*#*", 5},     // as the catalogue lays it out
        {"*M400\n2\n0\n7\n#*#*", 5},  // a further field does no harm
        {"*M400\n2\n0#*#*", 30},      // the short form repeats the old level
        {"*M400\n2\n\n#*#*", 30},     // empty sample
    };
    for (const Case& c : cases) {
        Rig r;
        const bool abs = std::string_view(c.text).starts_with("*M400");
        const auto feed = [&](const Message& m) { abs ? r.faults.onM400(m) : r.faults.onM20(m); };
        feed(r.msg(abs ? "*M400\n2\n1\n#*#*" : "*M20\n5\n1\n#*#*"));
        feed(r.msg(c.text));
        const TraceChart chart = abs ? TraceChart::Chart8 : TraceChart::Chart6;
        // The earlier high sample has moved to second place in every case. A message without a
        // sample therefore still advances the trace and repeats the old level: 30, 30, 0 instead
        // of 5, 30, 0.
        EXPECT_EQ(r.firstPoints(chart, 3), (std::vector<int>{c.newest, 30, 0})) << c.text;
    }
}

TEST(FaultMemory, ReadyMessagesCountOnlyOnTheirOwnPage) {
    struct Case {
        void (FaultMemory::*handler)(const Message&);
        Page own;
        FaultControl button;
        FaultField field;
    };
    const Case cases[] = {
        {&FaultMemory::onMotronicRead, Page::motroniclesen, C::JvXPButton2, FaultField::Memo1},
        {&FaultMemory::onMotronicClear, Page::Motronic_reset_1, C::JvXPButton11, FaultField::Memo2},
        {&FaultMemory::onAbsClear, Page::absclear, C::JvXPButton18, FaultField::Memo11},
    };
    for (const Case& c : cases) {
        for (Page elsewhere : {Page::info, Page::Motronic_reset_1, Page::motroniclesen2}) {
            // One of the three pages is the clear handler's own, and there the message does count.
            if (elsewhere == c.own) continue;
            Rig r;
            r.pages.page = elsewhere;
            (r.faults.*c.handler)(r.tagged("*READY", {}));
            // Empty maps prove that no button and no field was touched; nothing may read them with
            // [] before, as that would add entries.
            EXPECT_TRUE(r.pages.enabled.empty());
            EXPECT_TRUE(r.pages.fields.empty());
        }
        Rig r;
        r.pages.page = c.own;
        (r.faults.*c.handler)(r.tagged("*READY", {}));
        EXPECT_TRUE(r.pages.enabled[c.button]);
        EXPECT_FALSE(r.pages.fields[c.field].empty());
    }
}

TEST(FaultMemory, CheckIgnitionGatesTheContinueButtonOfItsSequence) {
    struct Case {
        const char* f1;
        Page page;
        FaultControl button;
        FaultField field;
    };
    // The first field picks the sequence: its page is shown, its continue button disabled and the
    // ignition prompt put into its field.
    const Case cases[] = {
        {"1", Page::motroniclesen, C::JvXPButton2, FaultField::Memo1},
        {"2", Page::Motronic_reset_1, C::JvXPButton11, FaultField::Memo2},
        {"3", Page::absclear, C::JvXPButton18, FaultField::Memo11},
    };
    for (const Case& c : cases) {
        Rig r;
        r.faults.onCheckIgnition(r.tagged("*CHECKIGNITION", {c.f1}));
        EXPECT_EQ(r.pages.page, c.page);
        EXPECT_FALSE(r.pages.enabled.at(c.button));
        EXPECT_EQ(r.pages.fields[c.field], Lines{"Label76"});
    }
    // The field is compared as whole text, so "01" is not 1. Unknown values leave the page at its
    // starting value and set no button.
    for (const char* other : {"0", "4", "", "01"}) {
        Rig r;
        r.faults.onCheckIgnition(r.tagged("*CHECKIGNITION", {other}));
        EXPECT_EQ(r.pages.page, Page::info) << other;
        EXPECT_TRUE(r.pages.enabled.empty()) << other;
    }
}

TEST(FaultMemory, MotronicClearResultOnTheFirstPageFillsTheHiddenListAndUnlocks) {
    Rig r;
    r.pages.page = Page::Motronic_reset_1;
    // Starts on another sheet, so that the change to TabSheet6 can be seen while the page itself
    // stays.
    r.pages.sheet = Sheet::TabSheet1;
    r.faults.onM30(r.tagged("*M30", {"1", "Fehlerspeicher gelöscht"}));
    EXPECT_EQ(r.pages.page, Page::Motronic_reset_1);
    EXPECT_EQ(r.pages.sheet, Sheet::TabSheet6);
    EXPECT_EQ(r.pages.fields[FaultField::Memo5], Lines{"Fehlerspeicher gelöscht"});
    EXPECT_TRUE(r.pages.enabled[C::JvXPButton29]);
    EXPECT_FALSE(r.pages.visible[C::JvXPButton24]);
}

TEST(FaultMemory, MotronicClearStartSwitchesAndLocksUntilTheResult) {
    Rig r;
    r.pages.page = Page::Motronic_reset_1;
    r.pages.fields[FaultField::Memo5] = {"old"};
    // "0" announces the start: it opens the second page, empties the old list and locks
    // JvXPButton29 until a result arrives.
    r.faults.onM30(r.tagged("*M30", {"0"}));
    EXPECT_EQ(r.pages.page, Page::Motronic_reset_2);
    EXPECT_TRUE(r.pages.fields[FaultField::Memo5].empty());
    EXPECT_FALSE(r.pages.enabled[C::JvXPButton29]);
    // Neither an unknown number nor "1x", which begins like a result, may end the lock.
    r.faults.onM30(r.tagged("*M30", {"7"}));
    r.faults.onM30(r.tagged("*M30", {"1x"}));
    EXPECT_EQ(r.pages.page, Page::Motronic_reset_2);
    EXPECT_FALSE(r.pages.enabled[C::JvXPButton29]);
    r.faults.onM30(r.tagged("*M30", {"1", "OK"}));
    EXPECT_EQ(r.pages.fields[FaultField::Memo5], Lines{"OK"});
    EXPECT_TRUE(r.pages.enabled[C::JvXPButton29]);
}

// Only a message of a running read or clear locks "Hauptmenu"; a broken one arriving on the
// main page must leave the mechanic a way back.
TEST(FaultMemory, BrokenProgressMessageTakesNoLock) {
    struct Case {
        void (FaultMemory::*handler)(const Message&);
        const char* text;
    };
    const Case cases[] = {
        {&FaultMemory::onM30, "*M30\n#*#*"},    {&FaultMemory::onM30, "*M30\n\n#*#*"},
        {&FaultMemory::onM30, "*M30\n7\n#*#*"}, {&FaultMemory::onM30, "*M30\n1x\n#*#*"},
        {&FaultMemory::onM20, "*M20\n#*#*"},    {&FaultMemory::onM20, "*M20\n4\n#*#*"},
    };
    for (const Case& c : cases) {
        Rig r;
        // Set to enabled first, because a lock taken by mistake shows only as a change to false.
        r.pages.enabled[C::JvXPButton29] = true;
        (r.faults.*c.handler)(r.msg(c.text));
        EXPECT_TRUE(r.pages.enabled[C::JvXPButton29]) << c.text;
        if (c.handler == &FaultMemory::onM30) {
            EXPECT_EQ(r.pages.page, Page::info) << c.text;
        }
    }
}

TEST(FaultMemory, AbsReadRestartsTheTraceAndShowsTheList) {
    Rig r;
    r.pages.page = Page::abslesen;
    // Three high samples fill the front of the trace, so the zeros expected below prove that the
    // start message clears it.
    for (int i = 0; i < 3; ++i) r.faults.onM400(r.msg("*M400\n2\n1\n#*#*"));
    r.pages.fields[FaultField::Memo9] = {"old"};
    r.faults.onM400(r.tagged("*M400", {"0"}));
    EXPECT_EQ(r.pages.page, Page::abslesen2);
    EXPECT_TRUE(r.pages.fields[FaultField::Memo9].empty());
    EXPECT_EQ(r.firstPoints(TraceChart::Chart8, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(r.trace[0], 0);

    r.pages.page = Page::info;  // "1" fills the list where it is; the page stays
    r.faults.onM400(r.tagged("*M400", {"1", "Code 41: Raddrehzahlfühler vorn"}));
    EXPECT_EQ(r.pages.page, Page::info);
    EXPECT_EQ(r.pages.fields[FaultField::Memo9], Lines{"Code 41: Raddrehzahlfühler vorn"});
    // "00" and " 0" are not the start value "0". Taken as such they would empty the list and
    // change the page, so the one line must still be there.
    for (const char* other : {"00", " 0", "3", ""}) r.faults.onM400(r.tagged("*M400", {other}));
    EXPECT_EQ(r.pages.page, Page::info);
    EXPECT_EQ(r.pages.fields[FaultField::Memo9].size(), 1u);
}

TEST(FaultMemory, AbsClearShowsItsResultPageForStartAndResult) {
    Rig r;
    r.pages.page = Page::absclear;
    // An unknown value must not open the result page.
    r.faults.onM500(r.tagged("*M500", {"2"}));
    EXPECT_EQ(r.pages.page, Page::absclear);
    r.faults.onM500(r.tagged("*M500", {"0"}));
    EXPECT_EQ(r.pages.page, Page::absclear1);
    EXPECT_TRUE(r.pages.fields[FaultField::Memo12].empty());
    // Goes back to the first page to show that a result opens the result page even when no start
    // message came before it.
    r.pages.page = Page::absclear;
    r.faults.onM500(r.tagged("*M500", {"1", "ABS gelöscht"}));
    EXPECT_EQ(r.pages.page, Page::absclear1);
    EXPECT_EQ(r.pages.fields[FaultField::Memo12], Lines{"ABS gelöscht"});
    r.faults.onM500(r.tagged("*M500", {"1"}));
    EXPECT_TRUE(r.pages.fields[FaultField::Memo12].empty()) << "a list with no lines is empty";
}

TEST(FaultMemory, AFaultWhilePlottingLeavesTheTraceStepsDone) {
    Rig r;
    r.pages.plotThrows = true;
    // The exception must not get out of the handler, or the test would end here. The trace is
    // updated before plotting, so both samples are kept: 30 first, then 5 in front of it.
    r.faults.onM20(r.tagged("*M20", {"5", "1"}));
    r.faults.onM20(r.tagged("*M20", {"5", "0"}));
    EXPECT_EQ(r.trace[0], 5);
    EXPECT_EQ(r.trace[1], 30);
    r.pages.plotThrows = false;
    r.faults.onM20(r.tagged("*M20", {"5", "0"}));
    // The next plot that works shows all three samples, including the two that arrived while
    // plotting failed.
    EXPECT_EQ(r.firstPoints(TraceChart::Chart6, 3), (std::vector<int>{5, 5, 30}));
}

TEST(FaultMemory, LeavingTheSequenceEndsTheMainMenuLock) {
    Rig r;
    // The first message of a read takes the lock that the rest of this test is about.
    r.faults.onM20(r.tagged("*M20", {"1"}));
    ASSERT_FALSE(r.pages.enabled[C::JvXPButton29]);
    // Both pages belong to a running sequence, so entering them must not release the button.
    for (Page p : {Page::motroniclesen2, Page::Motronic_reset_2}) {
        r.faults.pageEntered(p);
        EXPECT_FALSE(r.pages.enabled[C::JvXPButton29]);
    }
    r.faults.pageEntered(Page::info);  // the tester went back to its main menu
    EXPECT_TRUE(r.pages.enabled[C::JvXPButton29]);
}

TEST(FaultMemory, LinesAreTheFieldsBetweenF1AndTheTerminator) {
    Rig r;
    EXPECT_TRUE(zk::modes::messageLines(r.msg("*M20\n3\n#*#*")).empty());
    // A message that ends without the terminator gives no lines here, and no error either.
    EXPECT_TRUE(zk::modes::messageLines(r.msg("*M20\n3")).empty());
    const auto lines = zk::modes::messageLines(r.msg("*M20\n3\nA\n\nB\n#*#*"));
    // The empty field between A and B stays in the list as an empty line, so later lines keep
    // their places.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), (Lines{"A", "", "B"}));
}

TEST(FaultMemory, TraceIsDescribedAsRunsNewestFirst) {
    SignalTrace trace;
    trace.setNewest(30);
    // Shifting moves the values one place on and leaves the newest repeated in front. After two
    // shifts 30 stands in three places, and setting the front to 5 leaves two of them. The counts
    // 1, 2 and 797 add up to the trace's 800 places.
    trace.shift();
    trace.shift();
    trace.setNewest(5);
    EXPECT_EQ(zk::modes::describeTrace(trace), "5x1 30x2 0x797");
}

}  // namespace
