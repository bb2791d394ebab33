// The open FTDI device keeps its reader out of every other call on the port: libftdi1 breaks
// when a bit-mode change, a reset or a write runs on the context while a read is under way.
#include "link/ftdi_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace zk {
namespace {

using namespace std::chrono_literals;

// Counts every moment two calls were inside the port at once. A read lasts a little while and
// brings a byte now and then, as the chip does.
class OverlapPort : public FtdiPort {
  public:
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> reads{0};

    int readData(std::uint8_t* buffer, int) override {
        Enter e(*this);
        std::this_thread::sleep_for(2ms);
        buffer[0] = 0x42;
        return ++reads % 3 == 0 ? 1 : 0;
    }
    int writeData(const std::uint8_t*, int size) override { return call(size); }
    int usbReset() override { return call(0); }
    int setBaudrate(int) override { return call(0); }
    int setLineProperty(int, int, int) override { return call(0); }
    int setFlowControl(int) override { return call(0); }
    int setLatencyTimer(std::uint8_t) override { return call(0); }
    int setBitmode(std::uint8_t, std::uint8_t) override { return call(0); }
    void setWriteTimeout(int) override { call(0); }

  private:
    struct Enter {
        explicit Enter(OverlapPort& p) : port(p) {
            if (++port.inside > 1) ++port.overlaps;
        }
        ~Enter() { --port.inside; }
        OverlapPort& port;
    };
    int call(int result) {
        Enter e(*this);
        std::this_thread::sleep_for(200us);
        return result;
    }
};

TEST(FtdiLink, ControlCallsAndWritesNeverRunDuringARead) {
    auto owned = std::make_unique<OverlapPort>();
    OverlapPort& port = *owned;
    FtdiLink link(std::move(owned));
    const std::vector<std::function<int(FtdiPort&)>> calls = {
        [](FtdiPort& p) { return p.usbReset(); },
        [](FtdiPort& p) { return p.setBitmode(0x04, 0x01); },
        [](FtdiPort& p) { return p.setBaudrate(9600); },
        [](FtdiPort& p) { return p.setLatencyTimer(16); },
        [](FtdiPort& p) { return p.setLineProperty(8, 0, 0); },
        [](FtdiPort& p) { return p.setFlowControl(0); },
    };
    const std::uint8_t block[132] = {};
    // Two threads at once, as the window and the firmware worker do.
    auto hammer = [&] {
        for (int round = 0; round < 20; ++round) {
            for (const auto& call : calls) link.control(call);
            link.write(block, sizeof block);
            std::this_thread::sleep_for(1ms);
        }
    };
    std::thread other(hammer);
    hammer();
    other.join();
    EXPECT_GT(port.reads.load(), 0);
    EXPECT_EQ(port.overlaps.load(), 0);
}

TEST(FtdiLink, ReceivedBytesAreTakenInOrderAndAFailedWriteMarksTheDeviceGone) {
    struct FailingPort : OverlapPort {
        int writeData(const std::uint8_t*, int) override { return -1; }
    };
    FtdiLink link(std::make_unique<FailingPort>());
    std::uint8_t byte = 0;
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (link.waiting() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_GT(link.waiting(), 0u);
    EXPECT_EQ(link.take(&byte, 1), 1u);
    EXPECT_EQ(byte, 0x42);
    EXPECT_FALSE(link.gone());
    EXPECT_LT(link.write(&byte, 1), 0);
    EXPECT_TRUE(link.gone());
}

}  // namespace
}  // namespace zk
