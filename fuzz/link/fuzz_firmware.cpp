// A firmware file of any content and any bytes from the loader: the file is read through the
// program's loader, its blocks are built, and the loader's bytes drive the session. Nothing may
// read outside the image, every block must carry its number and a sum the loader can check,
// and the session never asks for more blocks than the image has plus one.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "fuzz/memory_file.h"
#include "link/firmware_block.h"
#include "link/loader_session.h"

namespace {

using namespace zk::firmware;

bool checks(std::span<const std::uint8_t> b, std::uint32_t number) {
    if (b[0] != 0x01 || b[1] != static_cast<std::uint8_t>(number) ||
        b[2] != static_cast<std::uint8_t>(1 + b[1]))
        return false;
    std::uint8_t sum = static_cast<std::uint8_t>(b[0] + b[1] + b[2]);
    for (std::size_t k = 0; k < kBlockData; ++k)
        sum = static_cast<std::uint8_t>(sum + (b[3 + k] ^ sum));
    return b[kBlockSize - 1] == sum;
}

struct CheckingIo : LoaderIo {
    std::uint32_t expected = 1;
    std::uint32_t limit = 0;
    std::uint32_t writeBlock(std::span<const std::uint8_t> block) override {
        if (block.size() != kBlockSize) std::abort();
        if (block[1] == 1) expected = 1;
        if (!checks(block, expected) || expected > limit) std::abort();
        ++expected;
        return kBlockSize;
    }
    void sendLine(std::string_view) override {}
    void rxLamp() override {}
    void txLamp() override {}
    void setWatchdog(bool) override {}
    void progress(int) override {}
    void lastBlockShort() override {}
    void transferComplete() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // First byte: how much of the rest is the file (in 64-byte steps); the remainder is what
    // the loader sends.
    if (size == 0) return 0;
    const std::size_t fileSize = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 64);
    static zk::fuzz::MemoryFile file("zk-fuzz-firmware");
    file.put(data + 1, fileSize);
    const std::string& path = file.path();
    std::vector<std::uint8_t> image;
    // An empty file is refused: nothing to upload.
    const FileCheck check = loadFirmwareFile(path, kDefaultFileKey, image);
    if (fileSize == 0) {
        if (check != FileCheck::Empty || !image.empty()) std::abort();
        return 0;
    }
    if (check != FileCheck::Ok) std::abort();
    if (image.size() != fileSize) std::abort();

    std::atomic<bool> running{true};
    CheckingIo io;
    io.limit = static_cast<std::uint32_t>(image.size() / kBlockData + 1);
    LoaderSession session(image, running, io);
    session.feed(std::span(data + 1 + fileSize, size - 1 - fileSize));
    return 0;
}
