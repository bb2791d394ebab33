#pragma once
// Firmware update files and the blocks the tester's loader takes (SEND_BLOCK), without any I/O
// beyond reading the file.
//
// A ".V2" file holds the firmware image with every byte XOR the file key. On the wire a block is
// 132 bytes: 0x01, the block number's low 8 bits, (1 + number) mod 256, 128 data bytes each XOR
// the running sum, and the final sum. Block n carries image positions (n - 1) * 128 to
// (n - 1) * 128 + 127; only positions up to size - 2 carry image bytes (the file's last byte is
// never sent), the rest is padding of value 0, and a block with padding is the last one.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace zk::firmware {

inline constexpr std::size_t kBlockSize = 132;
inline constexpr std::size_t kBlockData = 128;
// A file of this many bytes or more is refused.
inline constexpr std::uintmax_t kRefusedFileSize = 135000;
// The key the program and zelkor2-pack use unless the settings name another.
inline constexpr std::uint8_t kDefaultFileKey = 0x5A;

struct Block {
    std::array<std::uint8_t, kBlockSize> bytes{};
    // LastBlockSent: the block reached the end of the image.
    bool last = false;
    // The KiB sent so far, when the block starts at a multiple of 1024 inside the image.
    std::optional<int> kbytes;
};

// SEND_BLOCK's bytes for block `number` (1 is the first) of the unscrambled image.
Block encodeBlock(std::span<const std::uint8_t> image, std::uint32_t number);

// XOR every byte with the key: scrambles a raw image and unscrambles a file's bytes alike.
void applyFileKey(std::span<std::uint8_t> bytes, std::uint8_t key);

enum class FileCheck { Ok, Missing, TooBig, Empty, Unreadable };

// Reads a ".V2" file into `image`, unscrambled. A missing file, an empty one (nothing to upload)
// or one of kRefusedFileSize bytes or more is not read; `image` is left empty then.
FileCheck loadFirmwareFile(const std::filesystem::path& path, std::uint8_t key,
                           std::vector<std::uint8_t>& image);

// Writes a raw image as a ".V2" file scrambled with the key; false when it cannot be written.
bool writeFirmwareFile(const std::filesystem::path& path, std::span<const std::uint8_t> raw,
                       std::uint8_t key);

}  // namespace zk::firmware
