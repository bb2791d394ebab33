#pragma once
// The Qt warnings that only a programming fault produces: a text formed from a pattern that lacks
// its placeholder, a connection to a signal or slot that does not exist, a timer or a child object
// touched from the wrong thread, a layout set twice. Every test program fails on them (see
// tests/README.md); other warnings (a missing audio device, a port that went away) stay output.
#include <QString>
#include <QtGlobal>

namespace zk::test {

// True for a warning or critical message that names a programming fault.
bool isProgrammingWarning(QtMsgType type, const QString& message);

}  // namespace zk::test
