#pragma once
// What the synchronisation tone sounds like for one deviation: a pitch that rises with the
// channel's vacuum above the reference, beeps outside the tolerance that come faster as the
// deviation shrinks, one steady tone inside it.
#include <cstdint>

namespace zk::tone {

enum class Sound : std::uint8_t { Silent, Beeps, Steady };

struct ToneParameters {
    Sound sound = Sound::Silent;
    float frequencyHz = 0;  // Beeps and Steady
    float beepRateHz = 0;   // beeps per second, Beeps only

    bool operator==(const ToneParameters&) const = default;
};

inline constexpr double kMiddleHz = 880;  // deviation 0
inline constexpr int kOctaveMbar = 30;    // one octave up or down; the pitch stays there beyond
inline constexpr double kFastestPeriodS = 0.1;   // a beep period just outside the tolerance...
inline constexpr double kPeriodPerMbarS = 0.02;  // ...growing with every mbar beyond it...
inline constexpr double kSlowestPeriodS = 1.0;   // ...up to one beep a second
inline constexpr double kLongestBeepS = 0.1;     // a beep sounds at most this long, at most
                                                 // half its period

// The pitch of a deviation (mbar, positive: more vacuum than the reference).
double pitchOf(long long deviationMbar);
inline constexpr int kHysteresisMbar = 1;  // a steady tone beeps again only this far beyond

// The tone for a deviation and the tolerance either way (|deviation| <= tolerance: steady; after
// a steady tone, wasSteady, up to kHysteresisMbar beyond).
ToneParameters toneFor(long long deviationMbar, int toleranceMbar, bool wasSteady = false);

}  // namespace zk::tone
