/*
 * Decides whether a Qt message points to a programming fault, by its severity first and then by
 * comparing its beginning with a fixed list. It keeps no state, so message handlers can call it
 * from whichever thread logs.
 */
#include "tests/support/qt_warnings.h"

#include <QLatin1StringView>
#include <array>

namespace zk::test {
namespace {

// How each such message begins, as Qt words it.
constexpr std::array<QLatin1StringView, 13> kProgrammingFaults = {
    QLatin1StringView("QString::arg: Argument missing"),
    QLatin1StringView("QObject::connect: "),
    QLatin1StringView("QObject::connect("),
    QLatin1StringView("QObject::disconnect: "),
    QLatin1StringView("QObject::disconnect("),
    QLatin1StringView("QMetaObject::invokeMethod: No such method"),
    QLatin1StringView("QObject::startTimer: Timers cannot be started from another thread"),
    QLatin1StringView("QObject::killTimer: Timers cannot be stopped from another thread"),
    QLatin1StringView("QObject: Cannot create children for a parent that is in a different thread"),
    QLatin1StringView("QObject::setParent: Cannot set parent, new parent is in a different thread"),
    QLatin1StringView(
        "QSocketNotifier: Socket notifiers cannot be enabled or disabled from another thread"),
    QLatin1StringView("QLayout: Attempting to add QLayout"),
    QLatin1StringView("QWidget::setLayout: Attempting to set QLayout"),
};

}  // namespace

bool isProgrammingWarning(QtMsgType type, const QString& message) {
    // Debug and information messages never count, even with a listed text.
    if (type != QtWarningMsg && type != QtCriticalMsg) return false;
    // The comparison is case-sensitive and only at the start: a message that merely quotes a
    // listed text further on is no fault, while any ending, such as the pattern concerned, is
    // accepted.
    for (const QLatin1StringView start : kProgrammingFaults)
        if (message.startsWith(start)) return true;
    return false;
}

}  // namespace zk::test
