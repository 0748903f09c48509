// The system object: the profile chain, the subsystem libraries, messages,
// users, the active alias, the project profile and the order of destruction.
//
// Most tests build a system directory of their own in a temporary folder: a
// copy of a small module (the system is created for it, so its folder is the
// system directory), a copy of the profile-map library and the INI files the
// test needs. The per-user folder is redirected to another temporary folder.
#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/addins.h"
#include "kernel/capturelog.h"
#include "kernel/dbalias.h"
#include "kernel/espoptions.h"
#include "kernel/help.h"
#include "kernel/history.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "platform/window.h"
#include "support/kernel/scripted_dialog.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string kProbeDir = ZRVN_TEST_MODULE_DIR;

std::string Probe(const char* kind)
{
    return kProbeDir + "/libzrvnprobe_" + kind + ".so";
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// A temporary system directory and per-user folder; both are removed again.
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root.empty());
        fs::create_directories(sysDir);
        fs::create_directories(userHome);
        probeUser.Unset();
        // Fresh copies, so that each test loads its own module files.
        fs::copy_file(Probe("anchor"), sysDir / "libanchor.so");
        fs::copy_file(Probe("optnames"), sysDir / "liboptnames.so");
    }

    void TearDown() override
    {
        if (anchor != nullptr)
            ::dlclose(anchor);
    }

    // Writes zrvndefs.ini with the user profile "user.ini" and `more` lines.
    void WriteDefaults(const std::string& more = "")
    {
        WriteFile(sysDir / "zrvndefs.ini", "[System]\nUserProfile=user.ini\n" + more);
    }

    HINSTANCE Module()
    {
        if (anchor == nullptr)
            anchor = ::dlopen((sysDir / "libanchor.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        return reinterpret_cast<HINSTANCE>(anchor);
    }

    std::string UserFile() const { return (userHome / "zorvane" / "user.ini").string(); }

    TScratchDir scratch{"zrvn-system"};
    const fs::path root = scratch.Path();
    const fs::path sysDir = root / "bin";
    const fs::path userHome = root / "config";
    TEnvOverride configHome{"XDG_CONFIG_HOME", userHome.string()};
    TEnvOverride probeUser{"ZRVN_PROBE_USER"};
    TEnvOverride probeLog{"ZRVN_PROBE_LOG", (root / "unload.log").string()};
    void* anchor = nullptr;
};

// --- construction ----------------------------------------------------------

TEST_F(SystemTest, WithoutDefaultsFileFailsWithCantFindFileAndItsFullPath)
{
    TSystem system(Module());
    EXPECT_EQ(system.Status(), ESP_CANT_FIND_FILE);
    EXPECT_STREQ(system.DiagMsg(), (sysDir / "zrvndefs.ini").c_str());
    EXPECT_EQ(system.GetSystemProfile(), nullptr);
    EXPECT_EQ(system.GetUserProfile(1), nullptr);
    // Later calls fail cleanly instead of touching missing profiles.
    EXPECT_EQ(system.GetESPSubSystem(1), nullptr);
}

TEST_F(SystemTest, WithoutProfileMapLibraryTheLoadFailureIsKept)
{
    fs::remove(sysDir / "liboptnames.so");
    WriteDefaults();
    TSystem system(Module());
    EXPECT_EQ(system.Status(), ESP_CANT_LOAD_LIBRARY);
    EXPECT_EQ(system.GetSystemProfile(), nullptr);
}

TEST_F(SystemTest, ProfilesChainUserSystemDefaults)
{
    WriteDefaults("[Options]\nActiveAlias=FromDefaults\n");
    TSystem system(Module());
    ASSERT_FALSE(system.Error()) << system.Status();

    TPathname dir;
    ASSERT_TRUE(system.GetSystemDir(dir));
    EXPECT_EQ(std::string(dir.Path()), sysDir.string() + "/");
    EXPECT_EQ(system.HInstance(), Module());

    TProfile* user = system.GetUserProfile(0);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->DefIniFile(), system.GetSystemProfile());
    EXPECT_STREQ(system.GetSystemProfile()->Path(), (sysDir / "zrvnsys.ini").c_str());
    // Without zrvnsys.ini the system profile falls back to the defaults.
    char text[64];
    system.GetSystemProfile()->GetString(TSystem::ItemActiveAlias, text, sizeof text);
    EXPECT_STREQ(text, "FromDefaults");
    // The user profile is a bare name: it lives in the per-user folder.
    EXPECT_STREQ(user->Path(), "user.ini");
    ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, "FromUser"));
    EXPECT_TRUE(fs::exists(UserFile()));
    user->GetString(TSystem::ItemActiveAlias, text, sizeof text);
    EXPECT_STREQ(text, "FromUser");
    WriteFile(sysDir / "zrvnsys.ini", "[Options]\nActiveAlias=FromSystem\n");
    system.GetSystemProfile()->GetString(TSystem::ItemActiveAlias, text, sizeof text);
    EXPECT_STREQ(text, "FromSystem");
}

