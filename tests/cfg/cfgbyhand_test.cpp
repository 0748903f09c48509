// The program zrvncfg on a desktop of its own (Xvfb with openbox), used by
// hand: real clicks and keys (XTest) where the program's probe says its
// dialogs, buttons and list entries are. A user with two private aliases
// opens the alias list, and before each of Tables..., Modify... and Delete
// clicks the first alias and then the second: each button acts on the
// second, the one clicked last, as the dialog it opens, the repository it
// makes and the stored profile show.
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing; a failing test leaves a picture of the screen in build/tests/.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cfg/aliasdialogs.h"
#include "cfg/dbconfigdlg.h"
#include "cfg/tabledialogs.h"
#include "daorepo/pgdatabase.h"
#include "kernel/inifile.h"
#include "support/appframe/person.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/platform/cut_texts.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

const char kUtility[] = "^Zorvane Database Configuration Utility$";
const char kAliases[] = "^Zorvane Databases$";

class CfgByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
        for (const char* folder : {"db", "db/alpha", "db/beta"})
            ASSERT_EQ(::mkdir(person.User().At(folder).c_str(), 0700), 0) << folder;
        // Two private aliases, each on a folder of its own; Beta, the second
        // of the list, has a comment.
        const std::string profile = person.User().ConfigFile();
        WriteText(profile, ReadText(profile) + "[Database Alias]\nAlpha=" + Folder("alpha") +
                               "\nBeta=" + Folder("beta") + ",,\"the second\"\n");
        ASSERT_TRUE(person.StartProgram()) << person.Why();
    }

    std::string Folder(const char* name) { return person.User().At(std::string("db/") + name); }
    std::string FileOf(const char* name) { return Folder(name) + "/Zorvane.db"; }
    static bool Exists(const std::string& path)
    {
        struct stat status;
        return ::stat(path.c_str(), &status) == 0;
    }
    // The stored value of alias `name` in the user's profile, or "<none>".
    std::string Stored(const char* name)
    {
        char value[512];
        TIniFile(person.User().ConfigFile().c_str()).GetString("Database Alias", name, value, sizeof value, "<none>");
        return value;
    }

    // Clicks the first alias of the list and then the second.
    void ClickFirstThenSecond(const TProbeWindow& list)
    {
        std::optional<std::vector<TProbeEntry>> entries =
            person.Probe().Items(list.xid, std::to_string(TDbAliasListDialog::IdAliases));
        ASSERT_TRUE(entries) << person.Probe().Error();
        ASSERT_GE(entries->size(), 2u);
        ASSERT_EQ((*entries)[0].text, "*Alpha");
        ASSERT_EQ((*entries)[1].text, "*Beta");
        ASSERT_TRUE(person.Click((*entries)[0]) && person.Click((*entries)[1])) << person.Why();
        std::optional<TProbeControl> dir = person.Control(list, TDbAliasListDialog::IdDatabaseDir);
        ASSERT_TRUE(dir) << person.Why();
        EXPECT_EQ(dir->text, Folder("beta")) << "the properties shown are the clicked alias's";
    }
    // The shown window of the class `className`.
    std::optional<TProbeWindow> Shown(const std::string& className)
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.className == className)
                    return window;
        return std::nullopt;
    }
    // The shown window that holds a control with `text`.
    std::optional<TProbeWindow> Holding(const std::string& text)
    {
        std::optional<std::vector<TProbeWindow>> shown = person.Probe().Windows();
        EXPECT_TRUE(shown) << person.Probe().Error();
        if (shown)
            for (const TProbeWindow& window : *shown)
                if (person.Control(window, text))
                    return window;
        return std::nullopt;
    }
    bool Click(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        return control && person.Click(*control);
    }
    std::string TextOf(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        EXPECT_TRUE(control) << person.Why();
        return control ? control->text : "(none)";
    }
    int CheckOf(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        EXPECT_TRUE(control) << person.Why();
        return control ? control->checked : -1;
    }

    TProgramPerson person{"zrvncfg", ZRVNAPP_CONFIG};
};

