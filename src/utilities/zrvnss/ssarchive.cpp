/*
 * Keeps versions of files in Git repositories below one root and lets one user at a time hold a
 * file for change. Open() must come first: it sets the root, the shared flag and the lock that the
 * destructor gives up. A file command then derives the item name, loads the current project with
 * OpenProject(), which also makes the Git runner, and only after that asks Git or the marks.
 * Content enters through Stage() and Commit() and comes back through WriteLocal(). Steps return a
 * nonzero code once they have failed, so commands chain them and stop at the first.
 */
#include "utilities/zrvnss/ssarchive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kernel/pathname.h"
#include "platform/atomicfile.h"
#include "platform/fileio.h"
#include "platform/utf8.h"
#include "utilities/zrvnss/ssexit.h"

namespace {

constexpr char kStateFolder[] = ".zrvnss";
constexpr char kMarkFolder[] = "zrvnss-marks";
constexpr char kMessageFile[] = "zrvnss-message";

// The group-write bits that everything made in a shared archive gets, so
// that every member of the team's group can change it.
constexpr mode_t kSharedFileBits = S_IRGRP | S_IWGRP;
// The set-group-ID bit makes new entries take the folder's group instead of their creator's, so
// members with different primary groups still share them.
constexpr mode_t kSharedFolderBits = S_IRGRP | S_IWGRP | S_IXGRP | S_ISGID;

std::string ErrnoText()
{
    // Reads errno as it stands now, so no call that may change it belongs between the failure and
    // this one.
    return std::strerror(errno);
}

// Whether the open file belongs to this process's user (who alone may change
// its mode).
bool IsOwn(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Adds `bits` to the mode of what `path` names.
bool AddMode(const std::string& path, mode_t bits)
{
    struct stat st;
    // With no bits it succeeds without touching the file, so callers simply pass 0 when the
    // archive isn't shared. Otherwise the bits join the present mode: 0644 with the shared file
    // bits becomes 0664.
    return bits == 0 || (::stat(path.c_str(), &st) == 0 && ::chmod(path.c_str(), (st.st_mode & 07777) | bits) == 0);
}

// Makes the folder and its missing parents; an existing folder is fine. In a
// shared archive each folder made is the group's too.
bool EnsureFolder(const std::string& path, bool shared)
{
    if (IsDirectory(path))
        return true;
    // Parents come first: for /a/b/c with only /a present, the recursion makes /a/b and then
    // returns to make c. The test for a slash above position 0 ends it at the top folder.
    const std::string::size_type slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !EnsureFolder(path.substr(0, slash), shared))
        return false;
    if (::mkdir(path.c_str(), 0777) == 0)
        return AddMode(path, shared ? kSharedFolderBits : 0);
    // Open() gets here before it holds the lock, so another process may make the folder between
    // the test and mkdir. That counts as success, but a plain file of the same name doesn't.
    return errno == EEXIST && IsDirectory(path);
}

// A state file of the archive, which any member may have written: bounded.
bool ReadStateFile(const std::string& path, std::string& content)
{
    return SceReadRegularFile(path.c_str(), content, kSsMaxStateFile);
}

bool ReadFile(const std::string& path, std::string& content)
{
    struct stat st;
    // The type is tested before the open, since opening a named pipe would wait for a writer.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Makes the file read-only (every write bit off) or writable by its owner.
bool SetWritable(const std::string& path, bool writable)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Read-only clears all three write bits, writable restores only the owner's: 0664 becomes
    // 0444, and then 0644.
    const mode_t mode = st.st_mode & 07777;
    return ::chmod(path.c_str(), writable ? (mode | S_IWUSR) : (mode & ~static_cast<mode_t>(0222))) == 0;
}

// Replaces the file atomically under exactly the name given: a failure
// leaves the old file as it was. `extraBits` are added to its mode.
bool WriteFile(const std::string& path, const std::string& content, bool writable, mode_t extraBits = 0)
{
    // The modes are set by path, so they can only follow the replacement, which puts a new file
    // under the name.
    return TAtomicFile::Replace(path.c_str(), content.data(), content.size()) && SetWritable(path, writable) &&
           AddMode(path, extraBits);
}

// A copy that may hold work of its own: a regular file with a write bit.
bool IsWritableCopy(const std::string& path)
{
    struct stat st;
    // A missing file answers false, so a first get or checkout goes ahead. A write bit of the
    // owner, the group or others is enough for true.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
}

std::string Trimmed(std::string text)
{
    // Only line ends go; blanks at the end of a name or comment stay.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

std::string SsShownText(const std::string& text, std::size_t limit)
{
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Each pass turns one character into a `piece` to show and a `length` of source bytes to skip.
    // The two differ: the single byte 0x1b is shown as the four bytes \x1b.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = bytes[i];
        std::string piece;
        std::size_t length = 1;
        unsigned code = 0;
        if (c == '\\') {
            piece = "\\\\";
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c >= 0x20 && c < 0x7f) {
            piece = std::string(1, static_cast<char>(c));
        } else if (c >= 0x80 &&
                   (length = static_cast<std::size_t>(
                        SceUtf8CharAt(text.data() + i, text.data() + text.size(), code))) != 0 &&
                   !SceIsControlCode(code)) {
            piece = text.substr(i, length);
        } else {
            // The decoder may have left 0 here, which would keep the loop on the same byte for
            // ever, or the length of a whole control character. Setting 1 escapes this byte alone
            // and goes on with the next.
            length = 1;
            piece = {'\\', 'x', kHex[c >> 4], kHex[c & 0xf]};
        }
        // The dots come on top of the limit. With a limit of 64 and 62 bytes shown, a four-byte
        // escape would make 66, so the text ends there with 65 bytes, dots included.
        if (limit != 0 && shown.size() + piece.size() > limit)
            return shown + "...";
        shown += piece;
        i += length;
    }
    return shown;
}

bool SsIsValidName(const std::string& name)
{
    // Refusing a leading dot rules out "." and "..", and also .git and .zrvnss, so no item or
    // project can name the archive's own folders. The size is counted in bytes, not characters.
    if (name.empty() || name[0] == '.' || name.size() > 255)
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/')
            return false;
    return true;
}

bool SsProjectFolder(const std::string& project, std::string& folder)
{
    if (project.size() < 3 || project.compare(0, 2, "$/") != 0)
        return false;
    // For "$/a/b" the path is "a/b", and the loop checks "a" and then "b". "$/a/" and "$/a//b"
    // fail, because an empty component is no valid name. `folder` is set only on success.
    std::string path = project.substr(2);
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type slash = path.find('/', start);
        if (!SsIsValidName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start)))
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    folder = path;
    return true;
}

