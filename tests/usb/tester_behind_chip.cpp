/*
 * Puts a simulated tester behind the emulated chip's serial interface and records what passes
 * between them. Host bytes go into the tester under one mutex, its observer logs the command
 * lines, and its output is recorded as the chip collects it. Tests read those records as copies
 * taken under the same lock.
 */
#include "tests/usb/tester_behind_chip.h"

#include <thread>

namespace zk::usbtest {

TesterBehindChip::TesterBehindChip(sim::Options options)
    : tester_(std::make_unique<sim::Tester>(sim::sanitized(options))) {
    tester_->setCommandObserver([this](std::string_view line) {
        // Takes no lock: receive() runs with mutex_ already held, and std::mutex is not recursive.
        if (!pressing_) commands_.emplace_back(line);
    });
}

// The chip calls in with its own lock held; the tester's observer runs inside receive().
void TesterBehindChip::fromHost(std::string_view bytes, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    tester_->receive(bytes, now);
}

void TesterBehindChip::press(std::string_view line) {
    std::lock_guard lock(mutex_);
    // Set and cleared under one lock, so no host command can go unlogged in between.
    pressing_ = true;
    tester_->receive(std::string(line) + "\r", Clock::now());
    pressing_ = false;
}

std::string TesterBehindChip::toHost(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    std::string out = tester_->takeOutput(now);
    // Output the chip has not yet collected is missing from sent().
    sent_ += out;
    return out;
}

// Async bit-bang with D2 as an output holds the tester's reset line; leaving it releases the
// line and the tester restarts (into its loader when armed).
void TesterBehindChip::bitMode(std::uint8_t mask, std::uint8_t mode, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    pins_.push_back({mask, mode, now});
    const bool drive = mode == 0x01 && (mask & 0x04) != 0;
    // Only the change from driven to released pulses: mask 0x04 with mode 0x01, then mode 0x00,
    // counts one.
    if (resetDriven_ && !drive) {
        tester_->resetPulse(now);
        ++pulses_;
    }
    resetDriven_ = drive;
}

std::vector<std::string> TesterBehindChip::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

int TesterBehindChip::heard(std::string_view line) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& c : commands_) n += c == line ? 1 : 0;
    return n;
}

bool TesterBehindChip::waitForCommand(std::string_view line, Clock::duration timeout,
                                      int count) const {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // heard() locks per poll, leaving the chip free to deliver during the sleep.
        if (heard(line) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Catches a line that came during the last sleep, and gives a zero timeout one look.
    return heard(line) >= count;
}

std::string TesterBehindChip::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::vector<PinChange> TesterBehindChip::pins() const {
    std::lock_guard lock(mutex_);
    return pins_;
}

int TesterBehindChip::resetPulses() const {
    std::lock_guard lock(mutex_);
    return pulses_;
}

std::string TesterBehindChip::firmwareVersion() const {
    std::lock_guard lock(mutex_);
    return tester_->firmwareVersion();
}

}  // namespace zk::usbtest
