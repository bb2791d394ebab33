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

namespace {

using zk::Message;

class QuietTarget : public zk::DispatchTarget, public zk::MainMenuHooks {
  public:
    void showPage(zk::Page p, zk::Sheet) override { page_ = p; }
    zk::Page currentPage() const override { return page_; }
    void send(std::string_view) override {}
    void pause(int) override {}
    zk::AppState& state() override { return state_; }

    void onPerso(const Message&) override {}
    void onM09(const Message&) override {}
    void onM09Style(const Message&) override {}
    void onM12(const Message&) override {}
    void onM10(const Message&) override {}
    void onM02(const Message&) override {}
    void onM04(const Message&) override {}
    void onM400(const Message&) override {}
    void onM05(const Message&) override {}
    void onM500(const Message&) override {}
    void onM03(const Message&) override {}
    void onM30(const Message&) override {}
    void onM20(const Message&) override {}
    void onM06(const Message&) override {}
    void onM600(const Message& m) override { (void)zk::readPotiCount(m); }
    void onM07(const Message&) override {}
    void onCheckIgnition(const Message&) override {}
    void onMotronicRead(const Message&) override {}
    void onMotronicClear(const Message&) override {}
    void onAbsClear(const Message&) override {}
    void onM13(const Message&) override {}
    void onSetOszi(const Message&) override {}
    void onStb(const Message&) override {}
    void onM08(const Message& m) override {
        const auto n = zk::toNumber(m.field(3));
        const auto sweep = zk::readSweepSamples(m, n.value);
        if (n.value >= 0 && sweep.values.size() > static_cast<std::size_t>(n.value))
            __builtin_trap();
    }

    void translate(int) override {}
    void setLanguageSelector(int, bool) override {}
    void setSoftwareVersion(const std::string&) override {}
    void clearSyncLog() override {}
    void setFixedChannel(int channel) override {
        if (channel < 0 || channel > 4) __builtin_trap();
    }
    void setFixedChannelDisplay(int) override {}
    void setChannelActivity(int k, int, bool) override {
        if (k < 1 || k > 4) __builtin_trap();
    }
    void setChannelMaximum(const std::array<int, 4>&) override {}
    void resetSpeedDisplays() override {}
    void showDifferential() override {}
    void drawGraph() override {}
    void allOff() override {}

    void setBusyCursor(bool) override {}
    void startRetryTimer(int) override {}
    void stopRetryTimer() override {}
    void stopPlaybackTimer() override {}
    void enableReceive() override {}

    zk::AppState state_;
    zk::Page page_ = zk::Page::info;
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
    target.state_.justConnected = data[0] & 1;
    target.state_.scopeHold = data[0] & 2;
    target.state_.displayPaused = data[0] & 4;
    target.page_ = static_cast<zk::Page>((data[0] >> 3) % zk::kPageCount);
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
