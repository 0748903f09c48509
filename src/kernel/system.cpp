/*
 * Builds one object that gives the rest of the program its profiles, subsystem libraries,
 * messages, help, user checks, caches and add-ins. The constructor finds the suite's folder and
 * opens a chain of profiles; most other parts are made on first use from what those profiles name.
 * A failing step records its status in the system object and returns 0 or null, so callers read
 * the reason there. Unloading a part sets its pointer back to null, and the next use makes it
 * again. The destructor takes the parts down before the profiles they were built from.
 */
#include "kernel/system.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "kernel/addins.h"
#include "kernel/capturelog.h"
#include "kernel/dbalias.h"
#include "kernel/espoptions.h"
#include "kernel/help.h"
#include "kernel/history.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/templates.h"
#include "kernel/vectors.h"

// These three files are looked for in the folder that GetSystemDir finds; BuildProfiles joins
// folder and name.
const char TSystem::szProfileMapLibrary[] = "liboptnames.so";
const char TSystem::szDefaultsProfile[] = "zrvndefs.ini";
const char TSystem::szSystemProfile[] = "zrvnsys.ini";
const char TSystem::szDefaultAdministrator[] = "quillbeckford";

namespace {

// The buffer of user names read from a profile. File names and alias texts
// are read whole: a path may be as long as the system allows, and a longer
// one is refused where it is made a path name.
constexpr int kUserNameSize = 40;
// The string of the user-interface library that gives the help-file extension.
constexpr int kHelpExtensionString = 354;
// The user profile when the profiles name none.
constexpr const char* kDefaultUserProfile = "Zorvane.ini";

// What the kernel installs for the units that cannot see the system object:
// the capture log prints a status through the message library, and a context
// that owns its system deletes it.
struct TSystemHooks {
    // Runs during static initialisation, through the object declared with the type, so both hooks
    // are in place without any call from a TSystem.
    TSystemHooks()
    {
        TCaptureLogfile::SetStatusPrinter([](TSystem* system, std::ostream& out, ESP& status) {
            // Loads the message library if needed. Without a system, or when the load fails, the 0
            // returned below tells the capture log that nothing was printed.
            TESPSubSystem* texts = system != nullptr ? system->GetESPSubSystem(1) : nullptr;
            if (texts == nullptr)
                return 0;
            texts->PrintStatus(out, status);
            return 1;
        });
        TZorvaneContext::SetSystemDeleter([](TSystem* system) { delete system; });
    }
} systemHooks;

}  // namespace

// --- construction and profiles ---------------------------------------------

TSystem::TSystem(HINSTANCE module) : hInstance(module)
{
    BuildProfiles();
}

// Opens the profiles from the general to the particular, since each needs its parent: defaults
// first, then system, then user. The constructor drops the result, so a failure shows only in the
// recorded status. Steps after the failing one are not run, which is why other methods test the
// profiles for null.
int TSystem::BuildProfiles()
{
    TPathname dir;
    if (!GetSystemDir(dir))
        return 0;

    TPathname mapFile(dir);
    if (!mapFile.AddFile(szProfileMapLibrary))
        return TheFailure(mapFile);
    // The library answers the handshake; its name is not checked.
    profileMap = new TProfileMapSubSystem(
        kProfileKeysPerSection, kProfileKeysPerSection, kProfileKeysPerSection, mapFile, nullptr);
    // The map object is kept even when it failed; the destructor frees it.
    if (profileMap->Error())
        return TheFailure(*profileMap);

    TPathname defaults(dir);
    if (!defaults.AddFile(szDefaultsProfile))
        return TheFailure(defaults);
    if (!defaults.Exists())
        return Fail(ESP_CANT_FIND_FILE, defaults);
    // A null parent makes this profile the end of the chain.
    defaultsProfile = OpenProfile(defaults, nullptr);

    TPathname system(dir);
    if (!system.AddFile(szSystemProfile))
        return TheFailure(system);
    systemProfile = OpenProfile(system, defaultsProfile);

    // A bare name puts the user profile in the per-user folder. The defaults
    // name one; should no profile name any, the same name is used rather than
    // a nameless profile that could not be written.
    std::string user;
    systemProfile->GetString(ItemUserProfile, user, kDefaultUserProfile);
    if (user.empty())
        user = kDefaultUserProfile;
    userProfile = OpenProfile(user.c_str(), systemProfile);
    return 1;
}

