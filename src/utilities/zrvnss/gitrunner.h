// Git runs of zrvnss.
//
// `TGitRunner` runs Git in one repository (`git -C <repository> ...`) by
// argument vector through the kernel's spawner; no shell ever sees an
// argument. Git is found in the system directory or on PATH. Its standard
// output is captured; its errors go to zrvnss's standard error.
//
// The environment is made for the archive, whoever calls: every GIT_ variable
// of the caller is dropped (GIT_DIR or GIT_INDEX_FILE would point Git at
// another repository), the system and global configuration files are not
// read (a user's hooks path, signing or fsmonitor setting must not act on the
// archive), and the author and committer are the archive's user, without an
// e-mail address. Git trusts the repository by its path on every call
// (safe.directory), so that the members of a team run it on a repository
// that another member made; in a shared archive every run keeps what it
// writes the group's (core.sharedRepository=group).
#pragma once

#include <string>
#include <vector>

class TGitRunner {
public:
    TGitRunner(const std::string& repository, const std::string& user, bool shared);

    // Runs git with `args`; 1 when it ran and exited with 0. The standard
    // output is kept (Output()); a failed run copies it to standard error.
    int Run(const std::vector<std::string>& args);
    // The standard output of the last run.
    const std::string& Output() const { return output; }
    // The exit code of the last run; -1 when Git could not be started.
    int ExitCode() const { return exitCode; }

private:
    std::string git;  // the program, found at the first run
    std::string repository;
    bool shared;
    std::vector<std::string> environment;
    std::string output;
    int exitCode = -1;
};
