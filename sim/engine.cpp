/*
 * Keeps one crankshaft position, moved on by elapsed time and speed, and computes vacuum samples
 * backwards from it when a block is asked for. advanceTo() applies the speed held at that moment
 * to the whole span since its last call, so setRpm() called first changes that span too. All
 * channels read the same position, so blocks taken between two advances belong together.
 */
#include "sim/engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zk::sim {
namespace {

constexpr double kPulseWidth = 0.4;  // part of the period during which the channel sucks

double pulse(double phase) {
    const double frac = phase - std::floor(phase);
    if (frac >= kPulseWidth) return 0.0;
    // A raised cosine: 0 at the start of the suction, 1 at phase 0.2 and 0 again at 0.4, so pulses
    // join the base level without a step.
    return (1.0 - std::cos(2.0 * std::numbers::pi * frac / kPulseWidth)) / 2.0;
}

}  // namespace

Engine::Engine(const Options& options, Random& random)
    : options_(options),
      random_(random),
      rpm_(options.rpm),
      linkage_(ThrottleLinkage::chosen(options.screws, options.channels)) {}

void Engine::advanceTo(TimePoint now) {
    if (started_ && now > last_) {
        const double seconds = std::chrono::duration<double>(now - last_).count();
        revolutions_ += seconds * rpm_ / 60.0;
        revolutions_ -= std::floor(revolutions_);
    }
    // The first call after a restart just records the time; an earlier `now` leaves the clock
    // where it is.
    if (!started_ || now > last_) last_ = now;
    started_ = true;
}

void Engine::restart() {
    rpm_ = options_.rpm;
    running_ = true;
    started_ = false;
    revolutions_ = 0.0;
}

void Engine::setRpm(double rpm) {
    rpm_ = std::clamp(rpm, 100.0, 6000.0);
}

int Engine::peak(int channel) const {
    const double screwEffect = 1200.0 / std::max(1200.0, rpm_);
    // A screw shift of 10 counts as 10 at 1200 rpm and as 4 at 3000 rpm (1200 / 3000 = 0.4).
    const int screws = static_cast<int>(std::lround(linkage_.shifts()[channel & 3] * screwEffect));
    const int peak = 160 - static_cast<int>(rpm_) / 100 + options_.imbalance[channel & 3] + screws;
    return std::clamp(peak, kBaseVacuum + 70, 200);
}

Block Engine::block(int channel) {
    Block samples{};
    if (!running_) return samples;
    const double revsPerSample = kSampleSeconds * rpm_ / 60.0;
    const double channelShift = static_cast<double>(channel) / std::max(1, options_.channels);
    const int top = peak(channel);
    const int height = top - kBaseVacuum;
    for (int t = 0; t < kBlockSamples; ++t) {
        // The last sample has no time offset and the others lie before it. The phase may be
        // negative; pulse() wraps it, -0.25 to 0.75.
        const double phase = revolutions_ - (kBlockSamples - 1 - t) * revsPerSample - channelShift;
        const int value = kBaseVacuum + static_cast<int>(height * pulse(phase));
        samples[t] = std::clamp(value + random_.between(-1, 1), 0, top);
    }
    return samples;
}

double SyncRunProfile::rpmAt(double secondsSinceStart, double idleRpm) {
    const double wobble = 8.0 * std::sin(secondsSinceStart * 2.0);
    if (secondsSinceStart < kIdleSeconds || dropped(secondsSinceStart)) return idleRpm + wobble;
    const double rise = (secondsSinceStart - kIdleSeconds) / kRiseSeconds;
    // With an idle of 1000 rpm, 14 s into the run is half the rise: 2500 rpm.
    return idleRpm + (std::max(kTopRpm, idleRpm) - idleRpm) * rise;
}

}  // namespace zk::sim
