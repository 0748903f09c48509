/*
 * Carries a program of the suite from start-up to exit: it takes the command channel, builds the
 * TSystem, runs the command strings that arrive and frees it all at the end. StdInitInstance takes
 * the channel before it loads the system, so a second start can pass its command line to the
 * running program and stop early. Text from the channel and the program's own command line meet in
 * ProcessCmdLine, which gives bracketed text to the command handler and the rest to Option and
 * Open. The shared state is `system`, either owned or borrowed through UseSystem; the toolbox goes
 * before it is released.
 */
#include "appframe/app/appmodule.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "appframe/app/cmdline.h"
#include "appframe/app/ddecommand.h"
#include "appframe/app/firstrepository.h"
#include "appframe/app/splash.h"
#include "appframe/app/toolbox.h"
#include "appframe/dialogs/buildtagdialogs.h"
#include "appframe/dialogs/captureresults.h"
#include "appframe/filetypes/regutility.h"
#include "appframe/filetypes/userregistration.h"
#include "appframe/frame/recentfiles.h"
#include "kernel/ascii.h"
#include "kernel/help.h"
#include "kernel/helpfile.h"
#include "kernel/literals.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/uiimages.h"
#include "kernel/vectors.h"
#include "model/buildtagdb.h"
#include "platform/channel.h"
#include "platform/resmodule.h"
#include "ui/fdwatch.h"
#include "ui/msgbox.h"
#include "ui/splash.h"

TZorvaneModule* TZorvaneModule::pTheZorvaneModule = nullptr;

namespace {

const char kGlobalException[] = "Global Exception";

// The status text of the last-chance report.
String StatusText(int status)
{
    // A status without a case is shown as a number, such as "*Unknown Exception (ESP Status = 999
    // dec)".
    switch (status) {
    case ESP_CANT_FIND_FILE:
        return "Can't find file";
    case ESP_PRECONDITION_FAILURE:
        return "*Precondition Failure";
    case ESP_CHECK_FAILURE:
        return "*Check Failure";
    case ESP_LOGIC_FAILURE:
        return "*Logic Failure";
    default: {
        String text("*Unknown Exception (ESP Status = ");
        text << status << " dec)";
        return text;
    }
    }
}

bool HasText(const char* text)
{
    return text != nullptr && text[0] != '\0';
}

}  // namespace

TZorvaneModule::TZorvaneModule()
{
    pTheZorvaneModule = this;
}

TZorvaneModule::~TZorvaneModule()
{
    // The watch goes first because its callback uses the channel. ExitInstance may already have
    // done this and freed the system; the pointers are null by then, so the repeated steps find
    // nothing to free.
    channelWatch.reset();
    channel.reset();
    FreeZorvane();
    platform::DestroyIcon(appIcon);
    // A module constructed later has taken the pointer over, and its registration must survive the
    // end of this one.
    if (pTheZorvaneModule == this)
        pTheZorvaneModule = nullptr;
}

int TZorvaneModule::InitZorvane()
{
    int result = 0;
    try {
        result = StdInitInstance();
        if (result)
            ServeChannel();
        // ExitInstance reads this flag to decide whether a first start may be marked as over; an
        // exception in the start-up leaves it unset.
        startUpOver = result;
    } catch (ESP& e) {
        HandleGlobalException(e, kGlobalException, nullptr);
    }
    // Reached after a caught exception too, so the splash goes on success and failure alike.
    SplashDestroy();
    return result;
}

int TZorvaneModule::Open(const char*)
{
    return 1;
}

// The base class knows no options: whatever reaches it is reported as invalid. A derived class
// handles its own options and passes the others on, as TZorvaneApp does.
int TZorvaneModule::Option(const char* option)
{
    Fail(ESP_INVALID_OPTION, option);
    if (system != nullptr)
        system->ErrorMsg(*this);
    return 0;
}

int TZorvaneModule::Register()
{
    // A registration that failed has been reported; the program starts all
    // the same.
    TZorvaneRegUtility utility(system);
    utility.Register();
    ESP registered;
    if ((startFlags & StartRegisterUser) && system != nullptr && !RegisterSuiteForUser(*system, registered))
        system->ErrorMsg(registered);
    return 1;
}

