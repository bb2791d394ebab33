#include "tone/tone_generator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace zk::tone {

// Bits 0..31 the pitch (float), 32..55 the beep rate in millihertz, 56..57 the sound.
std::uint64_t ToneGenerator::pack(const ToneParameters& p) {
    const auto pitch = std::bit_cast<std::uint32_t>(p.frequencyHz);
    const auto milli = static_cast<std::uint64_t>(std::lround(p.beepRateHz * 1000.0));
    return pitch | (milli << 32) | (std::uint64_t{static_cast<std::uint8_t>(p.sound)} << 56);
}

ToneParameters ToneGenerator::unpack(std::uint64_t bits) {
    ToneParameters p;
    p.frequencyHz = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    p.beepRateHz = static_cast<float>(static_cast<double>((bits >> 32) & 0xFFFFFF) / 1000.0);
    p.sound = static_cast<Sound>((bits >> 56) & 0x3);
    return p;
}

ToneGenerator::ToneGenerator() : wanted_(pack({})) {}

void ToneGenerator::set(const ToneParameters& p) {
    const bool pitch = std::isfinite(p.frequencyHz) && p.frequencyHz > 0;
    const bool beeps = std::isfinite(p.beepRateHz) && p.beepRateHz > 0 && p.beepRateHz <= 100;
    const bool valid = p.sound == Sound::Steady ? pitch : p.sound == Sound::Beeps && pitch && beeps;
    wanted_.store(pack(valid ? p : ToneParameters{}), std::memory_order_release);
}

ToneParameters ToneGenerator::parameters() const {
    return unpack(wanted_.load(std::memory_order_acquire));
}

void ToneGenerator::render(std::span<std::int16_t> out, int sampleRate) {
    const ToneParameters p = parameters();
    // set() lets only sound parameters through; the output's rate decides what it can play.
    const bool valid =
        p.sound != Sound::Silent && sampleRate > 0 && p.frequencyHz < sampleRate / 2.0;
    const Sound sound = valid ? p.sound : Sound::Silent;
    if (sound == Sound::Beeps && sound_ != Sound::Beeps) beepPhase_ = 0;  // a beep at once
    sound_ = sound;
    if (sampleRate <= 0) {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        return;
    }
    const double rate = sampleRate;
    const double target = valid ? p.frequencyHz : frequency_;
    const double beepStep = sound == Sound::Beeps ? p.beepRateHz / rate : 0.0;
    const double duty = sound == Sound::Beeps ? std::min(0.5, kLongestBeepS * p.beepRateHz) : 0.5;
    const double rampStep = 1.0 / (kRampS * rate);
    const double glide = 1.0 - std::exp(-1.0 / (kGlideS * rate));
    for (std::int16_t& sample : out) {
        bool sounding = sound == Sound::Steady;
        if (sound == Sound::Beeps) {
            sounding = beepPhase_ < duty;
            beepPhase_ += beepStep;
            if (beepPhase_ >= 1.0) beepPhase_ -= std::floor(beepPhase_);
        }
        if (envelope_ <= 0.0) frequency_ = target;  // nothing heard: the new pitch at once
        envelope_ =
            sounding ? std::min(1.0, envelope_ + rampStep) : std::max(0.0, envelope_ - rampStep);
        if (envelope_ <= 0.0) {
            sample = 0;
            continue;
        }
        frequency_ += (target - frequency_) * glide;
        phase_ += frequency_ / rate;
        phase_ -= std::floor(phase_);
        sample = static_cast<std::int16_t>(
            std::lround(kPeak * envelope_ * std::sin(2 * std::numbers::pi * phase_)));
    }
}

}  // namespace zk::tone
