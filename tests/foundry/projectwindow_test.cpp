// The project window on a real repository: the project file written from
// the icon and the details views and read back, a class deleted from the
// repository, the database identity check, the stored layout, the rows'
// notifications, Remove, and the double click.
#include "foundry/projectwindow.h"

#include <QTreeWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/views/imagelists.h"
#include "codegen/cppoptions.h"
#include "foundry/foundry_fixture.h"
#include "foundry/projectitem.h"
#include "kernel/profile.h"
#include "kernel/statusdlg.h"
#include "model/absengine.h"
#include "model/classref.h"
#include "support/platform/file_text.h"
#include "ui/qt/listctrlqt.h"

namespace {

using Texts = std::vector<std::string>;

// Drives project windows over the fixture's repository and checks two sides of an action: the rows
// the window shows and the entries its project file holds. The helpers reach that file through a
// TProjectFile of their own attached to the same path, so a test can prepare a file before
// OpenProject and see what Save left in it without asking the window. The window's modified flag
// matters throughout: a test clears it with Dirty(0) before the step whose effect on it is
// checked, and a file written with Identity() opens without setting it.
class ProjectWindowTest : public FoundryTest {
protected:
    // The entries of the stored class list, in order.
    Texts Entries(const std::string& path)
    {
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        TClassRefList list;
        EXPECT_TRUE(file.ReadClassList(list));
        Texts entries;
        for (int i = 0; i < list.Argc(); ++i)
            entries.push_back(list[i]);
        return entries;
    }
    std::string Stored(const std::string& path, int item)
    {
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        // An item the file does not hold reads as the empty default, so comparing the result with
        // a text also fails when the item is missing.
        char text[300] = "";
        file.Profile().GetString(item, text, sizeof text, "");
        return text;
    }
    // A project file with `entries` and, unless null, the identity.
    void WriteProject(const std::string& path, const Texts& entries, const char* identity, const char* widths = nullptr)
    {
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        TClassRefList list;
        for (const std::string& entry : entries)
            list.Add(entry.c_str());
        // A failing ASSERT here leaves only this helper; the calling test goes on with whatever
        // was written so far.
        ASSERT_TRUE(file.WriteClassList(list));
        if (identity != nullptr) {
            ASSERT_TRUE(file.WriteCompatibleDatabase(identity));
        }
        if (widths != nullptr) {
            ASSERT_TRUE(file.Profile().WriteString(TProjectFile::ItemColumnWidths, widths));
        }
    }
    // The text the window builds for the active database: its name, then the repository's path in
    // parentheses. A file holding exactly this text opens without the compatibility warning.
    std::string Identity() { return "Standard Zorvane Database(" + sys.At("repo") + ")"; }
    // The option has to be set before OpenProject, because it decides whether the selection marks
    // in the file are applied while the rows are loaded.
    void SetRestoreSelections(int on) { frame->GetFoundryOptions()->RestoreSelections = on; }
    // Every row's icon position.
    std::vector<CPoint> Positions(TProjectWindow* window)
    {
        std::vector<CPoint> points;
        for (int row = 0; row < window->GetList().GetItemCount(); ++row) {
            CPoint p;
            window->GetList().GetItemPosition(row, &p);
            points.push_back(p);
        }
        return points;
    }
};

// A class of the longest name the repository keeps is listed, saved and
// opened again from the project file: its entry is longer than 255 bytes.
TEST_F(ProjectWindowTest, AClassOfALongNameIsSavedAndOpensAgainFromTheProject)
{
    const std::string name(255, 'L');
    Store(40, name.c_str(), LOCK_NONE, 100);
    const std::string path = sys.At("long.zpj");
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    window->AddClass("@40");
    window->AddClass("@5");
    ASSERT_EQ(Names(window), (Texts{name, "Line"}));
    ASSERT_EQ(window->Save(), 1);
    // Each entry is a selection mark, the name, and the class ID after an @. With a name of 255
    // bytes the first one comes to 1 + 255 + 3 = 259 bytes, so a buffer of 256 on the way to the
    // file or back would cut off the ID.
    const Texts entries{"-" + name + "@40", "-Line@5"};
    EXPECT_EQ(Entries(path), entries);
    CloseAll();
    window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Names(window), (Texts{name, "Line"}));
    // The second save builds the entries from rows that were themselves loaded from the file, so a
    // name shortened on reading would show up in the comparison below.
    window->Dirty(1);
    ASSERT_EQ(window->Save(), 1);
    EXPECT_EQ(Entries(path), entries);
}

