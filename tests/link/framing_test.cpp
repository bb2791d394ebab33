// Cutting received bytes into messages, poll by poll, through the receive poll and a fake driver.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/receive_poll.h"
#include "tests/link/fake_driver.h"

namespace zk {
namespace {

using Dispatched = std::vector<std::pair<int, std::string>>;  // poll index, message

// One scripted run: the polls are fed in order, and each dispatched message is paired with the
// zero-based poll that completed it.
struct FramingCase {
    const char* name;
    std::vector<std::string> polls;  // bytes arriving before each poll
    bool vehiclePageShown;
    Dispatched dispatched;
    std::string remaining;  // ReceiveText after the last poll
};

std::string bytes(const char* data, std::size_t size) {
    return std::string(data, size);
}
std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// The length is given because the text holds zero bytes: 5 for the head with its line break, 5 of
// payload, 4 for the terminator, 14 in all.
const std::string kBinaryBlock = bytes("*CHA\n\x00\x01\x00\xff\x00#*#*", 14);

// The terminator contains the start character, so the stars of a stray one must not begin a
// message. Text is bounded at 10000 characters, but new bytes can take it past that: the star,
// 9999 x and the y remain as 10001. A message of 10000 characters before its terminator would need
// 10004, so it is dropped, not shortened. In the last case 69990 + 8 = 69998 bytes wait, more than
// one read of 64 KiB takes, so the message at the end comes out in the second poll, which brings
// nothing new.
const FramingCase kCases[] = {
    {"junkBeforeMessageIsDropped", {"\x01\x02\x03*M100\n#*#*"}, false, {{0, "*M100\n#*#*"}}, ""},
    {"messageSplitOverTwoPollsIsDispatchedOnce",
     {"*M1", "00\n#*#*"},
     false,
     {{1, "*M100\n#*#*"}},
     ""},
    {"strayTerminatorIsDroppedWithJunk", {"ab#*#**M11\n#*#*"}, false, {{0, "*M11\n#*#*"}}, ""},
    {"twoMessagesInOnePollAreDispatchedInOrder",
     {"*M11\n#*#*\r\n*MAX\n1\n2\n3\n4\n#*#**M"},
     false,
     {{0, "*M11\n#*#*"}, {0, "*MAX\n1\n2\n3\n4\n#*#*"}},
     "*M"},
    {"zeroBytesInPayloadArriveInPlace", {kBinaryBlock}, false, {{0, kBinaryBlock}}, ""},
    {"vehiclePageDiscardsCompleteAndKeepsIncomplete", {"*M11\n#*#**CHA\n12"}, true, {}, "*CHA\n12"},
    {"leftoversOfAnInterruptedMessageJoinTheNext",
     {"*CHA\n1", "2*M100\n#*#*"},
     false,
     {{1, "*CHA\n12*M100\n#*#*"}},
     ""},
    {"longTextIsCutBackToItsOldest10000",
     {"*" + repeat('x', 12000), "y"},
     false,
     {},
     "*" + repeat('x', 9999) + "y"},
    {"messageThatCannotFitTheBoundIsNeverDispatchedTruncated",
     {"*" + repeat('x', 9999), "#*#**M1\n#*#*"},
     false,
     {{1, "*M1\n#*#*"}},
     ""},
    {"junkLongerThanTheBoundDoesNotBlockLaterMessages",
     {repeat('x', 12000), "*M1\n#*#*"},
     false,
     {{1, "*M1\n#*#*"}},
     ""},
    {"junkLongerThanTheBoundThenAMessageSplitOverTwoPolls",
     {repeat('x', 12000) + "*M1", "00\n#*#*"},
     false,
     {{1, "*M100\n#*#*"}},
     ""},
    {"waitingCountAbove64KiBIsReadOverTwoPolls",
     {repeat('x', 69990) + "*M1\n#*#*", ""},
     false,
     {{1, "*M1\n#*#*"}},
     ""},
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, dispatchesCompleteMessagesOnly) {
    const FramingCase& c = GetParam();
    test::FakeDriver driver;
    Dispatched dispatched;
    int pollIndex = 0;
    // The lamp and timer hooks are left empty, so polling has to work without them.
    ReceivePoll poll(driver, {
                                 .playbackActive = [] { return false; },
                                 .deviceOpen = [] { return true; },
                                 .vehiclePageShown = [&] { return c.vehiclePageShown; },
                                 .dispatch =
                                     [&](const std::string& message) {
                                         dispatched.emplace_back(pollIndex, message);
                                     },
                                 .rxLampOn = {},
                                 .setTimerEnabled = {},
                             });
    for (const std::string& arriving : c.polls) {
        // Appended, not assigned: bytes an earlier poll left unread must stay in the queue ahead
        // of the new ones.
        driver.incoming += arriving;
        poll.poll();
        ++pollIndex;
    }
    EXPECT_EQ(dispatched, c.dispatched);
    EXPECT_EQ(poll.framer().text(), c.remaining);
    for (std::uint32_t request : driver.readRequests) EXPECT_LE(request, kDriverBufferSize);
}

// The case name becomes part of the test name, so it has to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Link, Framing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramerBuffer, dispatchSeesTheMessageStillAtTheFrontOfTheText) {
    std::string seen;
    // The callback needs the framer that is still being constructed with it, so it goes through a
    // pointer that is set before the first feed.
    Framer* self = nullptr;
    Framer framer({.dispatch = [&](const std::string&) { seen = self->text(); },
                   .vehiclePageShown = {},
                   .messageCut = {}});
    self = &framer;
    // Both messages are dispatched within this one feed, and seen is overwritten each time, so it
    // ends up with the text of the second dispatch.
    framer.feed("*CHA\n1#*#**CHA\n2#*#*");
    EXPECT_EQ(seen, "*CHA\n2#*#*");  // the second dispatch saw only its own block left
    EXPECT_EQ(framer.text(), "");
}

// Playback puts a recorded block into the receive text, possibly while a dispatch runs: that
// block is for the vacuum display only and must never be cut, dispatched or fed again.
TEST(FramerBuffer, textReplacedDuringDispatchIsNeitherCutNorDispatched) {
    Framer* self = nullptr;
    std::vector<std::string> dispatched;
    Framer framer({.dispatch =
                       [&](const std::string& message) {
                           dispatched.push_back(message);
                           // Replaces the text in the first dispatch only, so that the later *M3
                           // runs without interference.
                           if (dispatched.size() == 1) self->replaceText("*CHA\n0;1;#*#*tail");
                       },
                   .vehiclePageShown = {},
                   .messageCut = {}});
    self = &framer;
    framer.feed("*M1\n#*#**M2\n#*#*");
    // *M2 was still waiting in the text that got replaced, so it is gone and not dispatched.
    EXPECT_EQ(dispatched, (std::vector<std::string>{"*M1\n#*#*"}));
    EXPECT_EQ(framer.text(), "*CHA\n0;1;#*#*tail");  // left for the vacuum display as it was
    // The next feed has to discard the replaced text before taking new bytes; joined to it, the
    // recorded block would be dispatched ahead of *M3.
    framer.feed("*M3\n#*#*");
    EXPECT_EQ(dispatched, (std::vector<std::string>{"*M1\n#*#*", "*M3\n#*#*"}));
    EXPECT_EQ(framer.text(), "");
}

}  // namespace
}  // namespace zk
