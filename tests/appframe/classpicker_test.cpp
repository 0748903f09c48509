// The class pickers over a repository in memory: the walk over the chosen
// rows at OK, the selection marks, the filter that does not compile, the
// filter dialog's check of its patterns, the status line and the keys.
#include "appframe/views/classpicker.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/classfilter.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/model/class_builder.h"
#include "support/model/memory_repository.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/listctrlqt.h"

namespace {

// The open-class dialog of a program: it collects the chosen references and
// records each row handed over; `stopAt` makes that call answer 0.
class TTestOpenDialog : public TAbsClassOpenDialog {
public:
    TTestOpenDialog(TZorvaneDatabase* database, int dialogId = 122)
        : TAbsClassOpenDialog(nullptr, database, dialogId, 0)
    {}
    // The filter is made and deleted by the same class, so `new` here is matched by `delete` in
    // DeleteFilter.
    TClassFilterBase* CreateFilter() override { return new TClassOpenFilter; }
    void DeleteFilter(TClassFilterBase* filter) override { delete filter; }
    int AddSelection(const char* classRef) override
    {
        chosen.emplace_back(classRef);
        // Compares the count after the new entry was added: with `stopAt` 2 the second class
        // answers 0. The count is at least 1 here, so the default 0 never stops the walk.
        return static_cast<int>(chosen.size()) != stopAt;
    }
    int ProcessSelectedItem(int row, int last) override
    {
        // Recorded before the base class handles the row, so the row that stops the walk is in
        // `calls` as well.
        calls.emplace_back(row, last);
        return TAbsClassOpenDialog::ProcessSelectedItem(row, last);
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, 0));
        return rows;
    }

    std::vector<std::string> chosen;
    std::vector<std::pair<int, int>> calls;
    int stopAt = 0;
};

class ClassPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_TRUE(db.AttachToName(sys.At("repo").c_str()) && db.Create() && db.Open(0, 0, nullptr));
        // The tests below count on exactly these three classes when they expect 3 rows or "of 3
        // items".
        for (auto [cid, name] : {std::pair<ULONG32, const char*>{12, "TShape"}, {13, "TCircle"}, {14, "geo::TLine"}})
            AddClass(cid, name, CLASSTYPE_CLASS);
    }
    void TearDown() override
    {
        // 121 is the filter dialog and 122 the picker's default template; hooks for both may be
        // left over from a test.
        for (UINT id : {121u, 122u, 123u})
            AfxSetDialogHook(id, {});
    }
    void AddClass(ULONG32 cid, const char* name, CLASSTYPE type)
    {
        TClassBuilder cls(cid, name);
        // A class past the new stage needs no ownership check to be listed.
        cls.Class().Development();
        cls.Class().ClassType(type);
        ASSERT_TRUE(cls.Store(db)) << db.Status();
    }
    // Stores a filter in the user profile, where the dialog loads it from.
    void StoreFilter(const char* namePattern, int regEx)
    {
        TClassOpenFilter filter;
        // Gives the other fields their defaults, so the stored filter differs only in the pattern
        // and the regular expression flag.
        filter.Reset();
        filter.strNamePattern = namePattern;
        filter.bRegEx = regEx;
        ASSERT_TRUE(filter.Save(sys.System().GetUserProfile(1)));
    }
    // Runs the picker with `inside` in its loop.
    int Run(TTestOpenDialog& dialog, std::function<void(TTestOpenDialog&)> inside)
    {
        // The number is asked from the dialog, so the hook also fits a picker made with another
        // template.
        AfxSetDialogHook(dialog.GetTemplateId(), [&dialog, inside](CDialog&) { inside(dialog); });
        return dialog.DoModal();
    }
    // The rows are added to the selection one after the other, which needs a list that allows more
    // than one.
    static void SelectRows(TTestOpenDialog& d, std::vector<int> rows)
    {
        for (int row : rows)
            d.GetList().SelectItem(row, 1);
    }

    TSystemFixture sys{"zrvn-classpicker"};
    TUiAssetsModule assets;
    TMemoryDatabase db{&sys.System()};
};