TEST_F(CfgByHand, EachButtonActsOnTheAliasClickedLast)
{
    std::optional<TProbeWindow> utility = person.Window(kUtility);
    ASSERT_TRUE(utility) << person.Why();
    ASSERT_TRUE(Click(*utility, TDbConfigDialog::IdDatabases)) << person.Why();
    std::optional<TProbeWindow> list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();

    // Tables...: the operations are Beta's, whose folder has no tables yet;
    // Create makes them there and nowhere else.
    ASSERT_NO_FATAL_FAILURE(ClickFirstThenSecond(*list));
    ASSERT_TRUE(Click(*list, TDbAliasListDialog::IdTables)) << person.Why();
    std::optional<TProbeWindow> tables = person.Window("^Zorvane Database Table Operations$");
    ASSERT_TRUE(tables) << person.Why();
    EXPECT_EQ(TextOf(*tables, TDbTableOperationsDialog::IdName), "*Beta");
    EXPECT_EQ(CheckOf(*tables, TDbTableOperationsDialog::IdCreate), 1);
    EXPECT_TRUE(person.Shoot("cfg_by_hand_tables_xcb")) << person.Why();
    for (const TProbeWindow& window : {*utility, *list, *tables})
        EXPECT_EQ(CutTextsOnScreen(person.Probe(), window), std::vector<std::string>{});
    ASSERT_TRUE(Click(*tables, IDOK)) << person.Why();
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_EQ(Sqlite3Says(FileOf("beta"), "SELECT count(*) FROM Class;"), "0");
    EXPECT_FALSE(Exists(FileOf("alpha"))) << "Alpha's folder was left alone";

    // The same again: now the dialog finds Beta's tables and offers to copy
    // them to Alpha.
    ASSERT_NO_FATAL_FAILURE(ClickFirstThenSecond(*list));
    ASSERT_TRUE(Click(*list, TDbAliasListDialog::IdTables)) << person.Why();
    tables = person.Window("^Zorvane Database Table Operations$");
    ASSERT_TRUE(tables) << person.Why();
    EXPECT_EQ(TextOf(*tables, TDbTableOperationsDialog::IdName), "*Beta");
    EXPECT_EQ(CheckOf(*tables, TDbTableOperationsDialog::IdCopy), 1);
    EXPECT_EQ(person.Texts(*tables, "combo"), std::vector<std::string>{"*Alpha"});
    // Delete asks behind its stop icon, shown whole beside "W A I T !";
    // Cancel there keeps the tables and the operations dialog.
    ASSERT_TRUE(Click(*tables, TDbTableOperationsDialog::IdDelete) && Click(*tables, IDOK)) << person.Why();
    std::optional<TProbeWindow> confirm = person.Window("^Confirm Delete$");
    ASSERT_TRUE(confirm) << person.Why();
    std::optional<TProbeControl> stop = person.Control(*confirm, TDbConfirmDeleteDialog::IdIcon);
    ASSERT_TRUE(stop && stop->measured) << person.Why();
    EXPECT_EQ(stop->need.height, 32);
    EXPECT_EQ(CutTextsOnScreen(person.Probe(), *confirm), std::vector<std::string>{});
    EXPECT_TRUE(person.Shoot("cfg_by_hand_confirm_delete")) << person.Why();
    ASSERT_TRUE(Click(*confirm, IDCANCEL)) << person.Why();
    tables = person.Window("^Zorvane Database Table Operations$");
    ASSERT_TRUE(tables) << person.Why();
    EXPECT_EQ(Sqlite3Says(FileOf("beta"), "SELECT count(*) FROM Class;"), "0");
    ASSERT_TRUE(Click(*tables, IDCANCEL)) << person.Why();

    // Modify...: Beta's name, folder and comment; a comment typed over the
    // old one is stored for Beta.
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    ASSERT_NO_FATAL_FAILURE(ClickFirstThenSecond(*list));
    ASSERT_TRUE(Click(*list, TDbAliasListDialog::IdModify)) << person.Why();
    std::optional<TProbeWindow> alias = person.Window("^Alias Properties$");
    ASSERT_TRUE(alias) << person.Why();
    EXPECT_EQ(TextOf(*alias, TDbAliasPropertiesDialog::IdName), "Beta");
    EXPECT_EQ(TextOf(*alias, TDbAliasPropertiesDialog::IdDatabaseDir), Folder("beta"));
    EXPECT_EQ(TextOf(*alias, TDbAliasPropertiesDialog::IdComment), "the second");
    // The four fields stand in one column, and every text is whole.
    std::vector<int> lefts;
    for (int id : {TDbAliasPropertiesDialog::IdName, TDbAliasPropertiesDialog::IdDatabaseDir,
             TDbAliasPropertiesDialog::IdVcsDir, TDbAliasPropertiesDialog::IdComment})
        if (std::optional<TProbeControl> field = person.Control(*alias, id))
            lefts.push_back(field->rect.x);
    ASSERT_EQ(lefts.size(), 4u) << person.Why();
    EXPECT_EQ(std::count(lefts.begin(), lefts.end(), lefts.front()), 4) << ::testing::PrintToString(lefts);
    EXPECT_EQ(CutTextsOnScreen(person.Probe(), *alias), std::vector<std::string>{});
    EXPECT_TRUE(person.Shoot("cfg_by_hand_alias_properties")) << person.Why();
    ASSERT_TRUE(Click(*alias, TDbAliasPropertiesDialog::IdComment)) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+a") && person.Type("typed by hand")) << person.Why();
    ASSERT_TRUE(Click(*alias, IDOK)) << person.Why();
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_EQ(TextOf(*list, TDbAliasListDialog::IdComment), "typed by hand");
    EXPECT_EQ(Stored("Beta"), Folder("beta") + ",,\"typed by hand\"");
    EXPECT_EQ(Stored("Alpha"), Folder("alpha"));

    // Delete: the question names Beta, and Yes removes Beta only.
    ASSERT_NO_FATAL_FAILURE(ClickFirstThenSecond(*list));
    ASSERT_TRUE(Click(*list, TDbAliasListDialog::IdDelete)) << person.Why();
    // The question has the utility's title, as its main dialog has: it is
    // told by its class. It shows before its loop waits for the answer.
    std::optional<TProbeWindow> question = Shown("QMessageBox");
    ASSERT_TRUE(question) << person.Why();
    EXPECT_TRUE(person.Control(*question, "Okay to delete database alias \"Beta\"?")) << person.Why();
    std::optional<TProbeControl> yes = person.Control(*question, "&Yes");
    ASSERT_TRUE(yes) << person.Why();
    ASSERT_TRUE(person.Click(*yes)) << person.Why();
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_EQ(person.Texts(*list, "view"), std::vector<std::string>{"*Alpha"});
    EXPECT_EQ(Stored("Beta"), "<none>");
    EXPECT_EQ(Stored("Alpha"), Folder("alpha"));

    // Close, and Cancel ends the program: nothing is left to wait for the
    // click but the program's end.
    ASSERT_TRUE(Click(*list, IDCANCEL)) << person.Why();
    utility = person.Window(kUtility);
    ASSERT_TRUE(utility) << person.Why();
    std::optional<TProbeControl> cancel = person.Control(*utility, IDCANCEL);
    ASSERT_TRUE(cancel) << person.Why();
    const TScreenPoint at = Centre(cancel->hit);
    person.Hands().Click(at.x, at.y);
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

// The team's server by hand: an alias added with a connection string to an
// empty server database; Tables... creates the repository's tables there
// (the same command as for a new file), and the next Tables... finds them.
// Delete behind the typed "YES" is refused with the reason while another
// user's handle has the repository open, and the tables stay; once that
// handle is closed, the same Delete drops them.
TEST_F(CfgByHand, OnAServerAliasTheTablesAreMadeFoundAndDeletedOnceNoOtherHasThemOpen)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::string why;
    const std::string server = ZrvnMakeTestDatabase(why);
    ASSERT_FALSE(server.empty()) << why;
    const std::string tables = "SELECT count(*) FROM pg_tables WHERE tablename IN ('Class','Data','Member','Text')";

    std::optional<TProbeWindow> utility = person.Window(kUtility);
    ASSERT_TRUE(utility) << person.Why();
    ASSERT_TRUE(Click(*utility, TDbConfigDialog::IdDatabases)) << person.Why();
    std::optional<TProbeWindow> list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    ASSERT_TRUE(Click(*list, TDbAliasListDialog::IdAdd)) << person.Why();
    std::optional<TProbeWindow> where = person.Window("^New Alias Setting$");
    ASSERT_TRUE(where) << person.Why();
    ASSERT_TRUE(Click(*where, TNewAliasSettingDialog::IdUserProfile) && Click(*where, IDOK)) << person.Why();
    std::optional<TProbeWindow> alias = person.Window("^Alias Properties$");
    ASSERT_TRUE(alias) << person.Why();
    ASSERT_TRUE(Click(*alias, TDbAliasPropertiesDialog::IdName) && person.Type("Team")) << person.Why();
    ASSERT_TRUE(Click(*alias, TDbAliasPropertiesDialog::IdDatabaseDir) && person.Type(server)) << person.Why();
    ASSERT_TRUE(Click(*alias, IDOK)) << person.Why();
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_EQ(Stored("Team"), server);
    EXPECT_EQ(TextOf(*list, TDbAliasListDialog::IdDatabaseDir), server);

    // Create, on the empty database.
    ASSERT_TRUE(Click(*list, TDbAliasListDialog::IdTables)) << person.Why();
    std::optional<TProbeWindow> operations = person.Window("^Zorvane Database Table Operations$");
    ASSERT_TRUE(operations) << person.Why();
    EXPECT_EQ(TextOf(*operations, TDbTableOperationsDialog::IdName), "*Team");
    EXPECT_EQ(CheckOf(*operations, TDbTableOperationsDialog::IdCreate), 1);
    ASSERT_TRUE(Click(*operations, IDOK)) << person.Why();
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_EQ(ZrvnServerSays(server, tables), "4");
    EXPECT_EQ(ZrvnServerSays(server, "SELECT count(*) FROM \"Class\""), "0");

    // The tables are found: Create is taken away, the others are offered.
    ASSERT_TRUE(Click(*list, TDbAliasListDialog::IdTables)) << person.Why();
    operations = person.Window("^Zorvane Database Table Operations$");
    ASSERT_TRUE(operations) << person.Why();
    std::optional<TProbeControl> create = person.Control(*operations, TDbTableOperationsDialog::IdCreate);
    ASSERT_TRUE(create) << person.Why();
    EXPECT_FALSE(create->enabled);
    EXPECT_EQ(CheckOf(*operations, TDbTableOperationsDialog::IdCopy), 1);

    // Another user has the repository open.
    TDbAlias team;
    team.strName = "Team";
    team.strDatabaseDir = server.c_str();
    auto other = std::make_unique<TZorvanePgDatabase>(nullptr);
    ASSERT_TRUE(other->AttachToAlias(team) && other->Open(0, 0, nullptr)) << EspFailure(*other);
    auto deleteByHand = [&] {
        ASSERT_TRUE(Click(*operations, TDbTableOperationsDialog::IdDelete) && Click(*operations, IDOK)) << person.Why();
        std::optional<TProbeWindow> confirm = person.Window("^Confirm Delete$");
        ASSERT_TRUE(confirm) << person.Why();
        ASSERT_TRUE(Click(*confirm, TDbConfirmDeleteDialog::IdAnswer) && person.Type("yes")) << person.Why();
        ASSERT_TRUE(Click(*confirm, IDOK)) << person.Why();
    };
    ASSERT_NO_FATAL_FAILURE(deleteByHand());
    // The refusal shows before its loop waits for the answer.
    std::optional<TProbeWindow> box = Holding("Error #1033");
    ASSERT_TRUE(box) << "no message Error #1033";
    std::optional<TProbeControl> body = person.Control(*box, 102);
    ASSERT_TRUE(body) << person.Why();
    EXPECT_NE(body->text.find("Could not use '" + server + "'; the database is open."), std::string::npos)
        << body->text;
    EXPECT_TRUE(person.Shoot("cfg_by_hand_server_delete_refused_xcb")) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    EXPECT_EQ(ZrvnServerSays(server, tables), "4");

    // The other handle closes; the dialog, still open, deletes.
    ASSERT_TRUE(other->Close());
    other.reset();
    operations = person.Window("^Zorvane Database Table Operations$");
    ASSERT_TRUE(operations) << person.Why();
    ASSERT_NO_FATAL_FAILURE(deleteByHand());
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_EQ(ZrvnServerSays(server, tables), "0");
}

