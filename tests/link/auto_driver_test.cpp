// The automatic backend with a scripted USB side: listing, opening and forwarding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/auto_driver.h"
#include "link/make_driver.h"
#include "tests/link/fake_driver.h"

namespace zk {
namespace {

TEST(AutoDriver, listsOpensAndForwardsThroughTheUsbBackend) {
    auto usb = std::make_unique<test::FakeDriver>();
    // Ownership moves into the AutoDriver below; this reference keeps the fake scriptable and is
    // valid only as long as the driver keeps it alive.
    test::FakeDriver& fake = *usb;
    fake.devices = {{"FT232R USB UART", "A1"}, {"ZELKOR-II USB", "ZK7"}};
    AutoDriver driver(std::move(usb));

    std::uint32_t count = 0;
    ASSERT_EQ(driver.deviceCount(count), kOk);
    // No port hooks are passed in this test, so the list may hold more than the two scripted
    // devices. The USB devices come first, which is why index 1 is the second of them.
    ASSERT_GE(count, 2u);
    std::string text;
    EXPECT_EQ(driver.description(1, text), kOk);
    EXPECT_EQ(text, "ZELKOR-II USB");
    EXPECT_EQ(driver.serialNumber(1, text), kOk);
    EXPECT_EQ(text, "ZK7");
    // Indexes run from 0 to count - 1, so count itself is the first one out of range.
    EXPECT_EQ(driver.description(count, text), kDeviceNotFound);

    std::uint32_t waiting = 0;
    // The fake answers queueStatus with kOk even when nothing is open, so this refusal has to come
    // from the AutoDriver itself.
    EXPECT_NE(driver.queueStatus(waiting), kOk) << "nothing open yet";
    ASSERT_EQ(driver.openByDescription("ZELKOR-II USB"), kOk);
    fake.incoming = "*M100\n#*#*";
    EXPECT_EQ(driver.queueStatus(waiting), kOk);
    EXPECT_EQ(waiting, 10u);
    // A failure of the open backend must reach the caller with its own status, not a general one.
    fake.queueResult = kIoError;
    EXPECT_EQ(driver.queueStatus(waiting), kIoError);
    EXPECT_EQ(driver.close(), kOk);
    // The fake's close would succeed again, so the AutoDriver has to remember that it no longer
    // has an open backend.
    EXPECT_NE(driver.close(), kOk);
}

TEST(AutoDriver, missingTesterReportsTheUsbBackendsStatus) {
    auto usb = std::make_unique<test::FakeDriver>();
    AutoDriver driver(std::move(usb));
    EXPECT_EQ(driver.openByDescription("VOLTIGA 2 USB"), kDeviceNotFound);
}

// A port as the scripted system lists it, and what opening it does: 0 opens, 2 = the port is gone
// by the time it is opened, 3 = it is there but cannot be opened.
struct ScriptedPort {
    std::string description;
    std::string serial;
    std::string path;
    int openStatus;
};

struct ScriptedPorts {
    std::vector<ScriptedPort> ports;
    std::vector<std::string> opened;  // paths whose driver opened

