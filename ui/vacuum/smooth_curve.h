#pragma once
// A smooth curve through chart points: a natural cubic spline of Y over X, sampled between
// neighbouring points. Widget-free.
#include <utility>
#include <vector>

namespace zk::ui::vacuum {

using CurvePoint = std::pair<double, double>;  // (x, y)

// points: X strictly rising (points with an X not above the previous one are dropped).
// Returns the points themselves and `steps` - 1 samples between each pair; fewer than three
// points come back as they are (straight lines).
std::vector<CurvePoint> smoothCurve(const std::vector<CurvePoint>& points, int steps);

}  // namespace zk::ui::vacuum
