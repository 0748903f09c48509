// The main of every test program of the user interface: it owns the one
// QApplication of the process and runs the tests inside it. The tests run
// offscreen (CTest sets QT_QPA_PLATFORM=offscreen; a run by hand without it
// gets the same, so no test needs a display).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
