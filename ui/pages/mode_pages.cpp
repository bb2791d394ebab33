/*
 * Builds pages and side sheets on request and keeps each one under its enum key, so that it can be
 * fetched later by its concrete type. The two build() overloads alone decide which class serves
 * which key; createPage() and createSheet() then record the result in pages_ and sheets_. The
 * typed getters name the same keys again, so getter and build() have to agree on key and class.
 * Until a page or sheet has been created, page() and sheet() give nullptr for it.
 */
#include "ui/pages/mode_pages.h"

#include "ui/history/before_after_page.h"
#include "ui/pages/abs_trace_page.h"
#include "ui/pages/brake_page.h"
#include "ui/pages/dwell_page.h"
#include "ui/pages/info_page.h"
#include "ui/pages/motronic_trace_page.h"
#include "ui/pages/oszi_page.h"
#include "ui/pages/prompt_page.h"
#include "ui/pages/result_page.h"
#include "ui/pages/setup_page.h"
#include "ui/pages/temperature_page.h"
#include "ui/pages/throttle_trace_page.h"
#include "ui/pages/update_page.h"
#include "ui/pages/vehicles_page.h"
#include "ui/pages/voltage_page.h"
#include "ui/sheets/diagnosis_sheet.h"
#include "ui/sheets/dwell_sheet.h"
#include "ui/sheets/scope_sheet.h"
#include "ui/sheets/simple_sheets.h"
#include "ui/sheets/temperature_sheet.h"

