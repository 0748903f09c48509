// The web set-up of the page writer: the web directory made absolute, the
// start page checked, the "Objects" folder of an earlier generation cleared
// in replace mode, then the site pages written.
//
// Clearing works on descriptors (openat, fstatat, renameat, unlinkat), so
// that a symbolic link met on the way is removed as a link and never
// followed, even when it is put in place while the folder is being cleared,
// and a folder on another file system (a mount point inside the web) is left
// alone. What goes is first moved aside, at once, into a hidden folder beside
// the cleared one (a class folder that goes as a whole by one rename), so
// that the set-up goes on over an empty folder at once; a thread removes the
// folder aside once the writer ends, in a process of its own that nobody
// waits for, holding a shared lock (flock) on the folder that holds the
// folders aside until it is done: the run neither waits for the disk to free
// the old web nor writes the new one beside a removal that keeps the file
// system busy. A folder
// aside that a run which ended early left behind goes with the next one. Where nothing can be moved aside (no folder can be made
// beside the cleared one, or it is on another file system) the entries are
// removed where they are. The class folders of a large web are looked at by
// a few threads at once, and removed by many: a removal mostly waits for the
// file system, not the processor.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "codegen/cppoptions.h"
#include "docgen/htmloptions.h"
#include "docgen/webwriter.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "platform/atomicfile.h"
#include "platform/workshare.h"

namespace {

// The files through which an earlier generation marks its "Objects" folder.
const char kClassListPage[] = "List.htm";
const char kClassListFile[] = "ObjectsList.dat";
// The name of a folder aside, after a dot and the cleared folder's name; the
// clearing process's id follows it, so that the workers of the run find it.
const char kAsideMark[] = "-removed-";
// The folder of a folder aside that holds the cleared folder's own entries.
const char kOldWeb[] = "old";

bool Hidden(const char* name)
{
    return name[0] == '.';
}

bool ReadOnly(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool MarksAWeb(const TPathname& objects)
{
    for (const char* marker : {kClassListPage, kClassListFile}) {
        TPathname path(objects);
        if (path.AddFile(marker) && path.Exists())
            return true;
    }
    return false;
}

struct TDirEntry {
    std::string name;
    struct stat st;  // the entry itself, a link not followed
};

// Calls `f` with every entry of the directory open as `fd` but "." and "..".
// False when it cannot be listed.
template <class F> bool ForEachEntry(int fd, F f)
{
    const int listing = dup(fd);  // closedir closes its own descriptor
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0)
            close(listing);
        return false;
    }
    rewinddir(dir);
    while (const dirent* e = readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            f(*e);
    closedir(dir);
    return true;
}

// The entries of the directory open as `fd`, but "." and "..". False when it
// cannot be listed. An entry that goes away meanwhile is left out.
bool ListEntries(int fd, std::vector<TDirEntry>& entries)
{
    return ForEachEntry(fd, [&](const dirent& e) {
        TDirEntry entry{e.d_name, {}};
        if (fstatat(fd, e.d_name, &entry.st, AT_SYMLINK_NOFOLLOW) == 0)
            entries.push_back(entry);
    });
}

// A folder to be emptied: a real directory (no link), not hidden, on the
// file system of the folder being cleared.
bool Descends(const TDirEntry& entry, dev_t device)
{
    return S_ISDIR(entry.st.st_mode) && !Hidden(entry.name.c_str()) && entry.st.st_dev == device;
}

bool EmptyDirectory(int fd, dev_t device, bool shareOut);

// The folders of the cleared folder itself are shared out among helper
// threads once it holds this many: each class's folder is emptied on its own,
// and most of the cost is the kernel's work of freeing the files, which
// threads do side by side. At most this many helpers join the clearing
// thread.
constexpr std::size_t kShareOutFolders = 16;
constexpr unsigned kMaxHelpers = 3;
// The threads that join the removal of a folder aside.
constexpr unsigned kRemovalThreads = 15;

void EmptySubfolder(int fd, const TDirEntry& entry, dev_t device)
{
    const int sub = openat(fd, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0)
        return;
    EmptyDirectory(sub, device, false);
    close(sub);
}

// Empties every folder of `entries` that the clearing descends into, with
// helper threads when `shareOut` and there are many. Nothing is shared but
// the list and the descriptor, which are only read; every folder is done
// when this returns.
void EmptySubfolders(int fd, const std::vector<TDirEntry>& entries, dev_t device, bool shareOut)
{
    std::vector<const TDirEntry*> folders;
    for (const TDirEntry& entry : entries)
        if (Descends(entry, device))
            folders.push_back(&entry);
    const unsigned helpers = shareOut && folders.size() >= kShareOutFolders ? kMaxHelpers : 0;
    SceShareWork(
        folders.size(), helpers, [&](unsigned, std::size_t index) { EmptySubfolder(fd, *folders[index], device); });
}

// Empties the directory open as `fd`: first the contents of its folders
// (shared out among helper threads with `shareOut`), then the folders that
// may go (not read-only), then every other entry but a read-only file. Single
// removals that fail are left as they are.
bool EmptyDirectory(int fd, dev_t device, bool shareOut)
{
    std::vector<TDirEntry> entries;
    if (!ListEntries(fd, entries))
        return false;
    EmptySubfolders(fd, entries, device, shareOut);
    for (const TDirEntry& entry : entries)
        if (Descends(entry, device) && !ReadOnly(entry.st))
            unlinkat(fd, entry.name.c_str(), AT_REMOVEDIR);
    for (const TDirEntry& entry : entries) {
        const bool keep = S_ISDIR(entry.st.st_mode) || (S_ISREG(entry.st.st_mode) && ReadOnly(entry.st));
        if (!keep)
            unlinkat(fd, entry.name.c_str(), 0);
    }
    return true;
}

// ---- moving aside

// An entry of a folder being cleared, and whether it goes (a folder as a
// whole); a folder that is descended into but stays has its entries.
struct TPlanned {
    TDirEntry entry;
    bool goes = false;
    std::vector<TPlanned> entries;
};

void Plan(int fd, TPlanned& planned, dev_t device);

// Plans the entries of the folder open as `fd`: true when every one goes.
bool PlanEntries(int fd, std::vector<TPlanned>& entries, dev_t device, bool shareOut)
{
    std::vector<std::size_t> folders;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TPlanned& planned = entries[i];
        const TDirEntry& entry = planned.entry;
        if (Descends(entry, device))
            folders.push_back(i);
        else
            planned.goes = !S_ISDIR(entry.st.st_mode) && !(S_ISREG(entry.st.st_mode) && ReadOnly(entry.st));
    }
    const unsigned helpers = shareOut && folders.size() >= kShareOutFolders ? kMaxHelpers : 0;
    SceShareWork(folders.size(), helpers, [&](unsigned, std::size_t index) {
        TPlanned& planned = entries[folders[index]];
        const int sub = openat(fd, planned.entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0)
            return;  // stays, as a folder that cannot be emptied
        Plan(sub, planned, device);
        close(sub);
    });
    bool all = true;
    for (const TPlanned& planned : entries)
        all = all && planned.goes;
    return all;
}