TSsArchive::TSsArchive(const std::string& user) : user(user) {}

TSsArchive::~TSsArchive()
{
    // Closing the descriptor releases the lock, so the object must live until the command's last
    // step is done.
    if (lockFd >= 0)
        ::close(lockFd);
}

int TSsArchive::Open()
{
    TPathname path;
    const char* setting = std::getenv("ZRVNSS_ROOT");
    // An empty variable counts as unset.
    if (setting && *setting) {
        path.Path(setting);
        if (!path.Fullpath())
            return SsReport(SS_EXIT_FAILED, std::string("invalid archive root: ") + setting);
    } else if (!SceGetUserDataDir(path, 1) || !path.AddFile("vcs")) {
        return SsReport(SS_EXIT_FAILED, "can't find the per-user data folder");
    }
    path.TrimPrefix();
    root = path.Path();
    const std::string state = root + "/" + kStateFolder;
    if (!EnsureFolder(root, false))
        return SsReport(SS_EXIT_FAILED, "can't create the archive " + root + ": " + ErrnoText());
    struct stat rootState;
    // The root's own mode decides, and a root made just above gets no extra bits. With a umask of
    // 022 it becomes 0755 and the archive is private; with 002 it becomes 0775 and the archive is
    // shared.
    shared = ::stat(root.c_str(), &rootState) == 0 && (rootState.st_mode & S_IWGRP) != 0;
    if (!EnsureFolder(state, shared) || !EnsureFolder(state + "/users", shared))
        return SsReport(SS_EXIT_FAILED, "can't create the archive " + root + ": " + ErrnoText());

    const std::string lock = state + "/lock";
    // O_CLOEXEC keeps the descriptor out of the Git children: a child that inherited it would hold
    // the lock for as long as it lived. O_NOFOLLOW refuses a symbolic link in place of the lock
    // file.
    lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Only the owner may change the mode, so the other members skip that step and rely on the bits
    // its creator set.
    if (lockFd < 0 || !AddMode(lock, shared && IsOwn(lockFd) ? kSharedFileBits : 0))
        return SsReport(SS_EXIT_FAILED, "can't open the archive lock in " + state + ": " + ErrnoText());
    int rc;
    // Waits without a time limit for the command that holds the lock; a signal only restarts the
    // wait.
    while ((rc = ::flock(lockFd, LOCK_EX)) != 0 && errno == EINTR) {}
    if (rc != 0)
        return SsReport(SS_EXIT_FAILED, "can't lock the archive " + root);
    return SS_EXIT_OK;
}

