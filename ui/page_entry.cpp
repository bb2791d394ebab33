// What entering a page does in the main window: the page-entry hooks and the help buttons'
// availability.
#include <QLabel>
#include <QPushButton>

#include "ui/instruments/instruments.h"
#include "ui/link_controller.h"
#include "ui/main_window.h"
#include "ui/navigation.h"
#include "ui/vacuum/recording_controls.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui {

// The hooks capture this and must not be run after the window is gone. They look up their targets
// when run, not here, so the table can be built before the pages exist; a missing target is
// skipped.
PageEntryHooks TForm1::pageEntryHooks() {
    return PageEntryHooks{
        .closeRecording =
            [this] {
                if (recording()) recording()->LOG_OFF();
            },
        .clearHolds =
            [this] {
                // Flags and lamps are separate state, so both are reset; otherwise a lamp could
                // stay lit with its hold already off.
                state_.temperatureHold = false;
                state_.scopeHold = false;
                for (const char* n : {"JvLED5", "JvLED4"})
                    if (auto* l = findChild<Lamp*>(n)) l->setOn(false);
            },
        .resetCylinderCount =
            [this] {
                auto* l61 = findChild<QLabel*>("Label61");
                auto* l62 = findChild<QLabel*>("Label62");
                // The unit word is taken from Label62, so it follows that label's current text;
                // without the label just "4 " is shown.
                if (l61) l61->setText("4 " + (l62 ? l62->text() : QString()));
                if (Instruments* i = instruments()) i->enterDwellPage();
            },
        .resetVoltmeter =
            [this] {
                if (auto* m = findChild<NeedleMeter*>("Meter1")) m->setValue(0);
                // Dashes rather than 0, so that no reading is not mistaken for a measured zero.
                if (auto* g = findChild<NumericGauge*>("Series11")) g->setValueText("---");
            },
        .setReceiveEnabled =
            [this](bool on) {
                if (link_) link_->setReceiveEnabled(on);
            },
        .clearTemperatureHistory =
            [this] {
                if (Instruments* i = instruments()) i->enterTemperaturePage();
            },
        .checkHelp = [this](zk::Page p) { checkHelp(p); },
    };
}

void TForm1::checkHelp(zk::Page page) {
    using zk::Page;
    // Stays null for pages without a document of their own, and JvXPButton30 then keeps its
    // previous state.
    const char* document = nullptr;
    switch (page) {
        case Page::motroniclesen:
            document = "M02";
            break;
        case Page::Motronic_reset_1:
            document = "M03-1";
            break;
        case Page::abslesen:
            document = "M04";
            break;
        case Page::absclear:
            document = "M05";
            break;
        case Page::drosselklappenpoti1:
            document = "M06-1";
            break;
        default:
            break;
    }
    // The flag true asks for the document with the language suffix, false for the one without.
    if (document) setButtonEnabled("JvXPButton30", help_.available(document, true));
    if (page == Page::Bremstest) setButtonEnabled("JvXPButton73", help_.available("M13", true));
    // The two ABS pages set two buttons: on abslesen, JvXPButton30 follows M04 and JvXPButton3
    // follows ABS.
    if (page == Page::absclear || page == Page::abslesen)
        setButtonEnabled("JvXPButton3", help_.available("ABS", false));
}

}  // namespace zk::ui