// The caller owns the new profile. The parent is only linked, not owned: the destructor deletes
// each profile of the chain separately. The map is shared by all profiles opened here and must
// outlive them.
TProfile* TSystem::OpenProfile(const char* path, TProfile* parent)
{
    auto* profile = new TProfile(path);
    profile->DefIniFile(parent);
    profile->SetMap(profileMap);
    return profile;
}

// The order matters. Caches and libraries go first, because the caches were built on the user
// profile. Then the project profile is unhooked, and the profiles go from child to parent, so none
// is left linked to a deleted one. The map they share goes after them.
TSystem::~TSystem()
{
    UnloadAddInList();
    UnloadESPOptions();
    UnloadEditorSubSystem();
    UnloadESPSubSystem();
    UnloadUIResourceSubSystem();
    UnloadUsernameSubSystem();
    UnloadVCSSubSystem();
    UnloadTemplateCache();
    UnloadHistoryCache();
    // Only detaches: the project profile belongs to whoever set it and is not deleted here.
    SetProjectProfile(nullptr);
    delete userProfile;
    userProfile = nullptr;
    delete systemProfile;
    systemProfile = nullptr;
    delete defaultsProfile;
    defaultsProfile = nullptr;
    delete profileMap;
    profileMap = nullptr;
    // The hooks run last, when the members above are already gone. The list is not emptied, so
    // each system that is destroyed runs them again.
    for (ShutdownHook hook : ShutdownHooks())
        hook();
}

std::vector<TSystem::ShutdownHook>& TSystem::ShutdownHooks()
{
    // Built on first use: hooks are added by static initialisers of other
    // translation units, whose order is not known.
    static std::vector<ShutdownHook> hooks;
    return hooks;
}

