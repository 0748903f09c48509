// The alias dialogs of zrvncfg over scratch profiles: the checks of an
// alias's properties, the list's Add, Modify and Delete with what reaches
// the files and the notifications, aliases of a read-only profile, and the
// main dialog keeping its alias across the list's changes.
#include "cfg/aliasdialogs.h"

#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>

#include "cfg/cfg_fixture.h"
#include "cfg/dbconfigdlg.h"
#include "cfg/tabledialogs.h"
#include "kernel/status.h"
#include "support/platform/file_size_limit.h"

namespace {

using TNotice = std::tuple<int, int, int>;

// These tests run the properties dialog alone on a local alias, with no list or profile write
// behind it. The scratch system, the recorded errors and the message box queue come from CfgTest.
class AliasPropertiesTest : public CfgTest {};

TEST_F(AliasPropertiesTest, NameAndFolderAreChecked)
{
    // The working folder is needed for the expected result of the relative row: rel/db is stored
    // as an absolute path below it.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The two names sit on either side of the limit: 60 characters are accepted, 61 are refused.
    std::string sixty(60, 'n'), sixtyOne(61, 'n');
    // A refusal shows up in one of two places: as a status recorded by sys.Dialog(), or as a
    // message box text when the name is too long. The stored values are read for accepted rows
    // only, so refused rows leave them empty.
    struct Row {
        std::string name, dir;
        bool accepted;
        int status;      // of the message shown, 0 for none
        bool lengthBox;  // the layer's "at most" box
        std::string storedName, storedDir;
    } rows[] = {
        {"a/b", "/x/db", false, ESP_INVALID_INPUT, false, "", ""},
        {"My_DB(1)@x.y-z", "/x/db", true, 0, false, "My_DB(1)@x.y-z", "/x/db"},
        {sixty, "/x/db", true, 0, false, sixty, "/x/db"},
        {sixtyOne, "/x/db", false, 0, true, "", ""},
        {"", "/x/db", false, ESP_INVALID_INPUT, false, "", ""},
        {"  Padded  ", "/x/./db//main", true, 0, false, "Padded", "/x/db/main"},
        {"Rel", "rel/db", true, 0, false, "Rel", std::string(cwd) + "/rel/db"},
        {"NoDir", "", false, ESP_INVALID_INPUT, false, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name + " in " + r.dir);
        // The fixture lives through all rows, so both recorders are emptied or a row would see the
        // messages of the one before.
        sys.Dialog().Clear();
        boxes.texts.clear();
        TDbAlias alias;
        // A name that no row uses: finding it afterwards shows that a refused OK did not write
        // into the caller's alias.
        alias.strName = "Before";
        TDbAliasPropertiesDialog dialog(nullptr, &sys.System(), alias);
        int result = RunDialog<TDbAliasPropertiesDialog>(dialog, [&](TDbAliasPropertiesDialog& d) {
            // Set as a program sets it: the edit's own limit would cut what
            // is typed to 60 characters before the check sees it.
            d.SetDlgItemText(TDbAliasPropertiesDialog::IdName, r.name.c_str());
            Type(d, TDbAliasPropertiesDialog::IdDatabaseDir, r.dir.c_str());
            Type(d, TDbAliasPropertiesDialog::IdComment, "a comment");
            Click(d, IDOK);
        });
        // A refused OK keeps the dialog running, and RunDialog then ends it with kLeftOpen. An
        // accepted one has already closed it with IDOK.
        EXPECT_EQ(result, r.accepted ? IDOK : kLeftOpen);
        int shown = sys.Dialog().Count() > 0 ? sys.Dialog().Last().status : 0;
        EXPECT_EQ(shown, r.status);
        EXPECT_EQ(boxes.texts.size(), r.lengthBox ? 1u : 0u);
        if (r.accepted) {
            EXPECT_STREQ(alias.strName, r.storedName.c_str());
            EXPECT_STREQ(alias.strDatabaseDir, r.storedDir.c_str());
            EXPECT_STREQ(alias.strComment, "a comment");
        } else {
            EXPECT_STREQ(alias.strName, "Before");
        }
    }
}

// Drives the list dialog over both scratch profiles. A test first sets the hooks and answers for
// the nested dialogs, then calls Run, reads the controls inside it, and afterwards checks the
// files and the collected notices. The notices add up over several runs unless a test clears them.
class AliasListTest : public CfgTest {
protected:
    // Runs the list dialog over a fresh model; the notifications are kept.
    int Run(std::function<void(TDbAliasListDialog&)> inside)
    {
        // The model is built anew from the files, so file modes and keys set before Run take
        // effect. It is a member because the dialog works on it by reference and must not outlive
        // it.
        model = Model();
        TDbAliasListDialog dialog(nullptr, &sys.System(), *model);
        dialog.SetNotify([this](int code, int a, int b) { notices.emplace_back(code, a, b); });
        return RunDialog<TDbAliasListDialog>(dialog, inside);
    }
    // Fills dialog 301 when it comes, then OK.
    void EditNext(const char* name, const char* dir)
    {
        // The hook has to be in place before the click that opens the dialog, and it serves one
        // opening. It keeps the bare pointers, so the texts must live until then; a null one
        // leaves its field as the dialog filled it.
        OnNextDialog(TDbAliasPropertiesDialog::IDD, [name, dir](CDialog& d) {
            if (name)
                Type(d, TDbAliasPropertiesDialog::IdName, name);
            if (dir)
                Type(d, TDbAliasPropertiesDialog::IdDatabaseDir, dir);
            Click(d, IDOK);
        });
    }

