// The main dialog of zrvncfg over scratch profiles: the aliases it lists and
// shows, where OK stores the active alias (asking only when both profiles
// may be written), and the place that OK and Cancel keep.
#include "cfg/dbconfigdlg.h"

#include <string>

#include "cfg/aliasdialogs.h"
#include "cfg/cfg_fixture.h"
#include "kernel/history.h"

namespace {

// Runs the main dialog modally over the scratch profiles of CfgTest. A test prepares the profiles
// first, then acts on the open dialog inside a callback, and checks what it copied out, and the
// profiles, once Run has returned.
class DbConfigDialogTest : public CfgTest {
protected:
    // Each call builds its dialog on a fresh Model(), so profile changes go before the call. The
    // result is IDOK, IDCANCEL, or kLeftOpen when the clicks in `inside` did not end the dialog.
    int Run(std::function<void(TDbConfigDialog&)> inside)
    {
        TDbConfigDialog dialog(nullptr, &sys.System(), Model());
        return RunDialog<TDbConfigDialog>(dialog, inside);
    }
    // Reads the place back from the user's profile under the dialog's own key. Whether one was
    // there goes to placeFound, so check that before the numbers.
    TAppWindowInfo Place()
    {
        TIniFile settings(privateFile.c_str());
        TAppWindowInfo info(TDbConfigDialog::szPlacementKey);
        placeFound = info.Load(&settings, nullptr) != 0;
        return info;
    }
    // Holds the outcome of the latest Place() call only.
    bool placeFound = false;
};

TEST_F(DbConfigDialogTest, ListsBothProfilesAndShowsTheActiveAlias)
{
    SetActive("main");  // the profile's name is matched without regard to case
    std::vector<std::string> entries;
    std::string shown, dir, vcs, comment, afterChoice, vcsAfter, commentAfter;
    Run([&](TDbConfigDialog& d) {
        entries = Entries(d, TDbConfigDialog::IdActiveDatabase);
        shown = Selected(d, TDbConfigDialog::IdActiveDatabase);
        dir = d.GetDlgItemText(TDbConfigDialog::IdDatabaseDir);
        vcs = d.GetDlgItemText(TDbConfigDialog::IdVcsDir);
        // Chosen without OK: the three texts below have to follow the selection alone.
        Choose(d, TDbConfigDialog::IdActiveDatabase, "Team");
        afterChoice = d.GetDlgItemText(TDbConfigDialog::IdDatabaseDir);
        vcsAfter = d.GetDlgItemText(TDbConfigDialog::IdVcsDir);
        commentAfter = d.GetDlgItemText(TDbConfigDialog::IdComment);
    });
    // The star marks an alias of the user's profile; Team comes from the shared one.
    EXPECT_EQ(entries, (std::vector<std::string>{"*Main", "Team"}));
    EXPECT_EQ(shown, "*Main");
    EXPECT_EQ(dir, sys.At("db/main"));
    // Main shows one folder in both fields, so only Team, with db/team and db/team/work, can tell
    // the two fields apart.
    EXPECT_EQ(vcs, sys.At("db/main"));
    EXPECT_EQ(afterChoice, sys.At("db/team"));
    EXPECT_EQ(vcsAfter, sys.At("db/team/work"));
    EXPECT_EQ(commentAfter, "the team's");
}

// Both lists of aliases are sorted, whatever the order of the profiles: the
// main dialog's combo box and the alias list dialog's list box.
TEST_F(DbConfigDialogTest, TheAliasListsAreSortedByName)
{
    WriteText(sharedFile, "[Database Alias]\nZeta=" + sys.At("db/zeta") + "\nTeam=" + sys.At("db/team") +
                              "\nAlpha=" + sys.At("db/alpha") + "\n");
    std::vector<std::string> combo, list;
    // Hooked before Run, because the click on IdDatabases opens the list dialog while the main one
    // is still running.
    OnNextDialog(TDbAliasListDialog::IDD, [&](CDialog& d) { list = Entries(d, TDbAliasListDialog::IdAliases); });
    Run([&](TDbConfigDialog& d) {
        combo = Entries(d, TDbConfigDialog::IdActiveDatabase);
        Click(d, TDbConfigDialog::IdDatabases);
    });
    // The star counts in the order: "*Main" comes before "Alpha" because '*' sorts below the
    // letters. By the bare name, Main would stand between Alpha and Team.
    const std::vector<std::string> sorted{"*Main", "Alpha", "Team", "Zeta"};
    EXPECT_EQ(combo, sorted);
    EXPECT_EQ(list, sorted);
}

TEST_F(DbConfigDialogTest, AnActiveAliasThatDoesNotExistShowsNone)
{
    SetActive("Gone");
    // The "?" differs from the expected empty text, so the checks fail if the callback never runs.
    std::string shown = "?", dir = "?";
    Run([&](TDbConfigDialog& d) {
        shown = Selected(d, TDbConfigDialog::IdActiveDatabase);
        dir = d.GetDlgItemText(TDbConfigDialog::IdDatabaseDir);
    });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(dir, "");
}

TEST_F(DbConfigDialogTest, OkStoresTheActiveAliasWhereTheUserMayWrite)
{
    // What the test answers when asked where to store the alias; NotAsked means that the question
    // must not appear.
    enum Ask { NotAsked, ChooseUser, ChooseSystem, Cancel };
    struct Row {
        const char* what;
        unsigned privateMode, sharedMode;
        Ask ask;
        int result;
        const char* privateItem;  // item 1513 in each file afterwards
        const char* sharedItem;
    } rows[] = {
        {"both writable, the user profile chosen", 0644, 0644, ChooseUser, IDOK, "Team", "<none>"},
        {"both writable, the system profile chosen", 0644, 0644, ChooseSystem, IDOK, "<unchanged>", "Team"},
        {"both writable, the question cancelled", 0644, 0644, Cancel, kLeftOpen, "<unchanged>", "<none>"},
        {"user profile read-only", 0444, 0644, NotAsked, IDOK, "<unchanged>", "Team"},
        {"system profile read-only", 0644, 0444, NotAsked, IDOK, "Team", "<none>"},
        {"neither writable", 0444, 0444, NotAsked, kLeftOpen, "<unchanged>", "<none>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The framework calls SetUp once per test, so each row calls it again to prepare its own
        // profiles.
        SetUp();
        SetActive("Main");
        // The modes change after SetActive, which has to write to the user's profile while it is
        // still writable.
        ASSERT_EQ(::chmod(privateFile.c_str(), r.privateMode), 0);
        ASSERT_EQ(::chmod(sharedFile.c_str(), r.sharedMode), 0);
        std::string privateBefore = ReadText(privateFile);
        std::string sharedBefore = ReadText(sharedFile);
        bool asked = false;
        // Hooked in the NotAsked rows too, so that an unexpected question is recorded and answered
        // instead of waiting for input.
        OnNextDialog(TNewAliasSettingDialog::IDD, [&](CDialog& ask) {
            asked = true;
            // For ChooseUser nothing but OK is clicked, which also checks that the user profile is
            // the preselected choice.
            if (r.ask == ChooseSystem)
                Click(ask, TNewAliasSettingDialog::IdSystemProfile);
            Click(ask, r.ask == Cancel ? IDCANCEL : IDOK);
        });
        int result = Run([&](TDbConfigDialog& d) {
            Choose(d, TDbConfigDialog::IdActiveDatabase, "Team");
            Click(d, IDOK);
        });
        // A row without a question leaves its hook in place, and that hook refers to this row's
        // `asked`, so it is removed before the variable goes.
        AfxSetDialogHook(TNewAliasSettingDialog::IDD, {});
        ::chmod(privateFile.c_str(), 0644);
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(asked, r.ask != NotAsked);
        // "<unchanged>" compares the whole text of the file, so a write to another item would show
        // as well.
        if (std::string(r.privateItem) == "<unchanged>")
            EXPECT_EQ(ReadText(privateFile), privateBefore);
        else
            EXPECT_EQ(ActiveIn(privateFile), r.privateItem);
        if (std::string(r.sharedItem) == "<none>")
            EXPECT_EQ(ReadText(sharedFile), sharedBefore);
        else
            EXPECT_EQ(ActiveIn(sharedFile), r.sharedItem);
    }
}

TEST_F(DbConfigDialogTest, APrivateAliasIsStoredWithoutItsStar)
{
    // With only the user's profile writable, OK stores without asking, so no hook is needed here.
    ASSERT_EQ(::chmod(sharedFile.c_str(), 0444), 0);
    SetActive("Team");
    int result = Run([&](TDbConfigDialog& d) {
        Choose(d, TDbConfigDialog::IdActiveDatabase, "*Main");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ActiveIn(privateFile), "Main");
}

TEST_F(DbConfigDialogTest, CancelWritesOnlyTheWindowPlace)
{
    struct Row {
        const char* what;
        bool minimise;
        int showState;
    } rows[] = {{"shown", false, SW_SHOWNORMAL}, {"minimised", true, SW_SHOWMINIMIZED}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Both rows work on the same profiles: the second dialog starts from the place that the
        // first one saved.
        SetActive("Main");
        std::string sharedBefore = ReadText(sharedFile);
        int result = Run([&](TDbConfigDialog& d) {
            Choose(d, TDbConfigDialog::IdActiveDatabase, "Team");
            // The two flags make the zero size and the null window count for nothing: this only
            // moves the dialog. It is moved before it is minimised, so the minimised row must
            // still save 40, 50.
            d.SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            if (r.minimise)
                d.ShowWindow(SW_MINIMIZE);
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        // Team was chosen but never confirmed, so the stored alias is still Main.
        EXPECT_EQ(ActiveIn(privateFile), "Main");
        EXPECT_EQ(ReadText(sharedFile), sharedBefore);
        TAppWindowInfo place = Place();
        ASSERT_TRUE(placeFound);
        EXPECT_EQ(place.showState, r.showState);
        EXPECT_EQ(place.x, 40);
        EXPECT_EQ(place.y, 50);
        // The saved place carries no size: width and height stay at -1 although the window has
        // both.
        EXPECT_EQ(place.width, -1);
        EXPECT_EQ(place.height, -1);
    }
}

TEST_F(DbConfigDialogTest, TheSavedPlaceIsRestored)
{
    TAppWindowInfo saved(TDbConfigDialog::szPlacementKey);
    saved.x = 70;
    saved.y = 80;
    TIniFile settings(privateFile.c_str());
    // Saved under the same key and in the same profile that the dialog uses, and before Run, since
    // the dialog takes its place when it opens.
    ASSERT_TRUE(saved.Save(&settings, nullptr));
    CRect place;
    Run([&](TDbConfigDialog& d) { d.GetWindowRect(&place); });
    EXPECT_EQ(place.left, 70);
    EXPECT_EQ(place.top, 80);
}

}  // namespace
