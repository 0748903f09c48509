// The Auxiliary File Generator wizard over a fixture catalogue of two
// templates: the pages in order, automatic template selection, Back from the
// last page, the files written at Finish (which g++ accepts) and opened in
// the editor, a cancel in the progress dialog, the window's place, "Always
// on top", the picture of every page, the title from the program's own
// strings, Browse with its history, and a picture of the first page.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "afg/afgwizard.h"
#include "codegen/newoptions.h"
#include "kernel/history.h"
#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/gdi.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "support/appframe/sheet_driver.h"
#include "support/codegen/cpp_compile.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/image_colours.h"
#include "support/qt/ui_assets.h"
#include "ui/combobox.h"
#include "ui/qt/wndqt.h"
#include "ui/statictext.h"

namespace {

// The test program's own strings, as a program of the suite has them: the
// wizard takes its title from the program's name among them.
constexpr const char* kProgramName = "Auxiliary File Generator under test";
const TResStringEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, kProgramName},
    {0, nullptr},
};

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

// The picture down every page's left side is bitmap 700 of the library, and
// the wizard's title is the program's name from its own strings.
TEST_F(AFGWizardTest, EveryPageShowsTheWizardPictureUnderTheProgramsName)
{
    SetOptions(0);
    HBITMAP expected = platform::LoadBitmap(nullptr, 700);
    ASSERT_NE(expected, nullptr);
    std::vector<int> pages;
    std::vector<std::pair<int, int>> sizes;
    std::string title;
    Run([&](CPropertySheet& sheet) {
        title = sheet.GetWindowText();
        TypeTargets(sheet, "a.cpp");
        Click(Page(sheet), 103);  // "Modify advanced options": page 401 too
        for (int step = 0; step < 4; ++step) {
            pages.push_back(sheet.GetActiveIndex());
            auto* picture = dynamic_cast<CStatic*>(Page(sheet).GetDlgItem(104));
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->IsWindowVisible());
            HBITMAP shown = picture->GetBitmap();
            sizes.push_back(shown != nullptr ? std::make_pair(shown->width, shown->height) : std::make_pair(0, 0));
            if (step < 3)
                sheet.PressButton(PSBTN_NEXT);
        }
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3}));
    const std::pair<int, int> bitmap(expected->width, expected->height);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>(4, bitmap)));
    EXPECT_EQ(title, kProgramName);
    platform::DeleteObject(expected);
}

// Browse on page 400 puts the chosen directory at the head of the "_AFGDir"
// history, lists the history again in the combo box and shows the choice.
TEST_F(AFGWizardTest, BrowseAddsTheChosenDirectoryToTheHistoryAndTheCombo)
{
    SetOptions(0);
    TArgv* history = sys.System().GetHistory("_AFGDir");
    ASSERT_NE(history, nullptr);
    history->Add("/srv/earlier");
    const std::string chosen = sys.At("chosen");
    std::filesystem::create_directories(chosen);
    AfxSetDialogHook(104, [&](CDialog& d) {
        d.SetDlgItemText(1280, chosen.c_str());
        Click(d, IDOK);
    });
    std::string shown;
    std::vector<std::string> listed;
    Run([&](CPropertySheet& sheet) {
        Click(Page(sheet), 102);
        shown = Page(sheet).GetDlgItemText(101);
        auto* combo = dynamic_cast<CComboBox*>(Page(sheet).GetDlgItem(101));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->GetCount(); ++i) {
            std::string entry;
            combo->GetLBText(i, entry);
            listed.push_back(entry);
        }
        sheet.PressButton(PSBTN_CANCEL);
    });
    AfxSetDialogHook(104, {});
    EXPECT_EQ(shown, chosen);
    ASSERT_GE(history->Argc(), 2);
    EXPECT_STREQ((*history)[0], chosen.c_str());
    EXPECT_EQ(listed, (std::vector<std::string>{chosen, "/srv/earlier"}));
}

// The first page as the user sees it, written to
// build/tests/afg_wizard_<platform>.png for a person to look at: under the
// offscreen platform with the other tests, and under a virtual X server
// (xcb) when the build found xvfb-run.
TEST_F(AFGWizardTest, TheFirstPageIsWrittenForReview)
{
    SetOptions(0);
    QImage shot, picture;
    Run([&](CPropertySheet& sheet) {
        Type(Page(sheet), 100, "main.cpp .h");
        QCoreApplication::processEvents();
        shot = AfxWidgetOf(&sheet)->window()->grab().toImage();
        picture = AfxWidgetOf(Page(sheet).GetDlgItem(104))->grab().toImage();
        sheet.PressButton(PSBTN_CANCEL);
    });
    ASSERT_FALSE(shot.isNull());
    const QString file = QString(ZRVN_TEST_BIN_DIR) + "/afg_wizard_" + QGuiApplication::platformName() + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
    EXPECT_GT(DistinctColours(picture), 2u) << "the picture band shows the wizard's bitmap";
}

}  // namespace

ZRVN_STRING_TABLE(kStrings)
