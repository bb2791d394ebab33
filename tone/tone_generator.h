#pragma once
// Renders the synchronisation tone as 16-bit mono samples. The window hands over new parameters
// at any time (set(), lock-free); the audio thread renders with whatever it finds at the start
// of each buffer. The sound never jumps: the phase runs on through changes of pitch, the pitch
// glides, and every start and end of sound is a short ramp.
#include <atomic>
#include <cstdint>
#include <span>

#include "tone/tone_parameters.h"

namespace zk::tone {

class ToneGenerator {
  public:
    static constexpr double kRampS = 0.005;       // fade in and out
    static constexpr double kGlideS = 0.004;      // time constant of a change of pitch
    static constexpr std::int16_t kPeak = 16000;  // leaves the loudness to the system volume

    ToneGenerator();

    // Any thread.
    void set(const ToneParameters& p);
    void silence() { set({}); }
    ToneParameters parameters() const;

    // The audio thread only: the next out.size() samples at sampleRate samples a second.
    void render(std::span<std::int16_t> out, int sampleRate);

  private:
    static std::uint64_t pack(const ToneParameters& p);
    static ToneParameters unpack(std::uint64_t bits);

    std::atomic<std::uint64_t> wanted_;
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    // Render state, touched by the audio thread only.
    Sound sound_ = Sound::Silent;
    double phase_ = 0;      // of the sine, in cycles
    double beepPhase_ = 0;  // of the beep period, in periods
    double envelope_ = 0;   // 0..1
    double frequency_ = 0;  // Hz, gliding towards the wanted pitch
};

}  // namespace zk::tone
