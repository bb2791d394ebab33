#pragma once
// The parts of the main window beyond its frame, shared by the files that make up TForm1 (not for
// use outside the window).
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "modes/signal_trace.h"
#include "protocol/dispatcher.h"
#include "protocol/main_menu_return.h"
#include "ui/diagnosis/fault_memory_view.h"
#include "ui/guide/guide_parts.h"
#include "ui/guide/layout_chooser.h"
#include "ui/history/history_parts.h"
#include "ui/instruments/instruments.h"
#include "ui/remote/remote_view.h"
#include "ui/scope/scope_mode.h"
#include "ui/setup/setup_mode.h"
#include "ui/shell/link_controller.h"
#include "ui/shell/main_window.h"
#include "ui/shell/mode_pages.h"
#include "ui/shell/window_dispatch.h"
#include "ui/tone/sync_tone.h"
#include "ui/update/firmware_update.h"
#include "ui/vacuum/recording_controls.h"
#include "ui/vacuum/vacuum_pages.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui {

// What the main window composes beyond its frame: the pages, the vacuum state and pipeline, the
// dispatcher and the main-menu return with its retry timer.
class WindowParts : public zk::MainMenuHooks {
  public:
    explicit WindowParts(TForm1& w) : window(w) {
        auto name = [](QTimer& t, const char* n, int ms, bool once) {
            t.setObjectName(n);
            t.setInterval(ms);
            t.setSingleShot(once);
        };
        name(timer9, "Timer9", zk::MainMenuReturn::kRetryPeriodMs, false);
        name(playback, "Playback_Timer", 400, false);
    }

    void setBusyCursor(bool busy) override {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    void startRetryTimer(int periodMs) override { timer9.start(periodMs); }
    void stopRetryTimer() override { timer9.stop(); }
    void stopPlaybackTimer() override {
        playback.stop();
        if (recording) recording->playbackEndedByMainMenu();
    }
    void enableReceive() override { window.link().setReceiveEnabled(true); }

    TForm1& window;
    zk::vacuum::ChannelState channels;
    std::unique_ptr<ModePages> mode_pages;
    std::unique_ptr<vacuum::VacuumPages> vacuum_pages;
    std::unique_ptr<zk::vacuum::VacuumPipeline> pipeline;
    std::unique_ptr<tone::SyncTone> tone;  // listens to the pipeline: made after it
    std::unique_ptr<WindowDispatch> dispatch_target;
    std::unique_ptr<zk::Dispatcher> dispatcher;
    std::unique_ptr<zk::MainMenuReturn> menu_return;
    std::unique_ptr<ScopeMode> scope_mode;
    std::unique_ptr<SetupMode> setup_mode;  // owns the slider timers Timer5 and Timer6
    zk::modes::SignalTrace signal_trace;  // shared by the fault-memory reads and the throttle check
    std::unique_ptr<FaultMemoryPart> faults;
    std::unique_ptr<Instruments> instruments;
    vacuum::RecordingControls* recording = nullptr;
    std::unique_ptr<FirmwareUpdate> firmware;
    std::unique_ptr<RemoteView> remote;  // the phone page: off until its toggle is set
    std::unique_ptr<history::HistoryParts> history;
    std::unique_ptr<guide::GuideParts> guide;      // listens to the pipeline: made after it
    QPointer<guide::LayoutChooser> vehicleLayout;  // in the vehicle data dialog
    QTimer timer9, playback;
};

}  // namespace zk::ui
