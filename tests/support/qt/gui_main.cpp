// The main of every test program of the user interface: it owns the one
// QApplication of the process and runs the tests inside it. The tests run
// offscreen (CTest sets QT_QPA_PLATFORM=offscreen; a run by hand without it
// gets the same, so no test needs a display).
//
// Each test program runs in a folder of its own: the programs' frames write
// what has no folder of its own (generated code, for one) into the folder
// they were started in, and tests that run at once must not meet there.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/platform/scratch.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TScratchDir folder("zrvn-gui-test");
    TCwdOverride cwd(folder.Path());
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
