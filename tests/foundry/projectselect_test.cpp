// Shaping a project's rows: renaming a class in place (refused names, the
// same name, locks of other users and one's own, a rename every window
// follows), selecting and deselecting rows by a class filter, and the
// class-add dialog.
#include "foundry/projectwindow.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/cppoptions.h"
#include "foundry/foundry_fixture.h"
#include "foundry/projectitem.h"
#include "kernel/childproc.h"
#include "kernel/literals.h"
#include "kernel/profile.h"
#include "model/classfilter.h"
#include "model/classrecord.h"
#include "support/platform/dao/daotools.h"
#include "ui/dialog.h"

namespace {

using Texts = std::vector<std::string>;

// A fixture whose rows and class ids run in step: SetUp stores classes 40 to 43 and adds them in
// that order, so row 0 is Square, 1 Triangle, 2 Hexagon and 3 Pentagon. The tests use the row
// numbers as plain literals, so a class added earlier in SetUp would shift them all.
class ProjectSelectTest : public FoundryTest {
protected:
    void SetUp() override
    {
        FoundryTest::SetUp();
        user = sys.System().GetCurrentUser().c_str();
        // An empty name would leave Pentagon's lock without an owner, and the lock tests could no
        // longer tell one's own lock from alice's. A fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_FALSE(user.empty());
        // Classes of the current user, so that the user may rename them and
        // filters see them.
        StoreOwned(40, "Square", LOCK_NONE, "");
        StoreOwned(41, "Triangle", LOCK_NONE, "");
        StoreOwned(42, "Hexagon", LOCK_LOCKED, "alice");
        StoreOwned(43, "Pentagon", LOCK_LOCKED, user.c_str());
        window = OpenProject(sys.At("p.zpj"));
        ASSERT_NE(window, nullptr);
        for (const char* ref : {"@40", "@41", "@42", "@43"})
            window->AddClass(ref);
    }
    void StoreOwned(ULONG32 cid, const char* name, LOCKSTATE lock, const char* lockOwner)
    {
        TClassBuilder cls(cid, name);
        cls.Class().Creator(user.c_str());
        cls.Class().Owner(user.c_str());
        cls.Class().Lock(lock);
        StrBufCopy(cls.Class().szLockOwner, lockOwner, TClassRecord::UserSize);
        // A fixed, low time lets the tests detect a write: a class still at 100 was not stored
        // again, and a renamed one must be above 100.
        cls.Class().tsModifyTime = 100;
        ASSERT_TRUE(cls.Store(*database)) << name;
    }
    // The list's notification for row `row`, as the list sends it.
    LRESULT Notify(int code, int row, const char* text)
    {
        // Fields not set here stay zero. A null text stands for an edit the user cancelled. For
        // LVN_BEGINLABELEDIT the result decides: 0 lets the edit begin, anything else refuses it.
        NMLVDISPINFO info{};
        info.hdr.idFrom = TProjectWindow::IdList;
        info.hdr.code = code;
        info.item.iItem = row;
        info.item.pszText = const_cast<char*>(text);
        return window->SendMessage(WM_NOTIFY, TProjectWindow::IdList, reinterpret_cast<LPARAM>(&info));
    }
    // The class's name and modify time as the repository has them.
    std::pair<std::string, LONG32> Stored(ULONG32 cid)
    {
        // Loads through the window's own class record, so whatever that record held before is
        // replaced. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(window->LoadClass(cid, 0));
        return {window->ClassRecord().QualifiedName().c_str(), window->ClassRecord().tsModifyTime};
    }
    // Row numbers come out in ascending order, so expected lists must be written that way too.
    std::vector<int> Selection()
    {
        std::vector<int> rows;
        for (int row = 0; row < window->GetList().GetItemCount(); ++row)
            if (window->GetList().IsSelected(row))
                rows.push_back(row);
        return rows;
    }
    // Clears every row first, so the result is exactly `rows`; an empty list just clears the
    // selection.
    void Select(std::initializer_list<int> rows)
    {
        for (int row = 0; row < window->GetList().GetItemCount(); ++row)
            window->GetList().SelectItem(row, 0);
        for (int row : rows)
            window->GetList().SelectItem(row, 1);
    }