TEST_F(SystemTest, UnnamedUserProfileIsTheDefaultNameInThePerUserFolder)
{
    WriteFile(sysDir / "zrvndefs.ini", "[System]\nUserProfile=\n");
    TSystem system(Module());
    ASSERT_FALSE(system.Error());
    EXPECT_STREQ(system.GetUserProfile(0)->Path(), "Zorvane.ini");
    ASSERT_TRUE(system.GetUserProfile(0)->WriteString(TSystem::ItemActiveAlias, "A"));
    EXPECT_TRUE(fs::exists(userHome / "zorvane" / "Zorvane.ini"));
}

TEST(SystemBuildTree, KernelLibraryFolderIsTheSystemDirectoryWithShippedDefaults)
{
    TSystemFixture sys("zrvn-config");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TSystem& system = sys.System();
    TPathname dir;
    ASSERT_TRUE(system.GetSystemDir(dir));
    EXPECT_EQ(fs::path(dir.Path()).parent_path(), fs::path(ZRVN_SYSTEM_DIR));
    // The kernel's own way to the folder agrees, whatever module the system
    // object was given.
    TPathname kernelDir;
    ASSERT_TRUE(SceGetSystemDir(kernelDir));
    EXPECT_STREQ(kernelDir.Path(), dir.Path());

    // The shipped defaults name the libraries and the user profile.
    struct Item {
        int id;
        const char* value;
    };
    const Item items[] = {
        {TSystem::ItemUserProfile, "Zorvane.ini"},
        {TSystem::ItemESPSubSystem, "liberrtexts.so"},
        {TSystem::ItemEditorSubSystem, "libzrvncw.so"},
        {TSystem::ItemUIResourceSubSystem, "libuiassets.so"},
        {TSystem::ItemUsernameSubSystem, "libzrvnuser.so"},
        {TSystem::ItemVCSSubSystem, "libzrvnvcs.so"},
        {TSystem::ItemAdministrator, TSystem::szDefaultAdministrator},
    };
    for (const Item& item : items) {
        char text[260] = "";
        system.GetUserProfile(0)->GetString(item.id, text, sizeof text);
        EXPECT_STREQ(text, item.value) << "item " << item.id;
    }
    // The user-name library of the suite answers the login of the process.
    passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(std::string(system.GetCurrentUser()), std::string(pw->pw_name));
    EXPECT_FALSE(system.Error());
}

// --- subsystem libraries ---------------------------------------------------

TEST_F(SystemTest, BareLibraryNameLoadsFromSystemDirectoryAbsoluteIsUsedAsIs)
{
    fs::copy_file(Probe("esp"), sysDir / "libmsg.so");
    WriteDefaults("[Subsystems]\nESPSubsystem=libmsg.so\nEditorSubsystem=" + Probe("editor") + "\n");
    TSystem system(Module());
    ASSERT_FALSE(system.Error());

    EXPECT_EQ(system.GetESPSubSystem(0), nullptr);  // never loads
    TESPSubSystem* esp = system.GetESPSubSystem(1);
    ASSERT_NE(esp, nullptr);
    char name[4096];
    ASSERT_TRUE(esp->GetName(name, sizeof name));
    EXPECT_STREQ(name, (sysDir / "libmsg.so").c_str());
    EXPECT_EQ(system.GetESPSubSystem(0), esp);

    TEditorSubSystem* editor = system.GetEditorSubSystem(1);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->GetName(name, sizeof name));
    EXPECT_EQ(fs::path(name), fs::path(Probe("editor")));

    system.UnloadESPSubSystem();
    EXPECT_EQ(system.GetESPSubSystem(0), nullptr);
    EXPECT_TRUE(system.LoadESPSubSystem());
}

