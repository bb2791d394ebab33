// The program, started as a user starts it (no --port, no --simulate), on an emulated USB bus:
// the real libusb and libftdi1 find, open and drive the emulated FT232R with the simulated tester
// behind it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/usb/child_process.h"
#include "tests/usb/ft232r_emulator.h"
#include "tests/usb/tester_behind_chip.h"

namespace zk::usbtest {
namespace {

using namespace std::chrono_literals;

class ProgramOnUsb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!bus_.unavailable().empty()) GTEST_SKIP() << bus_.unavailable();
        dir_ = std::filesystem::temp_directory_path() /
               ("zelkor2-usb-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        program_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    ChildProcess& start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), ZELKOR2_BINARY);
        std::vector<std::string> env = bus_.childEnvironment();
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("HOME=" + dir_.string());
        env.push_back("XDG_CONFIG_HOME=" + (dir_ / "config").string());
        env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        program_ = std::make_unique<ChildProcess>(args, env);
        return *program_;
    }

    static bool touched(const Ft232rChip& chip) {
        return !chip.requests().empty() || !chip.written().empty();
    }

    // A tester behind a chip; it lives as long as the bus that calls it.
    TesterBehindChip& newTester(sim::Options options = {}) {
        testers_.push_back(std::make_unique<TesterBehindChip>(options));
        return *testers_.back();
    }

    std::vector<std::unique_ptr<TesterBehindChip>> testers_;
    UsbBus bus_;
    std::filesystem::path dir_;
    std::unique_ptr<ChildProcess> program_;
};

// The last value the chip received for a vendor request, or -1.
int lastValue(const Ft232rChip& chip, std::uint8_t request) {
    int value = -1;
    for (const VendorRequest& r : chip.requests())
        if (r.request == request) value = r.value;
    return value;
}

TEST_F(ProgramOnUsb, findsTheTesterByItsDescriptionSetsTheLineUpAndGreetsIt) {
    TesterBehindChip& tester = newTester();
    Ft232rChip& chip = bus_.plug({"ZELKOR-II USB", "ZK123456"}, &tester);
    ChildProcess& program = start();

    ASSERT_TRUE(tester.waitForCommand("M99", 30s)) << program.output();
    // The tester's "*M100" came back up through bulk IN: the program asks for the version.
    ASSERT_TRUE(tester.waitForCommand("VER", 15s)) << program.output();
    EXPECT_TRUE(tester.waitForCommand("PERS 3", 15s, 2));

    // The divisor means 500 000 baud within the chip's rounding (3 MHz / 6 exactly).
    EXPECT_NEAR(chip.baudRate(), 500000.0, 500000.0 * 0.03);
    // 8 data bits, no parity, one stop bit, no break.
    EXPECT_EQ(lastValue(chip, Ft232rChip::kSioData), 0x0008);
    // No flow control: the request's index carries the kind in its high byte.
    bool flowSet = false;
    for (const VendorRequest& r : chip.requests()) {
        if (r.request != Ft232rChip::kSioFlowCtrl) continue;
        flowSet = true;
        EXPECT_EQ(r.index >> 8, 0) << "flow control";
    }
    EXPECT_TRUE(flowSet);
    EXPECT_EQ(lastValue(chip, Ft232rChip::kSioLatency), 16) << "the latency timer the program sets";

    // Every line setting came before the greeting, the first bytes written.
    EXPECT_EQ(chip.written().rfind("M99\r", 0), 0u);
    std::vector<VendorRequest> before = chip.requests();
    before.resize(chip.requestsBeforeFirstWrite());
    for (std::uint8_t setting : {Ft232rChip::kSioBaudRate, Ft232rChip::kSioData,
                                 Ft232rChip::kSioFlowCtrl, Ft232rChip::kSioLatency}) {
        EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                [&](const VendorRequest& r) { return r.request == setting; }))
            << "request " << int(setting) << " before the greeting";
    }
}