int TSsArchive::SelectProject(const std::string& name)
{
    std::string folder;
    if (!SsProjectFolder(name, folder))
        return SsReport(SS_EXIT_FAILED, "invalid project: " + name);
    // The name is recorded even when the project has no repository yet, since the first add
    // creates it.
    if (!WriteFile(root + "/" + kStateFolder + "/users/" + user, name + "\n", true))
        return SsReport(SS_EXIT_FAILED, "can't record the current project of " + user);
    return SS_EXIT_OK;
}

int TSsArchive::OpenProject(bool create)
{
    std::string name, folder;
    const std::string users = root + "/" + kStateFolder + "/users/" + user;
    if (!ReadStateFile(users, name)) {
        // Each message here depends on the errno that the failed read left. ENOENT alone means
        // that the user has never chosen a project.
        if (errno == ENOENT)
            return SsReport(SS_EXIT_FAILED, "no current project for " + user + " (select one with cp)");
        return SsReport(SS_EXIT_FAILED,
            "can't read the current project of " + user + ": " +
                (errno == EFBIG       ? std::string("longer than ") + std::to_string(kSsMaxStateFile) + " bytes"
                    : errno == EINVAL ? "not a regular file"
                                      : ErrnoText()));
    }
    name = Trimmed(name);
    // Checked again although SelectProject() checked it, because other members can write this file
    // too: a name such as "$/../x" would lead out of the root.
    if (!SsProjectFolder(name, folder))
        return SsReport(SS_EXIT_FAILED, "invalid current project: " + SsShownText(name));
    project = name;
    shownProject = SsShownText(name);
    repository = root + "/" + folder;
    // Made before the repository is known to exist, because creating it below needs the runner.
    git = std::make_unique<TGitRunner>(repository, user, shared);
    struct stat st;
    const int found = ::stat((repository + "/.git").c_str(), &st);
    if (found == 0 && S_ISDIR(st.st_mode))
        return SS_EXIT_OK;
    // Only a missing .git may lead on to creation. Any other error, such as a denied permission,
    // must not pass for a project without files.
    if (found != 0 && errno != ENOENT)
        return SsReport(SS_EXIT_FAILED, "can't open the repository of " + shownProject + ": " + ErrnoText());
    if (!create)
        return SsReport(SS_EXIT_REFUSED, "project " + shownProject + " has no files");
    // Naming the branch keeps it the same whatever default the installed Git has.
    std::vector<std::string> init = {"init", "-q", "-b", "main"};
    if (shared)
        init.push_back("--shared=group");
    // The folder must exist before the run, since Git is started with -C on it.
    if (!EnsureFolder(repository, shared) || !git->Run(init))
        return SsReport(SS_EXIT_FAILED, "can't create the repository of " + shownProject);
    return SS_EXIT_OK;
}