TEST_F(SystemTest, WrongSubsystemNameKeepsNothingAndIsRetriedOnNextUse)
{
    WriteDefaults("[Subsystems]\nESPSubsystem=" + Probe("editor") + "\n");
    TSystem system(Module());
    ASSERT_FALSE(system.Error());

    EXPECT_EQ(system.GetESPSubSystem(1), nullptr);
    EXPECT_EQ(system.Status(), ESP_SUBSYSTEM_WRONG_NAME);
    EXPECT_EQ(system.GetESPSubSystem(0), nullptr);

    // The user names the right library: the next use loads it.
    system.ClearError();
    ASSERT_TRUE(system.GetUserProfile(0)->WriteString(TSystem::ItemESPSubSystem, Probe("esp").c_str()));
    EXPECT_NE(system.GetESPSubSystem(1), nullptr);
    EXPECT_FALSE(system.Error());
}

TEST_F(SystemTest, MissingLibraryAndMissingItemFail)
{
    WriteDefaults("[Subsystems]\nVCSSubsystem=libnothere.so\n");
    TSystem system(Module());
    EXPECT_FALSE(system.LoadVCSSubSystem());
    EXPECT_EQ(system.Status(), ESP_CANT_LOAD_LIBRARY);
    system.ClearError();
    // No item at all: nothing to load.
    EXPECT_EQ(system.GetEditorSubSystem(1), nullptr);
    EXPECT_TRUE(system.Error());
    // Setup of a library that cannot be loaded keeps the load failure.
    system.ClearError();
    EXPECT_FALSE(system.SetupVCSSubSystem());
    EXPECT_EQ(system.Status(), ESP_CANT_LOAD_LIBRARY);
}

int shutdownHookCalls = 0;

void CountShutdownHook()
{
    ++shutdownHookCalls;
}

TEST_F(SystemTest, DestructionUnloadsInItsOrderAndSavesHistoryFirst)
{
    WriteDefaults("[Subsystems]\nESPSubsystem=" + Probe("esp") + "\nEditorSubsystem=" + Probe("editor") +
                  "\nUIResourceSubsystem=" + Probe("ui") + "\nUsernameSubsystem=" + Probe("user") +
                  "\nVCSSubsystem=" + Probe("vcs") + "\n");
    shutdownHookCalls = 0;
    TSystem::AddShutdownHook(&CountShutdownHook);
    TSystem::AddShutdownHook(&CountShutdownHook);
    {
        TSystem system(Module());
        ASSERT_FALSE(system.Error());
        // Loaded in another order than the one of destruction.
        ASSERT_TRUE(system.LoadVCSSubSystem());
        ASSERT_TRUE(system.LoadUsernameSubSystem());
        ASSERT_TRUE(system.LoadUIResourceSubSystem());
        ASSERT_TRUE(system.LoadESPSubSystem());
        ASSERT_TRUE(system.LoadEditorSubSystem());
        ASSERT_NE(system.GetESPOptions(0), nullptr);
        system.GetHistory("Find")->Add("needle");
        EXPECT_EQ(shutdownHookCalls, 0);
    }
    EXPECT_EQ(ReadFile(root / "unload.log"), "editor\nesp\nui\nuser\nvcs\noptnames\n");
    // The history was written while the user profile still existed.
    EXPECT_NE(ReadFile(UserFile()).find("needle"), std::string::npos);
    // A hook added twice runs once, at the very end.
    EXPECT_EQ(shutdownHookCalls, 1);
}

// --- messages --------------------------------------------------------------

TEST_F(SystemTest, WithoutDialogMessagesShowNothingAndAnswerZero)
{
    WriteDefaults();
    TSystem system(Module());
    ESP status;
    status.Fail(ESP_CANT_FIND_FILE, "x");
    EXPECT_EQ(system.ErrorMsg(status), 0);
    EXPECT_EQ(system.WarningMsg(status), 0);
    system.InfoMsg(status);
    String value("v");
    EXPECT_EQ(system.InputString("Name", value, "_Name"), 0);
    EXPECT_EQ(status.Status(), ESP_CANT_FIND_FILE);  // nothing touched the status
    EXPECT_STREQ(value, "v");
}

