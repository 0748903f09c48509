// The standard toolbox: the repository it owns, the filters of the batch
// command, the way back to the project after it, and the command strings it
// sends to the class composer and the class foundry.
#include "appframe/app/toolbox.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/htmloptions.h"
#include "kernel/dbalias.h"
#include "kernel/fileident.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/classref.h"
#include "model/database.h"
#include "resources/editorbridge/editorbridge.h"
#include "support/docgen/help_tools.h"
#include "support/kernel/system_fixture.h"
#include "support/model/class_builder.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// Reports success without making a window, as the tests need the application only as the toolbox's
// owner.
class TTestApp : public TZorvaneApp {
public:
    int CreateMainWindow() override { return 1; }
};

// A toolbox that records what it would send and shows its filter.
class TRecordingToolbox : public TStandardToolbox {
public:
    using TStandardToolbox::FilterClassRefList;
    using TStandardToolbox::TStandardToolbox;
    // Keeps the command instead of sending it and answers 1, so the calling toolbox method goes on
    // as if it had been delivered.
    int SendAppDdeCommand(ZRVNAPPID id, const char* text) override
    {
        sent.emplace_back(static_cast<int>(id), text);
        return 1;
    }
    // Stands in for the code generator. Entries of successive runs pile up in generated, and runs
    // grows even for an empty list, so a test can tell an empty run from none.
    int GenCode(TClassRefList* list) override
    {
        ++runs;
        for (int i = 0; i < list->Argc(); ++i)
            generated.push_back((*list)[i]);
        return 1;
    }
    std::vector<std::pair<int, std::string>> sent;
    std::vector<std::string> generated;
    int runs = 0;
};

class ToolboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
    }
    // Takes the system away from the application before the fixture's members are destroyed.
    void TearDown() override { app.UseSystem(nullptr); }

    // Makes `name` the active alias over folders that do not exist yet.
    void SetAlias(const std::string& name, const std::string& dir)
    {
        TDbAlias alias;
        alias.strName = name.c_str();
        alias.strDatabaseDir = dir.c_str();
        // A relative folder: it ends up below the database folder, as dir + "/shared".
        alias.strVcsDir = "shared";
        TProfile* user = sys.System().GetUserProfile(0);
        ASSERT_TRUE(alias.Save(user));
        // Saving the alias is not enough; this entry makes it the one that GetDatabase opens.
        ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, name.c_str()));
    }

    // Declared before app, so it is destroyed after it.
    TSystemFixture sys{"zrvn-toolbox"};
    TTestApp app;
};

TEST_F(ToolboxTest, StandardAliasGetsFoldersAndTablesWithoutAsking)
{
    std::string dir = sys.At("repo/standard");
    SetAlias("Standard Zorvane Database", dir);
    TStandardToolbox toolbox(&app);
    TZorvaneDatabase* database = toolbox.GetDatabase(1);
    // On failure the first message the dialog received, if there is one, explains the missing
    // database.
    ASSERT_NE(database, nullptr) << (sys.Dialog().Messages().empty() ? "" : sys.Dialog().Messages()[0].text);
    EXPECT_TRUE(database->IsOpen());
    EXPECT_TRUE(sys.Dialog().Messages().empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/shared"));
    // The inner select sorts the names, so the joined string does not depend on the order in which
    // the tables were made.
    EXPECT_EQ(
        Sqlite3Says(dir + "/Zorvane.db",
            "select group_concat(name, ' ') from (select name from sqlite_master where type='table' order by name)"),
        "Class Data Member Text");
    // A second call hands back the open database instead of opening another one.
    EXPECT_EQ(toolbox.GetDatabase(1), database);
}

TEST_F(ToolboxTest, OtherAliasAsksAndDecliningCreatesNothing)
{
    std::string dir = sys.At("repo/other");
    SetAlias("Team", dir);
    TStandardToolbox toolbox(&app);
    // No answer has been queued, and the dialog's reply then counts as declining.
    EXPECT_EQ(toolbox.GetDatabase(1), nullptr);
    ASSERT_EQ(sys.Dialog().Messages().size(), 1u);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, ESP_WILL_CREATE_TABLES);
    EXPECT_EQ(sys.Dialog().Messages()[0].diagnostic, "Team");
    // Not even the database folder exists, so the question comes before anything is created.
    EXPECT_FALSE(std::filesystem::exists(dir));

    // The next call starts afresh: asked again, and now the user goes on
    // (the tables, then the two folders).
    sys.Dialog().Answer(1);
    sys.Dialog().Answer(1);
    sys.Dialog().Answer(1);
    TZorvaneDatabase* database = toolbox.GetDatabase(1);
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->IsOpen());
    // One message is left from the declined call and three come from this one, so the new ones
    // start at index 1.
    ASSERT_EQ(sys.Dialog().Messages().size(), 4u);
    EXPECT_EQ(sys.Dialog().Messages()[1].status, ESP_WILL_CREATE_TABLES);
    EXPECT_EQ(sys.Dialog().Messages()[2].status, ESP_WILL_CREATE_DIRECTORY);
    EXPECT_TRUE(std::filesystem::exists(dir + "/Zorvane.db"));
}

