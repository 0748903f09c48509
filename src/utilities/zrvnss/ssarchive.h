// The archive of zrvnss: one Git repository per SourceSafe-style project.
//
// Layout below the archive root:
//   .zrvnss/lock              every command holds it (flock) for its whole run,
//                             so commands on one archive never interleave
//   .zrvnss/users/<user>      the user's current project ("$/a/b"), set by cp
//   a/b/                      project "$/a/b": a Git repository whose work
//                             tree holds the newest version of each file
//   a/b/.git/zrvnss-marks/<file>
//                             the checkout mark of a file: the user's name.
//                             Created exclusively, so that of two users who
//                             race for it only one can win, even without the
//                             lock.
// The root is ZRVNSS_ROOT when set (a relative path is taken from the current
// folder), else $XDG_DATA_HOME/zorvane/vcs; it is created when missing. A
// project's repository is created by the first add to it.
//
// A team shares one archive by a root folder that is group-writable (say
// mode 2775, owned by the team's group): then every folder and file the tool
// makes in it is the group's (group-writable, folders set-group-ID), each
// repository is made with core.sharedRepository=group, and the marks are
// readable by all, so that each member can check out, see another's mark and
// check in. Git trusts each repository by its path on every call, whoever
// owns it.
//
// Every change is one commit authored by the user: "Added <file>",
// "Checked in <file>", "Destroyed <file>", and the comment below. The
// versions of a file are the commits that touch it, oldest first.
//
// Local copies: get writes a read-only copy, checkout a writable one, and
// checkin and add leave the user's file read-only, as a file that is not
// checked out is; get and checkout refuse to overwrite a writable copy, which
// may hold work not yet checked in.
//
// Operations answer an exit code of ssexit.h and report their failures.
//
// The files of the archive's state (a user's current project, a checkout
// mark) are written by every member of a team and read by every other: each
// is read only up to `kSsMaxStateFile` bytes (a longer one is refused, a
// longer mark still marks its file), and a text taken from one into a
// message or the history is shown by `SsShownText`.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "utilities/zrvnss/gitrunner.h"
#include "utilities/zrvnss/sscommand.h"

class TSsArchive {
public:
    explicit TSsArchive(const std::string& user);
    ~TSsArchive();
    TSsArchive(const TSsArchive&) = delete;
    TSsArchive& operator=(const TSsArchive&) = delete;

    // Finds the root, creates what is missing of it and takes the lock.
    int Open();

    // cp: remembers `project` as the user's current project.
    int SelectProject(const std::string& project);
    // The other commands work in the current project; `file` is a local path.
    int Add(const std::string& file, const std::string& comment);
    int Get(const std::string& file, const TSsVersion& version);
    int CheckOut(const std::string& file);
    int CheckIn(const std::string& file, const std::string& comment);
    int Destroy(const std::string& file);
    int History(const std::string& file, std::ostream& out);

private:
    // Loads the current project; with `create` its repository is made when
    // missing, else a missing one is refused.
    int OpenProject(bool create);
    // The file's name in the project, from the local path; reports a name
    // that cannot be one.
    int ItemName(const std::string& file, std::string& item);

    // Whether the repository has a commit; a repository that cannot be read
    // is a failure, never "no commits".
    int HasCommits(bool& has);
    // Whether `item` is in the commit `revision`.
    int Contains(const std::string& revision, const std::string& item, bool& contained);
    // The commit that holds `version` of `item`; refused when there is none.
    int ResolveVersion(const std::string& item, const TSsVersion& version, std::string& revision);
    // Writes `item` of `revision` to the local path.
    int WriteLocal(const std::string& revision, const std::string& item, const std::string& file, bool writable);
    // Puts the local file's content into the work tree and stages it.
    int Stage(const std::string& file, const std::string& item);
    // Commits what is staged for `item`; nothing staged is no commit.
    int Commit(const std::string& item, const std::string& subject, const std::string& comment);

    std::string MarkPath(const std::string& item) const;
    // The holder of the mark, or empty when the file is not checked out.
    std::string MarkHolder(const std::string& item) const;
    int TakeMark(const std::string& item, bool& taken);
    int ReleaseMark(const std::string& item);

    std::string user;
    std::string root;
    std::string project;       // "$/a/b"
    std::string shownProject;  // as messages show it (SsShownText)
    std::string repository;    // root/a/b
    std::unique_ptr<TGitRunner> git;
    int lockFd = -1;
    bool shared = false;  // the root is group-writable: a team's archive
};

// Checks a project path "$/a/b" and gives its folder below the root ("a/b").
// Each component must be a name: not empty, not beginning with a dot, no
// control characters.
bool SsProjectFolder(const std::string& project, std::string& folder);
// A name of a file or project component as above.
bool SsIsValidName(const std::string& name);

// The longest state file of the archive that is read.
inline constexpr std::size_t kSsMaxStateFile = 4096;
// The most bytes of a text from the archive that a message shows.
inline constexpr std::size_t kSsMaxShown = 64;

// A text from the archive (a holder's or a user's name, a project) as a
// message shows it: a control character, a byte that is not part of a UTF-8
// character and a backslash are written as escapes ("\n", "\x1b", "\\"),
// and a text that would show more than `limit` bytes is cut before the
// character that passes them and ends in "..." (a limit of 0 cuts nothing).
// The escapes and the characters are never cut in two.
std::string SsShownText(const std::string& text, std::size_t limit = kSsMaxShown);

// What Git's output says, read back. Git runs in a repository that every
// member of a team writes, and its output holds their names and comments.
//
// One version of a file's history, from `git log -z` with the format
// "%an%x00%ad%x00%s%x00%b": its user, date, subject and comment.
struct TSsLogEntry {
    std::string user, date, subject, comment;
};
// The versions of that log, newest first: its fields are separated by NULs,
// four to a version; a last version with fields missing is left out.
std::vector<TSsLogEntry> SsReadLog(const std::string& log);
// The history of `item` of `project` as zrvnss shows it, the versions
// numbered from the oldest: the user shown by `SsShownText`, the date and
// the subject uncut with every control character escaped, and the comment
// (its line ends trimmed) with its lines kept and every other control
// character escaped.
void SsWriteHistory(
    std::ostream& out, const std::string& project, const std::string& item, const std::vector<TSsLogEntry>& versions);
// The `number`th line (from 1) of `git rev-list` output, one commit a line;
// false when it has fewer lines or the line is empty.
bool SsRevisionAt(const std::string& list, int number, std::string& revision);
