#include "tests/support/CrashReport.h"

#include <QApplication>

#include <gtest/gtest.h>

// main of GUI tests: one QApplication on the offscreen platform unless another is asked for,
// also while CTest lists the tests, when the test's environment is not yet set.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InstallCrashReport();
    const int result = RUN_ALL_TESTS();
    testsupport::WatchTheExit(60);
    return result;
}
