/*
 * Checks how computeDifferential turns the channel maxima into bars, numbers and gauges for the
 * page shown. The reference is the fixed channel when one is set, otherwise the middle between the
 * lowest and highest maxima of the active channels. The curves page shows the plain deviation,
 * while the differential and round gauge pages pass values through a DampingHistory that the
 * caller owns and that each call advances. Results therefore depend on how many calls came before
 * with the same history.
 */
#include "vacuum/differential.h"

#include <gtest/gtest.h>

namespace zk::vacuum::test {
namespace {

ChannelState withMaxima(std::array<std::int32_t, 4> maxima, std::array<std::int32_t, 4> activity,
                        std::int32_t fixed) {
    ChannelState s;
    s.maximum = maxima;
    s.activity = activity;
    s.fixedChannel = fixed;
    return s;
}

using Bars = std::array<double, kChannels>;

// Activity above zero makes a channel count; `label` is the fixed channel as displayed, "0" when
// none is in force.
struct RelativeBarCase {
    const char* name;
    ChannelState state;
    Bars bars;
    const char* label;
};

class RelativeBarTest : public ::testing::TestWithParam<RelativeBarCase> {};

// The history must stay unfilled here, or visiting the curves page would disturb the damped values
// shown later on the differential page.
TEST_P(RelativeBarTest, curvesPageShowsDeviationUndamped) {
    DampingHistory damping;
    const DifferentialDisplay d =
        computeDifferential(GetParam().state, VacuumPage::Curves, damping);
    EXPECT_TRUE(d.hasRelativeBars);
    EXPECT_FALSE(d.hasErrorBars || d.hasNumbers || d.hasRoundGauges);
    EXPECT_EQ(d.relativeBars, GetParam().bars);
    EXPECT_EQ(d.fixedLabel, GetParam().label);
    for (int j = 0; j < kChannels; ++j) EXPECT_EQ(damping.row(j)[2], 0) << "no push on curves page";
}

// With maxima 100 and 107 the middle is 103.5, so the deviations of -3.5 and 3.5 are cut to -3 and
// 3; the inactive 500 does not shift it. Fixed numbers outside the channels, 7 and -2, fall back
// to the middle. For 1600 and 1700 the bars of 0 and 100 mean a middle of 1600 and not 1650,
// because the low bound starts below both maxima and is not raised to them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelativeBarTest,
    ::testing::Values(
        RelativeBarCase{"middleCutTowardZero",
                        withMaxima({100, 107, 500, 0}, {1, 1, 0, 0}, 0),
                        {-3, 3, 0, 0},
                        "0"},
        RelativeBarCase{
            "fixedChannelTwo", withMaxima({120, 110, 0, 0}, {1, 1, 0, 0}, 2), {10, 0, 0, 0}, "2"},
        RelativeBarCase{"inactiveChannelShowsZero",
                        withMaxima({120, 110, 90, 0}, {1, 1, 0, 0}, 2),
                        {10, 0, 0, 0},
                        "2"},
        RelativeBarCase{
            "noActiveChannel", withMaxima({120, 110, 90, 1}, {0, 0, 0, 0}, 0), {0, 0, 0, 0}, "0"},
        RelativeBarCase{"fixedAboveFourIsNone",
                        withMaxima({100, 107, 0, 0}, {1, 1, 0, 0}, 7),
                        {-3, 3, 0, 0},
                        "0"},
        RelativeBarCase{"maximaBeyondTheStartingBoundsKeepTheLowBound",
                        withMaxima({1600, 1700, 0, 0}, {1, 1, 0, 0}, 0),
                        {0, 100, 0, 0},
                        "0"},
        RelativeBarCase{"negativeFixedIsNone",
                        withMaxima({100, 107, 0, 0}, {1, 1, 0, 0}, -2),
                        {-3, 3, 0, 0},
                        "0"}),
    [](const auto& info) { return info.param.name; });

// Unfilled entries count as zeros and the divisor is 3 from the start: -10 / 3 gives -3. After the
// 20 the window holds -10, -10 and 20, whose sum is 0.
TEST(DampingHistory, meanOfLastThreeCutTowardZero) {
    DampingHistory h;
    h.push(0, -10);
    EXPECT_EQ(h.mean(0), -3);
    h.push(0, -10);
    h.push(0, -10);
    EXPECT_EQ(h.mean(0), -10);
    h.push(0, 20);
    EXPECT_EQ(h.mean(0), 0);
    EXPECT_EQ(h.row(0)[3], 0) << "only the first three entries are used";
}

// Without a fixed channel the damped value is the deviation. The first call averages -3 with two
// zeros to -1, and the error value is the remainder, -3 - (-1) = -2. The third call has filled the
// window, so the number reaches the full -3. Inactive channels show dashes.
TEST(Differential, middleBranchSmoothsOnDifferentialPage) {
    DampingHistory damping;
    const ChannelState s = withMaxima({100, 107, 0, 0}, {1, 1, 0, 0}, 0);
    DifferentialDisplay d = computeDifferential(s, VacuumPage::Differential, damping);
    EXPECT_EQ(d.errorBars, (Bars{-1, 1, 0, 0}));
    EXPECT_EQ(d.errorValues, (Bars{-2, 2, 0, 0}));  // d - a
    EXPECT_EQ(d.numbers, (std::array<std::string, 4>{"-1", "1", "---", "---"}));
    computeDifferential(s, VacuumPage::Differential, damping);
    d = computeDifferential(s, VacuumPage::Differential, damping);
    EXPECT_EQ(d.numbers[0], "-3");
    EXPECT_EQ(d.numbers[1], "3");
    EXPECT_FALSE(d.hasRoundGauges);
}

// Without an active channel there is no middle to compare with, so the maxima 1 to 4 must not leak
// into bars or gauges.
TEST(Differential, noActiveChannelShowsDashesAndZeroGauges) {
    DampingHistory damping;
    const ChannelState s = withMaxima({1, 2, 3, 4}, {0, 0, 0, 0}, 0);
    const DifferentialDisplay numbers = computeDifferential(s, VacuumPage::Differential, damping);
    EXPECT_EQ(numbers.numbers, (std::array<std::string, 4>{"---", "---", "---", "---"}));
    EXPECT_EQ(numbers.errorBars, Bars{});
    const DifferentialDisplay gauges = computeDifferential(s, VacuumPage::RoundGauges, damping);
    EXPECT_TRUE(gauges.hasRoundGauges);
    EXPECT_EQ(gauges.roundGauges, Bars{});
}

// Row f is pushed at channel f's own turn: channel 1 still sees the old row of channel 2,
// channel 3 sees it with the new value.
TEST(Differential, fixedRowIsPushedAtItsOwnTurn) {
    DampingHistory damping;
    const ChannelState s = withMaxima({30, 60, 90, 0}, {1, 1, 1, 0}, 2);
    const DifferentialDisplay d = computeDifferential(s, VacuumPage::Differential, damping);
    // Channel 1 averages 30 to 10 and subtracts the still empty row of channel 2, giving 10.
    // Channel 2 then averages 60 to 20 and subtracts itself. Channel 3 gives 30 - 20 = 10. The
    // inactive channel 4 shows "0" here, not dashes.
    EXPECT_EQ(d.numbers, (std::array<std::string, 4>{"10", "0", "10", "0"}));
    EXPECT_EQ(d.errorBars, (Bars{10, 0, 10, 0}));
    EXPECT_EQ(d.errorValues, (Bars{30, 40, 70, 0}));  // maximum - r
    EXPECT_EQ(d.fixedLabel, "2");
}

TEST(Differential, roundGaugesShowDampedRelativeValueWhileFixed) {
    // Each page gets its own history because a call pushes values; with a shared one the second
    // result would be damped over two pushes and could not be compared with the first.
    DampingHistory forGauges, forNumbers;
    const ChannelState s = withMaxima({30, 60, 90, 0}, {1, 1, 1, 0}, 2);
    const DifferentialDisplay g = computeDifferential(s, VacuumPage::RoundGauges, forGauges);
    const DifferentialDisplay n = computeDifferential(s, VacuumPage::Differential, forNumbers);
    EXPECT_EQ(g.roundGauges, (Bars{10, 0, 10, 0}));
    EXPECT_EQ(g.roundGauges, n.errorBars);
    EXPECT_FALSE(g.hasNumbers);
}

// Leaving the damped pages must not age the history, yet the fixed label is still filled in for
// every page.
TEST(Differential, otherPagesShowNothingAndKeepTheRows) {
    DampingHistory damping;
    const ChannelState s = withMaxima({30, 60, 90, 0}, {1, 1, 1, 0}, 0);
    for (auto page : {VacuumPage::SyncLog, VacuumPage::Other}) {
        const DifferentialDisplay d = computeDifferential(s, page, damping);
        EXPECT_FALSE(d.hasRelativeBars || d.hasErrorBars || d.hasNumbers || d.hasRoundGauges);
        EXPECT_EQ(d.fixedLabel, "0");
    }
    for (int j = 0; j < kChannels; ++j) EXPECT_EQ(damping.mean(j), 0);
}

// The difference of the two extremes, -4294967295, does not fit in 32 bits and has to be formed in
// double. The curves call pushes nothing, so the following damped call still starts from empty
// rows and divides each maximum by 3.
TEST(Differential, extremeMaximaDoNotOverflow) {
    DampingHistory damping;
    const ChannelState s = withMaxima({INT32_MAX, INT32_MIN, 0, 0}, {1, 1, 0, 0}, 1);
    const DifferentialDisplay curves = computeDifferential(s, VacuumPage::Curves, damping);
    EXPECT_EQ(curves.relativeBars[1], double(INT32_MIN) - double(INT32_MAX));
    const DifferentialDisplay d = computeDifferential(s, VacuumPage::Differential, damping);
    EXPECT_EQ(d.errorBars[1], double(INT32_MIN / 3) - double(INT32_MAX / 3));
}

}  // namespace
}  // namespace zk::vacuum::test
