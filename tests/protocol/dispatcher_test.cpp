/*
 * Feeds messages to Dispatcher::computeReceive and compares the calls that reach a FakeTarget with
 * an expected list, in order. The main table covers the way from tag to page, sheet and handler,
 * including the flags and current pages that suppress or redirect a message. The other tests cover
 * what that table cannot show: state carried from one message to the next, decoded values, several
 * channel blocks in one text, and exceptions thrown by the target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_target.h"
#include "protocol/dispatcher.h"

namespace zk {
namespace {

using test::FakeTarget;
using test::framed;
using Log = std::vector<std::string>;

// Puts the line feed before each word, unlike a text that ends its fields with one, so that
// framed() can close the last channel. After framing, the four words start at offsets 5, 8, 11 and
// 14.
std::string maxBody(const std::array<int, 4>& raw) {
    std::string text = "*MAX";
    for (int r : raw) text += std::string{'\n', char((r >> 8) & 0xFF), char(r & 0xFF)};
    return text;  // framed() adds the last channel's separator and the terminator
}

struct DispatchCase {
    const char* name;
    std::string body;  // the message without its "\n#*#*"
    // The page shown before the message arrives. It matters for *MAX, which leaves the voltmeter
    // page but keeps the differential page, and for *CHA, where it decides between drawing,
    // deriving the speed and doing nothing.
    Page start = Page::info;
    // When set, STB and sweep messages are expected to cause no call.
    bool scopeHold = false;
    // When set, *MAX and *CHA messages are expected to cause no call, not even a page change.
    bool displayPaused = false;
    // Compared as a whole, so an extra call fails just like a missing or misplaced one. An empty
    // list means the message must leave no trace.
    Log expected;
};

// Message -> page, sheet and handler, in the order the calls must happen.
TEST(Dispatcher, eachTagShowsItsPageAndCallsItsHandler) {
    // Some rows rest on how fields are read. "*ON1" without fields yields the terminator as field
    // 1 and an empty field 2, hence the caption ending in a blank. For *FIX, an invalid number
    // still sets the channel but leaves the display alone, while 9 and -1 are valid numbers out of
    // range and set both to 0. A raw word of 200 is a maximum of 0, so four of them reset the
    // speed displays, and 199 gives 1 and does not. The truncated row passes its length, 7,
    // because its zero byte would otherwise end the literal.
    const std::vector<DispatchCase> cases{
        {"loader started", "*UPL-STARTED-", Page::info, false, false, {"page update keep"}},
        {"main menu",
         "*M100",
         Page::Voltage,
         false,
         false,
         {"page info TabSheet1", "clearSyncLog"}},
        {"personalisation", "*PERSO\n1\n2\nabc", Page::info, false, false, {"onPerso"}},
        {"setup: handler first",
         "*M09\n100\n120\n0\n1",
         Page::info,
         false,
         false,
         {"onM09", "page setup TabSheet11"}},
        {"style is not setup",
         "*M09_1\n\n\n1\n0",
         Page::info,
         false,
         false,
         {"onM09Style", "page setup TabSheet11"}},
        {"thermometer",
         "*M12\n1\n215",
         Page::info,
         false,
         false,
         {"page Temperatur TabSheet9", "onM12"}},
        {"dwell is not main menu",
         "*M10\n1\n2\n3\n4\n5\n6\n0",
         Page::info,
         false,
         false,
         {"page schliesswinkel TabSheet8", "onM10"}},
        {"vacuum mode", "*M11", Page::info, false, false, {"page anzeigeunterdruck TabSheet3"}},
        {"software version",
         "*ON1\n2.10\nB",
         Page::info,
         false,
         false,
         {"version Software Version 2.10 B"}},
        {"software version without fields",
         "*ON1",
         Page::info,
         false,
         false,
         {"version Software Version #*#* "}},
        {"Motronic read",
         "*M02",
         Page::info,
         false,
         false,
         {"page motroniclesen TabSheet6", "onM02"}},
        {"ABS read", "*M04", Page::info, false, false, {"page abslesen TabSheet6", "onM04"}},
        {"ABS read progress", "*M400\n0", Page::abslesen, false, false, {"onM400"}},
        {"ABS clear", "*M05", Page::info, false, false, {"page absclear TabSheet6", "onM05"}},
        {"ABS clear progress", "*M500\n1", Page::absclear, false, false, {"onM500"}},
        {"Motronic clear",
         "*M03",
         Page::info,
         false,
         false,
         {"page Motronic_reset_1 TabSheet6", "onM03"}},
        {"Motronic clear progress", "*M30\n0", Page::info, false, false, {"onM30"}},
        {"Motronic read progress", "*M20\n1", Page::info, false, false, {"onM20"}},
        {"throttle poti",
         "*M06",
         Page::info,
         false,
         false,
         {"page drosselklappenpoti1 TabSheet6", "onM06"}},
        {"throttle poti sample",
         "*M600\n1\n\x01\x02",
         Page::info,
         false,
         false,
         {"page drosselklappenpoti2 keep", "onM600"}},
        {"German", "*GER", Page::info, false, false, {"translate 1", "selector 0 silently"}},
        {"English", "*ENG", Page::info, false, false, {"translate 2", "selector 1 silently"}},
        {"Japanese shows English",
         "*JAP",
         Page::info,
         false,
         false,
         {"translate 2", "selector 1 silently"}},
        {"voltmeter", "*M07\n500", Page::info, false, false, {"page Voltage TabSheet6", "onM07"}},
        {"ignition", "*CHECKIGNITION\n1", Page::info, false, false, {"onCheckIgnition"}},
        {"Motronic read ready", "*MOTRONICREAD", Page::info, false, false, {"onMotronicRead"}},
        {"Motronic clear ready", "*MOTRONICCLEAR", Page::info, false, false, {"onMotronicClear"}},
        {"ABS clear ready", "*ABSCLEAR", Page::info, false, false, {"onAbsClear"}},
        {"brake fluid",
         "*M13\n40",
         Page::info,
         false,
         false,
         {"page Bremstest TabSheet10", "onM13"}},
        {"speed message is consumed", "*DREH", Page::anzeigeunterdruck, false, false, {}},
        {"all channels off", "*ALLOFF", Page::info, false, false, {"allOff"}},
        {"scope settings", "*SETOSZI\n100\n1\n1\n50", Page::info, false, false, {"onSetOszi"}},
        {"channel activity",
         "*CHON\n1\n0\nx\n300",
         Page::info,
         false,
         false,
         {"activity 1 1 on", "activity 2 0 off", "activity 3 0 off", "activity 4 300 on"}},
        {"channel activity missing fields",
         "*CHON\n-2",
         Page::info,
         false,
         false,
         {"activity 1 0 off", "activity 2 0 off", "activity 3 0 off", "activity 4 0 off"}},
        {"STB", "*STB\n12", Page::Oszi, false, false, {"onStb"}},
        {"STB while held", "*STB\n12", Page::Oszi, true, false, {}},
        {"sweep", "*M08\n1\n1\n0", Page::info, false, false, {"page Oszi TabSheet7", "onM08"}},
        {"sweep while held: not even the page", "*M08\n1\n1\n0", Page::Voltage, true, false, {}},
        {"fixed channel",
         "*FIX\n3",
         Page::info,
         false,
         false,
         {"fixedChannel 3", "fixedDisplay 3"}},
        {"fixed channel empty", "*FIX\n", Page::info, false, false, {"fixedChannel 0"}},
        {"fixed channel absent", "*FIX", Page::info, false, false, {"fixedChannel 0"}},
        {"fixed channel invalid", "*FIX\n2x", Page::info, false, false, {"fixedChannel 2"}},
        {"fixed channel out of range counts as none",
         "*FIX\n9",
         Page::info,
         false,
         false,
         {"fixedChannel 0", "fixedDisplay 0"}},
        {"fixed channel negative counts as none",
         "*FIX\n-1",
         Page::info,
         false,
         false,
         {"fixedChannel 0", "fixedDisplay 0"}},
        {"maxima keep the differential page",
         maxBody({1, 2, 3, 4}),
         Page::differenzdruck,
         false,
         false,
         {"maxima", "showDifferential"}},
        {"maxima leave the voltmeter",
         maxBody({1, 2, 3, 4}),
         Page::Voltage,
         false,
         false,
         {"page anzeigeunterdruck TabSheet3", "maxima", "showDifferential"}},
        {"maxima all zero reset the gauges",
         maxBody({200, 200, 200, 200}),
         Page::anzeigeunterdruck,
         false,
         false,
         {"maxima", "resetSpeedDisplays", "showDifferential"}},
        {"one maximum of 1 keeps the gauges",
         maxBody({200, 199, 200, 200}),
         Page::synchronlog,
         false,
         false,
         {"maxima", "showDifferential"}},
        {"truncated maxima keep the old maxima but still show the differential",
         std::string("*MAX\n\x00\x01", 7),
         Page::Voltage,
         false,
         false,
         {"page anzeigeunterdruck TabSheet3", "showDifferential"}},
        {"maxima while paused", maxBody({1, 2, 3, 4}), Page::Voltage, false, true, {}},
        {"channel block on the vacuum page",
         "*CHA\n1;0;0;1;2;",
         Page::anzeigeunterdruck,
         false,
         false,
         {"drawGraph"}},
        {"channel block on the log page",
         "*CHA\n2;",
         Page::synchronlog,
         false,
         false,
         {"drawGraph"}},
        {"channel block on the differential page gives the engine speed only",
         "*CHA\n2;",
         Page::differenzdruck,
         false,
         false,
         {"deriveSpeed"}},
        {"channel block on the round gauges gives the engine speed only",
         "*CHA\n2;",
         Page::differenzdruck2,
         false,
         false,
         {"deriveSpeed"}},
        {"channel block on the before/after page gives the engine speed only",
         "*CHA\n2;",
         Page::vorhernachher,
         false,
         false,
         {"deriveSpeed"}},
        {"channel block elsewhere is left alone", "*CHA\n2;", Page::Voltage, false, false, {}},
        {"channel block while paused", "*CHA\n2;", Page::anzeigeunterdruck, false, true, {}},
        {"unknown tag", "*XYZ\n1", Page::anzeigeunterdruck, false, false, {}},
        {"tags are case-sensitive", "*m11", Page::info, false, false, {}},
        {"tags compare as whole fields", "*M11 \n", Page::info, false, false, {}},
        {"empty message", "", Page::info, false, false, {}},
    };
    for (const auto& c : cases) {
        // A new target for each row keeps log, page and flags from leaking into the next one.
        FakeTarget t;
        // Assigned directly, not through showPage(), so the starting page does not appear in the
        // log.
        t.page = c.start;
        t.appState.scopeHold = c.scopeHold;
        t.appState.displayPaused = c.displayPaused;
        Dispatcher(t).computeReceive(framed(c.body));
        EXPECT_EQ(t.log, c.expected) << c.name;
    }
}

TEST(Dispatcher, firstMainMenuAfterConnectingAsksForVersionAndPersonalisationOnce) {
    FakeTarget t;
    // This flag is what triggers the extra questions. It lives in the target's state and is
    // expected to be cleared by the first main menu message.
    t.appState.justConnected = true;
    Dispatcher d(t);
    d.computeReceive(framed("*M100"));
    // The questions follow the normal main menu calls. PERS 3 goes out twice, with a pause before
    // each, and no pause follows the last one.
    EXPECT_EQ(t.log, (Log{"page info TabSheet1", "clearSyncLog", "send VER", "pause 300",
                          "send PERS 3", "pause 300", "send PERS 3"}));
    EXPECT_FALSE(t.appState.justConnected);
    // Emptied so that the next comparison sees the calls of the second message alone.
    t.log.clear();
    d.computeReceive(framed("*M100"));
    EXPECT_EQ(t.log, (Log{"page info TabSheet1", "clearSyncLog"}));
}

TEST(Dispatcher, maximaAre200LessTheRawWords) {
    FakeTarget t;
    t.page = Page::anzeigeunterdruck;
    // The log line for maxima carries no numbers, so the values are checked here. 0x0A0A consists
    // of two line feed bytes and must still decode as 2570, giving 200 - 2570 = -2370.
    Dispatcher(t).computeReceive(framed(maxBody({0x00C8, 0x00FA, 0x0000, 0x0A0A})));
    EXPECT_EQ(t.maxima, (std::array<int, 4>{0, -50, 200, 200 - 0x0A0A}));
}

TEST(Dispatcher, fixedChannelKeepsTheDigitsOfAnInvalidField) {
    FakeTarget t;
    // The blank after the digit makes the number invalid, yet its value stays 4. The channel is
    // therefore set, while the missing "fixedDisplay" line shows that the display was not touched.
    Dispatcher(t).computeReceive(framed("*FIX\n4 "));
    EXPECT_EQ(t.fixedChannel, 4);
    EXPECT_EQ(t.log, Log{"fixedChannel 4"});
}

TEST(Dispatcher, channelBlockLoopRunsOncePerTerminatedBlock) {
    // These texts are passed without framed(), since the position and number of terminators is
    // what is being tested. In the second row, characters between two blocks do not stop the loop.
    // The last row shows that the block is found inside the text even though the tag is a
    // different one.
    const std::vector<std::pair<std::string, int>> cases{
        {"*CHA\n1;#*#*", 1},
        {"*CHA\n1;#*#*junk*CHA\n2;#*#*", 2},
        {"*CHA\n1;", 0},              // no terminator
        {"*XYZ\n#*#*", 0},            // terminator but no block
        {"*XYZ\n*CHA\n3;\n#*#*", 1},  // any message that holds a block
    };
    for (const auto& [text, draws] : cases) {
        FakeTarget t;
        // One of the pages on which a block is drawn; on the info page the count would be 0 for
        // each row.
        t.page = Page::anzeigeunterdruck;
        Dispatcher(t).computeReceive(text);
        EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "drawGraph"), draws) << text;
    }
}

struct GuardCase {
    const char* name;
    // The complete text with its terminator, because the row with two blocks needs one after each.
    std::string text;
    Page start;
    // The log line of the call that shall fail, spelled as FakeTarget records it. The line is
    // logged before the exception, so it also appears in the expected list.
    std::string throwing;
    Log expected;
};

// An error inside a guarded step ends that step only; the dispatcher returns normally.
TEST(Dispatcher, errorGuardsEndTheStepSilently) {
    // The rows show where one guarded step ends and the next begins. A failing page switch also
    // skips onM08, so both belong to one step. A failure in setting the maxima does not prevent
    // showDifferential, so those are separate steps. An exception while drawing the first block
    // leaves the loop running, and the second block is drawn as well.
    const std::vector<GuardCase> cases{
        {"thermometer handler",
         framed("*M12\n1\n1"),
         Page::info,
         "onM12",
         {"page Temperatur TabSheet9", "onM12"}},
        {"sweep handler",
         framed("*M08\n1\n1\n0"),
         Page::info,
         "onM08",
         {"page Oszi TabSheet7", "onM08"}},
        {"sweep page switch",
         framed("*M08\n1\n1\n0"),
         Page::info,
         "page Oszi TabSheet7",
         {"page Oszi TabSheet7"}},
        {"differential keeps the maxima",
         framed(maxBody({200, 200, 200, 200})),
         Page::anzeigeunterdruck,
         "showDifferential",
         {"maxima", "resetSpeedDisplays", "showDifferential"}},
        {"maxima failing still updates the differential",
         framed(maxBody({1, 2, 3, 4})),
         Page::anzeigeunterdruck,
         "maxima",
         {"maxima", "showDifferential"}},
        {"each block is drawn",
         "*CHA\n1;#*#**CHA\n2;#*#*",
         Page::synchronlog,
         "drawGraph",
         {"drawGraph", "drawGraph"}},
    };
    for (const auto& c : cases) {
        FakeTarget t;
        t.page = c.start;
        t.throwing = {c.throwing};
        // The log is compared afterwards as well, because swallowing the exception is not enough:
        // the remaining steps must still run.
        EXPECT_NO_THROW(Dispatcher(t).computeReceive(c.text)) << c.name;
        EXPECT_EQ(t.log, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zk