TEST_F(SystemTest, ScriptedDialogSeesTheMessageLibraryTexts)
{
    WriteDefaults("[Subsystems]\nESPSubsystem=" + Probe("esp") + "\n");
    TSystem system(Module());
    ASSERT_TRUE(system.LoadESPSubSystem());
    TScriptedDialog dialog(&system);
    EXPECT_EQ(system.SetESPDialog(&dialog), nullptr);

    ESP status;
    status.Fail(ESP_CANT_FIND_FILE, "/x/zrvndefs.ini", "Setup");
    EXPECT_EQ(system.ErrorMsg(status), 0);
    ASSERT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Last().kind, TScriptedDialog::Error);
    EXPECT_EQ(dialog.Last().status, ESP_CANT_FIND_FILE);
    EXPECT_EQ(dialog.Last().diagnostic, "/x/zrvndefs.ini");
    EXPECT_EQ(dialog.Last().location, "Setup");
    EXPECT_EQ(dialog.Last().text, "Setup: Can't find file: /x/zrvndefs.ini");

    // A warning that the user accepts clears the failure; one declined keeps it.
    dialog.Answer(1);
    EXPECT_EQ(system.WarningMsg(status), 1);
    EXPECT_FALSE(status.Error());
    status.Fail(ESP_NO_ACTIVE_DATABASE);
    EXPECT_EQ(system.WarningMsg(status), 0);
    EXPECT_EQ(status.Status(), ESP_NO_ACTIVE_DATABASE);
    EXPECT_EQ(dialog.Last().text, "Active database not specified correctly.");

    system.InfoMsg(status);
    EXPECT_EQ(dialog.Last().kind, TScriptedDialog::Info);

    String value("old");
    dialog.AnswerInput(1, "new");
    EXPECT_EQ(system.InputString("Class name", value, "_Class"), 1);
    EXPECT_STREQ(value, "new");
    EXPECT_EQ(dialog.Last().prompt, "Class name");
    EXPECT_EQ(dialog.Last().history, "_Class");
    EXPECT_EQ(dialog.Last().text, "old");

    EXPECT_EQ(system.SetESPDialog(nullptr), &dialog);
}

TEST_F(SystemTest, MessageOptionsRaiseLevelsOnLoadAndRefreshOutsideBatchOnly)
{
    WriteDefaults("[ESP Options]\nWarningLevel=Ignore\nInfoLevel=Log\nErrorLevel=Continue\n");
    TSystem system(Module());
    ASSERT_FALSE(system.Error());

    TESPOptions* options = system.GetESPOptions(0);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->WarningLevel(), WARNINGLEVEL_DISPLAY);
    EXPECT_EQ(options->InfoLevel(), INFOLEVEL_DISPLAY);
    EXPECT_EQ(options->ErrorLevel(), ERRORLEVEL_CONTINUE);

    // A refresh reads the stored values as they are.
    EXPECT_EQ(system.GetESPOptions(1), options);
    EXPECT_EQ(options->WarningLevel(), WARNINGLEVEL_IGNORE);
    EXPECT_EQ(options->InfoLevel(), INFOLEVEL_LOG);

    // In batch mode the profile is not read.
    options->BeginBatch();
    ASSERT_TRUE(system.GetUserProfile(0)->WriteString(13123, "Confirm"));
    system.GetESPOptions(1);
    EXPECT_EQ(options->WarningLevel(), WARNINGLEVEL_IGNORE);
    options->EndBatch();
    system.GetESPOptions(1);
    EXPECT_EQ(options->WarningLevel(), WARNINGLEVEL_CONFIRM);

    // Showing a message refreshes them first.
    TScriptedDialog dialog;
    system.SetESPDialog(&dialog);
    ASSERT_TRUE(system.GetUserProfile(0)->WriteString(13123, "Log"));
    ESP status;
    status.Fail(ESP_GENERAL_FAILURE);
    system.ErrorMsg(status);
    EXPECT_EQ(options->WarningLevel(), WARNINGLEVEL_LOG);
    system.SetESPDialog(nullptr);
}

