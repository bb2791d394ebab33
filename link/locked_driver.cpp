/*
 * Each method takes mutex_, forwards its arguments to the wrapped driver and returns that driver's
 * result unchanged. The lock lasts until the inner call has returned, so a slow call makes the
 * other thread wait. Only single calls are atomic: a sequence of them can be interleaved with
 * calls from the other thread.
 */
#include "link/locked_driver.h"

namespace zk {

int LockedDriver::deviceCount(std::uint32_t& count) {
    std::lock_guard lock(mutex_);
    return inner_.deviceCount(count);
}

int LockedDriver::description(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    return inner_.description(index, text);
}

int LockedDriver::serialNumber(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    return inner_.serialNumber(index, text);
}

int LockedDriver::openByDescription(const std::string& description) {
    std::lock_guard lock(mutex_);
    return inner_.openByDescription(description);
}

int LockedDriver::reset() {
    std::lock_guard lock(mutex_);
    return inner_.reset();
}

int LockedDriver::setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    std::lock_guard lock(mutex_);
    return inner_.setTimeouts(readMs, writeMs);
}

int LockedDriver::setBaudRate(std::uint32_t baud) {
    std::lock_guard lock(mutex_);
    return inner_.setBaudRate(baud);
}

int LockedDriver::setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                         std::uint8_t parity) {
    std::lock_guard lock(mutex_);
    return inner_.setDataCharacteristics(wordLength, stopBits, parity);
}

int LockedDriver::setFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) {
    std::lock_guard lock(mutex_);
    return inner_.setFlowControl(flow, xon, xoff);
}

int LockedDriver::queueStatus(std::uint32_t& waiting) {
    std::lock_guard lock(mutex_);
    return inner_.queueStatus(waiting);
}

// The lock is not kept from an earlier queueStatus(), so the other thread may have read or closed
// in between; rely on got, not on the earlier count.
int LockedDriver::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    std::lock_guard lock(mutex_);
    return inner_.read(buffer, count, got);
}

int LockedDriver::write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) {
    std::lock_guard lock(mutex_);
    return inner_.write(buffer, count, written);
}

int LockedDriver::setLatencyTimer(std::uint8_t ms) {
    std::lock_guard lock(mutex_);
    return inner_.setLatencyTimer(ms);
}

int LockedDriver::setBitMode(std::uint8_t mask, std::uint8_t mode) {
    std::lock_guard lock(mutex_);
    return inner_.setBitMode(mask, mode);
}

// Waits for a call in progress, so the device is not closed underneath a read or write made
// through this wrapper.
int LockedDriver::close() {
    std::lock_guard lock(mutex_);
    return inner_.close();
}

bool LockedDriver::threadBound() const {
    std::lock_guard lock(mutex_);
    return inner_.threadBound();
}

// The callback is handed inner_ and should use that: calling this wrapper from inside it would ask
// for mutex_ while it is already held.
std::optional<int> LockedDriver::callUnbound(const std::function<int(Driver&)>& call) {
    std::lock_guard lock(mutex_);
    // Asks inner_ directly, because this class's own threadBound() would lock again. The empty
    // result stays distinct from any status code the callback returns.
    if (inner_.threadBound()) return std::nullopt;
    return call(inner_);
}

}  // namespace zk
