#pragma once
// The brake-fluid test: "*M13" carries a test value 0 to 100. The gauge shows it (150 stops at
// 100) and the verdict caption says what it means: up to 35 good, 36 to 64 watch, 65 and up
// replace.
#include "protocol/message.h"

namespace zk::modes {

enum class BrakeVerdict {
    Good,     // Label73's text on light green (170, 255, 174)
    Watch,    // Label74's text on orange (255, 128, 64)
    Replace,  // Label75's text on light red (255, 217, 218)
};

BrakeVerdict brakeVerdict(int value);

class BrakeView {
  public:
    virtual ~BrakeView() = default;
    virtual void setGauge(double value) = 0;  // Series13
    virtual void setVerdict(BrakeVerdict verdict) = 0;
};

class BrakeFluid {
  public:
    static constexpr int kGaugeMaximum = 100;

    explicit BrakeFluid(BrakeView& view) : view_(view) {}

    // A value that is missing or not a number is a broken message, not a reading: gauge and
    // verdict keep what the last good reading showed.
    void onM13(const zk::Message& m);

  private:
    BrakeView& view_;
};

}  // namespace zk::modes