int TZorvaneModule::StdInitInstance()
{
    // Before anything changes the current directory.
    if (fileArgumentsArePaths)
        AnchorFileWords(m_arguments);
    // The file words have to be anchored by now, because TakeChannel may forward m_arguments to a
    // program with another current directory. A 0 means that program has been asked to take over,
    // and this one ends before loading a system.
    if (!severalInstances && !TakeChannel())
        return 0;
    if (splashBitmap1 != 0)
        SplashSetBitmap(splashBitmap1);
    if (!AppGetSystem(static_cast<int>(startFlags)))
        return 0;
    KeepEditorFallback();
    if (splashBitmap2 != 0)
        SplashSetBitmap(splashBitmap2);
    if (loadBuildTags && !LoadBuildTagDatabase())
        return 0;
    // A capture run inside the program asks and reports through its dialogs.
    static TCaptureUIWithDialogs captureUI;
    // A capture interface that is already installed is kept. The static object outlives the
    // module, so the registered pointer stays valid after this function returns.
    if (TCaptureUI::GetInstance() == nullptr)
        TCaptureUI::SetInstance(&captureUI);
    // Never stops the start-up: a failure has been shown.
    if (startFlags & StartRepository)
        madeStandardRepository = ProvideStandardRepository(*system, *GetStandardToolbox(), &firstStartUnfinished);
    return Register();
}

void TZorvaneModule::FirstStartOver()
{
    // Needs the system, so ExitInstance calls this before FreeZorvane. Clearing the flag makes
    // later calls do nothing.
    if (firstStartUnfinished && system != nullptr)
        MarkFirstStartOver(*system);
    firstStartUnfinished = 0;
}

// Returns 1 when the start-up should go on, with or without a channel, and 0 only when another
// instance holds the id. ZRVNAPP_ANY names no single program and so gets no channel.
int TZorvaneModule::TakeChannel()
{
    if (appId == ZRVNAPP_ANY)
        return 1;
    channel = std::make_unique<platform::TChannelServer>();
    platform::TChannelResult r = channel->Open(appId);
    // The unused server object is dropped before the running instance is asked to come forward.
    // The command line follows only if forwardCmdLine is set.
    if (r == platform::TChannelResult::Running) {
        channel.reset();
        RequestSwitch(appId);
        if (forwardCmdLine)
            ForwardCmdLine();
        return 0;
    }
    if (r != platform::TChannelResult::Ok) {
        // The program still runs; it only cannot be reached by the others.
        std::fprintf(stderr, "zorvane: no command channel: %s\n", platform::ChannelResultText(r));
        channel.reset();
        return 1;
    }
    channel->SetHandler([this](char kind, const std::string& text) { return RunReceived(kind, text); });
    return 1;
}

// Requests wait in the socket's queue until the start-up has loaded the
// system (and, on a first start, made the repository): a command line handed
// over earlier would find no window to open its items in.
void TZorvaneModule::ServeChannel()
{
    // Without a channel, or with a watch already in place, there is nothing to do, so repeated
    // calls do not watch the descriptor twice.
    if (!channel || channelWatch)
        return;
    channelWatch = std::make_unique<CDescriptorWatch>(channel->Descriptor(), [this]() {
        if (channel)
            channel->Serve();
    });
}

// The whole command line in one text that `TArgv::Parse` reads back into the
// same arguments, posted without waiting.
void TZorvaneModule::ForwardCmdLine()
{
    // Trimming serves only the test for an empty line; the line is sent untrimmed. A failure here
    // is printed and does not change TakeChannel's result, so this program still ends.
    std::string line = OwnCmdLine();
    String trimmed(line.c_str());
    trimmed.Trim(TrimBoth);
    if (trimmed.Length() == 0)
        return;
    platform::TChannelResult r =
        platform::ChannelRequest(SocketOf(appId), platform::kChannelPost, line, channelTimeoutMs, nullptr);
    if (r != platform::TChannelResult::Ok)
        std::fprintf(stderr, "zorvane: command line not handed over: %s\n", platform::ChannelResultText(r));
}

std::string TZorvaneModule::OwnCmdLine() const
{
    TArgv args;
    for (const std::string& argument : m_arguments)
        args.Add(argument.c_str());
    String line;
    args.Unparse(line);
    return line.c_str();
}