// The failure of a read of the user profile, shown through the system, is
// shown as it is: the refresh of the message options before it reads that
// profile too, and leaves its status as it was.
TEST_F(SystemTest, AFailureOfTheUserProfileIsShownAsItIsAfterTheOptionsRefresh)
{
    WriteDefaults("[Subsystems]\nESPSubsystem=" + Probe("esp") + "\n");
    TSystem system(Module());
    ASSERT_TRUE(system.LoadESPSubSystem());
    TScriptedDialog dialog(&system);
    system.SetESPDialog(&dialog);
    TProfile* profile = system.GetUserProfile(1);
    ASSERT_NE(profile, nullptr);
    // An option of another section (item 152 of section 37), whose value
    // names nothing in its list.
    const int item = SceProfileItem(37, 152);
    ASSERT_TRUE(profile->WriteString(item, "Sometimes"));
    int value = 0;
    ASSERT_FALSE(profile->GetENUMString(item, ENUMLIST_GUARDSTYLE, value));

    // The first message loads the message options, the next ones read them
    // again.
    system.InfoMsg(*profile);
    ASSERT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Last().status, ESP_INVALID_PROFILE_VALUE);
    EXPECT_EQ(dialog.Last().diagnostic, "Sometimes");
    EXPECT_EQ(dialog.Last().location, static_cast<const char*>(profile->Path()));
    EXPECT_EQ(profile->Status(), ESP_INVALID_PROFILE_VALUE) << "the failure stays the caller's";

    // The same for an error, whose dialog leaves the failure to its caller.
    EXPECT_EQ(system.ErrorMsg(*profile), 0);
    EXPECT_EQ(dialog.Last().status, ESP_INVALID_PROFILE_VALUE);
    // A refresh that fails itself (a message option that cannot be read)
    // neither hides the failure nor leaves its own; a profile without a
    // failure keeps none.
    ASSERT_TRUE(profile->WriteString(13123, "Rarely"));
    system.InfoMsg(*profile);
    EXPECT_EQ(dialog.Last().diagnostic, "Sometimes");
    EXPECT_STREQ(profile->DiagMsg(), "Sometimes");
    profile->ClearError();
    system.InfoMsg(*profile);
    EXPECT_FALSE(profile->Error());
    system.SetESPDialog(nullptr);
}

TEST_F(SystemTest, UnreadableOptionsFailLoadAndKeepTheOptions)
{
    WriteDefaults("[ESP Options]\nErrorLevel=Sometimes\n");
    TSystem system(Module());
    EXPECT_FALSE(system.LoadESPOptions());
    EXPECT_EQ(system.Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_NE(system.GetESPOptions(0), nullptr);
}

// --- users -----------------------------------------------------------------

TEST_F(SystemTest, AdministratorsBuiltInAndNamedByTheSite)
{
    WriteDefaults();
    TSystem system(Module());
    ASSERT_FALSE(system.Error());
    WriteFile(sysDir / "zrvnsys.ini", "[System]\nAdministrator=Site.Admin\n");

    struct Case {
        const char* user;
        int admin;
    };
    const Case cases[] = {
        {"quillbeckford", 1},
        {"QuillBeckford", 1},
        {"QUILLBECKFORD", 1},
        {"site.admin", 1},
        {"SITE.ADMIN", 1},
        {"quillbeckfor", 0},
        {"someone", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(system.IsZrvnAdmin(c.user, 1), c.admin) << c.user;

    // The built-in name is a setting of the system profile.
    WriteFile(sysDir / "zrvnsys.ini", "[System]\nBuiltInAdministrator=Keeper\n");
    EXPECT_EQ(system.IsZrvnAdmin("keeper", 1), 1);
    EXPECT_EQ(system.IsZrvnAdmin("quillbeckford", 1), 0);
    // A user cannot make himself the built-in administrator.
    ASSERT_TRUE(system.GetUserProfile(0)->WriteString(TSystem::ItemAdministrator, "me"));
    EXPECT_EQ(system.IsZrvnAdmin("me", 1), 0);
    // Empty turns the built-in administrator off.
    WriteFile(sysDir / "zrvnsys.ini", "[System]\nBuiltInAdministrator=\n");
    EXPECT_EQ(system.IsZrvnAdmin("quillbeckford", 1), 0);
}

TEST_F(SystemTest, CurrentUserComesFromTheUserNameLibrary)
{
    WriteDefaults("[Subsystems]\nUsernameSubsystem=" + Probe("user") + "\n");
    TSystem system(Module());
    probeUser.Set("  QuillBeckford ");
    EXPECT_STREQ(system.GetCurrentUser(), "QuillBeckford");
    EXPECT_EQ(system.IsZrvnAdmin(nullptr, 1), 1);
    EXPECT_EQ(system.IsZrvnAdmin("", 1), 1);

    // A library that cannot tell: empty name, failure taken over.
    probeUser.Unset();
    EXPECT_STREQ(system.GetCurrentUser(), "");
    EXPECT_EQ(system.Status(), ESP_SUBSYSTEM_DENIED);
}

TEST_F(SystemTest, AdminTestWithoutUserNameLibrary)
{
    WriteDefaults("[Subsystems]\nUsernameSubsystem=libnothere.so\n");
    TSystem system(Module());
    // Quiet: 0 and no failure left.
    EXPECT_EQ(system.IsZrvnAdmin(nullptr, 1), 0);
    EXPECT_FALSE(system.Error());
    // Not quiet: the failure is shown.
    TScriptedDialog dialog;
    system.SetESPDialog(&dialog);
    EXPECT_EQ(system.IsZrvnAdmin(nullptr, 0), 0);
    ASSERT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Last().kind, TScriptedDialog::Error);
    EXPECT_EQ(dialog.Last().status, ESP_CANT_LOAD_LIBRARY);
    system.SetESPDialog(nullptr);
}

// --- alias, directories, project profile -----------------------------------

TEST_F(SystemTest, ActiveDatabase)
{
    WriteDefaults();
    TSystem system(Module());
    TDbAlias alias;
    EXPECT_FALSE(system.GetActiveDatabase(alias));
    EXPECT_EQ(system.Status(), ESP_NO_ACTIVE_DATABASE);
    system.ClearError();

    TProfile* user = system.GetUserProfile(0);
    ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, "Main"));
    EXPECT_FALSE(system.GetActiveDatabase(alias));  // named but not defined
    system.ClearError();
    ASSERT_TRUE(user->WriteString("Database Alias", "Main", "/srv/db,work"));
    ASSERT_TRUE(system.GetActiveDatabase(alias));
    EXPECT_STREQ(alias.strName, "Main");
    EXPECT_STREQ(alias.strDatabaseDir, "/srv/db");
    EXPECT_STREQ(alias.strVcsDir, "work");
}

