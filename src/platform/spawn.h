// Starting programs by argument vector, and finding program files.
//
// The one spawner of the suite: a program is started with `posix_spawn` and
// an argument vector, never through a shell, so every argument reaches it
// exactly as given. It inherits the standard descriptors (or the ones asked
// for) and no other, and its signal mask and dispositions start at their
// defaults. The kernel's child processes (kernel/childproc.h) are built on
// it.
//
// Everything here is inline so that the libraries that link nothing of the
// suite (the version-control library runs the SourceSafe command utility)
// share it too. Nothing records a status: the spawner answers an error
// number, the searches answer whether they found a program.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace platform {

// The standard descriptors that a spawned program gets: -1 inherits the
// caller's own.
//
// A program started for the user (the opener of documents and URLs, the
// browser, the word processor, an editor) is `detached`: it runs in a
// session of its own, and each standard descriptor left at -1 is /dev/null
// instead of the caller's. It outlives the caller and is never tied to it:
// a script that reads the caller's output to its end does not wait for the
// word processor, and a terminal's hang-up does not end it.
struct TSpawnStdio {
    int input = -1;
    int output = -1;
    int error = -1;
    bool detached = false;
};

// The longest path a program file may have.
inline constexpr std::size_t kMaxProgramPath = 4095;

// Starts the program file `path` (not searched) with `argv` (ending with a
// null pointer; argv[0] is the name the program sees) and the environment
// `envp` (null: this process's own), its standard descriptors as `stdio`
// says, in the folder `workDir` (null: the caller's current folder). 0 and
// the process id in `pid`, or the error number.
inline int SpawnProcess(const char* path, const char* const* argv, const char* const* envp, const TSpawnStdio& stdio,
    pid_t& pid, const char* workDir = nullptr)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    const int wanted[] = {stdio.input, stdio.output, stdio.error};
    for (int fd = 0; fd < 3; ++fd) {
        if (wanted[fd] >= 0 && wanted[fd] != fd)
            posix_spawn_file_actions_adddup2(&actions, wanted[fd], fd);
        else if (wanted[fd] < 0 && stdio.detached)
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (workDir != nullptr)
        posix_spawn_file_actions_addchdir_np(&actions, workDir);
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (stdio.detached)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);
    // posix_spawn promises not to change the vectors; its prototype only
    // predates const.
    int rc = ::posix_spawn(&pid, path, &actions, &attributes, const_cast<char* const*>(argv),
        const_cast<char* const*>(envp ? envp : environ));
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

// Waits for a program that SpawnProcess started: its exit code, or 128 plus
// the number of the signal that ended it; -1 when it cannot be waited for.
inline int WaitProcess(pid_t pid)
{
    int status = 0;
    pid_t rc;
    while ((rc = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
    if (rc != pid)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Reaps a program that was started but not waited for, so that it does not
// stay behind as a zombie once it ends.
inline void ReapInBackground(pid_t pid)
{
    if (::waitpid(pid, nullptr, WNOHANG) != 0)
        return;  // already ended (now reaped) or not our child
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }).detach();
}

// A program file: an existing regular file that may be executed. Directories
// and data files of the same name along a search are passed over.
inline bool IsProgramFile(const std::string& path)
{
    struct stat st;
    return path.size() <= kMaxProgramPath && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The current folder, or empty when it cannot be read.
inline std::string CurrentDir()
{
    std::string dir(kMaxProgramPath + 1, '\0');
    if (!::getcwd(dir.data(), dir.size()))
        return std::string();
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

// `name` in `dir` (empty: the current folder) when it is a program file; its
// path goes to `hit`.
inline bool FindProgramIn(const std::string& dir, const std::string& name, std::string& hit)
{
    std::string folder = dir.empty() ? CurrentDir() : dir;
    if (folder.empty())
        return false;
    std::string candidate = folder;
    if (candidate.back() != '/')
        candidate += '/';
    candidate += name;
    if (!IsProgramFile(candidate))
        return false;
    hit = candidate;
    return true;
}

// `name` in the folders of PATH in order; an empty element is the current
// folder.
inline bool FindProgramOnPath(const std::string& name, std::string& hit)
{
    const char* path = std::getenv("PATH");
    if (!path || !*path)
        return false;
    std::string list = path;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = list.find(':', start);
        std::string dir = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (FindProgramIn(dir, name, hit))
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

}  // namespace platform