namespace zk::ui {

// A page that build() has no class for is not recorded, so the caller has to check the result for
// nullptr. Creating the same page twice makes a second widget, and the map then points to the
// newer one.
PageFrame* ModePages::createPage(zk::Page page, QWidget* parent) {
    PageFrame* built = build(page, parent);
    if (built) pages_[page] = built;
    return built;
}

SideSheet* ModePages::createSheet(zk::Sheet sheet, QWidget* parent) {
    SideSheet* built = build(sheet, parent);
    if (built) sheets_[sheet] = built;
    return built;
}

PageFrame* ModePages::build(zk::Page page, QWidget* parent) {
    using P = zk::Page;
    // The layout table is asked first: a page with a prompt layout becomes a PromptPage and never
    // reaches the switch, even if a case for it stood there.
    if (const PromptPageLayout* layout = promptPageLayout(page))
        return new PromptPage(*layout, services_, parent);
    switch (page) {
        case P::info:
            return new InfoPage(parent);
        case P::Voltage:
            return new VoltagePage(parent);
        case P::Oszi:
            return new OsziPage(services_, parent);
        case P::motroniclesen2:
            return new MotronicTracePage(parent);
        case P::setup:
            return new SetupPage(services_, parent);
        case P::schliesswinkel:
            return new DwellPage(parent);
        case P::update:
            return new UpdatePage(parent);
        case P::Temperatur:
            return new TemperaturePage(parent);
        // Both pages share one class, so the page key goes along to tell them apart.
        case P::Motronic_reset_2:
        case P::absclear1:
            return new ResultPage(page, parent);
        case P::abslesen2:
            return new AbsTracePage(parent);
        case P::drosselklappenpoti2:
            return new ThrottleTracePage(parent);
        case P::vorhernachher:
            return new history::BeforeAfterPage(parent);
        case P::Bremstest:
            return new BrakePage(parent);
        case P::Fahrzeuge:
            return new VehiclesPage(parent);
        // Keys with neither a layout nor a case end here, and createPage() passes the nullptr on.
        default:
            return nullptr;
    }
}

SideSheet* ModePages::build(zk::Sheet sheet, QWidget* parent) {
    using S = zk::Sheet;
    switch (sheet) {
        case S::TabSheet6:
            return new DiagnosisSheet(services_, parent);
        case S::TabSheet7:
            return new ScopeSheet(services_, parent);
        case S::TabSheet8:
            return new DwellSheet(services_, parent);
        case S::TabSheet9:
            return new TemperatureSheet(services_, parent);
        case S::TabSheet10:
            return new BrakeSheet(services_, parent);
        case S::TabSheet11:
            return new SetupSheet(services_, parent);
        case S::TabSheet12:
            return new UpdateSheet(services_, parent);
        // The one sheet here that is built without services_.
        case S::TabSheet13:
            return new VehiclesSheet(parent);
        default:
            return nullptr;
    }
}

// Uses find() because operator[] would add an entry for a page not yet built and cannot be called
// on a const map.
PageFrame* ModePages::page(zk::Page p) const {
    const auto it = pages_.find(p);
    return it == pages_.end() ? nullptr : it->second.data();
}

SideSheet* ModePages::sheet(zk::Sheet s) const {
    const auto it = sheets_.find(s);
    return it == sheets_.end() ? nullptr : it->second.data();
}

InfoPage* ModePages::info() const {
    return pageAs<InfoPage>(zk::Page::info);
}
VoltagePage* ModePages::voltage() const {
    return pageAs<VoltagePage>(zk::Page::Voltage);
}
OsziPage* ModePages::oszi() const {
    return pageAs<OsziPage>(zk::Page::Oszi);
}
// The caller has to name a page for which promptPageLayout() gives a layout, since build() makes
// other pages from other classes.
PromptPage* ModePages::prompt(zk::Page p) const {
    return pageAs<PromptPage>(p);
}
// Fits Motronic_reset_2 and absclear1, the two keys under which build() makes a ResultPage.
ResultPage* ModePages::result(zk::Page p) const {
    return pageAs<ResultPage>(p);
}
MotronicTracePage* ModePages::motronicTrace() const {
    return pageAs<MotronicTracePage>(zk::Page::motroniclesen2);
}
AbsTracePage* ModePages::absTrace() const {
    return pageAs<AbsTracePage>(zk::Page::abslesen2);
}
ThrottleTracePage* ModePages::throttleTrace() const {
    return pageAs<ThrottleTracePage>(zk::Page::drosselklappenpoti2);
}
SetupPage* ModePages::setup() const {
    return pageAs<SetupPage>(zk::Page::setup);
}
DwellPage* ModePages::dwell() const {
    return pageAs<DwellPage>(zk::Page::schliesswinkel);
}
UpdatePage* ModePages::update() const {
    return pageAs<UpdatePage>(zk::Page::update);
}
TemperaturePage* ModePages::temperature() const {
    return pageAs<TemperaturePage>(zk::Page::Temperatur);
}
BrakePage* ModePages::brake() const {
    return pageAs<BrakePage>(zk::Page::Bremstest);
}
VehiclesPage* ModePages::vehicles() const {
    return pageAs<VehiclesPage>(zk::Page::Fahrzeuge);
}

// The sheet getters mirror the switch in the sheet overload of build(): a class moved to another
// TabSheet key there has to move here too.
DiagnosisSheet* ModePages::diagnosisSheet() const {
    return sheetAs<DiagnosisSheet>(zk::Sheet::TabSheet6);
}
ScopeSheet* ModePages::scopeSheet() const {
    return sheetAs<ScopeSheet>(zk::Sheet::TabSheet7);
}
DwellSheet* ModePages::dwellSheet() const {
    return sheetAs<DwellSheet>(zk::Sheet::TabSheet8);
}
TemperatureSheet* ModePages::temperatureSheet() const {
    return sheetAs<TemperatureSheet>(zk::Sheet::TabSheet9);
}
BrakeSheet* ModePages::brakeSheet() const {
    return sheetAs<BrakeSheet>(zk::Sheet::TabSheet10);
}
SetupSheet* ModePages::setupSheet() const {
    return sheetAs<SetupSheet>(zk::Sheet::TabSheet11);
}
UpdateSheet* ModePages::updateSheet() const {
    return sheetAs<UpdateSheet>(zk::Sheet::TabSheet12);
}
VehiclesSheet* ModePages::vehiclesSheet() const {
    return sheetAs<VehiclesSheet>(zk::Sheet::TabSheet13);
}

}  // namespace zk::ui
