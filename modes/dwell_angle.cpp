/*
 * Checks an ignition message, averages its durations and shows the dwell as angle and percentage.
 */
#include "modes/dwell_angle.h"

#include <algorithm>

#include "modes/short_number.h"
#include "protocol/number.h"

namespace zk::modes {

std::optional<DwellReading> dwellReading(const zk::Message& m) {
    if (m.fieldCount() != 9 || m.field(7) != "0") return std::nullopt;
    long long sums[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const zk::Number n = zk::toNumber(m.field(static_cast<std::size_t>(i + 1)));
        if (!n.valid || n.value < 1) return std::nullopt;
        // Fields 1 to 3 add up in sums[0], fields 4 to 6 in sums[1].
        sums[i / 3] += n.value;
    }
    return DwellReading{sums[0] / 3, sums[1] / 3};
}

void DwellAngle::setCylinderCount(int count) {
    // The lower limit keeps the division by cylinders_ in onM10 away from zero.
    cylinders_ = std::clamp(count, 1, 6);
}

void DwellAngle::onM10(const zk::Message& m) {
    const std::optional<DwellReading> r = dwellReading(m);
    if (!r) return;
    // Both averages are at least 1, so t is never zero. With 4 cylinders, a 3 and b 2, the gauges
    // get 90, 54 and 60.
    const double t = static_cast<double>(r->a + r->b);
    const double perCylinder = 360.0 / cylinders_;
    view_.setDegreesPerCylinder(shortNumber(perCylinder) + " '");
    view_.setDwellAngle(shortNumber(r->a * perCylinder / t) + " '");
    view_.setDwellPercent(shortNumber(100.0 / t * r->a) + " %");
    SET_WINKEL(cylinders_, r->a, r->b);
}

}  // namespace zk::modes
