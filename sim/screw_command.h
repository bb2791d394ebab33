#pragma once
// "turn screw A by 0.5": the line a user types to turn one of the simulated engine's adjusting
// screws, on the simulator's command line or its standard input, one command per line. The
// amount is in turns, signed, fractions allowed (0.25 is a quarter turn, a point or a comma
// before the fraction); a positive turn raises the vacuum of the screw's first side. The screw
// is named as the engine's linkage names it ("A", "B", "C").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::sim {

inline constexpr double kMaxTurnsAtOnce = 20.0;
inline constexpr std::size_t kMaxCommandBytes = 200;  // of one line
inline constexpr std::size_t kMaxScrewNameBytes = 64;

struct ScrewTurn {
    std::string screw;
    double turns = 0.0;
    friend bool operator==(const ScrewTurn&, const ScrewTurn&) = default;
};

struct ScrewCommand {
    std::optional<ScrewTurn> turn;  // empty with an empty error: a blank line or a "#" comment
    std::string error;              // one line saying what is wrong, in plain ASCII
};

ScrewCommand parseScrewCommand(std::string_view line);

// The whole message for a name the engine does not have, with the names it has.
std::string unknownScrewText(std::string_view name, const std::vector<std::string>& names);

// "screw A: +1.75 turns from the start": where a screw stands after a turn.
std::string screwPositionText(std::string_view name, double turns);

class ThrottleLinkage;

// Parses one line and turns the screw it names. `message` is what to tell the user: where the
// screw stands now, or what is wrong (`ok` false); empty for a blank line or a comment.
struct ScrewCommandOutcome {
    bool ok = true;
    std::string message;
};
ScrewCommandOutcome runScrewCommand(std::string_view line, ThrottleLinkage& screws);

}  // namespace zk::sim