TEST_F(ToolboxTest, FilterClassRefListTable)
{
    // The identification line names TShape with id 12, which is how the "?" filter gets from this
    // file to the entry "+TShape@12".
    std::string generated = sys.At("shape.h");
    WriteText(generated, std::string(SceFormatIdentLine("Header", 12, "TShape", 0x35a4b2c1, 0)) + "\n");
    // Has no identification line, so filtering by it brings up a warning whose answer decides
    // whether the later filters still run.
    std::string plain = sys.At("plain.h");
    WriteText(plain, "// nothing generated here\n");

    // Most cases filter the entries "+TShape@12", "-TCircle@13", "TPoint@14" and "+Widget@15". A
    // '-' comes out as '+', while an entry without a mark stays unmarked. Selecting only marked
    // classes keeps just the '+' entries, so TCircle and TPoint drop out. "=T*" walks from the
    // last entry and yields TPoint, TCircle, TShape. "tpoint" finds nothing because names are
    // compared with case, and "TShape" followed by "@12" names one class twice but adds it once.
    struct Case {
        const char* name;
        std::vector<std::string> filters;
        int onlySelected;
        std::vector<int> answers;  // of the warnings, in order
        int result;
        // Compared only when the result is not 0; what a stopped filter leaves behind is not
        // checked.
        std::vector<std::string> out;
    } cases[] = {
        {"no filters: all, marks made '+'", {}, 0, {}, 1, {"+TShape@12", "+TCircle@13", "TPoint@14", "+Widget@15"}},
        {"only selected", {}, 1, {}, 1, {"+TShape@12", "+Widget@15"}},
        {"expression, scanned from the last", {"=T*"}, 0, {}, 1, {"TPoint@14", "+TCircle@13", "+TShape@12"}},
        {"generated file", {"?" + generated}, 0, {}, 1, {"+TShape@12"}},
        {"plain file, user goes on", {"?" + plain, "Widget"}, 0, {1}, 1, {"+Widget@15"}},
        {"plain file, user stops", {"?" + plain, "Widget"}, 0, {0}, 0, {}},
        {"class reference", {"@13"}, 0, {}, 1, {"+TCircle@13"}},
        {"name, exact case", {"tpoint", "TPoint"}, 0, {}, 1, {"TPoint@14"}},
        {"each class once", {"TShape", "@12"}, 0, {}, 1, {"+TShape@12"}},
        {"selected only and none selected", {}, 1, {}, 1, {}},
    };
    for (const Case& c : cases) {
        // The last case gets a single unmarked entry, so asking for selected classes finds none.
        // That is still a success with an empty result.
        TClassRefList all;
        if (std::string(c.name) == "selected only and none selected")
            all.Add("TShape@12");
        else
            for (const char* entry : {"+TShape@12", "-TCircle@13", "TPoint@14", "+Widget@15"})
                all.Add(entry);
        TArgv filters;
        for (const std::string& f : c.filters)
            filters.Add(f.c_str());
        // The answers are queued before the filter runs, as the warning is answered during the
        // call.
        for (int answer : c.answers)
            sys.Dialog().Answer(answer);
        // A new toolbox for each case, so a failure recorded in one cannot show up in the next.
        TRecordingToolbox toolbox(&app);
        TClassRefList out;
        EXPECT_EQ(toolbox.FilterClassRefList(all, out, &filters, c.onlySelected), c.result) << c.name;
        std::vector<std::string> got;
        for (int i = 0; i < out.Argc(); ++i)
            got.push_back(out[i]);
        if (c.result) {
            EXPECT_EQ(got, c.out) << c.name;
        }
    }
    // The dialog belongs to the fixture and gathers the messages of all cases, so the warning is
    // searched for among them; it must name the plain file.
    bool warned = false;
    for (const auto& message : sys.Dialog().Messages())
        warned = warned || (message.status == ESP_NOT_GENERATED_FILE && message.diagnostic == plain);
    EXPECT_TRUE(warned);
}

