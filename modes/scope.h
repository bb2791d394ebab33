#pragma once
// The oscilloscope. The tester samples, triggers and picks the range; the program draws each
// sweep ("*M08"), follows the tester's settings report ("*SETOSZI") and its STB value ("*STB"),
// and sends the user's timebase and trigger choices.
#include <QLocale>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/message.h"

namespace zk::modes {

inline constexpr double kVoltsPerCount = 0.027075195;
inline constexpr int kScopeSamplesShown = 240;  // the time axis runs 0 to 240
inline constexpr int kSamplesPerDivision = 24;

struct Timebase {
    int code;                  // "OST n"
    std::string_view button;   // caption of its button
    std::string_view caption;  // Label59
    int msPerDivision;
};
inline constexpr std::array<Timebase, 5> kTimebases{{
    {1, "5", "5 ms", 5},
    {2, "10", "10 ms", 10},
    {3, "20", "20 ms", 20},
    {4, "40", "40 ms", 40},
    {5, "80", "80 ms", 80},
}};
const Timebase* timebaseOf(int code);

struct Range {
    int code;
    std::string_view caption;  // Label9
};
inline constexpr std::array<Range, 6> kRanges{{
    {1, "4V"},
    {2, "8V"},
    {3, "12V"},
    {4, "16V"},
    {5, "20V"},
    {6, "24V"},
}};
const Range* rangeOf(int code);
// Full scale of range 1..6 in voltage counts: the code times 147.72459016393444.
double rangeFullScale(int code);

struct SweepPoint {
    double volts = 0;
    std::string label;  // "0" at the start, then the time in ms every 24 samples, else empty
};

// Up to `count` samples from their byte offset (two bytes each, high byte first). Never reads
// past the message: a short message gives the samples that are complete.
std::vector<SweepPoint> decodeSweep(const Message& m, int count, int msPerDivision);

// "23.99V": the volts rounded to two decimals (halves away from zero) with the locale's decimal
// separator.
QString peakText(double volts, const QLocale& locale);

// The two sliders inside the chart go out mirrored (maximum - position): the tester counts from
// the other end. "*SETOSZI" brings the trigger level back unmirrored, the tuning value mirrored.
std::string triggerLevelCommand(int maximum, int position);  // "TRI 1 v"
std::string timing3Command(int maximum, int position);       // "TIM 3 v"

// What the scope controller shows: the page Oszi and its side sheet TabSheet7.
class ScopeView {
  public:
    virtual ~ScopeView() = default;
    virtual void setTimebaseCaption(std::string_view caption) = 0;  // Label59
    // Label6 under the time axis: "Timebase" for a code the program does not know.
    virtual void setTimebaseKnown(bool known) = 0;
    virtual void setCurve(const std::vector<SweepPoint>& points) = 0;  // FastLineSeries2
    virtual void setRangeCaption(std::string_view caption) = 0;        // Label9
    virtual void setVoltsMaximum(double volts) = 0;                    // Chart5 vertical axis
    virtual void setPeak(const QString& text) = 0;                     // Label94

    // Trigger-level slider JvTrackBar1 (minimum 1).
    virtual int levelMaximum() const = 0;
    virtual void setLevelMaximum(int maximum) = 0;
    virtual void setLevelPosition(int position) = 0;
    virtual void setTriggerAuto(bool on) = 0;      // CheckBox9
    virtual void setSlopeRising(bool rising) = 0;  // RadioButton1 / RadioButton2
    // The level slider, its caption Label30 and both slope buttons.
    virtual void showManualTrigger(bool shown) = 0;

    // Hidden tuning slider JvTrackBar5.
    virtual int tuningMaximum() const = 0;
    virtual void setTuningMaximum(int maximum) = 0;
    virtual void setTuningPosition(int position) = 0;

    virtual void setStb(std::string_view value) = 0;  // Label96
};

class ScopeController {
  public:
    using Send = std::function<void(std::string_view command)>;
    ScopeController(ScopeView& view, Send send) : view_(view), send_(std::move(send)) {}

    // "*M08", after the switch to its page.
    void onSweep(const Message& m);
    // "*SETOSZI".
    void onSettings(const Message& m);
    // "*STB".
    void onStb(const Message& m) { view_.setStb(m.field(1)); }

    // SET_TRIGGER: tells the tester automatic or manual trigger and shows the manual controls
    // exactly when the trigger is manual.
    void setTrigger(bool automatic);

    // The full scale of the last sweep with a known range, in counts.
    std::optional<double> fullScale() const { return full_scale_; }

  private:
    ScopeView& view_;
    Send send_;
    std::optional<double> full_scale_;
};

}  // namespace zk::modes
