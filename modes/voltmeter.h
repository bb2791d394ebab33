#pragma once
// The voltmeter: "*M07" carries one voltage count. The needle follows every reading; the digits
// change only on every 11th, so they stay readable while the needle moves.
#include <QString>

#include "protocol/message.h"

namespace zk::modes {

class VoltmeterView {
  public:
    virtual ~VoltmeterView() = default;
    // The side sheet without "Hilfe", "Ausdruck" and "ABS Technik".
    virtual void hideSheetButtons() = 0;
    virtual void setNeedle(double volts) = 0;              // Meter1
    virtual void setDigits(const QString& valueText) = 0;  // Series11's value text
};

class Voltmeter {
  public:
    static constexpr double kNeedleVoltsPerCount = 0.027075195;
    static constexpr double kDigitVoltsPerCount = 0.0267;

    explicit Voltmeter(VoltmeterView& view) : view_(view) {}

    // VoltmeterTextCounter := 0 (when the window is shown).
    void resetTextCounter() { text_counter_ = 0; }
    int textCounter() const { return text_counter_; }

    // "*M07": f1 is the count; an invalid count changes only the side sheet's buttons.
    void onM07(const zk::Message& m);
    // One reading: the needle always, the digits when the counter wraps to 0.
    void reading(int count);

    // "13,35 V" for 500 counts: two decimals and the user's decimal separator.
    static QString digitsText(int count);

  private:
    VoltmeterView& view_;
    int text_counter_ = 0;
};

}  // namespace zk::modes
