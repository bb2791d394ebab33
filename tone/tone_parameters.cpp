/*
 * Turns a pressure deviation into pitch, kind of sound and beep rate; the pitch is set in either
 * case, the rate only for beeps.
 */
#include "tone/tone_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zk::tone {

double pitchOf(long long deviationMbar) {
    const long long d = std::clamp<long long>(deviationMbar, -kOctaveMbar, kOctaveMbar);
    return kMiddleHz * std::exp2(static_cast<double>(d) / kOctaveMbar);
}

ToneParameters toneFor(long long deviationMbar, int toleranceMbar, bool wasSteady) {
    ToneParameters p;
    p.frequencyHz = static_cast<float>(pitchOf(deviationMbar));
    // Far beyond the slowest beeps the size no longer matters; the clamp keeps llabs defined.
    const long long d = std::clamp<long long>(deviationMbar, -1000000, 1000000);
    const long long beyond = std::llabs(d) - std::max(toleranceMbar, 0);
    if (beyond <= (wasSteady ? kHysteresisMbar : 0)) {
        p.sound = Sound::Steady;
        return p;
    }
    p.sound = Sound::Beeps;
    // With tolerance 10 and deviation 25, beyond is 15 and the period 0.1 + 0.02 * 15 = 0.4 s, 2.5
    // beeps a second. From 45 mbar beyond on it stays at 1 s.
    const double period =
        std::min(kSlowestPeriodS, kFastestPeriodS + kPeriodPerMbarS * static_cast<double>(beyond));
    p.beepRateHz = static_cast<float>(1.0 / period);
    return p;
}

}  // namespace zk::tone
