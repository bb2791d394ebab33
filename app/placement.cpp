#include "app/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace zk::app {
namespace {
// How much of the window must show on one screen for the user to reach it.
constexpr int kReachableWidth = 100;
constexpr int kReachableHeight = 50;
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
        if (shown.width() >= std::min(kReachableWidth, stored.width()) &&
            shown.height() >= std::min(kReachableHeight, stored.height()))
            return stored;
    }
    QRect moved(QPoint(0, 0), stored.size().boundedTo(areas.primary.size()));
    moved.moveCenter(areas.primary.center());
    return moved;
}

}  // namespace zk::app