TEST_F(ProjectWindowTest, SavedFromTheIconViewTheRowsComeBackWithTheirPositions)
{
    std::string path = sys.At("p.zpj");
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    // A file that does not exist yet takes the active database: modified.
    EXPECT_TRUE(window->IsDirty());
    // Clears the mark set by taking the active database, so that the check after the AddClass
    // calls shows that adding a class sets it again.
    window->Dirty(0);
    window->AddClass("@77");
    window->AddClass("@12");
    window->AddClass("@5");
    window->AddClass("@77");  // listed already: nothing
    ASSERT_EQ(Names(window), (Texts{"Shape", "geo::Circle", "Line"}));
    EXPECT_TRUE(window->IsDirty());
    TListCtrl& list = window->GetList();
    list.SetViewMode(LVM_LARGEICONS);
    // Automatic arrangement goes off before the positions are set, so that the list keeps these
    // uneven places instead of laying the icons out itself.
    list.SetAutoArrange(0);
    list.SetItemPosition(0, CPoint{12, 70});
    list.SetItemPosition(1, CPoint{90, 70});
    list.SetItemPosition(2, CPoint{170, 140});
    // Leaves exactly row 0 selected, whatever AddClass did to the selection; this is what makes
    // Shape the one entry with a plus sign below.
    window->SelectAll(0);
    list.SelectItem(0, 1);
    ASSERT_EQ(window->Save(), 1);
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(Stored(path, TProjectFile::ItemClassCount), "3");
    // From an icon view an entry ends in its position: "+Shape@77;12,70" is a selected row named
    // Shape, class 77, at x 12 and y 70. The minus sign marks a row that was not selected.
    EXPECT_EQ(Entries(path), (Texts{"+Shape@77;12,70", "-geo::Circle@12;90,70", "-Line@5;170,140"}));
    EXPECT_EQ(Stored(path, TProjectFile::ItemCompatibleDatabase), Identity());
    window->AddClass("+Shape@77");  // listed already: not modified
    EXPECT_FALSE(window->IsDirty());
    std::vector<CPoint> saved = Positions(window);

    // Nothing is saved inside the loop, so both passes read the same file with its plus sign on
    // Shape. Only the option differs, and row 0 is selected exactly when it is 1. Ignoring the
    // mark must not make the project modified either.
    for (int restore : {1, 0}) {
        SetRestoreSelections(restore);
        CloseAll();
        window = OpenProject(path);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Names(window), (Texts{"Shape", "geo::Circle", "Line"}));
        EXPECT_TRUE(window->GetList().IsLargeIconsView());
        EXPECT_EQ(Positions(window), saved);
        EXPECT_EQ(window->GetList().IsSelected(0), restore) << "restore " << restore;
        EXPECT_FALSE(window->GetList().IsSelected(1));
        EXPECT_FALSE(window->IsDirty()) << "restore " << restore;
    }

    // From the details view no entry has a position.
    window->GetList().SetViewMode(LVM_REPORT);
    window->Dirty(1);
    ASSERT_EQ(window->Save(), 1);
    // Shape now has a minus sign because this window comes from the last pass, which opened the
    // file with the option off and left the row unselected.
    EXPECT_EQ(Entries(path), (Texts{"-Shape@77", "-geo::Circle@12", "-Line@5"}));
}

