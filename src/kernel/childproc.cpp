// Child processes and the process-wide input helpers.
#include "kernel/childproc.h"

#include "kernel/ascii.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "kernel/pathname.h"
#include "kernel/vectors.h"

namespace {

// Backslashes are ordinary characters in command lines (no escapes).
constexpr int kArgvNoEscape = 16;

// Process-wide overrides for the key queries below: Yes or No fixes the answer, Prompt asks the
// keyboard. They are atomic so that one thread may set them while another reads.
std::atomic<int> ctrlMode{Prompt};
std::atomic<int> shiftMode{Prompt};

// The system directory, where the suite's own programs sit beside the kernel
// library.
std::string SystemDir()
{
    // An empty result means the directory is not known; FindProgram then goes straight to PATH.
    TPathname dir;
    return SceGetSystemDir(dir) ? std::string(dir.Path()) : std::string();
}

// Looks for one spelling of a program name. A name with a `/` is a path and is
// not searched; a bare name is looked for in the system directory, then on PATH.
bool FindProgram(const std::string& name, std::string& hit)
{
    if (name.empty() || name.size() > platform::kMaxProgramPath)
        return false;
    if (name.find('/') != std::string::npos) {
        std::string path = name;
        // A relative path is made absolute, so the hit still names the same file when Launch gives
        // the child another working directory: "bin/run" in "/home/u" becomes "/home/u/bin/run".
        if (path[0] != '/') {
            std::string cwd = platform::CurrentDir();
            if (cwd.empty())
                return false;
            path = cwd + "/" + path;
        }
        if (!platform::IsProgramFile(path))
            return false;
        hit = path;
        return true;
    }
    std::string systemDir = SystemDir();
    if (!systemDir.empty() && platform::FindProgramIn(systemDir, name, hit))
        return true;
    return platform::FindProgramOnPath(name, hit);
}

bool EndsWithExe(const std::string& name)
{
    // Some name must remain once the extension is cut off, so neither ".exe" nor "dir/.exe"
    // counts, while "a.exe" does.
    if (name.size() <= 4)
        return false;
    return SceAsciiCompareNoCase(name.c_str() + name.size() - 4, ".exe") == 0 && name[name.size() - 5] != '/';
}

struct TEnumChildData {
    HWND owner;
    int enable;
};

int KeyDown(int virtualKey, const std::atomic<int>& mode)
{
    switch (mode.load()) {
    case Yes:
        return 1;
    case No:
        return 0;
    default:
        return platform::IsKeyDown(virtualKey);
    }
}

// `answer` carries the result from call to call. Once it is Yes or No it is returned as it stands,
// even if the key or the mode has changed since; otherwise the mode decides, then the keyboard,
// and the outcome is stored for the next call.
int KeyDown(int virtualKey, const std::atomic<int>& mode, NYP& answer)
{
    if (answer == Yes || answer == No)
        return answer == Yes ? 1 : 0;
    answer = static_cast<NYP>(mode.load());
    if (answer == Yes || answer == No)
        return answer == Yes ? 1 : 0;
    answer = platform::IsKeyDown(virtualKey) ? Yes : No;
    return answer == Yes ? 1 : 0;
}

}  // namespace

TChildProc::TChildProc() : inputIdleTimeout(0xFFFFFFFFu), showState(1), exitCode(-1), process(0) {}

TChildProc::~TChildProc()
{
    ReleaseProcess();
}

void TChildProc::ReleaseProcess()
{
    // A child that has ended stays a zombie until someone waits for it, so one that was not waited
    // for is handed over here. Setting `process` to 0 keeps the same pid, which the system may
    // reuse, from being handed over twice.
    if (process > 0)
        platform::ReapInBackground(process);
    process = 0;
}

void TChildProc::CommandLine(const char* text)
{
    commandLine = text;
    commandLine.Trim(TrimBoth);
}