TEST_F(ClassPickerTest, OkWalksTheSelectedRowsUntilOneAnswersZero)
{
    struct Case {
        int stopAt;
        std::vector<std::pair<int, int>> calls;
    };
    // Each pair is a row and a mark that is 1 only for the last selected row. With `stopAt` 2 the
    // walk ends after row 1, so row 2 and its mark never come.
    const Case cases[] = {
        {0, {{0, 0}, {1, 0}, {2, 1}}},
        {2, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, because `calls` and `chosen` only grow.
        TTestOpenDialog dialog(&db);
        dialog.stopAt = c.stopAt;
        int result = Run(dialog, [](TTestOpenDialog& d) {
            ASSERT_EQ(d.GetList().GetItemCount(), 3);
            SelectRows(d, {0, 1, 2});
            Click(d, IDOK);
        });
        // A walk cut short still closes the dialog with OK.
        EXPECT_EQ(result, IDOK) << c.stopAt;
        EXPECT_EQ(dialog.calls, c.calls) << c.stopAt;
    }
}

TEST_F(ClassPickerTest, ChosenClassesCarryTheirIdAndTheReadOnlyMark)
{
    for (int readOnly : {0, 1}) {
        TTestOpenDialog dialog(&db);
        Run(dialog, [readOnly](TTestOpenDialog& d) {
            std::vector<std::string> rows = d.Rows();
            // The row is searched by name, so the test does not depend on how the list is sorted.
            auto at = std::find(rows.begin(), rows.end(), "geo::TLine");
            ASSERT_NE(at, rows.end());
            SelectRows(d, {static_cast<int>(at - rows.begin())});
            // Has to be set before OK, when the references are put together.
            d.SetDlgItemCheck(TAbsClassOpenDialog::IdReadOnly, readOnly);
            Click(d, IDOK);
        });
        // A reference is the mark, the name, "@" and the id: "+" for a class opened to edit, "-"
        // for one opened read-only.
        EXPECT_EQ(dialog.chosen, std::vector<std::string>{readOnly ? "-geo::TLine@14" : "+geo::TLine@14"});
        EXPECT_EQ(dialog.IsReadOnly(), readOnly);
    }
}

TEST_F(ClassPickerTest, AStoredFilterThatDoesNotCompileOpensTheFilterDialog)
{
    // An opened group and an opened set that are never closed, so this cannot compile as a regular
    // expression.
    StoreFilter("([", 1);
    int filterDialogs = 0;
    AfxSetDialogHook(121, [&filterDialogs](CDialog& d) {
        ++filterDialogs;
        Click(d, IDCANCEL);
    });
    TTestOpenDialog dialog(&db);
    // Starts at -1, so the 0 expected below can only come from FilterAndFill.
    int again = -1;
    Run(dialog, [&again](TTestOpenDialog& d) {
        // By now the picker has already tried the filter once while opening and had its filter
        // dialog cancelled, which leaves the list empty. The call below repeats this, hence two
        // filter dialogs in all.
        EXPECT_EQ(d.GetList().GetItemCount(), 0);
        again = d.FilterAndFill(0);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(again, 0);
    EXPECT_EQ(filterDialogs, 2);
    // Each time the compiler's complaint was shown before the filter dialog.
    ASSERT_EQ(sys.Dialog().Count(), 2);
    EXPECT_EQ(sys.Dialog().Messages()[0].kind, TScriptedDialog::Error);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, sys.Dialog().Messages()[1].status);
    EXPECT_NE(sys.Dialog().Messages()[0].status, 0);
}

TEST_F(ClassPickerTest, TheFilterDialogMendsTheFilterAndTheListFollows)
{
    StoreFilter("([", 1);
    AfxSetDialogHook(121, [](CDialog& d) {
        // Of the three classes only TCircle begins with "TC".
        Type(d, 100, "TC*");
        Click(d, IDOK);
    });
    TTestOpenDialog dialog(&db);
    std::vector<std::string> rows;
    Run(dialog, [&rows](TTestOpenDialog& d) {
        // The rows are read without filling the list again: the filter was mended and applied
        // before this hook ran.
        rows = d.Rows();
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(rows, std::vector<std::string>{"TCircle"});
}

TEST_F(ClassPickerTest, AnInvalidPatternKeepsTheFilterDialogOpenAndOutOfItsHistory)
{
    TClassOpenFilter filter;
    filter.Reset();
    // The dialog is run without a picker and works on the caller's filter through the pointer, so
    // `filter` can be checked after it closes.
    TClassFilterDialog dialog(nullptr, &sys.System(), &filter, TAbsClassOpenDialog::FilterDialogFlags,
        sys.System().GetUserProfile(1), nullptr);
    bool openAfterBadPattern = false;
    AfxSetDialogHook(121, [&](CDialog& d) {
        // This box turns on regular expressions, without which "([" would not have to compile. The
        // flag reaches `bRegEx` at OK.
        d.CheckDlgButton(114, BST_CHECKED);
        Type(d, 100, "([");
        Click(d, IDOK);
        // Asked right after the first OK, since the second one closes the dialog. The final answer
        // alone would not show that the first was refused.
        openAfterBadPattern = d.IsModalRunning() != FALSE;
        Type(d, 100, "T*");
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterBadPattern);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Info);
    EXPECT_EQ(sys.Dialog().Last().status, 70);
    TArgv* history = sys.System().GetHistory("_ClassFiltersName");
    ASSERT_NE(history, nullptr);
    // Find gives -1 for a text that is not there and otherwise its position, so 0 is a hit; hence
    // the check for at least 0 below.
    EXPECT_EQ(history->Find("([", 0), -1);
    EXPECT_GE(history->Find("T*", 0), 0);
    EXPECT_EQ(std::string(filter.strNamePattern), "T*");
    EXPECT_EQ(filter.bRegEx, 1);
}

TEST_F(ClassPickerTest, ABadTimeRangeKeepsTheDialogOpen)
{
    TClassOpenFilter filter;
    filter.Reset();
    TClassFilterDialog dialog(nullptr, &sys.System(), &filter, 0, sys.System().GetUserProfile(1), nullptr);
    bool stillOpen = false;
    AfxSetDialogHook(121, [&](CDialog& d) {
        Type(d, 104, "no such time");
        Click(d, IDOK);
        stillOpen = d.IsModalRunning() != FALSE;
        // OK was refused, so only Cancel is left to end the loop.
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_INVALID_TIMESTAMP);
}

TEST_F(ClassPickerTest, FunctionGroupsStayOutWhenTheDialogSaysSo)
{
    // A fourth class for this test alone, the only one that is a function group.
    AddClass(15, "Helpers", CLASSTYPE_FNGROUP);
    for (int noFnGroup : {0, 1}) {
        TTestOpenDialog dialog(&db);
        // Has to be set before DoModal, because the list is filled while the dialog opens.
        if (noFnGroup)
            dialog.NoFnGroup();
        std::vector<std::string> rows;
        Run(dialog, [&rows](TTestOpenDialog& d) {
            rows = d.Rows();
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "Helpers"), noFnGroup ? 0 : 1);
        // The total shows that leaving out the group drops none of the three other classes.
        EXPECT_EQ(rows.size(), noFnGroup ? 3u : 4u);
    }
}

TEST_F(ClassPickerTest, CtrlASelectsAllButCtrlShiftADoesNot)
{
    TTestOpenDialog dialog(&db);
    std::vector<int> counts;
    std::string status;
    Run(dialog, [&](TTestOpenDialog& d) {
        QTreeWidget* tree = AfxTreeWidgetOf(&d.GetList());
        // Tried first, while nothing is selected. After Ctrl+A the count would be 3 whether or not
        // this key did anything.
        QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        counts.push_back(static_cast<int>(d.GetList().GetSelectedCount()));
        QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
        counts.push_back(static_cast<int>(d.GetList().GetSelectedCount()));
        status = d.GetDlgItemText(TListSelectionDialog::IdStatus);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(counts, (std::vector<int>{0, 3}));
    EXPECT_EQ(status, "3 of 3 items selected.");
}

TEST_F(ClassPickerTest, TheButtonsFollowTheSelection)
{
    TTestOpenDialog dialog(&db);
    Run(dialog, [](TTestOpenDialog& d) {
        auto enabled = [&d](int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
        // The picker opens with nothing selected, so there is nothing to confirm or to show
        // information about.
        EXPECT_FALSE(enabled(IDOK));
        EXPECT_FALSE(enabled(TAbsClassOpenDialog::IdClassInfo));
        EXPECT_EQ(d.GetDlgItemText(TListSelectionDialog::IdStatus), "0 of 3 items selected.");
        Click(d, TListSelectionDialog::IdInvert);
        EXPECT_EQ(d.GetList().GetSelectedCount(), 3u);
        EXPECT_TRUE(enabled(IDOK));
        EXPECT_TRUE(enabled(TAbsClassOpenDialog::IdClassInfo));
        // Template 122 has no Clear button; the command clears all the same.
        d.SendMessage(WM_COMMAND, TListSelectionDialog::IdClear);
        EXPECT_EQ(d.GetList().GetSelectedCount(), 0u);
        d.GetList().SelectItem(1, 1);
        // Only row 1 is selected before this, so inverting drops it and selects rows 0 and 2: two
        // of three.
        Click(d, TListSelectionDialog::IdInvert);
        EXPECT_EQ(d.GetDlgItemText(TListSelectionDialog::IdStatus), "2 of 3 items selected.");
        Click(d, IDCANCEL);
    });
}

TEST_F(ClassPickerTest, WithoutMultipleSelectionThereIsNoStatusLine)
{
    TTestOpenDialog dialog(&db);
    // Has to come before DoModal, since the list and the status line are set up while the dialog
    // opens.
    dialog.NoMultiSelect();
    Run(dialog, [](TTestOpenDialog& d) {
        EXPECT_TRUE(d.GetStatusFormat().empty());
        // The control still exists in the template; it is only hidden and left without text.
        EXPECT_FALSE(d.GetDlgItem(TListSelectionDialog::IdStatus)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItemText(TListSelectionDialog::IdStatus), "");
        EXPECT_TRUE(d.GetList().IsSingleSelection());
        Click(d, IDCANCEL);
    });
}

TEST_F(ClassPickerTest, ADoubleClickOnASelectedRowConfirms)
{
    TTestOpenDialog dialog(&db);
    int result = Run(dialog, [](TTestOpenDialog& d) {
        // The row has to be selected beforehand, as the test is about a double click on a selected
        // row.
        d.GetList().SelectItem(0, 1);
        QTreeWidget* tree = AfxTreeWidgetOf(&d.GetList());
        // Sent to the viewport, where a Qt item view receives its mouse events. The header lies
        // outside it, so the point (10, 5) falls on the first row. No button is clicked: the
        // double click alone must end the loop.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.chosen.size(), 1u);
}

}  // namespace
