// The capture dictionary editor over a table of a scratch INI file: adding,
// replacing and removing words, the buttons' states, sorting by a header,
// the question about a pending entry, and what reaches the file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

#include "appframe/dialogs/dictedit.h"
#include "capture/capturedict.h"
#include "capture/tokens.h"
#include "kernel/inifile.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/listctrlqt.h"

namespace {

// Every run of the editor and every look at the result builds its own table from the same file.
// What Saved returns therefore went through the file and not through objects left over from the
// dialog.
class DictEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // Each entry has its position as key and "word,kind" as value. They are stored out of
        // alphabetical order on purpose, so the list's own sorting shows.
        ASSERT_TRUE(file.WriteString("CaptureDictionary", "0", "WINAPI,Modifier"));
        ASSERT_TRUE(file.WriteString("CaptureDictionary", "1", "BOOL,Type"));
        ASSERT_TRUE(file.WriteString("CaptureDictionary", "2", "ASSERT,IgnoreMacro"));
    }
    void TearDown() override
    {
        AfxSetDialogHook(500, {});
        // An empty script removes the one set by a test, whose lambda refers to locals that are
        // gone by now.
        SetMessageBoxScript({});
    }
    // Runs the editor over the file's table with `inside` in its loop.
    int Run(std::function<void(TDictEditDialog&)> inside)
    {
        TCaptureDictTable table(&file, nullptr);
        // "BOOL" is the word the editor opens with in its edit.
        TDictEditDialog dialog(nullptr, &sys.System(), &table, "BOOL", 0);
        // The hook does not end the dialog. `inside` has to click OK or Cancel or call EndDialog,
        // or DoModal does not return. The cast holds because template 500 is run here only by the
        // editor.
        AfxSetDialogHook(500, [&inside](CDialog& d) { inside(static_cast<TDictEditDialog&>(d)); });
        return dialog.DoModal();
    }
    static void ChooseKind(CDialog& d, const char* name)
    {
        auto* combo = qobject_cast<QComboBox*>(ControlWidget(d, 114));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(name));
        // Tells the dialog about the selection as a user's choice would, so that it updates its
        // buttons for the new kind.
        AfxNotifyParent(combo, CBN_SELCHANGE);
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
    // Reads the rows in display order as "word=kind", which lets one comparison check content and
    // sorting together.
    static std::vector<std::string> Shown(CDialog& d)
    {
        TReportList list;
        list.Attach(d, 100);
        std::vector<std::string> rows;
        for (int i = 0; i < list.Count(); ++i)
            rows.push_back(list.Text(i, 0) + "=" + list.Text(i, 1));
        return rows;
    }
    // Opens a fresh table, so an edit that the dialog kept only in memory is not seen. The kinds
    // appear here as token numbers, not as names.
    std::vector<std::string> Saved()
    {
        TCaptureDictTable table(&file, nullptr);
        std::vector<std::string> words;
        for (const char* w = table.GetFirst(); w != nullptr; w = table.GetNext())
            words.push_back(std::string(w) + "=" + std::to_string(table.Lookup(w)));
        return words;
    }

    TSystemFixture sys{"zrvn-dictedit"};
    TUiAssetsModule assets;
    // Placed in the scratch directory of the system, which must therefore be constructed first.
    TIniFile file{sys.At("dict.ini").c_str()};
};

TEST_F(DictEditTest, AddReplaceAndRemoveReachTheFileOnOK)
{
    std::vector<std::string> initial;
    std::string preselected;
    int result = Run([&](TDictEditDialog& d) {
        initial = Shown(d);
        preselected = d.GetDlgItemText(113);
        Type(d, 113, "NEWMAC");
        ChooseKind(d, "TypeMacro");
        // A word that is not in the table can be added but not removed. After the click the two
        // states swap, since the pair in the edit is now an entry.
        EXPECT_TRUE(Enabled(d, 111));
        EXPECT_FALSE(Enabled(d, 112));
        Click(d, 111);
        EXPECT_EQ(d.GetAction("NEWMAC"), TK_TYPE_MACRO);
        EXPECT_FALSE(Enabled(d, 111));
        EXPECT_TRUE(Enabled(d, 112));
        // The same word with another kind replaces it.
        Type(d, 113, "BOOL");
        // BOOL exists as Type. Add with another kind must change that entry and not create a
        // second one, which the final list shows by holding BOOL once.
        ChooseKind(d, "TypeMacro");
        Click(d, 111);
        Type(d, 113, "ASSERT");
        ChooseKind(d, "IgnoreMacro");
        EXPECT_TRUE(Enabled(d, 112));
        Click(d, 112);
        // Looked up after the click: -1 means that no row has the word any more.
        EXPECT_EQ(d.FindSymbol("ASSERT"), -1);
        // The removed word is still in the edit: Add is offered again.
        EXPECT_TRUE(Enabled(d, 111));
        // An empty word can't be added, whatever kind is selected.
        Type(d, 113, "");
        EXPECT_FALSE(Enabled(d, 111));
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(initial, (std::vector<std::string>{"ASSERT=IgnoreMacro", "BOOL=Type", "WINAPI=Modifier"}));
    EXPECT_EQ(preselected, "BOOL");
    // Of the three original entries WINAPI is untouched, BOOL has its new kind and ASSERT is gone;
    // NEWMAC is the added one.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"BOOL=" + std::to_string(TK_TYPE_MACRO),
                           "NEWMAC=" + std::to_string(TK_TYPE_MACRO), "WINAPI=" + std::to_string(TK_MODIFIER)}));
}