int TChildProc::ZrvnFindFile(String& name)
{
    // Paths use `/`; a `\` written in the Windows manner is taken as one.
    String normal(name);
    normal.Replace("\\", "/");
    normal.Trim(TrimBoth);
    std::string spelling(static_cast<const char*>(normal));
    std::string hit;
    // The spelling as given is tried first, so a file really named "tool.exe" wins over "tool".
    // `name` is overwritten with the full path only on success.
    bool found = FindProgram(spelling, hit);
    // Callers written for Windows may still name a program with ".exe"; the
    // program file here has no extension.
    if (!found && EndsWithExe(spelling))
        found = FindProgram(spelling.substr(0, spelling.size() - 4), hit);
    if (!found)
        return 0;
    name = hit.c_str();
    return 1;
}

int TChildProc::ZrvnFindFile(const char* name)
{
    // Searches with a copy, so the caller learns only whether the program exists, not where.
    String copy(name);
    return ZrvnFindFile(copy);
}

int TChildProc::ZrvnFindFile(const String& name)
{
    String copy(name);
    return ZrvnFindFile(copy);
}

int TChildProc::Exec()
{
    // Must come before the launch, which overwrites `process`; the earlier child's pid would be
    // lost and never reaped.
    ReleaseProcess();

    TArgv words;
    words.SetFlags(kArgvNoEscape);
    if (!words.Parse(commandLine))
        return Fail(ESP_CANT_EXECUTE_CHILD, String("can not parse command line: ") + commandLine);
    // A leading quote already marks where the program name ends, so its words are joined only when
    // the line does not start with one.
    return Launch(words, commandLine.Char(0) != '"', nullptr);
}

int TChildProc::Exec(TArgv& words, int joinProgramWords, const char* workDir)
{
    ReleaseProcess();
    words.SetFlags(kArgvNoEscape);
    // Sets commandLine before the launch, so the failure messages there can show the whole
    // command.
    if (!words.Unparse(commandLine))
        return Fail(ESP_CANT_EXECUTE_CHILD, "Error unparsing command line");
    return Launch(words, joinProgramWords, workDir);
}

int TChildProc::Launch(TArgv& words, int joinProgramWords, const char* workDir)
{
    // An unquoted program path with blanks was split into several words: join
    // them one at a time until a program is found.
    String name = words.Argc() > 0 ? words.Argv()[0] : "";
    String path = name;
    int found = name.Len() > 0 && ZrvnFindFile(path);
    // For "/opt/my tools/run -x" the first try is "/opt/my"; joining the next word gives "/opt/my
    // tools/run", and "-x" remains as the argument. Joined words are deleted from `words` itself,
    // so a caller's TArgv is changed too, even when nothing is found in the end.
    while (!found && words.Argc() > 1 && joinProgramWords) {
        name += ' ';
        name += words.Argv()[1];
        words.DeleteAt(1, TObjectOwner::DeleteIfOwner);
        // The search replaces its argument by the full path, so it gets a copy and `name` keeps
        // the text as typed for the next join.
        path = name;
        found = ZrvnFindFile(path);
    }
    if (!found)
        return Fail(ESP_CANT_EXECUTE_CHILD, String("can not find target application: ") + commandLine);

    String joined;
    // The full path has to be word 0 before the spawn, as Argv()[0] is both the file that is
    // started and the name the child sees.
    if (!words.AddAt(const_cast<char*>(static_cast<const char*>(path)), 0, 1) || !words.Unparse(joined))
        return Fail(ESP_CANT_EXECUTE_CHILD, String("Error unparsing command line: ") + commandLine);
    commandLine = joined;

    // The program gets the argument vector itself: no shell ever sees the text.
    pid_t pid = 0;
    TSpawnStdio stdio;
    stdio.detached = forTheUser;
    if (SceSpawnProcess(words.Argv()[0], words.Argv(), nullptr, stdio, pid, workDir) != 0)
        return Fail(ESP_CANT_EXECUTE_CHILD, String(": ") + commandLine);

    process = pid;
    return 1;
}

