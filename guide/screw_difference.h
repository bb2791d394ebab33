#pragma once
// What a screw has to set, read from a vacuum snapshot: the mean vacuum of its cylinders minus
// the mean of the cylinders it is set against. The means are taken over the damped deviations
// the differential page shows, so the guide's numbers are the screen's; the reference they are
// measured from cancels out of the difference.
#include "guide/screw_layout.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::guide {

struct ScrewDifference {
    bool measurable = false;  // every cylinder the screw names has its channel on
    int switchedOff = 0;      // the first cylinder whose channel is off (1..4), 0 when measurable
    double mbar = 0.0;        // side minus against; 0 when not measurable
};

ScrewDifference differenceOf(const Screw& screw, const vacuum::VacuumSnapshot& snapshot);

// Which way the difference must go to come within the tolerance (either way).
enum class Direction {
    Hold,   // within the tolerance: leave the screw
    Lower,  // the screw's cylinders pull too much vacuum against the others
    Raise,  // they pull too little
};

Direction directionOf(double mbar, int toleranceMbar);
bool withinTolerance(double mbar, int toleranceMbar);

// The language files' key of the words for a direction ("msgGuideLower" ...).
const char* directionTextKey(Direction direction);

}  // namespace zk::guide