int TSsArchive::ItemName(const std::string& file, std::string& item)
{
    // The last component of the path exactly as given: a backslash or a
    // blank is part of the name.
    const std::string::size_type slash = file.rfind('/');
    // Only the last component counts, so x/a.txt and y/a.txt are the same item of the project. A
    // path that ends in a slash gives an empty name and is refused.
    item = slash == std::string::npos ? file : file.substr(slash + 1);
    if (!SsIsValidName(item))
        return SsReport(SS_EXIT_FAILED, "invalid file name: " + file);
    return SS_EXIT_OK;
}

int TSsArchive::HasCommits(bool& has)
{
    // rev-parse --verify answers 1 when there is no such commit; anything
    // else is a repository that could not be read.
    has = git->Run({"rev-parse", "-q", "--verify", "HEAD^{commit}"});
    if (!has && git->ExitCode() != 1)
        return SsReport(SS_EXIT_FAILED, "can't read the repository of " + shownProject);
    return SS_EXIT_OK;
}

int TSsArchive::Contains(const std::string& revision, const std::string& item, bool& contained)
{
    contained = false;
    bool has = true;
    // Before the first commit HEAD names nothing and ls-tree would fail. The early return then
    // answers OK with `contained` still false, which lets Add() store the first file.
    if (revision == "HEAD") {
        if (int rc = HasCommits(has); rc || !has)
            return rc;
    }
    if (!git->Run({"ls-tree", "--name-only", revision, "--", item}))
        return SsReport(SS_EXIT_FAILED, "can't read the repository of " + shownProject);
    // ls-tree exits with 0 whether or not the item is there, so the printed name is the only sign
    // of it.
    contained = !git->Output().empty();
    return SS_EXIT_OK;
}

int TSsArchive::ResolveVersion(const std::string& item, const TSsVersion& version, std::string& revision)
{
    const std::string notFound = item + " has no such version in " + shownProject;
    switch (version.kind) {
    case TSsVersion::Newest:
        revision = "HEAD";
        break;
    case TSsVersion::Label:
        // The suffix ^{commit} follows an annotated tag to its commit and fails for a tag of
        // anything else.
        if (!git->Run({"rev-parse", "-q", "--verify", "refs/tags/" + version.label + "^{commit}"}))
            return SsReport(SS_EXIT_REFUSED, notFound);
        revision = Trimmed(git->Output());
        break;
    case TSsVersion::Number: {
        bool has = false;
        if (int rc = HasCommits(has))
            return rc;
        if (!has)
            return SsReport(SS_EXIT_REFUSED, notFound);
        // Oldest first, so that number 1 is the commit that added the file. The numbers agree with
        // those of History(), which counts the same commits from the other end.
        if (!git->Run({"rev-list", "--reverse", "HEAD", "--", item}))
            return SsReport(SS_EXIT_FAILED, "can't read the history of " + item);
        if (!SsRevisionAt(git->Output(), version.number, revision))
            return SsReport(SS_EXIT_REFUSED, notFound);
        break;
    }
    }
    // A commit that touches the item may be the one that removed it. After an add and a destroy,
    // number 2 finds a commit, but the file isn't in it, so the request is refused here.
    bool contained = false;
    if (int rc = Contains(revision, item, contained))
        return rc;
    if (!contained)
        return SsReport(
            SS_EXIT_REFUSED, version.kind == TSsVersion::Newest ? item + " is not in " + shownProject : notFound);
    return SS_EXIT_OK;
}

int TSsArchive::WriteLocal(const std::string& revision, const std::string& item, const std::string& file, bool writable)
{
    if (IsWritableCopy(file))
        return SsReport(SS_EXIT_REFUSED, "a writable copy of " + file + " already exists");
    // Reads the content out of the commit itself, so an old version never disturbs the work tree.
    if (!git->Run({"cat-file", "blob", revision + ":" + item}))
        return SsReport(SS_EXIT_FAILED, "can't read " + item + " from " + shownProject);
    if (!WriteFile(file, git->Output(), writable))
        return SsReport(SS_EXIT_FAILED, "can't write " + file);
    return SS_EXIT_OK;
}

