/*
 * Reads a widget's state and rectangle, and watches its show events so that save() writes nothing
 * before a first showing.
 */
#include "app/window_placement.h"

#include <QEvent>

namespace zk::app {

Placement placementOf(const QWidget& w) {
    Placement p;
    // A child widget has no valid normal geometry, so its plain one stands in.
    p.geometry = w.normalGeometry().isValid() ? w.normalGeometry() : w.geometry();
    p.state = w.isMaximized() ? 2 : (w.isMinimized() ? 1 : 0);
    return p;
}

WindowPlacement::WindowPlacement(QWidget& window, QString section)
    : QObject(&window), window_(window), section_(std::move(section)) {
    // A window already visible has had its show event, which the filter would miss.
    shown_ = window.isVisible();
    window.installEventFilter(this);
}

void WindowPlacement::save(SettingsStore& store) const {
    if (shown_) store.setPlacement(section_, placementOf(window_));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) shown_ = true;
    return QObject::eventFilter(watched, event);
}

}  // namespace zk::app