int TChildProc::WaitFor(HWND owner, int started)
{
    // `started` is the result of Exec. When it is 0 there is nothing to wait for, but the code
    // below still runs, so the windows that ExecWait disabled are enabled again after a failed
    // launch.
    if (started) {
        int code = SceWaitProcess(process);
        if (code >= 0)
            exitCode = code;
        // The child has been waited for, so its pid must not reach ReleaseProcess any more.
        process = 0;
    }
    if (owner)
        EnableChildren(owner, 1);
    return Error() ? 0 : 1;
}

int TChildProc::ExecWait(HWND owner)
{
    if (owner)
        EnableChildren(owner, 0);
    return WaitFor(owner, Exec());
}

int TChildProc::ExecWait(TArgv& words, int joinProgramWords, const char* workDir, HWND owner)
{
    if (owner)
        EnableChildren(owner, 0);
    return WaitFor(owner, Exec(words, joinProgramWords, workDir));
}

int SceSpawnProcess(const char* path, const char* const* argv, const char* const* envp, const TSpawnStdio& stdio,
    pid_t& pid, const char* workDir)
{
    return platform::SpawnProcess(path, argv, envp, stdio, pid, workDir);
}

int SceWaitProcess(pid_t pid)
{
    return platform::WaitProcess(pid);
}

int SceOpenUrl(const char* url)
{
    if (url == nullptr || *url == '\0')
        return 0;
    String program("xdg-open");
    if (!TChildProc::ZrvnFindFile(program))
        return 0;
    // The search has put the full path into `program`, while the child still sees the short name
    // as its argv[0]. The address is a single argument, so characters such as "&" reach xdg-open
    // as they are.
    const char* argv[] = {"xdg-open", url, nullptr};
    pid_t pid = 0;
    TSpawnStdio stdio;
    stdio.detached = true;
    if (SceSpawnProcess(program, argv, nullptr, stdio, pid) != 0)
        return 0;
    // No object keeps this pid, so it is handed over for reaping here.
    platform::ReapInBackground(pid);
    return 1;
}

void TChildProc::EnableChildren(HWND owner, int enable)
{
    TEnumChildData data{owner, enable};
    platform::EnumChildWindows(owner, &TChildProc::EnumChildProc, reinterpret_cast<LPARAM>(&data));
}

int TChildProc::EnumChildProc(HWND window, LPARAM data)
{
    const TEnumChildData* d = reinterpret_cast<const TEnumChildData*>(data);
    // Switches only the windows directly below the owner; deeper ones are passed over. `data`
    // points to a local of EnableChildren and is valid only during that call.
    if (platform::GetParent(window) == d->owner)
        platform::EnableWindow(window, d->enable);
    // By the Win32 convention for this callback, a nonzero result continues the enumeration.
    return 1;
}

void CheckCtrlHold(NYP mode)
{
    // Prompt hands the decision back to the keyboard. An answer that a caller already holds as Yes
    // or No is not affected.
    ctrlMode = mode;
}
void CheckShiftHold(NYP mode)
{
    shiftMode = mode;
}
int CheckCtrlKey()
{
    return KeyDown(platform::VK_CONTROL, ctrlMode);
}
int CheckShiftKey()
{
    return KeyDown(platform::VK_SHIFT, shiftMode);
}
int CheckCtrlKey(NYP& answer)
{
    return KeyDown(platform::VK_CONTROL, ctrlMode, answer);
}
int CheckShiftKey(NYP& answer)
{
    return KeyDown(platform::VK_SHIFT, shiftMode, answer);
}

void PeekMessageLoop(HWND window)
{
    platform::PumpMessages(window);
}

void SceSleep(int seconds)
{
    // A negative count would be a pause without end on Windows; here it is none.
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
}