    std::unique_ptr<TDbAliasList> model;
    std::vector<TNotice> notices;
};

TEST_F(AliasListTest, SelectionShowsThePropertiesAndEnablesTheButtons)
{
    // The controls can be read only while the dialog runs, so the values are copied out inside Run
    // and checked after it.
    std::vector<std::string> entries;
    std::string none, dir, vcs, comment;
    // Each flag starts as the opposite of what is expected, so a hook that never ran can't pass.
    bool modifyBefore = true, modifyAfter = false, add = false;
    Run([&](TDbAliasListDialog& d) {
        entries = Entries(d, TDbAliasListDialog::IdAliases);
        // Joining the selection and the folder lets one comparison with "" check that both are
        // empty.
        none = Selected(d, TDbAliasListDialog::IdAliases) + d.GetDlgItemText(TDbAliasListDialog::IdDatabaseDir);
        modifyBefore = IsEnabled(d, TDbAliasListDialog::IdModify);
        add = IsEnabled(d, TDbAliasListDialog::IdAdd);
        Choose(d, TDbAliasListDialog::IdAliases, "Team");
        dir = d.GetDlgItemText(TDbAliasListDialog::IdDatabaseDir);
        vcs = d.GetDlgItemText(TDbAliasListDialog::IdVcsDir);
        comment = d.GetDlgItemText(TDbAliasListDialog::IdComment);
        modifyAfter = IsEnabled(d, TDbAliasListDialog::IdModify);
    });
    // The star marks the alias of the private profile; Team comes from the shared one and has
    // none.
    EXPECT_EQ(entries, (std::vector<std::string>{"*Main", "Team"}));
    EXPECT_EQ(none, "");
    EXPECT_FALSE(modifyBefore);
    EXPECT_TRUE(add);
    EXPECT_EQ(dir, sys.At("db/team"));
    // The shared profile holds just "work" for this folder, and the dialog shows it resolved
    // against the alias's database folder.
    EXPECT_EQ(vcs, sys.At("db/team/work"));
    EXPECT_EQ(comment, "the team's");
    EXPECT_TRUE(modifyAfter);
}

// Modify, Delete and Tables act on the alias that was clicked last, which
// the list's handler read when the click was reported.
TEST_F(AliasListTest, TheButtonsActOnTheAliasJustClicked)
{
    struct Row {
        const char* name;
        int button;
        UINT opens;  // the dialog the button opens (0: a question)
        int nameId;  // the control of that dialog that shows the alias
    } rows[] = {
        {"Modify", TDbAliasListDialog::IdModify, TDbAliasPropertiesDialog::IDD, TDbAliasPropertiesDialog::IdName},
        {"Tables", TDbAliasListDialog::IdTables, TDbTableOperationsDialog::IDD, TDbTableOperationsDialog::IdName},
        {"Delete", TDbAliasListDialog::IdDelete, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        boxes.texts.clear();
        // This start value tells a dialog that never opened from one that opened with an empty
        // name.
        std::string shown = "nothing opened";
        // The hook only reads the name. OnNextDialog then ends the dialog with kLeftOpen instead
        // of IDOK, so nothing is changed.
        if (r.opens != 0)
            OnNextDialog(r.opens, [&shown, &r](CDialog& d) { shown = d.GetDlgItemText(r.nameId); });
        std::string dir;
        Run([&](TDbAliasListDialog& d) {
            // Main is clicked first so that there is an older selection: a button acting on stale
            // data would show Main instead of Team.
            ClickEntry(d, TDbAliasListDialog::IdAliases, "*Main");
            ClickEntry(d, TDbAliasListDialog::IdAliases, "Team");
            dir = d.GetDlgItemText(TDbAliasListDialog::IdDatabaseDir);
            QTest::mouseClick(ControlWidget(d, r.button), Qt::LeftButton);
        });
        EXPECT_EQ(dir, sys.At("db/team")) << "the properties shown are the clicked alias's";
        if (r.opens != 0) {
            EXPECT_EQ(shown, "Team");
        } else {
            // No answer is queued, so the box queue replies No to the question and Team stays.
            EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Okay to delete database alias \"Team\"?"}));
        }
        EXPECT_TRUE(notices.empty()) << "nothing was changed";
    }
}

