/*
 * Plays a USB serial driver with one device, backed by a simulated tester. write() feeds the
 * tester, pump() moves its due output into received_, and queueStatus() and read() serve the
 * program from there. Being plugged and being open are separate states: pulling the device leaves
 * an open handle dead until close(). The public calls take mutex_, while pump() expects its caller
 * to hold it.
 */
#include "sim/sim_driver.h"

#include <algorithm>
#include <cstring>

namespace zk::sim {
namespace {
// The program reads at most this much; more stays queued as on a real chip's buffer.
constexpr std::size_t kMaxQueued = 4 * kDriverBufferSize;
}  // namespace

// options_ is kept because plug() builds each new tester from it.
SimDriver::SimDriver(Options options, ClockFunction clock)
    : options_(options), clock_(std::move(clock)), tester_(std::make_unique<Tester>(options_)) {}

int SimDriver::deviceCount(std::uint32_t& count) {
    std::lock_guard lock(mutex_);
    count = plugged_ ? 1 : 0;
    return kOk;
}

int SimDriver::description(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    if (!plugged_ || index != 0) return kDeviceNotFound;
    text = kDescription;
    return kOk;
}

int SimDriver::serialNumber(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    if (!plugged_ || index != 0) return kDeviceNotFound;
    text = kSerialNumber;
    return kOk;
}

int SimDriver::openByDescription(const std::string& description) {
    std::lock_guard lock(mutex_);
    if (!plugged_ || description != kDescription) return kDeviceNotFound;
    if (open_) return kDeviceNotOpened;  // one handle at a time, as with the real chip
    open_ = true;
    handleDead_ = false;
    // Drops only bytes already fetched from the tester, so leftovers of an earlier handle do not
    // show up in this one.
    received_.clear();
    return kOk;
}

// A dead handle still counts as open and answers kIoError; a closed one answers kInvalidHandle.
int SimDriver::settingStatus() const {
    std::lock_guard lock(mutex_);
    if (!open_) return kInvalidHandle;
    return handleDead_ ? kIoError : kOk;
}

int SimDriver::reset() {
    return settingStatus();
}
// This and the setters down to setLatencyTimer() ignore their values and only report whether the
// handle is usable.
int SimDriver::setTimeouts(std::uint32_t, std::uint32_t) {
    return settingStatus();
}
int SimDriver::setBaudRate(std::uint32_t) {
    return settingStatus();
}
int SimDriver::setDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) {
    return settingStatus();
}
int SimDriver::setFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) {
    return settingStatus();
}
int SimDriver::setLatencyTimer(std::uint8_t) {
    return settingStatus();
}
// Async bit-bang with D2 as an output holds the tester's reset line low; leaving that mode
// releases it and the tester restarts.
int SimDriver::setBitMode(std::uint8_t mask, std::uint8_t mode) {
    // settingStatus() takes mutex_ itself, so it must be called before the lock below.
    const int status = settingStatus();
    if (status != kOk) return status;
    std::lock_guard lock(mutex_);
    const bool drive = mode == 0x01 && (mask & 0x04) != 0;
    // Only the step from driven to released restarts the tester. Mode 0x01 with mask 0x04, then
    // mode 0x00, gives one pulse; repeating either call gives none.
    if (resetLineDriven_ && !drive) {
        tester_->resetPulse(clock_());
        ++resetPulses_;
    }
    resetLineDriven_ = drive;
    return kOk;
}

int SimDriver::resetPulses() const {
    std::lock_guard lock(mutex_);
    return resetPulses_;
}

void SimDriver::pump() {
    received_ += tester_->takeOutput(clock_());
    // Drops the oldest bytes and keeps the newest kMaxQueued.
    if (received_.size() > kMaxQueued) received_.erase(0, received_.size() - kMaxQueued);
}

int SimDriver::queueStatus(std::uint32_t& waiting) {
    std::lock_guard lock(mutex_);
    waiting = 0;
    if (!open_) return kInvalidHandle;
    if (handleDead_) return kIoError;
    pump();
    waiting = static_cast<std::uint32_t>(received_.size());
    return kOk;
}

int SimDriver::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    std::lock_guard lock(mutex_);
    got = 0;
    if (!open_) return kInvalidHandle;
    if (handleDead_) return kIoError;
    if (buffer == nullptr && count > 0) return kInvalidParameter;
    pump();
    // Never waits: `got` may be less than `count`, or 0, with kOk. A null buffer gets this far
    // only with a count of 0, and the check below then skips the copy.
    const std::size_t n = std::min<std::size_t>(count, received_.size());
    if (n > 0) std::memcpy(buffer, received_.data(), n);
    received_.erase(0, n);
    got = static_cast<std::uint32_t>(n);
    return kOk;
}

int SimDriver::write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) {
    std::lock_guard lock(mutex_);
    written = 0;
    if (!open_) return kInvalidHandle;
    if (handleDead_) return kIoError;
    if (buffer == nullptr && count > 0) return kInvalidParameter;
    tester_->receive(std::string_view(reinterpret_cast<const char*>(buffer), count), clock_());
    written = count;
    return kOk;
}

int SimDriver::close() {
    std::lock_guard lock(mutex_);
    if (!open_) return kInvalidHandle;
    open_ = false;
    handleDead_ = false;
    received_.clear();
    return kOk;
}

void SimDriver::unplug() {
    std::lock_guard lock(mutex_);
    plugged_ = false;
    // plug() does not clear this flag, so a handle open during the pull stays dead after
    // replugging until the program closes it.
    handleDead_ = open_;
    received_.clear();
}

void SimDriver::plug() {
    std::lock_guard lock(mutex_);
    // Replugging a plugged device would otherwise throw away the running tester.
    if (plugged_) return;
    plugged_ = true;
    // Needs a copy, since the next line destroys the old tester. The new one starts afresh except
    // for the screws.
    const ThrottleLinkage screws = tester_->linkage();
    tester_ = std::make_unique<Tester>(options_);
    tester_->linkage() = screws;
}

std::vector<std::string> SimDriver::screwNames() const {
    std::lock_guard lock(mutex_);
    return tester_->linkage().names();
}

// Does not ask whether the device is plugged, so screws can be turned while the cable is out.
bool SimDriver::turnScrew(std::string_view name, double turns) {
    std::lock_guard lock(mutex_);
    return tester_->linkage().turn(name, turns);
}

ScrewCommandOutcome SimDriver::runScrewCommand(std::string_view line) {
    std::lock_guard lock(mutex_);
    // The qualified name is needed because the plain one would find this member function.
    return zk::sim::runScrewCommand(line, tester_->linkage());
}

std::optional<double> SimDriver::screwTurns(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return tester_->linkage().turnsOf(name);
}

bool SimDriver::plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

void SimDriver::setLanguage(Language language) {
    std::lock_guard lock(mutex_);
    // Ignored while unplugged. The choice goes to the current tester only, as plug() carries over
    // nothing but the screws.
    if (plugged_) tester_->setLanguage(language, clock_());
}

}  // namespace zk::sim
