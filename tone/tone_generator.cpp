/*
 * Synthesises the tone as mono samples. The wanted parameters travel to render() as one packed
 * atomic word, with counters beside it for new settings and cues, and render() reads them once per
 * block. Phase, pitch and envelope persist between blocks, so block borders are not heard; starts
 * and stops pass through the envelope, and pitch changes of a sounding tone through a glide. A
 * flag goes back once the sound has ended.
 */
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
    // For beeps the upper limit also keeps the packed rate within its 24 bits: 100 Hz is 100000
    // millihertz, below 16777216.
    const bool beeps = std::isfinite(p.beepRateHz) && p.beepRateHz > 0 && p.beepRateHz <= 100;
    const bool valid = p.sound == Sound::Steady ? pitch : p.sound == Sound::Beeps && pitch && beeps;
    // Invalid settings are not ignored: the default parameters replace the previous tone.
    wanted_.store(pack(valid ? p : ToneParameters{}), std::memory_order_release);
    // Counted even when the values are unchanged, because each call restarts the time-out in
    // render(). The count follows the store, so a reader that sees it also sees the new
    // parameters.
    sets_.fetch_add(1, std::memory_order_release);
}

ToneParameters ToneGenerator::parameters() const {
    return unpack(wanted_.load(std::memory_order_acquire));
}

void ToneGenerator::cue() {
    cues_.fetch_add(1, std::memory_order_release);
}

namespace {
// The fundamental and its harmonics that fit below half the sample rate, at phase 0..1.
double wave(double phase, double frequency, double rate) {
    const double x = 2 * std::numbers::pi * phase;
    double v = std::sin(x);
    // A harmonic above half the rate would fold back as a false lower pitch. At 8000 Hz and a
    // pitch of 1500 Hz, the second (3000) stays and the third (4500) is dropped.
    if (2 * frequency < rate / 2) v += ToneGenerator::kSecondHarmonic * std::sin(2 * x);
    if (3 * frequency < rate / 2) v += ToneGenerator::kThirdHarmonic * std::sin(3 * x);
    return v;
}

// The highest value of the full wave, so that kPeak is its peak.
double wavePeak() {
    double peak = 0;
    // Frequency 1 at rate 100 lets both harmonics in, which makes this the full wave.
    for (int i = 0; i < 4096; ++i) peak = std::max(peak, std::abs(wave(i / 4096.0, 1, 100)));
    return peak;
}
const double kWavePeak = wavePeak();
}  // namespace

void ToneGenerator::takeNews(int sampleRate) {
    const std::uint32_t sets = sets_.load(std::memory_order_acquire);
    if (sets != seenSets_) {
        seenSets_ = sets;
        sinceSet_ = 0;
    }
    const std::uint32_t cues = cues_.load(std::memory_order_acquire);
    // Only a difference is noticed, so several cues between two blocks play as one, and a cue
    // during another starts it over.
    if (cues != seenCues_) {
        seenCues_ = cues;
        cueLeft_ = std::llround((2 * (kCueGapS + kCueNoteS) + kCueGapS) * sampleRate);
    }
}

void ToneGenerator::render(std::span<std::int16_t> out, int sampleRate) {
    if (sampleRate <= 0) {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        return;
    }
    takeNews(sampleRate);
    const ToneParameters p = parameters();
    const double rate = sampleRate;
    // set() lets only sound parameters through; the output's rate decides what it can play.
    const bool valid = p.sound != Sound::Silent && p.frequencyHz < rate / 2;
    const Sound sound = valid ? p.sound : Sound::Silent;
    if (sound == Sound::Beeps && sound_ != Sound::Beeps) beepPhase_ = 0;  // a beep at once
    sound_ = sound;
    const double toneTarget = valid ? p.frequencyHz : frequency_;
    const double beepStep = sound == Sound::Beeps ? p.beepRateHz / rate : 0.0;
    // Slow beeps last kLongestBeepS each; once that exceeds half a period, the beep takes half the
    // period, so a pause always remains.
    const double duty = sound == Sound::Beeps ? std::min(0.5, kLongestBeepS * p.beepRateHz) : 0.5;
    const double rampStep = 1.0 / (kRampS * rate);
    // The share of the remaining pitch difference closed per sample; after kGlideS seconds about
    // 63 % is closed, at any sample rate.
    const double glide = 1.0 - std::exp(-1.0 / (kGlideS * rate));
    // Without a fresh set() for this long the tone fades out, so even an unchanged tone must be
    // set again and again.
    const std::int64_t quietAt = std::llround(kQuietAfterS * rate);
    const std::int64_t cueGap = std::llround(kCueGapS * rate);
    const std::int64_t cueSlot = cueGap + std::llround(kCueNoteS * rate);
    const std::int64_t cueLength = 2 * cueSlot + cueGap;
    for (std::int16_t& sample : out) {
        bool sounding = false;
        double target = toneTarget;
        if (cueLeft_ > 0) {
            // gap, low note, gap, high note, gap; the tone as set after it, a beep at once
            const std::int64_t at = cueLength - cueLeft_--;
            // The high pitch applies from the start of the gap before its note, so it is already
            // in place if the envelope has reached zero by then.
            target = at < cueSlot ? kCueLowHz : kCueHighHz;
            // Within a slot the gap comes first and the note after it; the closing gap lies beyond
            // both slots and stays silent.
            sounding = at < 2 * cueSlot && at % cueSlot >= cueGap && target < rate / 2;
            if (cueLeft_ == 0) beepPhase_ = 0;
        } else if (sinceSet_ < quietAt) {
            sounding = sound == Sound::Steady;
            if (sound == Sound::Beeps) {
                sounding = beepPhase_ < duty;
                beepPhase_ += beepStep;
                // Keeping the fraction instead of resetting to 0 stops the beep rhythm from
                // drifting.
                if (beepPhase_ >= 1.0) beepPhase_ -= std::floor(beepPhase_);
            }
        }
        // This also counts during a cue, and stops at the limit.
        if (sinceSet_ < quietAt) ++sinceSet_;
        if (envelope_ <= 0.0) frequency_ = target;  // nothing heard: the new pitch at once
        // The ramp starts from the current level, so a tone switched off halfway up falls from
        // there without a jump.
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
            std::lround(kPeak * envelope_ * wave(phase_, frequency_, rate) / kWavePeak));
    }
    const bool ended = sound == Sound::Silent || sinceSet_ >= quietAt;
    // The pause between two beeps also has a zero envelope, so that alone does not count as quiet:
    // the tone must be silent or timed out, with no cue left.
    quiet_.store(ended && cueLeft_ == 0 && envelope_ <= 0.0, std::memory_order_release);
}

}  // namespace zk::tone