// A new user, whose configuration folder does not exist yet, adds an alias
// by hand: the folder is made and the alias stored. A name the rules refuse
// keeps the properties open with the rule it breaks: "..", and a shared
// alias's taking a private alias's name.
TEST(CfgByHandNewUser, AddMakesTheFolderAndRefusedNamesSayTheirRule)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{"zrvncfg", ZRVNAPP_CONFIG};
    ASSERT_TRUE(person.User().Ready());
    std::filesystem::remove_all(person.User().At("config/zorvane"));
    const std::string folder = person.User().At("db");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    std::optional<TProbeWindow> utility = person.Window(kUtility);
    ASSERT_TRUE(utility) << person.Why();
    auto click = [&](const TProbeWindow& window, int id) {
        std::optional<TProbeControl> control = person.Control(window, id);
        return control && person.Click(*control);
    };
    ASSERT_TRUE(click(*utility, TDbConfigDialog::IdDatabases)) << person.Why();
    std::optional<TProbeWindow> list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();

    // Add...: the profile asked for, then the properties, typed by hand.
    auto startAdd = [&](int profile, const std::string& name) -> std::optional<TProbeWindow> {
        if (!click(*list, TDbAliasListDialog::IdAdd))
            return std::nullopt;
        std::optional<TProbeWindow> where = person.Window("^New Alias Setting$");
        if (!where || !click(*where, profile) || !click(*where, IDOK))
            return std::nullopt;
        std::optional<TProbeWindow> alias = person.Window("^Alias Properties$");
        if (!alias || !click(*alias, TDbAliasPropertiesDialog::IdName) || !person.Type(name) ||
            !click(*alias, TDbAliasPropertiesDialog::IdDatabaseDir) || !person.Type(folder) || !click(*alias, IDOK))
            return std::nullopt;
        return alias;
    };
    ASSERT_TRUE(startAdd(TNewAliasSettingDialog::IdUserProfile, "Mine")) << person.Why();
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    EXPECT_EQ(person.Texts(*list, "view"), std::vector<std::string>{"*Mine"});
    char value[512];
    TIniFile(person.User().ConfigFile().c_str()).GetString("Database Alias", "Mine", value, sizeof value, "<none>");
    EXPECT_EQ(std::string(value), folder);

    const struct {
        int profile;
        const char* name;
        const char* rule;
    } refused[] = {
        {TNewAliasSettingDialog::IdUserProfile, "..", "\".\" and \"..\" are no alias names."},
        {TNewAliasSettingDialog::IdSystemProfile, "MINE",
            "The alias name \"MINE\" is that of the private alias \"Mine\"; a shared alias may not take it."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        std::optional<TProbeWindow> alias = startAdd(c.profile, c.name);
        ASSERT_TRUE(alias) << person.Why();
        // The message shows before its loop waits for the answer: the window
        // that holds its header.
        std::optional<TProbeWindow> box;
        std::optional<std::vector<TProbeWindow>> shown = person.Probe().Windows();
        ASSERT_TRUE(shown) << person.Probe().Error();
        for (const TProbeWindow& window : *shown)
            if (person.Control(window, "Info #1028"))
                box = window;
        ASSERT_TRUE(box) << "no message Info #1028";
        std::optional<TProbeControl> body = person.Control(*box, 102);
        ASSERT_TRUE(body) << person.Why();
        EXPECT_NE(body->text.find(c.rule), std::string::npos) << body->text;
        std::optional<TProbeControl> ok = person.Control(*box, "OK");
        ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
        // The properties stay open; Cancel leaves the list as it was.
        alias = person.Window("^Alias Properties$");
        ASSERT_TRUE(alias) << person.Why();
        ASSERT_TRUE(click(*alias, IDCANCEL)) << person.Why();
        list = person.Window(kAliases);
        ASSERT_TRUE(list) << person.Why();
        EXPECT_EQ(person.Texts(*list, "view"), std::vector<std::string>{"*Mine"});
    }
    EXPECT_TRUE(person.Shoot("cfg_by_hand_new_user_xcb")) << person.Why();
}

