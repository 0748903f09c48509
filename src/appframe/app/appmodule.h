// The application object of every program of the suite.
//
// `TZorvaneModule` owns the process's one `TSystem` and runs the common
// start-up: a program runs once per user, so a second start hands its whole
// command line to the running copy over the channel of platform/channel.h
// and ends; then the system and its libraries are loaded, the build-tag
// database when the program wants it, and the file types are registered. It
// processes command lines (options, file arguments, command strings),
// starts the suite's other programs by application id and sends them command
// strings, and shows the exceptions that nobody else caught.
//
// A program that works on classes asks with `StartRepository` for the
// embedded default: a new user's first start defines the standard alias and
// a repository holding a sample class (appframe/app/firstrepository.h).
//
// Start-up shows the program's splash pictures (appframe/app/splash.h): the
// first before the system is loaded, the second, wiped in over it, after;
// the splash goes when the start-up is over. `GetAppIcon` is the program's
// own icon IDI_ZORVANE (kernel/uiimages.h), else the suite's of the
// user-interface library; start-up makes it the icon of the program's
// windows. The program's own resources are those of `m_hInstance`, for which
// the system is created.
//
// `TZorvaneApp` is the application class of the windowed programs: it adds
// the "dde" option and `CreateMainWindow`, which each program implements.
// `TGenericUtilityApp` is a ready-made one for small utilities.
//
// The channel stands in for finding windows and posting atoms: each program
// listens on the socket of its id (none for id -1 and for a program that
// allows several copies), and what reaches it there runs through
// `ProcessCmdLine`, as a command line of its own. A forwarded command line
// is one text quoted by `TArgv`, so the receiver parses back exactly the
// arguments of the second start, at any length. Requests are served from the
// making of the main window on; those that come earlier wait. A command
// string that a sender waits for ('S') and that fails answers the sender at
// once, with its status as the negative answer (`SendAppDdeCommand` fails
// with it), before the failure is shown here to this program's user: no
// caller waits for a person to close a message it did not see.
#pragma once

#include <memory>
#include <string>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "platform/icon.h"
#include "ui/winapp.h"

class CDescriptorWatch;
class TDdeCommandHandler;
class TESPDialog;
class TLibrary;
class TRecentFileList;
class TStandardToolbox;
class TSystem;
namespace platform {
class TChannelServer;
}

// The application ids of the suite's programs; -1 is this program where one
// is started, and any program of the suite where one is searched.
enum ZRVNAPPID {
    ZRVNAPP_ANY = -1,
    ZRVNAPP_COMPOSER = 0,
    ZRVNAPP_FOUNDRY = 1,
    ZRVNAPP_AFG = 2,
    ZRVNAPP_CONFIG = 3,
    ZRVNAPP_INTAKE = 4,
    ZRVNAPP_AUTOMATION = 6,
};

class TZorvaneModule : public CWinApp, public virtual ESP {
public:
    // Start flags.
    enum {
        StartMessages = 1,     // load the message library and register the message dialog
        StartHelp = 2,         // set up help with the user-interface library's help file
        StartRepository = 4,   // a new user's first start defines the standard
                               // repository (appframe/app/firstrepository.h)
        StartRegisterUser = 8  // the start registers the automation library and
                               // the zorvane: links for the user, as an installer
                               // would (appframe/filetypes/userregistration.h)
    };
    // Asks this start for the user's registration; the installed programs'
    // own mains do (a test's module does not write the user's desktop).
    void RegisterUserAtStart() { startFlags |= StartRegisterUser; }

    ~TZorvaneModule() override;
    TZorvaneModule(const TZorvaneModule&) = delete;
    TZorvaneModule& operator=(const TZorvaneModule&) = delete;

    static TZorvaneModule* GetZorvaneApp() { return pTheZorvaneModule; }

    // Runs `StdInitInstance` inside the global exception guard.
    virtual int InitZorvane();
    // Called for every argument of a command line that is not an option.
    virtual int Open(const char* argument);
    // Called for every option, without its leading '-' or '/': this one
    // knows none and fails with status 2404.
    virtual int Option(const char* option);
    // Registers the suite's file types; non-zero lets the start-up go on.
    virtual int Register();
    // The common start-up; 0 ends the program (also as a second copy).
    virtual int StdInitInstance();
    // Unregisters and deletes the message dialog, the help object and the
    // system.
    virtual void AppFreeSystem();

