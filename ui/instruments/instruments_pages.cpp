/*
 * Maps page and sheet identifiers to newly built widgets. A further instrument page needs a case
 * here, and also a pointer in InstrumentPages if a view is to fill it.
 */
#include "ui/instruments/instruments_pages.h"

#include "ui/instruments/brake_page.h"
#include "ui/instruments/brake_sheet.h"
#include "ui/instruments/dwell_page.h"
#include "ui/instruments/dwell_sheet.h"
#include "ui/instruments/temperature_page.h"
#include "ui/instruments/temperature_sheet.h"
#include "ui/instruments/throttle_trace_page.h"
#include "ui/instruments/voltage_page.h"

namespace zk::ui {

// The new page belongs to parent through Qt's object tree; with a null parent the caller has to
// delete it. services is not needed by these pages, hence the attribute that silences the warning.
PageFrame* buildInstrumentPage(zk::Page page, [[maybe_unused]] WindowServices& services,
                               QWidget* parent) {
    using P = zk::Page;
    switch (page) {
        case P::Voltage:
            return new VoltagePage(parent);
        case P::schliesswinkel:
            return new DwellPage(parent);
        case P::Temperatur:
            return new TemperaturePage(parent);
        case P::drosselklappenpoti2:
            return new ThrottleTracePage(parent);
        case P::Bremstest:
            return new BrakePage(parent);
        default:
            return nullptr;
    }
}

// Ownership works as for the pages, but each sheet takes the window services. The voltage and
// throttle pages have no case here, as their views work on the diagnosis sheet.
SideSheet* buildInstrumentSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent) {
    using S = zk::Sheet;
    switch (sheet) {
        case S::TabSheet8:
            return new DwellSheet(services, parent);
        case S::TabSheet9:
            return new TemperatureSheet(services, parent);
        case S::TabSheet10:
            return new BrakeSheet(services, parent);
        default:
            return nullptr;
    }
}

}  // namespace zk::ui
