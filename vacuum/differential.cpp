/*
 * Computes what the shown page displays as pressure differences between the channels.
 * computeDifferential() marks the parts the page uses and passes the work to fixedBranch() or
 * middleBranch(), depending on whether a valid fixed channel is set. Both write into the caller's
 * DampingHistory, the first pushing absolute peaks and the second deviations from the middle, so
 * calling it again for the same block moves the damping on once more. On the curves page the bars
 * are undamped and the history stays as it is.
 */
#include "vacuum/differential.h"

#include <algorithm>

namespace zk::vacuum {
namespace {

// Texts kept as strings: assigning them is plain copying.
const std::string kZeroText = "0";
const std::string kNoValueText = "---";

bool isActive(const ChannelState& s, int j) {
    return s.activity[j] > 0;
}

bool dampedPage(VacuumPage page) {
    return page == VacuumPage::Differential || page == VacuumPage::RoundGauges;
}

// Channel f (index) is the reference: absolute peaks pushed, the display is a - r.
void fixedBranch(const ChannelState& s, int f, VacuumPage page, DampingHistory& damping,
                 DifferentialDisplay& out) {
    out.fixedLabel = std::to_string(f + 1);
    for (int j = 0; j < kChannels; ++j) {
        if (page == VacuumPage::Curves) {
            // The reference channel's own bar stays at 0, as does that of an inactive channel.
            const bool shown = isActive(s, j) && j != f;
            out.relativeBars[j] =
                shown ? static_cast<double>(std::int64_t{s.maximum[j]} - s.maximum[f]) : 0.0;
        }
        if (!dampedPage(page)) continue;
        // An inactive channel pushes nothing, so its row still holds the older peaks when it
        // becomes active again.
        if (!isActive(s, j)) {
            out.errorBars[j] = out.errorValues[j] = out.roundGauges[j] = 0;
            out.numbers[j] = kZeroText;
            continue;
        }
        damping.push(j, s.maximum[j]);
        const std::int64_t a = damping.mean(j);
        // Row f moves on when the loop reaches f, so channels before it are compared with the mean
        // from before this call's push. An inactive reference keeps its last mean.
        const std::int64_t r = damping.mean(f);
        out.errorBars[j] = out.roundGauges[j] = static_cast<double>(a - r);
        // The undamped peak against the damped reference, while the bar shows the damped
        // difference.
        out.errorValues[j] = static_cast<double>(std::int64_t{s.maximum[j]} - r);
        out.numbers[j] = std::to_string(a - r);
    }
}

// No reference: each active channel against the middle of the active peaks.
void middleBranch(const ChannelState& s, VacuumPage page, DampingHistory& damping,
                  DifferentialDisplay& out) {
    out.fixedLabel = kZeroText;
    std::int32_t hi = -1500, lo = 1500;
    int n = 0;
    for (int j = 0; j < kChannels; ++j) {
        if (!isActive(s, j)) continue;
        hi = std::max(hi, s.maximum[j]);
        lo = std::min(lo, s.maximum[j]);
        ++n;
    }
    // Active peaks of 300 and 251 give m = 275.5; the deviations 24.5 and -24.5 are then cut to 24
    // and -24. With no active channel hi and lo hold just their start values, so m is set to 0.
    const double m = n > 0 ? (static_cast<double>(hi) + lo) / 2.0 : 0.0;
    for (int j = 0; j < kChannels; ++j) {
        // The difference of two 32-bit values, cut toward zero, fits in 33 bits.
        const auto d = static_cast<std::int64_t>(s.maximum[j] - m);
        if (page == VacuumPage::Curves) {
            out.relativeBars[j] = isActive(s, j) ? static_cast<double>(d) : 0.0;
        }
        if (!dampedPage(page)) continue;
        if (!isActive(s, j)) {
            out.errorBars[j] = out.errorValues[j] = out.roundGauges[j] = 0;
            out.numbers[j] = kNoValueText;
            continue;
        }
        // The deviation can need 33 bits but the damping rows hold 32, so it is limited before the
        // push.
        const auto pushed =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
        damping.push(j, pushed);
        const std::int32_t a = damping.mean(j);
        out.errorBars[j] = out.roundGauges[j] = a;
        // How far this block's deviation lies from its own damped mean, unlike the fixed branch,
        // which measures against the reference.
        out.errorValues[j] = static_cast<double>(std::int64_t{pushed} - a);
        out.numbers[j] = std::to_string(a);
    }
}

}  // namespace

void DampingHistory::push(int channel, std::int32_t value) {
    auto& row = rows_[channel];
    for (int i = 0; i < kDampingDepth - 1; ++i) row[i] = row[i + 1];
    row[kDampingDepth - 1] = value;
}

// Rows start at 0, so a first push of 30 reads as 10, a second as 20 and a third as 30. The sum is
// 64-bit because three 32-bit values can overflow 32 bits.
std::int32_t DampingHistory::mean(int channel) const {
    const auto& row = rows_[channel];
    std::int64_t sum = 0;
    for (int i = 0; i < kDampingDepth; ++i) sum += row[i];
    return static_cast<std::int32_t>(sum / kDampingDepth);
}

int effectiveFixedChannel(std::int32_t fixedChannel) {
    return (fixedChannel >= 1 && fixedChannel <= kChannels) ? fixedChannel : 0;
}

DifferentialDisplay computeDifferential(const ChannelState& state, VacuumPage page,
                                        DampingHistory& damping) {
    DifferentialDisplay out;
    out.hasRelativeBars = page == VacuumPage::Curves;
    out.hasErrorBars = dampedPage(page);
    out.hasNumbers = page == VacuumPage::Differential;
    out.hasRoundGauges = page == VacuumPage::RoundGauges;
    const int f = effectiveFixedChannel(state.fixedChannel);
    if (f > 0) {
        fixedBranch(state, f - 1, page, damping, out);
    } else {
        middleBranch(state, page, damping, out);
    }
    return out;
}

}  // namespace zk::vacuum
