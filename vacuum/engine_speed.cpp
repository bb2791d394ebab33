#include "vacuum/engine_speed.h"

#include <algorithm>

namespace zk::vacuum {
namespace {

constexpr int kMaxRunEnds = 11;
constexpr int kSamplesPerSecond = 2000;  // 0.5 ms apart

struct RunEnds {
    std::array<int, kMaxRunEnds> at{};
    int count = 0;
};

// Each run of high samples records the index of the first sample after it. The run marker
// follows the program's rule: a high sample moves it to its index only while the marker is
// below the sample's value, so a run of sample 0 alone leaves it at 0 and records nothing.
RunEnds findRunEnds(const ChannelRow& s) {
    const std::int32_t mx = *std::max_element(s.begin(), s.end());
    RunEnds ends;
    std::int64_t marker = 0;
    for (int i = 0; i < kSamples && ends.count < kMaxRunEnds; ++i) {
        const bool high =
            static_cast<std::int64_t>(s[i]) > static_cast<std::int64_t>(mx) - 50 && s[i] > 5;
        if (high) {
            if (marker < s[i]) marker = i;
        } else if (marker > 0) {
            ends.at[ends.count++] = i;
            marker = 0;
        }
    }
    return ends;
}

}  // namespace

int get_drehzahl(const ChannelRow& samples) {
    const RunEnds ends = findRunEnds(samples);
    if (ends.count < 2) return kNoSpeed;
    const int intervals = ends.count - 1;
    const int sum = ends.at[ends.count - 1] - ends.at[0];
    // 1 / (mean interval x 0.5 ms), cut toward zero, in exact integer arithmetic.
    return 60 * (kSamplesPerSecond * intervals / sum);
}

int firstChannelSpeed(const ChannelState& state) {
    for (const auto& row : state.samples) {
        const int r = get_drehzahl(row);
        if (r != kNoSpeed) return r;
    }
    return kNoSpeed;
}

SpeedDisplay speedDisplay(int r, bool syncLogHold) {
    if (r >= kSpeedOverRange) return {">>>>", ">>>>", ">>>>", kNoSpeed};
    if (r < 0) return {"0", "0", "0", kNoSpeed};
    const std::string text = std::to_string(r);
    return {text, text, syncLogHold ? "0" : text, r};
}

}  // namespace zk::vacuum
