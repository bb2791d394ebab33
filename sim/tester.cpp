/*
 * Turns the program's bytes into command lines and answers them, and drives the streams of the
 * current mode from the time its callers pass in. receive() collects a line up to its carriage
 * return, and handleLine() offers it to the mode requests first, then to the settings. enterMode()
 * sets the tick schedule that advance() works off; answers and readings alike wait in the outbox
 * for takeOutput(). The public calls that take a time run advance() first, so readings due under
 * the old mode are produced before a command changes it.
 */
#include "sim/tester.h"

#include <algorithm>
#include <charconv>

#include "sim/fault_script.h"
#include "sim/messages.h"

namespace zk::sim {
namespace {

using std::chrono::milliseconds;

constexpr std::size_t kMaxLineLength = 256;  // a longer line is garbage and is dropped whole

struct ModeRequest {
    std::string_view command;
    Mode mode;
    std::string_view answer;  // empty: the stream's first tick answers
};

// The whole line has to equal the command, so "M02 1" is no mode request and falls through to the
// settings. M09 and M11 need more than a fixed answer and are handled apart.
constexpr ModeRequest kModeRequests[] = {
    {"M02", Mode::MotronicRead, "*M02"},
    {"M03", Mode::MotronicClear, "*M03"},
    {"M04", Mode::AbsRead, "*M04"},
    {"M05", Mode::AbsClear, "*M05"},
    {"M06", Mode::Throttle, "*M06"},
    {"M07", Mode::Voltmeter, ""},
    {"M08", Mode::Scope, ""},
    {"M10", Mode::Dwell, ""},
    {"M12", Mode::Thermometer, ""},
    {"M13", Mode::BrakeFluid, ""},
    {"M20", Mode::MotronicReading, ""},
    {"M30", Mode::MotronicClearing, ""},
    {"M400", Mode::AbsReading, ""},
    {"M500", Mode::AbsClearing, ""},
    {"M600", Mode::ThrottleSampling, ""},
};

// Period of each mode's stream; zero for modes that only answer.
Clock::duration periodOf(Mode mode) {
    // The stream functions count in these periods: at 500 ms, index 2 is 1 s and index 4 is 2 s
    // after entry, so a changed period also shifts the scripted prompts and the clear result.
    switch (mode) {
        case Mode::Vacuum:
        case Mode::Voltmeter:
            return milliseconds(125);
        case Mode::Scope:
        case Mode::Dwell:
            return milliseconds(250);
        case Mode::Thermometer:
        case Mode::BrakeFluid:
        case Mode::MotronicRead:
        case Mode::MotronicClear:
        case Mode::AbsClear:
        case Mode::MotronicClearing:
        case Mode::AbsClearing:
            return milliseconds(500);
        case Mode::ThrottleSampling:
            return milliseconds(100);
        case Mode::MotronicReading:
        case Mode::AbsReading:
            return milliseconds(50);
        default:
            return Clock::duration::zero();
    }
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    // from_chars takes a minus sign but no leading blank or plus sign: "-5" gives -5, while "12x"
    // and a value too large for int give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// "PERS 5 " lines carry blanks as 0x0E and two 10-character halves split by one blank.
std::string personalLineText(std::string_view halves) {
    std::string text;
    for (std::size_t i = 0; i < halves.size() && text.size() < 20; ++i) {
        // Only a true blank at index 10 is the separator; a 0x0E there is text and becomes a
        // blank. "ABCDEFGHIJ KLMNOPQRST" yields all 20 letters.
        if (i == 10 && halves[i] == ' ') continue;
        text.push_back(halves[i] == '\x0E' ? ' ' : halves[i]);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// Later code relies on these limits without checking again: channels, for one, bounds the loops
// over four-entry arrays in vacuumCycle().
Options sanitized(Options options) {
    options.rpm = std::clamp(options.rpm, 480, 4980);
    options.channels = std::clamp(options.channels, 1, 4);
    options.junk = std::clamp(options.junk, 0.0, 1.0);
    for (int& value : options.imbalance) value = std::clamp(value, -60, 60);
    options.motronicFaults = std::clamp(options.motronicFaults, 0, kMaxStoredFaults);
    options.absFaults = std::clamp(options.absFaults, 0, kMaxStoredFaults);
    options.screws.referenceBody = std::clamp(options.screws.referenceBody, 1, 4);
    return options;
}

// Members are initialised in the order of their declaration, so options_ has to stay ahead of
// those built from its clamped values.
Tester::Tester(Options options)
    : options_(sanitized(options)),
      random_(options_.seed),
      outbox_(options_.junk, options_.split, random_),
      engine_(options_, random_),
      motronicStored_(options_.motronicFaults),
      absStored_(options_.absFaults),

      loader_(LoaderOptions{options_.loaderSilent, options_.loaderFailBlock,
                            static_cast<std::uint8_t>(options_.loaderFailByte)}) {}

void Tester::receive(std::string_view bytes, TimePoint now) {
    advance(now);
    for (char c : bytes) {
        // Asked again for each byte, since the loader can finish in the middle of a chunk; the
        // bytes after that are command text. While it takes bytes, a carriage return is data and
        // ends no line.
        if (loader_.takesBytes()) {
            const std::string answer = loader_.feed(static_cast<std::uint8_t>(c));
            if (!answer.empty()) send(answer, now);
            if (loader_.flashed()) rebootIntoNewFirmware(now);
            continue;
        }
        if (c == '\r') {
            // Observer and handler get views of line_, so it is cleared only after both have
            // returned. An overlong line reaches neither: 256 characters still pass, one more
            // drops the line.
            if (!lineOverflow_) {
                if (observer_) observer_(line_);
                handleLine(line_, now);
            }
            line_.clear();
            lineOverflow_ = false;
        } else if (c == '\n') {
            continue;
        } else if (line_.size() < kMaxLineLength) {
            line_.push_back(c);
        } else {
            lineOverflow_ = true;
        }
    }
}

std::string Tester::takeOutput(TimePoint now) {
    advance(now);
    return outbox_.take(now);
}

void Tester::setLanguage(Language language, TimePoint now) {
    advance(now);
    send(textMessage(language == Language::German ? "*GER" : "*ENG"), now);
}

// Besides the unfinished line, only the mode and its timing start over; display, scope settings
// and fault memories keep their values.
void Tester::resetPulse(TimePoint now) {
    advance(now);
    line_.clear();
    if (mode_ == Mode::Loader && loader_.armed()) {
        loader_.start();
        return;
    }
    enterMode(Mode::Menu, now);
}

void Tester::rebootIntoNewFirmware(TimePoint now) {
    // Read before loader_ is replaced, as the new loader knows nothing of the image. If it is
    // empty, "ON1" goes on reporting the old version.
    const std::string version = loader_.imageVersion();
    if (!version.empty()) version_ = version;
    loader_ = Loader(LoaderOptions{options_.loaderSilent, options_.loaderFailBlock,
                                   static_cast<std::uint8_t>(options_.loaderFailByte)});
    line_.clear();
    enterMode(Mode::Menu, now);
}

void Tester::advance(TimePoint now) {
    if (!nextTick_) return;
    // After a long silence (a stalled caller) the missed readings are skipped, not flooded.
    const auto backlog = std::chrono::seconds(1);
    // The index counts on over skipped ticks, so index times period remains the time since the
    // mode was entered. After 3 s of silence, a 125 ms stream sends at most the 9 ticks of the
    // last second.
    while (*nextTick_ + backlog < now) {
        *nextTick_ += period_;
        ++tickIndex_;
    }
    while (nextTick_ && *nextTick_ <= now) {
        // The next time is set before tick() runs, because a tick may end its stream by resetting
        // nextTick_, which the loop condition then sees.
        const TimePoint at = *nextTick_;
        *nextTick_ += period_;
        tick(tickIndex_++, at);
    }
}

void Tester::enterMode(Mode mode, TimePoint now) {
    mode_ = mode;
    modeStart_ = now;
    tickIndex_ = 0;
    period_ = periodOf(mode);
    nextTick_.reset();
    if (period_ > Clock::duration::zero()) nextTick_ = now;
}

void Tester::handleLine(std::string_view line, TimePoint now) {
    const auto blank = line.find(' ');
    const std::string_view command = line.substr(0, blank);
    const std::string_view argument =
        blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    if (mode_ == Mode::Loader && command == "}}}") loader_.arm();
    // In the loader only "M99" gets through; other lines are dropped without an answer. The way to
    // start it is "UPL", then "}}}", then a reset pulse.
    if (mode_ == Mode::Loader && command != "M99") return;
    if (command == "M99") {
        enterMode(Mode::Menu, now);
        send(textMessage("*M100"), now);
    } else if (command == "ON1") {
        send(textMessage("*ON1", {version_, "07.11.2026"}), now);
    } else if (command == "UPL") {
        enterMode(Mode::Loader, now);
        loader_.enter();
        send(textMessage("*UPL-STARTED-"), now);
    } else if (!handleModeRequest(line, now)) {
        handleSetting(command, argument, now);
    }
}

bool Tester::handleModeRequest(std::string_view command, TimePoint now) {
    if (command == "M11") {
        enterMode(Mode::Vacuum, now);
        // An earlier sync run may have stopped the engine, so entering the mode starts it again
        // and allows a new *ALLOFF.
        engine_.restart();
        engineStopReported_ = false;
        syncRunStart_.reset();
        if (options_.syncRun) syncRunStart_ = now;
        send(textMessage("*M11"), now);
        std::vector<std::string> active;
        for (int k = 0; k < 4; ++k) active.push_back(k < options_.channels ? "1" : "0");
        send(textMessage("*CHON", active), now);
        return true;
    }
    if (command == "M09") {
        enterMode(Mode::Setup, now);
        send(displayMessage("*M09"), now);
        return true;
    }
    for (const auto& request : kModeRequests) {
        if (command != request.command) continue;
        if (!request.answer.empty()) send(textMessage(request.answer), now);
        enterMode(request.mode, now);
        // Tick 0 is produced at once; otherwise a second line in the same chunk could change the
        // mode before the first had its answer.
        advance(now);
        return true;
    }
    return false;
}

void Tester::handleSetting(std::string_view command, std::string_view argument, TimePoint now) {
    if (command == "M110") {
        // The run starts over at 0 s. It only takes effect in vacuumCycle(), whatever mode the
        // line arrives in.
        syncRunStart_ = now;
        engineStopReported_ = false;
    } else if (command == "FIX-") {
        const auto channel = number(argument);
        if (!channel || *channel < 0 || *channel > 4) return;
        fixedChannel_ = *channel;
        send(textMessage("*FIX", {std::to_string(fixedChannel_)}), now);
    } else if (command == "PERS") {
        handlePersonalisation(argument, now);
    } else if (command == "SET") {
        handleDisplaySetting(argument, now);
    } else {
        // "VER", "ON0", "NAC", "TIM", "FILTER" and unknown lines are taken without an answer.
        handleScopeSetting(command, argument, now);
    }
}

void Tester::handlePersonalisation(std::string_view argument, TimePoint now) {
    if (argument == "0" || argument == "1") {
        personalised_ = argument == "1";
    } else if (argument == "3") {
        for (int n = 0; n < 4; ++n) {
            send(textMessage("*PERSO",
                             {personalised_ ? "1" : "0", std::to_string(n + 1), personalLines_[n]}),
                 now);
        }
    } else if (argument.size() >= 2 && argument[0] >= '5' && argument[0] <= '8' &&
               argument[1] == ' ') {
        personalLines_[argument[0] - '5'] = personalLineText(argument.substr(2));
    }
}

void Tester::handleDisplaySetting(std::string_view argument, TimePoint now) {
    if (argument.size() < 3 || argument[1] != ' ') return;
    const auto value = number(argument.substr(2));
    if (!value) return;
    switch (argument[0]) {
        case '1':
            // Brightness and contrast are stored silently, "1 300" as 250; style and inverse
            // answer with all four values.
            display_.brightness = std::clamp(*value, 30, 250);
            break;
        case '2':
            display_.contrast = std::clamp(*value, 30, 250);
            break;
        case '3':
            display_.style = *value == 1 ? 1 : 0;
            send(displayMessage("*M09_1"), now);
            break;
        case '4':
            display_.inverse = *value == 1 ? 1 : 0;
            send(displayMessage("*M09_1"), now);
            break;
        default:
            break;
    }
}

void Tester::handleScopeSetting(std::string_view command, std::string_view argument,
                                TimePoint now) {
    if (command == "STB") {
        // A step beyond either end changes nothing but is still answered: "+" at 20 reports 20
        // again.
        if (argument == "+") scope_.stb = std::min(scope_.stb + 1, 20);
        if (argument == "-") scope_.stb = std::max(scope_.stb - 1, 0);
        if (argument == "+" || argument == "-") {
            send(textMessage("*STB", {std::to_string(scope_.stb)}), now);
        }
    } else if (command == "TIM" && argument.starts_with("3 ")) {
        if (const auto value = number(argument.substr(2))) scope_.timing3 = *value;
    } else if (command == "OST") {
        const auto code = number(argument);
        if (code && *code >= 1 && *code <= 5) scope_.timebase = *code;
    } else if (command == "TRI") {
        if (argument.starts_with("1 ")) {
            if (const auto level = number(argument.substr(2))) scope_.triggerLevel = *level;
        } else if (argument == "2 0" || argument == "2 1") {
            scope_.autoTrigger = argument[2] - '0';
        } else if (argument == "3 +" || argument == "3 -") {
            scope_.risingSlope = argument[2] == '+' ? 1 : 0;
        }
    }
}

std::string Tester::displayMessage(std::string_view tag) const {
    return textMessage(tag, {std::to_string(display_.brightness), std::to_string(display_.contrast),
                             std::to_string(display_.style), std::to_string(display_.inverse)});
}

}  // namespace zk::sim