TEST_F(ProjectWindowTest, AClassDeletedFromTheRepositoryIsDroppedWithOneMessage)
{
    std::string path = sys.At("gone.zpj");
    // Class 99 is not in the repository. The matching identity keeps the database warning away, so
    // the one message box and the modified flag can come only from the dropped entry.
    WriteProject(path, {"-Shape@77", "-Gone@99", "-Line@5"}, Identity().c_str());
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Names(window), (Texts{"Shape", "Line"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "1 item(s) could not be loaded from the database and have been deleted from the project.");
    EXPECT_TRUE(window->IsDirty());
    ASSERT_EQ(window->Save(), 1);
    EXPECT_EQ(Entries(path), (Texts{"-Shape@77", "-Line@5"}));
}

TEST_F(ProjectWindowTest, TheDatabaseIdentityTable)
{
    struct Case {
        const char* name;
        std::string stored;  // "-": no item 4638
        int answer;          // to the warning, when one comes
        bool warned;
        bool open;
        bool dirty;
    };
    // The identities are compared without regard to letter case. A different one opens only after
    // the warning is accepted, and a missing one is filled in without a question. In both of these
    // the project takes over the active database and so becomes modified; declining gives no
    // window at all.
    const Case cases[] = {
        {"same", Identity(), 1, false, true, false},
        {"case", "standard zorvane DATABASE(" + sys.At("repo") + ")", 1, false, true, false},
        {"other, on", "A", 1, true, true, true},
        {"other, declined", "A", 0, true, false, false},
        {"none", "-", 1, false, true, true},
    };
    for (const Case& c : cases) {
        std::string path = sys.At(std::string("id-") + c.name + ".zpj");
        WriteProject(path, {"-Shape@77"}, c.stored == "-" ? nullptr : c.stored.c_str());
        sys.Dialog().Clear();
        // An answer is queued only where a warning is expected, so none is left waiting for a
        // later dialog.
        if (c.warned)
            sys.Dialog().Answer(c.answer);
        TProjectWindow* window = OpenProject(path);
        EXPECT_EQ(window != nullptr, c.open) << c.name;
        EXPECT_EQ(sys.Dialog().Count() == 1, c.warned) << c.name;
        if (c.warned) {
            const TScriptedDialog::Message& m = sys.Dialog().Last();
            EXPECT_EQ(m.status, ESP_PROJECT_INCOMPATIBLE) << c.name;
            EXPECT_EQ(m.diagnostic, "Compatible Database='A'\r\nActive Database='" + Identity() + "'") << c.name;
        }
        if (window != nullptr) {
            EXPECT_EQ(window->IsDirty() != 0, c.dirty) << c.name;
            // A modified project has taken the active identity; an unmodified one keeps its stored
            // text, so the "case" project still reports its own spelling and not the active one.
            EXPECT_EQ(std::string(window->GetCompatibleDatabase().c_str()),
                c.dirty ? Identity() : (c.stored == "-" ? "" : c.stored))
                << c.name;
        }
        // Checked outside the window test on purpose: the path heads the recent files even when
        // the warning was declined and no window opened.
        EXPECT_EQ(std::string(app.GetRecentFile(0).c_str()), path) << c.name;
        CloseAll();
    }
}

TEST_F(ProjectWindowTest, AStoredLayoutOfAnotherColumnCountOpensTheDetailsViewArranged)
{
    struct Case {
        const char* widths;
        LISTVIEWMODE mode;
        int autoArrange;
    };
    // The details view has eight columns. Seven or nine stored widths do not fit it, and then the
    // stored view mode and arrangement are dropped too, in favour of the details view with
    // automatic arrangement. Only the row with eight widths gets back the small icons and the 0
    // written below.
    const Case cases[] = {
        {"10,20,30,40,50,60,70", LVM_REPORT, 1},
        {"10,20,30,40,50,60,70,80,90", LVM_REPORT, 1},
        {"10,20,30,40,50,60,70,80", LVM_SMALLICONS, 0},
    };
    for (const Case& c : cases) {
        std::string path = sys.At("layout.zpj");
        WriteProject(path, {"-Shape@77"}, Identity().c_str(), c.widths);
        TProjectFile file;
        file.Attach(&sys.System(), path.c_str());
        // Both values differ from what a rejected layout falls back to, so a case can tell a
        // restored layout from the fallback.
        ASSERT_TRUE(file.Profile().WriteENUMString(4642, ENUMLIST_LISTVIEWMODE, LVM_SMALLICONS));
        ASSERT_TRUE(file.Profile().WriteENUMString(4646, ENUMLIST_FLAG, 0));
        TProjectWindow* window = OpenProject(path);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetList().GetViewMode(), c.mode) << c.widths;
        EXPECT_EQ(window->GetList().IsAutoArrange(), c.autoArrange) << c.widths;
        CloseAll();
    }
}