    // The message loop inside the global exception guard: an `ESP` that
    // escapes it is shown under "Global Exception" and gives exit code 255.
    int Run() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

    // Creates the system and loads the libraries that `flags` ask for.
    int AppGetSystem(int flags);
    void FreeZorvane();

    // Processes a command line (null: the program's own): a line beginning
    // with '[' is a command string; else every argument in turn goes to
    // `Option` ("-x", or "/x" without a further '/': an absolute path is a
    // file) or `Open`. Returns 1, or `OnDDECommand`'s result.
    int ProcessCmdLine(const char* line);
    // Runs a command string through the registered command handler; a
    // failure answers the sender that waits for it, then is shown.
    virtual int OnDDECommand(char* text);

    // The last-chance report of a failure, in a message box.
    static int HandleGlobalException(ESP& e, const char* caption, const char* text);
    // The text that report shows.
    static String GlobalExceptionText(ESP& e, const char* text);

    // Makes sure that program `id` runs, starting it by argument vector when
    // it does not ("/dde" as an argument of its own when it is started only
    // to receive commands: `showCmd` -2 and no `switchTo`), and waits until
    // it listens. Non-zero on success.
    int ExecApp(ZRVNAPPID id, int showCmd, int switchTo);
    // 1 when this start made the standard repository with its sample classes.
    int MadeStandardRepository() const { return madeStandardRepository; }
    // The program file of `id` (-1: this program) in the system directory.
    // Virtual so that a program (or a test) can place the files elsewhere.
    virtual int GetAppPath(String& path, ZRVNAPPID id, int shortForm);
    // Whether program `id` runs (-1: any program of the suite); the id found
    // goes to `found`.
    int FindZorvaneAppWindow(ZRVNAPPID id, int* found = nullptr);
    // Brings a window to the front: its modal dialog when one runs, restored
    // when minimised, activated and raised. Returns the window that was
    // active before (null for none, and for a null window).
    static CWnd* SwitchToWindow(CWnd* window);
    // Sends a command string to program `id` (-1: this program) and returns
    // once it ran it, starting the program first when needed. 0 with the
    // write-error status when nothing was delivered, the read-error status
    // when no answer came in time (the reason as diagnostic).
    int SendAppDdeCommand(ZRVNAPPID id, const char* commandString);
    // The menu commands ID_RUN_AFG to ID_RUN_INTAKE that start or switch to a
    // program.
    void OnCmdExecZorvaneApp(unsigned commandId);

    // The program's icon (owned by the module, loaded once): icon
    // IDI_ZORVANE of the program's own module, else that of the
    // user-interface library; null while neither can be had.
    HICON GetAppIcon();
    // Icon IDI_ZORVANE of `program`, else of `library` (either may be null);
    // a new icon that the caller owns, or null.
    static HICON LoadAppIcon(HINSTANCE program, HINSTANCE library);
    // The splash bitmaps that start-up shows (0: none).
    int GetSplashBitmap1() const { return splashBitmap1; }
    int GetSplashBitmap2() const { return splashBitmap2; }

    TSystem* GetSystem() const { return system; }
    // Lends the module a system made elsewhere (a test's, a host's): the
    // module neither loads libraries into it nor deletes it. Null forgets it.
    void UseSystem(TSystem* borrowed);
    // The toolbox, made on first use (`CreateStandardToolbox`) and deleted
    // by `FreeStandardToolbox` or before the system goes.
    TStandardToolbox* GetStandardToolbox();
    void FreeStandardToolbox();
    // The recent-file list (null: the program has none). Installing one reads
    // it from the user profile; the module writes it back when it frees the
    // system.
    TRecentFileList* GetRecentFileList() const { return recentFiles.get(); }
    int InstallRecentFileList(std::unique_ptr<TRecentFileList> list);
    // Entry `index` of the list; the caller keeps the index in range.
    const String& GetRecentFile(int index) const;
    // Non-zero when there is a list with a non-empty entry `index`.
    int HaveRecentFile(int index) const;
    virtual void AddToRecentFileList(const char* name);
    // The show state of the main window at start (-1: the default).
    int GetInitialShowState() const { return initialShowState; }
    void SetInitialShowState(int state) { initialShowState = state; }
    ZRVNAPPID GetAppId() const { return appId; }
    TDdeCommandHandler* GetCommandHandler() const { return commandHandler; }
    void SetCommandHandler(TDdeCommandHandler* handler) { commandHandler = handler; }
    // The time a request to another program may take, in milliseconds.
    void SetChannelTimeout(int ms) { channelTimeoutMs = ms; }

protected:
    TZorvaneModule();
    // Begins serving the requests of the channel taken; once the start-up
    // is over, before the main window is made.
    void ServeChannel();
    // Marks a first start that this start did as over.
    void FirstStartOver();
    // Makes the toolbox; a program (or a test) may make its own kind.
    virtual TStandardToolbox* CreateStandardToolbox();
    // Choose the first (before the system is loaded) or second splash bitmap:
    // `idManyColours` for a display of more than 254 colours when it is not
    // 0, else `id`.
    void SetSplashBitmap1(int id, int idManyColours);
    void SetSplashBitmap2(int id, int idManyColours);

