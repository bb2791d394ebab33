/*
 * Ties one run of the guide to the vacuum pipeline: while steps_ holds a value, each snapshot goes
 * through feed() to the listener.
 */
#include "ui/guide/guide_run.h"

#include "vacuum/vacuum_pipeline.h"

namespace zk::ui::guide {

GuideRun::GuideRun(zk::vacuum::VacuumPipeline& pipeline, QObject* parent)
    : QObject(parent), pipeline_(pipeline) {
    elapsed_.start();
    clock_ = [this] { return zk::guide::Millis(elapsed_.elapsed()); };
    pipeline.addSnapshotListener([this](const zk::vacuum::VacuumSnapshot& s) {
        if (steps_) feed(s);
    });
}

void GuideRun::start(const zk::guide::ScrewLayout& layout) {
    steps_.emplace(layout);
    // The listener therefore hears the first status before start() returns.
    feed(pipeline_.snapshot());
}

void GuideRun::stop() {
    steps_.reset();
}

// The pointer leads into steps_, so stop() or a new start() ends its life.
const zk::guide::GuideStatus* GuideRun::status() const {
    return steps_ ? &steps_->status() : nullptr;
}

const zk::guide::ScrewLayout* GuideRun::layout() const {
    return steps_ ? &steps_->layout() : nullptr;
}

// Callers make sure that steps_ is set.
void GuideRun::feed(const zk::vacuum::VacuumSnapshot& snapshot) {
    const zk::guide::GuideStatus& status = steps_->update(snapshot, clock_());
    if (listener_) listener_(status, steps_->layout(), snapshot);
}

}  // namespace zk::ui::guide