TEST_F(ToolboxTest, BadExpressionEndsTheFilterWithItsFailure)
{
    TClassRefList all;
    all.Add("TShape@12");
    TArgv filters;
    // The parenthesis is never closed, so the expression cannot be compiled.
    filters.Add("=(T");
    TRecordingToolbox toolbox(&app);
    TClassRefList out;
    EXPECT_EQ(toolbox.FilterClassRefList(all, out, &filters, 0), 0);
    // The status marks a real failure; a 0 alone can also mean that nothing was done.
    EXPECT_NE(toolbox.Status(), 0);
}

// Adds a project on disk with one marked and one unmarked class, and starts each test in a folder
// other than the project's "work", so that a folder left unrestored would show.
class ZrvnCmdTest : public ToolboxTest {
protected:
    void SetUp() override
    {
        ToolboxTest::SetUp();
        std::filesystem::create_directories(sys.At("work"));
        std::filesystem::create_directories(sys.At("elsewhere"));
        projectFile = sys.At("project.zpj");
        // The file has to exist, even if empty, because ZrvnCmd refuses a project whose file is
        // missing.
        WriteText(projectFile, "");
        project = std::make_unique<TProfile>(projectFile.c_str());
        project->SetMap(sys.System().GetUserProfile(0)->GetMap());
        TClassRefList list;
        list.Add("+TShape@12");
        list.Add("TPoint@14");
        ASSERT_TRUE(list.Save(project.get()));
        ASSERT_TRUE(project->WriteString(1546, sys.At("work").c_str()));
        ASSERT_EQ(::chdir(sys.At("elsewhere").c_str()), 0);
    }
    // Members are destroyed only after TearDown, so the system lets go of the project profile
    // while the project still exists.
    void TearDown() override
    {
        sys.System().SetProjectProfile(nullptr);
        ToolboxTest::TearDown();
    }
    // Gives an empty string if the folder cannot be read, which matches none of the expected paths
    // and so fails the comparison.
    static std::string Cwd()
    {
        char buffer[4096];
        return ::getcwd(buffer, sizeof buffer) ? buffer : "";
    }

    std::string projectFile;
    std::unique_ptr<TProfile> project;
};

TEST_F(ZrvnCmdTest, EveryWayOutRestoresProjectAndFolder)
{
    // One toolbox goes through all four ways out, so anything one command leaves behind can
    // disturb the next.
    TRecordingToolbox toolbox(&app);
    ASSERT_EQ(sys.System().GetProjectProfile(), nullptr);

    // Generating code runs over the selected classes inside the project.
    EXPECT_EQ(toolbox.ZrvnCmd(ZRVNCMD_CODE, project.get(), 1, nullptr), 1);
    // The argument 1 asks for selected classes only, so the unmarked "TPoint@14" of the project is
    // left out.
    EXPECT_EQ(toolbox.generated, std::vector<std::string>{"+TShape@12"});
    EXPECT_EQ(sys.System().GetProjectProfile(), nullptr);
    EXPECT_EQ(Cwd(), sys.At("elsewhere"));

    // A command that runs nothing: 0 without a failure.
    EXPECT_EQ(toolbox.ZrvnCmd(static_cast<ZRVNCMD>(3), project.get(), 0, nullptr), 0);
    // Tells this 0 apart from the failures below, which return 0 too but set a status.
    EXPECT_EQ(toolbox.Status(), 0);
    EXPECT_EQ(sys.System().GetProjectProfile(), nullptr);
    EXPECT_EQ(Cwd(), sys.At("elsewhere"));

    // A filter that fails.
    TArgv filters;
    filters.Add("=(T");
    EXPECT_EQ(toolbox.ZrvnCmd(ZRVNCMD_CODE, project.get(), 0, &filters), 0);
    EXPECT_NE(toolbox.Status(), 0);
    // Clears the filter's failure, so that the status checked next can only come from the missing
    // file.
    toolbox.ClearError();
    EXPECT_EQ(sys.System().GetProjectProfile(), nullptr);
    EXPECT_EQ(Cwd(), sys.At("elsewhere"));

    // A profile whose file is gone.
    TProfile missing(sys.At("gone.zpj").c_str());
    EXPECT_EQ(toolbox.ZrvnCmd(ZRVNCMD_CODE, &missing, 0, nullptr), 0);
    EXPECT_EQ(toolbox.Status(), ESP_CANT_OPEN_FILE);
    EXPECT_EQ(sys.System().GetProjectProfile(), nullptr);
    EXPECT_EQ(Cwd(), sys.At("elsewhere"));
    // Only the first command reached GenCode; the others ended before generating anything.
    EXPECT_EQ(toolbox.runs, 1);
}

