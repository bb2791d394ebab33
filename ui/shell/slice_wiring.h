#pragma once
// The wiring between the feature folders, which only the window does: what each feature gets of
// the pages and sheets the others built.
#include <memory>

#include "ui/diagnosis/fault_memory_view.h"
#include "ui/guide/guide_parts.h"
#include "ui/history/history_parts.h"
#include "ui/instruments/instrument_views.h"
#include "ui/tone/sync_tone.h"
#include "ui/vacuum/vacuum_widgets.h"

namespace zk::ui {

class ModePages;

// The instruments' pages and sheets; TabSheet6 and the Motronic trace are the fault memories'.
InstrumentPages instrumentPagesOf(const ModePages& pages);
// The fault-memory pages, TabSheet6 and the start page's hidden prompt texts.
DiagnosisPageSet diagnosisPagesOf(const ModePages& pages);
// The rows the differential, instrument and vehicle pages leave for history's buttons.
history::HistorySlots historySlotsOf(const ModePages& pages, const vacuum::VacuumWidgets& vacuum);
// The tone with its toggles in the vacuum sheets' "Ton" rows, choosing by the differential bars,
// and stopped by the vacuum sheets' "Hauptmenu".
std::unique_ptr<tone::SyncTone> makeSyncTone(zk::vacuum::VacuumPipeline& pipeline,
                                             const vacuum::VacuumWidgets& vacuum);
// The rows the differential sheet and page leave for the guide's button and panel.
guide::GuideSlots guideSlotsOf(const vacuum::VacuumWidgets& vacuum);
// What the tone follows while the guide runs: the current screw's difference, or done.
std::optional<zk::tone::ToneFollower::GuideTarget> toneTargetOf(
    const zk::guide::GuideStatus* status);

}  // namespace zk::ui