// Any kind other than a switch is run as a command line. The text is never null here, so an empty
// message returns 1 and does not make ProcessCmdLine fall back on this program's own arguments.
int TZorvaneModule::RunReceived(char kind, const std::string& text)
{
    if (kind == platform::kChannelSwitch) {
        SwitchToWindow(m_pMainWnd);
        return 1;
    }
    return ProcessCmdLine(text.c_str());
}

// Without a channel folder the path is empty, and callers hand it on as it is.
std::string TZorvaneModule::SocketOf(int id) const
{
    std::string folder = platform::ChannelFolder();
    return folder.empty() ? std::string() : platform::ChannelSocketPath(folder, id);
}

// Replaces the system by one that the lender keeps owning and that must stay alive while the
// module uses it. An owned system is freed first; an earlier borrowed one is merely let go. The
// toolbox is dropped in both cases, and the next GetStandardToolbox builds a new one. Null leaves
// the module without a system.
void TZorvaneModule::UseSystem(TSystem* borrowed)
{
    FreeStandardToolbox();
    if (!systemBorrowed)
        AppFreeSystem();
    system = borrowed;
    systemBorrowed = borrowed != nullptr;
}

void TZorvaneModule::SetSplashBitmap1(int id, int idManyColours)
{
    splashBitmap1 = SplashChooseBitmap(AfxGetScreenColours(), id, idManyColours);
}

void TZorvaneModule::SetSplashBitmap2(int id, int idManyColours)
{
    splashBitmap2 = SplashChooseBitmap(AfxGetScreenColours(), id, idManyColours);
}

// The program's own icon comes before the library's; the result is null when neither has one.
HICON TZorvaneModule::LoadAppIcon(HINSTANCE program, HINSTANCE library)
{
    HICON icon = program != nullptr ? platform::LoadIcon(program, IDI_ZORVANE) : nullptr;
    if (icon == nullptr && library != nullptr)
        icon = platform::LoadIcon(library, IDI_ZORVANE);
    return icon;
}

HICON TZorvaneModule::GetAppIcon()
{
    // Only an icon that was found is kept. A call made before the library is loaded may give null,
    // and a later one tries again. The destructor destroys the icon.
    if (appIcon == nullptr)
        appIcon = LoadAppIcon(m_hInstance, system != nullptr ? system->GetUIResourceInstance() : nullptr);
    return appIcon;
}

TStandardToolbox* TZorvaneModule::CreateStandardToolbox()
{
    return new TStandardToolbox(this);
}

TStandardToolbox* TZorvaneModule::GetStandardToolbox()
{
    // Built on first use through CreateStandardToolbox. The module owns the result and deletes it,
    // so callers must not keep the pointer across UseSystem or AppFreeSystem.
    if (toolbox == nullptr)
        toolbox = CreateStandardToolbox();
    return toolbox;
}

void TZorvaneModule::FreeStandardToolbox()
{
    delete toolbox;
    toolbox = nullptr;
}

void TZorvaneModule::AppFreeSystem()
{
    FreeStandardToolbox();
    // A borrowed system is only forgotten: its message dialog and help engine belong to the lender
    // and stay in place.
    if (systemBorrowed) {
        system = nullptr;
        systemBorrowed = 0;
        return;
    }
    if (system != nullptr) {
        // The system lets go of the dialog and the help engine before they are deleted, so its own
        // destructor cannot meet a dangling pointer. The engine is fetched before the null is set,
        // as the module keeps no other pointer to it.
        system->SetESPDialog(nullptr);
        TWinHelp* help = system->HelpGetEngine();
        system->HelpSetEngine(nullptr);
        delete help;
    }
    delete espDialog;
    espDialog = nullptr;
    delete system;
    system = nullptr;
}

void TZorvaneModule::FreeZorvane()
{
    // The list is written to the user profile, which is reached through the system, so this must
    // come before AppFreeSystem. A write that fails is reported and the shutdown goes on.
    if (recentFiles && system != nullptr && !recentFiles->WriteList(system->GetUserProfile(0)))
        system->ErrorMsg(*system->GetUserProfile(0));
    recentFiles.reset();
    DropEditorFallback();
    AppFreeSystem();
}

// The list stays installed even when reading it fails; the caller gets the profile's status. With
// no list or no system there is nothing to read, which counts as success.
int TZorvaneModule::InstallRecentFileList(std::unique_ptr<TRecentFileList> list)
{
    recentFiles = std::move(list);
    if (!recentFiles || system == nullptr)
        return 1;
    TProfile* user = system->GetUserProfile(0);
    if (recentFiles->ReadList(user))
        return 1;
    return TheFailure(*user);
}