// Plans the folder of `planned`, open as `fd`: it goes as a whole when all
// it holds goes and it may go itself (not read-only).
void Plan(int fd, TPlanned& planned, dev_t device)
{
    std::vector<TDirEntry> listed;
    if (!ListEntries(fd, listed))
        return;
    for (TDirEntry& entry : listed)
        planned.entries.push_back(TPlanned{std::move(entry), false, {}});
    planned.goes = PlanEntries(fd, planned.entries, device, false) && !ReadOnly(planned.entry.st);
    if (planned.goes)
        planned.entries.clear();
}

// The folder aside of one clearing, open as `fd`; its entries are numbered,
// but for those of the cleared folder itself, which keep their names in its
// folder `kOldWeb` (open as `oldFd`), so that the new web finds its old pages
// where they were.
struct TAside {
    int fd = -1;
    int oldFd = -1;
    std::size_t count = 0;
};

// Moves what goes of the planned entries of the folder open as `fd` into
// the folder aside (under their own names into its old web with `ownNames`);
// an entry that cannot be moved is removed where it is.
void MoveAside(int fd, const std::vector<TPlanned>& entries, TAside& aside, dev_t device, bool ownNames)
{
    for (const TPlanned& planned : entries) {
        const TDirEntry& entry = planned.entry;
        const char* name = entry.name.c_str();
        if (planned.goes) {
            if (ownNames && aside.oldFd >= 0 && renameat(fd, name, aside.oldFd, name) == 0)
                continue;
            const std::string to = std::to_string(aside.count++);
            if (renameat(fd, name, aside.fd, to.c_str()) == 0)
                continue;
            if (S_ISDIR(entry.st.st_mode)) {
                EmptySubfolder(fd, entry, device);
                unlinkat(fd, name, AT_REMOVEDIR);
            } else {
                unlinkat(fd, name, 0);
            }
        } else if (!planned.entries.empty()) {
            const int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                continue;
            MoveAside(sub, planned.entries, aside, device, false);
            close(sub);
        }
    }
}