TEST_F(ProjectWindowTest, RowsFollowTheNotificationsAsATable)
{
    // Class 40 exists in the repository but not in the project file, which makes it the unlisted
    // class of the table.
    Store(40, "Extra", LOCK_NONE, 0);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        ULONG32 cid;
        unsigned long notify;
        int addImported;
        Texts rows;
        bool dirty;
    };
    // For the stored message, wParam 2 means deleted and removes a listed row; 0 and 1 add an
    // unlisted class only when addImported is on, and ID 0 adds nothing even then. For the done
    // message the notify bits decide: 0x800 removes the row but leaves the project unmodified,
    // while 0x400 keeps the row and marks the project modified.
    const Case cases[] = {
        {"stored, unlisted", ZRVN_NOTIFY_CLASS_STORED, 0, 40, 0, 0, {"Shape", "Line"}, false},
        {"updated, unlisted, adding", ZRVN_NOTIFY_CLASS_STORED, 1, 40, 0, 1, {"Shape", "Line", "Extra"}, true},
        {"stored, listed", ZRVN_NOTIFY_CLASS_STORED, 1, 77, 0, 0, {"Shape", "Line"}, true},
        {"deleted, listed", ZRVN_NOTIFY_CLASS_STORED, 2, 77, 0, 0, {"Line"}, true},
        {"deleted, unlisted", ZRVN_NOTIFY_CLASS_STORED, 2, 40, 0, 0, {"Shape", "Line"}, false},
        {"class id 0", ZRVN_NOTIFY_CLASS_STORED, 0, 0, 0, 1, {"Shape", "Line"}, false},
        {"done, delete", ZRVN_NOTIFY_CLASS_DONE, 0, 77, 0x800, 0, {"Line"}, false},
        {"done, mark", ZRVN_NOTIFY_CLASS_DONE, 0, 77, 0x400, 0, {"Shape", "Line"}, true},
        {"done, unlisted", ZRVN_NOTIFY_CLASS_DONE, 0, 40, 0x400, 0, {"Shape", "Line"}, false},
    };
    std::string path = sys.At("n.zpj");
    WriteProject(path, {"-Shape@77", "-Line@5"}, Identity().c_str());
    for (const Case& c : cases) {
        // Each case starts again from the same file, so it relies on CloseAll not writing the
        // changed rows back: after "deleted, listed" the next case expects Shape to be there
        // again.
        TProjectWindow* window = OpenProject(path);
        ASSERT_NE(window, nullptr);
        // A second window that lists nothing hears every message too, and
        // stays unchanged.
        TProjectWindow* empty = frame->CreateProjectWindow(nullptr, nullptr);
        ASSERT_NE(empty, nullptr);
        window->SetAddImportedClasses(c.addImported);
        TAbsEngine::NotifyRecord record{0, c.cid, static_cast<ULONG32>(c.notify), 1};
        // The two messages use lParam differently: the done message carries a pointer to the
        // record, the stored message the class ID itself. The record is a local, so it must be
        // handled before SendMessage returns.
        LPARAM lParam = c.message == ZRVN_NOTIFY_CLASS_DONE ? reinterpret_cast<LPARAM>(&record) : c.cid;
        frame->SendMessage(c.message, c.wParam, lParam);
        EXPECT_EQ(Names(window), c.rows) << c.name;
        EXPECT_EQ(window->IsDirty() != 0, c.dirty) << c.name;
        // The windows get the record by pointer and could change it; hearing the message must not
        // ask the sender to stop.
        EXPECT_EQ(record.bContinue, 1) << c.name;
        EXPECT_FALSE(empty->IsDirty()) << c.name;
        CloseAll();
    }
}

TEST_F(ProjectWindowTest, ARowShowsTheImageOfItsClassTypeAlsoAfterTheTypeChanged)
{
    TClassBuilder extra(40, "Extra");
    extra.Class().ClassType(CLASSTYPE_UNION);
    ASSERT_TRUE(extra.Store(*database));
    TProjectWindow* window = OpenProject(sys.At("t.zpj"));
    ASSERT_NE(window, nullptr);
    window->AddClass("@77");
    window->AddClass("@40");
    EXPECT_EQ(window->GetList().GetItemImage(0), TClassTypeImageList::GetImageIndex(CLASSTYPE_CLASS));
    EXPECT_EQ(window->GetList().GetItemImage(1), TClassTypeImageList::GetImageIndex(CLASSTYPE_UNION));

    // The record has to be found and read first, since UpdateRecord writes back the table's
    // current record.
    ASSERT_TRUE(database->GetClassTable()->Seek(40, 0) && database->GetClassTable()->GetRecord());
    database->GetClassRecord()->ClassType(CLASSTYPE_STRUCT);
    ASSERT_TRUE(database->GetClassTable()->UpdateRecord());
    // The type was changed directly in the table, so the test sends the notification itself. The
    // row must then take its image from the repository's present type, union becoming struct,
    // while Shape's row keeps its own.
    frame->SendMessage(ZRVN_NOTIFY_CLASS_STORED, TProjectWindow::ClassUpdated, 40);
    EXPECT_EQ(window->GetList().GetItemImage(1), TClassTypeImageList::GetImageIndex(CLASSTYPE_STRUCT));
    EXPECT_EQ(window->GetList().GetItemImage(0), TClassTypeImageList::GetImageIndex(CLASSTYPE_CLASS));
}

