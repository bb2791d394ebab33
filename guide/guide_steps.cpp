#include "guide/guide_steps.h"

#include <algorithm>
#include <utility>

namespace zk::guide {

GuideSteps::GuideSteps(ScrewLayout layout) : layout_(std::move(layout)) {
    for (const int index : guideOrder(layout_)) status_.steps.push_back({index, {}, {}, false, {}});
    withinSince_.resize(status_.steps.size());
    outSince_.resize(status_.steps.size());
}

void GuideSteps::forgetTiming() {
    std::fill(withinSince_.begin(), withinSince_.end(), std::nullopt);
    std::fill(outSince_.begin(), outSince_.end(), std::nullopt);
    for (ScrewStep& step : status_.steps) step.set = false;
}

int GuideSteps::position() const {
    if (status_.phase == GuidePhase::Done) return static_cast<int>(status_.steps.size());
    for (std::size_t i = 0; i < status_.steps.size(); ++i)
        if (status_.steps[i].screw == status_.current) return static_cast<int>(i);
    return -1;
}

void GuideSteps::measure(const vacuum::VacuumSnapshot& snapshot, Millis now) {
    status_.toleranceMbar = snapshot.toleranceMbar;
    for (std::size_t i = 0; i < status_.steps.size(); ++i) {
        ScrewStep& step = status_.steps[i];
        step.difference =
            differenceOf(layout_.screws[static_cast<std::size_t>(step.screw)], snapshot);
        step.direction = directionOf(step.difference.mbar, snapshot.toleranceMbar);
        if (!step.difference.measurable) {
            withinSince_[i].reset();
            outSince_[i].reset();
            step.set = false;  // a channel it needs went off
        } else if (!withinTolerance(step.difference.mbar, snapshot.toleranceMbar)) {
            withinSince_[i].reset();
            if (!outSince_[i]) outSince_[i] = now;
            if (now - *outSince_[i] >= kLeaveHold) step.set = false;  // pushed out
        } else {
            outSince_[i].reset();
            if (!withinSince_[i]) withinSince_[i] = now;
        }
        step.within = withinSince_[i] ? now - *withinSince_[i] : Millis{0};
    }
}

void GuideSteps::chooseCurrent(bool wasDone) {
    // In guide order: set each screw that has stayed within long enough, up to the first that
    // has not; that one is to be turned now.
    for (std::size_t i = 0; i < status_.steps.size() && status_.current < 0; ++i) {
        ScrewStep& step = status_.steps[i];
        if (!step.difference.measurable || step.set) continue;
        if (step.within >= kSettleTime)
            step.set = true;
        else
            status_.current = step.screw;
    }
    // "Done" needs every measurable screw within in every snapshot of the last two seconds: a set
    // screw that left the tolerance in that time, however briefly, is turned again.
    if (status_.current >= 0 || wasDone) return;
    for (ScrewStep& step : status_.steps)
        if (step.difference.measurable && step.within < kSettleTime) {
            step.set = false;
            status_.current = step.screw;
            return;
        }
}

GuideEvent GuideSteps::eventAfter(GuidePhase before, int positionBefore,
                                  const std::vector<bool>& setBefore) const {
    const bool wasGuiding = before == GuidePhase::Adjusting || before == GuidePhase::Done;
    const int positionNow = position();
    if (status_.phase == GuidePhase::Done && before != GuidePhase::Done)
        return GuideEvent::Finished;
    if (!wasGuiding || positionNow == positionBefore) return GuideEvent::None;
    if (positionNow > positionBefore) return GuideEvent::MovedOn;
    // Back to a screw that was set and left the tolerance, or to one skipped while a channel it
    // needs was off, which was not set then.
    return setBefore[static_cast<std::size_t>(positionNow)] ? GuideEvent::WentBack
                                                            : GuideEvent::MeasuredAgain;
}

const GuideStatus& GuideSteps::update(const vacuum::VacuumSnapshot& snapshot, Millis now) {
    if (last_ && now < *last_) forgetTiming();
    last_ = now;
    const GuidePhase before = status_.phase;
    const int positionBefore = position();
    std::vector<bool> setBefore;
    for (const ScrewStep& step : status_.steps) setBefore.push_back(step.set);
    status_.event = GuideEvent::None;
    status_.current = -1;
    measure(snapshot, now);

    const bool anyMeasurable =
        std::any_of(status_.steps.begin(), status_.steps.end(),
                    [](const ScrewStep& s) { return s.difference.measurable; });
    if (snapshot.activeCount() == 0 || !anyMeasurable) {
        status_.phase = snapshot.activeCount() == 0 ? GuidePhase::WaitingForChannels
                                                    : GuidePhase::NothingMeasurable;
        return status_;
    }
    chooseCurrent(before == GuidePhase::Done);
    status_.phase = status_.current < 0 ? GuidePhase::Done : GuidePhase::Adjusting;
    status_.event = eventAfter(before, positionBefore, setBefore);
    return status_;
}

}  // namespace zk::guide
