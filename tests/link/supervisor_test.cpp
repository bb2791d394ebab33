// Finding, opening and losing the tester, against the fake driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/supervisor.h"
#include "tests/link/fake_driver.h"

namespace zk {
namespace {

// Runs the Supervisor one tick() at a time against a fake driver whose device list and results
// each test sets. The hooks write what the supervisor asks for into plain members, so a test
// arranges driver.devices, ticks, and then compares AppState, the texts, the lamp and the recorded
// lists. What happens depends on the ticks before: a tick without an open link searches, a tick
// with one asks the queue and may run the loss steps. The parameterised suites send descriptions
// that must open and near misses that must not through the same path. The table of status texts is
// checked without the fixture.
struct SupervisorFixture : ::testing::Test {
    test::FakeDriver driver;
    AppState state;
    std::string statusText;
    UnitLampColour lamp = UnitLampColour::Olive;
    // Keeps each switch in order rather than the last value, so {true, false} shows one switching
    // on and one switching off, and a repeated call would make the comparison fail.
    std::vector<bool> rxTimer;
    std::vector<std::string> sent;
    int mainPageShown = 0;
    int personalisationCleared = 0;
    int receivedDiscarded = 0;
    // Starts with an older version so that the loss test can see it replaced.
    std::string versionText = "V 1.7";
    // Declared last because it takes driver and state by reference and its hooks write to the
    // members above: those exist before it is built and outlive it on destruction.
    Supervisor supervisor{
        driver, state,
        SupervisorHooks{
            .setStatusText = [this](const std::string& t) { statusText = t; },
            .setUnitLamp = [this](UnitLampColour c) { lamp = c; },
            .setRxTimerEnabled = [this](bool on) { rxTimer.push_back(on); },
            .discardReceived = [this] { ++receivedDiscarded; },
            .send = [this](std::string_view c) { sent.emplace_back(c); },
            .showMainPage = [this] { ++mainPageShown; },
            .clearPersonalisationLines = [this] { ++personalisationCleared; },
            .setSoftwareVersionText = [this](const std::string& t) { versionText = t; },
        }};

