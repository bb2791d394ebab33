/*
 * Parses a typed screw command, applies it to a linkage and words the reply. parseScrewCommand()
 * checks length and control characters, then the words, and yields a turn, an error, or neither
 * for a blank line or comment. runScrewCommand() tells these cases apart by which of the two is
 * filled.
 */
#include "sim/screw_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "sim/throttle_linkage.h"

namespace zk::sim {
namespace {

bool isBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool isControlByte(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without this conversion.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && !isBlankByte(c)) || u == 0x7F;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlankByte(line[at])) ++at;
        std::size_t end = at;
        while (end < line.size() && !isBlankByte(line[end])) ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Folds only A to Z, and only in `word`; the other argument must already be lower case.
bool sameWord(std::string_view word, std::string_view lowerCase) {
    if (word.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] + 32) : word[i];
        if (c != lowerCase[i]) return false;
    }
    return true;
}

// A signed decimal number of turns: "-1", "+0.25", "0,5".
std::optional<double> turnsIn(std::string_view word) {
    std::string text(word);
    // from_chars() accepts a leading minus but no plus, so the plus is removed here. "+-1" has to
    // be refused at once or it would then read as -1.
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-1"
    }
    // Only the first comma becomes a point, so "1,5,0" turns into "1.5,0" and fails below on its
    // unread rest.
    if (const auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The fixed format stops at the "e" of "1e3", which the end check then refuses. "inf" and
    // "nan" do parse, hence the finite check.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

ScrewCommand refused(std::string error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

ScrewCommand parseScrewCommand(std::string_view line) {
    if (line.size() > kMaxCommandBytes)
        return refused("the line is longer than " + std::to_string(kMaxCommandBytes) +
                       " characters");
    // Runs before any message quotes the line, so control bytes never reach an error text.
    // Comments are held to this and to the length limit too.
    for (const char c : line)
        if (isControlByte(c)) return refused("the line holds a control character");
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty() || words.front().front() == '#') return {};
    const std::size_t n = words.size();
    // "by" is sought from the end, so a name may have several words: "turn screw idle by pass by
    // 1" names "idle by pass".
    if (n < 5 || !sameWord(words[0], "turn") || !sameWord(words[1], "screw") ||
        !sameWord(words[n - 2], "by")) {
        return refused("expected \"turn screw NAME by TURNS\", not " + quoted(line));
    }
    std::string name(words[2]);
    // Joins the name with single spaces, whatever blanks were typed between its words.
    for (std::size_t i = 3; i + 2 < n; ++i) name += " " + std::string(words[i]);
    if (name.size() > kMaxScrewNameBytes)
        return refused("a screw's name has at most " + std::to_string(kMaxScrewNameBytes) +
                       " characters");
    const std::optional<double> turns = turnsIn(words[n - 1]);
    if (!turns) return refused("not a number of turns: " + quoted(words[n - 1]));
    if (std::fabs(*turns) > kMaxTurnsAtOnce)
        return refused("at most " + std::to_string(static_cast<int>(kMaxTurnsAtOnce)) +
                       " turns at a time, not " + std::string(words[n - 1]));
    return {ScrewTurn{std::move(name), *turns}, {}};
}

std::string unknownScrewText(std::string_view name, const std::vector<std::string>& names) {
    if (names.empty())
        return "the engine has no adjusting screws, so there is no screw " + quoted(name);
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return "the engine has no screw " + quoted(name) + "; its screws are " + list;
}

std::string screwPositionText(std::string_view name, double turns) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%+.2f", turns);
    return "screw " + std::string(name) + ": " + amount + " turns from the start";
}

ScrewCommandOutcome runScrewCommand(std::string_view line, ThrottleLinkage& screws) {
    const ScrewCommand command = parseScrewCommand(line);
    // No turn and no error means a blank line or comment, which counts as ok with nothing to say.
    if (!command.turn) return {command.error.empty(), command.error};
    const ScrewTurn& turn = *command.turn;
    if (!screws.turn(turn.screw, turn.turns))
        return {false, unknownScrewText(turn.screw, screws.names())};
    return {true, screwPositionText(turn.screw, screws.turnsOf(turn.screw).value_or(0.0))};
}

}  // namespace zk::sim
