// The serial-port backend on a pseudo-terminal standing in for the tester: the test holds the
// master side, the driver opens the slave through a symbolic link that can vanish and come back.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <string>

#include "link/serial_driver.h"
#include "pty_pair.h"

namespace zk {
namespace {

using test::PseudoTerminal;

// Lets the event loop run until `done` holds or about two seconds passed.
bool eventually(const std::function<bool()>& done) {
    for (int tries = 0; tries < 200; ++tries) {
        QCoreApplication::processEvents();
        if (done()) return true;
        QThread::msleep(10);
    }
    return false;
}

class SerialDriverOnPty : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString link = dir.path() + "/zelkor";

    std::string readAll(SerialDriver& driver, std::size_t wanted) {
        std::string text;
        eventually([&] {
            std::uint32_t waiting = 0;
            if (driver.queueStatus(waiting) != kOk || waiting == 0) return text.size() >= wanted;
            std::uint8_t buffer[512];
            std::uint32_t got = 0;
            driver.read(buffer, std::min<std::uint32_t>(waiting, sizeof buffer), got);
            text.append(reinterpret_cast<char*>(buffer), got);
            return text.size() >= wanted;
        });
        return text;
    }
};

TEST_F(SerialDriverOnPty, opensReadsWritesNoticesHangUpAndReopens) {
    SerialDriver driver(link);
    std::uint32_t count = 9;
    driver.deviceCount(count);
    EXPECT_EQ(count, 0u) << "no device while the path does not exist";
    EXPECT_EQ(driver.openByDescription("ZELKOR-II USB"), kDeviceNotFound);

    auto tester = std::make_unique<PseudoTerminal>(link);
    ASSERT_TRUE(tester->ok());
    driver.deviceCount(count);
    ASSERT_EQ(count, 1u);
    std::string text;
    EXPECT_EQ(driver.description(0, text), kOk);
    EXPECT_EQ(text, "ZELKOR-II USB");
    EXPECT_EQ(driver.serialNumber(0, text), kOk);
    EXPECT_EQ(text, "zelkor");
    EXPECT_EQ(driver.openByDescription("VOLTIGA 2 USB"), kDeviceNotFound);
    ASSERT_EQ(driver.openByDescription("ZELKOR-II USB"), kOk);

    const std::string message("*CHA\n\x00\x01\xff#*#*", 12);
    ASSERT_TRUE(tester->send(message));
    EXPECT_EQ(readAll(driver, message.size()), message);

    const std::uint8_t command[] = {'M', '9', '9', '\r'};
    std::uint32_t written = 0;
    EXPECT_EQ(driver.write(command, sizeof command, written), kOk);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(tester->receive(4), "M99\r");
    EXPECT_EQ(driver.setBitMode(0x0F, 0x20), kInvalidParameter);

    tester->hangUp();
    std::uint32_t waiting = 0;
    EXPECT_NE(driver.queueStatus(waiting), kOk) << "a hung-up port is noticed at the next query";
    driver.deviceCount(count);
    EXPECT_EQ(count, 0u);

    tester.reset();
    tester = std::make_unique<PseudoTerminal>(link);
    ASSERT_TRUE(tester->ok());
    EXPECT_NE(driver.queueStatus(waiting), kOk) << "the old port stays failed";
    driver.close();
    ASSERT_EQ(driver.openByDescription("ZELKOR-II USB"), kOk);
    EXPECT_EQ(driver.queueStatus(waiting), kOk);
    ASSERT_TRUE(tester->send("*M100\n#*#*"));
    EXPECT_EQ(readAll(driver, 10), "*M100\n#*#*");
}

// A tester unplugged and plugged in again at once: the path exists again before the driver
// looks, so only the old port's hang-up tells that it is lost. Sending or asking on the old port
// fails until the driver opens the new one.
TEST_F(SerialDriverOnPty, testerBackAtOnceUnderTheSamePathIsStillSeenAsLost) {
    SerialDriver driver(link);
    auto tester = std::make_unique<PseudoTerminal>(link);
    ASSERT_TRUE(tester->ok());
    ASSERT_EQ(driver.openByDescription("ZELKOR-II USB"), kOk);
    std::uint32_t waiting = 0;
    ASSERT_EQ(driver.queueStatus(waiting), kOk);

    tester.reset();
    tester = std::make_unique<PseudoTerminal>(link);
    ASSERT_TRUE(tester->ok());
    std::uint32_t count = 0;
    driver.deviceCount(count);
    ASSERT_EQ(count, 1u) << "the path is back before the driver is asked";

    EXPECT_NE(driver.queueStatus(waiting), kOk);
    const std::uint8_t command[] = {'M', '9', '9', '\r'};
    std::uint32_t written = 0;
    EXPECT_NE(driver.write(command, sizeof command, written), kOk);
    EXPECT_EQ(written, 0u);

    ASSERT_EQ(driver.openByDescription("ZELKOR-II USB"), kOk);
    EXPECT_EQ(driver.queueStatus(waiting), kOk);
    ASSERT_TRUE(tester->send("*M100\n#*#*"));
    EXPECT_EQ(readAll(driver, 10), "*M100\n#*#*");
}

TEST_F(SerialDriverOnPty, callsWithoutAnOpenPortFailHarmlessly) {
    SerialDriver driver(link);
    std::uint32_t value = 0;
    std::uint8_t byte = 0;
    EXPECT_NE(driver.close(), kOk);
    EXPECT_NE(driver.queueStatus(value), kOk);
    EXPECT_NE(driver.read(&byte, 1, value), kOk);
    EXPECT_NE(driver.write(&byte, 1, value), kOk);
    EXPECT_NE(driver.setBaudRate(500000), kOk);
}

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
