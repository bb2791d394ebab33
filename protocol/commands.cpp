/*
 * Forms the command texts that carry a value. Numbered commands go through withNumber, which
 * appends decimal digits to a fixed prefix and returns an owned string; two-way switches return
 * views of string literals, which stay valid for the whole run. Nothing is sent here and no upper
 * bound is checked, so callers keep values in range.
 */
#include "protocol/commands.h"

#include <algorithm>

namespace zk::cmd {
namespace {

std::string withNumber(std::string_view prefix, int value) {
    std::string text(prefix);
    text += std::to_string(std::max(value, 0));
    return text;
}

}  // namespace

std::string fix(int channel) {
    return withNumber("FIX- ", channel);
}
std::string timebase(int code) {
    return withNumber("OST ", code);
}
std::string triggerLevel(int level) {
    return withNumber("TRI 1 ", level);
}
std::string_view triggerAuto(bool on) {
    return on ? "TRI 2 1" : "TRI 2 0";
}
std::string_view triggerSlope(bool rising) {
    return rising ? "TRI 3 +" : "TRI 3 -";
}
std::string timing1(int value) {
    return withNumber("TIM 1 ", value);
}
std::string timingDivider(int divider) {
    return withNumber("TIM 2 ", divider);
}
std::string timing3(int value) {
    return withNumber("TIM 3 ", value);
}
std::string filter(int k, bool on) {
    return withNumber("FILTER ", k) + (on ? " 1" : " 0");
}
std::string_view stbStep(bool up) {
    return up ? "STB +" : "STB -";
}
std::string setBrightness(int value) {
    return withNumber("SET 1 ", value);
}
std::string setContrast(int value) {
    return withNumber("SET 2 ", value);
}
std::string_view setDots(bool dots) {
    return dots ? "SET 3 1" : "SET 3 0";
}
std::string_view setInverse(bool inverse) {
    return inverse ? "SET 4 1" : "SET 4 0";
}

std::string persLine(int k, std::string_view text) {
    std::string line(text.substr(0, 20));
    // Blanks are replaced first, so the separators added below are the only real ones in the
    // command.
    std::replace(line.begin(), line.end(), ' ', kPersBlank);
    line.resize(20, kPersBlank);
    // The resize to 20 makes both halves exactly 10 long. Line k = 1 with "AB C" gives "PERS 5 ",
    // then "AB", 0x0E, "C" and six fillers, a blank, and ten fillers.
    return withNumber("PERS ", 4 + k) + ' ' + line.substr(0, 10) + ' ' + line.substr(10);
}

}  // namespace zk::cmd
