#pragma once
// Window placement from the settings store, checked against the screens there are now. The main
// window has no title-bar buttons, so a window stored on a monitor since unplugged (or a hand-
// edited value) could never be reached again: such a placement is moved onto the primary screen.
#include <QList>
#include <QRect>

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

}  // namespace zk::app