void TSystem::AddShutdownHook(ShutdownHook hook)
{
    std::vector<ShutdownHook>& hooks = ShutdownHooks();
    // A null hook is ignored, and one that is already listed is not added twice, so it runs once
    // per destroyed system.
    if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

// The project profile is returned only when it is asked for and one is set; otherwise the user
// profile, which is null if BuildProfiles stopped early.
TProfile* TSystem::GetUserProfile(int preferProject) const
{
    return preferProject && projectProfile != nullptr ? projectProfile : userProfile;
}

// Hangs a project's chain of profiles in front of the user profile, after taking the former one
// off. With P linked to Q, the result is P, Q, user, system, defaults. Null only detaches. The
// caller keeps ownership and must detach a profile before deleting it.
void TSystem::SetProjectProfile(TProfile* profile)
{
    if (projectProfile != nullptr) {
        // Cut the chain where it reaches the user profile.
        for (TIniFile* member = projectProfile; member != nullptr; member = member->DefIniFile()) {
            // The link to cut may sit several members down, since the project profile can have
            // parents of its own. Without the cut, the former chain would keep a pointer to a user
            // profile it does not own.
            if (member->DefIniFile() == userProfile) {
                member->DefIniFile(nullptr);
                break;
            }
        }
        projectProfile = nullptr;
    }
    if (profile == nullptr)
        return;
    profile->SetMap(profileMap);
    TIniFile* member = profile;
    // Stops at the last member, or at one already linked to the user profile, so that the walk
    // does not run on into the user's own parents.
    while (member->DefIniFile() != nullptr && member->DefIniFile() != userProfile)
        member = member->DefIniFile();
    member->DefIniFile(userProfile);
    projectProfile = profile;
}

int TSystem::GetSystemDir(TPathname& dir)
{
    // The suite's programs lie beside the kernel library; a program that runs
    // from elsewhere (a test's) still uses the suite it was linked with.
    bool program = hInstance == nullptr || hInstance == platform::GetModuleHandle(nullptr);
    // Any other module is a library with its own place on disk, and its own folder is used.
    HINSTANCE module = program ? GetSystemInstance() : hInstance;
    if (!SceGetModuleDir(module, dir, "TSystem::GetSystemDir()"))
        return TheFailure(dir);
    return 1;
}

// The folder comes from the system profile in three ways: no entry gives the suite's folder, a
// relative entry is joined to that folder, and another entry is taken as it stands. With the suite
// in /opt/suite, the entry "common" gives /opt/suite/common.
int TSystem::GetCommonDir(TPathname& dir)
{
    std::string text;
    if (systemProfile != nullptr)
        systemProfile->GetString(ItemCommonDir, text);
    TPathname system;
    if (!GetSystemDir(system))
        return 0;
    if (text.empty()) {
        if (!dir.Path(system))
            return 0;
    } else if (TPathname named(text.c_str()); named.Error()) {
        return TheFailure(named);
    } else if (named.IsRelative(1)) {
        if (!system.AddFile(text.c_str()) || !dir.Path(system))
            return system.Error() ? TheFailure(system) : 0;
    } else if (!dir.Path(named)) {
        return TheFailure(dir);
    }
    return dir.Fullpath();
}

// --- subsystem libraries ---------------------------------------------------

template <class T> int TSystem::LoadSubSystem(T*& field, int item, TProfile* profile, const char* expectedName)
{
    // Already loaded counts as success, so callers may call this before every use.
    if (field != nullptr)
        return 1;
    if (profile == nullptr)
        return Fail();
    std::string name;
    profile->GetString(item, name);
    TPathname file(name.c_str());
    if (file.Error())
        return TheFailure(file);
    // A relative name is looked for in the suite's folder. An empty name is not joined to it, but
    // goes to the constructor as it is.
    if (file.IsRelative(1) && !name.empty()) {
        if (!GetSystemDir(file) || !file.AddFile(name.c_str()))
            return file.Error() ? TheFailure(file) : 0;
    }
    // The constructor loads the file and compares the name in its identification record with the
    // expected one, so a wrong library fails here as well as a missing one.
    field = new T(file, expectedName);
    if (field->Error()) {
        // Nothing is kept, so the next use tries again.
        TheFailure(*field);
        // Must follow the takeover of the status, which lives in the object deleted here.
        UnloadSubSystem(field);
        return 0;
    }
    return 1;
}

template <class T> void TSystem::UnloadSubSystem(T*& field)
{
    delete field;
    field = nullptr;
}

// Callers pass the result of a Get method directly, so null means that loading failed. The status
// recorded by that load is kept; a general failure is recorded only when there is none.
int TSystem::SetupSubSystem(TSubSystem* subsystem, LONG32 argument)
{
    if (subsystem == nullptr) {
        if (!Error())
            Fail(ESP_GENERAL_FAILURE);
        return 0;
    }
    // The context does not own the system unless told to, so its destructor at the end of this
    // method leaves this object alone.
    TZorvaneContext context(this);
    if (!subsystem->Setup(&context, argument))
        return TheFailure(*subsystem);
    return 1;
}

// The five libraries follow one pattern: Load returns 1 or 0, Get returns the object or null,
// Unload frees it, Setup loads it and runs its dialog. They differ in the profile item, the
// expected name, and the profile that is asked.
int TSystem::LoadEditorSubSystem()
{
    return LoadSubSystem(editorSubSystem, ItemEditorSubSystem, userProfile, SUBSYSTEM_NAME_EDITOR);
}
// With `load` 0 this only reports what is already there. The pointer is borrowed and ends with the
// matching Unload call. After a failed load the next call tries again.
TEditorSubSystem* TSystem::GetEditorSubSystem(int load)
{
    if (load && editorSubSystem == nullptr)
        LoadEditorSubSystem();
    return editorSubSystem;
}
void TSystem::UnloadEditorSubSystem()
{
    UnloadSubSystem(editorSubSystem);
}
int TSystem::SetupEditorSubSystem()
{
    return SetupSubSystem(GetEditorSubSystem(1), 0);
}

int TSystem::LoadESPSubSystem()
{
    return LoadSubSystem(espSubSystem, ItemESPSubSystem, userProfile, SUBSYSTEM_NAME_ESP);
}
TESPSubSystem* TSystem::GetESPSubSystem(int load)
{
    if (load && espSubSystem == nullptr)
        LoadESPSubSystem();
    return espSubSystem;
}
void TSystem::UnloadESPSubSystem()
{
    UnloadSubSystem(espSubSystem);
}
int TSystem::SetupESPSubSystem()
{
    return SetupSubSystem(GetESPSubSystem(1), 0);
}

int TSystem::LoadUIResourceSubSystem()
{
    return LoadSubSystem(uiResourceSubSystem, ItemUIResourceSubSystem, userProfile, SUBSYSTEM_NAME_UIRESOURCE);
}
TUIResourceSubSystem* TSystem::GetUIResourceSubSystem(int load)
{
    if (load && uiResourceSubSystem == nullptr)
        LoadUIResourceSubSystem();
    return uiResourceSubSystem;
}
void TSystem::UnloadUIResourceSubSystem()
{
    UnloadSubSystem(uiResourceSubSystem);
}
int TSystem::SetupUIResourceSubSystem()
{
    return SetupSubSystem(GetUIResourceSubSystem(1), 0);
}

// The item is read from the system profile, as for the version-control library below, so the user
// and project profiles have no say in which library is used.
int TSystem::LoadUsernameSubSystem()
{
    return LoadSubSystem(usernameSubSystem, ItemUsernameSubSystem, systemProfile, SUBSYSTEM_NAME_USERNAME);
}
TUsernameSubSystem* TSystem::GetUsernameSubSystem(int load)
{
    if (load && usernameSubSystem == nullptr)
        LoadUsernameSubSystem();
    return usernameSubSystem;
}
void TSystem::UnloadUsernameSubSystem()
{
    UnloadSubSystem(usernameSubSystem);
}
int TSystem::SetupUsernameSubSystem()
{
    return SetupSubSystem(GetUsernameSubSystem(1), 0);
}

int TSystem::LoadVCSSubSystem()
{
    return LoadSubSystem(vcsSubSystem, ItemVCSSubSystem, systemProfile, SUBSYSTEM_NAME_VCS);
}
TVCSSubSystem* TSystem::GetVCSSubSystem(int load)
{
    if (load && vcsSubSystem == nullptr)
        LoadVCSSubSystem();
    return vcsSubSystem;
}
void TSystem::UnloadVCSSubSystem()
{
    UnloadSubSystem(vcsSubSystem);
}
int TSystem::SetupVCSSubSystem()
{
    return SetupSubSystem(GetVCSSubSystem(1), 0);
}

// The handle is valid only while the user-interface library stays loaded; unloading that library
// frees it.
HINSTANCE TSystem::GetUIResourceInstance()
{
    TUIResourceSubSystem* ui = GetUIResourceSubSystem(1);
    return ui != nullptr ? ui->HInstance() : nullptr;
}

// --- messages --------------------------------------------------------------

TESPDialog* TSystem::SetESPDialog(TESPDialog* dialog)
{
    TESPDialog* previous = espDialog;
    espDialog = dialog;
    return previous;
}

// The former hook is returned so that a caller can put it back. An empty function switches the
// hook off.
TSystem::TBeforeMessage TSystem::SetBeforeMessage(TBeforeMessage hook)
{
    TBeforeMessage previous = std::move(beforeMessage);
    beforeMessage = std::move(hook);
    return previous;
}

void TSystem::BeforeMessage()
{
    if (beforeMessage)
        beforeMessage();
}

// The hook runs first, even when no dialog is installed. Without a dialog the answer is 0, which
// LoadAddInList, for one, takes from WarningMsg as a refusal to go on.
int TSystem::ErrorMsg(ESP& status)
{
    BeforeMessage();
    if (espDialog == nullptr)
        return 0;
    // Called for its effect: the options are read again before each message, so a changed profile
    // takes hold without a restart.
    GetESPOptions(1);
    return espDialog->ErrorMsg(status);
}

int TSystem::WarningMsg(ESP& status)
{
    BeforeMessage();
    if (espDialog == nullptr)
        return 0;
    GetESPOptions(1);
    return espDialog->WarningMsg(status);
}

void TSystem::InfoMsg(ESP& status)
{
    BeforeMessage();
    if (espDialog == nullptr)
        return;
    GetESPOptions(1);
    espDialog->InfoMsg(status);
}

int TSystem::InputString(const char* prompt, String& value, const char* historyName)
{
    BeforeMessage();
    if (espDialog == nullptr)
        return 0;
    return espDialog->InputString(prompt, value, historyName);
}

TESPOptions* TSystem::GetESPOptions(int refresh)
{
    // Reading the options replaces the profile's own status, and the
    // failure about to be shown is often that one (an option of the profile
    // that could not be read): it is kept aside and put back.
    TProfile* profile = GetUserProfile(1);
    ESP held;
    if (profile != nullptr)
        held.TheFailure(*profile);
    // The first call loads. Later ones read again only when asked and not in batch mode, where the
    // options stay as first loaded. The result is never null, because LoadESPOptions sets the
    // object before anything can fail.
    if (espOptions == nullptr) {
        LoadESPOptions();
    } else if (refresh && !espOptions->IsBatchMode() && profile != nullptr) {
        // A failed refresh keeps what was read; the failure is not reported.
        espOptions->Load(profile);
    }
    if (profile != nullptr)
        profile->TheFailure(held);
    return espOptions;
}

int TSystem::LoadESPOptions()
{
    if (espOptions != nullptr)
        return 1;
    // Stored before it is loaded, so after a failure the object remains, and further calls return
    // 1 without trying again until UnloadESPOptions.
    espOptions = new TESPOptions;
    TProfile* profile = GetUserProfile(1);
    if (profile == nullptr)
        return Fail();
    if (!espOptions->Load(profile))
        return TheFailure(*profile);
    // Warnings and information are never hidden on start-up.
    if (espOptions->WarningLevel() < WARNINGLEVEL_DISPLAY)
        espOptions->WarningLevel() = WARNINGLEVEL_DISPLAY;
    // The minimum levels are applied only in this first load. A later refresh in GetESPOptions
    // takes the profile's values as they are.
    if (espOptions->InfoLevel() < INFOLEVEL_DISPLAY)
        espOptions->InfoLevel() = INFOLEVEL_DISPLAY;
    return 1;
}

void TSystem::UnloadESPOptions()
{
    delete espOptions;
    espOptions = nullptr;
}

// --- help ------------------------------------------------------------------

THelpfile* TSystem::GetHelpfile()
{
    TUIResourceSubSystem* ui = GetUIResourceSubSystem(1);
    return ui != nullptr ? ui->GetHelpfile() : nullptr;
}

// Without a help file of its own, the type and id are mapped by the user-interface library's. A
// result of 0 means no topic, and HelpDisplay then shows nothing.
ULONG32 TSystem::HelpMapContext(int type, int id, THelpfile* helpfile)
{
    if (helpfile == nullptr)
        helpfile = GetHelpfile();
    return helpfile != nullptr ? helpfile->MapContext(type, id) : 0;
}

ULONG32 TSystem::HelpMapContext(THelpContextObject* object)
{
    return HelpMapContext(
        object->GetHelpContextType(), static_cast<int>(object->GetHelpContextId()), object->GetHelpfile());
}

// Switches the engine to `file`, runs the command and switches back, so one request does not
// change the file for the next. A null `file` runs the command on the current one. Callers must
// have checked that `helpEngine` is not null.
template <class F> int TSystem::WithHelpFile(const char* file, F command)
{
    String saved = helpEngine->HelpFile();
    if (file != nullptr)
        helpEngine->HelpFile(file);
    command(*helpEngine);
    helpEngine->HelpFile(saved);
    return 1;
}

int TSystem::HelpDisplay(int type, int id, THelpfile* helpfile)
{
    if (helpEngine == nullptr)
        return 0;
    // The assignment in the condition puts the user-interface library's help file in place of a
    // null one, and gives up if there is none either.
    if (helpfile == nullptr && (helpfile = GetHelpfile()) == nullptr)
        return 0;
    ULONG32 context = HelpMapContext(type, id, helpfile);
    if (context == 0)
        return 0;
    // The result is 1 whatever the viewer answered.
    return WithHelpFile(helpfile->GetHelpfileName(), [context](TWinHelp& engine) { engine.Context(context); });
}

int TSystem::HelpDisplay(THelpContextObject* object)
{
    return HelpDisplay(
        object->GetHelpContextType(), static_cast<int>(object->GetHelpContextId()), object->GetHelpfile());
}

template <class F> int TSystem::WithNamedHelpFile(const char* helpFileName, F command)
{
    if (helpEngine == nullptr)
        return 0;
    TPathname file(helpFileName);
    // Supplies the default extension from the user-interface library's string table. A null name
    // skips this and leaves the engine on its current file.
    if (helpFileName != nullptr)
        file.DefExt(TResString(kHelpExtensionString, this));
    // `file` owns the text passed on, so it has to live until the command has run.
    return WithHelpFile(helpFileName ? file.Path() : nullptr, command);
}

int TSystem::HelpDisplayContents(const char* helpFileName)
{
    return WithNamedHelpFile(helpFileName, [](TWinHelp& engine) { engine.Contents(); });
}

int TSystem::HelpDisplayContext(const char* helpFileName, ULONG32 context)
{
    if (context == 0)
        return 0;
    return WithNamedHelpFile(helpFileName, [context](TWinHelp& engine) { engine.Context(context); });
}

int TSystem::HelpDisplayFinder(const char* helpFileName)
{
    return WithNamedHelpFile(helpFileName, [](TWinHelp& engine) { engine.Finder(); });
}

int TSystem::HelpDisplayHelpOnHelp()
{
    if (helpEngine == nullptr)
        return 0;
    helpEngine->HelpOnHelp();
    return 1;
}

int TSystem::HelpSearch(const char* keyword, THelpfile* helpfile)
{
    if (helpEngine == nullptr)
        return 0;
    if (helpfile == nullptr && (helpfile = GetHelpfile()) == nullptr)
        return 0;
    return WithHelpFile(helpfile->GetHelpfileName(), [keyword](TWinHelp& engine) { engine.PartialKey(keyword); });
}

// --- users and the repository alias ----------------------------------------

String TSystem::GetCurrentUser()
{
    // The library's entries write into this buffer without being told its size; 40 bytes is what
    // they expect.
    char name[kUserNameSize] = "";
    if (!LoadUsernameSubSystem())
        return String();
    // The second call rewrites the name in place and is made only if the first succeeded. An empty
    // string is the sign of failure, with the reason in the system's status.
    if (!usernameSubSystem->GetCurrentUser(name) || !usernameSubSystem->NormalizeUser(name)) {
        TheFailure(*usernameSubSystem);
        return String();
    }
    return String(name);
}

// Compares the user, without regard to case, with two configured names: the administrator item and
// the entry "Administrator" of section "System". "ADMIN1" and "Admin1" both become "admin1" and
// match. A null or empty `user` stands for the current user.
int TSystem::IsZrvnAdmin(const char* user, int quiet)
{
    String name = user != nullptr && *user != '\0' ? String(user) : GetCurrentUser();
    // Only a failed GetCurrentUser leads here. `quiet` decides whether that failure is dropped or
    // shown; either way the answer is no.
    if (name.Len() == 0) {
        if (quiet)
            ClearError();
        else
            ErrorMsg(*this);
        return 0;
    }
    name.Lower();

    // The built-in administrator comes from item 9 of the system profile (an
    // administrator's file that users do not write), by default the name the
    // suite always had; an empty value turns it off.
    char builtIn[kUserNameSize + 1] = "";
    if (systemProfile != nullptr)
        systemProfile->GetString(ItemAdministrator, builtIn, sizeof builtIn, szDefaultAdministrator);
    else
        std::strcpy(builtIn, szDefaultAdministrator);
    String admin(builtIn);
    if (admin.Len() != 0 && admin.Lower() == name)
        return 1;
    if (systemProfile == nullptr)
        return 0;

    char named[kUserNameSize + 1] = "";
    systemProfile->GetString("System", "Administrator", named, sizeof named);
    String site(named);
    // An empty entry names nobody, so the answer is then 0.
    return site.Len() != 0 && site.Lower() == name ? 1 : 0;
}

// Takes two lookups: the active alias item gives a name, and that name is the key for its
// properties in the alias section. For the alias "Main", the entry "Main" of that section is
// parsed.
int TSystem::GetActiveDatabase(TDbAlias& alias)
{
    std::string name;
    std::string properties;
    if (userProfile != nullptr) {
        userProfile->GetString(ItemActiveAlias, name);
        if (!name.empty())
            userProfile->GetString(TDbAlias::GetAliasSection(), name.c_str(), properties);
    }
    int parsed = alias.ParseProperties(properties.c_str());
    // Set even when the parse failed, so the caller can tell which alias was tried. Every failure
    // below gives the same status.
    alias.strName = name.c_str();
    if (!parsed || name.empty() || alias.strDatabaseDir.Len() == 0)
        return Fail(ESP_NO_ACTIVE_DATABASE);
    return 1;
}

// --- caches and add-ins ----------------------------------------------------

THistoryCache* TSystem::GetHistoryCache()
{
    // The cache is tied to the user profile and so has to be unloaded before that profile is
    // deleted, as the destructor does.
    if (historyCache == nullptr)
        historyCache = new THistoryCache(userProfile);
    return historyCache;
}

TArgv* TSystem::GetHistory(const char* name)
{
    return GetHistoryCache()->GetHistory(name);
}

void TSystem::UnloadHistoryCache()
{
    delete historyCache;
    historyCache = nullptr;
}

TTemplateCache* TSystem::GetTemplateCache()
{
    if (templateCache == nullptr) {
        // Stored before loading, so a call that comes back here while the message below is shown
        // finds this object and does not start a second load.
        templateCache = new TTemplateCache(userProfile);
        if (!templateCache->Load()) {
            InfoMsg(*templateCache);
            // Reported; the catalogue keeps what it read.
            templateCache->ClearError();
        }
    }
    return templateCache;
}

int TSystem::GetTemplateNames(TArgv& names, const char* mask)
{
    TTemplateCache* cache = GetTemplateCache();
    if (!cache->GetTemplateNames(names, mask))
        return TheFailure(*cache);
    return 1;
}

void TSystem::UnloadTemplateCache()
{
    delete templateCache;
    templateCache = nullptr;
}

int TSystem::LoadAddInList()
{
    if (addInList != nullptr)
        return 1;
    // The list is built aside and stored only when every folder has been dealt with, so
    // `addInList` never points to a half-filled list.
    auto* list = new TZrvnAddInList;
    TPathname system;
    if (!GetSystemDir(system)) {
        delete list;
        return 0;
    }
    // Modules are only loaded from the folders searched here.
    list->AllowStandardDirectories(system);
    TPathname addIns(system);
    addIns.AddFile("AddIns");
    TPathname user;
    const int haveUser = SceGetUserDir(user, 0);
    // The folders are searched in this order. The entries point into the path objects above, which
    // must outlive the loop; a user folder that cannot be found is skipped.
    const char* directories[] = {system, addIns, haveUser ? user.Path() : nullptr};
    for (const char* directory : directories) {
        if (directory == nullptr)
            continue;
        if (list->LoadAddInDir(directory, 1))
            continue;
        // A folder that fails is put to the user as a warning. A zero answer, also given when no
        // dialog is installed, drops the whole list, including the folders already read.
        if (!WarningMsg(*list)) {
            TheFailure(*list);
            delete list;
            return 0;
        }
        // The warning was accepted, so its status is cleared before the list goes on to the next
        // folder.
        list->ClearError();
    }
    addInList = list;
    return 1;
}

TZrvnAddInList* TSystem::GetAddInList(int load)
{
    if (load && addInList == nullptr)
        LoadAddInList();
    return addInList;
}

void TSystem::UnloadAddInList()
{
    delete addInList;
    addInList = nullptr;
}

// Serves only what already exists; idle time does not create the cache or load the add-ins.
void TSystem::OnIdleTime()
{
    if (historyCache != nullptr)
        historyCache->OnIdleTime();
    if (addInList != nullptr)
        addInList->OnIdleTime();
}

// --- TResString ------------------------------------------------------------

String TSystem::UIStringOr(int id, const char* fallback)
{
    // Fetching the string may load the user-interface library and record a failure here. That one
    // is cleared, since the fallback covers it, but a failure that was there before the call is
    // left for its reader.
    const int hadFailure = Error();
    TResString text(id, this);
    if (!hadFailure && Error())
        ClearError();
    return text.IsNull() ? String(fallback) : String(text);
}

// The sign of the id chooses the source: zero and above is a string of the user-interface library,
// below zero one of the system's own module. A text that cannot be found, or a null system, gives
// an empty string. Texts are cut to 255 characters.
TResString::TResString(int id, TSystem* system)
{
    char text[256] = "";
    if (system != nullptr) {
        if (id >= 0) {
            TUIResourceSubSystem* ui = system->GetUIResourceSubSystem(1);
            if (ui != nullptr)
                ui->LoadStringA(static_cast<unsigned>(id), text, sizeof text);
        } else {
            HINSTANCE module = system->HInstance();
            // A null module is the program.
            if (module == nullptr)
                module = platform::GetModuleHandle(nullptr);
            // The id is negated to get the string's number: -12 loads string 12. Widening first
            // keeps the smallest int from overflowing, as -2147483648 becomes 2147483648, which
            // fits the unsigned type.
            platform::LoadString(module, static_cast<std::uint32_t>(-static_cast<long long>(id)), text, sizeof text);
        }
    }
    String::operator=(text);
}

TResString::~TResString() = default;

// --- ZrvnDbg::TDebugState --------------------------------------------------

namespace ZrvnDbg {

namespace {

// Starts as null before any constructor runs, so static initialisers elsewhere may already ask for
// the instance.
TDebugState* debugState = nullptr;

// Destroys the instance once when the kernel library is unloaded.
struct TDebugStateGarbage {
    ~TDebugStateGarbage() { TDebugState::CollectGarbage(0); }
} debugGarbage;

}  // namespace

int TDebugState::HasInstance()
{
    return debugState != nullptr;
}

TDebugState* TDebugState::PeekInstance()
{
    return debugState;
}

// May return null when `create` is 0 and nothing has made the instance yet.
TDebugState* TDebugState::GetInstance(int create)
{
    if (create && debugState == nullptr)
        debugState = new TDebugState;
    return debugState;
}

// There is no reference count: one call with `destroy` set ends the instance for every holder. The
// result says whether an instance still exists, so a call with 0 is a plain query.
int TDebugState::ReleaseInstance(int destroy)
{
    if (debugState != nullptr && destroy) {
        delete debugState;
        debugState = nullptr;
    }
    return debugState != nullptr;
}

// Ignores its argument and may be called repeatedly, since the pointer is reset and deleting null
// does nothing.
void TDebugState::CollectGarbage(int)
{
    delete debugState;
    debugState = nullptr;
}

int TDebugState::CheckMemory()
{
    ++checkMemoryCount;
    return 1;
}

}  // namespace ZrvnDbg