int TSsArchive::Stage(const std::string& file, const std::string& item)
{
    std::string content;
    if (!ReadFile(file, content))
        return SsReport(SS_EXIT_FAILED, "can't read " + file);
    // Git stages what is in the work tree, so the content must be written there first. The "--"
    // makes an item named -f a file and not an option.
    if (!WriteFile(repository + "/" + item, content, true, shared ? kSharedFileBits : 0) ||
        !git->Run({"add", "--", item}))
        return SsReport(SS_EXIT_FAILED, "can't store " + item + " in " + shownProject);
    return SS_EXIT_OK;
}

int TSsArchive::Commit(const std::string& item, const std::string& subject, const std::string& comment)
{
    // Nothing staged (a check-in of unchanged content) makes no version.
    if (git->Run({"diff", "--cached", "--quiet", "--", item}))
        return SS_EXIT_OK;
    const std::string message = repository + "/.git/" + kMessageFile;
    // The blank line separates the subject from the body, which is how History() gets the two back
    // as separate fields.
    std::string text = subject + "\n";
    if (!comment.empty())
        text += "\n" + comment + "\n";
    if (!WriteFile(message, text, true))
        return SsReport(SS_EXIT_FAILED, "can't write the commit message of " + item);
    // Git keeps the last message in a file of the committer's that it opens
    // without regard to a shared repository: another member's copy would
    // refuse this commit. It is only kept for editors; it goes first.
    ::unlink((repository + "/.git/COMMIT_EDITMSG").c_str());
    // The path limits the commit to this item. The whitespace cleanup keeps comment lines that
    // begin with "#", and --no-verify skips the pre-commit and commit-msg hooks.
    const int committed = git->Run({"commit", "-q", "--no-verify", "--cleanup=whitespace", "-F", message, "--", item});
    ::unlink(message.c_str());
    if (!committed)
        return SsReport(SS_EXIT_FAILED, "can't commit " + item + " to " + shownProject);
    return SS_EXIT_OK;
}

std::string TSsArchive::MarkPath(const std::string& item) const
{
    // Callers pass a name that ItemName() has accepted; having no slash and no leading dot, it
    // can't leave the mark folder.
    return repository + "/.git/" + kMarkFolder + "/" + item;
}

std::string TSsArchive::MarkHolder(const std::string& item) const
{
    std::string holder;
    if (!ReadStateFile(MarkPath(item), holder)) {
        // A mark that cannot be read (or is too long to be a name) still
        // marks the file.
        struct stat st;
        // lstat sees a symbolic link itself, so even a dangling one counts as a mark. Only ENOENT
        // means that the file is free; the "?" stands for an unknown holder, whom the commands
        // treat as another user.
        return ::lstat(MarkPath(item).c_str(), &st) != 0 && errno == ENOENT ? std::string() : std::string("?");
    }
    holder = Trimmed(holder);
    // A mark that lost its text (a crash while it was written) still marks.
    return holder.empty() ? std::string("?") : holder;
}

int TSsArchive::TakeMark(const std::string& item, bool& taken)
{
    // Becomes true only when this call creates the mark. For a mark the user already holds the
    // answer is OK with false, so that CheckOut() won't undo an earlier checkout.
    taken = false;
    const std::string holder = MarkHolder(item);
    if (holder == user)
        return SS_EXIT_OK;
    if (!holder.empty())
        return SsReport(SS_EXIT_REFUSED, item + " is checked out by " + SsShownText(holder));
    if (!EnsureFolder(repository + "/.git/" + kMarkFolder, shared))
        return SsReport(SS_EXIT_FAILED, "can't create the checkout marks of " + shownProject + ": " + ErrnoText());
    const std::string path = MarkPath(item);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return SsReport(SS_EXIT_REFUSED, item + " is checked out by " + SsShownText(MarkHolder(item)));
        return SsReport(SS_EXIT_FAILED, "can't mark " + item + " as checked out: " + ErrnoText());
    }
    // Every user of the archive reads the holder's name from the mark.
    const std::string text = user + "\n";
    // The mode is set explicitly because the umask may have taken bits away at the open.
    const bool written = ::fchmod(fd, shared ? 0664 : 0644) == 0 && SceWriteAll(fd, text.data(), text.size());
    ::close(fd);
    // A mark left without its text would read as held by "?" and block the file for everyone, its
    // creator included.
    if (!written) {
        ::unlink(path.c_str());
        return SsReport(SS_EXIT_FAILED, "can't mark " + item + " as checked out");
    }
    taken = true;
    return SS_EXIT_OK;
}

