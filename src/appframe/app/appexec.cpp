// Starting, finding and driving the suite's programs over the channel.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "appframe/app/appmodule.h"
#include "kernel/echotext.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/channel.h"
#include "platform/spawn.h"
#include "platform/uiids.h"
#include "ui/wnd.h"

namespace {

struct TProgramRow {
    int id;
    int stringId;  // the program file's name in the user-interface library
};

// ZRVNAPP_AUTOMATION has no row here although kSearchedIds holds it: such a program can be found
// while it runs, but GetAppPath fails for it, so ExecApp cannot start it.
const TProgramRow kPrograms[] = {
    {ZRVNAPP_COMPOSER, 91},
    {ZRVNAPP_FOUNDRY, 92},
    {ZRVNAPP_AFG, 90},
    {ZRVNAPP_CONFIG, 93},
    {ZRVNAPP_INTAKE, 94},
};

// The ids that a search for any program asks, in turn.
const int kSearchedIds[] = {
    ZRVNAPP_COMPOSER, ZRVNAPP_FOUNDRY, ZRVNAPP_AFG, ZRVNAPP_CONFIG, ZRVNAPP_INTAKE, ZRVNAPP_AUTOMATION};

struct TMenuRow {
    unsigned commandId;
    ZRVNAPPID id;
};

const TMenuRow kMenuCommands[] = {
    {ID_RUN_AFG, ZRVNAPP_AFG},
    {ID_RUN_COMPOSER, ZRVNAPP_COMPOSER},
    {ID_RUN_FOUNDRY, ZRVNAPP_FOUNDRY},
    {ID_RUN_CONFIG, ZRVNAPP_CONFIG},
    {ID_RUN_INTAKE, ZRVNAPP_INTAKE},
};

// A connection that opens is the whole test. Nothing is sent, and the descriptor is closed at
// once.
bool IsListening(const std::string& socketPath)
{
    int fd = platform::ChannelConnect(socketPath);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The program names of the library carry the Windows extension.
void DropExe(String& name)
{
    // The name must be longer than the extension, so a bare ".exe" stays as it is. "tool.exe" has
    // 8 characters and keeps the first 4. The comparison is case-sensitive.
    int length = name.Length();
    if (length > 4 && std::strcmp(name.c_str() + length - 4, ".exe") == 0)
        name.Left(static_cast<unsigned>(length - 4));
}

}  // namespace

// Looks for a listening socket, not for a window. With ZRVNAPP_ANY the first listener in the order
// of kSearchedIds wins. `found` is written only when the result is 1, so a caller must not read it
// after a 0.
int TZorvaneModule::FindZorvaneAppWindow(ZRVNAPPID id, int* found)
{
    std::string folder = platform::ChannelFolder();
    if (folder.empty())
        return 0;
    for (int candidate : kSearchedIds) {
        if (id != ZRVNAPP_ANY && candidate != id)
            continue;
        if (IsListening(platform::ChannelSocketPath(folder, candidate))) {
            if (found != nullptr)
                *found = candidate;
            return 1;
        }
    }
    return 0;
}

// Activates the last active popup rather than the window itself, so a dialog open over the window
// gets the focus. Returns the window that SetActiveWindow reports as active before, or null when
// there is no window to switch to.
CWnd* TZorvaneModule::SwitchToWindow(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return nullptr;
    CWnd* popup = window->GetLastActivePopup();
    if (popup->IsIconic())
        popup->ShowWindow(SW_RESTORE);
    CWnd* before = popup->SetActiveWindow();
    popup->SetForegroundWindow();
    return before;
}

// A failed switch goes to stderr only, so ExecApp still counts the running program as reached.
void TZorvaneModule::RequestSwitch(int id)
{
    platform::TChannelResult r =
        platform::ChannelRequest(SocketOf(id), platform::kChannelSwitch, std::string(), channelTimeoutMs, nullptr);
    if (r != platform::TChannelResult::Ok)
        std::fprintf(stderr, "zorvane: program %d not brought to the front: %s\n", id, platform::ChannelResultText(r));
}

// Joins the system directory and the name from the user-interface library: "/opt/suite" and
// "tool.exe" give "/opt/suite/tool". ZRVNAPP_ANY stands for this program's own id. `path` is
// assigned only once a name is known, so a failure leaves it unchanged.
int TZorvaneModule::GetAppPath(String& path, ZRVNAPPID id, int)
{
    TPathname dir;
    if (system == nullptr || !system->GetSystemDir(dir))
        return system != nullptr ? TheFailure(*system) : Fail(ESP_INTERNAL_ERROR, "TZorvaneApp::GetAppPath()");
    if (id == ZRVNAPP_ANY)
        id = appId;
    for (const TProgramRow& row : kPrograms) {
        if (row.id != id)
            continue;
        String name = system->UIStringOr(row.stringId, "");
        DropExe(name);
        // An empty name ends in the same internal error as an id without a row.
        if (name.Length() == 0)
            break;
        path = dir.Path();
        if (path.Length() == 0 || path.Char(path.Length() - 1) != '/')
            path += '/';
        path += name;
        return 1;
    }
    return Fail(ESP_INTERNAL_ERROR, "TZorvaneApp::GetAppPath()");
}

// Succeeds once the program listens on its channel, not merely once it has been spawned, so a
// caller can send to it straight away. Its own id and ZRVNAPP_ANY succeed without doing anything.
int TZorvaneModule::ExecApp(ZRVNAPPID id, int showCmd, int switchTo)
{
    if (id == appId || id == ZRVNAPP_ANY)
        return 1;
    // Without the user's own channel folder no program can be reached.
    std::string why;
    if (platform::ChannelFolder(&why).empty())
        return Fail(ESP_WRITE_ERROR, why.c_str());
    // For a program that already runs, showCmd plays no part; switchTo alone decides whether it
    // comes to the front.
    if (FindZorvaneAppWindow(id)) {
        if (switchTo)
            RequestSwitch(id);
        return 1;
    }
    String path;
    if (!GetAppPath(path, id, 0))
        return 0;
    // The array borrows the characters of `path`, which must stay unchanged until the spawn has
    // returned.
    std::vector<const char*> argv = {path.c_str()};
    // Only the pair that SendAppDdeCommand passes (-2 and 0) adds the option, which
    // TZorvaneApp::Option answers by opening the main window minimised.
    if (showCmd == -2 && !switchTo)
        argv.push_back("/dde");
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = platform::SpawnProcess(path.c_str(), argv.data(), nullptr, platform::TSpawnStdio(), pid);
    if (rc != 0)
        return Fail(ESP_CANT_EXECUTE_CHILD, path.c_str());
    // Waking on the child's end as well, so a program that cannot start
    // does not hold the caller up to the time limit.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool listening = platform::ChannelWaitForListener(SocketOf(id), pidfd, channelTimeoutMs);
    if (pidfd >= 0)
        ::close(pidfd);
    // Done before the result is tested, so the child is reaped whether or not it came to listen.
    platform::ReapInBackground(pid);
    if (!listening) {
        String diagnostic(path);
        diagnostic << ": the program ended or did not listen in time";
        return Fail(ESP_CANT_EXECUTE_CHILD, diagnostic.c_str());
    }
    return 1;
}

// Starts the program first if it is not running. A null string is sent as an empty one. For this
// program's own id the string runs in-process and the result is 1 whatever came of it.
int TZorvaneModule::SendAppDdeCommand(ZRVNAPPID id, const char* commandString)
{
    if (!ExecApp(id, -2, 0))
        return 0;
    std::string text = commandString != nullptr ? commandString : "";
    if (id == appId || id == ZRVNAPP_ANY) {
        ProcessCmdLine(text.c_str());
        return 1;
    }
    int answer = 0;
    platform::TChannelResult r =
        platform::ChannelRequest(SocketOf(id), platform::kChannelSend, text, channelTimeoutMs, channel.get(), &answer);
    String diagnostic(platform::ChannelResultText(r));
    switch (r) {
    case platform::TChannelResult::Ok:
        // A positive answer is success and a negative one is a negated status: -12 becomes status
        // 12, the reverse of what OnDDECommand sends. Zero carries no status and becomes the
        // general failure.
        if (answer > 0)
            return 1;
        // The program refused the string and answered its status at once.
        return Fail(answer < 0 ? -answer : ESP_GENERAL_FAILURE, SceEchoText(text).c_str());
    case platform::TChannelResult::TimedOut:
        return Fail(ESP_READ_ERROR, diagnostic.c_str());
    default:
        return Fail(ESP_WRITE_ERROR, diagnostic.c_str());
    }
}

// Passing 1 for switchTo brings a running program forward and keeps "/dde" away from a new one. A
// command without a row does nothing.
void TZorvaneModule::OnCmdExecZorvaneApp(unsigned commandId)
{
    for (const TMenuRow& row : kMenuCommands) {
        if (row.commandId != commandId)
            continue;
        if (!ExecApp(row.id, 1, 1) && system != nullptr)
            system->ErrorMsg(*this);
        return;
    }
}
