cmake_minimum_required(VERSION 3.25)
# Finds test sources that start a QtTest run without the guard against Qt's programming warnings:
# they must use ZK_QTEST_MAIN or zk::test::execGuarded (tests/support/qtest_main.h).
# Run: cmake -DTESTS_DIR=<src>/tests -P unguarded_mains.cmake
file(GLOB_RECURSE sources ${TESTS_DIR}/*.cpp ${TESTS_DIR}/*.h)
set(faults "")
foreach(src IN LISTS sources)
    file(STRINGS ${src} lines REGEX "(^|[^_A-Za-z])QTEST_(GUILESS_|APPLESS_)?MAIN\\(|QTest::qExec\\(")
    foreach(line IN LISTS lines)
        list(APPEND faults "${src}: ${line}")
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "QtTest started without the warning guard:\n${text}")
endif()
