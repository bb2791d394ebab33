#pragma once
// The window's side of the dispatcher: page switches, paced commands, and the handlers of each
// mode. Handlers whose page is still being built only keep the page switch for now.
#include <functional>

#include "protocol/dispatch_target.h"

namespace zk::vacuum {
class VacuumPipeline;
struct ChannelState;
}  // namespace zk::vacuum

namespace zk::modes {
class FaultMemory;
}

namespace zk::ui {

class TForm1;
class Instruments;
class IndicatorStrip;
class StatusHeader;
class ScopeMode;
class SetupMode;

class WindowDispatch : public zk::DispatchTarget {
  public:
    WindowDispatch(TForm1& window, IndicatorStrip& strip, StatusHeader& header,
                   zk::vacuum::VacuumPipeline& pipeline, zk::vacuum::ChannelState& channels,
                   std::function<std::string_view()> receiveText);

    void showPage(Page page, Sheet sheet) override;
    Page currentPage() const override;
    void send(std::string_view text) override;
    void pause(int ms) override;
    AppState& state() override;

    // The instrument modes the instrument messages go to (set once the window has built them).
    void setInstruments(Instruments* instruments) { instruments_ = instruments; }

    void onPerso(const Message& m) override;
    void onM09(const Message& m) override;
    void onM09Style(const Message& m) override;
    void onM12(const Message& m) override;  // instruments
    void onM10(const Message& m) override;  // instruments
    void onM02(const Message& m) override;
    void onM04(const Message& m) override;
    void onM400(const Message& m) override;
    void onM05(const Message& m) override;
    void onM500(const Message& m) override;
    void onM03(const Message& m) override;
    void onM30(const Message& m) override;
    void onM20(const Message& m) override;
    void onM06(const Message& m) override;   // instruments
    void onM600(const Message& m) override;  // instruments
    void onM07(const Message& m) override;   // instruments
    void onCheckIgnition(const Message& m) override;
    void onMotronicRead(const Message& m) override;
    void onMotronicClear(const Message& m) override;
    void onAbsClear(const Message& m) override;
    void onM13(const Message& m) override;  // instruments
    void onSetOszi(const Message& m) override;
    void onStb(const Message& m) override;
    void onM08(const Message& m) override;

    // The fault-memory sequences' handlers forward to it.
    void setFaultMemory(zk::modes::FaultMemory& faults) { faults_ = &faults; }
    // Told of every "*M20", "*M30", "*M400" and "*M500" after the sequence handled it (the
    // vehicle history keeps the lists).
    void setFaultListener(std::function<void(const Message&)> listener) {
        fault_listener_ = std::move(listener);
    }

    void translate(int language) override;
    void setLanguageSelector(int item, bool silently) override;
    void setSoftwareVersion(const std::string& caption) override;
    void clearSyncLog() override;
    void setFixedChannel(int channel) override;
    void setFixedChannelDisplay(int channel) override;
    void setChannelActivity(int k, int value, bool on) override;
    void setChannelMaximum(const std::array<int, 4>& maxima) override;
    void resetSpeedDisplays() override;
    void showDifferential() override;
    void drawGraph() override;
    void deriveSpeed() override;
    void allOff() override;

    // The oscilloscope and the tester setup, once their pages exist.
    void setScopeAndSetup(ScopeMode* scope, SetupMode* setup) {
        scope_ = scope;
        setup_ = setup;
    }

  private:
    TForm1& window_;
    IndicatorStrip& strip_;
    StatusHeader& header_;
    zk::vacuum::VacuumPipeline& pipeline_;
    zk::vacuum::ChannelState& channels_;
    std::function<std::string_view()> receive_text_;
    ScopeMode* scope_ = nullptr;
    SetupMode* setup_ = nullptr;
    zk::modes::FaultMemory* faults_ = nullptr;
    std::function<void(const Message&)> fault_listener_;
    Instruments* instruments_ = nullptr;
};

}  // namespace zk::ui
