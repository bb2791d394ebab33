/*
 * Turns sweep and settings messages into calls on the scope view, and user choices into commands.
 * A sweep passes through timebase, samples, range and peak in that order, since the axis labels
 * need the period and both maxima need the full scale. That full scale is kept between sweeps, so
 * a sweep without a known range is drawn against the last known one. Settings reports also end in
 * a trigger command back to the tester.
 */
#include "modes/scope.h"

#include <QLocale>
#include <algorithm>

#include "modes/short_number.h"
#include "protocol/binary.h"
#include "protocol/commands.h"
#include "protocol/number.h"

namespace zk::modes {
namespace {

// In voltage counts: one step times kVoltsPerCount is about 4 V, which matches the 4 V spacing of
// the captions in kRanges.
constexpr double kFullScalePerRangeStep = 147.72459016393444;

std::optional<int> numberIn(std::string_view field) {
    const Number n = toNumber(field);
    return n.valid ? std::optional<int>(n.value) : std::nullopt;
}

}  // namespace

const Timebase* timebaseOf(int code) {
    for (const Timebase& t : kTimebases)
        if (t.code == code) return &t;
    return nullptr;
}

const Range* rangeOf(int code) {
    for (const Range& r : kRanges)
        if (r.code == code) return &r;
    return nullptr;
}

double rangeFullScale(int code) {
    return code * kFullScalePerRangeStep;
}

// The result is as long as the samples really present, which can be fewer than count.
std::vector<SweepPoint> decodeSweep(const Message& m, int count, int msPerDivision) {
    const SweepSamples samples = readSweepSamples(m, count);
    std::vector<SweepPoint> points(samples.values.size());
    for (std::size_t j = 0; j < points.size(); ++j) {
        points[j].volts = samples.values[j] * kVoltsPerCount;
        // Labels count whole divisions: at 10 ms per division, sample 48 is division 2 and reads
        // "20".
        if (j % kSamplesPerDivision == 0)
            points[j].label =
                std::to_string(static_cast<long long>(j / kSamplesPerDivision) * msPerDivision);
    }
    return points;
}

QString peakText(double volts, const QLocale& locale) {
    // Rounded to two decimals as the voltmeter's digits are: 886 counts (23.9886 V) read 23.99.
    return fixedNumber(volts, 2, locale.decimalPoint()) + QStringLiteral("V");
}

void ScopeController::onSweep(const Message& m) {
    // Stays 0 when the timebase is missing or unknown; every division label then reads "0".
    int period = 0;
    if (const auto code = numberIn(m.field(1))) {
        const Timebase* t = timebaseOf(*code);
        view_.setTimebaseKnown(t != nullptr);
        if (t) {
            view_.setTimebaseCaption(t->caption);
            period = t->msPerDivision;
        }
    }
    const auto count = numberIn(m.field(3));
    if (!count) return;  // curve, range and axis stay as they were

    const std::vector<SweepPoint> points = decodeSweep(m, *count, period);
    view_.setCurve(points);
    if (const auto code = numberIn(m.field(2))) {
        const Range* r = rangeOf(*code);
        view_.setRangeCaption(r ? r->caption : std::string_view("---"));
        // A range the program does not know keeps the previous full scale.
        if (r) full_scale_ = rangeFullScale(r->code);
    }
    if (full_scale_) view_.setVoltsMaximum(*full_scale_ * kVoltsPerCount);
    // The first sample seeds the maximum. An empty sweep keeps 0 and shows as zero volts.
    double peak = 0;
    for (std::size_t j = 0; j < points.size(); ++j)
        peak = j == 0 ? points[j].volts : std::max(peak, points[j].volts);
    view_.setPeak(peakText(peak, QLocale()));
    // The cast cuts the fraction: range 1 gives 147, range 6 gives 886.
    if (full_scale_) view_.setLevelMaximum(static_cast<int>(*full_scale_));
}

void ScopeController::onSettings(const Message& m) {
    if (const auto level = numberIn(m.field(1))) {
        // The maximum grows first, so that the reported position lies within the slider's range
        // when it is set.
        if (*level > view_.levelMaximum()) view_.setLevelMaximum(*level);
        view_.setLevelPosition(*level);  // comes in as the position itself, not mirrored
    }
    const bool automatic = m.field(2) == "1";
    view_.setTriggerAuto(automatic);
    view_.setSlopeRising(m.field(3) == "1");
    if (const auto tuning = numberIn(m.field(4))) {
        if (*tuning > view_.tuningMaximum()) view_.setTuningMaximum(*tuning);
        // Mirrored against the maximum just settled: with maximum 100, a tuning of 30 goes to
        // position 70. A value that raised the maximum lands at 0.
        view_.setTuningPosition(view_.tuningMaximum() - *tuning);
    }
    setTrigger(automatic);
}

void ScopeController::setTrigger(bool automatic) {
    send_(cmd::triggerAuto(automatic));
    view_.showManualTrigger(!automatic);
}

// With maximum 147, position 100 sends 47 and the top position sends 0.
std::string triggerLevelCommand(int maximum, int position) {
    return cmd::triggerLevel(maximum - position);
}

std::string timing3Command(int maximum, int position) {
    return cmd::timing3(maximum - position);
}

}  // namespace zk::modes