// The alias's folder, the user profile's name and the common folder are read
// whole however long a path may be (the 256 and 260 bytes of the Windows
// heritage cut a long data folder, so that the repository was made in a
// folder the alias does not name); a path longer than the system allows
// is refused with its text.
TEST_F(SystemTest, PathsFromTheProfilesAreReadWholeUpToTheLongestPath)
{
    WriteDefaults();
    TSystem system(Module());
    TProfile* user = system.GetUserProfile(0);
    struct Case {
        std::size_t length;
    } cases[] = {{255}, {256}, {300}, {1000}, {SCE_MAX_PATH}};
    for (const Case& c : cases) {
        std::string dir = "/" + std::string(c.length - 1, 'd');
        for (std::size_t at = 100; at < dir.size(); at += 100)
            dir[at] = '/';
        ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, "Main"));
        ASSERT_TRUE(user->WriteString("Database Alias", "Main", (dir + ",work").c_str()));
        TDbAlias alias;
        ASSERT_TRUE(system.GetActiveDatabase(alias)) << c.length;
        EXPECT_EQ(std::string(alias.strDatabaseDir.c_str()), dir) << c.length;
        EXPECT_STREQ(alias.strVcsDir, "work") << c.length;
        TDbAlias loaded;
        loaded.strName = "Main";
        ASSERT_TRUE(loaded.Load(user));
        EXPECT_EQ(std::string(loaded.strDatabaseDir.c_str()), dir) << c.length;
    }

    const std::string tooLong = "/" + std::string(SCE_MAX_PATH, 'c');
    WriteFile(sysDir / "zrvnsys.ini", "[System]\nCommonDir=" + tooLong + "\n");
    TPathname dir;
    EXPECT_FALSE(system.GetCommonDir(dir));
    EXPECT_EQ(system.Status(), ESP_PATH_TOO_LONG);
    EXPECT_EQ(std::string(system.DiagMsg()), tooLong) << "the refusal names the path";
}

TEST_F(SystemTest, CommonDirectory)
{
    WriteDefaults();
    TSystem system(Module());
    TPathname dir;
    ASSERT_TRUE(system.GetCommonDir(dir));
    EXPECT_EQ(std::string(dir.Path()), sysDir.string() + "/");

    WriteFile(sysDir / "zrvnsys.ini", "[System]\nCommonDir=../common\n");
    ASSERT_TRUE(system.GetCommonDir(dir));
    EXPECT_EQ(std::string(dir.Path()), (root / "common").string());

    WriteFile(sysDir / "zrvnsys.ini", "[System]\nCommonDir=/opt/shared\n");
    ASSERT_TRUE(system.GetCommonDir(dir));
    EXPECT_STREQ(dir.Path(), "/opt/shared");
}

