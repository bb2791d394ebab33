#pragma once
// The adjusting screws of a visit as the report lists them: each screw of the visit's layout with
// its difference before and after and whether it lies within the tolerance.
#include <optional>
#include <vector>

#include "guide/screw_layout.h"
#include "history/visit.h"

namespace zk::history {

struct ScrewRow {
    zk::guide::Screw screw;
    std::optional<double> before;      // mbar; none: no "before", or a channel it names was off
    std::optional<double> after;       // mbar; none: no "after", or a channel it names was off
    std::optional<bool> withinBefore;  // within the "before"'s tolerance either way
    std::optional<bool> withinAfter;   // within the "after"'s tolerance either way
};

// The screws of the layout the visit's "after" was kept with (else its "before"'s), in the
// layout's order. A state kept with another layout or none is measured from its own channels
// with this one; a state's own differences are taken as kept. Empty when neither knows a layout.
std::vector<ScrewRow> screwRowsOf(const Visit& visit);

}  // namespace zk::history