    // Fits only a test that has opened the link once. The lists are compared whole, so a second
    // greeting or timer call fails here; after a replug sent holds two entries and is compared
    // directly instead.
    void expectOpenWithSerial(const std::string& serial) {
        EXPECT_TRUE(state.deviceOpen);
        EXPECT_TRUE(state.justConnected);
        EXPECT_EQ(statusText, "ZELKOR-II USB    Serial No.: " + serial);
        EXPECT_EQ(lamp, UnitLampColour::Yellow);
        EXPECT_EQ(sent, std::vector<std::string>{"M99"});
        EXPECT_EQ(rxTimer, std::vector<bool>{true});
        EXPECT_EQ(receivedDiscarded, 1) << "the text of an earlier link is dropped";
    }
};

TEST_F(SupervisorFixture, noDeviceShowsNotFoundAndKeepsSearching) {
    supervisor.tick();
    // The second tick shows that a failed search leaves the state ready for another one, with
    // nothing sent.
    supervisor.tick();
    EXPECT_FALSE(state.deviceOpen);
    EXPECT_EQ(statusText, "Device Not Found....");
    EXPECT_EQ(lamp, UnitLampColour::Olive);
    EXPECT_TRUE(sent.empty());
}

class OpenByDescription : public SupervisorFixture,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(OpenByDescription, opensConfiguresAndGreetsTheTester) {
    driver.devices = {{GetParam(), "ZK000123"}};
    supervisor.tick();
    expectOpenWithSerial("ZK000123");
    EXPECT_EQ(driver.openedDescription, GetParam());
    // The slice below starts at end() - 5, which would lie before the beginning if fewer calls
    // were recorded, so the test has to stop here in that case.
    ASSERT_GE(driver.calls.size(), 5u);
    const std::vector<std::string> setup(driver.calls.end() - 5, driver.calls.end());
    EXPECT_EQ(setup, (std::vector<std::string>{"reset", "timeouts 2000 2000", "baud 500000",
                                               "data 8 0 0", "flow 0 17 19"}));
}

INSTANTIATE_TEST_SUITE_P(Link, OpenByDescription,
                         ::testing::Values("VOLTIGA 2 USB", "ZELKOR-II USB"));

TEST_F(SupervisorFixture, voltigaIsTriedFirstAndTheHandleIsClosedBeforeOpening) {
    driver.devices = {{"VOLTIGA 2 USB", "V1"}};
    supervisor.tick();
    const std::vector<std::string> expected{"close", "open VOLTIGA 2 USB", "reset"};
    // Calls made before the first close belong to the scan and are not compared.
    auto close = std::find(driver.calls.begin(), driver.calls.end(), "close");
    ASSERT_NE(close, driver.calls.end());
    EXPECT_EQ(std::vector<std::string>(close, close + 3), expected);
}

class LookalikeDescription : public SupervisorFixture,
                             public ::testing::WithParamInterface<const char*> {};

// The description must match exactly: a space before or after, other capitals or a shorter name is
// enough to be ignored. The serial stays empty too, so the scan applies the same test as the
// opening.
TEST_P(LookalikeDescription, isNeitherUsedForTheSerialNorOpened) {
    driver.devices = {{GetParam(), "FAKE01"}};
    supervisor.tick();
    EXPECT_FALSE(state.deviceOpen);
    EXPECT_EQ(state.deviceSerialNumber, "");
    EXPECT_EQ(statusText, "Device Not Found....");
}

INSTANTIATE_TEST_SUITE_P(Link, LookalikeDescription,
                         ::testing::Values("ZELKOR-II USB ", "zelkor-ii usb", "VOLTIGA 2 USB ",
                                           "Voltiga 2 USB", " ZELKOR-II USB", "ZELKOR-II"));

TEST_F(SupervisorFixture, twoTestersShowTheSerialOfTheHigherIndex) {
    driver.devices = {{"ZELKOR-II USB", "FIRST"},
                      {"FT232R USB UART", "OTHER"},
                      {"VOLTIGA 2 USB", "SECOND"},
                      {"FT232R USB UART", "LAST"}};
    // Indexes 0 and 2 match. Index 3 is higher but has a foreign description, so its "LAST" must
    // not win over "SECOND".
    supervisor.tick();
    expectOpenWithSerial("SECOND");
}

TEST_F(SupervisorFixture, serialFromAnEarlierScanStaysUntilAnotherTesterIsFound) {
    driver.devices = {{"ZELKOR-II USB", "EARLY"}};
    // Both descriptions fail to open, with different results. The text shown is that of the second
    // attempt, while the serial has already been stored by the scan.
    driver.openResults = {{"VOLTIGA 2 USB", kDeviceNotFound}, {"ZELKOR-II USB", kDeviceNotOpened}};
    supervisor.tick();
    EXPECT_EQ(statusText, "Device Not Opened...");
    driver.devices.clear();
    driver.openResults.clear();
    supervisor.tick();
    EXPECT_EQ(state.deviceSerialNumber, "EARLY");
    EXPECT_EQ(statusText, "Device Not Found....");
}

TEST_F(SupervisorFixture, unplugRunsTheLossStepsOnceAndReplugGreetsAgain) {
    driver.devices = {{"ZELKOR-II USB", "S1"}};
    supervisor.tick();
    supervisor.tick();  // still there: only the queue is asked
    ASSERT_TRUE(state.deviceOpen);
    // Cleared by hand so that the check after the replug proves that the new opening sets it
    // again.
    state.justConnected = false;

    driver.devices.clear();
    // With the link open the loss is noticed through the queue status, and this result also
    // selects the text shown.
    driver.queueResult = kIoError;
    supervisor.tick();
    EXPECT_FALSE(state.deviceOpen);
    EXPECT_EQ(mainPageShown, 1);
    EXPECT_EQ(statusText, "General IO Error...");
    EXPECT_EQ(lamp, UnitLampColour::Olive);
    EXPECT_EQ(rxTimer, (std::vector<bool>{true, false}));
    EXPECT_EQ(personalisationCleared, 1);
    EXPECT_EQ(versionText, "Softwareversion?");

    // The link is already marked closed, so this tick goes back to searching and the main page is
    // not shown a second time.
    supervisor.tick();  // searching now
    EXPECT_EQ(mainPageShown, 1);
    EXPECT_EQ(statusText, "Device Not Found....");

    driver.devices = {{"ZELKOR-II USB", "S1"}};
    driver.queueResult = kOk;
    supervisor.tick();
    EXPECT_TRUE(state.deviceOpen);
    EXPECT_TRUE(state.justConnected);
    EXPECT_EQ(sent, (std::vector<std::string>{"M99", "M99"}));
    EXPECT_EQ(lamp, UnitLampColour::Yellow);
}

TEST(StatusText, eachDriverStatusHasItsText) {
    // Status 0 yields a device name instead of an error. 7 and -1 lie just outside the range 0 to
    // 6 and must give an empty text.
    const std::pair<int, const char*> table[] = {
        {0, "ZELKOR-II USB"},
        {1, "Invalid Handle..."},
        {2, "Device Not Found...."},
        {3, "Device Not Opened..."},
        {4, "General IO Error..."},
        {5, "Insufficient Resources..."},
        {6, "Invalid Parameter ..."},
        {7, ""},
        {-1, ""},
    };
    for (const auto& [status, text] : table) EXPECT_EQ(ftErrorText(status), text) << status;
}

}  // namespace
}  // namespace zk
