// The firmware update through libftdi1 and the emulated chip: the bit-bang reset drives the pins
// in the order the tester's loader expects, every block reaches the loader byte for byte, and the
// tester restarts into the new firmware and answers again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "link/firmware_block.h"
#include "tests/usb/child_process.h"
#include "tests/usb/ft232r_emulator.h"
#include "tests/usb/tester_behind_chip.h"

namespace zk::usbtest {
namespace {

using namespace std::chrono_literals;

// The probe's image: the same generator, "VERSION=V9.9" and a zero at its start.
std::vector<std::uint8_t> probeImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    std::uint32_t x = 12345;
    for (auto& b : image) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    const std::string version = "VERSION=V9.9";
    std::copy(version.begin(), version.end(), image.begin());
    image[version.size()] = 0;
    return image;
}

struct Step {
    std::uint8_t request;
    std::uint16_t value;
};

TEST(UploadOverUsb, resetsTheTesterThroughItsPinsAndDeliversEveryBlockByteExact) {
    TesterBehindChip tester;  // outlives the bus that calls it
    UsbBus bus;
    if (!bus.unavailable().empty()) GTEST_SKIP() << bus.unavailable();
    const Ft232rChip& chip = bus.plug({}, &tester);
    std::vector<std::string> env = bus.childEnvironment();
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    constexpr std::size_t kSize = 3000;  // 24 blocks, the last one padded
    ChildProcess probe({USB_LINK_PROBE, "--usb", "--upload", std::to_string(kSize)}, env);
    ASSERT_EQ(probe.waitExit(120000ms), std::optional<int>(0)) << probe.output();
    EXPECT_NE(probe.output().find("version=V9.9"), std::string::npos) << probe.output();
    EXPECT_EQ(tester.firmwareVersion(), "V9.9");

    // The reset, as the chip saw it: 9600 baud, latency 16 ms, CBUS bit-bang, D2 alone an output
    // (the tester's reset held), all inputs, the serial interface again at 500 000 baud.
    const std::vector<Step> reset = {
        {Ft232rChip::kSioBaudRate, 0x4138}, {Ft232rChip::kSioLatency, 16},
        {Ft232rChip::kSioBitMode, 0x200F},  {Ft232rChip::kSioBitMode, 0x0104},
        {Ft232rChip::kSioBitMode, 0x0100},  {Ft232rChip::kSioBitMode, 0x0000},
        {Ft232rChip::kSioBaudRate, 0x0006},
    };
    const std::vector<VendorRequest> requests = chip.requests();
    int resets = 0;
    for (std::size_t i = 0; i + reset.size() <= requests.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < reset.size() && match; ++k)
            match = requests[i + k].request == reset[k].request &&
                    requests[i + k].value == reset[k].value;
        if (!match) continue;
        ++resets;
        EXPECT_GE(requests[i + 4].at - requests[i + 3].at, 5ms) << "the reset line held 5 ms";
    }
    EXPECT_EQ(resets, 2) << "one reset into the loader, one into the new firmware";
    EXPECT_EQ(tester.resetPulses(), 2);

    // Every block in order, byte for byte, as the loader took them.
    const std::vector<std::uint8_t> image = probeImage(kSize);
    std::string blocks;
    for (std::uint32_t n = 1;; ++n) {
        const firmware::Block block = firmware::encodeBlock(image, n);
        blocks.append(block.bytes.begin(), block.bytes.end());
        if (block.last) break;
    }
    const std::string written = chip.written();
    const auto at = written.find(blocks.substr(0, 132));
    ASSERT_NE(at, std::string::npos) << "block 1 never went out";
    EXPECT_EQ(written.substr(at, blocks.size()), blocks);
}

}  // namespace
}  // namespace zk::usbtest