// Callers must have had a yes from HaveRecentFile for the same index: neither the list nor the
// range is tested here.
const String& TZorvaneModule::GetRecentFile(int index) const
{
    return (*recentFiles)[index];
}

int TZorvaneModule::HaveRecentFile(int index) const
{
    return recentFiles && index >= 0 && index < recentFiles->GetSize() && (*recentFiles)[index].Length() > 0;
}

void TZorvaneModule::AddToRecentFileList(const char* name)
{
    if (recentFiles)
        recentFiles->Add(name);
}

int TZorvaneModule::ExitInstance()
{
    // Only a first start that ends as it should is over: one killed on the
    // way, however far it got, leaves it to the next start to show the
    // sample again.
    if (startUpOver)
        FirstStartOver();
    // Comes after FirstStartOver, which still needs the system, and before the channel closes.
    FreeZorvane();
    channelWatch.reset();
    channel.reset();
    return CWinApp::ExitInstance();
}

// An ESP that escapes a message handler ends the loop for good: it is reported and the exit code
// becomes 255.
int TZorvaneModule::Run()
{
    try {
        return RunMessageLoop();
    } catch (ESP& e) {
        HandleGlobalException(e, kGlobalException, nullptr);
        return 255;
    }
}

BOOL TZorvaneModule::OnIdle(LONG count)
{
    // The system gets its idle time only once the base class has no more idle work. FALSE then
    // stops the idle calls until messages arrive again.
    if (CWinApp::OnIdle(count))
        return TRUE;
    if (system != nullptr)
        system->OnIdleTime();
    return FALSE;
}

// Builds the system in stages, with two ways to fail. Until the user-interface library is loaded,
// AppGetSystemFailure reports in a plain message box; after that AppGetSystemFailed uses the
// system's own messages. Both free the half-built system and return 0.
int TZorvaneModule::AppGetSystem(int flags)
{
    system = new TSystem(m_hInstance);
    if (system->Error())
        return AppGetSystemFailure();
    if (flags & StartMessages) {
        if (!system->LoadESPSubSystem())
            return AppGetSystemFailure();
        espDialog = CreateZorvaneESPDialog(system);
        if (espDialog != nullptr)
            system->SetESPDialog(espDialog);
    }
    if (!system->LoadUIResourceSubSystem())
        return AppGetSystemFailure();
    // Every dialog, menu, string and bitmap of a program comes from there.
    platform::SetResourceModule(system->GetUIResourceInstance());
    // Must follow the loading of the library, which GetAppIcon falls back on when the program has
    // no icon of its own.
    AfxSetAppIcon(GetAppIcon());
    if ((flags & StartHelp) && !SetUpHelp())
        return AppGetSystemFailed();
    if (!system->LoadUsernameSubSystem())
        return AppGetSystemFailed();
    return 1;
}

// Help shows the user-interface library's help file.
int TZorvaneModule::SetUpHelp()
{
    THelpfile* helpfile = system->GetHelpfile();
    if (system->Error())
        return 0;
    // Without a help file and without an error the engine is installed all the same, only with no
    // file set. AppFreeSystem deletes it.
    auto* help = new TWinHelp();
    if (helpfile != nullptr)
        help->HelpFile(helpfile->GetHelpfileName());
    system->HelpSetEngine(help);
    return 1;
}

int TZorvaneModule::AppGetSystemFailed()
{
    SplashDestroy();
    system->ErrorMsg(*system);
    AppFreeSystem();
    return 0;
}

int TZorvaneModule::AppGetSystemFailure()
{
    // The splash goes first so that it does not cover the message. The status is copied into `e`
    // and shown before the system that holds it is freed.
    SplashDestroy();
    ESP e;
    e.TheFailure(*system);
    HandleGlobalException(e, "Zorvane Startup Failure", "Can't start Zorvane system; check configuration.");
    AppFreeSystem();
    return 0;
}

int TZorvaneModule::LoadBuildTagDatabase()
{
    auto* database = new TBuildTagDatabaseWithUI(system);
    // A database that fails to load is deleted here and never becomes the instance; the 0 ends the
    // start-up.
    if (!database->LoadBuildTagData(1)) {
        delete database;
        return 0;
    }
    TBuildTagDatabase::SetInstance(database, 1);
    return 1;
}

