/*
 * Makes pages and side sheets on request by offering the wanted name to a fixed list of factories,
 * and records what comes back in maps of guarded pointers. The lookups further down read those
 * maps and cast to the concrete class, so the create call for a name has to come before its
 * accessor can find anything. A name that was not created, a widget destroyed since and a widget
 * of another class all give nullptr, so callers have to test the result.
 */
#include "ui/shell/mode_pages.h"

#include "ui/diagnosis/abs_trace_page.h"
#include "ui/diagnosis/diagnosis_pages.h"
#include "ui/diagnosis/motronic_trace_page.h"
#include "ui/diagnosis/prompt_page.h"
#include "ui/diagnosis/result_page.h"
#include "ui/history/history_pages.h"
#include "ui/instruments/brake_page.h"
#include "ui/instruments/brake_sheet.h"
#include "ui/instruments/dwell_page.h"
#include "ui/instruments/dwell_sheet.h"
#include "ui/instruments/instruments_pages.h"
#include "ui/instruments/temperature_page.h"
#include "ui/instruments/temperature_sheet.h"
#include "ui/instruments/throttle_trace_page.h"
#include "ui/instruments/voltage_page.h"
#include "ui/kit/diagnosis_sheet.h"
#include "ui/scope/oszi_page.h"
#include "ui/scope/scope_pages.h"
#include "ui/scope/scope_sheet.h"
#include "ui/setup/info_page.h"
#include "ui/setup/setup_page.h"
#include "ui/setup/setup_pages.h"
#include "ui/setup/setup_sheet.h"
#include "ui/update/update_page.h"
#include "ui/update/update_pages.h"
#include "ui/update/update_sheet.h"
#include "ui/vehicles/vehicles_page.h"
#include "ui/vehicles/vehicles_pages.h"
#include "ui/vehicles/vehicles_sheet.h"

namespace zk::ui {

// Records only a successful build: when no factory answers, an earlier entry for the same page
// stays. A second successful call replaces the entry without deleting the earlier widget, as the
// map does not own what it points to.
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

namespace {

// Each folder's factory, asked in turn.
using PageBuilder = PageFrame* (*)(zk::Page, WindowServices&, QWidget*);
using SheetBuilder = SideSheet* (*)(zk::Sheet, WindowServices&, QWidget*);
// The first factory that returns a page wins, so a new one must return nullptr for names it does
// not handle, or it hides those after it.
constexpr PageBuilder kPageBuilders[] = {buildSetupPage,     buildInstrumentPage, buildScopePage,
                                         buildDiagnosisPage, buildUpdatePage,     buildVehiclesPage,
                                         buildHistoryPage};
// The order differs from the page list and history has no entry here, so the two arrays cannot
// share an index.
constexpr SheetBuilder kSheetBuilders[] = {buildDiagnosisSheet,  buildScopeSheet,
                                           buildInstrumentSheet, buildSetupSheet,
                                           buildUpdateSheet,     buildVehiclesSheet};

}  // namespace

// Stops at the first hit, so the remaining factories are not called and build no second widget for
// the name.
PageFrame* ModePages::build(zk::Page page, QWidget* parent) {
    for (PageBuilder make : kPageBuilders)
        if (PageFrame* built = make(page, services_, parent)) return built;
    return nullptr;
}

SideSheet* ModePages::build(zk::Sheet sheet, QWidget* parent) {
    for (SheetBuilder make : kSheetBuilders)
        if (SideSheet* built = make(sheet, services_, parent)) return built;
    return nullptr;
}

// Uses find because operator[] would insert an empty entry and is not allowed on a const map. A
// destroyed widget still has its entry, but the QPointer in it has become null, so data() returns
// nullptr as if the page had never been created.
PageFrame* ModePages::page(zk::Page p) const {
    const auto it = pages_.find(p);
    return it == pages_.end() ? nullptr : it->second.data();
}

SideSheet* ModePages::sheet(zk::Sheet s) const {
    const auto it = sheets_.find(s);
    return it == sheets_.end() ? nullptr : it->second.data();
}

// The named accessors are defined here because qobject_cast needs the complete class, which the
// header only declares.
InfoPage* ModePages::info() const {
    return pageAs<InfoPage>(zk::Page::info);
}
VoltagePage* ModePages::voltage() const {
    return pageAs<VoltagePage>(zk::Page::Voltage);
}
OsziPage* ModePages::oszi() const {
    return pageAs<OsziPage>(zk::Page::Oszi);
}
// Takes the page as an argument because several pages share this class; a page of another class
// gives nullptr, not a wrongly typed pointer.
PromptPage* ModePages::prompt(zk::Page p) const {
    return pageAs<PromptPage>(p);
}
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

// Each sheet accessor is tied to one tab, TabSheet6 to TabSheet13 in turn, so moving a sheet to
// another tab means changing its line here too.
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
