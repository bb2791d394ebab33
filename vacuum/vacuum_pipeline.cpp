/*
 * Takes a received vacuum block through decoding, speed, minimum, intake fault and the shown
 * page's display, then hands a snapshot to the listeners. drawGraph() is the full path:
 * decodeBlock() yields a channel index, or -1 to stop, and runCommonSteps() does the rest;
 * deriveSpeed() is a shorter path without display calls. The channel state is updated in place,
 * while PipelineParts keeps damping, log and counters between blocks. In playback, decoding also
 * shows the differential, so a decoded block then publishes two snapshots if there are listeners.
 */
#include "vacuum/vacuum_pipeline.h"

#include <algorithm>
#include <vector>

#include "vacuum/average_curve.h"
#include "vacuum/block_decoder.h"
#include "vacuum/differential.h"
#include "vacuum/engine_speed.h"
#include "vacuum/gauge_reset.h"
#include "vacuum/intake_fault.h"
#include "vacuum/sync_log.h"

namespace zk::vacuum {
namespace {

// A failing display call ends only the step it is in.
template <typename Step>
void guarded(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

const std::string kZeroReading = "0";

std::int32_t rowMinimum(const ChannelRow& row) {
    return *std::min_element(row.begin(), row.end());
}

}  // namespace

// The pipeline's own state beyond the shared channel state.
class PipelineParts {
  public:
    DampingHistory damping;          // the page's own: it advances only on the damped pages
    DampingHistory snapshotDamping;  // advances on every page, so the snapshot is always damped
    std::array<std::int32_t, kChannels> damped{};  // the snapshot's deviations
    SyncLog log;
    std::function<void(const std::string&)> recordSink;
    std::string logGaugeText{kZeroReading};  // the log page's speed display, kept by RESET_GAUGES
    // Counts blocks with the outcome Discarded, from both drawGraph() and deriveSpeed().
    std::uint64_t discarded = 0;
    int lastSpeed = kNoSpeed;
    int shownSpeed = kNoSpeed;  // the snapshot's speed: none again once the displays show 0
    bool ready = false;         // Label47 shows "READY!"
    bool logged = false;        // the log recorded the block being published
    // Becomes the snapshot's sequence number; it advances only when there are listeners.
    std::uint64_t snapshots = 0;
    std::uint32_t logRuns = 0;
    std::vector<std::function<void(const VacuumSnapshot&)>> listeners;
};

VacuumPipeline::VacuumPipeline(ChannelState& state, VacuumView& view, zk::AppState& flags)
    : state_(state), view_(view), flags_(flags), parts_(std::make_unique<PipelineParts>()) {}

// Defaulted here, where PipelineParts is a complete type, because destroying the owning pointer
// needs its full definition.
VacuumPipeline::~VacuumPipeline() = default;

void VacuumPipeline::setRecordSink(std::function<void(const std::string& line)> sink) {
    parts_->recordSink = std::move(sink);
}

void VacuumPipeline::addSnapshotListener(std::function<void(const VacuumSnapshot&)> listener) {
    // An empty function is dropped here, since calling it later would throw.
    if (listener) parts_->listeners.push_back(std::move(listener));
}

VacuumSnapshot VacuumPipeline::snapshot() const {
    VacuumSnapshot s = snapshotOf(state_, parts_->shownSpeed, parts_->ready);
    s.sequence = parts_->snapshots;
    s.logRun = parts_->logRuns;
    s.logged = parts_->logged;
    for (int j = 0; j < kChannels; ++j) {
        // Just active channels get the damped deviation; the others keep what snapshotOf() set.
        if (s.channels[j].active) s.channels[j].deviation = parts_->damped[j];
    }
    return s;
}

void VacuumPipeline::publishSnapshot() {
    if (parts_->listeners.empty()) return;
    ++parts_->snapshots;
    const VacuumSnapshot s = snapshot();
    // Listeners receive the same snapshot in the order they were added, and one that throws does
    // not keep it from the next.
    for (const auto& listener : parts_->listeners) guarded([&] { listener(s); });
}

std::uint64_t VacuumPipeline::discardedBlocks() const {
    return parts_->discarded;
}

int VacuumPipeline::lastSpeed() const {
    return parts_->lastSpeed;
}

const ChannelState& VacuumPipeline::state() const {
    return state_;
}

void VacuumPipeline::drawGraph(std::string_view receiveText) {
    // Any failure ends this block silently; the state reached so far stays.
    try {
        const int q = decodeBlock(receiveText);
        if (q >= 0) runCommonSteps(q);
    } catch (...) {
    }
    // Placed after the catch so that it also runs when the block failed; otherwise a later
    // snapshot, such as the one from resetGauges(), would still claim a logged block.
    parts_->logged = false;  // only this block's own snapshot was the log's
}

// Updates samples, minimum and speed from a live block without touching view, recording or log.
// The damped deviations stay as showDifferential() last left them.
void VacuumPipeline::deriveSpeed(std::string_view receiveText) {
    if (flags_.playbackActive) return;
    try {
        const LiveBlock block = decodeLiveBlock(receiveText, state_, false);
        if (block.outcome != BlockOutcome::Decoded) {
            ++parts_->discarded;
            return;
        }
        state_.minimum[block.channel] = rowMinimum(state_.samples[block.channel]);
        parts_->lastSpeed = firstChannelSpeed(state_);
        parts_->shownSpeed = parts_->lastSpeed;
        publishSnapshot();
    } catch (...) {
    }
}

// Returns the index of the channel the common steps should run for, or -1 when the block ends
// here.
int VacuumPipeline::decodeBlock(std::string_view text) {
    if (flags_.playbackActive) {
        const TextBlock block = decodeTextBlock(text, state_);
        switch (block.outcome) {
            case BlockOutcome::Discarded:
                ++parts_->discarded;
                return -1;
            case BlockOutcome::EndedEarly:
                // The values read so far stay in the channel state, but nothing is displayed and
                // the block is not counted as discarded.
                return -1;
            case BlockOutcome::NotADigit:
                // Channel 0 was cleared by the decoder, so the common steps still run to show
                // that; activity and differential displays are skipped.
                return 0;
            case BlockOutcome::Decoded:
                // The decoder counts down all four activities, so all four displays are refreshed,
                // not just that of the block's channel.
                for (int k = 0; k < kChannels; ++k) {
                    setChannelActivity(k, state_.activity[k]);
                }
                showDifferential();
                return block.channel;
        }
        return -1;
    }
    // The text line is built only if there is a sink to take it.
    const bool recording = flags_.recordingActive && parts_->recordSink;
    const LiveBlock block = decodeLiveBlock(text, state_, recording);
    if (block.outcome != BlockOutcome::Decoded) {
        ++parts_->discarded;
        return -1;
    }
    // Not guarded: if the sink throws, drawGraph() ends the block before the common steps, with
    // the new samples already stored.
    if (recording) parts_->recordSink(block.recordLine);
    return block.channel;
}

void VacuumPipeline::runCommonSteps(int q) {
    // Searches all channels from 0 upwards, so the speed may come from a channel other than q.
    const int r = firstChannelSpeed(state_);
    parts_->lastSpeed = r;
    parts_->shownSpeed = r;
    const SpeedDisplay speed = speedDisplay(r, flags_.syncLogHold);
    parts_->logGaugeText = speed.logGauge;
    view_.showSpeed(speed.gauge9, speed.gauge8, speed.logGauge);
    // Has to come before intakeFault(), which reads the stored minima and would otherwise use this
    // channel's previous one.
    state_.minimum[q] = rowMinimum(state_.samples[q]);
    view_.showIntakeFault(intakeFault(state_));
    const VacuumPage page = view_.shownPage();
    if (page == VacuumPage::Curves) showCurve(q);
    // Takes logSpeed instead of r: a reading of 5000 or more arrives as -1 and is not logged.
    if (page == VacuumPage::SyncLog && !flags_.syncLogHold) runLogStep(q, speed.logSpeed);
    // Comes last so that the snapshot carries the logged and ready flags the log step has just
    // set.
    publishSnapshot();
}

void VacuumPipeline::showCurve(int q) {
    view_.setCurve(q, state_.samples[q]);
    view_.setPeakBar(q, curvePeak(state_.samples[q]));
    if (view_.averageRequested()) {
        view_.setAverageCurve(averageCurve(state_));
    } else {
        view_.hideAverageCurve();
    }
}

void VacuumPipeline::runLogStep(int q, int r) {
    const SyncLog::Step step = parts_->log.addReading(q, r, state_);
    if (step == SyncLog::Step::Ready) {
        parts_->ready = true;
        // Setting the hold makes runCommonSteps() skip the log step for the following blocks,
        // until startSyncLog() or toggleSyncLogHold() releases it.
        flags_.syncLogHold = true;
        view_.setSyncHold(true);
        view_.setSyncStatus(true);
        return;
    }
    if (step == SyncLog::Step::Recorded) {
        parts_->ready = false;
        parts_->logged = true;
        view_.setSyncStatus(false);
    }
    // Also reached without a speed: the chart is redrawn, while the ready flag and the status
    // display keep their last value.
    view_.drawSyncLog(parts_->log.draw(state_.fixedChannel));
}

// Does all arithmetic before the first guarded display call, so a failing display cannot stop the
// damping or leave the snapshot's deviations behind.
void VacuumPipeline::showDifferential() {
    const DifferentialDisplay d = computeDifferential(state_, view_.shownPage(), parts_->damping);
    updateDampedDeviations(d);
    guarded([&] { view_.setFixedLabel(d.fixedLabel); });
    // Each channel in its own guard: a failing display skips only that channel.
    for (int j = 0; j < kChannels; ++j) {
        guarded([&] {
            if (d.hasRelativeBars) view_.setRelativeBar(j, d.relativeBars[j]);
            if (d.hasErrorBars) view_.setErrorBar(j, d.errorBars[j], d.errorValues[j]);
            if (d.hasNumbers) view_.setChannelNumber(j, d.numbers[j]);
            if (d.hasRoundGauges) view_.setRoundGauge(j, d.roundGauges[j]);
        });
    }
    publishSnapshot();
}

// On the differential and round-gauge pages the snapshot takes the very numbers the page shows
// and follows the page's damping; elsewhere its own damping runs the same arithmetic.
void VacuumPipeline::updateDampedDeviations(const DifferentialDisplay& shown) {
    if (shown.hasErrorBars) {
        // Copied, not pushed a second time, so the snapshot's damping continues from the page's
        // rows when another page is shown.
        parts_->snapshotDamping = parts_->damping;
    }
    // Asks for the differential page whatever is shown, because errorBars is filled only for the
    // damped pages.
    const DifferentialDisplay d =
        shown.hasErrorBars
            ? shown
            : computeDifferential(state_, VacuumPage::Differential, parts_->snapshotDamping);
    for (int j = 0; j < kChannels; ++j) {
        parts_->damped[j] = static_cast<std::int32_t>(d.errorBars[j]);
    }
}

// Sets samples and displays to 0 and publishes the result. Maxima, minima, activities and damping
// rows are kept, so the next differential continues from them.
void VacuumPipeline::resetGauges() {
    guarded([&] { setFixedChannelDisplay(0); });
    resetSamples(state_);
    // One guard around all displays: the first failure skips the remaining ones, but the speed and
    // deviations below are still reset and the snapshot still goes out.
    guarded([&] {
        for (int j = 0; j < kChannels; ++j) {
            view_.setCurve(j, state_.samples[j]);
            view_.setPeakBar(j, 0);
            view_.setChannelNumber(j, kZeroReading);
            view_.setRelativeBar(j, 0);
            view_.setErrorBar(j, 0, 0);
            view_.setRoundGauge(j, 0);
        }
        view_.showIntakeFault(0);
        view_.showSpeed(kZeroReading, kZeroReading, parts_->logGaugeText);
    });
    parts_->shownSpeed = kNoSpeed;
    parts_->damped.fill(0);  // the bars show 0
    publishSnapshot();
}

// Changes the stored fixed channel only in playback; in live operation it affects the display
// alone. A number outside 0 to 4 still appears as label text but leaves the ring as it is.
void VacuumPipeline::setFixedChannelDisplay(int n) {
    if (flags_.playbackActive) state_.fixedChannel = n;
    view_.setFixedLabel(std::to_string(n));
    if (n >= 0 && n <= kChannels) view_.showFixedRing(n);
}

// Replaces all four maxima at once, in index order; the differential display and the log take
// their peaks from here.
void VacuumPipeline::setChannelMaximum(const std::array<std::int32_t, 4>& values) {
    state_.maximum = values;
}

// Publishes no snapshot, unlike showAllOff(), so listeners see the missing speed with the next
// one. lastSpeed() keeps returning the last reading.
void VacuumPipeline::resetSpeedDisplays() {
    parts_->shownSpeed = kNoSpeed;
    parts_->logGaugeText = kZeroReading;
    view_.showSpeed(kZeroReading, kZeroReading, kZeroReading);
    view_.showIntakeFault(0);
}

// Leaves the intake-fault gauge and the channel activities alone; what changes for listeners is
// the speed.
void VacuumPipeline::showAllOff() {
    parts_->shownSpeed = kNoSpeed;
    parts_->logGaugeText = kZeroReading;
    view_.showSpeed(kZeroReading, kZeroReading, kZeroReading);
    publishSnapshot();
}

// Stores zero and negative values as 0, so inactive has a single form. A channel outside 0..3 is
// ignored.
void VacuumPipeline::setChannelActivity(int channel, std::int32_t value) {
    if (channel < 0 || channel >= kChannels) return;
    const bool on = value > 0;
    state_.activity[channel] = on ? value : 0;
    view_.setChannelActive(channel, on);
}

// Empties the tables and the chart points; the hold flag and the speed history stay as they are.
void VacuumPipeline::clearSyncLog() {
    parts_->ready = false;
    parts_->log.clear();
    view_.clearSyncLogPoints();
}

void VacuumPipeline::startSyncLog() {
    // Counted before the snapshot below, so listeners can tell the new run from the old one by its
    // number.
    ++parts_->logRuns;
    clearSyncLog();
    flags_.syncLogHold = false;
    view_.setSyncHold(false);
    publishSnapshot();
}

void VacuumPipeline::toggleSyncLogHold() {
    flags_.syncLogHold = !flags_.syncLogHold;
    // Releasing the hold forgets the earlier speeds; the next reading then has nothing to be
    // compared with and cannot end the run at once.
    if (!flags_.syncLogHold) parts_->log.clearSpeedHistory();
    view_.setSyncHold(flags_.syncLogHold);
}

}  // namespace zk::vacuum
