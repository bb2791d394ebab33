#pragma once
// The firmware upload's worker thread (START_UPLOAD_SYSTEM and UPLOAD_SYSTEM): restarts the
// tester, calls its loader with "{" until it answers "{", then serves the loader's block
// requests. It reads `deviceOpen` and the upload flag, both atomics, and changes the window only
// through UploadWindow, whose implementation hands every call over to the window thread.
#include <atomic>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "link/driver.h"
#include "link/loader_session.h"

namespace zk::firmware {

// The window's part of an upload; called on the worker thread.
class UploadWindow {
  public:
    virtual ~UploadWindow() = default;
    virtual void workerStarted() = 0;                // "Beende" disabled
    virtual void workerEnded(bool transferred) = 0;  // "Beende" enabled again
    virtual void rxLamp() = 0;
    virtual void txLamp() = 0;
    virtual void setWatchdog(bool armed) = 0;  // Timer7
    virtual void progress(int kbytes) = 0;
    virtual void lastBlockShort() = 0;
    virtual void showMainPage() = 0;       // after the last block
    virtual void transferLoopEnded() = 0;  // the receive poll may run again
};

class UploadWorker : private LoaderIo {
  public:
    // `driver` is the link as the worker may use it from its own thread.
    UploadWorker(Driver& driver, const std::atomic<bool>& deviceOpen,
                 std::atomic<bool>& uploadRunning, UploadWindow& window);
    ~UploadWorker() override;
    UploadWorker(const UploadWorker&) = delete;
    UploadWorker& operator=(const UploadWorker&) = delete;

    // Starts a transfer of the unscrambled image. A worker still alive is told to end and is
    // waited for first, so two transfers never run at once.
    void start(std::vector<std::uint8_t> image);
    // Clears the upload flag and waits for the worker to end.
    void stop();
    // The worker thread exists and may use the link.
    bool alive() const { return alive_; }

  private:
    void body(std::vector<std::uint8_t> image);
    void transfer(LoaderSession& session, std::span<const std::uint8_t> first);
    bool going() const { return running_ && !stop_; }
    std::uint32_t readBatch();
    void reset();
    void pause(int ms);

    // LoaderIo
    std::uint32_t writeBlock(std::span<const std::uint8_t> block) override;
    void sendLine(std::string_view text) override;
    void rxLamp() override { window_.rxLamp(); }
    void txLamp() override { window_.txLamp(); }
    void setWatchdog(bool armed) override { window_.setWatchdog(armed); }
    void progress(int kbytes) override { window_.progress(kbytes); }
    void lastBlockShort() override { window_.lastBlockShort(); }
    void transferComplete() override;

    Driver& driver_;
    const std::atomic<bool>& deviceOpen_;
    std::atomic<bool>& running_;
    UploadWindow& window_;
    std::vector<std::uint8_t> buffer_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> alive_{false};
    bool transferred_ = false;  // worker thread only
    std::thread thread_;
};

}  // namespace zk::firmware