TEST_F(SystemTest, ProjectProfileIsChainedBeforeTheUserProfile)
{
    WriteDefaults();
    TSystem system(Module());
    TProfile* user = system.GetUserProfile(0);
    TProfile first((root / "first.ini").c_str());
    TProfile firstParent((root / "first-parent.ini").c_str());
    first.DefIniFile(&firstParent);
    TProfile second((root / "second.ini").c_str());

    system.SetProjectProfile(&first);
    EXPECT_EQ(system.GetProjectProfile(), &first);
    EXPECT_EQ(system.GetUserProfile(1), &first);
    EXPECT_EQ(system.GetUserProfile(0), user);
    EXPECT_EQ(firstParent.DefIniFile(), user);
    EXPECT_EQ(first.GetMap(), reinterpret_cast<TProfileMap*>(system.GetProfileMap()));

    // Read through the project: its own file, then the user's chain.
    ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, "UserAlias"));
    char text[64];
    first.GetString(TSystem::ItemActiveAlias, text, sizeof text);
    EXPECT_STREQ(text, "UserAlias");

    system.SetProjectProfile(&second);
    EXPECT_EQ(firstParent.DefIniFile(), nullptr);
    EXPECT_EQ(first.DefIniFile(), &firstParent);
    EXPECT_EQ(second.DefIniFile(), user);
    system.SetProjectProfile(nullptr);
    EXPECT_EQ(second.DefIniFile(), nullptr);
    EXPECT_EQ(system.GetUserProfile(1), user);
}

// --- help ------------------------------------------------------------------

class TOwnerWindow : public TWindowTarget {
public:
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 1; }
    void Enable(int) override {}
    int IsEnabled() const override { return 1; }
};

TEST_F(SystemTest, HelpDisplayMapsTheContextAndRestoresTheHelpFile)
{
    WriteDefaults("[Subsystems]\nUIResourceSubsystem=" + Probe("ui") + "\n");
    TSystem system(Module());
    EXPECT_EQ(system.HelpDisplay(1, 42, nullptr), 0);  // no engine

    struct Call {
        std::string file;
        unsigned command;
        std::uintptr_t data;
    };
    std::vector<Call> calls;
    TWinHelp::TViewer old =
        TWinHelp::SetViewer([&calls](HWND, const char* file, unsigned command, std::uintptr_t data) {
            calls.push_back({file, command, data});
            return 1;
        });
    TOwnerWindow owner;
    HWND window = platform::RegisterWindow(&owner);
    std::optional<TWinHelp> engine;
    engine.emplace(window, "main.hlp");
    system.HelpSetEngine(&*engine);

    EXPECT_EQ(system.HelpMapContext(1, 42, nullptr), 4200u);
    EXPECT_EQ(system.HelpDisplay(1, 7, nullptr), 0);  // no context: nothing shown
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(system.HelpDisplay(1, 42, nullptr), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "probe.hlp");
    EXPECT_EQ(calls[0].command, TWinHelp::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 4200u);
    EXPECT_STREQ(engine->HelpFile(), "main.hlp");

    EXPECT_EQ(system.HelpDisplayContents("guide"), 1);
    EXPECT_EQ(calls.back().file, "guide.hlp");
    EXPECT_EQ(calls.back().command, TWinHelp::HELP_CONTENTS);
    EXPECT_STREQ(engine->HelpFile(), "main.hlp");

    // A file with an extension keeps it; without a file the engine's own is used.
    EXPECT_EQ(system.HelpDisplayFinder("guide.htm"), 1);
    EXPECT_EQ(calls.back().file, "guide.htm");
    EXPECT_EQ(calls.back().command, TWinHelp::HELP_FINDER);
    EXPECT_EQ(calls.back().data, 0u);
    EXPECT_EQ(system.HelpDisplayFinder(nullptr), 1);
    EXPECT_EQ(calls.back().file, "main.hlp");
    EXPECT_EQ(system.HelpDisplayHelpOnHelp(), 1);
    EXPECT_EQ(calls.back().command, TWinHelp::HELP_HELPONHELP);
    EXPECT_EQ(calls.back().data, 0u);

    // A search runs on the user-interface library's help file, then the engine's
    // file is restored.
    EXPECT_EQ(system.HelpSearch("classes", nullptr), 1);
    EXPECT_EQ(calls.back().file, "probe.hlp");
    EXPECT_EQ(calls.back().command, TWinHelp::HELP_PARTIALKEY);
    EXPECT_STREQ(engine->HelpFile(), "main.hlp");

    system.HelpSetEngine(nullptr);
    engine.reset();
    platform::UnregisterWindow(window);
    TWinHelp::SetViewer(old);
}

