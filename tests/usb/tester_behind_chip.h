#pragma once
// The simulated tester (sim/) behind the emulated chip's serial lines: it hears what the host
// writes, sends on its own clock, and restarts when the chip's bit-bang mode pulses data line D2
// (its reset), as the real tester's loader expects.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/options.h"
#include "sim/tester.h"
#include "tests/usb/ft232r_emulator.h"

namespace zk::usbtest {

struct PinChange {
    std::uint8_t mask = 0;
    std::uint8_t mode = 0;
    Clock::time_point at;
};

class TesterBehindChip : public SerialDevice {
  public:
    explicit TesterBehindChip(sim::Options options = {});

    void fromHost(std::string_view bytes, Clock::time_point now) override;
    std::string toHost(Clock::time_point now) override;
    void bitMode(std::uint8_t mask, std::uint8_t mode, Clock::time_point now) override;

    // The user presses a mode on the tester itself (the line as if it had been sent, not logged).
    void press(std::string_view line);
    // Every command line the tester heard, in order (without the carriage return).
    std::vector<std::string> commands() const;
    // Waits until the tester has heard `line` at least `count` times.
    bool waitForCommand(std::string_view line, Clock::duration timeout, int count = 1) const;
    int heard(std::string_view line) const;
    // Everything the tester has sent, in order.
    std::string sent() const;
    std::vector<PinChange> pins() const;
    int resetPulses() const;
    // The firmware version the tester reports now.
    std::string firmwareVersion() const;

  private:
    mutable std::mutex mutex_;
    std::unique_ptr<sim::Tester> tester_;
    std::vector<std::string> commands_;
    std::string sent_;
    std::vector<PinChange> pins_;
    bool resetDriven_ = false;
    bool pressing_ = false;
    int pulses_ = 0;
};

}  // namespace zk::usbtest
