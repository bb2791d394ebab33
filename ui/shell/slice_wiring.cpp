/*
 * Gathers pages, sheets and slots into the small structs that the instruments, diagnosis, history,
 * tone and guide code take. Pointers are read at the moment of the call, so the widgets have to be
 * created first; one made later does not appear in a struct already returned. A widget that is
 * absent becomes a nullptr member.
 */
#include "ui/shell/slice_wiring.h"

#include "ui/diagnosis/motronic_trace_page.h"
#include "ui/instruments/brake_sheet.h"
#include "ui/instruments/dwell_sheet.h"
#include "ui/instruments/temperature_sheet.h"
#include "ui/kit/diagnosis_sheet.h"
#include "ui/setup/info_page.h"
#include "ui/shell/mode_pages.h"
#include "ui/vacuum/curves_sheet.h"
#include "ui/vacuum/differential_page.h"
#include "ui/vacuum/differential_sheet.h"
#include "ui/vacuum/sync_log_sheet.h"
#include "ui/vehicles/vehicles_page.h"

namespace zk::ui {

InstrumentPages instrumentPagesOf(const ModePages& pages) {
    MotronicTracePage* motronic = pages.motronicTrace();
    return {.voltage = pages.voltage(),
            .temperature = pages.temperature(),
            .dwell = pages.dwell(),
            .brake = pages.brake(),
            .throttleTrace = pages.throttleTrace(),
            .dwellSheet = pages.dwellSheet(),
            .temperatureSheet = pages.temperatureSheet(),
            .diagnosisSheet = pages.diagnosisSheet(),
            .clearMotronicTrace = [motronic] {
                // The lambda holds the pointer fetched above, so the page has to outlive the
                // returned struct.
                if (motronic) motronic->clearTrace();
            }};
}

DiagnosisPageSet diagnosisPagesOf(const ModePages& pages) {
    InfoPage* info = pages.info();
    // Looks the page up at each call, so it also finds pages created later, but it holds a
    // reference: the ModePages object must outlive the result. The info pointer below is fixed
    // now.
    return {.page = [&pages](zk::Page p) { return pages.page(p); },
            .sheet = pages.diagnosisSheet(),
            .promptLabel = [info](int number) -> const QLabel* {
                return info ? info->promptLabel(number) : nullptr;
            }};
}

history::HistorySlots historySlotsOf(const ModePages& pages, const vacuum::VacuumWidgets& vacuum) {
    auto keep = [](const SideSheet* sheet) {
        return sheet ? sheet->featureSlot(FeatureSlot::Keep) : nullptr;
    };
    const VehiclesPage* vehicles = pages.vehicles();
    // The sheets offer their Keep slot, while the vehicle page offers its Report slot instead.
    return {.differential = keep(vacuum.differentialSheet),
            .voltmeter = keep(pages.diagnosisSheet()),
            .dwell = keep(pages.dwellSheet()),
            .thermometer = keep(pages.temperatureSheet()),
            .brake = keep(pages.brakeSheet()),
            .vehiclePage = vehicles ? vehicles->featureSlot(FeatureSlot::Report) : nullptr};
}

std::unique_ptr<tone::SyncTone> makeSyncTone(zk::vacuum::VacuumPipeline& pipeline,
                                             const vacuum::VacuumWidgets& vacuum) {
    auto row = [](const SideSheet* sheet) {
        return sheet ? sheet->featureSlot(FeatureSlot::Tone) : nullptr;
    };
    tone::ToneSurfaces surfaces{
        .rows = {row(vacuum.curvesSheet), row(vacuum.differentialSheet), row(vacuum.logSheet)},
        .bars = vacuum.differential ? vacuum.differential->chart9() : nullptr};
    auto sync = std::make_unique<tone::SyncTone>(pipeline, surfaces);
    const QPushButton* menus[] = {
        vacuum.curvesSheet ? vacuum.curvesSheet->mainMenu() : nullptr,
        vacuum.differentialSheet ? vacuum.differentialSheet->mainMenu() : nullptr,
        vacuum.logSheet ? vacuum.logSheet->mainMenu() : nullptr};
    // Going back to the main menu from a vacuum sheet silences the tone. With the SyncTone as
    // receiver, Qt drops these connections when it is destroyed, so a later click cannot reach a
    // dead object.
    for (const QPushButton* menu : menus)
        if (menu) QObject::connect(menu, &QPushButton::clicked, sync.get(), &tone::SyncTone::stop);
    return sync;
}

guide::GuideSlots guideSlotsOf(const vacuum::VacuumWidgets& vacuum) {
    return {.sheetRow = vacuum.differentialSheet
                            ? vacuum.differentialSheet->featureSlot(FeatureSlot::Guide)
                            : nullptr,
            .pageRow = vacuum.differential ? vacuum.differential->featureSlot(FeatureSlot::Guide)
                                           : nullptr};
}

// Translates the guide's status into what the tone should follow. No status gives nullopt, which
// differs from a target with nothing set: that one means a guide exists but has no screw to adjust
// at the moment.
std::optional<zk::tone::ToneFollower::GuideTarget> toneTargetOf(
    const zk::guide::GuideStatus* status) {
    using zk::guide::GuidePhase;
    if (!status) return std::nullopt;
    zk::tone::ToneFollower::GuideTarget target;
    target.done = status->phase == GuidePhase::Done;
    // Outside Adjusting only the done flag carries information; screw and mbar keep their
    // defaults.
    if (status->phase != GuidePhase::Adjusting) return target;
    for (const zk::guide::ScrewStep& step : status->steps)
        if (step.screw == status->current) {
            // If the current screw is 2 and its step has a difference of 8 mbar, the target
            // becomes screw 2 with 8. Without a matching step both fields stay at their defaults.
            target.screw = step.screw;
            target.mbar = step.difference.mbar;
        }
    return target;
}

}  // namespace zk::ui