TEST_F(DictEditTest, TheTypeHeaderClickedTwiceSortsDescending)
{
    std::vector<std::string> once, twice;
    Run([&](TDictEditDialog& d) {
        TReportList list;
        list.Attach(d, 100);
        // Emits the header's signal directly, which reaches the sorting without needing the pixel
        // position of column 1.
        emit AfxTreeWidgetOf(list.Control())->header()->sectionClicked(1);
        once = Shown(d);
        emit AfxTreeWidgetOf(list.Control())->header()->sectionClicked(1);
        twice = Shown(d);
        Click(d, IDCANCEL);
    });
    // Sorted by the kind's name: IgnoreMacro, Modifier, Type. The second click on the same header
    // reverses this order.
    EXPECT_EQ(once, (std::vector<std::string>{"ASSERT=IgnoreMacro", "WINAPI=Modifier", "BOOL=Type"}));
    EXPECT_EQ(twice, (std::vector<std::string>{"BOOL=Type", "WINAPI=Modifier", "ASSERT=IgnoreMacro"}));
}

TEST_F(DictEditTest, APendingEntryIsOfferedOnOK)
{
    struct TCase {
        int answer;
        bool ended;
        bool added;
    };
    // Yes adds the entry and closes, No closes without it, and Cancel takes back the OK, so the
    // editor stays open with the entry still pending.
    for (TCase c : {TCase{IDYES, true, true}, TCase{IDNO, true, false}, TCase{IDCANCEL, false, false}}) {
        SCOPED_TRACE(c.answer);
        int asked = 0;
        SetMessageBoxScript([&](const char* text, const char*, UINT) {
            ++asked;
            EXPECT_NE(std::string(text).find("has not been added"), std::string::npos);
            return c.answer;
        });
        int result = Run([&](TDictEditDialog& d) {
            Type(d, 113, "PENDING");
            ChooseKind(d, "Ignore");
            Click(d, IDOK);
            // After the answer Cancel the dialog is still running and must be ended here, or the
            // modal loop would go on. The IDCANCEL passed on also tells that row's result from the
            // other two.
            if (d.IsModalRunning())
                d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(result, c.ended ? IDOK : IDCANCEL);
        std::vector<std::string> saved = Saved();
        bool added = false;
        // rfind with position 0 only matches at the start, so this is a test for the prefix.
        for (const std::string& w : saved)
            added = added || w.rfind("PENDING=", 0) == 0;
        EXPECT_EQ(added, c.added);
        // A null key removes the whole section, so the entry saved in the Yes row can't be
        // mistaken for one added by a later row. The next line gives the editor a table to open
        // again.
        file.WriteString("CaptureDictionary", nullptr, nullptr);
        file.WriteString("CaptureDictionary", "0", "WINAPI,Modifier");
    }
}

TEST_F(DictEditTest, CancelWritesNothing)
{
    std::string before = ReadText(sys.At("dict.ini"));
    Run([](TDictEditDialog& d) {
        // Changes the editor's entries first, so that Cancel has something to discard. Comparing
        // the whole file also catches a rewrite with the same entries.
        d.DeleteEntry("BOOL");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(ReadText(sys.At("dict.ini")), before);
}

TEST_F(DictEditTest, EntriesRefuseWordsAndKindsWithoutNames)
{
    Run([](TDictEditDialog& d) {
        EXPECT_EQ(d.LoadEntry(nullptr, TK_TYPE), -1);
        EXPECT_EQ(d.LoadEntry("X", 70000), -1);
        EXPECT_EQ(d.LoadEntry("X", TK_IDENTIFIER), -1);
        // Refused entries give -1 and accepted ones a position, so 0 counts as success.
        EXPECT_GE(d.AddEntry("X", TK_TYPE), 0);
        Click(d, IDCANCEL);
    });
}

}  // namespace