// The names of the entries of the folder open as `fd` (but "." and ".."),
// folders apart, as the directory tells their kinds: no entry is looked at.
bool ListKinds(int fd, std::vector<std::string>& folders, std::vector<std::string>& others)
{
    return ForEachEntry(fd, [&](const dirent& e) {
        bool folder = e.d_type == DT_DIR;
        struct stat st;
        if (e.d_type == DT_UNKNOWN && fstatat(fd, e.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            folder = S_ISDIR(st.st_mode);
        (folder ? folders : others).emplace_back(e.d_name);
    });
}

// Removes the folder `name` in the folder open as `fd` (AT_FDCWD: a path)
// with all it holds, as `RemoveAll` does.
void RemoveFolder(int fd, const char* name, dev_t device, bool shareOut, const std::atomic<bool>* stop);

bool Stopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
}

// Removes everything in the folder open as `fd` (a folder aside): no link is
// followed (a folder is opened without following one), no other file system
// entered. Once `stop` (when given) is set, no further folder is begun.
void RemoveAll(int fd, dev_t device, bool shareOut, const std::atomic<bool>* stop)
{
    std::vector<std::string> folders, others;
    if (!ListKinds(fd, folders, others))
        return;
    for (const std::string& name : others)
        unlinkat(fd, name.c_str(), 0);
    if (!shareOut || folders.size() < kShareOutFolders) {
        for (const std::string& name : folders) {
            if (Stopped(stop))
                return;
            RemoveFolder(fd, name.c_str(), device, false, stop);
        }
        return;
    }
    // The folders go on threads of their own, more than the processors: a
    // removal mostly waits for the file system (a disk that is told of every
    // freed block waits for each file), and the waits overlap.
    std::atomic<std::size_t> next{0};
    const auto remove = [&] {
        for (std::size_t index = next++; index < folders.size() && !Stopped(stop); index = next++)
            RemoveFolder(fd, folders[index].c_str(), device, false, stop);
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kRemovalThreads; ++t) {
        try {
            threads.emplace_back(remove);
        } catch (const std::system_error&) {
            break;  // the threads that started, and this one, do the rest
        }
    }
    remove();
    for (std::thread& thread : threads)
        thread.join();
}

void RemoveFolder(int fd, const char* name, dev_t device, bool shareOut, const std::atomic<bool>* stop)
{
    const int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0)
        return;
    struct stat st;
    if (fstat(sub, &st) == 0 && st.st_dev == device)
        RemoveAll(sub, device, shareOut, stop);
    close(sub);
    unlinkat(fd, name, AT_REMOVEDIR);
}

// What a writer's end does with a removal under way (`SetRemovalPolicy`).
int removalPolicy = TWebPageWriter::kRemovalHandedOff;

// The removal runs while the run writes its web.
bool RemovesDuringTheRun()
{
    return removalPolicy != TWebPageWriter::kRemovalHandedOff;
}