int TSsArchive::ReleaseMark(const std::string& item)
{
    // A mark that is already gone counts as released, which Destroy() needs for a file that nobody
    // has checked out.
    if (::unlink(MarkPath(item).c_str()) != 0 && errno != ENOENT)
        return SsReport(SS_EXIT_FAILED, "can't release the checkout of " + item + ": " + ErrnoText());
    return SS_EXIT_OK;
}

int TSsArchive::Add(const std::string& file, const std::string& comment)
{
    std::string item;
    bool contained = false;
    // Only the newest commit is asked, so a destroyed file can be added again. Its numbering goes
    // on: after an add and a destroy, the new add is version 3.
    if (int rc = ItemName(file, item); rc || (rc = OpenProject(true)) || (rc = Contains("HEAD", item, contained)))
        return rc;
    if (contained)
        return SsReport(SS_EXIT_REFUSED, item + " already exists in " + shownProject);
    if (int rc = Stage(file, item); rc || (rc = Commit(item, "Added " + item, comment)))
        return rc;
    // The result is ignored because the version is already committed; a local mode that can't be
    // changed doesn't undo that.
    SetWritable(file, false);
    return SS_EXIT_OK;
}

int TSsArchive::Get(const std::string& file, const TSsVersion& version)
{
    std::string item, revision;
    if (int rc = ItemName(file, item);
        rc || (rc = OpenProject(false)) || (rc = ResolveVersion(item, version, revision)))
        return rc;
    return WriteLocal(revision, item, file, false);
}

int TSsArchive::CheckOut(const std::string& file)
{
    std::string item, revision;
    if (int rc = ItemName(file, item); rc || (rc = OpenProject(false)) || (rc = ResolveVersion(item, {}, revision)))
        return rc;
    bool taken = false;
    // The mark comes before the copy, so that nobody gets a writable copy without holding the
    // file. If the copy then fails, only a mark taken by this call is given back.
    if (int rc = TakeMark(item, taken))
        return rc;
    if (int rc = WriteLocal(revision, item, file, true)) {
        if (taken)
            ReleaseMark(item);
        return rc;
    }
    return SS_EXIT_OK;
}

int TSsArchive::CheckIn(const std::string& file, const std::string& comment)
{
    std::string item;
    if (int rc = ItemName(file, item); rc || (rc = OpenProject(false)))
        return rc;
    const std::string holder = MarkHolder(item);
    if (holder.empty())
        return SsReport(SS_EXIT_REFUSED, item + " is not checked out");
    if (holder != user)
        return SsReport(SS_EXIT_REFUSED, item + " is checked out by " + SsShownText(holder));
    // The mark goes last: when storing or committing fails, the file stays checked out and the
    // user can try again. Unchanged content makes no commit but still releases the mark.
    if (int rc = Stage(file, item);
        rc || (rc = Commit(item, "Checked in " + item, comment)) || (rc = ReleaseMark(item)))
        return rc;
    SetWritable(file, false);
    return SS_EXIT_OK;
}

int TSsArchive::Destroy(const std::string& file)
{
    std::string item, revision;
    if (int rc = ItemName(file, item); rc || (rc = OpenProject(false)) || (rc = ResolveVersion(item, {}, revision)))
        return rc;
    const std::string holder = MarkHolder(item);
    // An unmarked file may be destroyed without a checkout; another user's mark, or an unreadable
    // one, prevents it.
    if (!holder.empty() && holder != user)
        return SsReport(SS_EXIT_REFUSED, item + " is checked out by " + SsShownText(holder));
    // Removes the file from the index and the work tree only. Earlier commits keep it, so its
    // older versions can still be fetched by number.
    if (!git->Run({"rm", "-q", "--", item}))
        return SsReport(SS_EXIT_FAILED, "can't remove " + item + " from " + shownProject);
    if (int rc = Commit(item, "Destroyed " + item, std::string()))
        return rc;
    return ReleaseMark(item);
}

