// What entering a page does in the main window: the page-entry hooks and the help buttons'
// availability.
#include <QLabel>
#include <QPushButton>
#include <string>

#include "ui/instruments/dwell_sheet.h"
#include "ui/instruments/instruments.h"
#include "ui/kit/help_table.h"
#include "ui/shell/link_controller.h"
#include "ui/shell/main_window.h"
#include "ui/shell/navigation.h"
#include "ui/vacuum/recording_controls.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui {

// Each hook finds its target when it runs, not here, so the hooks can be made before the widgets
// and the link exist; a missing target is skipped. The designated initialisers have to keep the
// member order of PageEntryHooks.
PageEntryHooks TForm1::pageEntryHooks() {
    return PageEntryHooks{
        .closeRecording =
            [this] {
                if (recording()) recording()->LOG_OFF();
            },
        .clearHolds =
            [this] {
                // Flags and lamps are cleared together, so that no lamp goes on showing a hold
                // that has ended.
                state_.temperatureHold = false;
                state_.scopeHold = false;
                for (const char* n : {"JvLED5", "JvLED4"})
                    if (auto* l = findChild<Lamp*>(n)) l->setOn(false);
            },
        .resetCylinderCount =
            [this] {
                if (auto* sheet = findChild<DwellSheet*>()) sheet->showCylinderCount(4);
                if (Instruments* i = instruments()) i->enterDwellPage();
            },
        .resetVoltmeter =
            [this] {
                if (auto* m = findChild<NeedleMeter*>("Meter1")) m->setValue(0);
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

// Sets only the buttons whose help row belongs to this page and asks to be checked on entry; other
// buttons keep their state.
void TForm1::checkHelp(zk::Page page) {
    for (const HelpRow& row : helpTable()) {
        if (row.page != page || !row.checkedOnEntry) continue;
        const QString name =
            QString::fromLatin1(row.document.data(), qsizetype(row.document.size()));
        // The temporary std::string supplies the terminated text for the const char* parameter and
        // lives until the call returns.
        setButtonEnabled(std::string(row.button).c_str(), help_.available(name, row.withSuffix));
    }
}

}  // namespace zk::ui
