/*
 * Checks smoothCurve for the promises a chart relies on: the curve hits its input points, x rises
 * strictly, y stays within the data, and unusable points are dropped without failing.
 */
#include "vacuum/curve_smoothing.h"

#include <gtest/gtest.h>
#include <cmath>

namespace zk::vacuum::test {
namespace {

// x must match exactly, while y may differ by rounding.
bool contains(const std::vector<CurvePoint>& curve, CurvePoint p) {
    for (const auto& c : curve) {
        if (c.first == p.first && std::abs(c.second - p.second) < 1e-9) return true;
    }
    return false;
}

TEST(CurveSmoothing, passesThroughEveryPointInRisingX) {
    const std::vector<CurvePoint> points{{1500, 5}, {2500, 7}, {3500, 13}, {4000, -4}};
    const auto curve = smoothCurve(points, 8);
    // Three gaps of 8 steps plus the final point make 25; points shared by two gaps appear once.
    EXPECT_EQ(curve.size(), 3u * 8 + 1);
    for (const auto& p : points) EXPECT_TRUE(contains(curve, p)) << p.first;
    for (std::size_t i = 1; i < curve.size(); ++i) EXPECT_LT(curve[i - 1].first, curve[i].first);
}

// The bounds are the highest and lowest inputs, 21 and -15, with a margin for rounding.
TEST(CurveSmoothing, neverOvershootsItsNeighbours) {
    const std::vector<CurvePoint> points{{500, 0}, {550, 20}, {600, 21}, {650, -15}, {700, -14}};
    const auto curve = smoothCurve(points, 10);
    for (const auto& [x, y] : curve) {
        EXPECT_LE(y, 21 + 1e-9) << x;
        EXPECT_GE(y, -15 - 1e-9) << x;
    }
}

TEST(CurveSmoothing, monotoneDataStaysMonotone) {
    const auto curve = smoothCurve({{1500, -5}, {2500, -7}, {3500, -13}}, 16);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_LE(curve[i].second, curve[i - 1].second + 1e-9);
    }
}

TEST(CurveSmoothing, awkwardInputs) {
    EXPECT_TRUE(smoothCurve({}, 4).empty());
    EXPECT_EQ(smoothCurve({{1000, 3}}, 4), (std::vector<CurvePoint>{{1000, 3}}));
    // Input need not be sorted. For the repeated x of 1000 the first y, 3, wins over 9, and points
    // with a NaN or infinite coordinate are left out.
    const auto sorted =
        smoothCurve({{2000, 1}, {1000, 3}, {1000, 9}, {NAN, 2}, {1500, INFINITY}}, 1);
    EXPECT_EQ(sorted, (std::vector<CurvePoint>{{1000, 3}, {2000, 1}}));
    EXPECT_EQ(smoothCurve({{1, 1}, {2, 2}}, 0).size(), 2u);
}

}  // namespace
}  // namespace zk::vacuum::test