    // Both hooks capture this, so the ScriptedPorts object must outlive the driver that holds
    // them. The tests declare it before the driver, which makes it the later one to be destroyed.
    SerialPorts hooks() {
        return {
            .list =
                [this] {
                    std::vector<SerialPortEntry> list;
                    // The third field is the last part of the path, so /dev/ttyUSB3 is listed
                    // under the name ttyUSB3.
                    for (const auto& p : ports)
                        list.push_back({QString::fromStdString(p.description),
                                        QString::fromStdString(p.serial),
                                        QString::fromStdString(p.path).section('/', -1),
                                        QString::fromStdString(p.path)});
                    return list;
                },
            .open =
                [this](const QString& path, const std::string& description) {
                    auto port = std::make_unique<test::FakeDriver>();
                    for (const auto& p : ports) {
                        if (p.path != path.toStdString()) continue;
                        // A port that opens gets a device with the requested description, and a
                        // refusal is scripted by status. kDeviceNotFound needs neither, because a
                        // fake without devices already answers that.
                        if (p.openStatus == kOk) port->devices = {{description, p.serial}};
                        if (p.openStatus != kOk && p.openStatus != kDeviceNotFound)
                            port->openResults[description] = p.openStatus;
                    }
                    port->incoming = path.toStdString();  // tells which port is read
                    return std::unique_ptr<Driver>(std::move(port));
                },
        };
    }
};

TEST(AutoDriver, combinesTheStatusOfTheUsbBackendAndTheSerialPorts) {
    struct Case {
        const char* what;
        int usbOpen;  // status of the USB backend's open by "ZELKOR-II USB"
        std::vector<ScriptedPort> ports;
        int expected;
    };
    // The cases fix how the results combine: an open that works wins, otherwise kDeviceNotOpened
    // from either side outranks kDeviceNotFound, so the user learns that a tester is there but
    // cannot be used. A busy port does not end the search, and a port with another description
    // does not count as a tester.
    const std::vector<Case> cases = {
        {"nothing anywhere", kDeviceNotFound, {}, kDeviceNotFound},
        {"another cable's port only",
         kDeviceNotFound,
         {{"FT232R USB UART", "A1", "/dev/ttyUSB0", kOk}},
         kDeviceNotFound},
        {"tester on USB without access", kDeviceNotOpened, {}, kDeviceNotOpened},
        {"tester's port busy",
         kDeviceNotFound,
         {{"ZELKOR-II USB", "Z1", "/dev/ttyUSB0", 3}},
         kDeviceNotOpened},
        {"port vanished after listing",
         kDeviceNotFound,
         {{"ZELKOR-II USB", "Z1", "/dev/ttyUSB0", kDeviceNotFound}},
         kDeviceNotFound},
        {"USB refuses, port vanished",
         kDeviceNotOpened,
         {{"ZELKOR-II USB", "Z1", "/dev/ttyUSB0", kDeviceNotFound}},
         kDeviceNotOpened},
        {"first port busy, second opens",
         kDeviceNotFound,
         {{"ZELKOR-II USB", "Z1", "/dev/ttyUSB0", 3}, {"ZELKOR-II USB", "Z2", "/dev/ttyUSB1", kOk}},
         kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto usb = std::make_unique<test::FakeDriver>();
        usb->devices = {{"FT232R USB UART", "A1"}};
        // The one attached USB device has another description, so the fake reports kDeviceNotFound
        // without being scripted.
        if (c.usbOpen != kDeviceNotFound) usb->openResults["ZELKOR-II USB"] = c.usbOpen;
        ScriptedPorts ports{c.ports, {}};
        AutoDriver driver(std::move(usb), ports.hooks());
        std::uint32_t count = 0;
        ASSERT_EQ(driver.deviceCount(count), kOk);
        EXPECT_EQ(driver.openByDescription("ZELKOR-II USB"), c.expected);
        if (c.expected != kOk) continue;
        std::uint8_t buffer[32];
        std::uint32_t got = 0;
        // Each fake port holds its own path as waiting bytes, so the text read names the port in
        // use; the busy ttyUSB0 must not be the one.
        ASSERT_EQ(driver.read(buffer, sizeof buffer, got), kOk);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "/dev/ttyUSB1")
            << "the port that opened is the one read";
    }
}

TEST(AutoDriver, listsADeviceSeenThroughUsbAndItsSerialPortOnce) {
    auto usb = std::make_unique<test::FakeDriver>();
    usb->devices = {{"ZELKOR-II USB", "ZK7"}};
    // The first port carries the same description and serial number as the USB device, which marks
    // them as one tester. The second has no counterpart on USB and adds an entry, and the third is
    // left out for its description.
    ScriptedPorts ports{{{"ZELKOR-II USB", "ZK7", "/dev/ttyUSB0", kOk},
                         {"VOLTIGA 2 USB", "", "/dev/ttyUSB3", kOk},
                         {"FT232R USB UART", "A1", "/dev/ttyUSB4", kOk}},
                        {}};
    AutoDriver driver(std::move(usb), ports.hooks());
    std::uint32_t count = 0;
    ASSERT_EQ(driver.deviceCount(count), kOk);
    ASSERT_EQ(count, 2u) << "the tester once, the second tester's port, no other cable";
    std::string text;
    EXPECT_EQ(driver.description(1, text), kOk);
    EXPECT_EQ(text, "VOLTIGA 2 USB");
    EXPECT_EQ(driver.serialNumber(1, text), kOk);
    EXPECT_EQ(text, "ttyUSB3") << "a port without a USB serial number goes by its name";
}

TEST(MakeDriver, givesEachKindItsBackend) {
    // The temporary driver lives until the end of the statement, so comparing the cast pointer
    // with null here is valid, but it must not be stored.
    EXPECT_NE(dynamic_cast<AutoDriver*>(makeDriver(DriverKind::Auto).get()), nullptr);
    // A path that does not exist still gives a driver: creating one must not depend on the port
    // being there. An empty path or the Simulated kind gives null, so callers have to check the
    // result.
    EXPECT_NE(makeDriver(DriverKind::SerialPort, "/dev/null-not-there"), nullptr);
    EXPECT_EQ(makeDriver(DriverKind::SerialPort, ""), nullptr);
    EXPECT_EQ(makeDriver(DriverKind::Simulated), nullptr);
}

}  // namespace
}  // namespace zk
