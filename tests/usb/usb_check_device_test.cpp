// `zelkor2 --check-device` on the emulated bus: what it says and how it exits for a tester that
// can be opened, one whose device node this user may not write, none at all, and one the kernel's
// serial driver holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "tests/usb/child_process.h"
#include "tests/usb/ft232r_emulator.h"
#include "tests/usb/tester_behind_chip.h"

namespace zk::usbtest {
namespace {

using namespace std::chrono_literals;

// The check runs as an ordinary user: `nobody` when the test may switch users, else the tester's.
int checkUser() {
    return ::geteuid() == 0 ? 65534 : -1;
}
int nodeOwner() {
    return ::geteuid() == 0 ? 65534 : static_cast<int>(::getuid());
}

struct Checked {
    std::optional<int> code;
    std::string output;
};

Checked checkDevice(const UsbBus& bus, int uid) {
    std::vector<std::string> env = bus.childEnvironment();
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    env.push_back("HOME=/tmp");
    ChildProcess check({ZELKOR2_BINARY, "--check-device"}, env, uid);
    Checked result;
    result.code = check.waitExit(60000ms);
    result.output = check.output();
    return result;
}

class CheckDeviceOnUsb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!bus_.unavailable().empty()) GTEST_SKIP() << bus_.unavailable();
    }
    TesterBehindChip tester_;  // outlives the bus that calls it
    UsbBus bus_;
};

TEST_F(CheckDeviceOnUsb, aTesterThisUserMayOpenExitsZero) {
    const Ft232rChip& chip = bus_.plug({"ZELKOR-II USB", "ZK424242"}, &tester_);
    bus_.setNodeAccess(chip, 0660, nodeOwner(), nodeOwner());
    const Checked result = checkDevice(bus_, checkUser());
    EXPECT_EQ(result.code, std::optional<int>(0)) << result.output;
    EXPECT_NE(result.output.find("\"ZELKOR-II USB\", serial number ZK424242"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("You may open it"), std::string::npos) << result.output;
}

TEST_F(CheckDeviceOnUsb, aTesterWhoseNodeThisUserMayNotWriteExitsTwoWithTheFix) {
    const Ft232rChip& chip = bus_.plug({"VOLTIGA 2 USB", "VT000007"}, &tester_);
    bus_.setNodeAccess(chip, 0444, 0, 0);  // writable by no one but root
    const Checked result = checkDevice(bus_, checkUser());
    EXPECT_EQ(result.code, std::optional<int>(2)) << result.output;
    EXPECT_NE(result.output.find("You may not open it"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Fix: sudo "), std::string::npos) << result.output;
}

TEST_F(CheckDeviceOnUsb, noTesterExitsOneAndOtherChipsAreNamed) {
    bus_.plug({"FT232R USB UART", "A50285BI"}, &tester_);
    const Checked result = checkDevice(bus_, checkUser());
    EXPECT_EQ(result.code, std::optional<int>(1)) << result.output;
    EXPECT_NE(result.output.find("\"FT232R USB UART\""), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("This is not a tester"), std::string::npos) << result.output;
}

TEST_F(CheckDeviceOnUsb, aTesterHeldByTheSerialDriverIsReportedWithItsPort) {
    const Ft232rChip& chip = bus_.plug({"ZELKOR-II USB", "ZK000009"}, &tester_, true);
    bus_.setNodeAccess(chip, 0666, 0, 0);
    const Checked result = checkDevice(bus_, checkUser());
    EXPECT_EQ(result.code, std::optional<int>(0)) << result.output;
    EXPECT_NE(result.output.find("The kernel's serial driver owns it as /dev/ttyUSB0"),
              std::string::npos)
        << result.output;
    EXPECT_FALSE(chip.driverDetached()) << "the check only looks";
}

}  // namespace
}  // namespace zk::usbtest
