/*
 * Turns the program's arguments into a CommandLine, or into one error text and no CommandLine.
 * parseCommandLine() walks them once: a plain switch sets its flag at once, while an option listed
 * in takesValue() also consumes the next argument and passes both to applyValue(), which picks the
 * parser and the range. The first unusable argument ends the walk. The screws named by --turn are
 * checked only after it, because the options that decide which screws exist may come later on the
 * line.
 */
#include "sim/command_line.h"

#include <charconv>
#include <cstdint>

namespace zk::sim {
namespace {

// The whole text must be the number: for "12a" from_chars stops at the "a", `end` is not the end
// of the text, and the result is empty. Leading blanks, a leading "+" and values too big for T are
// refused as well. The decimal sign is a point whatever the locale.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Both bounds belong to the range. Text that is no number and a number outside give the same empty
// result.
std::optional<int> parseInRange(std::string_view text, int low, int high) {
    const auto value = parseNumber<int>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// Takes exactly four values. In "10,-5,0,3" the first three rounds cut at a comma, and the fourth
// finds none and returns true. "10,5" runs out at k = 1 and fails. On failure `out` may already
// hold the first values; parseCommandLine() then drops the whole line.
bool parseImbalance(std::string_view text, std::array<int, 4>& out) {
    for (int k = 0; k < 4; ++k) {
        const auto comma = text.find(',');
        const auto value = parseInRange(text.substr(0, comma), -60, 60);
        if (!value) return false;
        out[k] = *value;
        if (comma == std::string_view::npos) return k == 3;
        text.remove_prefix(comma + 1);
    }
    return false;  // more than four values
}

// "two-cylinders", "linked-four", "bypass" (reference body 1), "bypass:K", "none".
bool parseScrews(std::string_view text, LinkageChoice& out) {
    if (text == "two-cylinders")
        out = {LinkageKind::TwoCylinders, 1};
    else if (text == "linked-four")
        out = {LinkageKind::LinkedFour, 1};
    else if (text == "none")
        out = {LinkageKind::None, 1};
    else if (text == "bypass")
        out = {LinkageKind::Bypass, 1};
    else if (text.starts_with("bypass:")) {
        // "bypass:" is 7 characters long, so "bypass:3" leaves "3". With nothing behind the colon
        // the number parser refuses the empty rest.
        const auto reference = parseInRange(text.substr(7), 1, 4);
        if (!reference) return false;
        out = {LinkageKind::Bypass, *reference};
    } else {
        return false;
    }
    return true;
}

// "A by 1.5", the words after "turn screw".
bool parseTurn(std::string_view text, std::vector<ScrewTurn>& turns) {
    // Puts the full command together again, "turn screw A by 1.5", the form the usage text gives
    // for standard input, so --turn needs no grammar of its own. Turns are appended, so the option
    // can be given again.
    const ScrewCommand command = parseScrewCommand("turn screw " + std::string(text));
    if (command.turn) turns.push_back(*command.turn);
    return command.turn.has_value();
}

// Every screw --turn names is one the engine has.
std::string checkTurns(const CommandLine& line) {
    // The linkage is built only to ask it for its screws and is thrown away. An empty text means
    // that every name is known; otherwise the first unknown one is reported together with the
    // names there are.
    const ThrottleLinkage linkage =
        ThrottleLinkage::chosen(line.options.screws, line.options.channels);
    for (const ScrewTurn& turn : line.turns)
        if (!linkage.turnsOf(turn.screw)) return unknownScrewText(turn.screw, linkage.names());
    return {};
}

// Applies one option that takes a value; false when the value is unusable.
bool applyValue(std::string_view name, std::string_view value, CommandLine& line) {
    Options& o = line.options;
    // Instrument options are sorted out first and do not reach the names below.
    if (isInstrumentOption(name)) return applyInstrumentOption(name, value, o.instruments);
    if (name == "--rpm") {
        const auto rpm = parseInRange(value, 480, 4980);
        if (rpm) o.rpm = *rpm;
        return rpm.has_value();
    }
    if (name == "--channels") {
        const auto channels = parseInRange(value, 1, 4);
        if (channels) o.channels = *channels;
        return channels.has_value();
    }
    if (name == "--junk") {
        const auto junk = parseNumber<double>(value);
        // Written as a negated range because from_chars also reads "nan": NaN fails both
        // comparisons, so the negation refuses it, where `*junk < 0.0 || *junk > 1.0` would let it
        // through.
        if (!junk || !(*junk >= 0.0 && *junk <= 1.0)) return false;
        o.junk = *junk;
        return true;
    }
    if (name == "--seed") {
        // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
        // wrapping to a huge seed.
        const auto seed = parseNumber<std::uint32_t>(value);
        if (seed) o.seed = *seed;
        return seed.has_value();
    }
    if (name == "--imbalance") return parseImbalance(value, o.imbalance);
    if (name == "--faults") {
        // "M,A": codes stored in the engine unit and in the ABS unit.
        const auto comma = value.find(',');
        // Both counts are required: "2" alone fails here. In "2,1,0" the second part is "1,0",
        // which is not one number and fails below.
        if (comma == std::string_view::npos) return false;
        const auto motronic = parseInRange(value.substr(0, comma), 0, 4);
        const auto abs = parseInRange(value.substr(comma + 1), 0, 4);
        // Both values are checked before either is stored.
        if (!motronic || !abs) return false;
        o.motronicFaults = *motronic;
        o.absFaults = *abs;
        return true;
    }
    // The two options share one block number and one answer byte, so when both are given the later
    // one replaces the earlier.
    if (name == "--loader-fail" || name == "--loader-end") {
        const auto block = parseInRange(value, 1, 2000);
        if (block) o.loaderFailBlock = *block;
        o.loaderFailByte = name == "--loader-fail" ? 0x19 : 0x1B;
        return block.has_value();
    }
    if (name == "--screws") return parseScrews(value, o.screws);
    if (name == "--turn") return parseTurn(value, line.turns);
    if (name == "--link") {
        line.linkPath = std::string(value);
        return !value.empty();
    }
    return false;
}

// Must name the same options as applyValue(). One that is missing here is reported as unknown, and
// one that is only here ends at applyValue()'s last return and is reported as a bad value.
bool takesValue(std::string_view name) {
    return name == "--rpm" || name == "--channels" || name == "--junk" || name == "--seed" ||
           name == "--imbalance" || name == "--link" || name == "--faults" ||
           name == "--loader-fail" || name == "--loader-end" || name == "--screws" ||
           name == "--turn" || isInstrumentOption(name);
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        // Help does not end the walk: a bad argument behind it still gives an error instead of a
        // result with `help` set.
        if (name == "--help" || name == "-h") {
            line.help = true;
        } else if (name == "--split") {
            line.options.split = true;
        } else if (name == "--sync-run") {
            line.options.syncRun = true;
        } else if (name == "--log-commands") {
            line.logCommands = true;
        } else if (name == "--log-times") {
            line.logTimes = true;
        } else if (name == "--stop-engine") {
            line.options.stopEngineAfterRun = true;
        } else if (name == "--ignition-off") {
            line.options.ignitionOff = true;
        } else if (name == "--scope-sensor") {
            line.options.scopeOnSensor = true;
        } else if (name == "--loader-silent") {
            line.options.loaderSilent = true;
        } else if (takesValue(name)) {
            // The next argument is taken as the value whatever it looks like, so a negative first
            // number in --imbalance works, and "--link --split" makes "--split" the path.
            if (i + 1 >= arguments.size())
                return {std::nullopt, std::string(name) + " needs a value"};
            // `i` moves on inside the call, so arguments[i] in the message below is the value and
            // the loop goes on behind it.
            if (!applyValue(name, arguments[++i], line)) {
                return {std::nullopt,
                        "bad value for " + std::string(name) + ": " + std::string(arguments[i])};
            }
        } else {
            return {std::nullopt, "unknown option: " + std::string(name)};
        }
    }
    // For example, `--turn "C by 1" --channels 4` is valid, as four channels bring screw C by
    // default; checked during the walk, C would be measured against the default of two channels,
    // which has only A.
    if (std::string error = checkTurns(line); !error.empty()) return {std::nullopt, error};
    return {line, {}};
}

// The ranges and defaults are written out by hand here, so a bound changed in applyValue(), such
// as 480..4980 for --rpm, must be changed in this text too.
std::string usageText() {
    return "usage: zelkor2-sim [options]\n"
           "Serves a simulated ZELKOR-II tester on a pseudo-terminal and prints its path.\n"
           "  --rpm N            idle engine speed, 480..4980 (default 1200)\n"
           "  --imbalance a,b,c,d  peak vacuum offset per channel in mbar, -60..60 each\n"
           "  --channels N       active intake channels, 1..4 (default 2)\n"
           "  --junk P           probability of junk bytes before a message, 0..1\n"
           "  --split            deliver messages in randomly delayed pieces\n"
           "  --seed N           seed of all random choices (default 1)\n"
           "  --link PATH        also make PATH a symlink to the terminal (for zelkor2 --port)\n"
           "  --sync-run         the engine runs the sync-log profile from \"M11\" on\n"
           "  --stop-engine      the engine stops after the sync-log run (\"*ALLOFF\")\n"
           "  --faults M,A       fault codes stored in the engine and the ABS unit, 0..4 each\n"
           "                     (default 2,1)\n"
           "  --ignition-off     the tester keeps asking for the ignition\n"
           "  --scope-sensor     the oscilloscope probes a Hall sensor instead of the ignition\n"
           "  --log-commands     print every command line received as \"< LINE\"\n"
           "  --log-times        follow each logged line with \" @MS\": milliseconds since start\n"
           "                     on the simulator's clock, when the line was received\n"
           "  --battery V        voltmeter reading in volts, 10..15 (default 12.6)\n"
           "  --temp-sensor S    plugged, unplugged or loose (5 s out of every 20 s)\n"
           "  --throttle S       sweep (below, then above the limit), low or high\n"
           "  --brake N          brake-fluid test value, 0..100 (default 28)\n"
           "  --cylinders N      cylinders of the dwell-angle engine, 1..6 (default 4)\n"
           "  --loader-silent    the firmware loader never answers\n"
           "  --loader-fail N    the firmware loader answers block N with an error (0x19)\n"
           "  --loader-end N     the firmware loader ends the upload at block N (0x1B)\n"
           "  --screws S         the engine's adjusting screws: two-cylinders (A: 1 against 2),\n"
           "                     bypass or bypass:K (one on each body but K, default 1),\n"
           "                     linked-four (A: 1-2, B: 3-4, C: the pairs) or none; by default\n"
           "                     they follow --channels (2, 3 with bypass on 1, 4 linked)\n"
           "  --turn \"X by N\"    turn screw X by N turns before the start (N signed, 0.25 is\n"
           "                     a quarter turn; a positive turn raises the vacuum of the\n"
           "                     screw's first side); may be given again\n"
           "  --help             this text\n"
           "Standard input takes one command per line while it runs: \"turn screw X by N\".\n"
           "SIGUSR1 pulls / replugs the cable; SIGTERM and SIGINT end the program.\n";
}

}  // namespace zk::sim
