// The Auxiliary File Generator wizard over a fixture catalogue of two
// templates: the pages in order, automatic template selection, Back from the
// last page, the files written at Finish (which g++ accepts) and opened in
// the editor, a cancel in the progress dialog, the window's place, and
// "Always on top".
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>

#include "afg/afgwizard.h"
#include "codegen/newoptions.h"
#include "kernel/history.h"
#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "support/appframe/sheet_driver.h"
#include "support/codegen/cpp_compile.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"

namespace {

using TESTEDSETUPPROC = void (*)(LONG32 limit, int failingCall);
using TESTEDLOGPROC = const char* (*)();

// The editor bridge's stand-in, which records what it is asked to open.
const std::string kEditorDouble = ZRVN_TEST_MODULE_DIR "/libzrvntest_editor.so";

class AFGWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        WriteText(sys.At("header.tpl"), "#pragma once\nint answer();\n");
        WriteText(sys.At("source.tpl"), "int answer() { return 42; }\n");
        TProfile* profile = sys.System().GetUserProfile();
        ASSERT_TRUE(profile->WriteString("Templates", "Test Header", (sys.At("header.tpl") + ", *.h").c_str()));
        ASSERT_TRUE(profile->WriteString("Templates", "Test Source", (sys.At("source.tpl") + ", *.cpp").c_str()));
        std::filesystem::create_directories(Out());
    }
    void TearDown() override
    {
        AfxSetDialogHook(400, {});
        AfxSetDialogHook(109, {});
    }

    void SetOptions(int autoSelect, int edit = 0, int onTop = 0)
    {
        TNewOptions options;
        options.AlwaysOnTop = onTop;
        options.EditAfterGenerating = edit;
        options.CloseAfterGenerating = 1;
        options.AutoSelectTemplate = autoSelect;
        options.CreateOutputDir = Yes;
        options.OverwriteExisting = Yes;
        ASSERT_TRUE(options.Save(sys.System().GetUserProfile()));
    }
    int Run(std::function<void(CPropertySheet&)> inside)
    {
        TAFGWizard wizard(nullptr, &sys.System());
        AfxSetDialogHook(400, [&inside](CDialog& d) {
            auto& sheet = static_cast<CPropertySheet&>(d);
            inside(sheet);
            if (sheet.IsModalRunning())
                sheet.EndDialog(IDCANCEL);
        });
        return wizard.DoModal();
    }
    static CDialog& Page(CPropertySheet& sheet) { return *sheet.GetActivePage(); }
    void TypeTargets(CPropertySheet& sheet, const char* files)
    {
        Type(Page(sheet), 100, files);
        Type(Page(sheet), 101, Out().c_str());
    }
    std::string Out() const { return sys.At("out"); }

    TSystemFixture sys{"zrvn-afgwizard"};
    TUiAssetsModule assets;
};

TEST_F(AFGWizardTest, EachFileGetsATemplateAndFinishWritesThem)
{
    SetOptions(0);
    std::string first, second, summary, afterBack;
    int result = Run([&](CPropertySheet& sheet) {
        TypeTargets(sheet, "a.cpp .h");
        sheet.PressButton(PSBTN_NEXT);
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        first = Page(sheet).GetDlgItemText(120) + "|" + Page(sheet).GetDlgItemText(121);
        sheet.PressButton(PSBTN_NEXT);
        second = Page(sheet).GetDlgItemText(120) + "|" + Page(sheet).GetDlgItemText(121);
        sheet.PressButton(PSBTN_NEXT);
        ASSERT_EQ(sheet.GetActiveIndex(), 3);
        summary = Page(sheet).GetDlgItemText(130);
        sheet.PressButton(PSBTN_BACK);
        afterBack = Page(sheet).GetDlgItemText(120);
        sheet.PressButton(PSBTN_NEXT);
        sheet.PressButton(PSBTN_FINISH);
    });
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_EQ(first, Out() + "/a.cpp|Test Source");
    EXPECT_EQ(second, Out() + "/a.h|Test Header");
    EXPECT_EQ(summary, Out() + "/a.cpp\n  (Test Source)\n\n" + Out() + "/a.h\n  (Test Header)\n");
    EXPECT_EQ(afterBack, Out() + "/a.h");
    EXPECT_EQ(ReadText(Out() + "/a.h"), "#pragma once\nint answer();\n");
    EXPECT_EQ(CheckCppSyntax(Out() + "/a.cpp", {}), "");
}

