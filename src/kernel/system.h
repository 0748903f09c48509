// The system object: the one root object of a process of the suite.
//
// The application framework creates one `TSystem` at start-up for the module
// of the program (or of the library of an automation server) and deletes it
// at shutdown. Everything shared goes through it:
//   - the system directory, the folder of that module, where the programs,
//     the libraries and the default INI files lie;
//   - the chain of option profiles: project profile (set by the caller), user
//     profile, system profile "zrvnsys.ini", defaults profile "zrvndefs.ini",
//     all mapped through the profile-map library liboptnames.so;
//   - the subsystem libraries (message texts, user interface, editor bridge,
//     user names, version control), each loaded on first use from the file
//     named by a profile item, relative to the system directory unless the
//     name is absolute; a failed load leaves nothing behind and is retried on
//     the next use;
//   - the message options and the registered message dialog (`TESPDialog`);
//     without a dialog, messages are not shown and the calls answer 0;
//   - the help engine, the history cache, the template catalogue and the
//     wizard add-in list.
//
// A constructor that fails leaves its failure recorded: the creator tests
// `Error()` and then only deletes the object. Every other failure is taken
// over into the object's own `ESP` and the operation answers 0 or null. All
// use is on the user-interface thread; nothing is locked.
//
// The per-user folder ($XDG_CONFIG_HOME/zorvane, see `SceGetUserDir`) takes
// the place of the Windows directory: the user profile, named by a bare file
// name in the defaults, lives there.
#pragma once

#include <functional>
#include <vector>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "kernel/subsystem.h"
#include "kernel/types.h"
#include "platform/resmodule.h"

class TArgv;
class TDbAlias;
class THelpContextObject;
class THistoryCache;
class TPathname;
class TProfile;
class TProfileMapSubSystem;
class TTemplateCache;
class TESPOptions;
class TWinHelp;
class TZrvnAddInList;

class TSystem : public virtual ESP {
public:
    // Numeric profile items that the system object reads.
    enum {
        ItemUserProfile = 0,            // file of the user profile (system profile)
        ItemCommonDir = 7,              // common directory (system profile)
        ItemAdministrator = 9,          // built-in administrator name (system profile)
        ItemESPSubSystem = 501,         // message library (user profile)
        ItemEditorSubSystem = 502,      // editor bridge (user profile)
        ItemUIResourceSubSystem = 504,  // user-interface library (user profile)
        ItemUsernameSubSystem = 505,    // user-name library (system profile)
        ItemVCSSubSystem = 506,         // version-control library (system profile)
        ItemActiveAlias = 1513          // active repository alias (user profile)
    };

    // The files that the system directory holds.
    static const char szProfileMapLibrary[];  // "liboptnames.so"
    static const char szDefaultsProfile[];    // "zrvndefs.ini"
    static const char szSystemProfile[];      // "zrvnsys.ini"
    // The default of item 9: the administrator whom every installation knows.
    static const char szDefaultAdministrator[];

    // Builds the profile chain for the system directory of `module`: the
    // folder of its file, or for the program itself (its handle,
    // platform::GetModuleHandle(nullptr), or null) the folder of the kernel
    // library, beside which the suite's programs lie. Without "zrvndefs.ini"
    // there: status ESP_CANT_FIND_FILE with its full path. A program's start-up
    // creates its system for the program's handle, so that `HInstance()`
    // names the module of the program's own resources.
    explicit TSystem(HINSTANCE module);
    TSystem(const TSystem&) = delete;
    TSystem& operator=(const TSystem&) = delete;
    // Unloads in this order: add-in list, message options, editor bridge,
    // message library, user-interface library, user-name library,
    // version-control library, template catalogue, history cache; detaches
    // the project profile; deletes the user, system and defaults profiles,
    // then the profile map; last runs the shutdown hooks.
    virtual ~TSystem();

    // Work that a higher layer leaves for the end of every system object's
    // life, so that the kernel need not know it (the code generator drops its
    // build-tag database there). Hooks run last in the destructor, in the order
    // they were added; a hook added twice runs once.
    using ShutdownHook = void (*)();
    static void AddShutdownHook(ShutdownHook hook);

