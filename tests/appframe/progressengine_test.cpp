// The progress dialog under a real engine: a click on Cancel that reaches
// the dialog while the C++ generator pumps window messages stops the run
// before the next class, with status 1024.
#include <filesystem>

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "appframe/dialogs/progressdialog.h"
#include "codegen/cppengine.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/classref.h"
#include "support/codegen/generator_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// clang-format off
const TResDialogItem kMainItems[] = {
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 7, 100, 12},
};
// clang-format on
const TResDialog kMain = {9401, "Main", 0, 200, 100, kMainItems, std::size(kMainItems)};

// The main window, told about each finished class: after the first one it
// queues a click on the progress dialog's Cancel button, which only the
// engine's own message pumping can deliver.
class TMainWindow : public CDialog {
public:
    TZorvaneStatusDialog* progress = nullptr;
    int classesDone = 0;

protected:
    LRESULT OnClassDone(WPARAM, LPARAM)
    {
        if (++classesDone == 1) {
            QWidget* cancel = AfxWidgetOf(progress->GetDlgItem(IDCANCEL));
            QMetaObject::invokeMethod(
                cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); }, Qt::QueuedConnection);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TMainWindow, CDialog)
ON_MESSAGE(ZRVN_NOTIFY_CLASS_DONE, OnClassDone)
END_MESSAGE_MAP()

TEST(ProgressEngine, ACancelClickedDuringTheRunStopsBeforeTheNextClass)
{
    TGeneratorFixture gen("zrvn-progress-engine");
    ASSERT_TRUE(gen.Ready()) << gen.Why();
    TUiAssetsModule assets;
    ASSERT_NE(assets.Module(), nullptr);
    TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
    ASSERT_NE(gen.AddClass(1, "TFirst", "first.h", "first.cpp").cid, 0u);
    ASSERT_NE(gen.AddClass(2, "TSecond", "second.h", "second.cpp").cid, 0u);
    TClassRefList list;
    list.Add("+TFirst@1");
    list.Add("+TSecond@2");

    CWinApp app("Zorvane Test");  // lets the kernel's pumping reach Qt
    TMainWindow main;
    ASSERT_TRUE(main.CreateIndirect(&kMain));
    app.m_pMainWnd = &main;
    TZorvaneStatusDialog progress(nullptr, &gen.System());
    main.progress = &progress;

    TCppOptions options;
    options.LegalTemplate = "";
    options.CreateOutputDir = Yes;
    TCppEngine engine(&gen.Db(), &options, &progress, 0);
    engine.SetNotifyWnd(main.GetSafeHwnd());
    EXPECT_EQ(engine.Run(&list), 0);
    EXPECT_EQ(engine.Status(), ESP_CANCELED);
    EXPECT_EQ(main.classesDone, 1);
    EXPECT_TRUE(std::filesystem::exists(gen.At("first.h")));
    EXPECT_FALSE(std::filesystem::exists(gen.At("second.h")));
    EXPECT_EQ(progress.IsOpen(), 0);
    EXPECT_TRUE(main.IsWindowEnabled());
    app.m_pMainWnd = nullptr;
}

}  // namespace
