/*
 * Computes a waveform in volts, turns it into noisy counts and cuts one triggered sweep out of
 * them. takeSweep() samples the search and sweep lengths in one go, looks for the first crossing
 * in the search part and picks the range from the peak of the part it keeps. Between calls only
 * the caller's random generator carries state.
 */
#include "sim/scope_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zk::sim {
namespace {

constexpr int kSweepSamples = 240;
constexpr int kSearchSamples = 2400;  // how far the trigger looks for its crossing
constexpr double kFullScaleStep = 147.72459016393444;
constexpr double kMsPerDivision[] = {5, 10, 20, 40, 80};

// Battery level, pulled low while the coil charges, then a firing spike that rings out.
double ignition(double ms, int rpm, double msPerSample) {
    // The floor of 480 avoids a division by zero on a stopped engine. At 1200 rpm the period is 50
    // ms and the low level begins after 33.3 ms.
    const double period = 60000.0 / std::max(rpm, 480);
    const double phase = std::fmod(ms, period);
    if (phase > period * 2 / 3) return 0.8;
    // Stretches the spike to at least three samples so a slow timebase still shows it: at 80 ms
    // per 24 samples it decays over 10 ms.
    const double decayMs = std::max(1.5, 3 * msPerSample);
    return 12.6 + 10.5 * std::exp(-phase / decayMs) *
                      std::cos(2 * std::numbers::pi * phase / (2 * decayMs));
}

// A Hall sensor with two windows per turn: 0.4 V and 5 V with slightly rounded edges.
double hall(double ms, int rpm) {
    const double period = 60000.0 / std::max(rpm, 480) / 2;
    const double phase = std::fmod(ms, period) / period;
    const double edge = 0.02;
    if (phase < edge) return 0.4 + 4.6 * phase / edge;
    if (phase < 0.5) return 5.0;
    if (phase < 0.5 + edge) return 5.0 - 4.6 * (phase - 0.5) / edge;
    return 0.4;
}

// Reaching the level counts as a crossing, but resting on it does not trigger again.
bool crosses(int before, int now, int level, bool rising) {
    return rising ? before < level && now >= level : before > level && now <= level;
}

}  // namespace

double scopeVolts(ScopeSignal signal, double ms, int rpm, double msPerSample) {
    return signal == ScopeSignal::Ignition ? ignition(ms, rpm, msPerSample) : hall(ms, rpm);
}

int rangeFor(int peakCounts) {
    // A peak of 300 is above 2 × 147.72 = 295.4 and below 443.2, so it gets code 3.
    for (int code = 1; code < 6; ++code)
        if (peakCounts <= code * kFullScaleStep) return code;
    return 6;
}

std::optional<ScopeSweepData> takeSweep(ScopeSignal signal, const ScopeSettings& settings, int rpm,
                                        double startMs, Random& random) {
    const int timebase = std::clamp(settings.timebase, 1, 5);
    const double msPerSample = kMsPerDivision[timebase - 1] / 24.0;
    const int maximum = static_cast<int>(6 * kFullScaleStep);
    std::vector<std::uint16_t> samples;
    samples.reserve(kSearchSamples + kSweepSamples);
    // The extra sweep length leaves a crossing at the last searched index, 2399, with its full 240
    // samples.
    for (int j = 0; j < kSearchSamples + kSweepSamples; ++j) {
        const double volts = scopeVolts(signal, startMs + j * msPerSample, rpm, msPerSample);
        const double counts = volts / kScopeVoltsPerCount + random.between(-2, 2);
        samples.push_back(static_cast<std::uint16_t>(std::clamp(counts, 0.0, double(maximum))));
    }
    int start = -1;
    for (int j = 1; j < kSearchSamples && start < 0; ++j)
        if (crosses(samples[j - 1], samples[j], settings.triggerLevel, settings.risingSlope))
            start = j;
    if (start < 0 && !settings.autoTrigger) return std::nullopt;
    start = std::max(start, 0);
    ScopeSweepData sweep;
    sweep.counts.assign(samples.begin() + start, samples.begin() + start + kSweepSamples);
    sweep.range = rangeFor(*std::max_element(sweep.counts.begin(), sweep.counts.end()));
    return sweep;
}

}  // namespace zk::sim
