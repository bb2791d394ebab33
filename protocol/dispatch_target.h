#pragma once
// What the dispatcher needs from the main window: the page switch, paced command sending, the
// shared state, the mode handlers and the few display steps the dispatcher calls itself. The
// window implements it; tests use a fake.
#include <array>
#include <string>
#include <string_view>

#include "protocol/app_state.h"
#include "protocol/message.h"
#include "protocol/pages.h"

namespace zk {

class DispatchTarget {
  public:
    virtual ~DispatchTarget() = default;

    // Navigation: make `page` active (page-entry actions run only when it changes), then `sheet`
    // unless it is Sheet::Keep, then let pending user-interface events run.
    virtual void showPage(Page page, Sheet sheet) = 0;
    virtual Page currentPage() const = 0;

    // Commands go out in call order; pause(ms) holds back the commands after it without
    // blocking the event loop.
    virtual void send(std::string_view text) = 0;
    virtual void pause(int ms) = 0;

    virtual AppState& state() = 0;

    // Mode handlers. Rows whose page the handler switches itself (by f1, or in the middle of its
    // steps) leave the switch to it.
    virtual void onPerso(const Message& m) = 0;          // "*PERSO"
    virtual void onM09(const Message& m) = 0;            // "*M09", before the page switch
    virtual void onM09Style(const Message& m) = 0;       // "*M09_1", before the page switch
    virtual void onM12(const Message& m) = 0;            // after the switch to Temperatur
    virtual void onM10(const Message& m) = 0;            // after the switch to schliesswinkel
    virtual void onM02(const Message& m) = 0;            // after the switch to motroniclesen
    virtual void onM04(const Message& m) = 0;            // after the switch to abslesen
    virtual void onM400(const Message& m) = 0;           // switches by f1
    virtual void onM05(const Message& m) = 0;            // after the switch to absclear
    virtual void onM500(const Message& m) = 0;           // switches by f1
    virtual void onM03(const Message& m) = 0;            // after the switch to Motronic_reset_1
    virtual void onM30(const Message& m) = 0;            // TabSheet6, then the page by f1
    virtual void onM20(const Message& m) = 0;            // switches to motroniclesen2 itself
    virtual void onM06(const Message& m) = 0;            // after the switch to drosselklappenpoti1
    virtual void onM600(const Message& m) = 0;           // after the switch to drosselklappenpoti2
    virtual void onM07(const Message& m) = 0;            // after the switch to Voltage
    virtual void onCheckIgnition(const Message& m) = 0;  // switches by f1
    virtual void onMotronicRead(const Message& m) = 0;
    virtual void onMotronicClear(const Message& m) = 0;
    virtual void onAbsClear(const Message& m) = 0;
    virtual void onM13(const Message& m) = 0;  // after the switch to Bremstest
    virtual void onSetOszi(const Message& m) = 0;
    virtual void onStb(const Message& m) = 0;
    virtual void onM08(const Message& m) = 0;  // after the switch to Oszi

    // Display steps the dispatcher runs itself.
    virtual void translate(int language) = 0;                         // 1 German, 2 English
    virtual void setLanguageSelector(int item, bool silently) = 0;    // JvImageComboBox1
    virtual void setSoftwareVersion(const std::string& caption) = 0;  // Label27
    virtual void clearSyncLog() = 0;                                  // loesche_synchron
    virtual void setFixedChannel(int channel) = 0;                    // FixedChannel
    virtual void setFixedChannelDisplay(int channel) = 0;             // SET_FIXIERTE_KLAPPE
    // Channel k = 1 to 4: LED JvLED12+k and curve Series k on or off; activity value.
    virtual void setChannelActivity(int k, int value, bool on) = 0;
    virtual void setChannelMaximum(const std::array<int, 4>& maxima) = 0;  // ChannelMaximum
    // NumericGauge9, NumericGauge8, FastLineSeries10 and LinearGauge1 to 0.
    virtual void resetSpeedDisplays() = 0;
    virtual void showDifferential() = 0;  // ANZEIGE_DIFFERENZDRUCK
    virtual void drawGraph() = 0;         // DRAW_GRAPH, once per channel block
    // On the vacuum pages without curves or log: the block's engine speed, nothing drawn.
    virtual void deriveSpeed() = 0;
    // "*ALLOFF": NumericGauge9, NumericGauge8 and FastLineSeries10 to 0.
    virtual void allOff() = 0;
};

}  // namespace zk