// --- capture log, add-ins ---------------------------------------------------

TEST_F(SystemTest, CaptureLogPrintsEntriesThroughTheMessageLibrary)
{
    WriteDefaults("[Subsystems]\nESPSubsystem=" + Probe("esp") + "\n");
    TSystem system(Module());
    {
        TCaptureLogfile log(&system);
        log.SetName((root / "capture.log").c_str());
        ASSERT_TRUE(log.Open());
        log.LogError(1020, "a.h", "Scan");
        ASSERT_TRUE(log.Close());
    }
    EXPECT_NE(ReadFile(root / "capture.log").find("1020: Scan: Can't find file: a.h"), std::string::npos)
        << ReadFile(root / "capture.log");
}

TEST_F(SystemTest, AddInListWithoutAddInsIsKept)
{
    WriteDefaults();
    TSystem system(Module());
    EXPECT_EQ(system.GetAddInList(0), nullptr);
    TZrvnAddInList* list = system.GetAddInList(1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNumAddIns(), 0);
    EXPECT_EQ(system.GetAddInList(1), list);
    system.OnIdleTime();
    system.UnloadAddInList();
    EXPECT_EQ(system.GetAddInList(0), nullptr);
}

TEST_F(SystemTest, AddInThatFailsIsAWarningDeclinedMeansNoList)
{
    WriteDefaults();
    fs::create_directories(sysDir / "AddIns");
    WriteFile(sysDir / "AddIns" / "broken.zwz", "not a library");
    ::chmod(sysDir.c_str(), 0755);
    ::chmod((sysDir / "AddIns").c_str(), 0755);
    TSystem system(Module());
    TScriptedDialog dialog;
    system.SetESPDialog(&dialog);

    EXPECT_FALSE(system.LoadAddInList());
    EXPECT_EQ(system.GetAddInList(0), nullptr);
    ASSERT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(system.Status(), ESP_CANT_LOAD_LIBRARY);

    system.ClearError();
    dialog.Answer(1);  // the user goes on
    EXPECT_TRUE(system.LoadAddInList());
    EXPECT_NE(system.GetAddInList(0), nullptr);
    EXPECT_FALSE(system.Error());
    system.SetESPDialog(nullptr);
}

// --- resource strings, debug state, build tags -----------------------------

TEST_F(SystemTest, ResourceStrings)
{
    WriteDefaults("[Subsystems]\nUIResourceSubsystem=" + Probe("ui") + "\n");
    TSystem system(Module());
    EXPECT_STREQ(TResString(5, &system), "Probe string five");
    EXPECT_STREQ(TResString(-5, &system), "Probe string five");  // the anchor module's own
    EXPECT_EQ(TResString(600, &system).Len(), 255);              // cut to 255
    EXPECT_STREQ(TResString(77, &system), "");
}

TEST(DebugState, CreatedOnDemandAndReleased)
{
    using ZrvnDbg::TDebugState;
    TDebugState::ReleaseInstance(1);
    EXPECT_EQ(TDebugState::GetInstance(0), nullptr);
    EXPECT_FALSE(TDebugState::HasInstance());
    TDebugState* state = TDebugState::GetInstance(1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(TDebugState::PeekInstance(), state);
    EXPECT_EQ(state->CheckMemory(), 1);
    EXPECT_EQ(state->CheckMemory(), 1);
    EXPECT_EQ(state->GetCheckMemoryCount(), 2);
    EXPECT_EQ(TDebugState::ReleaseInstance(0), 1);
    EXPECT_EQ(TDebugState::ReleaseInstance(1), 0);
    EXPECT_EQ(TDebugState::PeekInstance(), nullptr);
}

}  // namespace
