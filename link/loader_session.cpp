/*
 * Answers the loader's bytes one at a time: feed() takes a received batch, handle() classifies
 * each byte and updates the upload state, and sendBlock() encodes and writes the block asked for.
 * The loader sets the pace, as a block goes out only on its request. The running flag belongs to
 * the caller and is shared, so it can also be cleared from outside between two bytes.
 */
#include "link/loader_session.h"

#include "protocol/commands.h"

namespace zk::firmware {

LoaderByte classifyLoaderByte(std::uint8_t byte) {
    switch (byte) {
        case 0x7B:
            return LoaderByte::Restart;
        case 0x18:
            return LoaderByte::BlockRequest;
        case 0x19:
        case 0x1A:
        case 0x1D:
        case 0x1E:
        case 0x1F:
            return LoaderByte::ErrorReply;
        case 0x1B:
        case 0x1C:
            return LoaderByte::End;
        default:
            return LoaderByte::Ignore;
    }
}

LoaderSession::LoaderSession(std::vector<std::uint8_t> image, std::atomic<bool>& uploadRunning,
                             LoaderIo& io)
    : image_(std::move(image)), running_(uploadRunning), io_(io) {}

void LoaderSession::feed(std::span<const std::uint8_t> batch) {
    for (std::uint8_t byte : batch) {
        io_.rxLamp();
        handle(byte);
        // This has to follow handle(), since sendBlock() stops the watchdog and the wait for the
        // loader's next byte must be timed again.
        if (byte != 0x00) io_.setWatchdog(true);
    }
}

// Once the upload has ended (an earlier byte of the batch, the watchdog, closing), the rest of
// the batch still lights the lamp and re-arms the watchdog but sends nothing more.
void LoaderSession::handle(std::uint8_t byte) {
    const LoaderByte kind = classifyLoaderByte(byte);
    // A restart still resets the block number after the upload ended, but block requests stay
    // refused until the flag is set elsewhere.
    if (!running_ && kind != LoaderByte::Restart) return;
    switch (kind) {
        case LoaderByte::Restart:
            blockNumber_ = 1;
            break;
        case LoaderByte::BlockRequest:
            sendBlock();
            // sendBlock() has just updated lastBlockSent_. If block 3 is the last, two requests
            // move the number to 2 and 3, and the third sends block 3 and falls through to the
            // ending.
            if (!lastBlockSent_) {
                ++blockNumber_;
                break;
            }
            io_.sendLine(cmd::kLoaderEnd);
            // Cleared before transferComplete(), which relies on the upload being marked as over.
            running_ = false;
            io_.transferComplete();
            break;
        case LoaderByte::ErrorReply:
            io_.sendLine(cmd::kLoaderCancel);
            running_ = false;
            break;
        case LoaderByte::End:
            running_ = false;
            break;
        case LoaderByte::Ignore:
            break;
    }
}

void LoaderSession::sendBlock() {
    io_.txLamp();
    io_.setWatchdog(false);
    const Block block = encodeBlock(image_, blockNumber_);
    if (block.kbytes) io_.progress(*block.kbytes);
    if (block.last) lastBlockSent_ = true;
    const std::uint32_t written = io_.writeBlock(block.bytes);
    // The flag was set before the write, so this also covers the last block itself.
    if (written != kBlockSize && lastBlockSent_) io_.lastBlockShort();
}

}  // namespace zk::firmware
