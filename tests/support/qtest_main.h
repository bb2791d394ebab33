#pragma once
// The main function of a QtTest program: ZK_QTEST_MAIN(TestClass) where QTEST_MAIN would stand.
// It runs the test object as QTEST_MAIN does (the same application object for widgets, GUI or
// neither), and a Qt warning that names a programming fault (tests/support/qt_warnings.h) fails
// the test function during which it came.
#include <QtTest/qtest.h>

namespace zk::test {

// QTest::qExec with the guard; a program with several test objects calls it for each.
int execGuarded(QObject* testObject, int argc, char** argv);

}  // namespace zk::test

#define ZK_QTEST_MAIN(TestObject)                                          \
    int main(int argc, char* argv[]) {                                     \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        QTEST_MAIN_SETUP()                                                 \
        TestObject tc;                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                         \
        return zk::test::execGuarded(&tc, argc, argv);                     \
    }
