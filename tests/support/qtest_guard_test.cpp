// The guard of the QtTest programs fails the test function during which a Qt warning names a
// programming fault, and no test function for another message.
#include <QtTest>

#include "tests/support/qtest_main.h"

class QtTestGuardTest : public QObject {
    Q_OBJECT
  private slots:
    void aMissingArgumentFailsTheTestFunction() {
        QEXPECT_FAIL("", "the guard takes the warning as a failure", Continue);
        const QString text = QString().arg(1);
        // Without the guard this check passes while a failure is expected, which fails.
        QVERIFY(text.isEmpty());
    }
    void otherWarningsStayOutput() { qWarning("QSerialPort: the port went away"); }
};

ZK_QTEST_MAIN(QtTestGuardTest)
#include "qtest_guard_test.moc"
