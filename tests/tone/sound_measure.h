#pragma once
// Measuring rendered samples the way an ear would: the pitch from the zero crossings inside the
// sounding stretches, the beep rate from the onsets of sound after silence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct Measured {
    double pitchHz = 0;     // 0 when nothing sounded; from the median period
    double beepRateHz = 0;  // 0 with fewer than two onsets; from the mean spacing
    // From the median spacing of the onsets: a beep split by a drop-out of the sound output
    // does not change it. 0 with fewer than two onsets.
    double typicalBeepRateHz = 0;
    int onsets = 0;
    double soundingFraction = 0;
    double longestSoundS = 0;  // the longest unbroken stretch of sound
};

inline double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

inline Measured measure(const std::vector<std::int16_t>& x, int rate) {
    Measured m;
    const std::size_t n = x.size();
    // Sounding: some sample within 3 ms either way reaches a quarter of the peak.
    const std::size_t half = static_cast<std::size_t>(rate * 0.003);
    std::vector<bool> loud(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (std::abs(x[i]) < 4000) continue;
        for (std::size_t j = i > half ? i - half : 0; j <= i + half && j < n; ++j) loud[j] = true;
    }
    std::vector<double> onsetTimes;
    std::size_t soundingSamples = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        run = loud[i] ? run + 1 : 0;
        m.longestSoundS = std::max(m.longestSoundS, static_cast<double>(run) / rate);
        if (!loud[i]) continue;
        ++soundingSamples;
        if (i == 0 || !loud[i - 1]) onsetTimes.push_back(static_cast<double>(i) / rate);
    }
    m.onsets = static_cast<int>(onsetTimes.size());
    m.soundingFraction = static_cast<double>(soundingSamples) / static_cast<double>(n);
    // Sound already on at the first sample may be a beep begun earlier: not an onset to time,
    // unless too few others are there.
    std::vector<double> timed = onsetTimes;
    if (timed.size() >= 3 && loud[0]) timed.erase(timed.begin());
    if (timed.size() >= 2) {
        m.beepRateHz = static_cast<double>(timed.size() - 1) / (timed.back() - timed.front());
        std::vector<double> spacings;
        for (std::size_t k = 1; k < timed.size(); ++k) spacings.push_back(timed[k] - timed[k - 1]);
        m.typicalBeepRateHz = 1 / medianOf(spacings);
    }
    // Upward zero crossings, interpolated, paired only within one sounding stretch; the median
    // period, so that a splice in the sound does not shift the pitch.
    std::vector<double> periods;
    double previous = -1;
    for (std::size_t i = 1; i < n; ++i) {
        if (!loud[i] || !loud[i - 1]) {
            previous = -1;
            continue;
        }
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double t =
                (static_cast<double>(i - 1) +
                 static_cast<double>(-x[i - 1]) / static_cast<double>(x[i] - x[i - 1])) /
                rate;
            if (previous >= 0) periods.push_back(t - previous);
            previous = t;
        }
    }
    if (!periods.empty()) m.pitchHz = 1 / medianOf(periods);
    return m;
}
