#pragma once
// The adjusting screws a kept state carries when the engine's screw layout was known: each screw
// (its name and sides) with its difference at that moment, and their JSON form in the journal:
//   "screws":[{"name":"A","cylinders":[1],"against":[2],"difference":-1.5},...]
// The sides are written as the vehicle's "Screws.json" writes them, so a reader of the journal
// sees the same layout.
#include <QJsonArray>
#include <QJsonValue>
#include <optional>
#include <vector>

#include "guide/screw_layout.h"

namespace zk::history {

struct KeptScrew {
    zk::guide::Screw screw;
    std::optional<double> mbar;  // side minus against; none when a channel it names was off
    friend bool operator==(const KeptScrew&, const KeptScrew&) = default;
};

// The layout the screws were kept with (preset Custom: the screws are what counts).
zk::guide::ScrewLayout layoutOf(const std::vector<KeptScrew>& screws);

QJsonArray toJson(const std::vector<KeptScrew>& screws);
// The screws of a kept state. None when the value is not a list of screws that makes a sound
// layout (a damaged screw would misname the rest); a difference that is not a number reads as
// not measured. Never more than the layout allows.
std::vector<KeptScrew> keptScrewsFrom(const QJsonValue& value);

}  // namespace zk::history