    std::string user;
    TProjectWindow* window = nullptr;
};

TEST_F(ProjectSelectTest, ARenameThatChangesNothingWritesNothing)
{
    // The second window also lists Square, so a rename notification sent to the windows would mark
    // it as changed.
    TProjectWindow* other = OpenProject(sys.At("q.zpj"));
    ASSERT_NE(other, nullptr);
    other->AddClass("@40");
    ASSERT_TRUE(window->Save());
    ASSERT_TRUE(other->Save());
    window->MDIActivate();
    struct Case {
        const char* text;
        bool refusedBox;
    };
    // The first two texts hold a forbidden character and are refused with a box. " Square " equals
    // the present name once trimmed, "   " trims to nothing, and null is a cancelled edit; these
    // end silently.
    const Case cases[] = {
        {"a;b", true},
        {"x@y", true},
        {" Square ", false},
        {"Square", false},
        {"   ", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(cancelled)");
        // Without this the box from "a;b" would still be in the list when "x@y" is checked, giving
        // two entries instead of one.
        boxes.clear();
        ASSERT_EQ(Notify(LVN_BEGINLABELEDIT, 0, "Square"), 0) << "the user may rename the class";
        EXPECT_TRUE(window->IsLabelEditing());
        EXPECT_EQ(window->GetAccelTable(), nullptr) << "the keys go to the edit";
        Notify(LVN_ENDLABELEDIT, 0, c.text);
        EXPECT_FALSE(window->IsLabelEditing());
        EXPECT_NE(window->GetAccelTable(), nullptr);
        // A rename takes effect only when posted messages are handled, so the loop must run before
        // the checks that nothing changed; otherwise they would pass too early.
        PeekMessageLoop();
        EXPECT_EQ(boxes, c.refusedBox ? Texts{"Class names may not contain '@' or ';' characters."} : Texts{});
        EXPECT_EQ(Stored(40), (std::pair<std::string, LONG32>{"Square", 100}));
        EXPECT_FALSE(window->IsDirty()) << "no notification was posted";
        EXPECT_FALSE(other->IsDirty());
        EXPECT_EQ(window->GetList().GetItemText(0, 0), "Square");
    }
}

TEST_F(ProjectSelectTest, LocksDecideWhetherARenameBegins)
{
    // Another user's lock: 1035 with the owner.
    const int shown = sys.Dialog().Count();
    EXPECT_NE(Notify(LVN_BEGINLABELEDIT, 2, "Hexagon"), 0);
    // The count must have grown before Last() is read, or the next checks would look at an older
    // message.
    ASSERT_EQ(sys.Dialog().Count(), shown + 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_CLASS_LOCKED);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, "Lock owner=alice");
    EXPECT_EQ(sys.Dialog().Last().location, "Hexagon");
    EXPECT_FALSE(window->IsLabelEditing());

    // One's own lock asks first; No keeps the name.
    sys.Dialog().Answer(0);
    EXPECT_NE(Notify(LVN_BEGINLABELEDIT, 3, "Pentagon"), 0);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_ALREADY_LOCKED_BY_YOU);
    EXPECT_FALSE(window->IsLabelEditing());
    sys.Dialog().Answer(1);
    EXPECT_EQ(Notify(LVN_BEGINLABELEDIT, 3, "Pentagon"), 0);
    EXPECT_TRUE(window->IsLabelEditing());
    // Agreeing to the lock question only opens the edit; ending it with null text still leaves the
    // name alone.
    Notify(LVN_ENDLABELEDIT, 3, nullptr);
    EXPECT_EQ(Stored(43).first, "Pentagon");
}

TEST_F(ProjectSelectTest, ARenameReachesTheRepositoryAndEveryWindowListingTheClass)
{
    TProjectWindow* other = OpenProject(sys.At("q.zpj"));
    ASSERT_NE(other, nullptr);
    other->AddClass("@41");
    ASSERT_TRUE(window->Save());
    ASSERT_TRUE(other->Save());
    window->MDIActivate();

    ASSERT_EQ(Notify(LVN_BEGINLABELEDIT, 1, "Triangle"), 0);
    // The blanks around the text are dropped on the way to the repository, which ends up with
    // "Trigon".
    Notify(LVN_ENDLABELEDIT, 1, "  Trigon ");
    EXPECT_EQ(window->GetList().GetItemText(1, 0), "Triangle") << "the edit itself never takes the text";
    PeekMessageLoop();
    auto [name, time] = Stored(41);
    EXPECT_EQ(name, "Trigon");
    EXPECT_GT(time, 100);
    std::string file;
    // Each match overwrites `file`, and directory order is unspecified, so this depends on the
    // repository holding a single .db file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sys.At("repo")))
        if (entry.path().extension() == ".db")
            file = entry.path().string();
    EXPECT_EQ(Sqlite3Says(file, "SELECT szName || '|' || (tsModifyTime > 100) FROM Class WHERE cid = 41"), "Trigon|1")
        << "sqlite3 reads the new name and time";
    EXPECT_EQ(window->GetList().GetItemText(1, 0), "Trigon");
    // The row is looked up by class id because the second window numbers its rows on its own.
    EXPECT_EQ(other->GetList().GetItemText(other->FindItem(41), 0), "Trigon");
    EXPECT_TRUE(window->IsDirty());
    EXPECT_TRUE(other->IsDirty());
    EXPECT_TRUE(boxes.empty());
}

