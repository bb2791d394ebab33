#include "modes/fault_memory.h"

#include <exception>
#include <string>

#include "protocol/number.h"

namespace zk::modes {
namespace {

using C = FaultControl;

constexpr std::int32_t kLow = 5;
constexpr std::int32_t kHigh = 30;

// The fewest fields (tag and terminator included) a trace sample message needs for its sample
// to count. A Motronic sample counts even when it runs straight into "#*#*" ("*M20" "5"
// "1#*#*"); an ABS sample needs its own terminator field ("*M400" "2" "1" "#*#*"), and its short
// form repeats the previous level.
constexpr std::size_t kMotronicSampleFields = 3;
constexpr std::size_t kAbsSampleFields = 4;
constexpr std::string_view kTerminator = "#*#*";

// Runs one step of a handler; a fault ends that step only.
template <class F>
void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The whole field as a number, or `otherwise` when it is not a valid number.
int numberOr(std::string_view field, int otherwise) {
    const Number n = toNumber(field);
    return n.valid ? n.value : otherwise;
}

}  // namespace

std::vector<std::string_view> messageLines(const Message& m) {
    std::vector<std::string_view> lines;
    // Fields 2 .. count - 2; the last field is the terminator.
    for (std::size_t i = 2; i + 1 < m.fieldCount(); ++i) lines.push_back(m.field(i));
    return lines;
}

std::string describeTrace(const SignalTrace& trace) {
    std::string text;
    int i = 0;
    while (i < SignalTrace::kLength) {
        int run = 1;
        while (i + run < SignalTrace::kLength && trace[i + run] == trace[i]) ++run;
        if (!text.empty()) text += ' ';
        text += std::to_string(trace[i]) + 'x' + std::to_string(run);
        i += run;
    }
    return text;
}

// --- Motronic read -------------------------------------------------------------------------

void FaultMemory::onM02(const Message&) {
    view_.setVisible(C::JvXPButton24, false);
    view_.setVisible(C::JvXPButton3, false);
    view_.setVisible(C::JvXPButton30, true);
}

void FaultMemory::onMotronicRead(const Message&) {
    readyMessage(Page::motroniclesen, C::JvXPButton2, FaultField::Memo1, PromptText::Label77);
}

void FaultMemory::onM20(const Message& m) {
    // Every "*M20" empties the list: a list shows only until the tester's next message.
    view_.showLines(FaultField::Memo7, {});
    view_.setVisible(C::Panel9, true);
    view_.showPage(Page::motroniclesen2, Sheet::Keep);
    view_.setVisible(C::JvXPButton24, true);
    view_.setEnabled(C::JvXPButton24, false);
    // Only a message of a running read locks "Hauptmenu"; a broken one (f1 missing or none of
    // the steps) must not leave the mechanic without a way back.
    switch (numberOr(m.field(1), -1)) {
        case 1:
            view_.setEnabled(C::JvXPButton29, false);
            restartTrace(TraceChart::Chart6);
            view_.showLines(FaultField::Memo7, messageLines(m));
            break;
        case 2:  // a list update while reading
            view_.setEnabled(C::JvXPButton29, false);
            view_.showLines(FaultField::Memo7, messageLines(m));
            break;
        case 3:  // the final list: the read is over
            view_.showLines(FaultField::Memo7, messageLines(m));
            view_.setEnabled(C::JvXPButton29, true);
            view_.setEnabled(C::JvXPButton24, true);
            break;
        case 5:
            view_.setEnabled(C::JvXPButton29, false);
            traceSample(m, kMotronicSampleFields, TraceChart::Chart6);
            break;
        default:
            break;
    }
}

// --- Motronic clear ------------------------------------------------------------------------

void FaultMemory::onM03(const Message&) {
    view_.setVisible(C::JvXPButton24, false);
    view_.setEnabled(C::JvXPButton24, true);
    view_.setVisible(C::JvXPButton3, false);
    view_.setVisible(C::JvXPButton30, true);
}

void FaultMemory::onMotronicClear(const Message&) {
    readyMessage(Page::Motronic_reset_1, C::JvXPButton11, FaultField::Memo2, PromptText::Label78);
}

void FaultMemory::onM30(const Message& m) {
    view_.showPage(view_.currentPage(), Sheet::TabSheet6);
    view_.setVisible(C::JvXPButton24, false);
    // As with the read: only the start of a running clear takes the lock.
    switch (numberOr(m.field(1), -1)) {
        case 0:  // no way out until the result
            view_.setEnabled(C::JvXPButton29, false);
            view_.showLines(FaultField::Memo5, {});
            view_.showPage(Page::Motronic_reset_2, Sheet::Keep);
            break;
        case 1:  // the result: shown where the list is, the page stays as it is
            view_.showLines(FaultField::Memo5, messageLines(m));
            view_.setEnabled(C::JvXPButton29, true);
            break;
        default:
            break;
    }
}

// --- ABS read ------------------------------------------------------------------------------

void FaultMemory::onM04(const Message&) {
    view_.setVisible(C::JvXPButton24, false);
    view_.setVisible(C::JvXPButton3, true);
    view_.setVisible(C::JvXPButton30, true);
}

void FaultMemory::onM400(const Message& m) {
    const std::string_view f1 = m.field(1);
    if (f1 == "0") {
        restartTrace(TraceChart::Chart8);
        view_.showLines(FaultField::Memo9, {});
        view_.showPage(Page::abslesen2, Sheet::Keep);
    } else if (f1 == "1") {
        view_.showLines(FaultField::Memo9, messageLines(m));
    } else if (f1 == "2") {
        traceSample(m, kAbsSampleFields, TraceChart::Chart8);
    }
}

// --- ABS clear -----------------------------------------------------------------------------

void FaultMemory::onM05(const Message& m) {
    onM04(m);  // the same buttons as the ABS read
}

void FaultMemory::onAbsClear(const Message&) {
    readyMessage(Page::absclear, C::JvXPButton18, FaultField::Memo11, PromptText::Label79);
}

void FaultMemory::onM500(const Message& m) {
    const std::string_view f1 = m.field(1);
    if (f1 == "0") {
        view_.showLines(FaultField::Memo12, {});
    } else if (f1 == "1") {
        view_.showLines(FaultField::Memo12, messageLines(m));
    } else {
        return;
    }
    view_.showPage(Page::absclear1, Sheet::Keep);
}

// --- Shared steps --------------------------------------------------------------------------

void FaultMemory::onCheckIgnition(const Message& m) {
    const std::string_view f1 = m.field(1);
    if (f1 == "1") ignitionPrompt(Page::motroniclesen, C::JvXPButton2, FaultField::Memo1);
    if (f1 == "2") ignitionPrompt(Page::Motronic_reset_1, C::JvXPButton11, FaultField::Memo2);
    if (f1 == "3") ignitionPrompt(Page::absclear, C::JvXPButton18, FaultField::Memo11);
}

void FaultMemory::ignitionPrompt(Page page, FaultControl button, FaultField field) {
    view_.showPage(page, Sheet::Keep);
    view_.setEnabled(button, false);
    view_.showPrompt(field, PromptText::Label76);
}

// A ready message counts only on its own page; anywhere else it is a late leftover.
void FaultMemory::readyMessage(Page page, FaultControl button, FaultField field, PromptText text) {
    if (view_.currentPage() != page) return;
    view_.setEnabled(button, true);
    view_.showPrompt(field, text);
}

void FaultMemory::restartTrace(TraceChart chart) {
    trace_.clear();
    view_.plotTrace(chart, trace_);
}

void FaultMemory::traceSample(const Message& m, std::size_t minimumFields, TraceChart chart) {
    step([&] { trace_.shift(); });
    step([&] {
        // A message too short for its sample, or an empty sample, repeats the previous level.
        if (m.fieldCount() < minimumFields) return;
        std::string_view sample = m.field(2);
        if (m.fieldCount() == 3 && sample.ends_with(kTerminator))
            sample.remove_suffix(kTerminator.size());
        if (sample.empty()) return;
        trace_.setNewest(sample.front() == '0' ? kLow : kHigh);
    });
    step([&] { view_.plotTrace(chart, trace_); });
}

void FaultMemory::pageEntered(Page page) {
    // While a read or clear runs its second page stays; any other page means the tester has
    // left the sequence, and "Hauptmenu" must work again on the next page that shows it.
    if (page != Page::motroniclesen2 && page != Page::Motronic_reset_2)
        view_.setEnabled(C::JvXPButton29, true);
}

}  // namespace zk::modes
