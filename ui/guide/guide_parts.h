#pragma once
// The guided synchronisation in the window: the button "Führung" (GuideButton4) on the
// differential sheet starts the guide and stops it when pressed again (as does the sheet's
// "Hauptmenu"); the panel on the differential page shows it. The layout is the chosen vehicle's
// Screws.json; with no vehicle chosen, or none kept for it, or a damaged one (said on the panel),
// the panel offers the chooser, "used last" being the layout kept in "other". Every start with a
// layout keeps that layout in "other" as the one used last. The button follows its state, so a
// screen reader's toggle works as a click does.
#include <QBoxLayout>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

#include "guide/guide_steps.h"
#include "remote/remote_state.h"
#include "ui/guide/guide_panel.h"
#include "ui/guide/guide_run.h"

namespace zk::ui::guide {

// The rows the differential sheet and page leave for the guide.
struct GuideSlots {
    QBoxLayout* sheetRow = nullptr;  // TabSheet4: the button
    QBoxLayout* pageRow = nullptr;   // "Differenzdruck": the panel
};

struct GuideHooks {
    std::function<QString()> vehicleFolder;  // CurrentVehicleFolder
    std::function<QString()> otherFolder;    // where entries go with no vehicle chosen
    // Every status while the guide runs, and none when it stops.
    std::function<void(const zk::guide::GuideStatus*, const zk::guide::ScrewLayout*)> changed;
    // The guide said "done": once per start.
    std::function<void(const zk::vacuum::VacuumSnapshot&, const zk::guide::ScrewLayout&)> done;
    // The guide measured for the first time since a start: keeps that state as the visit's
    // "before" when it has none yet; true when it kept one.
    std::function<bool(const zk::vacuum::VacuumSnapshot&, const zk::guide::ScrewLayout&)> started;
    std::function<void()> help;  // the panel's "Hilfe"
};

class GuideParts : public QObject {
    Q_OBJECT
  public:
    GuideParts(zk::vacuum::VacuumPipeline& pipeline, GuideHooks hooks, const GuideSlots& rows,
               QObject* parent = nullptr);

    void toggle();
    void stop();
    bool running() const { return run_.running(); }
    // While the guide runs: what the phone shows.
    std::optional<zk::remote::RemoteGuide> remoteGuide() const;

    GuideRun& run() { return run_; }
    GuidePanel* panel() const { return panel_; }
    QPushButton* button() const { return button_; }

  private:
    void begin();
    void startWith(const zk::guide::ScrewLayout& layout);
    void chooserChanged();
    void statusChanged(const zk::guide::GuideStatus& status, const zk::guide::ScrewLayout& layout,
                       const zk::vacuum::VacuumSnapshot& snapshot);
    bool vehicleChosen() const;

    GuideHooks hooks_;
    GuideRun run_;
    QPointer<GuidePanel> panel_;
    QPointer<QPushButton> button_;
    bool active_ = false;    // the button is down: running, or waiting for a layout
    bool measured_ = false;  // since the latest start
};

}  // namespace zk::ui::guide