// Leaves out the parts that are null or empty. With text "A", local message "B", status
// ESP_CANT_FIND_FILE and diagnostic "x.c" the result is "A", a line break, then "B: Can't find
// file: x.c".
String TZorvaneModule::GlobalExceptionText(ESP& e, const char* text)
{
    String message;
    if (HasText(text))
        message << text << "\r\n";
    if (HasText(e.LocMsg()))
        message << e.LocMsg() << ": ";
    message << StatusText(e.Status());
    if (HasText(e.DiagMsg()))
        message << ": " << e.DiagMsg();
    return message;
}

// Uses a message box and not the system's ErrorMsg, so it works when there is no system yet.
int TZorvaneModule::HandleGlobalException(ESP& e, const char* caption, const char* text)
{
    return AfxMessageBox(GlobalExceptionText(e, text).c_str(), MB_OK | MB_ICONERROR, nullptr, caption);
}

// A null line means this program's own arguments, while an empty one means nothing to do. Blanks
// are trimmed before the bracket test, so "  [x]" is still a command string. For options and files
// the result is 1 even if one of them was refused, since their results are dropped.
int TZorvaneModule::ProcessCmdLine(const char* line)
{
    SplashDestroy();
    String text(line != nullptr ? String(line) : String(OwnCmdLine().c_str()));
    text.Trim(TrimBoth);
    if (text.Length() == 0)
        return 1;
    if (text.Char(0) == '[')
        return OnDDECommand(text.C_Str());
    DispatchCommandLine(
        text.c_str(), [this](const char* option) { Option(option); }, [this](const char* file) { Open(file); });
    return 1;
}

// Without a handler the string counts as accepted though nothing ran. Otherwise 1 means it ran.
int TZorvaneModule::OnDDECommand(char* text)
{
    if (commandHandler == nullptr)
        return 1;
    if (commandHandler->ExecDdeCommand(text))
        return 1;
    // A handler that went while the string ran has taken itself off.
    if (commandHandler == nullptr)
        return 0;
    // A sender that waits learns the status before the message waits for
    // this program's user.
    if (channel)
        channel->AnswerNow(commandHandler->Status() > 0 ? -commandHandler->Status() : -ESP_GENERAL_FAILURE);
    // By now a waiting sender has its answer, the status negated: status 12 went out as -12.
    return system != nullptr ? system->ErrorMsg(*commandHandler) : 0;
}

BOOL TZorvaneApp::InitInstance()
{
    return CWinApp::InitInstance() && InitZorvane() ? TRUE : FALSE;
}

int TZorvaneApp::InitZorvane()
{
    int result = 0;
    try {
        if (StdInitInstance()) {
            // The windows that CreateMainWindow opens (a wizard, a dialog
            // the program ends with) serve the other programs.
            ServeChannel();
            // A program whose whole work is done inside CreateMainWindow returns 0 from it:
            // InitInstance then gives FALSE, and startUpOver stays unset.
            result = CreateMainWindow() ? 1 : 0;
            startUpOver = result;
        }
    } catch (ESP& e) {
        HandleGlobalException(e, kGlobalException, nullptr);
    }
    SplashDestroy();
    return result;
}

int TZorvaneApp::Option(const char* option)
{
    if (std::strcmp(option, "dde") == 0) {
        // Started to receive commands: the main window opens minimised.
        optDde = 1;
        SetInitialShowState(SW_SHOWMINIMIZED);
        return 1;
    }
    return TZorvaneModule::Option(option);
}

int TZorvaneApp::OnDDECommand(char* text)
{
    // The flag lasts only until the first command string has been handled, whether or not that
    // string succeeded.
    int result = TZorvaneModule::OnDDECommand(text);
    optDde = 0;
    return result;
}

TGenericUtilityApp::TGenericUtilityApp()
{
    // With no flags AppGetSystem skips the messages and help, and StdInitInstance makes no
    // repository. Because several instances may run, TakeChannel is never called from
    // StdInitInstance, so the id is set but no channel is opened there.
    startFlags = 0;
    appId = ZRVNAPP_AUTOMATION;
    severalInstances = 1;
}