TEST_F(AliasListTest, AliasesOfAReadOnlyProfileCannotBeChanged)
{
    // The mode must change before Run, which builds the model that reads the file. TearDown makes
    // the file writable again.
    ASSERT_EQ(::chmod(sharedFile.c_str(), 0444), 0);
    std::string before = ReadText(sharedFile);
    bool modify = true, remove = true, tables = true, add = false, mainModify = false;
    Run([&](TDbAliasListDialog& d) {
        add = IsEnabled(d, TDbAliasListDialog::IdAdd);
        Choose(d, TDbAliasListDialog::IdAliases, "Team");
        modify = IsEnabled(d, TDbAliasListDialog::IdModify);
        remove = IsEnabled(d, TDbAliasListDialog::IdDelete);
        tables = IsEnabled(d, TDbAliasListDialog::IdTables);
        // A double click on it opens nothing.
        DoubleClick(d, TDbAliasListDialog::IdAliases, "Team");
        // Main lives in the private profile, which is still writable, so the buttons must follow
        // the selected alias and not one state for the whole list. Add stays enabled for the same
        // reason.
        Choose(d, TDbAliasListDialog::IdAliases, "*Main");
        mainModify = IsEnabled(d, TDbAliasListDialog::IdModify);
    });
    EXPECT_TRUE(add);
    EXPECT_FALSE(modify);
    EXPECT_FALSE(remove);
    EXPECT_FALSE(tables);
    EXPECT_TRUE(mainModify);
    EXPECT_EQ(ReadText(sharedFile), before);
}

