// Fuzzer bytes as oscilloscope and setup messages, through their controllers into views that
// check what they are given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "modes/scope.h"
#include "modes/setup.h"
#include "protocol/number.h"

namespace {

using zk::Message;

// Feeds one message per input to the scope or the setup controller and lets the two views trap on
// output outside their limits. The first byte picks the tag, the rest becomes the message body,
// and the tag then decides which one controller method runs. The limits come from the message's
// length and are set before that call, so output that outgrows its input stops the run.
struct CheckingScope : zk::modes::ScopeView {
    std::size_t limit = 0;  // samples the message can hold at most
    void setTimebaseCaption(std::string_view) override {}
    void setTimebaseKnown(bool) override {}
    void setCurve(const std::vector<zk::modes::SweepPoint>& points) override {
        if (points.size() > limit) __builtin_trap();
        // Labels may stand only on points 0, 24, 48 and so on; a point there without a label
        // passes too.
        for (std::size_t j = 0; j < points.size(); ++j)
            if (!points[j].label.empty() && j % 24 != 0) __builtin_trap();
    }
    void setRangeCaption(std::string_view) override {}
    void setVoltsMaximum(double v) override {
        // The negated range also traps on NaN, since comparisons with it are false; testing v <= 0
        // || v >= 25 would let it through.
        if (!(v > 0 && v < 25)) __builtin_trap();
    }
    void setPeak(const QString&) override {}
    int levelMaximum() const override { return levelMax; }
    void setLevelMaximum(int m) override { levelMax = m; }
    void setLevelPosition(int) override {}
    void setTriggerAuto(bool) override {}
    void setSlopeRising(bool) override {}
    void showManualTrigger(bool) override {}
    int tuningMaximum() const override { return tuningMax; }
    void setTuningMaximum(int m) override { tuningMax = m; }
    void setTuningPosition(int) override {}
    void setStb(std::string_view) override {}
    int levelMax = 1000, tuningMax = 100;
};

struct CheckingSetup : zk::modes::SetupView {
    std::size_t textLimit = 0;
    void setPersonalised(bool) override {}
    void setLine(int line, std::string_view text) override {
        if (line < 1 || line > 4 || text.size() > textLimit) __builtin_trap();
    }
    void setBrightness(int) override {}
    void setContrast(int) override {}
    void setLineStyle(bool) override {}
    void setInverse(bool) override {}
};

// A tag's position is part of the input format: the seed maker writes it as the first byte from a
// list of its own, so both lists must keep the same order.
constexpr std::string_view kTags[] = {"*M08", "*SETOSZI", "*STB", "*PERSO", "*M09", "*M09_1"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The modulo gives every byte a tag: 8 % 6 is 2, which picks "*STB".
    const std::string_view tag = kTags[data[0] % std::size(kTags)];
    std::string text(tag);
    text.push_back('\n');
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);
    auto copy = std::make_unique<char[]>(text.size());  // exact size: ASan sees any overread
    std::copy(text.begin(), text.end(), copy.get());
    const Message m(std::string_view(copy.get(), text.size()));

    CheckingScope scopeView;
    // Counts two bytes for each sample, so a text of 101 bytes, tag included, allows at most 50
    // points.
    scopeView.limit = text.size() / 2;
    zk::modes::ScopeController scope(scopeView, [](std::string_view) {});
    CheckingSetup setupView;
    setupView.textLimit = text.size();
    zk::modes::SetupController setup(setupView);
    if (tag == "*M08") scope.onSweep(m);
    if (tag == "*SETOSZI") scope.onSettings(m);
    if (tag == "*STB") scope.onStb(m);
    if (tag == "*PERSO") setup.onPerso(m);
    if (tag == "*M09") setup.onSettings(m);
    if (tag == "*M09_1") setup.onStyleReport(m);
    return 0;
}
