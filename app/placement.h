#pragma once
// Window placement from the settings store, checked against the screens there are now. The main
// window has no title-bar buttons, so a window stored on a monitor since unplugged (or a hand-
// edited value) could never be reached again: such a placement is moved onto the primary screen.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zk::app {

struct ScreenAreas {
    QRect primary;         // available area of the primary screen
    QList<QRect> screens;  // available areas of every screen, the primary among them
};

// The available areas of the screens of the running application.
ScreenAreas screenAreas();

// `stored` unchanged when enough of it lies on some screen to be grabbed and moved; otherwise the
// same size (shrunk to fit when larger) centred on the primary screen's available area.
QRect onScreen(const QRect& stored, const ScreenAreas& areas);

// Where a small tool window of `size` goes beside a window whose frame is `frame`: to its right,
// else to its left, else at the left edge of the screen area holding most of the frame (over
// the page area rather than the side panel's buttons); never above or below that area.
QPoint besideWindow(const QRect& frame, const QSize& size, const ScreenAreas& areas);

}  // namespace zk::app