    HINSTANCE HInstance() const { return hInstance; }
    TProfile* GetSystemProfile() const { return systemProfile; }
    TProfile* GetProjectProfile() const { return projectProfile; }
    TProfileMapSubSystem* GetProfileMap() const { return profileMap; }
    // The project profile when `preferProject` is set and one is set, else
    // the user profile.
    TProfile* GetUserProfile(int preferProject = 0) const;
    // Detaches the current project profile from the user profile (it is not
    // deleted) and attaches `profile` (may be null) in front of it.
    void SetProjectProfile(TProfile* profile);

    // The folder of the module's file. Status ESP_MODULE_FILE_NAME when the
    // file name cannot be read.
    int GetSystemDir(TPathname& dir);
    // Item 7 of the system profile, relative to the system directory, as a
    // full path; the system directory when the item is empty.
    int GetCommonDir(TPathname& dir);

    // The subsystem libraries. `LoadX` loads when not loaded (1 when loaded
    // afterwards); `GetX(load)` loads first when `load` is set and answers the
    // object or null; `UnloadX` deletes the object, freeing its library;
    // `SetupX` runs the library's setup.
    int LoadEditorSubSystem();
    TEditorSubSystem* GetEditorSubSystem(int load);
    void UnloadEditorSubSystem();
    int SetupEditorSubSystem();

    int LoadESPSubSystem();
    TESPSubSystem* GetESPSubSystem(int load);
    void UnloadESPSubSystem();
    int SetupESPSubSystem();

    int LoadUIResourceSubSystem();
    TUIResourceSubSystem* GetUIResourceSubSystem(int load);
    // String `id` of the user-interface library (as `TResString` loads it),
    // or `fallback` when it cannot be had. A failed load of the library only
    // costs the string: it leaves no failure in the system that was not
    // there before.
    String UIStringOr(int id, const char* fallback);
    void UnloadUIResourceSubSystem();
    int SetupUIResourceSubSystem();

    int LoadUsernameSubSystem();
    TUsernameSubSystem* GetUsernameSubSystem(int load);
    void UnloadUsernameSubSystem();
    int SetupUsernameSubSystem();

    int LoadVCSSubSystem();
    TVCSSubSystem* GetVCSSubSystem(int load);
    void UnloadVCSSubSystem();
    int SetupVCSSubSystem();

    // The user-interface library's module, loading it when needed; null when
    // it cannot be loaded.
    HINSTANCE GetUIResourceInstance();

    // Registers the message dialog (null unregisters); answers the previous.
    TESPDialog* SetESPDialog(TESPDialog* dialog);
    TESPDialog* GetESPDialog() const { return espDialog; }
    // Runs before each of the messages and questions below, dialog or not
    // (a class loop lets go of what it holds ahead there); answers the
    // previous. An empty function runs nothing.
    using TBeforeMessage = std::function<void()>;
    TBeforeMessage SetBeforeMessage(TBeforeMessage hook);
    // Without a dialog 0 (nothing shown, the options are not created); else
    // the options are refreshed and the dialog's answer is returned.
    int ErrorMsg(ESP& status);
    int WarningMsg(ESP& status);
    void InfoMsg(ESP& status);
    // Without a dialog 0; else the dialog's answer (options not refreshed).
    int InputString(const char* prompt, String& value, const char* historyName);

    // The message options, loaded on first use; with `refresh` and outside a
    // batch they are read again.
    TESPOptions* GetESPOptions(int refresh);
    int LoadESPOptions();
    void UnloadESPOptions();

    // The help engine (not owned).
    TWinHelp* HelpGetEngine() const { return helpEngine; }
    void HelpSetEngine(TWinHelp* engine) { helpEngine = engine; }
    // The user-interface library's help file object, or null.
    THelpfile* GetHelpfile();
    // The help context of an id of a map type (0: none).
    ULONG32 HelpMapContext(int type, int id, THelpfile* helpfile);
    ULONG32 HelpMapContext(THelpContextObject* object);
    int HelpDisplay(int type, int id, THelpfile* helpfile);
    int HelpDisplay(THelpContextObject* object);
    int HelpDisplayContents(const char* helpFileName);
    // Context `context` of a help file that no help map names (an editor
    // kit's own help); 0 for context 0.
    int HelpDisplayContext(const char* helpFileName, ULONG32 context);
    int HelpDisplayFinder(const char* helpFileName);
    int HelpDisplayHelpOnHelp();
    int HelpSearch(const char* keyword, THelpfile* helpfile);

