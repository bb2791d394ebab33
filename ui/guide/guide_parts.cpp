#include "ui/guide/guide_parts.h"

#include <QDir>
#include <QSignalBlocker>
#include <algorithm>

#include "guide/layout_file.h"
#include "ui/guide/guide_texts.h"
#include "ui/guide/layout_chooser.h"
#include "ui/kit/sheet_parts.h"

namespace zk::ui::guide {
namespace {
// The guide measures a screw, and each active channel has had its first peak report (a channel
// just switched on reads 0 until then).
bool measuring(const zk::guide::GuideStatus& status, const zk::vacuum::VacuumSnapshot& s) {
    if (status.phase != zk::guide::GuidePhase::Adjusting &&
        status.phase != zk::guide::GuidePhase::Done)
        return false;
    return std::all_of(s.channels.begin(), s.channels.end(),
                       [](const auto& c) { return !c.active || c.peak > 0; });
}
}  // namespace

GuideParts::GuideParts(zk::vacuum::VacuumPipeline& pipeline, GuideHooks hooks,
                       const GuideSlots& rows, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), run_(pipeline, this) {
    if (rows.sheetRow) {
        button_ = zk::ui::sheetButton("GuideButton4", QStringLiteral("Führung"),
                                      rows.sheetRow->parentWidget());
        button_->setCheckable(true);
        button_->setStyleSheet("QPushButton:checked { background: #f0c040; font-weight: bold; }");
        rows.sheetRow->addWidget(button_);
        // The state, not the click: an accessible toggle sends no click.
        connect(button_, &QPushButton::toggled, this, [this](bool on) {
            if (on != active_) toggle();
        });
    }
    if (rows.pageRow) {
        panel_ = new GuidePanel(rows.pageRow->parentWidget());
        panel_->hide();
        rows.pageRow->addWidget(panel_);
        connect(panel_->chooser(), &LayoutChooser::layoutChanged, this,
                &GuideParts::chooserChanged);
        connect(panel_->helpButton(), &QPushButton::clicked, this, [this] {
            if (hooks_.help) hooks_.help();
        });
    }
    run_.setListener([this](const auto& status, const auto& layout, const auto& snapshot) {
        statusChanged(status, layout, snapshot);
    });
}

bool GuideParts::vehicleChosen() const {
    const QString folder = hooks_.vehicleFolder ? hooks_.vehicleFolder() : QString();
    const QString other = hooks_.otherFolder ? hooks_.otherFolder() : QString();
    return !folder.isEmpty() && QDir(folder) != QDir(other);
}

void GuideParts::toggle() {
    if (active_)
        stop();
    else
        begin();
}

void GuideParts::begin() {
    active_ = true;
    if (button_) {
        const QSignalBlocker quiet(button_);
        button_->setChecked(true);
    }
    if (panel_) panel_->show();
    LayoutChooser* chooser = panel_ ? panel_->chooser() : nullptr;
    if (vehicleChosen()) {
        const zk::guide::LayoutRead read = zk::guide::readLayout(hooks_.vehicleFolder());
        if (read.layout) {
            if (panel_) panel_->setChooserVisible(false);
            startWith(*read.layout);
            return;
        }
        if (!panel_) return;
        panel_->setChooserVisible(true);
        chooser->setLastUsed(std::nullopt);
        chooser->setLayout(std::nullopt);
        if (read.fault == zk::guide::ReadFault::Missing)
            panel_->showNote("msgGuideNoLayout");
        else
            panel_->showNote("msgGuideLayoutDamaged", readFaultText(panel_, read));
        return;
    }
    if (!panel_) return;
    panel_->showNote("msgGuideChoose");
    panel_->setChooserVisible(true);
    const zk::guide::LayoutRead last = zk::guide::readLayout(hooks_.otherFolder());
    chooser->setLayout(std::nullopt);
    chooser->setLastUsed(last.layout);  // chooses it, which starts the guide
}

void GuideParts::stop() {
    const bool wasRunning = run_.running();
    active_ = false;
    run_.stop();
    if (button_) {
        const QSignalBlocker quiet(button_);
        button_->setChecked(false);
    }
    if (panel_) panel_->hide();
    if (wasRunning && hooks_.changed) hooks_.changed(nullptr, nullptr);
}

void GuideParts::chooserChanged() {
    if (!active_ || !panel_) return;
    if (const auto layout = panel_->chooser()->layout()) {
        startWith(*layout);
        return;
    }
    const bool wasRunning = run_.running();
    run_.stop();
    panel_->showNote("msgGuideChoose");
    if (wasRunning && hooks_.changed) hooks_.changed(nullptr, nullptr);
}

void GuideParts::startWith(const zk::guide::ScrewLayout& layout) {
    // Kept as the layout used last; a failure only costs the offer next time.
    if (hooks_.otherFolder) zk::guide::writeLayout(hooks_.otherFolder(), layout);
    measured_ = false;
    if (panel_) panel_->setBeforeKept(false);
    run_.start(layout);
}

void GuideParts::statusChanged(const zk::guide::GuideStatus& status,
                               const zk::guide::ScrewLayout& layout,
                               const zk::vacuum::VacuumSnapshot& snapshot) {
    // The state the guide first measures, with a peak on every active channel, is the visit's
    // "before" when it has none yet.
    if (!measured_ && measuring(status, snapshot)) {
        measured_ = true;
        if (hooks_.started && hooks_.started(snapshot, layout) && panel_)
            panel_->setBeforeKept(true);
    }
    if (panel_) panel_->showStatus(status, layout, snapshot.rpm);
    if (hooks_.changed) hooks_.changed(&status, &layout);
    // Each time the guide reaches "done" (again, after a screw was pushed out and set anew) the
    // state is kept: the report takes the latest "after".
    if (status.event == zk::guide::GuideEvent::Finished && hooks_.done)
        hooks_.done(snapshot, layout);
}

std::optional<zk::remote::RemoteGuide> GuideParts::remoteGuide() const {
    if (!run_.running()) return std::nullopt;
    return zk::remote::remoteGuideOf(*run_.status(), *run_.layout());
}

}  // namespace zk::ui::guide
