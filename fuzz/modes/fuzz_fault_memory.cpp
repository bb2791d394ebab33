// Bytes from the fuzzer are cut into messages and dispatched into the fault-memory sequences,
// whose view checks every trace level and list line it is handed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "modes/fault_memory.h"
#include "protocol/dispatcher.h"
#include "protocol/quiet_dispatch_target.h"

namespace {

using zk::Message;
using namespace zk::modes;

// Drives the fault-memory sequences with raw fuzzer bytes. The entry point cuts out stretches from
// a star through the terminator, the dispatcher calls handlers on FaultTarget, and that forwards
// them to FaultMemory, which reports to CheckingView. The view traps on output that breaks its
// rules, so a bad value becomes a crash the fuzzer records. One set of objects serves the whole
// input, so later messages meet the state that earlier ones left.
class CheckingView : public FaultMemoryView {
  public:
    // The page is kept because currentPage() hands it back to the sequences; the sheet is ignored.
    void showPage(zk::Page page, zk::Sheet) override { page_ = page; }
    zk::Page currentPage() const override { return page_; }
    void showPrompt(FaultField, PromptText) override {}
    void showLines(FaultField, const std::vector<std::string_view>& lines) override {
        for (std::string_view line : lines)
            for (char c : line)
                if (c == '\n') __builtin_trap();  // a line never spans a field separator
    }
    void plotTrace(TraceChart, const SignalTrace& trace) override {
        // A trace may hold only the levels 0, 5 and 30; a sample of 6 would trap.
        for (int v : trace.samples())
            if (v != 0 && v != 5 && v != 30) __builtin_trap();
    }
    void setVisible(FaultControl, bool) override {}
    void setEnabled(FaultControl, bool) override {}

  private:
    zk::Page page_ = zk::Page::info;
};

class FaultTarget : public zk::QuietDispatchTarget {
  public:
    explicit FaultTarget(FaultMemory& faults) : faults_(faults) {}
    void onM02(const Message& m) override { faults_.onM02(m); }
    void onM03(const Message& m) override { faults_.onM03(m); }
    void onM04(const Message& m) override { faults_.onM04(m); }
    void onM05(const Message& m) override { faults_.onM05(m); }
    void onM20(const Message& m) override { faults_.onM20(m); }
    void onM30(const Message& m) override { faults_.onM30(m); }
    void onM400(const Message& m) override { faults_.onM400(m); }
    void onM500(const Message& m) override { faults_.onM500(m); }
    void onCheckIgnition(const Message& m) override { faults_.onCheckIgnition(m); }
    void onMotronicRead(const Message& m) override { faults_.onMotronicRead(m); }
    void onMotronicClear(const Message& m) override { faults_.onMotronicClear(m); }
    void onAbsClear(const Message& m) override { faults_.onAbsClear(m); }

  private:
    FaultMemory& faults_;
};

void dispatchCopy(zk::Dispatcher& d, std::string_view message) {
    // The heap block is exactly as long as the message, so AddressSanitizer can catch a read one
    // byte past it; in the fuzzer's own buffer that read would land on the following bytes
    // unnoticed.
    const auto copy = std::make_unique<char[]>(message.size());
    std::copy(message.begin(), message.end(), copy.get());
    d.computeReceive(std::string_view(copy.get(), message.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingView view;
    SignalTrace trace;
    FaultMemory faults(view, trace);
    FaultTarget target(faults);
    zk::Dispatcher dispatcher(target);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kTerminator = "#*#*";
    for (;;) {
        const auto start = rest.find('*');
        const auto end = rest.find(kTerminator);
        if (start == std::string_view::npos || end == std::string_view::npos) break;
        // A terminator came before any start mark. In "ab#*#**M02" end is 2 and start is 3, the
        // star inside the terminator, so six characters are dropped and "*M02" remains.
        if (start > end) {
            rest.remove_prefix(end + kTerminator.size());
            continue;
        }
        dispatchCopy(dispatcher, rest.substr(start, end + kTerminator.size() - start));
        rest.remove_prefix(end + kTerminator.size());
    }
    return 0;
}
