// The version-control library (libzrvnvcs.so): check-in, check-out and
// destroy of a class's DX archive file. The kernel loads it as the "VCS
// Subsystem" (profile item 506) and the version-control engine calls its
// entries by name.
//
// Every entry runs the SourceSafe command utility `zrvnvss` once, by
// argument vector (never through a shell), and waits for it:
//
//   VcsCheckIn       zrvnvss add <file> <comment>        first check-in (flag 1)
//                    zrvnvss checkin <file> <comment>    any later one
//   VcsCheckOut      zrvnvss checkout <file> [<version>]
//   VcsMaintenance   zrvnvss destroy <file>              flag 4
//
// <comment> by the check-in flags: 2 "-C'<text>'" (the utility turns the
// single quotes into double quotes, which the tool then drops), 4
// "-C@<text>" (a comment file), 8 nothing (the tool asks), none of them
// "-C-" (no comment). <version> by the check-out flags: 2 "-V<text>" (a
// version number), 4 "-VL<text>" (a label), 8 "-V<text>" (a specifier of the
// tool's own), none of them nothing (the newest version).
//
// The utility is `zrvnvss` of the folder this library was loaded from (the
// system directory), else the first one on PATH. It runs in the folder of the
// file, where it keeps its temporary copy during a check-in, with the
// process's environment (ZRVNVCS_USER and ZRVNVCS_DBALIAS, which the engine
// sets) and its standard output and error; its standard input is at its end
// at once, so that a question of the tool (a comment, a key press after an
// error) is answered empty and an unattended run never waits.
//
// An entry answers 1 when the utility ran, with its exit code as the
// result's `returnCode` (0 success) and, after a failure, the last line the
// utility wrote to its standard error (the archive tool's reason) as a text
// in the result's `library` field; 0 when it could not be run at all (no
// file, no utility, unknown maintenance flags). What the utility writes to
// its standard error is passed on to this process's too. The library links nothing of
// the suite, so that freeing it really unloads it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "kernel/subsystem.h"
#include "platform/export.h"
#include "platform/spawn.h"
#include "platform/textcopy.h"

namespace {

constexpr const char* kUtility = "zrvnvss";

std::string Text(const char* text)
{
    return text ? text : "";
}

// The folder of this library's own file: the system directory.
std::string LibraryDir()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&LibraryDir), &info) || info.dli_fname == nullptr)
        return std::string();
    std::string file = info.dli_fname;
    std::string::size_type slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

bool FindUtility(std::string& path)
{
    const std::string dir = LibraryDir();
    return (!dir.empty() && platform::FindProgramIn(dir, kUtility, path)) ||
           platform::FindProgramOnPath(kUtility, path);
}

// The folder of `file`; empty when it names none (the current folder).
std::string FolderOf(const std::string& file)
{
    std::string::size_type slash = file.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

// The last line of `text` that holds more than blanks, without its end.
std::string LastLine(const std::string& text)
{
    std::string::size_type end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos)
        return std::string();
    std::string::size_type begin = text.rfind('\n', end);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(begin, end + 1 - begin);
}

// Runs the utility with `args` (after its own name) and stores its exit code
// in `result`; 0 when it cannot be run.
int RunUtility(const std::vector<std::string>& args, const std::string& file, _VCSRESULT* result)
{
    std::string utility;
    if (!FindUtility(utility))
        return 0;
    std::vector<const char*> argv{kUtility};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);

    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0)
        return 0;
    int errors[2] = {-1, -1};
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        ::close(input);
        return 0;
    }
    platform::TSpawnStdio stdio;
    stdio.input = input;
    stdio.error = errors[1];
    const std::string folder = FolderOf(file);
    pid_t pid = 0;
    const int spawnError = platform::SpawnProcess(
        utility.c_str(), argv.data(), nullptr, stdio, pid, folder.empty() ? nullptr : folder.c_str());
    ::close(input);
    ::close(errors[1]);
    // Read to its end before waiting, so that a talkative utility never
    // waits on a full pipe.
    std::string said;
    char chunk[4096];
    for (ssize_t got; spawnError == 0 && (got = ::read(errors[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        said.append(chunk, static_cast<std::size_t>(got));
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(STDERR_FILENO, chunk + done, static_cast<std::size_t>(got - done));
            if (put <= 0)
                break;
            done += put;
        }
    }
    ::close(errors[0]);
    if (spawnError != 0)
        return 0;
    const int code = platform::WaitProcess(pid);
    if (code < 0)
        return 0;
    if (result != nullptr) {
        result->returnCode = code;
        if (code != 0)
            SceCopyCut(reinterpret_cast<char*>(result->library), sizeof result->library, LastLine(said).c_str());
    }
    return 1;
}

bool HasFile(const char* path)
{
    return path != nullptr && *path != '\0';
}

}  // namespace

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    if (info == nullptr)
        return 0;
    SceCopyCut(info->name, sizeof info->name, SUBSYSTEM_NAME_VCS);
    SceCopyCut(info->description, sizeof info->description, "Zorvane version control through zrvnvss");
    SceCopyCut(info->notice, sizeof info->notice, "Zorvane suite library");
    SceCopyCut(info->version, sizeof info->version, "1.0");
    return SUBSYSTEMINFO_ID;
}

ZRVN_EXPORT int VcsCheckIn(
    TZorvaneContext*, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    if (!HasFile(path))
        return 0;
    std::vector<std::string> args{(flags & VCS_CHECKIN_FIRST) ? "add" : "checkin", path};
    if (flags & VCS_CHECKIN_SHORT_COMMENT)
        args.push_back("-C'" + Text(text) + "'");
    else if (flags & VCS_CHECKIN_COMMENT_FILE)
        args.push_back("-C@" + Text(text));
    else if (!(flags & VCS_CHECKIN_TOOL_ASKS))
        args.push_back("-C-");
    return RunUtility(args, path, result);
}

ZRVN_EXPORT int VcsCheckOut(
    TZorvaneContext*, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    if (!HasFile(path))
        return 0;
    std::vector<std::string> args{"checkout", path};
    if (flags & VCS_CHECKOUT_NUMBER)
        args.push_back("-V" + Text(text));
    else if (flags & VCS_CHECKOUT_LABEL)
        args.push_back("-VL" + Text(text));
    else if (flags & VCS_CHECKOUT_CUSTOM)
        args.push_back("-V" + Text(text));
    return RunUtility(args, path, result);
}

ZRVN_EXPORT int VcsMaintenance(
    TZorvaneContext*, const char* path, const char*, unsigned short flags, _VCSRESULT* result)
{
    if (!HasFile(path) || !(flags & VCS_MAINTENANCE_DESTROY))
        return 0;
    return RunUtility({"destroy", path}, path, result);
}

ZRVN_EXPORT int VcsGetInfo(TZorvaneContext*, _VCSINFO* info)
{
    return info != nullptr;
}