TEST_F(AliasListTest, AddAsksForTheProfileAndSelectsTheNewAlias)
{
    // With both profiles writable, Add first asks which one to use and then opens the properties.
    // The hooks are kept per dialog id, so both can wait at once.
    OnNextDialog(TNewAliasSettingDialog::IDD, [](CDialog& ask) {
        Click(ask, TNewAliasSettingDialog::IdSystemProfile);
        Click(ask, IDOK);
    });
    EditNext("Fresh", "/x/fresh");
    std::string selected, dir;
    Run([&](TDbAliasListDialog& d) {
        Click(d, TDbAliasListDialog::IdAdd);
        selected = Selected(d, TDbAliasListDialog::IdAliases);
        dir = d.GetDlgItemText(TDbAliasListDialog::IdDatabaseDir);
    });
    EXPECT_EQ(selected, "Fresh");
    EXPECT_EQ(dir, "/x/fresh");
    EXPECT_EQ(AliasIn(sharedFile, "Fresh"), "/x/fresh");
    EXPECT_EQ(AliasIn(privateFile, "Fresh"), "<none>");
    // The numbers are the old and the new index: -1 because the alias did not exist before, and 2
    // because it follows Main at 0 and Team at 1.
    EXPECT_EQ(notices, (std::vector<TNotice>{{TDbAliasList::ChangeAdded, -1, 2}}));
}

TEST_F(AliasListTest, ModifyWritesTheEditedAliasAndSelectsIt)
{
    EditNext("Renamed", "/x/renamed");
    std::string selected, dir;
    Run([&](TDbAliasListDialog& d) {
        // A double click on a writable alias opens the same properties dialog as Modify.
        DoubleClick(d, TDbAliasListDialog::IdAliases, "*Main");
        selected = Selected(d, TDbAliasListDialog::IdAliases);
        dir = d.GetDlgItemText(TDbAliasListDialog::IdDatabaseDir);
    });
    // The star belongs to the list's display only: the key in the file is plain Renamed.
    EXPECT_EQ(selected, "*Renamed");
    EXPECT_EQ(dir, "/x/renamed");
    // A rename has to remove the old key as well as write the new one, or the alias would appear
    // twice.
    EXPECT_EQ(AliasIn(privateFile, "Main"), "<none>");
    EXPECT_EQ(AliasIn(privateFile, "Renamed"), "/x/renamed");
    EXPECT_EQ(notices, (std::vector<TNotice>{{TDbAliasList::ChangeChanged, 0, 0}}));
}

TEST_F(AliasListTest, AModifyWhoseWriteFailsKeepsTheOldAlias)
{
    std::string before = ReadText(privateFile);
    // An optional lets the limit start inside the nested dialog, after typing and before OK, and
    // end at a chosen point of the outer one.
    std::optional<TFileSizeLimit> fullDisk;
    OnNextDialog(TDbAliasPropertiesDialog::IDD, [&fullDisk](CDialog& d) {
        Type(d, TDbAliasPropertiesDialog::IdName, "Renamed");
        fullDisk.emplace(8);  // from here on, no file can be rewritten
        Click(d, IDOK);
    });
    std::string selected;
    Run([&](TDbAliasListDialog& d) {
        Choose(d, TDbAliasListDialog::IdAliases, "*Main");
        Click(d, TDbAliasListDialog::IdModify);
        // Click returns only after the nested dialog has closed, so the failing write is over by
        // now, and lifting the limit here keeps it from touching later writes.
        fullDisk.reset();
        selected = Selected(d, TDbAliasListDialog::IdAliases);
    });
    // The whole text is compared, so a file cut short by the failed write would be noticed too.
    EXPECT_EQ(ReadText(privateFile), before);
    ASSERT_GE(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Error);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WRITE_ERROR);
    // The list must go on showing the old name, in step with the file, and no notice may report a
    // change that was not stored.
    EXPECT_EQ(selected, "*Main");
    EXPECT_TRUE(notices.empty());
}

