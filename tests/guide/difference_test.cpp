// Each screw's difference from the deviations the differential page shows, and which way it
// must go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "guide/screw_difference.h"
#include "snapshots.h"

namespace zk::guide {
namespace {

using testing::kAllOn;
using testing::snapshotWith;

// Checks the arithmetic under the guide without any timing: a layout and four deviations go in,
// and each screw's difference, the channel that prevents measuring it and the order of the screws
// come out. A second table turns a difference and a tolerance into a direction. The sign ties the
// two together, since a positive difference must be lowered and a negative one raised.
struct DifferenceCase {
    const char* what;
    ScrewLayout layout;
    std::array<int, 4> deviations;
    std::array<bool, 4> on;
    std::vector<double> mbar;      // per screw as listed; NAN when not measurable
    // 0 when the channels a screw compares are on, otherwise the number, counted from 1, of one
    // that is off.
    std::vector<int> switchedOff;  // per screw as listed
    // Indices into the layout's screws, in the order the guide takes them.
    std::vector<int> order;
};

TEST(ScrewDifference, LayoutsTimesDeviationsGiveEachScrewsDifferenceAndOrder) {
    // C compares the pair 1 and 2 with the pair 3 and 4, yet stands first in the list. The guide
    // order must still put it last, giving {1, 2, 0}.
    const ScrewLayout middleFirst{Preset::Custom,
                                  {{"C", {1, 2}, {3, 4}}, {"A", {1}, {2}}, {"B", {3}, {4}}}};
    // A difference is the mean of the first group minus the mean of the second. For the linked
    // four with {10, 4, -2, -6}, A is 10 - 4 = 6, B is -2 + 6 = 4 and C is 7 - (-4) = 11. With the
    // reference at -4, a body at -2 gives 2, so an offset shared by both drops out.
    const std::vector<DifferenceCase> cases{
        {"two cylinders",
         twoCylinderLayout(),
         {3, -4, 0, 0},
         {true, true, false, false},
         {7},
         {0},
         {0}},
        {"linked four",
         linkedFourLayout(),
         {10, 4, -2, -6},
         kAllOn,
         {6, 4, 11},
         {0, 0, 0},
         {0, 1, 2}},
        {"linked four, pairs level but bodies not",
         linkedFourLayout(),
         {5, -5, -3, 3},
         kAllOn,
         {10, -6, 0},
         {0, 0, 0},
         {0, 1, 2}},
        {"linked four, half a millibar in the pair means",
         linkedFourLayout(),
         {3, 4, 0, 0},
         kAllOn,
         {-1, 0, 3.5},
         {0, 0, 0},
         {0, 1, 2}},
        {"middle screw listed first",
         middleFirst,
         {10, 4, -2, -6},
         kAllOn,
         {11, 6, 4},
         {0, 0, 0},
         {1, 2, 0}},
        {"bypass on four, reference 2",
         bypassLayout(4, 2),
         {5, 0, -3, 8},
         kAllOn,
         {5, -3, 8},
         {0, 0, 0},
         {0, 1, 2}},
        {"bypass on three, reference 1",
         bypassLayout(3, 1),
         {0, 2, -7, 0},
         {true, true, true, false},
         {2, -7},
         {0, 0},
         {0, 1}},
        {"reference off the bodies: it cancels",
         bypassLayout(3, 1),
         {-4, -2, -11, 0},
         {true, true, true, false},
         {2, -7},
         {0, 0},
         {0, 1}},
        {"channel 4 off: its screws cannot be measured",
         linkedFourLayout(),
         {10, 4, -2, 0},
         {true, true, true, false},
         {6, NAN, NAN},
         {0, 4, 4},
         {0, 1, 2}},
        {"the reference body's channel off",
         bypassLayout(4, 1),
         {0, 1, 2, 3},
         {false, true, true, true},
         {NAN, NAN, NAN},
         {1, 1, 1},
         {0, 1, 2}},
        {"no channel on",
         twoCylinderLayout(),
         {0, 0, 0, 0},
         {false, false, false, false},
         {NAN},
         {1},
         {0}},
    };
    for (const DifferenceCase& c : cases) {
        const vacuum::VacuumSnapshot snapshot = snapshotWith(c.deviations, c.on);
        // Stops here on a mismatch, because the loop below indexes the screws by the length of
        // mbar.
        ASSERT_EQ(c.layout.screws.size(), c.mbar.size()) << c.what;
        for (std::size_t i = 0; i < c.mbar.size(); ++i) {
            const ScrewDifference d = differenceOf(c.layout.screws[i], snapshot);
            // NAN never equals itself, so the marker has to be tested with isnan.
            EXPECT_EQ(d.measurable, !std::isnan(c.mbar[i])) << c.what << ", screw " << i;
            if (d.measurable) {
                // The means are whole or half numbers, which a double holds exactly.
                EXPECT_DOUBLE_EQ(d.mbar, c.mbar[i]) << c.what << ", screw " << i;
            }
            EXPECT_EQ(d.switchedOff, c.switchedOff[i]) << c.what << ", screw " << i;
        }
        EXPECT_EQ(guideOrder(c.layout), c.order) << c.what;
    }
}

TEST(ScrewDifference, ComesFromTheDampedDeviationsNotTheLatestPeaks) {
    vacuum::VacuumSnapshot s = snapshotWith({3, -3, 0, 0}, {true, true, false, false});
    s.channels[0].peak = 140;  // a fresh jump the damped numbers on the screen do not show yet
    // From the raw values the screw would be 20 - (-20) = 40 out; the expected 6 is 3 - (-3) from
    // the damped ones.
    s.channels[0].rawDeviation = 20;
    s.channels[1].rawDeviation = -20;
    EXPECT_DOUBLE_EQ(differenceOf(twoCylinderLayout().screws[0], s).mbar, 6);
}

struct DirectionCase {
    double mbar;
    int tolerance;
    Direction direction;
};

TEST(ScrewDifference, DirectionSaysWhichWayTheDifferenceMustGo) {
    // The limit itself still holds: 5 at tolerance 5 is Hold, 5.5 is Lower and -5.5 is Raise. A
    // tolerance of 13 lets 12 pass but not 14.
    const std::vector<DirectionCase> cases{
        {0, 5, Direction::Hold},    {5, 5, Direction::Hold},     {-5, 5, Direction::Hold},
        {5.5, 5, Direction::Lower}, {-5.5, 5, Direction::Raise}, {12, 13, Direction::Hold},
        {14, 13, Direction::Lower}, {-30, 7, Direction::Raise},
    };
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(directionOf(c.mbar, c.tolerance), c.direction) << c.mbar << " at " << c.tolerance;
        // Both functions must draw the same line, or a screw could count as within while the guide
        // still asks for a turn.
        EXPECT_EQ(withinTolerance(c.mbar, c.tolerance), c.direction == Direction::Hold) << c.mbar;
    }
}

TEST(ScrewDifference, EachDirectionHasItsOwnTextKey) {
    const char* hold = directionTextKey(Direction::Hold);
    const char* lower = directionTextKey(Direction::Lower);
    const char* raise = directionTextKey(Direction::Raise);
    // Compares the characters, not the pointers, so equal texts at different addresses would fail.
    EXPECT_STRNE(hold, lower);
    EXPECT_STRNE(hold, raise);
    EXPECT_STRNE(lower, raise);
    // The eight characters compared are the whole prefix "msgGuide".
    for (const char* key : {hold, lower, raise}) EXPECT_EQ(std::strncmp(key, "msgGuide", 8), 0);
}

}  // namespace
}  // namespace zk::guide
