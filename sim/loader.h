#pragma once
// The tester's firmware loader. "UPL" puts the tester into its loader's waiting state, "}}}" arms
// it, and a reset through the USB chip's bit-bang line starts it: it answers the first "{" with
// "{" and asks for block 1 with 0x18. It checks every block's number and sum, asks for the next
// with 0x18, answers a bad block with 0x19, and flashes the image on 0x04. A lone 0x18 from the
// program cancels. Options make it fall silent or fail (or end with 0x1B) at a chosen block.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk::sim {

struct LoaderOptions {
    bool silent = false;  // never answers "{"
    int failBlock = 0;    // answers failByte instead of taking this block (0: never)
    std::uint8_t failByte = 0x19;
};

class Loader {
  public:
    explicit Loader(LoaderOptions options = {}) : options_(options) {}

    void enter() { state_ = State::Waiting; }
    void arm() {
        if (state_ == State::Waiting) state_ = State::Armed;
    }
    bool armed() const { return state_ == State::Armed; }
    // The reset line pulsed while armed: the loader runs and takes bytes, not lines.
    void start() { state_ = State::Calling; }
    bool takesBytes() const { return state_ == State::Calling || state_ == State::Receiving; }
    bool flashed() const { return state_ == State::Flashed; }

    // One byte from the program; returns the loader's answer (often empty).
    std::string feed(std::uint8_t byte);

    // The text after "VERSION=" in the flashed image (printable, at most 15 characters), or empty.
    std::string imageVersion() const;
    const std::vector<std::uint8_t>& image() const { return image_; }
    int blocksTaken() const { return static_cast<int>(expected_) - 1; }

  private:
    enum class State { Off, Waiting, Armed, Calling, Receiving, Flashed };
    std::string checkBlock();

    LoaderOptions options_;
    State state_ = State::Off;
    std::uint32_t expected_ = 1;
    std::vector<std::uint8_t> block_;
    std::vector<std::uint8_t> image_;
};

}  // namespace zk::sim
