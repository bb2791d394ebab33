// Bytes from the fuzzer are cut into messages ("*" .. "#*#*") and dispatched to a target that
// does nothing but run the binary readers, so that any read past a message shows up.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/binary.h"
#include "protocol/dispatcher.h"
#include "protocol/main_menu_return.h"
#include "protocol/number.h"
#include "protocol/quiet_dispatch_target.h"

namespace {

using zk::Message;

class QuietTarget : public zk::QuietDispatchTarget, public zk::MainMenuHooks {
  public:
    void onM600(const Message& m) override { (void)zk::readPotiCount(m); }
    void onM08(const Message& m) override {
        const auto n = zk::toNumber(m.field(3));
        const auto sweep = zk::readSweepSamples(m, n.value);
        if (n.value >= 0 && sweep.values.size() > static_cast<std::size_t>(n.value))
            __builtin_trap();
    }
    void setFixedChannel(int channel) override {
        if (channel < 0 || channel > 4) __builtin_trap();
    }
    void setChannelActivity(int k, int, bool) override {
        if (k < 1 || k > 4) __builtin_trap();
    }

    void setBusyCursor(bool) override {}
    void startRetryTimer(int) override {}
    void stopRetryTimer() override {}
    void stopPlaybackTimer() override {}
    void enableReceive() override {}
};

// Dispatches a copy of exactly the message's bytes, so that a read past its end is caught.
void dispatchCopy(zk::Dispatcher& d, std::string_view message) {
    const auto copy = std::make_unique<char[]>(message.size());
    std::copy(message.begin(), message.end(), copy.get());
    d.computeReceive(std::string_view(copy.get(), message.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    QuietTarget target;
    // The first byte chooses the state flags and the starting page.
    target.state().justConnected = data[0] & 1;
    target.state().scopeHold = data[0] & 2;
    target.state().displayPaused = data[0] & 4;
    target.showPage(static_cast<zk::Page>((data[0] >> 3) % zk::kPageCount), zk::Sheet::Keep);
    zk::Dispatcher dispatcher(target);
    zk::MainMenuReturn menu(target, target);
    menu.start();

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    constexpr std::string_view kTerminator = "#*#*";
    for (;;) {
        const auto start = rest.find('*');
        const auto end = rest.find(kTerminator);
        if (start == std::string_view::npos || end == std::string_view::npos) break;
        if (start > end) {  // a terminator without a start mark before it
            rest.remove_prefix(end + kTerminator.size());
            continue;
        }
        dispatchCopy(dispatcher, rest.substr(start, end + kTerminator.size() - start));
        rest.remove_prefix(end + kTerminator.size());
        menu.tick();
    }
    return 0;
}
