#pragma once
// The tester's own display: four personalisation lines, brightness, contrast, curve style and
// polarity. The settings live in the tester; the program shows what the tester last reported
// ("*PERSO", "*M09", "*M09_1") and sends the user's changes ("PERS ", "SET ").
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/message.h"

namespace zk::modes {

inline constexpr int kDisplayMinimum = 30;  // brightness and contrast sliders
inline constexpr int kDisplayMaximum = 250;
inline constexpr int kPacingMs = 20;  // a slider's changes go out at most every 20 ms

// A personalisation line as the tester reports it, without its trailing blanks and control
// characters (the tester pads with 0x0E).
std::string trimLine(std::string_view text);

// The four "PERS 5 " .. "PERS 8 " commands for the typed lines, in order.
std::array<std::string, 4> personalisationCommands(const std::array<std::string, 4>& lines);

// Tool tip of a brightness or contrast slider: position × 100 / 255 cut, then " %".
std::string percentText(int position);

// One slider's pacing: the first change starts a 20 ms one-shot timer, further changes while it
// runs are taken by the same tick, which sends the position reached by then.
class PacedSetting {
  public:
    using Command = std::string (*)(int value);
    explicit PacedSetting(Command command) : command_(command) {}

    // True when the timer has to be started now (it was not running).
    bool changed();
    // The timer's tick: the one command with the position at this moment.
    std::string tick(int position);
    bool pending() const { return pending_; }

  private:
    Command command_;
    bool pending_ = false;
};

// What the setup controller shows: the page setup and the info page's four lines.
class SetupView {
  public:
    virtual ~SetupView() = default;
    // CheckBox10 and the visibility of the four text fields Edit2..Edit5.
    virtual void setPersonalised(bool on) = 0;
    // Text field of line 1..4 and, from that field, its info page caption.
    virtual void setLine(int line, std::string_view text) = 0;
    // Slider positions; a position that differs from the old one counts as the user's change.
    virtual void setBrightness(int position) = 0;  // JvTrackBar2
    virtual void setContrast(int position) = 0;    // JvTrackBar3
    // JvLED6 "Linie" on and JvLED7 "Punkte" off for lines, the reverse for dots.
    virtual void setLineStyle(bool lines) = 0;
    // JvLED9 "invers" on and JvLED8 "normal" off for inverse, the reverse for normal.
    virtual void setInverse(bool inverse) = 0;
};

class SetupController {
  public:
    explicit SetupController(SetupView& view) : view_(view) {}

    void onPerso(const Message& m);        // "*PERSO"
    void onSettings(const Message& m);     // "*M09", before its page is shown
    void onStyleReport(const Message& m);  // "*M09_1", before its page is shown

  private:
    SetupView& view_;
};

}  // namespace zk::modes