// A user whose profile holds one private alias, the active one, on a
// folder of its own.
class CfgByHandActiveAlias : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
    }
    void Start(const std::string& name, const std::string& folder)
    {
        ASSERT_TRUE(std::filesystem::create_directories(folder)) << folder;
        const std::string profile = person.User().ConfigFile();
        WriteText(profile,
            ReadText(profile) + "[Database Alias]\n" + name + "=" + folder + "\n[Options]\nActiveAlias=" + name + "\n");
        ASSERT_TRUE(person.StartProgram()) << person.Why();
    }

    TProgramPerson person{"zrvncfg", ZRVNAPP_CONFIG};
};

// The alias every new user has, as the first start of the composer leaves
// it: the utility shows its name whole in the active-database box.
TEST_F(CfgByHandActiveAlias, TheStandardAliasNameIsShownWhole)
{
    ASSERT_NO_FATAL_FAILURE(Start("Standard Zorvane Database", person.User().RepositoryFolder()));
    std::optional<TProbeWindow> utility = person.Window(kUtility);
    ASSERT_TRUE(utility) << person.Why();
    std::optional<TProbeControl> active = person.Control(*utility, TDbConfigDialog::IdActiveDatabase);
    ASSERT_TRUE(active) << person.Why();
    EXPECT_EQ(active->text, "*Standard Zorvane Database");
    // The folders are the test's own, longer than a person's; a person can
    // scroll them.
    EXPECT_EQ(CutTextsOnScreen(person.Probe(), *utility, false), std::vector<std::string>{});
    EXPECT_TRUE(person.Shoot("cfg_by_hand_standard_alias_xcb")) << person.Why();
}

