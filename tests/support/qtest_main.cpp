#include "tests/support/qtest_main.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>

#include "tests/support/qt_warnings.h"

namespace zk::test {
namespace {

// QtTest's own handler, which logs every message for the running test function.
QtMessageHandler testLog = nullptr;
// Programming warnings that came on another thread, where QtTest takes no failure.
std::atomic<int> offThreadFaults{0};

bool onMainThread() {
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void failOnProgrammingWarning(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (testLog) testLog(type, context, message);
    if (!isProgrammingWarning(type, message)) return;
    const QByteArray text = "Qt warning of a programming fault: " + message.toLocal8Bit();
    if (onMainThread()) {
        QTest::qFail(text.constData(), context.file ? context.file : "(Qt)", context.line);
    } else {
        ++offThreadFaults;
        std::fprintf(stderr, "FAIL (on another thread): %s\n", text.constData());
    }
}

}  // namespace

// QtTest installs its handler when the run starts (qInit) and puts the previous one back when it
// ends (qCleanup): the guard sits on top of it in between.
int execGuarded(QObject* testObject, int argc, char** argv) {
    QTest::qInit(testObject, argc, argv);
    testLog = qInstallMessageHandler(failOnProgrammingWarning);
    int failed = QTest::qRun();
    qInstallMessageHandler(testLog);
    testLog = nullptr;
    QTest::qCleanup();
    if (offThreadFaults.exchange(0) > 0 && failed == 0) failed = 1;
    return failed;
}

}  // namespace zk::test
