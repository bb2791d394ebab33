/*
 * Builds a whole fault-memory read in advance as a list of ticks. storedFaults() picks the codes,
 * and readScript() sends their blinkLevels() one sample a tick, with the text lists from
 * faultLines() in between and at the end. The length of a blinked code is worked out in both
 * blinkLevels() and readScript(), so a change to the pulse pattern has to be made in both.
 */
#include "sim/fault_script.h"

#include <algorithm>

#include "sim/messages.h"

namespace zk::sim {
namespace {

// The order matters, since a count below four takes the entries from the top. In the texts a \x
// escape swallows every hex digit after it, so a letter a to f right behind one needs a split
// literal.
constexpr StoredFault kMotronic[kMaxStoredFaults] = {
    {12, "Code 12: Drosselklappenpotentiometer"},
    {23, "Code 23: Lambdasonde Signal unplausibel"},
    {21, "Code 21: K\xFChlmitteltemperaturf\xFChler"},
    {31, "Code 31: Einspritzventil Zylinder 1"},
};

constexpr StoredFault kAbs[kMaxStoredFaults] = {
    {41, "Code 41: Raddrehzahlf\xFChler vorn"},
    {42, "Code 42: Raddrehzahlf\xFChler hinten"},
    {62, "Code 62: Versorgungsspannung zu niedrig"},
    {53, "Code 53: Druckmodulator Ventil"},
};

// In samples of 50 ms.
constexpr int kLeadIn = 20;
constexpr int kPulse = 8;        // low, then as long high
constexpr int kDigitPause = 16;  // after a digit's last pulse: 1.2 s high in all
constexpr int kCodePause = 32;   // after a code: 2 s high in all
constexpr int kNothingStored = 40;

void pulses(std::vector<bool>& levels, int count) {
    for (int p = 0; p < count; ++p) {
        levels.insert(levels.end(), kPulse, false);
        levels.insert(levels.end(), kPulse, true);
    }
}

}  // namespace

std::vector<StoredFault> storedFaults(Unit unit, int count) {
    const StoredFault* table = unit == Unit::Motronic ? kMotronic : kAbs;
    // Clamped before the pointer arithmetic, which must stay within the table of kMaxStoredFaults
    // entries.
    count = std::clamp(count, 0, kMaxStoredFaults);
    return std::vector<StoredFault>(table, table + count);
}

std::vector<std::string> faultLines(const std::vector<StoredFault>& faults) {
    if (faults.empty()) return {"Kein Fehler gespeichert"};
    std::vector<std::string> lines;
    for (const auto& f : faults) lines.emplace_back(f.text);
    return lines;
}

std::vector<bool> blinkLevels(const std::vector<StoredFault>& faults) {
    std::vector<bool> levels(kLeadIn, true);
    for (const auto& f : faults) {
        // Code 23 gives two pulses, the digit pause, then three pulses. A digit 0 would give no
        // pulse at all, hence the 1..9 rule for codes.
        pulses(levels, f.code / 10);
        levels.insert(levels.end(), kDigitPause, true);
        pulses(levels, f.code % 10);
        levels.insert(levels.end(), kCodePause, true);
    }
    // Without codes the trace is 20 + 40 high samples, 3 s of resting line, so the read still
    // takes some time.
    if (faults.empty()) levels.insert(levels.end(), kNothingStored, true);
    return levels;
}

std::vector<std::vector<std::string>> readScript(Unit unit,
                                                 const std::vector<StoredFault>& faults) {
    const bool motronic = unit == Unit::Motronic;
    const std::string_view tag = motronic ? "*M20" : "*M400";
    std::vector<std::vector<std::string>> ticks;
    if (motronic)
        ticks.push_back({textMessage(tag, {"1", "Fehlerspeicher wird gelesen..."})});
    else
        ticks.push_back({textMessage(tag, {"0"})});

    // Where each code's blink ends, so a Motronic read reports the codes found so far.
    std::vector<std::size_t> codeEnds;
    // Counts in samples from the start of the trace. Code 12 alone ends at 20 + (1 + 2) * 16 + 16
    // + 32 = 116, pause included.
    std::size_t end = kLeadIn;
    for (const auto& f : faults) {
        end += static_cast<std::size_t>((f.code / 10 + f.code % 10) * 2 * kPulse + kDigitPause +
                                        kCodePause);
        codeEnds.push_back(end);
    }
    const std::vector<bool> levels = blinkLevels(faults);
    std::vector<StoredFault> found;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const char* level = levels[i] ? "1" : "0";
        std::vector<std::string> tick;
        tick.push_back(textMessage(tag, {motronic ? "5" : "2", level}));
        // The ends are lengths, so the sample with index 115 completes a code that ends at 116.
        // Its tick then carries the level first and the list of codes found so far second.
        const auto done = std::find(codeEnds.begin(), codeEnds.end(), i + 1);
        if (motronic && done != codeEnds.end()) {
            found.push_back(faults[static_cast<std::size_t>(done - codeEnds.begin())]);
            auto fields = faultLines(found);
            fields.insert(fields.begin(), "2");
            tick.push_back(textMessage(tag, fields));
        }
        ticks.push_back(std::move(tick));
    }
    // The closing list gets a tick of its own, so a read has two ticks more than the trace has
    // samples.
    auto last = faultLines(faults);
    last.insert(last.begin(), motronic ? "3" : "1");
    ticks.push_back({textMessage(tag, last)});
    return ticks;
}

}  // namespace zk::sim
