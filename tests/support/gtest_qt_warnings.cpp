// Linked into every GoogleTest program that uses Qt: from before main() on, a Qt warning that
// names a programming fault fails the test that is running (or the run, outside any test). Every
// message still reaches the handler that was there before, so it is printed as usual.
#include <gtest/gtest.h>

#include "tests/support/qt_warnings.h"

namespace zk::test {
namespace {

QtMessageHandler previousHandler = nullptr;

void failOnProgrammingWarning(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (previousHandler) previousHandler(type, context, message);
    if (isProgrammingWarning(type, message))
        ADD_FAILURE() << "Qt warning of a programming fault: " << message.toStdString();
}

const bool installed = [] {
    previousHandler = qInstallMessageHandler(failOnProgrammingWarning);
    return true;
}();

}  // namespace
}  // namespace zk::test
