/*
 * Drives the return to the main menu by calling start() and tick() by hand, so no real timer runs.
 * Page and log of the FakeTarget show whether a tick repeats the request or finishes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_target.h"
#include "protocol/main_menu_return.h"

namespace zk {
namespace {

using test::FakeTarget;
using Log = std::vector<std::string>;

const Log kRequest{"send ON1", "pause 100", "send M99"};
const Log kFinish{"cursor normal", "stopRetry", "page info TabSheet1"};

TEST(MainMenuReturn, startStopsPlaybackEnablesReceiveAndAsks) {
    FakeTarget t;
    t.appState.playbackActive = true;
    MainMenuReturn r(t, t);
    r.start();
    Log expected{"cursor busy", "startRetry 500", "stopPlayback", "enableReceive"};
    expected.insert(expected.end(), kRequest.begin(), kRequest.end());
    EXPECT_EQ(t.log, expected);
    EXPECT_FALSE(t.appState.playbackActive);
}

// The page stays on Voltage, meaning no answer came. start() sends the first request and two ticks
// repeat it; the third tick gives up and finishes.
TEST(MainMenuReturn, unansweredRequestShowsInfoAtTheThirdTickAfterThreeRequests) {
    FakeTarget t;
    t.page = Page::Voltage;
    MainMenuReturn r(t, t);
    r.start();
    t.log.clear();
    r.tick();
    EXPECT_EQ(t.log, kRequest);
    r.tick();
    Log twice = kRequest;
    twice.insert(twice.end(), kRequest.begin(), kRequest.end());
    EXPECT_EQ(t.log, twice) << "the second tick asks again with the same commands";
    t.log.clear();
    r.tick();
    EXPECT_EQ(t.log, kFinish);
}

TEST(MainMenuReturn, answerBeforeTheSecondTickEndsTheRetries) {
    FakeTarget t;
    t.page = Page::Oszi;
    MainMenuReturn r(t, t);
    r.start();
    r.tick();
    t.page = Page::info;  // the tester's "*M100" arrived
    t.log.clear();
    // With the info page showing, this tick finishes after a single repeat instead of asking
    // again.
    r.tick();
    EXPECT_EQ(t.log, kFinish);
}

TEST(MainMenuReturn, aNewClickRestartsTheCount) {
    FakeTarget t;
    t.page = Page::Voltage;
    MainMenuReturn r(t, t);
    r.start();
    r.tick();
    r.tick();
    // Two ticks have passed, so without a fresh count the next one would finish; it must send a
    // request instead.
    r.start();
    t.log.clear();
    r.tick();
    EXPECT_EQ(t.log, kRequest);
}

}  // namespace
}  // namespace zk
