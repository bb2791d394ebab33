// The automatic backend with a scripted USB side: listing, opening and forwarding.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/auto_driver.h"
#include "link/make_driver.h"
#include "tests/link/fake_driver.h"

namespace zk {
namespace {

TEST(AutoDriver, listsOpensAndForwardsThroughTheUsbBackend) {
    auto usb = std::make_unique<test::FakeDriver>();
    test::FakeDriver& fake = *usb;
    fake.devices = {{"FT232R USB UART", "A1"}, {"ZELKOR-II USB", "ZK7"}};
    AutoDriver driver(std::move(usb));

    std::uint32_t count = 0;
    ASSERT_EQ(driver.deviceCount(count), kOk);
    ASSERT_GE(count, 2u);
    std::string text;
    EXPECT_EQ(driver.description(1, text), kOk);
    EXPECT_EQ(text, "ZELKOR-II USB");
    EXPECT_EQ(driver.serialNumber(1, text), kOk);
    EXPECT_EQ(text, "ZK7");
    EXPECT_EQ(driver.description(count, text), kDeviceNotFound);

    std::uint32_t waiting = 0;
    EXPECT_NE(driver.queueStatus(waiting), kOk) << "nothing open yet";
    ASSERT_EQ(driver.openByDescription("ZELKOR-II USB"), kOk);
    fake.incoming = "*M100\n#*#*";
    EXPECT_EQ(driver.queueStatus(waiting), kOk);
    EXPECT_EQ(waiting, 10u);
    fake.queueResult = kIoError;
    EXPECT_EQ(driver.queueStatus(waiting), kIoError);
    EXPECT_EQ(driver.close(), kOk);
    EXPECT_NE(driver.close(), kOk);
}

TEST(AutoDriver, missingTesterReportsTheUsbBackendsStatus) {
    auto usb = std::make_unique<test::FakeDriver>();
    AutoDriver driver(std::move(usb));
    EXPECT_EQ(driver.openByDescription("VOLTIGA 2 USB"), kDeviceNotFound);
}

TEST(MakeDriver, givesEachKindItsBackend) {
    EXPECT_NE(dynamic_cast<AutoDriver*>(makeDriver(DriverKind::Auto).get()), nullptr);
    EXPECT_NE(makeDriver(DriverKind::SerialPort, "/dev/null-not-there"), nullptr);
    EXPECT_EQ(makeDriver(DriverKind::SerialPort, ""), nullptr);
    EXPECT_EQ(makeDriver(DriverKind::Simulated), nullptr);
}

}  // namespace
}  // namespace zk
