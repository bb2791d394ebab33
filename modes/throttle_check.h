#pragma once
// The throttle-potentiometer check: "*M06" starts it, every "*M600" brings one voltage count.
// The trace (shared SignalTrace) shows the counts in volts, newest at the left; the status bar
// turns lime as soon as one of the last four counts lies below 150 and red while none does.
#include <array>

#include "modes/signal_trace.h"
#include "protocol/message.h"

namespace zk::modes {

enum class ThrottleStatus {
    High,  // red bar, Label66: every slot of ThrottleRing at 150 or more
    Low,   // lime bar, Label29: a recent count below 150
};

class ThrottleView {
  public:
    virtual ~ThrottleView() = default;
    // "*M06": the side sheet for the start page ("Hilfe" only, no colour selector), the curve
    // style of Series15 from ColSel1 and SpinEdit6, SpinEdit6 hidden.
    virtual void prepareStart() = 0;
    // "*M600": colour and width selectors shown.
    virtual void showCurveStyleControls() = 0;
    // The Motronic trace's 800 points to 0 and its fault list Memo7 cleared.
    virtual void clearMotronicTrace() = 0;
    virtual void setStatus(ThrottleStatus status) = 0;
    // Series15 points 0 to 799 in volts, then redraw.
    virtual void plotTrace(const std::array<double, SignalTrace::kLength>& volts) = 0;
};

class ThrottleCheck {
  public:
    static constexpr int kSlots = 10;
    static constexpr int kCycledSlots = 4;
    static constexpr int kStartValue = 500;
    static constexpr int kThreshold = 150;
    static constexpr double kVoltsPerCount = 0.027075195;

    ThrottleCheck(ThrottleView& view, SignalTrace& trace) : view_(view), trace_(trace) {}

    void onM06();
    void onM600(const zk::Message& m);

    // ThrottleRing.
    const std::array<int, kSlots>& ring() const { return ring_; }
    int ringIndex() const { return index_; }

  private:
    ThrottleView& view_;
    SignalTrace& trace_;
    std::array<int, kSlots> ring_{};
    int index_ = 0;
};

}  // namespace zk::modes
