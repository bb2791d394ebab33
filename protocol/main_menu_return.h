#pragma once
// ReturnToMainMenu: asks the tester for its main menu and shows the info page when it answers,
// or at the latest at the third retry tick.
#include "protocol/dispatch_target.h"

namespace zk {

// The window's parts the return needs beyond the dispatch target.
class MainMenuHooks {
  public:
    virtual ~MainMenuHooks() = default;
    virtual void setBusyCursor(bool busy) = 0;  // hourglass on / normal cursor
    virtual void startRetryTimer(int periodMs) = 0;
    virtual void stopRetryTimer() = 0;
    virtual void stopPlaybackTimer() = 0;  // and let pending events run
    virtual void enableReceive() = 0;      // the receive poll's timer
};

class MainMenuReturn {
  public:
    static constexpr int kRetryPeriodMs = 500;

    MainMenuReturn(DispatchTarget& target, MainMenuHooks& hooks) : target_(target), hooks_(hooks) {}

    // The "Info" and every "Hauptmenu" button.
    void start();
    // The retry timer's tick.
    void tick();

    int attempts() const { return attempts_; }

  private:
    void request();

    DispatchTarget& target_;
    MainMenuHooks& hooks_;
    int attempts_ = 0;
};

}  // namespace zk
