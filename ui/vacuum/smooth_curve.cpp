/*
 * Turns chart points into a dense polyline along a natural cubic spline. smoothCurve() first
 * filters the points to strictly rising X, then solves for the second derivatives and evaluates
 * one cubic per interval. The filter must come first, since the later steps divide by the X
 * spacing.
 */
#include "ui/vacuum/smooth_curve.h"

#include <algorithm>

namespace zk::ui::vacuum {

namespace {
// Compares with the last point kept, so X values 1, 3, 2, 4 give 1, 3, 4, and of equal X the first
// one stays.
std::vector<CurvePoint> risingOnly(const std::vector<CurvePoint>& points) {
    std::vector<CurvePoint> out;
    out.reserve(points.size());
    for (const CurvePoint& p : points)
        if (out.empty() || p.first > out.back().first) out.push_back(p);
    return out;
}

// Second derivatives of the natural spline (tridiagonal solve).
std::vector<double> secondDerivatives(const std::vector<CurvePoint>& p) {
    // Needs at least three points, as n - 2 is unsigned; the end values of m stay 0, which makes
    // the spline natural.
    const size_t n = p.size();
    std::vector<double> m(n, 0.0), c(n, 0.0), d(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const double h0 = p[i].first - p[i - 1].first;
        const double h1 = p[i + 1].first - p[i].first;
        const double rhs =
            6 * ((p[i + 1].second - p[i].second) / h1 - (p[i].second - p[i - 1].second) / h0);
        const double diag = 2 * (h0 + h1) - h0 * c[i - 1];
        c[i] = h1 / diag;
        d[i] = (rhs - h0 * d[i - 1]) / diag;
    }
    for (size_t i = n - 2; i >= 1; --i) {
        m[i] = d[i] - c[i] * m[i + 1];
        if (i == 1) break;
    }
    return m;
}
}  // namespace

std::vector<CurvePoint> smoothCurve(const std::vector<CurvePoint>& points, int steps) {
    std::vector<CurvePoint> p = risingOnly(points);
    if (p.size() < 3 || steps < 2) return p;
    const std::vector<double> m = secondDerivatives(p);
    std::vector<CurvePoint> out;
    out.reserve((p.size() - 1) * size_t(steps) + 1);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const double h = p[i + 1].first - p[i].first;
        // Stops before t = 1, because the next interval starts with that point; the last point is
        // added after the loop.
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps;
            const double a = 1 - t;
            // For (0,0), (1,1), (2,0) m[1] is -12 / 4 = -3, so t = 0.5 in the first interval gives
            // 0.5 + 0.1875 = 0.6875.
            const double y = a * p[i].second + t * p[i + 1].second +
                             h * h / 6 * ((a * a * a - a) * m[i] + (t * t * t - t) * m[i + 1]);
            out.emplace_back(p[i].first + t * h, y);
        }
    }
    out.push_back(p.back());
    return out;
}

}  // namespace zk::ui::vacuum
