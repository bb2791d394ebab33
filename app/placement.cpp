/*
 * Works out window positions from plain rectangles. screenAreas takes a snapshot of the screens
 * and needs the running application; the other functions calculate on that snapshot alone.
 * onScreen keeps or recentres a stored rectangle, while besideWindow first picks a screen for the
 * frame and then fits the tool window into it.
 */
#include "app/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace zk::app {
namespace {
// How much of the window must show on one screen for the user to reach it.
constexpr int kReachableWidth = 100;
constexpr int kReachableHeight = 50;
// The gap between a window and a tool window placed beside it.
constexpr int kBesideGap = 8;

// A frame that touches no screen gets the primary one; on a tie the earlier screen in the list
// stays.
QRect screenHolding(const QRect& frame, const ScreenAreas& areas) {
    QRect best = areas.primary;
    int most = 0;
    for (const QRect& screen : areas.screens) {
        const QRect shared = screen.intersected(frame);
        const int area = shared.isEmpty() ? 0 : shared.width() * shared.height();
        if (area > most) {
            most = area;
            best = screen;
        }
    }
    return best;
}
}  // namespace

ScreenAreas screenAreas() {
    ScreenAreas areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.primary = primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) areas.screens << screen->availableGeometry();
    return areas;
}

QRect onScreen(const QRect& stored, const ScreenAreas& areas) {
    if (!stored.isValid() || areas.primary.isEmpty()) return stored;
    for (const QRect& screen : areas.screens) {
        const QRect shown = screen.intersected(stored);
        // The limits shrink with the window: one 600 wide needs 100 pixels showing, one 80 wide
        // needs all 80.
        if (shown.width() >= std::min(kReachableWidth, stored.width()) &&
            shown.height() >= std::min(kReachableHeight, stored.height()))
            return stored;
    }
    QRect moved(QPoint(0, 0), stored.size().boundedTo(areas.primary.size()));
    moved.moveCenter(areas.primary.center());
    return moved;
}

QPoint besideWindow(const QRect& frame, const QSize& size, const ScreenAreas& areas) {
    const QRect screen = screenHolding(frame, areas);
    // right() is the last column inside the frame: with left 0 and width 800 it is 799, so x
    // becomes 808.
    int x = frame.right() + 1 + kBesideGap;
    if (x + size.width() - 1 > screen.right()) {
        x = frame.left() - kBesideGap - size.width();
        if (x < screen.left()) x = screen.left();
    }
    const int lowest = screen.bottom() + 1 - size.height();
    // The outer max wins, so a tool window taller than the area starts at its top edge.
    const int y = std::max(screen.top(), std::min(frame.top(), lowest));
    return {x, y};
}

}  // namespace zk::app
