/*
 * Runs the receiving side of the block transfer one byte at a time. feed() treats bytes between
 * blocks as control codes and collects the rest in block_ until 132 have arrived, when
 * checkBlock() verifies and decodes them, appends the data to image_ and gives the answer.
 */
#include "sim/loader.h"

#include <algorithm>

namespace zk::sim {
namespace {
constexpr std::size_t kBlockSize = 132;
constexpr std::size_t kBlockData = 128;
}  // namespace

std::string Loader::feed(std::uint8_t byte) {
    if (state_ == State::Calling) {
        if (byte != '{' || options_.silent) return {};
        state_ = State::Receiving;
        expected_ = 1;
        image_.clear();
        return "{\x18";
    }
    if (state_ != State::Receiving) return {};
    // Inside a block every byte is content, so a 0x04 or 0x18 there does not end the transfer.
    if (!block_.empty()) {
        block_.push_back(byte);
        return block_.size() == kBlockSize ? checkBlock() : std::string();
    }
    switch (byte) {
        case 0x01:
            block_.push_back(byte);
            return {};
        case 0x04:
            state_ = State::Flashed;
            return {};
        case 0x18:
            state_ = State::Waiting;  // cancelled by the program
            return {};
        default:
            return {};  // "{" and carriage returns sent before the first block
    }
}

std::string Loader::checkBlock() {
    std::vector<std::uint8_t> block;
    // Empties block_ whatever the outcome, so the next byte is read as a control code or a new
    // block start.
    block.swap(block_);
    // expected_ does not advance here, so sending the block again meets the same answer.
    if (options_.failBlock > 0 && expected_ == static_cast<std::uint32_t>(options_.failBlock)) {
        if (options_.failByte == 0x1B || options_.failByte == 0x1C) state_ = State::Waiting;
        return std::string(1, static_cast<char>(options_.failByte));
    }
    // Each data byte is XORed with the running sum of the header and the decoded bytes before it.
    // Block 1 starts with 1 + 1 + 2 = 4.
    std::uint8_t sum = static_cast<std::uint8_t>(block[0] + block[1] + block[2]);
    // Just the low byte of the number is sent, so block 256 carries 0.
    bool good = block[1] == static_cast<std::uint8_t>(expected_) &&
                block[2] == static_cast<std::uint8_t>(1 + block[1]);
    std::vector<std::uint8_t> data(kBlockData);
    for (std::size_t k = 0; k < kBlockData; ++k) {
        data[k] = block[3 + k] ^ sum;
        sum = static_cast<std::uint8_t>(sum + data[k]);
    }
    good = good && block[kBlockSize - 1] == sum;
    if (!good) return "\x19";
    image_.insert(image_.end(), data.begin(), data.end());
    ++expected_;
    return "\x18";
}

std::string Loader::imageVersion() const {
    static constexpr std::string_view kMark = "VERSION=";
    const auto at = std::search(image_.begin(), image_.end(), kMark.begin(), kMark.end());
    if (at == image_.end()) return {};
    std::string version;
    for (auto it = at + static_cast<std::ptrdiff_t>(kMark.size());
         it != image_.end() && version.size() < 15 && *it > 0x20 && *it < 0x7F; ++it) {
        version.push_back(static_cast<char>(*it));
    }
    return version;
}

}  // namespace zk::sim