TEST_F(ProjectWindowTest, RemoveAsksAboutTheSelectedRowsAndRemovesOnlyAfterOK)
{
    Store(40, "Extra", LOCK_NONE, 0);
    Store(41, "More", LOCK_NONE, 0);
    std::string path = sys.At("p.zpj");
    WriteProject(path, {"-Shape@77", "-geo::Circle@12", "-Line@5", "-Extra@40", "-More@41"}, Identity().c_str());
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    window->GetList().SelectItem(1, 1);
    window->GetList().SelectItem(3, 1);
    // Cleared after the rows are selected, so that the modified flag at the end can come only from
    // Remove.
    window->Dirty(0);
    // Cancel comes first. That the second question still says 2 of 5 shows that cancelling removed
    // nothing and kept the selection; OK then takes out rows 1 and 3, geo::Circle and Extra.
    for (int answer : {IDCANCEL, IDOK}) {
        boxes.clear();
        boxAnswers = {answer};
        window->OnCmdMsg(ID_FOUNDRY_REMOVE_CLASSES, CN_COMMAND, nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "About to remove 2 of 5 classes from p.zpj.");
    }
    EXPECT_EQ(Names(window), (Texts{"Shape", "Line", "More"}));
    EXPECT_TRUE(window->IsDirty());
}

TEST_F(ProjectWindowTest, ADoubleClickActsByItsKeysAndBesideTheRowsBeeps)
{
    std::string path = sys.At("p.zpj");
    WriteProject(path, {"-Shape@77", "-Line@5"}, Identity().c_str());
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    sys.System().SetProjectProfile(&window->GetProjectFile().Profile());
    TListCtrl& list = window->GetList();
    // The list is shown before its geometry is asked for, so that the rows are laid out and the
    // rectangle of an item is a real one.
    AfxWidgetOf(&list)->show();
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    // Row 1 is Line, class 5, which is why every expected call below names 5.
    QPoint onLine = tree->visualItemRect(tree->topLevelItem(1)).center();
    std::vector<UINT> beeps;
    // The hook writes into a local vector by reference, so the former hook must be put back before
    // this test's locals go away.
    TMessageBeepHook before = SetMessageBeepHook([&beeps](UINT type) { beeps.push_back(type); });
    struct Case {
        const char* name;
        UINT keys;
        QPoint at;
        Texts calls;
    };
    const std::string send = "send 0 [SetActiveProject(\"" + path + "\")]";
    // The modifier keys choose the command, and only the plain double click also sends the project
    // to the composer, after the edit call. The point at y 5000 lies far below the two rows, so it
    // hits no class: no call is made and one beep is heard instead.
    const Case cases[] = {
        {"ctrl shift", MK_CONTROL | MK_SHIFT, onLine, {"source 5 1 1"}},
        {"ctrl", MK_CONTROL, onLine, {"info 5"}},
        {"shift", MK_SHIFT, onLine, {"quickdoc 5"}},
        {"none", 0, onLine, {"edit 5 0", send}},
        {"beside", 0, QPoint(5, 5000), {}},
    };
    for (const Case& c : cases) {
        app.Toolbox()->calls.clear();
        beeps.clear();
        TListCtrl::DoubleClickInfo info{list.GetSafeHwnd(), c.keys, c.at.x(), c.at.y()};
        window->SendMessage(TListCtrl::NotifyDoubleClick, 0x203, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(app.Toolbox()->calls, c.calls) << c.name;
        EXPECT_EQ(beeps.size(), c.calls.empty() ? 1u : 0u) << c.name;
    }

    // A class the composer fails to open is shown, as the menu command shows
    // it, and the project is sent all the same.
    app.Toolbox()->calls.clear();
    // The double still logs the edit call it fails, so the expected calls are the same as for a
    // plain double click; the failure shows only in the dialog.
    app.Toolbox()->failingClass = 5;
    sys.Dialog().Clear();
    TListCtrl::DoubleClickInfo info{list.GetSafeHwnd(), 0, onLine.x(), onLine.y()};
    window->SendMessage(TListCtrl::NotifyDoubleClick, 0x203, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(app.Toolbox()->calls, (Texts{"edit 5 0", send}));
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_CLASS_NOT_FOUND);
    SetMessageBeepHook(before);
}

TEST_F(ProjectWindowTest, APathWithAQuoteIsNotSentToTheComposer)
{
    // The path is sent inside a quoted argument, SetActiveProject("..."), and a quote within it
    // would end that argument early.
    std::string path = sys.At("say \"hi\".zpj");
    WriteProject(path, {"-Shape@77"}, Identity().c_str());
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    sys.System().SetProjectProfile(&window->GetProjectFile().Profile());
    window->GetList().SelectItem(0, 1);
    sys.Dialog().Clear();
    window->EditSelectedClasses();
    // The class is still opened; only the send call is left out, and the dialog reports the path
    // as a bad parameter.
    EXPECT_EQ(app.Toolbox()->calls, (Texts{"edit 77 0"}));
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_BAD_COMMAND_PARAMETER);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, path);
}

}  // namespace