// The active alias renamed by Modify stays the active one, whatever the
// main dialog is then left with: Cancel there leaves no profile naming an
// alias that is gone, which would keep every program from its repository.
TEST_F(CfgByHandActiveAlias, ARenamedActiveAliasStaysActiveAfterCancel)
{
    const std::string folder = person.User().At("db");
    ASSERT_NO_FATAL_FAILURE(Start("Alpha", folder));
    const std::string profile = person.User().ConfigFile();
    auto click = [&](const TProbeWindow& window, int id) {
        std::optional<TProbeControl> control = person.Control(window, id);
        return control && person.Click(*control);
    };
    std::optional<TProbeWindow> utility = person.Window(kUtility);
    ASSERT_TRUE(utility) << person.Why();
    ASSERT_TRUE(click(*utility, TDbConfigDialog::IdDatabases)) << person.Why();
    std::optional<TProbeWindow> list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    std::optional<TProbeEntry> row = person.Item(*list, "*Alpha");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    ASSERT_TRUE(click(*list, TDbAliasListDialog::IdModify)) << person.Why();
    std::optional<TProbeWindow> alias = person.Window("^Alias Properties$");
    ASSERT_TRUE(alias) << person.Why();
    ASSERT_TRUE(click(*alias, TDbAliasPropertiesDialog::IdName) && person.Press("ctrl+a") && person.Type("Gamma"))
        << person.Why();
    ASSERT_TRUE(click(*alias, IDOK)) << person.Why();
    list = person.Window(kAliases);
    ASSERT_TRUE(list) << person.Why();
    ASSERT_TRUE(click(*list, IDCANCEL)) << person.Why();
    utility = person.Window(kUtility);
    ASSERT_TRUE(utility) << person.Why();
    std::optional<TProbeControl> active = person.Control(*utility, TDbConfigDialog::IdActiveDatabase);
    ASSERT_TRUE(active) << person.Why();
    EXPECT_EQ(active->text, "*Gamma");
    std::optional<TProbeControl> cancel = person.Control(*utility, IDCANCEL);
    ASSERT_TRUE(cancel) << person.Why();
    const TScreenPoint at = Centre(cancel->hit);
    person.Hands().Click(at.x, at.y);
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);

    TIniFile stored(profile.c_str());
    char value[512];
    stored.GetString("Options", "ActiveAlias", value, sizeof value, "<none>");
    EXPECT_EQ(std::string(value), "Gamma");
    stored.GetString("Database Alias", "Gamma", value, sizeof value, "<none>");
    EXPECT_EQ(std::string(value), folder);
    stored.GetString("Database Alias", "Alpha", value, sizeof value, "<none>");
    EXPECT_EQ(std::string(value), "<none>");
}

}  // namespace
