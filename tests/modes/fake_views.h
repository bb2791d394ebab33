/*
 * Implements the view interfaces of the instrument modes by storing what each call passes, so that
 * a test can run a mode without a window and read the result from plain members. The starting
 * values show what a page holds before a reading, and counters tell repeated calls apart. A helper
 * builds the message text the modes are fed with.
 */
#pragma once
// Fake pages for the instrument modes: they record what the mode shows.
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "modes/brake_fluid.h"
#include "modes/dwell_angle.h"
#include "modes/thermometer.h"
#include "modes/throttle_check.h"
#include "modes/voltmeter.h"

namespace zk::modes::fakes {

struct FakeVoltmeterView : VoltmeterView {
    void hideSheetButtons() override { buttonsHidden = true; }
    bool buttonsHidden = false;
    // The counter also notices a move to the value already shown.
    void setNeedle(double v) override { needle = v, ++needleMoves; }
    void setDigits(const QString& t) override { digits = t; }
    double needle = 0;
    int needleMoves = 0;
    QString digits = "---";
};

struct FakeThermometerView : ThermometerView {
    void setValueText(const QString& t) override { value = t; }
    // Copies the text, as a string_view does not keep it alive after the call.
    void setStatusText(std::string_view t) override { status = std::string(t); }
    void plotHistory(const std::array<double, 240>& d) override { curve = d, ++plots; }
    QString value = "---";
    std::string status = "Kein Sensor";
    std::array<double, 240> curve{};
    int plots = 0;
};

struct FakeDwellView : DwellView {
    void setDegreesPerCylinder(const QString& t) override { perCylinder = t; }
    void setDwellAngle(const QString& t) override { angle = t; }
    void setDwellPercent(const QString& t) override { percent = t; }
    QString perCylinder = "---", angle = "---", percent = "---";
};

struct FakeThrottleView : ThrottleView {
    void prepareStart() override { ++starts; }
    void showCurveStyleControls() override { styleShown = true; }
    void clearMotronicTrace() override { ++motronicCleared; }
    void setStatus(ThrottleStatus s) override { status = s; }
    void plotTrace(const std::array<double, SignalTrace::kLength>& v) override { volts = v; }
    int starts = 0;
    bool styleShown = false;
    int motronicCleared = 0;
    // Empty until the mode sets a status, so "not called" differs from every real value.
    std::optional<ThrottleStatus> status;
    std::array<double, SignalTrace::kLength> volts{};
};

struct FakeBrakeView : BrakeView {
    void setGauge(double v) override { gauge = v; }
    void setVerdict(BrakeVerdict v) override { verdict = v; }
    std::optional<double> gauge;
    std::optional<BrakeVerdict> verdict;
};

// "*TAG\nf1\n...\n#*#*"
inline std::string message(const std::string& tag, const std::vector<std::string>& fields) {
    // With no fields the terminator follows the tag directly; {"70"} gives "*M13\n70\n#*#*" for
    // the tag "*M13".
    std::string raw = tag + "\n";
    for (const std::string& f : fields) raw += f + "\n";
    return raw + "#*#*";
}

}  // namespace zk::modes::fakes