// True for a folder aside of a clearing of the folder `name`.
bool IsAside(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + kAsideMark;
    return entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The removal of the folders aside of a replace run: the folder of this
// clearing and any that an earlier run left. It is handed to a process of
// its own when the writer ends (`HandOff`), so that the run does not wait
// for the disk to free the old web (for tests, a thread of the writer
// removes them while the run goes on, and the writer's end waits for it or
// stops it and hands off the rest); the removal of the next run takes
// whatever a run that died left.
class TWebPageWriter::TRemoval {
public:
    TRemoval(const std::string& parent, const std::string& aside, dev_t device) : parent(parent), device(device)
    {
        folders = FoldersAside(parent, aside);
        if (!folders.empty() && RemovesDuringTheRun())
            thread = SceStartThread([this] {
                RemoveHere(&stop);
                done = !stop.load();
            });
    }
    ~TRemoval()
    {
        SceReuseUnchangedFrom(std::string(), std::string());
        if (thread.Joinable()) {
            stop = removalPolicy != TWebPageWriter::kRemovalAwaited;
            thread.Join();
        }
        if (!folders.empty() && !done)
            HandOff();
    }

private:
    // The folders aside in `parent` of the clearing of the folder that
    // `aside` was made for.
    std::vector<std::string> FoldersAside(const std::string& parent, const std::string& aside) const
    {
        std::vector<std::string> folders;
        const int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return folders;
        std::vector<TDirEntry> entries;
        ListEntries(fd, entries);
        close(fd);
        const std::string name = aside.substr(1, aside.rfind(kAsideMark) - 1);
        for (const TDirEntry& entry : entries)
            if (S_ISDIR(entry.st.st_mode) && entry.st.st_dev == device && IsAside(entry.name, name))
                folders.push_back(parent + "/" + entry.name);
        return folders;
    }

    void RemoveHere(const std::atomic<bool>* stopAt) const
    {
        for (const std::string& folder : folders) {
            if (Stopped(stopAt))
                return;
            RemoveFolder(AT_FDCWD, folder.c_str(), device, true, stopAt);
        }
    }

    // Removes what is left in a process that nobody waits for: its parent
    // ends as soon as it has started it. It holds a shared lock on the
    // folder of the folders aside (taken here, so that it is held before
    // the run goes on) and no other descriptor of the run. Where no process
    // can be started the removal ends here.
    void HandOff()
    {
        const int lock = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock < 0 || flock(lock, LOCK_SH) != 0) {
            if (lock >= 0)
                close(lock);
            RemoveHere(nullptr);
            return;
        }
        const pid_t starter = fork();
        if (starter == 0) {
            setsid();
            const pid_t remover = fork();
            if (remover == 0) {
                // Standard streams to nowhere, the lock as descriptor 3, and
                // nothing else of the run's.
                const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
                for (int stream = 0; stream < 3 && null >= 0; ++stream)
                    dup2(null, stream);
                if (lock != 3 && dup2(lock, 3) < 0)
                    _exit(1);
                close_range(4, ~0U, 0);
                RemoveHere(nullptr);
                _exit(0);
            }
            _exit(remover > 0 ? 0 : 1);
        }
        int status = 1;
        while (starter > 0 && waitpid(starter, &status, 0) < 0 && errno == EINTR) {}
        close(lock);
        if (starter < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            RemoveHere(nullptr);
    }

    std::string parent;
    dev_t device;
    std::vector<std::string> folders;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    TJobThread thread;
};

void TWebPageWriter::SetRemovalPolicy(int policy)
{
    removalPolicy = policy;
}

TPathname TWebPageWriter::SitePath(const char* name) const
{
    TPathname path(options->webDirectory);
    path.AddFile(name);
    return path;
}

TPathname TWebPageWriter::ObjectsPath(const char* name) const
{
    TPathname path(webPath);
    path.AddFile(name);
    return path;
}

int TWebPageWriter::LocateWeb()
{
    // An empty web directory would put the web into the current folder.
    if (webPath.Len() == 0)
        return Fail(ESP_NO_OUTPUT_DIRECTORY, "web directory");
    if (webPath.IsRelative(1)) {
        if (!webPath.Fullpath())
            return TheFailure(webPath);
        options->webDirectory = webPath.Path();
    }
    return webPath.AddFile("Objects") ? 1 : TheFailure(webPath);
}

int TWebPageWriter::SetUpWeb(int sharedObjects)
{
    if (!LocateWeb() || !CheckWebStart() || !MakeWebFolder(webPath, sharedObjects))
        return 0;
    if (!options->updateWeb)
        ClearObjectsDirectory(webPath);
    // The class folders that a run which died left unfinished.
    SceRemovePendingFolders(webPath.Path());
    return WriteStartPage() && WriteStyleSheet() && WriteHomePage() && WriteAboutPage() && CopySiteResources() &&
           ReadClassListFile();
}

int TWebPageWriter::CheckWebStart()
{
    TPathname start = SitePath(options->startPage);
    if (start.Error())
        return TheFailure(start);
    const int existed = start.Exists();
    {
        // Opened to have the web directory made and to show that the start
        // page can be written, then given up at once: its temporary file
        // must not wait beside the start page while the user is asked
        // whether the web is to be replaced, where a program that ended
        // then (killed, say) would leave it.
        TOutputFile file(start.Path());
        if (!file.Open(*system, Prompt, Yes))
            return TheFailure(file);
        file.Close(1);
    }
    if (!options->updateWeb && MarksAWeb(webPath) && !Warn(ESP_WILL_REPLACE_WEB_SITE, options->webDirectory))
        return 0;
    // An existing page stays as it is until the set-up writes the new one; a
    // new web's start page is there, empty, from now on.
    if (existed)
        return 1;
    TOutputFile file(start.Path());
    if (!file.Open(*system, No, Yes))
        return TheFailure(file);
    return file.Close(0) ? 1 : TheFailure(file);
}

void TWebPageWriter::ReuseOldWeb()
{
    const std::string path = webPath.Path();
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= path.size())
        return;
    const std::string parent = path.substr(0, slash);
    const std::string prefix =
        "." + path.substr(slash + 1) + kAsideMark + std::to_string(static_cast<long>(getppid())) + "-";
    const int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The run's process made one; any other of its id (of a run that died
    // long ago) holds only older pages, and a page is taken back only when it
    // is the very page written, so it would do as well.
    std::string old;
    ForEachEntry(fd, [&](const dirent& e) {
        struct stat st;
        const std::string name = e.d_name;
        const std::string here = name + "/" + kOldWeb;
        if (old.empty() && name.compare(0, prefix.size(), prefix) == 0 &&
            fstatat(fd, here.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            old = parent + "/" + here;
    });
    close(fd);
    if (!old.empty())
        SceReuseUnchangedFrom(path, old);
}

int TWebPageWriter::ClearObjectsDirectory(const TPathname& directory)
{
    // Only a folder that an earlier generation marked as its own is
    // emptied; what cannot be deleted stays, and the set-up goes on.
    if (MarksAWeb(directory) && !DeleteDirectoryContents(directory))
        ClearError();
    return 1;
}

int TWebPageWriter::DeleteDirectoryContents(const TPathname& directory)
{
    struct stat st;
    if (lstat(directory.Path(), &st) != 0 && errno == ENOENT)
        return 1;
    const int fd = open(directory.Path(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(ESP_CANT_DELETE_FILE, directory.Path());
    bool listed = fstat(fd, &st) == 0;
    if (listed && !MoveContentsAside(fd, directory.Path(), st.st_dev))
        listed = EmptyDirectory(fd, st.st_dev, true);
    close(fd);
    return listed ? 1 : Fail(ESP_CANT_DELETE_FILE, directory.Path());
}

int TWebPageWriter::MoveContentsAside(int fd, const std::string& path, dev_t device)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size())
        return 0;
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    std::string aside =
        parent + "/." + path.substr(slash + 1) + kAsideMark + std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
    if (mkdtemp(aside.data()) == nullptr)
        return 0;
    TAside target;
    struct stat st;
    target.fd = open(aside.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (target.fd < 0 || fstat(target.fd, &st) != 0 || st.st_dev != device) {
        if (target.fd >= 0)
            close(target.fd);
        rmdir(aside.c_str());
        return 0;
    }
    std::vector<TDirEntry> listed;
    if (!ListEntries(fd, listed)) {
        close(target.fd);
        rmdir(aside.c_str());
        return 0;
    }
    std::vector<TPlanned> entries;
    for (TDirEntry& entry : listed)
        entries.push_back(TPlanned{std::move(entry), false, {}});
    PlanEntries(fd, entries, device, true);
    if (mkdirat(target.fd, kOldWeb, 0700) == 0)
        target.oldFd = openat(target.fd, kOldWeb, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    MoveAside(fd, entries, target, device, true);
    if (target.oldFd >= 0)
        close(target.oldFd);
    close(target.fd);
    // A removal under way (of an earlier clearing by this writer) ends
    // first: one removal at a time.
    removal.reset();
    removal = std::make_shared<TRemoval>(parent, aside.substr(parent.size() + 1), device);
    // The new web's pages that come out as they were take their old files
    // back from there, in this process and in the run's workers
    // (`ReuseOldWeb`), until the removal takes what is left.
    SceReuseUnchangedFrom(path, aside + "/" + kOldWeb);
    return 1;
}