// The filter settings come from the project file; the dialog is answered as
// a user would after looking at them.
TEST_F(ProjectSelectTest, FilteredSelectionAsATable)
{
    struct Case {
        const char* name;
        int select;
        const char* pattern;
        std::vector<int> answers;  // of the filter dialog, in turn
        std::vector<int> before;
        std::vector<int> after;
        int errors;
    };
    // In the first case the pattern matches rows 0 and 1, which join the selected row 3 to give 0,
    // 1, 3. In the third, rows 0 and 2 match and are cleared from 0, 1, 2, leaving 1. The last
    // accepts "(", gets one error and a second dialog, and cancels that.
    const Case cases[] = {
        {"select adds matches", 1, "(Sq|Tri)*", {IDOK}, {3}, {0, 1, 3}, 0},
        {"select never clears", 1, "Hex*", {IDOK}, {0, 1}, {0, 1, 2}, 0},
        {"deselect clears matches only", 0, "Square|Hexagon", {IDOK}, {0, 1, 2}, {1}, 0},
        {"cancel changes nothing", 1, "*", {IDCANCEL}, {1}, {1}, 0},
        {"a bad pattern asks again", 1, "(", {IDOK, IDCANCEL}, {2}, {2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TClassSelectFilter selectFilter;
        TClassDeselectFilter deselectFilter;
        TClassFilterBase& filter = c.select ? static_cast<TClassFilterBase&>(selectFilter) : deselectFilter;
        filter.Reset();
        filter.bRegEx = 1;
        filter.strNamePattern = c.pattern;
        ASSERT_TRUE(filter.Save(&window->GetProjectFile().Profile()));
        Select({});
        for (int row : c.before)
            window->GetList().SelectItem(row, 1);
        const int shown = sys.Dialog().Count();
        std::size_t runs = 0;
        AfxSetDialogHook(TClassFilterDialog::DialogId, [&](CDialog& d) {
            // Once the answers run out the dialog is cancelled, so one that keeps coming back ends
            // the loop and shows up as a wrong `runs`.
            d.EndDialog(runs < c.answers.size() ? c.answers[runs] : IDCANCEL);
            ++runs;
        });
        window->SendMessage(WM_COMMAND, c.select ? ID_FOUNDRY_SELECT_FILTERED : ID_FOUNDRY_DESELECT_FILTERED, 0);
        // The hook holds references to `runs` and `c`, so it must be gone before this pass of the
        // loop ends.
        AfxSetDialogHook(TClassFilterDialog::DialogId, {});
        EXPECT_EQ(runs, c.answers.size());
        EXPECT_EQ(Selection(), c.after);
        EXPECT_EQ(sys.Dialog().Count() - shown, c.errors);
    }
}

TEST_F(ProjectSelectTest, AddClassesAddsAListedClassOnceAndSelectsNewRowsOnlyWhenAsked)
{
    StoreOwned(44, "Octagon", LOCK_NONE, "");
    for (int restore : {0, 1}) {
        SCOPED_TRACE(restore);
        frame->GetFoundryOptions()->RestoreSelections = restore;
        Select({});
        // Saving after the selection is cleared leaves the window unmarked, so the later IsDirty
        // check speaks for the added class alone.
        ASSERT_TRUE(window->Save());
        // What the dialog hands over for "Square" (listed) and "Octagon".
        TClassAddDialog dialog(window);
        dialog.AddSelection("+Square@40");
        dialog.AddSelection("+Octagon@44");
        EXPECT_EQ(Names(window), (Texts{"Square", "Triangle", "Hexagon", "Pentagon", "Octagon"}));
        EXPECT_TRUE(window->IsDirty());
        int row = window->FindItem(44);
        EXPECT_EQ(window->GetList().IsSelected(row) != 0, restore == 1);
        EXPECT_FALSE(window->GetList().IsSelected(0)) << "a listed class is left as it was";
        // Takes Octagon out again so that the second pass also meets it as a new class.
        window->DeleteItem(row, 0);
    }
}

TEST_F(ProjectSelectTest, TheAddDialogListsTheRepositoryWithoutItsReadOnlyBox)
{
    StoreOwned(44, "Octagon", LOCK_NONE, "");
    bool ran = false;
    AfxSetDialogHook(122, [&](CDialog& d) {
        // The checks inside the hook count only if it was called, which `ran` proves afterwards.
        ran = true;
        auto& dialog = static_cast<TClassAddDialog&>(d);
        EXPECT_FALSE(d.GetDlgItem(TAbsClassOpenDialog::IdReadOnly)->IsWindowVisible());
        // Choose Octagon alone, as the user would.
        EXPECT_GT(dialog.GetList().GetItemCount(), 0);
        // Sets every row one way or the other, so a selection the dialog started with cannot add
        // further classes.
        for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
            dialog.GetList().SelectItem(row, dialog.GetItemClassId(row) == 44);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    window->SendMessage(WM_COMMAND, ID_FOUNDRY_ADD_CLASSES, 0);
    AfxSetDialogHook(122, {});
    EXPECT_TRUE(ran);
    // SetUp fills rows 0 to 3, so the added class lands in row 4.
    EXPECT_EQ(window->FindItem(44), 4) << "Octagon was added";
    EXPECT_EQ(window->FindItem(77), -1);
}

}  // namespace
