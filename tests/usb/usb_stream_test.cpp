// The vacuum stream through libftdi1 and the emulated chip: every byte the simulated tester sent
// reaches the receive path in order, none lost, doubled or mixed with the chip's status bytes,
// and every vacuum block is cut and decoded whole, wherever the 64-byte packets split it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/usb/child_process.h"
#include "tests/usb/ft232r_emulator.h"
#include "tests/usb/tester_behind_chip.h"

namespace zk::usbtest {
namespace {

using namespace std::chrono_literals;

std::map<std::string, double> summary(const std::string& output) {
    std::map<std::string, double> values;
    const auto at = output.rfind("bytes=");
    if (at == std::string::npos) return values;
    std::istringstream in(output.substr(at));
    std::string field;
    while (in >> field) {
        const auto eq = field.find('=');
        if (eq != std::string::npos)
            values[field.substr(0, eq)] = std::atof(field.c_str() + eq + 1);
    }
    return values;
}

// The stream's length in the test run; the benchmark runs the long one.
double streamSeconds() {
    const char* text = std::getenv("ZK_USB_STREAM_SECONDS");
    return text ? std::atof(text) : 6.0;
}

TEST(StreamOverUsb, everyVacuumBlockArrivesWholeAndInOrderAtTheLinksFullRate) {
    sim::Options options;
    options.channels = 4;
    options.rpm = 4500;
    TesterBehindChip tester(options);  // outlives the bus that calls it
    UsbBus bus;
    if (!bus.unavailable().empty()) GTEST_SKIP() << bus.unavailable();
    const Ft232rChip& chip = bus.plug({}, &tester);
    const auto out = std::filesystem::temp_directory_path() /
                     ("zelkor2-usb-stream-" + std::to_string(::getpid()));
    std::vector<std::string> env = bus.childEnvironment();
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    ChildProcess probe({USB_LINK_PROBE, "--usb", "--seconds", std::to_string(streamSeconds()),
                        "--out", out.string()},
                       env);
    const auto code = probe.waitExit(
        std::chrono::milliseconds(static_cast<long>(streamSeconds() * 1000) + 60000));
    ASSERT_EQ(code, std::optional<int>(0)) << probe.output();
    const auto values = summary(probe.output());

    std::ifstream in(out, std::ios::binary);
    const std::string received((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
    const std::string sent = tester.sent();
    ASSERT_GT(received.size(), 0u);
    // In order, nothing lost, doubled or inserted (no status bytes among the data).
    ASSERT_LE(received.size(), sent.size());
    EXPECT_TRUE(received == sent.substr(0, received.size()))
        << "first difference at byte "
        << std::distance(received.begin(),
                         std::mismatch(received.begin(), received.end(), sent.begin()).first);
    // At most the last poll's worth is still on its way when the probe stops.
    EXPECT_LT(sent.size() - received.size(), 64u * 1024u);
    // Blocks cut and decoded: every "*CHA" the stream held.
    EXPECT_GT(values.at("blocks"), streamSeconds() * 8 * 4 * 0.8);
    EXPECT_EQ(values.at("decoded"), values.at("blocks"));
    // The chip handed up at least what arrived, in many transfers.
    EXPECT_GE(chip.bytesUp(), received.size());
    EXPECT_GT(chip.inTransfers(), 10);
    std::printf("stream: %.0f bytes/s, %.0f blocks, probe cpu %.3f s over %.1f s\n",
                static_cast<double>(received.size()) / streamSeconds(), values.at("blocks"),
                values.at("cpu"), streamSeconds());
}

// Plugging and pulling the chip reach libusb's hot-plug as udev events, as on a real bus.
TEST(HotplugOverUsb, libusbHearsTheChipArriveAndLeave) {
    TesterBehindChip tester;  // outlives the bus that calls it
    UsbBus bus;
    if (!bus.unavailable().empty()) GTEST_SKIP() << bus.unavailable();
    std::vector<std::string> env = bus.childEnvironment();
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    ChildProcess watch({USB_LINK_PROBE, "--hotplug", "20"}, env);
    auto waitFor = [&](const std::string& text) {
        const auto until = Clock::now() + 15s;
        while (watch.output().find(text) == std::string::npos && Clock::now() < until)
            std::this_thread::sleep_for(20ms);
        return watch.output().find(text) != std::string::npos;
    };
    ASSERT_TRUE(waitFor("watching\n")) << watch.output();
    Ft232rChip& chip = bus.plug({}, &tester);
    const std::string where = std::to_string(chip.bus()) + " " + std::to_string(chip.address());
    EXPECT_TRUE(waitFor("arrived " + where)) << watch.output();
    bus.unplug(chip);
    EXPECT_TRUE(waitFor("left " + where)) << watch.output();
}

}  // namespace
}  // namespace zk::usbtest
