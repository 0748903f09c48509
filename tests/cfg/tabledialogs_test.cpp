// The table dialogs of zrvncfg on real SQLite files: the destinations
// offered, Create in a missing folder, Copy and Move with their questions,
// Delete behind the typed "YES", and the refusal to delete or move tables
// while another handle holds a class of them for editing.
#include "cfg/tabledialogs.h"

#include <optional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include "cfg/cfg_fixture.h"
#include "daorepo/daodatabase.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_size_limit.h"
#include "support/qt/dialog_texts.h"

namespace {

// Runs the table operations dialog on real SQLite files below db/. A test makes repositories with
// MakeTables, queues the answers to the questions it expects, and clicks inside Run. Afterwards it
// checks the dialog's result, the messages from Shown(), and the files themselves through
// ClassCount and Exists.
class TableDialogsTest : public CfgTest {
protected:
    void SetUp() override
    {
        // The base goes first: it sets up the profiles that the next lines write to.
        CfgTest::SetUp();
        TIniFile aliases(privateFile.c_str());
        ASSERT_TRUE(aliases.WriteString("Database Alias", "Other", sys.At("db/other").c_str()));
        // Same names the folder of Main with a slash at its end, so the two match as folders but
        // not as text.
        ASSERT_TRUE(aliases.WriteString("Database Alias", "Same", (sys.At("db/main") + "/").c_str()));
    }
    // A repository is the single file Zorvane.db in its alias's folder, so "main" gives
    // db/main/Zorvane.db.
    std::string FileOf(const char* folder) { return sys.At(std::string("db/") + folder + "/Zorvane.db"); }
    bool Exists(const std::string& path) { return TPathname(path.c_str()).Exists() != 0; }

    // Makes the repository of `folder` with `classes` classes.
    void MakeTables(const char* folder, int classes)
    {
        // This alias is made up on the spot and is not looked up in a profile. A failed ASSERT
        // below leaves only MakeTables, and the calling test goes on.
        TDbAlias alias;
        alias.strName = folder;
        alias.strDatabaseDir = sys.At(std::string("db/") + folder).c_str();
        // The folder is made by hand first; in the dialog, that step is a question to the user.
        ASSERT_EQ(SceRecursiveMakeDir(alias.strDatabaseDir), 1);
        TZorvaneDaoDatabase db(&sys.System());
        ASSERT_TRUE(db.AttachToAlias(alias));
        ASSERT_TRUE(db.Create()) << EspFailure(db);
        ASSERT_TRUE(db.Open(0, 0, nullptr)) << EspFailure(db);
        // Ids start at 1 and the names follow them: three classes are C1, C2 and C3.
        for (int cid = 1; cid <= classes; ++cid) {
            // SetDefaults fills the record in memory, and AddRecord then puts it into the table.
            db.GetClassRecord()->SetDefaults(cid, ("C" + std::to_string(cid)).c_str(), "tester");
            ASSERT_TRUE(db.GetClassTable()->AddRecord()) << EspFailure(*db.GetClassTable());
        }
        // Closed here so that no handle of the test's own is open on the file when the dialog
        // works on it.
        ASSERT_TRUE(db.ForceClose());
    }
    // Counts with plain SQL on the file, apart from the classes under test. The answer is text:
    // compare it with "3", not 3.
    std::string ClassCount(const char* folder) { return Sqlite3Says(FileOf(folder), "SELECT count(*) FROM Class;"); }

    // Runs dialog 304 for the alias shown as `displayName`.
    int Run(const char* displayName, std::function<void(TDbTableOperationsDialog&)> inside)
    {
        // The dialog works on a reference into the model, so the model is a member and outlives
        // it. Each call replaces it, which brings in profile changes made since the last one.
        model = Model();
        TDbTableOperationsDialog dialog(nullptr, &sys.System(), *model, model->FindDisplayName(displayName));
        return RunDialog<TDbTableOperationsDialog>(dialog, inside);
    }
    // The statuses of the messages shown, in order.
    std::vector<int> Shown()
    {
        // Covers everything since the last Clear(); a loop over rows has to clear first, or the
        // earlier rows' messages count too.
        std::vector<int> statuses;
        for (const TScriptedDialog::Message& m : sys.Dialog().Messages())
            statuses.push_back(m.status);
        return statuses;
    }

