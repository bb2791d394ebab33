#pragma once
// The fault memories of the simulated vehicle and what the tester streams while it reads them:
// the engine unit's and the ABS unit's stored codes, their blink code as a logic trace, and the
// messages of one read, tick by tick.
#include <string>
#include <string_view>
#include <vector>

namespace zk::sim {

enum class Unit { Motronic, Abs };

struct StoredFault {
    int code;               // two digits, each 1..9
    std::string_view text;  // Windows-1252
};

inline constexpr int kMaxStoredFaults = 4;

// The first `count` (0..kMaxStoredFaults) codes the unit has stored.
std::vector<StoredFault> storedFaults(Unit unit, int count);

// The list lines for the given codes; "Kein Fehler gespeichert" when there are none.
std::vector<std::string> faultLines(const std::vector<StoredFault>& faults);

// The blink code, one logic level per trace sample (20 samples a second, true = high): the line
// rests high, each digit is a group of low pulses (0.4 s low, 0.4 s high), 1.2 s between the
// two digits and 2 s after each code.
std::vector<bool> blinkLevels(const std::vector<StoredFault>& faults);

// The messages of one read, one entry per tick of 50 ms (an entry may be empty or hold two).
// Motronic: "*M20" 1 (new read), samples "*M20" 5, a "*M20" 2 list after each complete code,
// "*M20" 3 with the final list. ABS: "*M400" 0, samples "*M400" 2, "*M400" 1 with the list.
// A sample message is the tag, its step, the level and the terminator, nothing more.
std::vector<std::vector<std::string>> readScript(Unit unit, const std::vector<StoredFault>& faults);

}  // namespace zk::sim