int TSsArchive::History(const std::string& file, std::ostream& out)
{
    std::string item;
    if (int rc = ItemName(file, item); rc || (rc = OpenProject(false)))
        return rc;
    bool has = false;
    if (int rc = HasCommits(has))
        return rc;
    if (!has)
        return SsReport(SS_EXIT_REFUSED, item + " is not in " + shownProject);
    // Fields and commits are separated by NULs, which no name or comment holds.
    if (!git->Run({"log", "-z", "--date=iso", "--format=%an%x00%ad%x00%s%x00%b", "HEAD", "--", item}))
        return SsReport(SS_EXIT_FAILED, "can't read the history of " + item);
    const std::vector<TSsLogEntry> versions = SsReadLog(git->Output());
    // Git succeeds with no output when no commit touches the item. A destroyed file still has its
    // commits and shows its history.
    if (versions.empty())
        return SsReport(SS_EXIT_REFUSED, item + " is not in " + shownProject);
    SsWriteHistory(out, project, item, versions);
    return SS_EXIT_OK;
}

std::vector<TSsLogEntry> SsReadLog(const std::string& log)
{
    std::vector<std::string> fields;
    for (std::string::size_type start = 0; start < log.size();) {
        std::string::size_type end = log.find('\0', start);
        // A last field without a closing NUL runs to the end of the text. An empty comment still
        // counts as a field: "a", "d", "s" and an empty one, each closed by a NUL, give four.
        if (end == std::string::npos)
            end = log.size();
        fields.push_back(log.substr(start, end - start));
        start = end + 1;
    }
    // The division rounds down: nine fields make two versions, and the ninth is dropped.
    std::vector<TSsLogEntry> versions(fields.size() / 4);
    for (std::size_t i = 0; i < versions.size(); ++i)
        versions[i] = {fields[i * 4], fields[i * 4 + 1], fields[i * 4 + 2], fields[i * 4 + 3]};
    return versions;
}

void SsWriteHistory(
    std::ostream& out, const std::string& project, const std::string& item, const std::vector<TSsLogEntry>& versions)
{
    out << "History of " << project << "/" << item << "\n";
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const TSsLogEntry& v = versions[i];
        // The newest entry comes first and has the highest number: of three entries, index 0 is
        // version 3 and index 2 is version 1.
        out << "\nVersion " << versions.size() - i << "\nUser: " << SsShownText(v.user)
            << "\nDate: " << SsShownText(v.date, 0) << "\n"
            << SsShownText(v.subject, 0) << "\n";
        // A comment keeps its lines; nothing else of another member's text
        // reaches the terminal as a control character.
        const std::string comment = Trimmed(v.comment);
        if (comment.empty())
            continue;
        out << "Comment: ";
        // Trimming left no line end at the end, so the last pass takes the rest of the text and
        // sets `start` past the size. Empty lines inside the comment are written as empty lines.
        for (std::string::size_type start = 0; start <= comment.size();) {
            std::string::size_type end = comment.find('\n', start);
            if (end == std::string::npos)
                end = comment.size();
            out << SsShownText(comment.substr(start, end - start), 0) << "\n";
            start = end + 1;
        }
    }
}

bool SsRevisionAt(const std::string& list, int number, std::string& revision)
{
    revision.clear();
    std::string::size_type start = 0;
    // For "c1\nc2\n" and number 2, the first pass moves `start` to 3 and the second takes "c2".
    // Number 3 runs off the end, and 0 or a negative number matches no line; both leave `revision`
    // empty and answer false.
    for (int n = 1; start < list.size(); ++n) {
        std::string::size_type end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        if (n == number) {
            revision = list.substr(start, end - start);
            break;
        }
        start = end + 1;
    }
    return !revision.empty();
}
