/*
 * Lets a worker thread use a link that belongs to another thread. A call is first offered to the
 * shared link to run on the spot; if that gives no result, it is queued to the owner's event loop
 * while the worker waits. The wait ends early once abort_ is set, yet the queued call may still
 * run later. For that reason queued calls own their arguments and result storage through copies
 * and shared pointers instead of pointing into the worker's stack.
 */
#include "link/worker_driver.h"

#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace zk {
namespace {

// Meeting point of the waiting worker and the queued call. Both hold it by shared pointer, so it
// lives until the later of the two lets go. The mutex guards finished and result.
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = kIoError;
};

}  // namespace

int WorkerDriver::run(std::function<int(Driver&)> call) {
    // The call is not moved away here, since it is needed again when the link declines to run it
    // on this thread.
    if (const auto here = shared_.callUnbound(call)) return *here;
    return runOnOwner(std::move(call));
}

// On the owner's thread the call goes through the shared link's lock like any of its own calls.
int WorkerDriver::runOnOwner(std::function<int(Driver&)> call) {
    if (abort_) return kIoError;
    auto pending = std::make_shared<Pending>();
    // The lambda takes this pointer rather than the WorkerDriver itself, so a late run needs only
    // the shared link to exist still.
    Driver* shared = &shared_;
    QMetaObject::invokeMethod(
        owner_,
        [pending, shared, call = std::move(call)] {
            // Runs before the mutex is taken, so the waiting worker can go on waking and checking
            // abort_ during a slow call.
            const int result = call(*shared);
            std::lock_guard lock(pending->mutex);
            pending->result = result;
            pending->finished = true;
            pending->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(pending->mutex);
    // Testing the flag first covers a call that finished before the wait began, and also spurious
    // wake-ups.
    while (!pending->finished) {
        // Giving up does not cancel the queued call, so kIoError here doesn't prove that the
        // device was left untouched.
        if (abort_) return kIoError;
        // The time limit makes the loop look at abort_ about every 5 ms, even if nobody signals
        // the condition.
        pending->done.wait_for(lock, std::chrono::milliseconds(5));
    }
    return pending->result;
}

int WorkerDriver::deviceCount(std::uint32_t& count) {
    auto out = std::make_shared<std::uint32_t>(0);
    const int status = run([out](Driver& d) { return d.deviceCount(*out); });
    count = *out;
    return status;
}

int WorkerDriver::description(std::uint32_t index, std::string& text) {
    auto out = std::make_shared<std::string>();
    const int status = run([out, index](Driver& d) { return d.description(index, *out); });
    // Copied on success only: after an abort the owner may still be writing to the shared string,
    // and the caller's text stays as it was.
    if (status == kOk) text = *out;
    return status;
}

int WorkerDriver::serialNumber(std::uint32_t index, std::string& text) {
    auto out = std::make_shared<std::string>();
    const int status = run([out, index](Driver& d) { return d.serialNumber(index, *out); });
    if (status == kOk) text = *out;
    return status;
}

// The worker never opens or closes the link: that is the supervision's.
int WorkerDriver::openByDescription(const std::string&) {
    return kDeviceNotOpened;
}
int WorkerDriver::close() {
    return kInvalidHandle;
}

int WorkerDriver::reset() {
    return run([](Driver& d) { return d.reset(); });
}
int WorkerDriver::setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    // Captures by value, as the queued call may run after this function has returned.
    return run([=](Driver& d) { return d.setTimeouts(readMs, writeMs); });
}
int WorkerDriver::setBaudRate(std::uint32_t baud) {
    return run([=](Driver& d) { return d.setBaudRate(baud); });
}
int WorkerDriver::setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                         std::uint8_t parity) {
    return run([=](Driver& d) { return d.setDataCharacteristics(wordLength, stopBits, parity); });
}
int WorkerDriver::setFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) {
    return run([=](Driver& d) { return d.setFlowControl(flow, xon, xoff); });
}
int WorkerDriver::setLatencyTimer(std::uint8_t ms) {
    return run([=](Driver& d) { return d.setLatencyTimer(ms); });
}
int WorkerDriver::setBitMode(std::uint8_t mask, std::uint8_t mode) {
    return run([=](Driver& d) { return d.setBitMode(mask, mode); });
}

int WorkerDriver::queueStatus(std::uint32_t& waiting) {
    auto out = std::make_shared<std::uint32_t>(0);
    const int status = run([out](Driver& d) { return d.queueStatus(*out); });
    // A failed query reports 0 waiting bytes, so a caller never acts on a stale count.
    waiting = status == kOk ? *out : 0;
    return status;
}

// Read and write work on the caller's buffer when they run here; a call handed over carries its
// own copy, which outlives a caller that gave up waiting.
int WorkerDriver::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    const auto here = shared_.callUnbound([&](Driver& d) { return d.read(buffer, count, got); });
    if (here) return *here;
    auto data = std::make_shared<std::vector<std::uint8_t>>(count);
    auto n = std::make_shared<std::uint32_t>(0);
    // Goes straight to the owner, because the link has just declined to run the call here.
    const int status = runOnOwner([=](Driver& d) { return d.read(data->data(), count, *n); });
    if (status != kOk) return status;
    // Keeps the copy inside both buffers: with count 64 and a reported 100, 64 bytes are copied.
    got = std::min(*n, count);
    if (got > 0) std::memcpy(buffer, data->data(), got);
    return status;
}

int WorkerDriver::write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    const auto here =
        shared_.callUnbound([&](Driver& d) { return d.write(buffer, count, written); });
    if (here) return *here;
    auto data = std::make_shared<std::vector<std::uint8_t>>(buffer, buffer + count);
    auto n = std::make_shared<std::uint32_t>(0);
    const int status = runOnOwner([=](Driver& d) {
        return d.write(data->data(), static_cast<std::uint32_t>(data->size()), *n);
    });
    // On failure written stays 0, even if the driver had taken some of the bytes.
    if (status == kOk) written = *n;
    return status;
}

}  // namespace zk
