#pragma once
// Vacuum snapshots as the differential page would publish them: damped deviations per channel.
#include <array>

#include "vacuum/vacuum_snapshot.h"

namespace zk::guide::testing {

inline constexpr std::array<bool, 4> kAllOn{true, true, true, true};

inline vacuum::VacuumSnapshot snapshotWith(std::array<int, 4> deviations,
                                           std::array<bool, 4> on = kAllOn, int rpm = 1200) {
    vacuum::VacuumSnapshot s;
    s.rpm = rpm;
    s.toleranceMbar = vacuum::toleranceAt(rpm);
    for (std::size_t c = 0; c < 4; ++c) {
        s.channels[c].active = on[c];
        s.channels[c].peak = on[c] ? 120 + deviations[c] : 0;
        s.channels[c].deviation = on[c] ? deviations[c] : 0;
        s.channels[c].rawDeviation = s.channels[c].deviation;
    }
    return s;
}

}  // namespace zk::guide::testing