    // The normalised name of the current user from the user-name library;
    // empty (with the failure recorded) when it cannot be had.
    String GetCurrentUser();
    // 1 when `user` (null or empty: the current user) is an administrator:
    // the built-in one named by item 9 of the system profile, or the one named
    // by key "Administrator" of section "System" there; letter case ignored.
    int IsZrvnAdmin(const char* user, int quiet);
    // The alias named by item 1513 of the user profile. Status
    // ESP_NO_ACTIVE_DATABASE when it is not specified correctly.
    int GetActiveDatabase(TDbAlias& alias);

    THistoryCache* GetHistoryCache();
    TArgv* GetHistory(const char* name);
    void UnloadHistoryCache();

    TTemplateCache* GetTemplateCache();
    int GetTemplateNames(TArgv& names, const char* mask);
    void UnloadTemplateCache();

    int LoadAddInList();
    TZrvnAddInList* GetAddInList(int load);
    void UnloadAddInList();

    // Idle work: saves history lists and releases idle add-ins.
    void OnIdleTime();

private:
    static std::vector<ShutdownHook>& ShutdownHooks();
    int BuildProfiles();
    TProfile* OpenProfile(const char* path, TProfile* parent);
    template <class T> int LoadSubSystem(T*& field, int item, TProfile* profile, const char* expectedName);
    template <class T> void UnloadSubSystem(T*& field);
    int SetupSubSystem(TSubSystem* subsystem, LONG32 argument);
    // Saves the engine's help file, runs `command` on `file`, restores it.
    template <class F> int WithHelpFile(const char* file, F command);
    // The same for a help file by name, given the help extension when it has
    // none (null: the engine's own file); 0 without an engine.
    template <class F> int WithNamedHelpFile(const char* helpFileName, F command);

    HINSTANCE hInstance = nullptr;
    TProfile* defaultsProfile = nullptr;
    TProfile* systemProfile = nullptr;
    TProfile* userProfile = nullptr;
    TProfile* projectProfile = nullptr;
    TProfileMapSubSystem* profileMap = nullptr;
    TEditorSubSystem* editorSubSystem = nullptr;
    TESPSubSystem* espSubSystem = nullptr;
    TUIResourceSubSystem* uiResourceSubSystem = nullptr;
    TUsernameSubSystem* usernameSubSystem = nullptr;
    TVCSSubSystem* vcsSubSystem = nullptr;
    TESPDialog* espDialog = nullptr;
    TBeforeMessage beforeMessage;
    void BeforeMessage();
    TESPOptions* espOptions = nullptr;
    TWinHelp* helpEngine = nullptr;
    TZrvnAddInList* addInList = nullptr;
    THistoryCache* historyCache = nullptr;
    TTemplateCache* templateCache = nullptr;
};

// A string loaded from a string resource into 256 bytes (longer texts are
// cut to 255). An id of 0 or more is a string of the user-interface library
// (loaded through `system` when needed; empty when it cannot be); a negative
// id is string -id of the module that `system` was created for.
class TResString : public String {
public:
    TResString(int id, TSystem* system);
    TResString(const TResString&) = default;
    TResString& operator=(const TResString&) = default;
    virtual ~TResString();
};

namespace ZrvnDbg {

// A process-wide debug counter. The instance is created on demand and
// destroyed once when the kernel library is unloaded.
class TDebugState {
public:
    static int HasInstance();
    static TDebugState* PeekInstance();
    static TDebugState* GetInstance(int create);
    // Destroys the instance when `destroy` is set; 1 when one exists afterwards.
    static int ReleaseInstance(int destroy);
    static void CollectGarbage(int);

    int CheckMemory();
    int GetCheckMemoryCount() const { return checkMemoryCount; }
    void SetCheckMemoryCount(int count) { checkMemoryCount = count; }

private:
    TDebugState() = default;
    ~TDebugState() = default;
    int checkMemoryCount = 0;
};

}  // namespace ZrvnDbg
