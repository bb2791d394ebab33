// The guard of the GoogleTest programs fails a test on a Qt warning that names a programming
// fault, and on no other message.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>

#include "tests/support/qt_warnings.h"

namespace zk::test {
namespace {

// The expectation catches the failure that the guard adds and passes only if there is exactly one
// with this text. An empty string has no placeholder, so Qt warns as soon as arg() is called.
TEST(QtWarningGuard, AMissingArgumentFailsTheRunningTest) {
    EXPECT_NONFATAL_FAILURE(static_cast<void>(QString().arg(1)), "QString::arg: Argument missing");
}

// Passes by not failing: the first message has the right severity but an unlisted text, the second
// a listed text but too low a severity.
TEST(QtWarningGuard, OtherMessagesStayOutput) {
    qWarning("QSerialPort: the port went away");
    qInfo("QString::arg: Argument missing, told as information");
}

struct Message {
    QtMsgType type;
    const char* text;
    bool fault;
};

// Asks the classifier directly, so nothing is logged and the guard stays out of it. The missing
// argument text appears as a warning and as a debug message to show that the type decides too.
TEST(QtWarningGuard, TellsProgrammingFaultsFromOtherWarnings) {
    const Message messages[] = {
        {QtWarningMsg, "QString::arg: Argument missing: \"\" , 1", true},
        {QtWarningMsg, "QObject::connect: No such signal QTimer::tick()", true},
        {QtWarningMsg, "QObject::connect(QObject, Unknown): invalid nullptr parameter", true},
        {QtWarningMsg, "QObject::startTimer: Timers cannot be started from another thread", true},
        {QtWarningMsg,
         "QObject: Cannot create children for a parent that is in a different thread.", true},
        {QtCriticalMsg, "QMetaObject::invokeMethod: No such method QObject::nothing()", true},
        {QtDebugMsg, "QString::arg: Argument missing: \"\" , 1", false},
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp'", false},
        {QtWarningMsg, "QSocketNotifier: Invalid socket 7 and type 'Read', disabling...", false},
        {QtWarningMsg, "QFile::remove: Empty or null file name", false},
    };
    for (const Message& m : messages)
        EXPECT_EQ(isProgrammingWarning(m.type, QString::fromLatin1(m.text)), m.fault) << m.text;
}

}  // namespace
}  // namespace zk::test
