#include "link/upload_worker.h"

#include <chrono>

#include "link/bit_bang_reset.h"
#include "link/com_send.h"
#include "link/thread_priority.h"
#include "protocol/commands.h"

namespace zk::firmware {

UploadWorker::UploadWorker(Driver& driver, const std::atomic<bool>& deviceOpen,
                           std::atomic<bool>& uploadRunning, UploadWindow& window)
    : driver_(driver),
      deviceOpen_(deviceOpen),
      running_(uploadRunning),
      window_(window),
      buffer_(kDriverBufferSize) {}

UploadWorker::~UploadWorker() {
    stop();
}

void UploadWorker::start(std::vector<std::uint8_t> image) {
    if (thread_.joinable()) {
        stop_ = true;
        thread_.join();
    }
    stop_ = false;
    alive_ = true;
    thread_ = std::thread([this, image = std::move(image)]() mutable { body(std::move(image)); });
}

void UploadWorker::stop() {
    running_ = false;
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void UploadWorker::pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UploadWorker::reset() {
    bitBangResetDevice(driver_, deviceOpen_, [this](int ms) { pause(ms); });
}

std::uint32_t UploadWorker::readBatch() {
    std::uint32_t waiting = 0;
    if (driver_.queueStatus(waiting) != kOk || waiting == 0) return 0;
    std::uint32_t got = 0;
    if (driver_.read(buffer_.data(), std::min(waiting, kDriverBufferSize), got) != kOk) return 0;
    return std::min(got, kDriverBufferSize);
}

// Restarts the tester and calls its loader with "{" until its first answer starts with "{". The
// rest of that batch is handed on to the transfer: the loader's first block request may arrive
// right behind its "{". A short pause while nothing has arrived keeps the loop from spinning the
// processor.
void UploadWorker::body(std::vector<std::uint8_t> image) {
    raiseThreadPriority();
    transferred_ = false;
    window_.workerStarted();
    reset();
    // What arrived before the loader runs is not the loader's ("*UPL-STARTED-" left unread
    // while the update page keeps the receive poll off).
    while (going() && readBatch() > 0) {
    }
    LoaderSession session(std::move(image), running_, *this);
    while (going()) {
        sendLine(cmd::kLoaderCall);
        const std::uint32_t n = readBatch();
        if (n == 0) {
            pause(1);
            continue;
        }
        if (buffer_[0] == '{') transfer(session, std::span(buffer_.data(), n));
    }
    alive_ = false;
    window_.workerEnded(transferred_);
}

// The watchdog is not stopped for a batch: a batch of bytes that do not re-arm it (0x00) must
// leave it running, so it fires 3000 ms after the last byte that did, whatever comes after.
void UploadWorker::transfer(LoaderSession& session, std::span<const std::uint8_t> first) {
    const std::vector<std::uint8_t> batch(first.begin(), first.end());
    session.feed(batch);
    while (deviceOpen_ && going()) {
        const std::uint32_t n = readBatch();
        if (n == 0) {
            pause(1);
            continue;
        }
        session.feed(std::span(buffer_.data(), n));
    }
    window_.transferLoopEnded();
}

std::uint32_t UploadWorker::writeBlock(std::span<const std::uint8_t> block) {
    std::uint32_t written = 0;
    driver_.write(block.data(), static_cast<std::uint32_t>(block.size()), written);
    return written;
}

void UploadWorker::sendLine(std::string_view text) {
    window_.txLamp();
    comSend(driver_, text);
}

void UploadWorker::transferComplete() {
    transferred_ = true;
    window_.showMainPage();
    pause(100);
    reset();
}

}  // namespace zk::firmware
