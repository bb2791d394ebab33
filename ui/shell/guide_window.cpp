// The main window's side of the guided synchronisation: the texts, the button and panel in the
// rows the differential sheet and page leave, and what the guide tells the others: the tone and
// the phone follow the current screw, the journal keeps the "after" at "done" and every state
// kept carries the current vehicle's screws.
#include <QDir>
#include <QPushButton>

#include "guide/layout_file.h"
#include "ui/guide/guide_parts.h"
#include "ui/guide/guide_texts.h"
#include "ui/guide/layout_chooser.h"
#include "ui/kit/help_table.h"
#include "ui/kit/message_texts.h"
#include "ui/shell/main_window.h"
#include "ui/shell/slice_wiring.h"
#include "ui/shell/window_parts.h"
#include "ui/vacuum/differential_sheet.h"
#include "ui/vehicles/vehicle_dialog.h"
#include "vehicles/vehicle_store.h"

namespace zk::ui {

void TForm1::buildGuide() {
    guide::addGuideTexts(this);
    const vacuum::VacuumWidgets& vacuum = parts_->vacuum_pages->widgets();
    guide::GuideHooks hooks{
        .vehicleFolder = [this] { return folders_.currentVehicle; },
        .otherFolder =
            [this] { return folders_.vehicles + QDir::separator() + zk::vehicles::kOtherFolder; },
        .changed =
            [this](const zk::guide::GuideStatus* status, const zk::guide::ScrewLayout*) {
                parts_->tone->setGuideTarget(toneTargetOf(status));
            },
        .done =
            [this](const zk::vacuum::VacuumSnapshot& s, const zk::guide::ScrewLayout& layout) {
                parts_->history->keepGuidedAfter(s, layout);
            },
        .started =
            [this](const zk::vacuum::VacuumSnapshot& s, const zk::guide::ScrewLayout& layout) {
                return parts_->history->keepGuidedBefore(s, layout);
            },
        .help = [this] { openHelpOf(*this, "GuideHelp"); },
    };
    parts_->guide = std::make_unique<guide::GuideParts>(*parts_->pipeline, std::move(hooks),
                                                        guideSlotsOf(vacuum), this);
    if (vacuum.differentialSheet && vacuum.differentialSheet->mainMenu())
        connect(vacuum.differentialSheet->mainMenu(), &QPushButton::clicked, parts_->guide.get(),
                &guide::GuideParts::stop);
    parts_->history->keeper().setLayoutSource(
        [this] { return zk::guide::readLayout(folders_.currentVehicle).layout; });
}

// The vehicle data dialog's row: the chooser shows the edited vehicle's layout and is kept with
// the record when it is saved ("none" leaves the file as it is).
void TForm1::placeLayoutChooser(TForm2& dialog) {
    if (parts_->vehicleLayout || !dialog.layoutRow()) return;
    parts_->vehicleLayout = new guide::LayoutChooser(true, dialog.layoutRow()->parentWidget());
    dialog.layoutRow()->addWidget(parts_->vehicleLayout);
}

void TForm1::editLayoutOf(const QString& folder) {
    guide::LayoutChooser* chooser = parts_->vehicleLayout;
    if (!chooser) return;
    const zk::guide::LayoutRead read = zk::guide::readLayout(folder);
    chooser->setLayout(read.layout);
    if (!read.layout && read.fault != zk::guide::ReadFault::Missing)
        chooser->showFault(guide::readFaultText(chooser, read));
}

void TForm1::saveLayoutOf(const QString& folder) {
    guide::LayoutChooser* chooser = parts_->vehicleLayout;
    if (!chooser) return;
    const auto layout = chooser->layout();
    if (!layout) return;
    const zk::guide::LayoutWrite written = zk::guide::writeLayout(folder, *layout);
    if (!written)
        tellPlain(this, QMessageBox::Warning,
                  guide::guideText(this, "msgGuideLayoutNotSaved")
                      .arg(QDir::toNativeSeparators(zk::guide::layoutPath(folder)) +
                           (written.detail.empty()
                                ? QString()
                                : " (" + QString::fromStdString(written.detail) + ")")));
}

guide::GuideParts& TForm1::guide() {
    return *parts_->guide;
}

}  // namespace zk::ui
