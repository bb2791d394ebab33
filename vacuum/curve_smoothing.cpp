/*
 * Turns a list of points into a denser list that follows a smooth curve through them.
 * smoothCurve() first lets sortedUnique() bring the points into strictly rising X, then tangents()
 * gives one slope per point, and hermite() fills in the steps between neighbours. The order
 * matters: tangents() divides by the X distance of neighbours, so equal X values must be gone by
 * then.
 */
#include "vacuum/curve_smoothing.h"

#include <algorithm>
#include <cmath>

namespace zk::vacuum {
namespace {

std::vector<CurvePoint> sortedUnique(std::vector<CurvePoint> p) {
    // Goes before the sort because a NaN compares false with everything and would break the
    // ordering std::stable_sort relies on.
    std::erase_if(
        p, [](const CurvePoint& c) { return !std::isfinite(c.first) || !std::isfinite(c.second); });
    // Stable, so that among equal X values the earliest input point stays in front and is the one
    // std::unique keeps.
    std::stable_sort(p.begin(), p.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.first < b.first; });
    p.erase(
        std::unique(p.begin(), p.end(),
                    [](const CurvePoint& a, const CurvePoint& b) { return a.first == b.first; }),
        p.end());
    return p;
}

// Fritsch-Carlson tangents: zero at local extrema, limited so the curve stays monotone.
std::vector<double> tangents(const std::vector<CurvePoint>& p) {
    // Needs at least two points: with none, n - 1 would wrap around, and with one, slope[0] would
    // not exist. smoothCurve() returns early in both cases.
    const std::size_t n = p.size();
    std::vector<double> slope(n - 1), m(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        slope[i] = (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first);
    }
    m[0] = slope[0];
    m[n - 1] = slope[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        m[i] = (slope[i - 1] * slope[i] <= 0) ? 0.0 : (slope[i - 1] + slope[i]) / 2;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A level segment gets level tangents at both ends, which also keeps the divisions below
        // away from zero.
        if (slope[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / slope[i], b = m[i + 1] / slope[i];
        const double h = a * a + b * b;
        // Scales both tangents back to the circle of radius 3 around the segment's slope. With
        // slopes 1 and 10, the middle tangent starts at 5.5; in the first segment a = 1, b = 5.5,
        // h = 31.25 and t = 0.537, so the tangents become about 0.54 and 2.95.
        if (h > 9) {
            const double t = 3 / std::sqrt(h);
            m[i] = t * a * slope[i];
            m[i + 1] = t * b * slope[i];
        }
    }
    return m;
}

// t runs from 0 at p0 to 1 at p1; the tangents are per unit of X, hence the factor h.
CurvePoint hermite(const CurvePoint& p0, const CurvePoint& p1, double m0, double m1, double t) {
    const double h = p1.first - p0.first;
    const double t2 = t * t, t3 = t2 * t;
    const double y = (2 * t3 - 3 * t2 + 1) * p0.second + (t3 - 2 * t2 + t) * h * m0 +
                     (-2 * t3 + 3 * t2) * p1.second + (t3 - t2) * h * m1;
    return {p0.first + t * h, y};
}

}  // namespace

std::vector<CurvePoint> smoothCurve(const std::vector<CurvePoint>& points, int stepsPerSegment) {
    const std::vector<CurvePoint> p = sortedUnique(points);
    if (p.size() < 2) return p;
    const int steps = std::max(1, stepsPerSegment);
    const std::vector<double> m = tangents(p);
    std::vector<CurvePoint> out;
    out.reserve((p.size() - 1) * steps + 1);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        out.push_back(p[i]);
        // Starts at 1 because the segment's left point was pushed unchanged; its right point comes
        // with the next segment or after the loop.
        for (int s = 1; s < steps; ++s) {
            out.push_back(hermite(p[i], p[i + 1], m[i], m[i + 1], double(s) / steps));
        }
    }
    out.push_back(p.back());
    return out;
}

}  // namespace zk::vacuum