// A chip with another description is never opened or set up; when the tester is plugged in
// beside it later, the program picks the tester.
TEST_F(ProgramOnUsb, leavesOtherChipsAloneAndPicksTheTesterPluggedInBesideThem) {
    TesterBehindChip& other1 = newTester();
    TesterBehindChip& other2 = newTester();
    TesterBehindChip& other3 = newTester();
    TesterBehindChip& tester = newTester();
    const Ft232rChip& cable = bus_.plug({"FT232R USB UART", "A50285BI"}, &other1);
    const Ft232rChip& blank = bus_.plug({"ZELKOR-II USB ", "ZK000002"}, &other2);
    const Ft232rChip& lower = bus_.plug({"zelkor-ii usb", "ZK000003"}, &other3);
    ChildProcess& program = start();

    // The program scans every 200 ms and reads each chip's strings: let it look a few times.
    auto anyTouched = [&] { return touched(cable) || touched(blank) || touched(lower); };
    const auto deadline = Clock::now() + 30s;
    while (cable.opens() < 4 && !anyTouched() && Clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    for (const Ft232rChip* chip : {&cable, &blank, &lower})
        EXPECT_FALSE(touched(*chip)) << chip->identity().description;
    ASSERT_GE(cable.opens(), 4) << "the program lists the chips" << program.output();

    const Ft232rChip& found = bus_.plug({"VOLTIGA 2 USB", "VT000001"}, &tester);
    ASSERT_TRUE(tester.waitForCommand("M99", 30s)) << program.output();
    EXPECT_TRUE(tester.waitForCommand("VER", 15s));
    EXPECT_NEAR(found.baudRate(), 500000.0, 500000.0 * 0.03);
    for (const Ft232rChip* chip : {&cable, &blank, &lower})
        EXPECT_FALSE(touched(*chip)) << chip->identity().description;
    for (const auto* device : {&other1, &other2, &other3}) EXPECT_TRUE(device->commands().empty());
}

// The kernel's serial driver holds the chip: the program detaches it and reaches the tester
// through libftdi1 all the same.
TEST_F(ProgramOnUsb, reachesATesterTheSerialDriverHeldByDetachingIt) {
    TesterBehindChip& tester = newTester();
    const Ft232rChip& chip = bus_.plug({}, &tester, true);
    ChildProcess& program = start();
    ASSERT_TRUE(tester.waitForCommand("M99", 30s)) << program.output();
    EXPECT_TRUE(chip.driverDetached());
    EXPECT_NEAR(chip.baudRate(), 500000.0, 500000.0 * 0.03);
}

// Unplugged in the middle of the vacuum stream: the program lets go of the chip within the
// supervision time, never hangs in a USB call, and greets the tester again when it is plugged back
// in; twenty times over without a crash or a leaked descriptor.
TEST_F(ProgramOnUsb, notesEveryUnplugMidStreamAndGreetsTheTesterAgainOnReplug) {
    sim::Options options;
    options.channels = 4;
    TesterBehindChip* tester = &newTester(options);
    Ft232rChip* chip = &bus_.plug({}, tester);
    ChildProcess& program = start();
    ASSERT_TRUE(tester->waitForCommand("M99", 30s)) << program.output();
    ASSERT_TRUE(tester->waitForCommand("VER", 15s)) << program.output();
    ASSERT_TRUE(chip->claimed());
    std::this_thread::sleep_for(1s);
    const int fdsConnected = program.openFds();
    ASSERT_GT(fdsConnected, 0);

    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        tester->press("M11");  // the tester streams its vacuum blocks
        std::this_thread::sleep_for(300ms);
        ASSERT_GT(chip->bytesUp(), 0u);
        bus_.unplug(*chip);
        const auto pulled = Clock::now();
        while (chip->claimed() && Clock::now() - pulled < 10s) std::this_thread::sleep_for(10ms);
        ASSERT_FALSE(chip->claimed()) << "the program still holds the unplugged chip";
        // Two device ticks of 200 ms: one notices the loss, the next closes the handle.
        EXPECT_LT(Clock::now() - pulled, 3s) << "lost within the supervision time";

        tester = &newTester(options);
        chip = &bus_.plug({}, tester);
        ASSERT_TRUE(tester->waitForCommand("M99", 15s)) << "greeted after the re-plug\n"
                                                        << program.output();
    }
    ASSERT_FALSE(program.waitExit(0ms).has_value()) << program.output();
    std::this_thread::sleep_for(500ms);
    EXPECT_LE(program.openFds(), fdsConnected + 2) << "descriptors leak with every re-plug";
    program.signal(SIGTERM);
    EXPECT_TRUE(tester->waitForCommand("NAC", 10s));
    EXPECT_EQ(program.waitExit(15000ms), std::optional<int>(0)) << program.output();
}

