#pragma once
// A smooth curve through the log points and the tolerance points: a monotone cubic
// (Fritsch-Carlson) through every point, sampled between neighbours. It never overshoots the
// points, so the curve's highest value is the highest point, as the log's axis rule assumes.
#include <utility>
#include <vector>

namespace zk::vacuum {

using CurvePoint = std::pair<double, double>;

// Points are taken in rising X; equal X values keep the first; points that are not finite
// are left out. Returns the input points
// themselves plus stepsPerSegment - 1 points inside each segment (fewer than two points: the
// points as they are).
std::vector<CurvePoint> smoothCurve(const std::vector<CurvePoint>& points, int stepsPerSegment);

}  // namespace zk::vacuum
