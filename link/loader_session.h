#pragma once
// The tester's loader during a firmware upload, byte by byte (UPLOAD_SYSTEM's reactions): "{"
// starts again at block 1, 0x18 asks for the next block, 0x19/0x1A/0x1D/0x1E/0x1F are errors
// answered with 0x18, 0x1B/0x1C end the upload silently. After the last block the session sends
// 0x04 and ends the upload. Every byte but 0x00 re-arms the watchdog.
#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "link/firmware_block.h"

namespace zk::firmware {

enum class LoaderByte { Restart, BlockRequest, ErrorReply, End, Ignore };

LoaderByte classifyLoaderByte(std::uint8_t byte);

// What the session does to the link and the window. On the worker thread, the window's part
// must be handed over to the window thread by the implementation.
class LoaderIo {
  public:
    virtual ~LoaderIo() = default;
    // One driver write of the block; returns the number of bytes written.
    virtual std::uint32_t writeBlock(std::span<const std::uint8_t> block) = 0;
    virtual void sendLine(std::string_view text) = 0;  // COM_SEND
    virtual void rxLamp() = 0;
    virtual void txLamp() = 0;
    // Timer7: stopped while a block goes out, a fresh 3000 ms period after each loader byte.
    virtual void setWatchdog(bool armed) = 0;
    virtual void progress(int kbytes) = 0;  // progress bar and "n KBytes"
    virtual void lastBlockShort() = 0;      // the last block was not written whole (Label105)
    // The last block went out, 0x04 was sent and the upload flag is clear: main page, restart
    // the tester into its new firmware.
    virtual void transferComplete() = 0;
};

class LoaderSession {
  public:
    LoaderSession(std::vector<std::uint8_t> image, std::atomic<bool>& uploadRunning, LoaderIo& io);

    // Every byte of a batch lights the lamp and re-arms the watchdog, also after an earlier one
    // ended the upload; an ended upload sends nothing more.
    void feed(std::span<const std::uint8_t> batch);

    std::uint32_t blockNumber() const { return blockNumber_; }
    bool lastBlockSent() const { return lastBlockSent_; }

  private:
    void handle(std::uint8_t byte);
    void sendBlock();

    std::vector<std::uint8_t> image_;
    std::atomic<bool>& running_;
    LoaderIo& io_;
    std::uint32_t blockNumber_ = 1;
    bool lastBlockSent_ = false;
};

}  // namespace zk::firmware
