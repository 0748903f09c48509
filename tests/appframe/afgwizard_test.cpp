// The Auxiliary File Generator wizard over a fixture catalogue of two
// templates: the pages in order, automatic template selection, Back from the
// last page, and the files written at Finish (which g++ accepts).
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "appframe/afgwizard.h"
#include "codegen/newoptions.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "sheet_driver.h"
#include "support/codegen/cpp_compile.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"

namespace {

// Gives each test a fresh wizard over two templates, one for *.h and one for *.cpp. Options go
// into the user profile first, then Run opens the wizard and hands its sheet to the test.
class AFGWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        WriteText(sys.At("header.tpl"), "#pragma once\nint answer();\n");
        WriteText(sys.At("source.tpl"), "int answer() { return 42; }\n");
        TProfile* profile = sys.System().GetUserProfile();
        // The entry holds the template's path, a comma and the file pattern by which a target
        // finds its template.
        ASSERT_TRUE(profile->WriteString("Templates", "Test Header", (sys.At("header.tpl") + ", *.h").c_str()));
        ASSERT_TRUE(profile->WriteString("Templates", "Test Source", (sys.At("source.tpl") + ", *.cpp").c_str()));
        std::filesystem::create_directories(Out());
    }
    void TearDown() override { AfxSetDialogHook(400, {}); }

    void SetOptions(int autoSelect)
    {
        // Must be saved before Run, which creates the wizard. No editor is opened after
        // generating, and closing is on so that Finish ends the wizard.
        TNewOptions options;
        options.EditAfterGenerating = 0;
        options.CloseAfterGenerating = 1;
        options.AutoSelectTemplate = autoSelect;
        options.CreateOutputDir = Yes;
        options.OverwriteExisting = Yes;
        ASSERT_TRUE(options.Save(sys.System().GetUserProfile()));
    }
    // DoModal blocks, so the test's steps run inside the hook for dialog 400, and the return value
    // is the sheet's result.
    int Run(std::function<void(CPropertySheet&)> inside)
    {
        TAFGWizard wizard(nullptr, &sys.System());
        AfxSetDialogHook(400, [&inside](CDialog& d) {
            auto& sheet = static_cast<CPropertySheet&>(d);
            inside(sheet);
            // Ends the sheet when the steps left it open, also after a failed ASSERT, which
            // returns only from the lambda. Without this DoModal would go on waiting.
            if (sheet.IsModalRunning())
                sheet.EndDialog(IDCANCEL);
        });
        return wizard.DoModal();
    }
    // Looked up anew on each call, because a button press can change the active page.
    static CDialog& Page(CPropertySheet& sheet) { return *sheet.GetActivePage(); }
    // Works only while the first page is active, since it holds fields 100 and 101.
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
        // ".h" takes its stem from the file before it, so the targets are a.cpp and a.h.
        TypeTargets(sheet, "a.cpp .h");
        sheet.PressButton(PSBTN_NEXT);
        // Index 1, the advanced options, is passed over. Index 2 serves once per file, so it takes
        // a second Next to reach a.h and a third to reach the summary at index 3.
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        first = Page(sheet).GetDlgItemText(120) + "|" + Page(sheet).GetDlgItemText(121);
        sheet.PressButton(PSBTN_NEXT);
        second = Page(sheet).GetDlgItemText(120) + "|" + Page(sheet).GetDlgItemText(121);
        sheet.PressButton(PSBTN_NEXT);
        ASSERT_EQ(sheet.GetActiveIndex(), 3);
        summary = Page(sheet).GetDlgItemText(130);
        sheet.PressButton(PSBTN_BACK);
        // Back from the summary returns to the last file, not the first, so a single Next leads to
        // the summary again.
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
    // An empty result means that the compiler had nothing to report.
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
        // Three presses are enough here: from the summary to a.h, to a.cpp and to the first page.
        // The limit of five keeps a stuck page from looping forever.
        ASSERT_EQ(sheet.GetActiveIndex(), 0);
        // a.cpp matches *.cpp and is passed without a stop, but b.txt matches neither pattern, so
        // the wizard halts there before it gets to c.h.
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
    // Each flag starts opposite to what is expected, so the test fails if the steps never run.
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

}  // namespace
