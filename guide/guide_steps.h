#pragma once
// The guide through a screw layout, as a pure state machine: fed with every vacuum snapshot and
// the time it came, it names the screw to turn now. A screw is set when its difference has
// stayed within the tolerance at the current engine speed for two seconds; the guide then moves
// on in guide order. When a later screw pushes a set one out, the guide goes back to it. The
// guide is done only when every screw that can be measured has been within in every snapshot of
// the last two seconds; a set screw that left the tolerance in that time is turned again. A set
// screw counts as pushed out only once it has stayed outside the tolerance for half a second
// without a break, so noise at the edge neither sends the guide back nor makes "done" flicker. A
// screw naming a switched-off channel is reported and skipped, and is no longer set: when its
// channel comes back it is measured anew. With no channel on at all the guide waits.
#include <chrono>
#include <optional>
#include <vector>

#include "guide/screw_difference.h"
#include "guide/screw_layout.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::guide {

using Millis = std::chrono::milliseconds;  // on any steady clock
inline constexpr Millis kSettleTime{2000};
// How long a set screw may stay outside the tolerance before it is no longer set.
inline constexpr Millis kLeaveHold{500};

enum class GuidePhase {
    WaitingForChannels,  // no channel is on
    NothingMeasurable,   // channels are on, but every screw names one that is off
    Adjusting,           // a screw is to be set: current
    Done,                // every measurable screw is set
};

// What this update changed, for the tone's cue and the remote view.
enum class GuideEvent {
    None,
    MovedOn,
    WentBack,       // to a set screw that left the tolerance
    MeasuredAgain,  // to a screw skipped while a channel it needs was off
    Finished,
};

struct ScrewStep {
    int screw = -1;  // index into the layout's screws
    ScrewDifference difference;
    Direction direction = Direction::Hold;
    bool set = false;  // within the tolerance for kSettleTime, and not out for kLeaveHold since
    Millis within{0};  // how long it has been within the tolerance without a break; 0 when out
};

struct GuideStatus {
    GuidePhase phase = GuidePhase::WaitingForChannels;
    int current = -1;  // index into the layout's screws while Adjusting, else -1
    int toleranceMbar = vacuum::kToleranceWithoutSpeed;
    std::vector<ScrewStep> steps;  // in guide order
    GuideEvent event = GuideEvent::None;
};

class GuideSteps {
  public:
    explicit GuideSteps(ScrewLayout layout);

    // Takes the next snapshot; `now` never runs backwards (if it does, the timing starts over).
    const GuideStatus& update(const vacuum::VacuumSnapshot& snapshot, Millis now);
    const GuideStatus& status() const { return status_; }
    const ScrewLayout& layout() const { return layout_; }

  private:
    void measure(const vacuum::VacuumSnapshot& snapshot, Millis now);
    void chooseCurrent(bool wasDone);
    GuideEvent eventAfter(GuidePhase before, int positionBefore,
                          const std::vector<bool>& setBefore) const;
    int position() const;  // of the current screw in guide order; steps.size() when done
    void forgetTiming();

    ScrewLayout layout_;
    std::vector<std::optional<Millis>> withinSince_;  // per step
    std::vector<std::optional<Millis>> outSince_;     // per step: outside since, while measured
    std::optional<Millis> last_;
    GuideStatus status_;
};

}  // namespace zk::guide
