#pragma once
// Renders the synchronisation tone as 16-bit mono samples. The window hands over new parameters
// at any time (set(), lock-free); the audio thread renders with whatever it finds at the start
// of each buffer. The sound never jumps: the phase runs on through changes of pitch, the pitch
// glides, and every start and end of sound is a short ramp. The tone carries its 2nd and 3rd
// harmonics so it cuts through the noise of a running engine, and it falls silent by itself
// when no new parameters came for a second of sound, whatever the window is doing.
#include <atomic>
#include <cstdint>
#include <span>

#include "tone/tone_parameters.h"

namespace zk::tone {

class ToneGenerator {
  public:
    static constexpr double kRampS = 0.005;         // fade in and out
    static constexpr double kGlideS = 0.004;        // time constant of a change of pitch
    static constexpr std::int16_t kPeak = 29200;    // about -1 dBFS
    static constexpr double kSecondHarmonic = 0.5;  // -6 dB against the fundamental
    static constexpr double kThirdHarmonic = 0.32;  // -10 dB
    static constexpr double kQuietAfterS = 1.0;     // silent this long after the last set()
    // The cue that the tone moves on to another channel: two short rising notes above the
    // tone's range, then a short pause.
    static constexpr double kCueLowHz = 2093;
    static constexpr double kCueHighHz = 2637;
    static constexpr double kCueNoteS = 0.07;
    static constexpr double kCueGapS = 0.05;  // after each note

    ToneGenerator();

    // Any thread. Every call counts as fresh news, also with the same parameters.
    void set(const ToneParameters& p);
    void silence() { set({}); }
    ToneParameters parameters() const;
    // Any thread: the two-note cue, then the tone as set.
    void cue();

    // Any thread: true once the end of the sound (silence(), or no news for a second) has been
    // rendered, ramp and all; an output then holds nothing but silence once it has played on.
    bool quiet() const { return quiet_.load(std::memory_order_acquire); }

    // The audio thread only: the next out.size() samples at sampleRate samples a second.
    void render(std::span<std::int16_t> out, int sampleRate);

  private:
    static std::uint64_t pack(const ToneParameters& p);
    static ToneParameters unpack(std::uint64_t bits);
    void takeNews(int sampleRate);

    std::atomic<std::uint64_t> wanted_;
    std::atomic<std::uint32_t> sets_{0};
    std::atomic<std::uint32_t> cues_{0};
    std::atomic<bool> quiet_{true};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    // Render state, touched by the audio thread only.
    Sound sound_ = Sound::Silent;
    double phase_ = 0;      // of the sine, in cycles
    double beepPhase_ = 0;  // of the beep period, in periods
    double envelope_ = 0;   // 0..1
    double frequency_ = 0;  // Hz, gliding towards the wanted pitch
    std::uint32_t seenSets_ = 0;
    std::uint32_t seenCues_ = 0;
    std::int64_t sinceSet_ = 0;  // samples rendered since the last set()
    std::int64_t cueLeft_ = 0;   // samples of the cue still to play
};

}  // namespace zk::tone
