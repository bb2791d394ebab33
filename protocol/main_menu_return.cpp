/*
 * Sends the menu request at once, then lets the retry timer either finish the return or repeat the
 * request.
 */
#include "protocol/main_menu_return.h"

#include "protocol/commands.h"

namespace zk {

void MainMenuReturn::start() {
    hooks_.setBusyCursor(true);
    attempts_ = 0;
    hooks_.startRetryTimer(kRetryPeriodMs);
    target_.state().playbackActive = false;
    hooks_.stopPlaybackTimer();
    hooks_.enableReceive();
    request();
}

void MainMenuReturn::tick() {
    ++attempts_;
    // Counted before the test: ticks one and two may ask again, the third, after about 1500 ms,
    // shows the page without an answer.
    if (target_.currentPage() == Page::info || attempts_ > 2) {
        hooks_.setBusyCursor(false);
        hooks_.stopRetryTimer();
        target_.showPage(Page::info, Sheet::TabSheet1);
        return;
    }
    request();
}

void MainMenuReturn::request() {
    target_.send(cmd::kSoftwareVersion);
    target_.pause(100);
    target_.send(cmd::kMainMenu);
}

}  // namespace zk
