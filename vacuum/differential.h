#pragma once
// ANZEIGE_DIFFERENZDRUCK's arithmetic: each channel's peak against the fixed channel or, with
// none fixed, against the middle of the active channels, smoothed over the last three values per
// channel (DampingHistory). The result says what the shown page displays; no widget involved.
#include <array>
#include <cstdint>
#include <string>

#include "vacuum/channel_state.h"
#include "vacuum/vacuum_view.h"

namespace zk::vacuum {

inline constexpr int kDampingDepth = 3;
inline constexpr int kDampingRowLength = 11;

// One smoothing row per channel; only the first kDampingDepth entries take part.
class DampingHistory {
  public:
    // Entries 0..D-1 move one place towards 0, entry D-1 takes the value.
    void push(int channel, std::int32_t value);
    // Sum of entries 0..D-1 divided by D, cut toward zero.
    std::int32_t mean(int channel) const;
    const std::array<std::int32_t, kDampingRowLength>& row(int channel) const {
        return rows_[channel];
    }

  private:
    std::array<std::array<std::int32_t, kDampingRowLength>, kChannels> rows_{};
};

// What ANZEIGE_DIFFERENZDRUCK shows. Only the parts of the page passed in are filled.
struct DifferentialDisplay {
    std::string fixedLabel;  // Label69: the fixed channel, "0" when none

    bool hasRelativeBars = false;  // curves page, BarSeries1
    std::array<double, kChannels> relativeBars{};

    bool hasErrorBars = false;  // differential and round-gauge pages, BarSeries2
    std::array<double, kChannels> errorBars{};
    std::array<double, kChannels> errorValues{};

    bool hasNumbers = false;  // differential page, NumericGauge1..4
    std::array<std::string, kChannels> numbers;

    bool hasRoundGauges = false;  // round-gauge page, CircularGauge1..4
    std::array<double, kChannels> roundGauges{};
};

// The fixed channel as the differential and log displays use it: 1..4, else 0 (none).
int effectiveFixedChannel(std::int32_t fixedChannel);

// Runs ANZEIGE_DIFFERENZDRUCK for the page shown. The damping rows advance only on the
// differential and round-gauge pages, channel by channel in order.
DifferentialDisplay computeDifferential(const ChannelState& state, VacuumPage page,
                                        DampingHistory& damping);

}  // namespace zk::vacuum
