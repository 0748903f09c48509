/*
 * Runs Git as a child process in one repository and keeps what it prints. The constructor fixes
 * the environment once; each Run() puts the caller's arguments behind fixed options, spawns Git
 * with its output on a pipe, reads the pipe to its end and then collects the exit code. The next
 * run overwrites both results, so a caller takes what it needs before it runs Git again.
 */
#include "utilities/zrvnss/gitrunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "kernel/childproc.h"
#include "kernel/string.h"

extern char** environ;

TGitRunner::TGitRunner(const std::string& repository, const std::string& user, bool shared)
    : repository(repository), shared(shared)
{
    // The underscore is part of the test: GIT_DIR=/x is dropped, GITHUB_X=1 is kept.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "GIT_", 4) != 0)
            environment.push_back(*entry);
    environment.push_back("GIT_CONFIG_NOSYSTEM=1");
    environment.push_back("GIT_CONFIG_GLOBAL=/dev/null");
    environment.push_back("GIT_AUTHOR_NAME=" + user);
    environment.push_back("GIT_AUTHOR_EMAIL=");
    environment.push_back("GIT_COMMITTER_NAME=" + user);
    environment.push_back("GIT_COMMITTER_EMAIL=");
}

int TGitRunner::Run(const std::vector<std::string>& args)
{
    // Reset first, so that a run that fails before the spawn leaves neither old output nor an old
    // exit code; -1 can't be mistaken for Git's own 1.
    output.clear();
    exitCode = -1;
    if (git.empty()) {
        String found("git");
        if (!TChildProc::ZrvnFindFile(found)) {
            std::cerr << "zrvnss: git not found" << std::endl;
            return 0;
        }
        git = static_cast<const char*>(found);
    }

    // Paths are file names, never patterns, and no run leaves Git working on
    // in the background.
    // Git compares safe.directory with the repository's real path.
    char* real = ::realpath(repository.c_str(), nullptr);
    const std::string trusted = "safe.directory=" + std::string(real ? real : repository.c_str());
    std::free(real);
    // The vector only borrows its pointers: `trusted`, `repository` and `args` must stay unchanged
    // until the spawn.
    std::vector<const char*> argv = {
        "git", "--literal-pathspecs", "-c", "gc.auto=0", "-c", trusted.c_str(), "-C", repository.c_str()};
    if (shared) {
        argv.push_back("-c");
        argv.push_back("core.sharedRepository=group");
    }
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    std::vector<const char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(entry.c_str());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::cerr << "zrvnss: can't run git: " << std::strerror(errno) << std::endl;
        return 0;
    }
    pid_t pid = 0;
    TSpawnStdio stdio;
    stdio.output = pipeFds[1];
    const int spawnError = SceSpawnProcess(git.c_str(), argv.data(), envp.data(), stdio, pid);
    ::close(pipeFds[1]);
    if (spawnError != 0) {
        ::close(pipeFds[0]);
        std::cerr << "zrvnss: can't run git: " << std::strerror(spawnError) << std::endl;
        return 0;
    }
    char buffer[8192];
    // Reading comes before waiting, since a child with more output than the pipe holds would
    // block. The end arrives only because the parent has closed its own write end.
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    exitCode = SceWaitProcess(pid);
    if (exitCode != 0) {
        std::cerr << output;
        std::cerr.flush();
        return 0;
    }
    return 1;
}