TEST_F(AFGWizardTest, AutomaticSelectionSkipsToTheLastPageOrStopsAtAFileWithoutTemplate)
{
    SetOptions(1);
    int landed = -1, stopped = -1;
    std::string stoppedAt;
    Run([&](CPropertySheet& sheet) {
        TypeTargets(sheet, "a.cpp .h");
        sheet.PressButton(PSBTN_NEXT);
        landed = sheet.GetActiveIndex();
        // Back walks page 402 back through the files, then to page 400.
        for (int i = 0; i < 5 && sheet.GetActiveIndex() != 0; ++i)
            sheet.PressButton(PSBTN_BACK);
        ASSERT_EQ(sheet.GetActiveIndex(), 0);
        TypeTargets(sheet, "a.cpp b.txt c.h");
        sheet.PressButton(PSBTN_NEXT);
        stopped = sheet.GetActiveIndex();
        stoppedAt = Page(sheet).GetDlgItemText(120);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(landed, 3);
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(stoppedAt, Out() + "/b.txt");
}

TEST_F(AFGWizardTest, NextNeedsBothFields)
{
    SetOptions(0);
    bool emptyEnabled = true, filledEnabled = false;
    Run([&](CPropertySheet& sheet) {
        Type(Page(sheet), 100, "");
        emptyEnabled = sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled();
        TypeTargets(sheet, "x.cpp");
        filledEnabled = sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled();
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_FALSE(emptyEnabled);
    EXPECT_TRUE(filledEnabled);
}

TEST_F(AFGWizardTest, ACancelWhileGeneratingStaysOnTheLastPageAndOpensNothing)
{
    SetOptions(0, 1);
    TSubSystem editor(kEditorDouble.c_str(), nullptr);
    TESTEDSETUPPROC setup = nullptr;
    TESTEDLOGPROC log = nullptr;
    ASSERT_TRUE(editor.GetProcAddr("TestEdSetup", setup));
    ASSERT_TRUE(editor.GetProcAddr("TestEdLog", log));
    setup(8, 0);
    ASSERT_TRUE(sys.System().GetUserProfile()->WriteString("Subsystems", "EditorSubsystem", kEditorDouble.c_str()));
    // The progress dialog is canceled as soon as it shows.
    AfxSetDialogHook(109, [](CDialog& progress) { Click(progress, IDCANCEL); });
    int afterCancel = -1;
    std::string listed, opened;
    int result = Run([&](CPropertySheet& sheet) {
        TypeTargets(sheet, "a.cpp .h");
        for (int i = 0; i < 3; ++i)
            sheet.PressButton(PSBTN_NEXT);
        ASSERT_EQ(sheet.GetActiveIndex(), 3);
        sheet.PressButton(PSBTN_FINISH);
        afterCancel = sheet.GetActiveIndex();
        listed = Page(sheet).GetDlgItemText(130);
        opened = log();
        AfxSetDialogHook(109, {});
        sheet.PressButton(PSBTN_FINISH);
    });
    EXPECT_EQ(afterCancel, 3);
    EXPECT_EQ(listed, Out() + "/a.cpp\n  (Test Source)\n\n" + Out() + "/a.h\n  (Test Header)\n");
    EXPECT_EQ(opened, "");
    EXPECT_EQ(sys.Dialog().Count(), 0);
    // The next Finish generates both and opens them.
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_TRUE(std::filesystem::exists(Out() + "/a.h"));
    EXPECT_EQ(std::string(log()), "EdGetInfo 12\nEdEditMultiFile " + Out() + "/a.cpp|" + Out() + "/a.h\n");
}

TEST_F(AFGWizardTest, TheWindowOpensWhereItWasAndCancelRecordsWhereItIs)
{
    SetOptions(0);
    TProfile* profile = sys.System().GetUserProfile();
    TAppWindowInfo stored("Auxiliary File Generator");
    stored.x = 123;
    stored.y = 77;
    ASSERT_TRUE(stored.Save(profile, nullptr));
    QPoint opened;
    Run([&](CPropertySheet& sheet) {
        QWidget* window = AfxWidgetOf(&sheet)->window();
        opened = window->pos();
        window->move(210, 145);
        window->showMinimized();
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(opened, QPoint(123, 77));
    TAppWindowInfo saved("Auxiliary File Generator");
    ASSERT_TRUE(saved.Load(profile, nullptr));
    EXPECT_EQ(saved.showState, 2);
    EXPECT_EQ(QPoint(saved.x, saved.y), QPoint(210, 145));
    EXPECT_EQ(saved.width, -1);
}

// "Always on top" holds from the moment the wizard opens, not only after the
// options sheet was used.
TEST_F(AFGWizardTest, TheWizardOpensTopmostExactlyWhenAlwaysOnTopIsSet)
{
    for (int onTop : {1, 0}) {
        SCOPED_TRACE(onTop);
        SetOptions(0, 0, onTop);
        DWORD exStyle = 0xFFFF;
        bool visible = false;
        Run([&](CPropertySheet& sheet) {
            exStyle = sheet.GetExStyle();
            visible = sheet.IsWindowVisible();
            sheet.PressButton(PSBTN_CANCEL);
        });
        EXPECT_EQ(exStyle, onTop ? WS_EX_TOPMOST : 0u);
        EXPECT_TRUE(visible);
    }
}

}  // namespace
