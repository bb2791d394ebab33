/*
 * Moves the tester's display settings between messages, view and commands. Reports go straight to
 * the view and nothing is stored here, so a missing or invalid value leaves the shown one alone.
 * PacedSetting works apart from that: its owner runs the timer, calls changed() on each slider
 * move and tick() when the time is up.
 */
#include "modes/setup.h"

#include "protocol/commands.h"
#include "protocol/number.h"

namespace zk::modes {

std::string trimLine(std::string_view text) {
    // The unsigned cast matters: where char is signed, bytes from 0x80 up would be negative and
    // get trimmed as if they were blanks.
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    std::string line(text.substr(0, end));
    // The tester sends a blank inside a line as 0x0E, as it is stored; it reads as a blank.
    for (char& c : line)
        if (c == cmd::kPersBlank) c = ' ';
    return line;
}

std::array<std::string, 4> personalisationCommands(const std::array<std::string, 4>& lines) {
    std::array<std::string, 4> commands;
    for (int k = 1; k <= 4; ++k) commands[k - 1] = cmd::persLine(k, lines[k - 1]);
    return commands;
}

// Integer division cuts: position 128 gives 12800 / 255 = "50 %", and 250 gives "98 %".
std::string percentText(int position) {
    return std::to_string(position * 100 / 255) + " %";
}

bool PacedSetting::changed() {
    if (pending_) return false;
    pending_ = true;
    return true;
}

std::string PacedSetting::tick(int position) {
    // Cleared here so that the next change starts the timer again.
    pending_ = false;
    return command_(position);
}

void SetupController::onPerso(const Message& m) {
    if (m.field(1) != "1") {
        view_.setPersonalised(false);  // the lines stay as they were
        return;
    }
    view_.setPersonalised(true);
    const std::string_view line = m.field(2);
    // Exactly one digit from 1 to 4 is accepted; other line numbers change no text.
    if (line.size() == 1 && line[0] >= '1' && line[0] <= '4')
        view_.setLine(line[0] - '0', trimLine(m.field(3)));
}

void SetupController::onSettings(const Message& m) {
    if (const Number b = toNumber(m.field(1)); b.valid) view_.setBrightness(b.value);
    if (const Number c = toNumber(m.field(2)); c.valid) view_.setContrast(c.value);
    // Both reports carry style and polarity in fields 3 and 4, so one handler serves them.
    onStyleReport(m);
}

void SetupController::onStyleReport(const Message& m) {
    view_.setLineStyle(m.field(3) == "0");
    view_.setInverse(m.field(4) == "1");
}

}  // namespace zk::modes