// A stall on either endpoint, a write that times out and a short write: the program never hangs
// in the failing call. A failed read makes it reconnect and greet the tester again; a failed write
// at closing still lets it close with its status.
struct FaultCase {
    const char* name;
    Fault fault;
    bool readFault;
};

class ProgramOnUsbFaults : public ProgramOnUsb, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ProgramOnUsbFaults, neitherHangsNorLosesTheTesterOnAChipFault) {
    TesterBehindChip& tester = newTester();
    Ft232rChip& chip = bus_.plug({}, &tester);
    ChildProcess& program = start();
    ASSERT_TRUE(tester.waitForCommand("VER", 30s)) << program.output();
    chip.setFault(GetParam().fault);
    if (GetParam().readFault) {
        ASSERT_TRUE(tester.waitForCommand("M99", 15s, 2)) << "reconnected\n" << program.output();
        EXPECT_TRUE(tester.waitForCommand("VER", 15s, 2)) << program.output();
    }
    // Closing writes the sign-off; a write fault there must not keep the program from ending.
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitExit(20000ms), std::optional<int>(0)) << program.output();
    if (GetParam().readFault) {
        EXPECT_TRUE(tester.waitForCommand("NAC", 1s));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramOnUsbFaults,
                         ::testing::Values(FaultCase{"StalledIn", Fault::StallIn, true},
                                           FaultCase{"StalledOut", Fault::StallOut, false},
                                           FaultCase{"WriteTimesOut", Fault::WriteTimeout, false},
                                           FaultCase{"ShortWrite", Fault::ShortWrite, false}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

// Seconds of reads that bring only the chip's status bytes are a quiet tester, not a lost one:
// the program keeps the link, and what the tester said meanwhile arrives afterwards.
TEST_F(ProgramOnUsb, keepsTheLinkThroughSecondsOfStatusOnlyReads) {
    TesterBehindChip& tester = newTester();
    Ft232rChip& chip = bus_.plug({}, &tester);
    ChildProcess& program = start();
    ASSERT_TRUE(tester.waitForCommand("VER", 30s)) << program.output();
    ASSERT_TRUE(tester.waitForCommand("PERS 3", 15s, 2)) << program.output();
    const int before = chip.statusOnlyTransfers();
    chip.setFault(Fault::StatusOnly);
    tester.press("M99");  // the tester sends "*M100" while its bytes are held back
    std::this_thread::sleep_for(3s);
    EXPECT_GT(chip.statusOnlyTransfers(), before + 20) << "the chip answered with status bytes";
    const std::size_t held = tester.sent().size() - chip.bytesUp();
    EXPECT_GT(held, 0u);
    chip.setFault(Fault::None);
    const auto until = Clock::now() + 5s;
    while (chip.bytesUp() < tester.sent().size() && Clock::now() < until)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(chip.bytesUp(), tester.sent().size()) << "the held bytes went up";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(tester.heard("M99"), 1) << "no reconnect for a quiet tester";
    program.signal(SIGTERM);
    EXPECT_TRUE(tester.waitForCommand("NAC", 10s));
    EXPECT_EQ(program.waitExit(15000ms), std::optional<int>(0)) << program.output();
}

// A chip that lets the host's read time out (no packet at all for longer than the read's USB
// time-out) is slow, not gone: the program keeps the link and hears the tester afterwards.
TEST_F(ProgramOnUsb, keepsTheLinkWhenAReadTimesOut) {
    TesterBehindChip& tester = newTester();
    Ft232rChip& chip = bus_.plug({}, &tester);
    ChildProcess& program = start();
    ASSERT_TRUE(tester.waitForCommand("PERS 3", 30s, 2)) << program.output();
    chip.setFault(Fault::NoAnswer);
    std::this_thread::sleep_for(1500ms);
    chip.setFault(Fault::None);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(tester.heard("M99"), 1) << "no reconnect for a slow chip\n" << program.output();
    program.signal(SIGTERM);
    EXPECT_TRUE(tester.waitForCommand("NAC", 10s));
    EXPECT_EQ(program.waitExit(15000ms), std::optional<int>(0)) << program.output();
}

}  // namespace
}  // namespace zk::usbtest
