// The main window's side of the vehicle history: the texts, the buttons on the sheets and the
// vehicle page, the fault lists from the dispatcher, and the page changes.
#include <QLabel>

#include "ui/history/before_after_page.h"
#include "ui/history/history_parts.h"
#include "ui/history/history_texts.h"
#include "ui/shell/main_window.h"
#include "ui/shell/mode_pages.h"
#include "ui/shell/navigation.h"
#include "ui/shell/slice_wiring.h"
#include "ui/shell/window_parts.h"
#include "ui/vehicles/vehicle_controller.h"
#include "ui/vehicles/vehicles_page.h"

namespace zk::ui {

// Called from buildLayout() once the pages, the pipeline, the instruments and the dispatch target
// exist, because all of them are dereferenced here.
void TForm1::buildHistory() {
    history::addHistoryTexts(this);
    history::HistoryHooks hooks{
        .window = this,
        .vehicleFolder = [this] { return folders_.currentVehicle; },
        .selectedVehicleFolder =
            [this] { return vehicles() ? vehicles()->selectedVehicleFolder() : QString(); },
        .personalisation =
            [this] {
                // A label that is not found adds no line, so the list can be shorter than four and
                // later entries move up.
                QStringList lines;
                for (const char* n : {"Label11", "Label13", "Label23", "Label26"})
                    if (auto* l = findChild<QLabel*>(n)) lines << l->text();
                return lines;
            },
        .live = [this] { return state_.deviceOpen.load() && !state_.playbackActive; },
        .clock = nullptr,
    };
    // The before/after page is looked up by type below pane_, so the pages must have been created
    // first; if there is none, the pointer passed is null.
    parts_->history = std::make_unique<history::HistoryParts>(
        *this, std::move(hooks), *parts_->pipeline, parts_->instruments->readings(),
        pane_->findChild<history::BeforeAfterPage*>(), this);
    parts_->history->addControls(
        historySlotsOf(*parts_->mode_pages, parts_->vacuum_pages->widgets()));
    // The listener looks up parts_->history on each call, so the object must stay in place while
    // messages are dispatched.
    parts_->dispatch_target->setFaultListener(
        [this](const zk::Message& m) { parts_->history->faultMessage(m); });
    connect(nav_.get(), &Navigation::pageChanged, parts_->history.get(),
            &history::HistoryParts::pageEntered);
}

void TForm1::setWorkshopLines(const QStringList& lines) {
    // Lines that arrive before buildHistory() has run are dropped, not kept for later.
    if (parts_->history) parts_->history->setWorkshopLines(lines);
}

}  // namespace zk::ui
