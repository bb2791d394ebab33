/*
 * Averages the vacuum deviations on both sides of a screw, subtracts them and turns such a
 * difference into the key of a hint. differenceOf calls meanOf for each side and gives up at the
 * first channel that is off; its mbar can then go to directionOf, whose answer directionTextKey
 * maps to a text. No state is kept between calls.
 */
#include "guide/screw_difference.h"

#include <cmath>

namespace zk::guide {
namespace {

// Mean deviation of the set's cylinders; false when one of them is off (its number in off).
bool meanOf(CylinderSet set, const vacuum::VacuumSnapshot& snapshot, double& mean, int& off) {
    double sum = 0.0;
    int n = 0;
    for (const int c : set.list()) {
        const vacuum::ChannelSnapshot& channel = snapshot.channels[static_cast<std::size_t>(c - 1)];
        if (!channel.active) {
            off = c;
            return false;
        }
        sum += channel.deviation;
        ++n;
    }
    // An empty set has no mean, and dividing by n would give NaN. off stays untouched here.
    if (n == 0) return false;
    mean = sum / n;
    return true;
}

}  // namespace

ScrewDifference differenceOf(const Screw& screw, const vacuum::VacuumSnapshot& snapshot) {
    ScrewDifference d;
    double side = 0.0, against = 0.0;
    if (!meanOf(screw.side, snapshot, side, d.switchedOff)) return d;
    if (!meanOf(screw.against, snapshot, against, d.switchedOff)) return d;
    d.measurable = true;
    d.mbar = side - against;
    return d;
}

bool withinTolerance(double mbar, int toleranceMbar) {
    return std::fabs(mbar) <= toleranceMbar;
}

Direction directionOf(double mbar, int toleranceMbar) {
    // The limit itself still holds: with a tolerance of 10, 10.0 gives Hold, 10.1 Lower and -10.1
    // Raise.
    if (withinTolerance(mbar, toleranceMbar)) return Direction::Hold;
    return mbar > 0 ? Direction::Lower : Direction::Raise;
}

const char* directionTextKey(Direction direction) {
    switch (direction) {
        case Direction::Lower:
            return "msgGuideLower";
        case Direction::Raise:
            return "msgGuideRaise";
        case Direction::Hold:
            break;
    }
    return "msgGuideHold";
}

}  // namespace zk::guide