TEST_F(AliasListTest, DeleteAsksAndOnlyYesRemovesTheKey)
{
    struct Row {
        int answer;
        const char* stored;
        std::vector<std::string> entries;
        std::vector<TNotice> notices;
    } rows[] = {
        {IDNO, "/x/main", {"*Main", "Team"}, {}},
        {IDYES, "<none>", {"Team"}, {{TDbAliasList::ChangeDeleted, 0, -1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        // The key is written for each row, so each starts with Main present and with a value that
        // differs from the one SetUp stored.
        ASSERT_TRUE(TIniFile(privateFile.c_str()).WriteString("Database Alias", "Main", "/x/main"));
        notices.clear();
        boxes.texts.clear();
        // The answer waits in the queue until Delete asks, and each row uses up exactly the one it
        // queued.
        boxes.Answer(r.answer);
        std::vector<std::string> entries;
        // The question mark can't come from the list, so an empty result after Yes means that the
        // selection was read and was empty.
        std::string selected = "?";
        Run([&](TDbAliasListDialog& d) {
            Choose(d, TDbAliasListDialog::IdAliases, "*Main");
            Click(d, TDbAliasListDialog::IdDelete);
            entries = Entries(d, TDbAliasListDialog::IdAliases);
            selected = Selected(d, TDbAliasListDialog::IdAliases);
        });
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Okay to delete database alias \"Main\"?"}));
        EXPECT_EQ(AliasIn(privateFile, "Main"), r.stored);
        EXPECT_EQ(entries, r.entries);
        EXPECT_EQ(notices, r.notices);
        if (r.answer == IDYES) {
            EXPECT_EQ(selected, "");
        }
    }
}

TEST_F(AliasListTest, TablesOpensTheTableOperationsOfTheSelectedAlias)
{
    std::string name;
    // Only the name is read; the table operations dialog is then ended without running any of
    // them.
    OnNextDialog(TDbTableOperationsDialog::IDD,
        [&name](CDialog& d) { name = d.GetDlgItemText(TDbTableOperationsDialog::IdName); });
    Run([&](TDbAliasListDialog& d) {
        Choose(d, TDbAliasListDialog::IdAliases, "Team");
        Click(d, TDbAliasListDialog::IdTables);
    });
    EXPECT_EQ(name, "Team");
}

// The main dialog's shown alias through the list's changes.
TEST_F(AliasListTest, TheMainDialogKeepsItsAliasAcrossChanges)
{
    // With the shared profile read-only, only the private one can take a new alias, so no hook for
    // the profile question is needed.
    ASSERT_EQ(::chmod(sharedFile.c_str(), 0444), 0);  // Add asks nothing
    // The active alias must be in the profile before the main dialog is built, as that is what it
    // shows at the start.
    SetActive("Team");
    std::string afterAdd, afterDelete;
    TDbConfigDialog dialog(nullptr, &sys.System(), Model());
    RunDialog<TDbConfigDialog>(dialog, [&](TDbConfigDialog& d) {
        // The hooks are set from the inside out before the click: the main dialog opens the list,
        // the list's Add opens the properties, and all of it has finished when Click returns.
        EditNext("Second", "/x/second");
        OnNextDialog(TDbAliasListDialog::IDD, [](CDialog& list) { Click(list, TDbAliasListDialog::IdAdd); });
        Click(d, TDbConfigDialog::IdDatabases);
        // Name and index are recorded together, because the alias must stay the same while its
        // place in the list moves.
        afterAdd = Selected(d, TDbConfigDialog::IdActiveDatabase) + "@" + std::to_string(d.ShownIndex());

        ::chmod(sharedFile.c_str(), 0644);
        boxes.Answer(IDYES);
        // Team is the alias shown; the list dialog's own model is the
        // same one, so its writable flags stay as they were read.
        OnNextDialog(TDbAliasListDialog::IDD, [](CDialog& list) {
            Choose(list, TDbAliasListDialog::IdAliases, "*Main");
            Click(list, TDbAliasListDialog::IdDelete);
        });
        Click(d, TDbConfigDialog::IdDatabases);
        afterDelete = Selected(d, TDbConfigDialog::IdActiveDatabase) + "@" + std::to_string(d.ShownIndex());
    });
    // Second joins Main in the private part, ahead of the shared aliases, and pushes Team from 1
    // to 2. Deleting Main at 0 then moves it back to 1.
    EXPECT_EQ(afterAdd, "Team@2");
    EXPECT_EQ(afterDelete, "Team@1");
}

}  // namespace