    // Owns the aliases that the dialog of the current Run refers to.
    std::unique_ptr<TDbAliasList> model;
};

TEST_F(TableDialogsTest, TheDestinationsAreOtherWritableAliasesOnOtherFolders)
{
    // Seen from "*Main", both Main itself and Same drop out, as they lie in the source's folder.
    // That leaves "*Other" and "Team", and a read-only shared profile takes away Team as well.
    struct Row {
        const char* what;
        unsigned sharedMode;
        std::vector<std::string> want;
    } rows[] = {
        {"both profiles writable", 0644, {"*Other", "Team"}},
        {"the shared profile read-only", 0444, {"*Other"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(::chmod(sharedFile.c_str(), r.sharedMode), 0);
        std::vector<std::string> entries;
        std::string name;
        Run("*Main", [&](TDbTableOperationsDialog& d) {
            entries = Entries(d, TDbTableOperationsDialog::IdDestination);
            name = d.GetDlgItemText(TDbTableOperationsDialog::IdName);
        });
        EXPECT_EQ(entries, r.want);
        EXPECT_EQ(name, "*Main");
    }
}

TEST_F(TableDialogsTest, TheControlsFollowWhetherTablesExist)
{
    // The row without tables has to come first, since nothing removes the tables that the second
    // row makes.
    struct Row {
        bool tables;
        int preselected;
        // Create needs no destination, so OK is enabled at once; Copy needs one, so OK waits until
        // Team is chosen.
        bool create, copy, okWithoutDestination;
    } rows[] = {{false, TDbTableOperationsDialog::IdCreate, true, false, true},
        {true, TDbTableOperationsDialog::IdCopy, false, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tables);
        if (r.tables)
            MakeTables("main", 1);
        int operation = 0;
        // destinationForDelete starts as true and is expected false, so it cannot pass unless the
        // callback sets it.
        bool create = false, copy = false, ok = false, okWithDestination = false, destinationForDelete = true;
        Run("*Main", [&](TDbTableOperationsDialog& d) {
            operation = d.Operation();
            create = IsEnabled(d, TDbTableOperationsDialog::IdCreate);
            copy = IsEnabled(d, TDbTableOperationsDialog::IdCopy);
            ok = IsEnabled(d, IDOK);
            Choose(d, TDbTableOperationsDialog::IdDestination, "Team");
            okWithDestination = IsEnabled(d, IDOK);
            Click(d, TDbTableOperationsDialog::IdDelete);
            destinationForDelete = IsEnabled(d, TDbTableOperationsDialog::IdDestination);
        });
        EXPECT_EQ(operation, r.preselected);
        EXPECT_EQ(create, r.create);
        EXPECT_EQ(copy, r.copy);
        EXPECT_EQ(ok, r.okWithoutDestination);
        EXPECT_TRUE(okWithDestination);
        // Delete (or, without tables, Create, which stays) needs none.
        EXPECT_FALSE(destinationForDelete);
    }
}

TEST_F(TableDialogsTest, CreateInAMissingFolderAsksFirst)
{
    // Answer 0 is No and 1 is Yes. No goes first, because Yes makes the folder and the question
    // would not come again.
    struct Row {
        int answer;
        int result;
        bool made;
    } rows[] = {{0, kLeftOpen, false}, {1, IDOK, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        sys.Dialog().Clear();
        // Queued before Run, because the question comes up in the middle of the click on OK.
        sys.Dialog().Answer(r.answer);
        // OK alone is enough: without tables, Create is already selected.
        int result = Run("*Main", [](TDbTableOperationsDialog& d) { Click(d, IDOK); });
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(Shown(), std::vector<int>{ESP_WILL_CREATE_DIRECTORY});
        EXPECT_EQ(sys.Dialog().Messages().front().diagnostic, sys.At("db/main"));
        EXPECT_EQ(Exists(sys.At("db/main")), r.made);
        if (r.made) {
            // Asks SQLite for its table list, to show that Create made real tables and not just a
            // file.
            std::string tables = Sqlite3Says(FileOf("main"), ".tables");
            EXPECT_NE(tables.find("Class"), std::string::npos) << tables;
            EXPECT_NE(tables.find("Member"), std::string::npos) << tables;
        }
    }
}

TEST_F(TableDialogsTest, CopyMatchesTheRowsAndAsksBeforeOverwriting)
{
    MakeTables("main", 3);
    sys.Dialog().Answer(1);  // the destination's folder is made
    int result = Run("*Main", [](TDbTableOperationsDialog& d) {
        Choose(d, TDbTableOperationsDialog::IdDestination, "*Other");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ClassCount("other"), "3");
    EXPECT_EQ(ClassCount("main"), "3");
    EXPECT_EQ(Shown(), std::vector<int>{ESP_WILL_CREATE_DIRECTORY});

    // Onto existing tables: asked first; No changes nothing, Yes copies.
    MakeTables("team", 1);
    // Main has 3 classes and Team 1, so the count tells the outcomes apart: "1" means untouched
    // and "3" replaced, while rows added to the old one would make 4.
    struct Row {
        int answer;
        int result;
        const char* count;
    } rows[] = {{0, kLeftOpen, "1"}, {1, IDOK, "3"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        sys.Dialog().Clear();
        sys.Dialog().Answer(r.answer);
        // Kept to compare the whole file after a No; a count of 1 alone would miss other changes.
        std::string before = ReadText(FileOf("team"));
        result = Run("*Main", [](TDbTableOperationsDialog& d) {
            Choose(d, TDbTableOperationsDialog::IdDestination, "Team");
            Click(d, IDOK);
        });
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(Shown(), std::vector<int>{ESP_WILL_OVERWRITE_FILE});
        EXPECT_EQ(ClassCount("team"), r.count);
        if (r.answer == 0) {
            EXPECT_EQ(ReadText(FileOf("team")), before);
        }
    }
}

TEST_F(TableDialogsTest, MoveLeavesTheSourceWithoutTables)
{
    MakeTables("main", 2);
    sys.Dialog().Answer(1);  // the destination's folder is made
    int result = Run("*Main", [](TDbTableOperationsDialog& d) {
        // With tables present Copy is preselected, so Move has to be clicked.
        Click(d, TDbTableOperationsDialog::IdMove);
        Choose(d, TDbTableOperationsDialog::IdDestination, "*Other");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Shown(), std::vector<int>{ESP_WILL_CREATE_DIRECTORY});
    EXPECT_EQ(ClassCount("other"), "2");
    // Move takes away the source's file itself, not only the rows in it.
    EXPECT_FALSE(Exists(FileOf("main")));
}

// A Move that fails as on a full disk says which file it could not write,
// keeps the dialog open and leaves the source whole.
TEST_F(TableDialogsTest, AMoveThatFailsOnAFullDiskNamesTheFile)
{
    // There must be enough classes for the copy to outgrow the 32768 bytes allowed below; a few
    // would fit, and the Move would succeed.
    MakeTables("main", 400);
    // With the folder already there no question is asked, so the one message counted below is the
    // failure.
    ASSERT_EQ(SceRecursiveMakeDir(sys.At("db/other").c_str()), 1);
    // Optional, so that the limit can start and end within the callback: it covers the click on OK
    // and nothing before or after.
    std::optional<TFileSizeLimit> full;
    int result = Run("*Main", [&](TDbTableOperationsDialog& d) {
        Click(d, TDbTableOperationsDialog::IdMove);
        Choose(d, TDbTableOperationsDialog::IdDestination, "*Other");
        full.emplace(32768);  // from here on, no file grows past 32 KB
        Click(d, IDOK);
        full.reset();
        // This click can give IDCANCEL only if the failed Move left the dialog open.
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    const TScriptedDialog::Message& shown = sys.Dialog().Last();
    // The path may stand in either text of the message, so both are searched.
    EXPECT_NE((shown.diagnostic + " " + shown.location).find(FileOf("other")), std::string::npos)
        << shown.status << " " << shown.diagnostic << " @ " << shown.location;
    EXPECT_EQ(ClassCount("main"), "400");
}

TEST_F(TableDialogsTest, DeleteNeedsATypedYes)
{
    MakeTables("main", 2);
    // The typed letters show in capitals, and OK is enabled for "YES" but not for "NO". The row
    // that deletes comes last, since the other one needs the tables.
    struct Row {
        const char* typed;
        bool pressOk;
        std::string shown;
        bool okEnabled;
        bool deleted;
    } rows[] = {
        {"no", false, "NO", false, false},
        {"yes", true, "YES", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        std::string shown, sentence;
        std::vector<std::string> cut;
        // Both flags start at the opposite of what is expected, so they fail if the confirmation
        // never opens.
        bool okEnabled = !r.okEnabled, okAtFirst = true;
        OnNextDialog(TDbConfirmDeleteDialog::IDD, [&](CDialog& confirm) {
            sentence = confirm.GetDlgItemText(TDbConfirmDeleteDialog::IdText);
            cut = CutTexts(confirm);
            okAtFirst = IsEnabled(confirm, IDOK);
            // Typed as key presses, so the text passes through the field's own handling of input,
            // which the capitals depend on.
            QTest::keyClicks(ControlWidget(confirm, TDbConfirmDeleteDialog::IdAnswer), r.typed);
            shown = confirm.GetDlgItemText(TDbConfirmDeleteDialog::IdAnswer);
            okEnabled = IsEnabled(confirm, IDOK);
            Click(confirm, r.pressOk ? IDOK : IDCANCEL);
        });
        int result = Run("*Main", [](TDbTableOperationsDialog& d) {
            Click(d, TDbTableOperationsDialog::IdDelete);
            Click(d, IDOK);
        });
        EXPECT_EQ(sentence, "You have requested that the tables for the database \"*Main\" be deleted.");
        EXPECT_EQ(cut, std::vector<std::string>());
        EXPECT_FALSE(okAtFirst);
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(okEnabled, r.okEnabled);
        // Cancelling the confirmation returns to the operations dialog, which stays open.
        EXPECT_EQ(result, r.deleted ? IDOK : kLeftOpen);
        EXPECT_EQ(Exists(FileOf("main")), !r.deleted);
        if (r.deleted) {
            EXPECT_EQ(Sqlite3Says(FileOf("main"), ".tables"), "<no answer>");
        }
    }
}

TEST_F(TableDialogsTest, DeleteAndMoveAreRefusedWhileAClassIsLocked)
{
    MakeTables("main", 3);
    // Another user's handle holds two classes for editing.
    TDbAlias main;
    main.strName = "Main";
    main.strDatabaseDir = sys.At("db/main").c_str();
    // Two handles hold one class each, cid 1 and cid 3 of the three, so the count in the message
    // has to take in the locks of more than one handle.
    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(main));
    ASSERT_TRUE(other.Open(0, 0, nullptr)) << EspFailure(other);
    TZorvaneDaoDatabase third(&sys.System());
    ASSERT_TRUE(third.AttachToAlias(main));
    ASSERT_TRUE(third.Open(0, 0, nullptr)) << EspFailure(third);
    // Seek picks the record that LockRecord then locks. Both handles live to the end of the test,
    // so the locks hold through both rows.
    ASSERT_TRUE(other.GetClassTable()->Seek(1, 0) && other.GetClassTable()->LockRecord());
    ASSERT_TRUE(third.GetClassTable()->Seek(3, 0) && third.GetClassTable()->LockRecord());

    struct Row {
        const char* what;
        int operation;
    } rows[] = {{"delete", TDbTableOperationsDialog::IdDelete}, {"move", TDbTableOperationsDialog::IdMove}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        sys.Dialog().Clear();
        bool confirmed = false;
        // Only records that it opened: the refusal has to come before the user is asked to type
        // anything.
        OnNextDialog(TDbConfirmDeleteDialog::IDD, [&](CDialog&) { confirmed = true; });
        int result = Run("*Main", [&](TDbTableOperationsDialog& d) {
            Click(d, r.operation);
            // Only Move needs the destination; for Delete the choice plays no part.
            Choose(d, TDbTableOperationsDialog::IdDestination, "*Other");
            Click(d, IDOK);
        });
        // The confirmation is not expected to open, so its hook is still waiting and refers to
        // this row's `confirmed`.
        AfxSetDialogHook(TDbConfirmDeleteDialog::IDD, {});
        EXPECT_EQ(result, kLeftOpen);
        EXPECT_FALSE(confirmed);
        ASSERT_EQ(Shown(), std::vector<int>{ESP_CLASS_LOCKED});
        EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Error);
        EXPECT_NE(sys.Dialog().Last().diagnostic.find("2 classes are locked"), std::string::npos)
            << sys.Dialog().Last().diagnostic;
        EXPECT_EQ(ClassCount("main"), "3");
        // The refused Move stops before it touches the destination: there is no folder and no
        // question about one.
        EXPECT_FALSE(Exists(sys.At("db/other")));
    }
}

}  // namespace

// An alias that names a server takes the same table operations as one that
// names a folder: Create on an empty server database is the same command
// (with no folder to ask about), and Copy goes both ways between the file
// and the server, and Delete drops the server's tables behind the typed
// "YES".
TEST_F(TableDialogsTest, AServerAliasTakesTheSameTableOperations)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::string why;
    // The string returned serves both as the alias's value in the profile and as the way for the
    // checks to reach the database.
    const std::string server = ZrvnMakeTestDatabase(why);
    ASSERT_FALSE(server.empty()) << why;
    {
        // Written to the user's profile, so the dialogs show it as "*Team", apart from the shared
        // "Team". The block ends the profile object before a dialog reads the file.
        TIniFile aliases(privateFile.c_str());
        ASSERT_TRUE(aliases.WriteString("Database Alias", "Team", server.c_str()));
    }
    // The quotes matter: PostgreSQL turns unquoted names into lower case and would look for a
    // table named class.
    const std::string classes = "SELECT count(*) FROM \"Class\"";

    // The new database has no tables, so Create is preselected and OK alone runs it.
    EXPECT_EQ(Run("*Team", [](TDbTableOperationsDialog& d) { Click(d, IDOK); }), IDOK);
    EXPECT_EQ(Shown(), std::vector<int>{});
    EXPECT_EQ(ZrvnServerSays(server, classes), "0");

    // The file's classes onto the server's tables (asked first), and back
    // into a new folder.
    MakeTables("main", 3);
    sys.Dialog().Answer(1);
    EXPECT_EQ(Run("*Main",
                  [](TDbTableOperationsDialog& d) {
                      Choose(d, TDbTableOperationsDialog::IdDestination, "*Team");
                      Click(d, IDOK);
                  }),
        IDOK);
    // Server tables have their own status here; a destination in a folder gives
    // ESP_WILL_OVERWRITE_FILE.
    EXPECT_EQ(Shown(), std::vector<int>{ESP_WILL_OVERWRITE_TABLES});
    EXPECT_EQ(ZrvnServerSays(server, classes), "3");
    // The column holds bytes, hence convert_from. Class 2 was made as "C2", so this checks the
    // copied contents and not just the number of rows.
    EXPECT_EQ(ZrvnServerSays(server, "SELECT convert_from(\"szName\",'UTF8') FROM \"Class\" WHERE cid=2"), "C2");
    // Without this, the overwrite question of the first copy would still be in Shown() after the
    // second.
    sys.Dialog().Clear();
    sys.Dialog().Answer(1);
    EXPECT_EQ(Run("*Team",
                  [](TDbTableOperationsDialog& d) {
                      Choose(d, TDbTableOperationsDialog::IdDestination, "*Other");
                      Click(d, IDOK);
                  }),
        IDOK);
    EXPECT_EQ(Shown(), std::vector<int>{ESP_WILL_CREATE_DIRECTORY});
    EXPECT_EQ(ClassCount("other"), "3");

    // Hooked before Run, since the confirmation opens during the click on OK and needs its "yes"
    // there.
    OnNextDialog(TDbConfirmDeleteDialog::IDD, [&](CDialog& confirm) {
        QTest::keyClicks(ControlWidget(confirm, TDbConfirmDeleteDialog::IdAnswer), "yes");
        Click(confirm, IDOK);
    });
    EXPECT_EQ(Run("*Team",
                  [](TDbTableOperationsDialog& d) {
                      Click(d, TDbTableOperationsDialog::IdDelete);
                      Click(d, IDOK);
                  }),
        IDOK);
    // Asks the catalogue, because a count on the table itself would be an error once it is
    // dropped.
    EXPECT_EQ(ZrvnServerSays(server, "SELECT count(*) FROM pg_tables WHERE tablename='Class'"), "0");
}
