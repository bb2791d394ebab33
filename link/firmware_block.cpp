/*
 * Encodes an unscrambled image into upload blocks and converts between that image and its
 * scrambled file. Loading removes the file key before encodeBlock sees the bytes; the block's own
 * XOR with the running sum is a separate layer. Encoding keeps no state between calls, so a block
 * can be built again from its number alone.
 */
#include "link/firmware_block.h"

#include <fstream>
#include <system_error>

namespace zk::firmware {

Block encodeBlock(std::span<const std::uint8_t> image, std::uint32_t number) {
    Block block;
    auto& b = block.bytes;
    std::uint8_t sum = 1;
    b[0] = 0x01;
    b[1] = static_cast<std::uint8_t>(number);
    sum = static_cast<std::uint8_t>(sum + b[1]);
    b[2] = sum;
    sum = static_cast<std::uint8_t>(sum + b[2]);
    // Positions up to size - 2 carry image bytes.
    const std::int64_t dataEnd = static_cast<std::int64_t>(image.size()) - 1;
    // Signed arithmetic keeps number 0 at -128 instead of wrapping. For a 200-byte image, block 2
    // starts at 128, carries positions 128 to 198 and pads the other 57 bytes.
    const std::int64_t first = (static_cast<std::int64_t>(number) - 1) * kBlockData;
    for (std::size_t k = 0; k < kBlockData; ++k) {
        const std::int64_t j = first + static_cast<std::int64_t>(k);
        if (j >= 0 && j < dataEnd) {
            const std::uint8_t d = image[static_cast<std::size_t>(j)];
            // The XOR uses the sum before this byte is added, so a receiver can decode in order.
            // In block 1 the sum is 4 here at first.
            b[3 + k] = d ^ sum;
            sum = static_cast<std::uint8_t>(sum + d);
            // Only a block's first byte can match, as blocks start at multiples of 128: block 1
            // reports 0, block 9 reports 1.
            if (j % 1024 == 0) block.kbytes = static_cast<int>(j / 1024);
        } else {
            // A zero XOR the sum is the sum itself, which padding leaves unchanged. A 129-byte
            // image fills block 1 without marking it last; block 2 is then all padding.
            b[3 + k] = sum;
            block.last = true;
        }
    }
    b[kBlockSize - 1] = sum;
    return block;
}

void applyFileKey(std::span<std::uint8_t> bytes, std::uint8_t key) {
    for (std::uint8_t& byte : bytes) byte ^= key;
}

FileCheck loadFirmwareFile(const std::filesystem::path& path, std::uint8_t key,
                           std::vector<std::uint8_t>& image) {
    image.clear();
    std::error_code error;
    // A directory, or a path whose status cannot be read, also counts as Missing.
    if (!std::filesystem::is_regular_file(path, error)) return FileCheck::Missing;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return FileCheck::Unreadable;
    if (size >= kRefusedFileSize) return FileCheck::TooBig;
    if (size == 0) return FileCheck::Empty;
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileCheck::Unreadable;
    image.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(size));
    // A short read discards everything, so no partial image is returned.
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        image.clear();
        return FileCheck::Unreadable;
    }
    applyFileKey(image, key);
    return FileCheck::Ok;
}

bool writeFirmwareFile(const std::filesystem::path& path, std::span<const std::uint8_t> raw,
                       std::uint8_t key) {
    std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    applyFileKey(bytes, key);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out late write errors; a failed open also ends up false here.
    return static_cast<bool>(out.flush());
}

}  // namespace zk::firmware
