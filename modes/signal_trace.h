#pragma once
// The one trace shared by the Motronic read, the ABS read and the throttle-potentiometer check:
// 800 samples, newest at index 0. Each mode clears it when it starts; a new sample first shifts
// every entry one place towards the end (entry 799 drops out), then is stored at index 0.
#include <array>
#include <cstdint>

namespace zk::modes {

class SignalTrace {
  public:
    static constexpr int kLength = 800;

    void clear() { samples_.fill(0); }
    // Entries 798 down to 0 move one place up; entry 0 keeps its old value until set.
    void shift();
    void setNewest(std::int32_t value) { samples_[0] = value; }

    std::int32_t operator[](int i) const { return samples_[static_cast<std::size_t>(i)]; }
    const std::array<std::int32_t, kLength>& samples() const { return samples_; }

  private:
    std::array<std::int32_t, kLength> samples_{};
};

}  // namespace zk::modes