TEST_F(ToolboxTest, EditClassAndImportSendExactlyTheseCommands)
{
    TRecordingToolbox toolbox(&app);
    EXPECT_EQ(toolbox.EditClass(12, 1), 1);
    EXPECT_EQ(toolbox.EditClass(7, 0), 1);
    EXPECT_EQ(toolbox.Import("f", 0, 1), 1);
    EXPECT_EQ(toolbox.Import("/x/a b.dx", 1, 0), 1);
    // The second argument of EditClass picks the mark: 1 gives "-@12" and 0 gives "+@7". The two
    // Import calls, with their flags swapped, end in different commands. The literal is split
    // after \x04 because a hex escape takes in every hex digit that follows: unsplit, "\x04f"
    // would be the single character 0x4F.
    std::vector<std::pair<int, std::string>> expected = {
        {0, "[Open(\"-@12\")]"},
        {0, "[Open(\"+@7\")]"},
        {1, "[Import(\"\x04"
            "f\")]"},
        {1, "[AppWizard(\"/x/a b.dx\")]"},
    };
    EXPECT_EQ(toolbox.sent, expected);
}

// `Edit` through the editor bridge: the host that registered with the
// bridge gets the full path; without a host the bridge's refusal becomes the
// toolbox's failure, and a bridge that `Edit` loaded itself is unloaded again.
struct TEditedFiles {
    std::vector<std::string> paths;
    // Stays null when the bridge passes no context.
    TSystem* system = nullptr;
};

// The host's callback: data is the pointer given in TEdHost, here the TEditedFiles of the test.
// The paths are copied into strings, so the test can read them after the call, and 1 reports
// success to the bridge.
int RecordEditedFiles(void* data, TZorvaneContext* context, const char* const* paths, int count)
{
    auto* edited = static_cast<TEditedFiles*>(data);
    edited->paths.insert(edited->paths.end(), paths, paths + count);
    edited->system = context ? context->GetSystem() : nullptr;
    return 1;
}

TEST_F(ToolboxTest, EditHandsTheFullPathToTheEditorBridge)
{
    // The argument 1 loads the bridge if need be, while 0, used further down, only tells whether
    // it is loaded.
    TEditorSubSystem* bridge = sys.System().GetEditorSubSystem(1);
    ASSERT_NE(bridge, nullptr) << sys.System().Status();
    EDSETHOSTPROC setHost = nullptr;
    ASSERT_TRUE(bridge->GetProcAddr("EdSetHost", setHost));
    TEditedFiles edited;
    // Starts with the structure's own size and holds a pointer to edited, so edited must live as
    // long as the host is registered.
    TEdHost host{sizeof(TEdHost), 4, &edited, RecordEditedFiles};
    ASSERT_EQ(setHost(&host), 1);
    std::filesystem::create_directories(sys.At("src"));
    // Edit gets a bare file name and completes it from the current folder, which makes "shape.h"
    // into src/shape.h. The file itself is never created, so Edit does not depend on it.
    ASSERT_EQ(::chdir(sys.At("src").c_str()), 0);

    TStandardToolbox toolbox(&app);
    EXPECT_EQ(toolbox.Edit("shape.h"), 1);
    EXPECT_EQ(edited.paths, std::vector<std::string>{sys.At("src/shape.h")});
    EXPECT_EQ(edited.system, &sys.System());
    EXPECT_EQ(sys.System().GetEditorSubSystem(0), bridge);  // it was loaded before: it stays
    // The host is withdrawn before the unloading, as setHost is a procedure of the bridge and may
    // not be called after it.
    setHost(nullptr);
    sys.System().UnloadEditorSubSystem();

    // With the bridge unloaded, Edit has to load it itself, and the fresh bridge knows no host and
    // refuses.
    EXPECT_EQ(toolbox.Edit("shape.h"), 0);
    EXPECT_EQ(toolbox.Status(), ESP_SUBSYSTEM_DENIED);
    // The diagnostic names the bridge's function that refused.
    EXPECT_STREQ(toolbox.DiagMsg(), "EdEditFile");
    EXPECT_EQ(sys.System().GetEditorSubSystem(0), nullptr);
}

