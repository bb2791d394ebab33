/*
 * A background thread moves bytes from the USB port into received_, and callers pick them up
 * through waiting() and take() without touching the port. Two mutexes split the work: usb_ guards
 * the port and receivedMutex_ guards the buffer. The reader releases the first before taking the
 * second, so a slow USB read does not block take().
 */
#include "link/ftdi_link.h"

#include <algorithm>
#include <chrono>

namespace zk {
namespace {
constexpr int kChunk = 4096;
}  // namespace

FtdiLink::FtdiLink(std::unique_ptr<FtdiPort> port) : port_(std::move(port)) {
    reader_ = std::thread([this] { readLoop(); });
}

// The join must finish before the members are destroyed, because the loop uses port_, the mutexes
// and received_ until it returns.
FtdiLink::~FtdiLink() {
    running_ = false;
    if (reader_.joinable()) reader_.join();
}

// A control call that is waiting gets the port before the reader's next read; callers that
// keep coming one after another hold the reader back for at most about 2 ms.
int FtdiLink::readOnce(std::uint8_t* chunk, int size) {
    // Testing running_ here lets shutdown cut the wait short.
    for (int i = 0; i < 10 && waiting_.load() > 0 && running_; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::lock_guard lock(usb_);
    return port_->readData(chunk, size);
}

void FtdiLink::readLoop() {
    std::uint8_t chunk[kChunk];
    while (running_) {
        const int n = readOnce(chunk, kChunk);
        // A failed read ends the thread for good; bytes already buffered can still be taken.
        if (n < 0) {
            gone_ = true;
            return;
        }
        if (n == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        std::lock_guard lock(receivedMutex_);
        // With 1,048,000 bytes buffered, room is 576, so a 4096-byte read keeps its first 576.
        const std::size_t room = kReceiveCap - std::min(kReceiveCap, received_.size());
        const std::size_t keep = std::min(room, static_cast<std::size_t>(n));
        received_.insert(received_.end(), chunk, chunk + keep);
    }
}

std::size_t FtdiLink::waiting() {
    std::lock_guard lock(receivedMutex_);
    return received_.size();
}

std::size_t FtdiLink::take(std::uint8_t* buffer, std::size_t count) {
    std::lock_guard lock(receivedMutex_);
    const std::size_t n = std::min(count, received_.size());
    std::copy_n(received_.begin(), n, buffer);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

int FtdiLink::write(const std::uint8_t* buffer, int count) {
    const int n = control([&](FtdiPort& port) { return port.writeData(buffer, count); });
    if (n < 0) gone_ = true;
    return n;
}

}  // namespace zk
