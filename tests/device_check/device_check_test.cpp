/*
 * Checks the report and exit status that checkDevice makes from a list of USB serial chips and
 * facts about the host, and how describeChip fills in one chip from a kernel device tree.
 * ScriptedInventory passes fixed chips and facts to checkDevice, so no device has to be plugged
 * in. The report is compared by phrases that must or must not occur, which leaves the wording
 * around them free. The last test writes a small tree of files into the temporary folder and hands
 * its paths to describeChip, so the machine's own devices play no part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "link/device_check.h"
#include "link/usb_inventory.h"

namespace {

class ScriptedInventory : public zk::UsbInventory {
  public:
    ScriptedInventory(std::vector<zk::UsbSerialChip> chips, zk::HostFacts host)
        : chips_(std::move(chips)), host_(host) {}
    // Returns a copy, so the scripted list stays the same however often it is asked for.
    std::vector<zk::UsbSerialChip> chips() override { return chips_; }
    zk::HostFacts host() override { return host_; }

  private:
    std::vector<zk::UsbSerialChip> chips_;
    zk::HostFacts host_;
};

// Builds a chip whose fixed details reappear in the report: bus 1 and address 4 are printed as
// "bus 001 device 004". An empty tty means that no kernel serial driver holds the chip, and
// ttyAccess matters only together with a tty.
zk::UsbSerialChip chip(std::string description, bool usbAccess, std::string tty = "",
                       bool ttyAccess = false) {
    zk::UsbSerialChip c;
    c.description = std::move(description);
    c.serial = "A5XK3RJT";
    c.product = 0x6001;
    c.bus = 1;
    c.address = 4;
    c.usbAccess = usbAccess;
    c.ttyPath = std::move(tty);
    c.ttyAccess = ttyAccess;
    return c;
}

// Sets the one fact most cases depend on and leaves the others at their defaults.
zk::HostFacts withRule(bool installed) {
    zk::HostFacts h;
    h.udevRuleInstalled = installed;
    return h;
}

// Every phrase in says must occur in the report and none in neverSays may. The second list catches
// advice that belongs to another case, such as reinstalling when the rule is already there.
struct Case {
    const char* behaviour;
    std::vector<zk::UsbSerialChip> chips;
    zk::HostFacts host;
    int exitCode;
    std::vector<std::string> says;
    std::vector<std::string> neverSays;
};

TEST(DeviceCheck, eachCaseGetsItsSentenceFixAndExitStatus) {
    // An empty chip list can also mean that USB could not be read at all. This host tells the two
    // apart: the report then says "cannot be listed", though the exit status is 1 in both cases.
    zk::HostFacts unlisted;
    unlisted.usbListed = false;
    // The exit status is 0 when at least one tester can be opened, by USB or through its serial
    // port; 2 when a tester is connected but none can be opened; and 1 when no chip is known to be
    // a tester. Names must match exactly, so "ZELKOR-II USB" with a trailing blank gives 1. Of two
    // testers where one is barred, the other still gives 0, while the report explains both.
    const Case cases[] = {
        {"nothing plugged in",
         {},
         withRule(true),
         1,
         {"No FTDI USB-serial device is connected.", "Result: no tester is connected."},
         {"FTDI USB-serial devices:"}},
        {"tester that may be opened, kernel driver bound",
         {chip("ZELKOR-II USB", true, "/dev/ttyUSB0", false)},
         withRule(true),
         0,
         {"1. \"ZELKOR-II USB\", serial number A5XK3RJT (USB 0403:6001, bus 001 device 004)",
          "You may open it", "owns it as /dev/ttyUSB0; zelkor2 takes it over",
          "Result: the tester can be opened."},
         {"Fix:"}},
        {"older tester name is a tester too",
         {chip("VOLTIGA 2 USB", true)},
         withRule(true),
         0,
         {"You may open it", "No kernel serial driver holds it",
          "Result: the tester can be opened."},
         {"owns it"}},
        {"no access, rule missing",
         {chip("ZELKOR-II USB", false)},
         withRule(false),
         2,
         {"udev rule 99-zelkor2.rules that gives you access is not installed",
          "Fix: sudo apt install --reinstall zelkor2", "Result: a tester is connected but cannot"},
         {"You may open it"}},
        {"no access, rule installed but not applied",
         {chip("ZELKOR-II USB", false)},
         withRule(true),
         2,
         {"installed but was not applied", "unplug the tester and plug it in again",
          "sudo udevadm trigger --action=add --subsystem-match=usb --attr-match=idVendor=0403"},
         {"--reinstall"}},
        {"no USB access but the serial port may be opened",
         {chip("ZELKOR-II USB", false, "/dev/ttyUSB1", true)},
         withRule(false),
         0,
         {"you may open its serial port /dev/ttyUSB1", "Result: the tester can be opened."},
         {"--reinstall"}},
        {"another FTDI cable only",
         {chip("FT232R USB UART", true)},
         withRule(true),
         1,
         {"\"FT232R USB UART\"", "This is not a tester", "Result: no tester is connected."},
         {"You may open it"}},
        {"a trailing blank or other letter case is not a tester",
         {chip("ZELKOR-II USB ", true), chip("zelkor-ii usb", true)},
         withRule(true),
         1,
         {"2. \"zelkor-ii usb\"", "Result: no tester is connected."},
         {"can be opened"}},
        {"unreadable description without rule",
         {chip("", false)},
         withRule(false),
         1,
         {"(description cannot be read)", "not known to be a tester",
          "Fix: sudo apt install --reinstall zelkor2"},
         {}},
        {"one of two testers may be opened",
         {chip("ZELKOR-II USB", false), chip("ZELKOR-II USB", true)},
         withRule(true),
         0,
         {"was not applied", "You may open it", "Result: the tester can be opened."},
         {}},
        {"USB cannot be listed",
         {},
         unlisted,
         1,
         {"cannot be listed", "Result: no tester is connected."},
         {}},
        {"control characters from the chip never reach the terminal",
         {chip("ZELKOR\x1b[2J", true)},
         withRule(true),
         1,
         {"\"ZELKOR?[2J\""},
         {"\x1b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        ScriptedInventory inventory(c.chips, c.host);
        const zk::DeviceCheck check = zk::checkDevice(inventory);
        EXPECT_EQ(check.exitCode(), c.exitCode);
        // A failure prints the missing phrase and the whole report, so the actual wording can be
        // read from the test log.
        for (const std::string& s : c.says)
            EXPECT_NE(check.text.find(s), std::string::npos) << s << "\n" << check.text;
        for (const std::string& s : c.neverSays)
            EXPECT_EQ(check.text.find(s), std::string::npos) << s << "\n" << check.text;
    }
}

TEST(DeviceCheck, programsThatGrabSerialPortsAreNamedWithTheirFix) {
    zk::HostFacts host = withRule(true);
    // Both programs are set at once, so the report has to name each with its own fix and not stop
    // at the first.
    host.modemManager = true;
    host.brltty = true;
    ScriptedInventory both({chip("ZELKOR-II USB", true)}, host);
    const std::string text = zk::checkDevice(both).text;
    EXPECT_NE(text.find("ModemManager is installed"), std::string::npos);
    EXPECT_NE(text.find("Fix: sudo systemctl disable --now ModemManager"), std::string::npos);
    EXPECT_NE(text.find("brltty (braille display support) is installed"), std::string::npos);
    EXPECT_NE(text.find("Fix: sudo apt remove brltty"), std::string::npos);

    // The opposite case: with neither program flagged the report says so, even when no chip is
    // connected.
    ScriptedInventory none({}, withRule(true));
    EXPECT_NE(zk::checkDevice(none).text.find("No program known to grab serial ports"),
              std::string::npos);
}

namespace fs = std::filesystem;

// Makes the folders above the file as needed and ends the text with a newline, as the kernel's
// attribute files do, so the reader has to strip it. The stream is a temporary and closes at the
// end of the statement, so the file is complete when the function returns.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
}

TEST(DeviceCheck, chipDetailsComeFromTheKernelDeviceTree) {
    // The process number keeps test runs at the same time apart; clearing the folder first removes
    // what an aborted run with the same number left behind.
    const fs::path root = fs::temp_directory_path() / ("zk_sysfs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path devices = root / "sys";
    const fs::path dev = root / "dev";
    // An unrelated device first, then the tester at bus 1, address 4 with its serial port.
    write(devices / "1-1" / "busnum", "1");
    // The keyboard shares bus 1 with the tester, so a search by bus alone would stop at the wrong
    // device; the address must match too.
    write(devices / "1-1" / "devnum", "2");
    write(devices / "1-1" / "product", "Keyboard");
    write(devices / "1-2" / "busnum", "1");
    write(devices / "1-2" / "devnum", "4");
    write(devices / "1-2" / "product", "ZELKOR-II USB");
    write(devices / "1-2" / "serial", "A5XK3RJT");
    // The tree holds these numbers as hexadecimal digits without a prefix: "0403" has to come back
    // as 0x0403, not as decimal 403.
    write(devices / "1-2" / "idVendor", "0403");
    write(devices / "1-2" / "idProduct", "6001");
    // The serial port shows up as a folder below the device's interface. Its name, joined to the
    // dev path, gives the expected ttyPath.
    fs::create_directories(devices / "1-2" / "1-2:1.0" / "ttyUSB3");
    // The device node's path pads bus and address to three digits, so 1 and 4 become 001/004. The
    // test can open the file it made, which is why usbAccess is expected to be true.
    write(dev / "bus" / "usb" / "001" / "004", "");
    write(dev / "ttyUSB3", "");

    const zk::UsbSerialChip tester = zk::describeChip(devices, dev, 1, 4);
    EXPECT_EQ(tester.description, "ZELKOR-II USB");
    EXPECT_EQ(tester.serial, "A5XK3RJT");
    EXPECT_EQ(tester.vendor, 0x0403);
    EXPECT_EQ(tester.product, 0x6001);
    EXPECT_EQ(tester.ttyPath, (dev / "ttyUSB3").string());
    EXPECT_TRUE(tester.usbAccess);

    // A device the tree does not know keeps empty strings; without a device node no access.
    const zk::UsbSerialChip unknown = zk::describeChip(devices, dev, 2, 9);
    EXPECT_TRUE(unknown.description.empty());
    EXPECT_TRUE(unknown.ttyPath.empty());
    EXPECT_FALSE(unknown.usbAccess);
    // Reached even after a failed check, because the EXPECT macros, unlike ASSERT, do not leave
    // the test.
    fs::remove_all(root);
}

}  // namespace