// The class web through the toolbox: the web engine's DX file comes back to
// the toolbox, the pages are written, the file is gone, and the browser is
// asked for the start page through the toolbox's own `GotoURL`.
TEST_F(ToolboxTest, GenHtmlWritesTheWebOfTheListAndOpensItsStartPage)
{
    SetAlias("Standard Zorvane Database", sys.At("repo"));
    TStandardToolbox toolbox(&app);
    TZorvaneDatabase* database = toolbox.GetDatabase(1);
    ASSERT_NE(database, nullptr);
    // The class goes into the database under id 12, the id by which the list entry "+TShape@12"
    // refers to it.
    TClassBuilder shape(12, "TShape");
    shape.Function("Draw").Public();
    ASSERT_TRUE(shape.Store(*database)) << database->Status();

    std::filesystem::create_directories(sys.At("tmp"));
    std::filesystem::create_directories(sys.At("web"));
    // Temporary files go to a folder of the test's own, so its being empty at the end shows that
    // the DX file was removed.
    TEnvOverride tmp("TMP", sys.At("tmp"));
    const std::string bin = sys.At("bin");
    std::filesystem::create_directories(bin);
    // A recording program under the name of the desktop's opener; it notes its arguments, so no
    // real browser starts.
    TRecordingWordProcessor opener(bin, false, "xdg-open");
    const char* path = std::getenv("PATH");
    // The recorder's folder comes first, so it is found before an installed xdg-open, while the
    // rest of the path stays usable.
    TEnvOverride pathVar("PATH", bin + ":" + (path ? path : ""));
    THTMLOptions options;
    options.webDirectory = sys.At("web").c_str();
    options.invokeBrowser = 1;
    // GenHTML is called with the list alone, so the web folder and the browser switch have to
    // reach it through the user's profile.
    ASSERT_TRUE(options.Save(sys.System().GetUserProfile(0)));

    TClassRefList list;
    list.Add("+TShape@12");
    ASSERT_EQ(toolbox.GenHTML(&list), 1) << toolbox.Status();
    // The browser is asked only for a web that was written.
    ASSERT_TRUE(std::filesystem::exists(sys.At("web/Objects/TShape/Main.htm")));
    EXPECT_NE(ReadText(sys.At("web/Objects/ObjectsList.dat")).find("TShape"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(sys.At("tmp")));
    // The opener gets one argument, the plain path of the start page.
    EXPECT_EQ(opener.NextArgs(), std::vector<std::string>{sys.At("web/default.htm")});
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

TEST_F(ToolboxTest, WebFailuresBecomeTheToolboxsFailure)
{
    THTMLOptions options;
    options.webDirectory = sys.At("web").c_str();
    TStandardToolbox toolbox(&app);
    const std::string dx = sys.At("bad.dx");
    // The +Parm line follows the class line with no function in between, and the engine's refusal
    // comes back as ESP_WRONG_UPDATE_STATE.
    WriteText(dx, "+Class:\"TOne\",Replace,Create\n+Parm:\"int x\"\n+EndClass\n");
    EXPECT_EQ(toolbox.GenHTML(dx.c_str(), &options, 1, nullptr, 0), 0);
    EXPECT_EQ(toolbox.Status(), ESP_WRONG_UPDATE_STATE);
    // The DX file is removed after a failure as well.
    EXPECT_FALSE(std::filesystem::exists(dx));

    // The folder is never created, so no program can be found through the path and starting the
    // browser fails.
    TEnvOverride pathVar("PATH", sys.At("nowhere"));
    // A second toolbox, so the status checked below cannot be the one left by the failed web.
    TStandardToolbox other(&app);
    EXPECT_EQ(other.GotoURL("file:///x.htm", -1), 0);
    EXPECT_EQ(other.Status(), ESP_CANT_EXECUTE_CHILD);
}

}  // namespace