    // Everything a program sets in its constructor.
    unsigned startFlags = StartMessages | StartHelp;
    TDdeCommandHandler* commandHandler = nullptr;  // not owned
    ZRVNAPPID appId = ZRVNAPP_ANY;
    int severalInstances = 0;
    int forwardCmdLine = 0;
    // The file arguments name files (not class references): they are made
    // full paths from the folder the program was started in.
    int fileArgumentsArePaths = 0;
    int loadBuildTags = 0;
    int splashBitmap1 = 0;
    int splashBitmap2 = 0;
    int madeStandardRepository = 0;
    // This start made or completed the standard repository: its normal end
    // marks the first start over (appframe/app/firstrepository.h).
    int firstStartUnfinished = 0;
    // The start-up got to its end (the main window was made).
    int startUpOver = 0;

private:
    static TZorvaneModule* pTheZorvaneModule;

    int AppGetSystemFailure();
    int AppGetSystemFailed();
    int SetUpHelp();
    int LoadBuildTagDatabase();
    // Takes this program's socket; 0 when another copy runs (after handing
    // it the command line when the program forwards it).
    int TakeChannel();
    void ForwardCmdLine();
    // Asks program `id`, which runs, to come to the front.
    void RequestSwitch(int id);
    std::string OwnCmdLine() const;
    int RunReceived(char kind, const std::string& text);
    std::string SocketOf(int id) const;
    // Lets the editor bridge hand the files this program asks to edit to
    // the class composer, the program that hosts the editor kit
    // (appframe/app/editorfallback.cpp); the bridge stays loaded while the
    // fallback is registered.
    void KeepEditorFallback();
    void DropEditorFallback();

    TSystem* system = nullptr;
    int systemBorrowed = 0;
    HICON appIcon = nullptr;
    TStandardToolbox* toolbox = nullptr;
    std::unique_ptr<TRecentFileList> recentFiles;
    int initialShowState = -1;
    TESPDialog* espDialog = nullptr;
    std::unique_ptr<platform::TChannelServer> channel;
    std::unique_ptr<CDescriptorWatch> channelWatch;
    int channelTimeoutMs = 30000;
    std::unique_ptr<TLibrary> editorBridge;
};

// The application class of the windowed programs.
class TZorvaneApp : public TZorvaneModule {
public:
    BOOL InitInstance() override;
    // Start-up, then `CreateMainWindow`, inside the global exception guard.
    int InitZorvane() override;
    // Accepts "dde" (exactly); the rest goes to the module.
    int Option(const char* option) override;
    // Runs the command string, then clears the dde flag.
    int OnDDECommand(char* text) override;
    int GetOptDde() const { return optDde; }
    void SetOptDde(int on) { optDde = on; }

    // Creates the program's main window; 0 ends the program.
    virtual int CreateMainWindow() = 0;

private:
    int optDde = 0;
};

// A ready-made application class for small utilities: no libraries beyond
// the system's, several copies allowed, nothing registered.
class TGenericUtilityApp : public TZorvaneApp {
public:
    TGenericUtilityApp();
    int Register() override { return 1; }
};

// The message dialog that start-up registers with the system: a new
// `TZorvaneESPDialog` (appframe/dialogs/espdialog.h), owned by the caller.
TESPDialog* CreateZorvaneESPDialog(TSystem* system);
