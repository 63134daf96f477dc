#pragma once
#include "platform/InputEvents.h"

#include <QApplication>
#include <QtTest>

// The start of a test program with windows, in place of QTEST_MAIN: as in the
// program's main, the input filters are installed right after the QApplication
// is made, before the test object and any window exist.
#define LAWYER_TEST_MAIN(TestObject)             \
    int main(int argc, char *argv[])             \
    {                                            \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        ui::installInputFilters();               \
        TestObject test;                         \
        return QTest::qExec(&test, argc, argv);  \
    }
