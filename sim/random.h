#pragma once
// The simulator's one source of randomness: a seeded generator with the few draws it needs,
// defined here so a seed gives the same run with every standard library.
#include <cstdint>
#include <random>

namespace zk::sim {

class Random {
  public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    // Uniform integer in [low, high]; low when high < low.
    int between(int low, int high) {
        if (high <= low) return low;
        const auto span = static_cast<std::uint32_t>(high - low) + 1u;
        return low + static_cast<int>(engine_() % span);
    }
    // True with the given probability (0 .. 1).
    bool chance(double probability) {
        if (probability <= 0.0) return false;
        return static_cast<double>(engine_()) / 4294967296.0 < probability;
    }

  private:
    std::mt19937 engine_;
};

}  // namespace zk::sim
