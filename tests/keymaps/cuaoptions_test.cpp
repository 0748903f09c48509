// The CUA options dialog offscreen: its boxes show the option word, OK
// writes the word into the kit's settings file (which the next start reads
// back), Cancel changes nothing.
#include <QAbstractButton>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "keymaps/cua.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/qt/dialog_texts.h"
#include "ui/dialog.h"
#include "ui/qt/wndqt.h"

namespace {

// Runs the dialog through a hook: a test sets the option word, installs a hook under
// CUA_OPTIONS_DIALOG, then calls DlgCUAOptions, and the hook ticks and clicks on the dialog it is
// handed. The return value, the option word and the settings file are compared afterwards. The
// hook has to be in place before the call and has to click a button that ends the dialog. The kit
// instance and the option word outlive a test, so the fixture resets them around it.
class CuaOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit.Cleanup();
        kit.SetSettingsFile(file);
        // Seeds one key that saving the word must remove and one, Tabs, that it must keep.
        WriteText(file, "[Editor]\nCUA_enable_virtual=1\nTabs=4\n");
    }
    void TearDown() override
    {
        AfxSetDialogHook(CUA_OPTIONS_DIALOG, {});
        kit.Cleanup();
        CUA_flags(CUA_INITIAL_FLAGS, 1);
    }
    static bool Checked(CDialog& dialog, int id) { return dialog.IsDlgButtonChecked(id) != 0; }
    static void SetBoxes(CDialog& dialog, std::initializer_list<int> ticked)
    {
        // Boxes left out of the list are cleared, so the result does not depend on the word the
        // dialog opened with.
        for (int id = 101; id <= 107; ++id)
            dialog.CheckDlgButton(id, std::find(ticked.begin(), ticked.end(), id) != ticked.end() ? 1 : 0);
    }
    static void Click(CDialog& dialog, int id)
    {
        // The cast is unchecked: the id must belong to a button.
        QTest::mouseClick(static_cast<QAbstractButton*>(AfxWidgetOf(dialog.GetDlgItem(id))), Qt::LeftButton);
    }

    TScratchDir scratch{"zrvn-cuaoptions"};
    // Built from scratch, so it must stay declared after it.
    std::string file = scratch.Path() + "/cwright.ini";
    TEditKit& kit = TEditKit::Instance();
};

TEST_F(CuaOptions, EveryTextShowsWhole)
{
    EXPECT_EQ(CutTexts(&CuaOptionsTemplate()), std::vector<std::string>());
}

TEST_F(CuaOptions, TheBoxesShowTheOptionWord)
{
    // Mode 1 replaces the whole word; 0xA02 must show as boxes 102, 104 and 106.
    CUA_flags(0x2 | 0x200 | 0x800, 1);
    std::vector<int> ticked;
    AfxSetDialogHook(CUA_OPTIONS_DIALOG, [&](CDialog& dialog) {
        EXPECT_EQ(AfxWidgetOf(&dialog)->windowTitle().toStdString(), "CUA Keymap Options");
        for (int id = 101; id <= 107; ++id)
            if (Checked(dialog, id))
                ticked.push_back(id);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(DlgCUAOptions(nullptr), 0);
    EXPECT_EQ(ticked, (std::vector<int>{102, 104, 106}));
}

TEST_F(CuaOptions, OkWritesTheWordAndTheNextStartRestoresIt)
{
    CUA_flags(0x2, 1);
    AfxSetDialogHook(CUA_OPTIONS_DIALOG, [](CDialog& dialog) {
        SetBoxes(dialog, {101, 107});
        Click(dialog, IDOK);
    });
    EXPECT_EQ(DlgCUAOptions(nullptr), 1);
    // Mode 0 with a full mask reads the word. Boxes 101 and 107 give 0x1 | 0x1000, and the old 0x2
    // is gone because box 102 was cleared.
    EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), 0x1001u);
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("CUA_flags=0x00001001,1"), std::string::npos) << text;
    EXPECT_EQ(text.find("CUA_enable_virtual"), std::string::npos) << text;
    EXPECT_NE(text.find("Tabs=4"), std::string::npos) << text;

    // Zeroing the word first means that 0x1001 can come back only from the file.
    CUA_flags(0x0, 1);
    kit.Cleanup();
    kit.SetSettingsFile(file);
    ASSERT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("CUA")}), 1);
    EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), 0x1001u);
}

TEST_F(CuaOptions, CancelWritesNothing)
{
    CUA_flags(0x2, 1);
    AfxSetDialogHook(CUA_OPTIONS_DIALOG, [](CDialog& dialog) {
        SetBoxes(dialog, {101, 107});
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(DlgCUAOptions(nullptr), 0);
    EXPECT_EQ(CUA_flags(0xFFFFFFFF, 0), 0x2u);
    EXPECT_EQ(ReadText(file), "[Editor]\nCUA_enable_virtual=1\nTabs=4\n");
}

TEST_F(CuaOptions, HelpAsksTheKitForItsContext)
{
    std::vector<std::pair<int, int>> asked;
    kit.SetHelpHandler([&](int context, int command) {
        asked.emplace_back(context, command);
        return 1;
    });
    AfxSetDialogHook(CUA_OPTIONS_DIALOG, [](CDialog& dialog) {
        Click(dialog, 199);
        Click(dialog, IDCANCEL);
    });
    DlgCUAOptions(nullptr);
    // Exactly one request is expected, so the Cancel that follows must not ask for help again.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{617, 1}}));
}

}  // namespace
