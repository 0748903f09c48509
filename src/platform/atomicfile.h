// Files that replace their target atomically, and new temporary files.
//
// `TAtomicFile` is the one writer behind every file the suite rewrites (INI
// files, generated output files, chart images). The new contents go to a
// temporary file in the target's folder, created exclusively with mode 0600
// and locked while it is written. `Commit` gives it the old target's mode
// (and, where allowed, owner) or the mode of a new file, optionally a time,
// flushes it to disk, renames it over the target and flushes the folder, so a
// reader sees either the old file or the whole new one. A target that is a
// symbolic link is written through: the file the link names is replaced and
// the link stays. On a discard or any failure the temporary file is removed
// and the old target stays exactly as it was.
//
// A `TAtomicBatch` spares that price per file for a run that writes many: a
// file committed into a batch is given its mode and time and closed, but
// stays under its temporary name. The batch's commit makes all of them
// durable together (one syncfs(2) per file system), then renames each over
// its target and makes the renames durable: a few folders are flushed once
// each (fsync(2)), many (a web of a folder per class) by a second syncfs(2)
// per file system, as one journal commit costs less than one per folder.
// A batch told to keep unchanged files (`KeepUnchangedFiles`) leaves a target
// that already holds the very bytes, mode and owner of its new file as it is
// (its time too), and removes the new file: an update that rewrites a web of
// which little changed then renames, and makes durable, only what changed.
// Its writers hold their texts in memory until they commit, and a text that
// comes out as its target was never becomes a file.
// Until then every target keeps its old bytes; a process that dies before
// the commit leaves the temporary files and the old targets, and the next
// write of a target removes the temporary file left beside it. A batch also
// remembers the folders that its writers found or made (`KnowsFolder`), so
// that a run looks for each folder once, not once per file.
//
// A run that writes many files into a folder that is there already asks the
// file system about each target once, to find it missing; a batch reads the
// names of such a folder once instead, after a few looks into it, and
// answers from them that a target it does not name is missing
// (`KnownMissing`). Such a target is put in place only while it is still
// missing (renameat2(2) with RENAME_NOREPLACE): a file made under its name
// since the folder was read, which no writer was asked about, fails the
// commit of its new file (kRename, EEXIST) and stays as it is. The names read
// are forgotten at each commit, whose renames change them.
//
// A folder that a batch makes (`MakeFolder`) waits under a temporary name,
// the folder's own followed by "._$$", and its files are written into it
// under their own names: the commit makes them durable with the rest and
// then renames the folder, which puts all of them in place at once, with no
// rename per file. Until then no reader sees the folder or anything in it,
// so each of its files is there whole or not at all. A folder whose files
// are still being written at a commit (the batch's file bound reached while
// a writer holds one open) waits for the next commit. A folder that is
// there under its temporary name already (another process's) is made as it
// stands instead, and a made folder whose name was taken meanwhile has its
// files renamed into that folder one by one. Folders left under their
// temporary names by a writer that died are removed by the next run over
// their tree (`SceRemovePendingFolders`).
//
// A file written for a batch spares two more calls. It is made with the
// mode it will have (its target's, or a new file's) when the umask and the
// folder (no default access list) let that mode through unchanged and the
// target is ours, so that its commit has no mode to give; and it is not
// locked, as its lock would fall at its close, long before the batch puts
// it in place: another writer that took it for a left-over in the moment
// of its writing and removed it makes its rename fail, and the target stays
// as it was. Outside a batch a file is private (0600) and locked while it
// is written.
//
// A run that writes a tree anew after it moved the old tree aside whole
// (`SceReuseUnchangedFrom`) has its batches take an old file back where the
// new one would hold the very same bytes: the text is held in memory as for
// a batch that keeps unchanged files, and at the commit the old file, when it
// holds that text with the mode and owner a new file would have, is renamed
// into the place of the new file's temporary file and put in place as that
// file would have been (it keeps its old time). A new file costs the file
// system an inode and blocks, and the old one left aside costs as much again
// to free; a rename costs neither. What is not taken back stays aside for
// whoever removes the old tree.
//
// `SceCreateTempFile` is the one maker of temporary names: the kernel's
// temporary files in $TMP, the atomic writer's files beside their targets and
// the database copy's snapshot beside its target all come from it.
//
// Failures are told by the result and errno; nothing here records a status.
// An object is used by one thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>

class TAtomicBatch;

// Creates a new, empty file in `dir` (empty: the current directory) under the
// first free name of a sequence: the process id modulo 65536 as 4 lower-case
// hex digits, then a counter that starts at the current time in seconds
// modulo 65536, in lower-case hex without leading zeros, then `ext` (null:
// none). The file is created exclusively, never through a link, with mode
// 0600 (or `mode`, less the umask), open for reading and writing. Returns the descriptor and sets `path`;
// -1 with errno on failure (EEXIST when all 65535 names are taken).
int SceCreateTempFile(const std::string& dir, const char* ext, std::string& path, unsigned mode = 0600);
// The temporary file of a generated output beside its target: the target's
// name with the extension "._$$", or ".~$$" when the target's own extension
// is "._$$" (compared without regard to case). While the thread has a batch
// (`TAtomicBatch`), whose files wait side by side, it is the whole target
// name followed by "._$$" ("x.h" and "x.cpp" must not share one). Being
// named after its target, one left behind by a writer that died is removed
// by the next write of that target (`TAtomicFile::Open` with this rule).
std::string SceTmpNameBeside(const std::string& target);
// The folder part of `path` as SceCreateTempFile takes it: "" for a bare
// name (the current directory), "/" for a file in the root.
std::string SceFolderOf(const std::string& path);
// The permissions a new file gets: 0666 less the process's umask (a
// temporary file takes them when it becomes the file it was made for).
unsigned SceNewFileMode();
// Makes the names in `folder` (empty: the current one) durable after a
// rename into it; best effort, as some file systems refuse to sync a folder.
void SceSyncFolder(const std::string& folder);
// Removes the folders of `folder` that a batch left under their temporary
// names (its writer died before the commit), with what they hold: no link
// is followed, no other file system entered.
void SceRemovePendingFolders(const std::string& folder);

// From now on, in this process, a file written in a batch for a target below
// `newRoot` may take back the file at the same place below `oldRoot` (see
// above); empty roots end it. The old tree must not change meanwhile but by
// its removal: a file gone from it is written anew.
void SceReuseUnchangedFrom(const std::string& newRoot, const std::string& oldRoot);

// What a write to a path reaches: the file that its symbolic links lead to
// (a link whose target is missing still names where the new file goes), and
// whether that file is there as other than a link, with its state.
struct TTargetState {
    std::string target;
    struct stat st {};
    bool found = false;
};
// Looks at `path` as `TAtomicFile::Open` does, so that a writer that asks
// about its target first hands the answer to the open instead of asking
// twice.
TTargetState SceLookAtTarget(const std::string& path);

class TAtomicFile {
public:
    // What `Commit` could not do.
    enum Failure {
        kNone = 0,
        kWrite,   // flushing or closing the temporary file failed
        kMode,    // the mode could not be given
        kTime,    // the time could not be given
        kRename,  // the temporary file could not take the target's name
    };
    // Makes the temporary file's path from the (link-resolved) target path.
    using TmpNameRule = std::string (*)(const std::string& target);
    // The longest text held in memory for a batch that keeps unchanged files.
    static constexpr std::size_t kHeldLimit = 64 * 1024;

    TAtomicFile() = default;
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;
    // An open file is discarded.
    ~TAtomicFile();

    // Opens the temporary file for `target`. With a rule the temporary file
    // has the name it makes: a file left under that name by a writer that
    // ended is removed, one that another writer holds is waited for (up to 5
    // attempts half a second apart). Without a rule the name is a new one
    // from `SceCreateTempFile` in the target's folder. False with errno.
    //
    // While the thread's batch keeps unchanged files, the text is held in
    // memory instead (when the target's folder is writable, and up to
    // `kHeldLimit` bytes, beyond which the file is made): a commit into
    // that batch that finds the target holding the very text, and nothing
    // pending for it, leaves it as it is without making a file at all; any
    // other commit makes the temporary file then, as above.
    // With `known` (what `SceLookAtTarget` told of this path a moment
    // ago) the target is not looked at again.
    bool Open(const char* target, TmpNameRule rule = nullptr, const TTargetState* known = nullptr);
    bool IsOpen() const { return fd >= 0 || held; }
    // The descriptor of the temporary file while open, else -1 (also while
    // the text is held in memory).
    int Fd() const { return fd; }
    // The temporary file, and the file that `Commit` replaces (the target
    // with its symbolic links followed).
    const std::string& TmpPath() const { return tmpPath; }
    const std::string& Target() const { return target; }

    // Writes all bytes, retrying after interruptions. False with errno.
    bool Write(const void* data, std::size_t size);
    // What the commit does to the write bits of the mode the file takes.
    enum WriteBits {
        kKeepWrite,   // as the old target (or a new file) has them
        kNoWrite,     // none: the file becomes read-only
        kOwnerWrite,  // the owner's added: a read-only file becomes writable
    };
    void SetWriteBits(WriteBits bits) { writeBits = bits; }
    // A scratch file (a run's own working copy, removed when the run ends,
    // that nothing reads while it is written) is written into its target
    // itself, set before `Open`: no temporary file, no rename and no flush
    // of the file or its folder. After a crash nothing reads it; and
    // renaming it over the empty file that reserved its name would have the
    // file system write it out at once, then free those blocks again when
    // the run removes it. A discarded scratch file keeps what was written.
    void SetScratch(bool on) { scratch = on; }

    // Replaces the target with the text written; `time` (seconds since 1970,
    // 0 for none) becomes the access and modification time. With a batch the
    // file is given its mode and time and handed to the batch, whose commit
    // replaces the target (a failure there is the batch's). The object is
    // closed afterwards whatever the result.
    Failure Commit(std::int64_t time = 0, TAtomicBatch* batch = nullptr);
    // Removes the temporary file; the target is not touched.
    void Discard();

    // Replaces `target` with `size` bytes of `data` in one call. False with
    // errno. With a batch, the batch's commit replaces the target.
    static bool Replace(const char* target, const void* data, std::size_t size, TAtomicBatch* batch = nullptr);

private:
    bool OpenNamed(const std::string& name);
    // The mode the temporary file is made with (see `Open`).
    unsigned ModeToMakeWith() const;
    // Opens a temporary file under a new name in the target's folder.
    bool OpenUnnamed();
    // Makes the temporary file of a held text and writes the text into it.
    bool MakeHeldFile();
    // True when `path` is a regular file of ours that holds exactly the
    // held text.
    bool HoldsHeldText(const std::string& path) const;
    bool TargetHoldsHeldText() const { return HoldsHeldText(target); }
    // The old file that the text may take back (`SceReuseUnchangedFrom`):
    // empty unless a file of ours of the new file's mode is there.
    std::string ReusableFile() const;
    // Takes the old file back as the temporary file when it holds the held
    // text: true when it is in the temporary file's place, with `time`.
    bool TakeBackOldFile(std::int64_t time);
    // The file is no longer one of its made folder's open files.
    void ReleasePendingFolder();
    // Flushes (outside a batch), gives the mode and time and closes the
    // file; what failed, with its errno in `saved`.
    Failure Close(std::int64_t time, TAtomicBatch* batch, int& saved);
    // `Commit` of a file written into a folder that the batch made.
    Failure CommitInFolder(std::int64_t time, TAtomicBatch* batch);
    // The target's state as `Open` found it, for a commit into `batch`;
    // null outside a batch, where the commit looks again.
    const struct stat* KnownTargetState(const TAtomicBatch* batch) const;

    int fd = -1;
    std::string named;  // the target as the caller named it
    std::string target;
    std::string tmpPath;
    WriteBits writeBits = kKeepWrite;
    bool scratch = false;
    bool held = false;  // the text is in `heldText`, no file made yet
    // The folder (made by the batch, under its temporary name) that the file
    // is written into under its own name; empty for other files.
    std::string pendingFolder;
    bool secondInFolder = false;  // written beside a file of the batch
    std::string heldText;
    TmpNameRule heldRule = nullptr;
    std::string reusable;        // the old file the held text may take back
    struct stat targetState {};  // a mode of 0 when the target was missing
    unsigned makeMode = 0600;    // the mode the temporary file is made with
    bool madeWithMode = false;   // ... and it is the mode of the target
};

class TAtomicBatch {
public:
    // Files handed over before a commit happens by itself: a bound on the
    // temporary files on disk and on the dirty data one syncfs writes.
    static constexpr std::size_t kDefaultLimit = 8 * 1024;
    // Folders up to which a commit flushes each folder after its renames;
    // beyond it a second syncfs(2) makes all the renames durable at once.
    static constexpr std::size_t kFolderFlushLimit = 8;

    // A file the commit could not put in place; its target is as it was.
    struct Failed {
        std::string target;
        std::string tmpPath;  // removed
        TAtomicFile::Failure failure;
        int error;  // errno
    };

    // Becomes the thread's current batch (`Current`). A batch made while
    // another is current joins it: its files go to the outer batch, which
    // commits them, and its own commit does nothing.
    explicit TAtomicBatch(std::size_t limit = kDefaultLimit);
    // A batch of its own even while another is current: the thread's files
    // go to it until it ends, and then to the batch before it again, each
    // batch committing its own.
    enum StandAlone { kStandAlone };
    TAtomicBatch(StandAlone, std::size_t limit = kDefaultLimit);
    TAtomicBatch(const TAtomicBatch&) = delete;
    TAtomicBatch& operator=(const TAtomicBatch&) = delete;
    // Commits what is pending (a file written is never dropped silently),
    // and stops being the current batch.
    ~TAtomicBatch();

    // The files handed over from now on before a commit happens by itself;
    // 0: no bound, the batch commits only when told to or when it ends. A
    // batch that joined another sets the bound of the one that holds its
    // files. Answers the bound before (as given to a later call).
    std::size_t SetLimit(std::size_t files)
    {
        if (outer != nullptr)
            return outer->SetLimit(files);
        const std::size_t before = limit == SIZE_MAX ? 0 : limit;
        limit = files > 0 ? files : SIZE_MAX;
        return before;
    }

    // The batch that the thread's writers hand their files to; null outside
    // a batch.
    static TAtomicBatch* Current();
    // True when the current batch holds a file for `path` (a target as its
    // writer named it, or with its links followed): to its writers the file
    // is there already.
    static bool IsPending(const char* path);
    // True when a writer of the current batch noted `folder` as there
    // (`NoteFolder`); false outside a batch, where every writer looks.
    static bool KnowsFolder(const char* folder);
    // Notes that `folder` is there (found or just made), for the rest of the
    // current batch's life; nothing outside a batch.
    static void NoteFolder(const char* folder);
    // Notes that the current batch's writer has just made `folder`, empty:
    // until the batch commits, a target in it holds nothing on disk, and a
    // look at it asks the file system nothing (its files are told apart by
    // `IsPending`). Nothing outside a batch.
    static void NoteMadeFolder(const char* folder);
    // True when the current batch has read the names of `path`'s folder since
    // its last commit (it does so at the `kLooksBeforeListing`th look into
    // the folder) and `path`'s name is not among them, nor pending: the
    // target is missing, and the batch puts its new file in place only while
    // it still is. False outside a batch, and when the folder could not be
    // read.
    static bool KnownMissing(const std::string& path);
    // A look at `path` in the file system since: the last look decides how
    // its file is put in place.
    static void LookedAt(const std::string& path);
    // Looks at targets of one folder, one by one, before its names are read.
    static constexpr int kLooksBeforeListing = 3;
    // True when `path` is in a folder that the current batch made and has not
    // committed anything into yet: the target is missing.
    static bool InMadeFolder(const std::string& path);
    // Makes the missing folder `folder`, whose parent is there, for the
    // current batch under its temporary name (see above) and notes it as
    // made. False without a batch, or when it cannot be made so (errno): the
    // caller then makes it itself.
    static bool MakeFolder(const std::string& folder);
    // The temporary path of the folder that the current batch made for
    // `path`'s folder and has not put in place; null when there is none.
    static const std::string* PendingFolderOf(const std::string& path);
    // A writer holds a file of that folder open (`delta` 1) or no longer
    // (-1): the folder waits for it.
    static void HoldPendingFolder(const std::string& folder, int delta);

    // Takes over the closed temporary file `tmpPath` that replaces `target`;
    // `named` is the target as the writer named it. A second file for one
    // target replaces the first, whose temporary file is removed.
    void Add(const std::string& tmpPath, const std::string& target, const std::string& named);
    // The same for a file written under its own name into a folder that the
    // batch made (`MakeFolder`): the folder's rename puts it in place. A
    // second file for its target (written beside the first) takes the first
    // one's place in the folder now.
    void AddInFolder(const std::string& tmpPath, const std::string& target, const std::string& named);
    // From now on the commit leaves in place every target whose bytes, mode
    // and owner equal those of its new file, and removes the new file: the
    // target keeps its time, whatever time the new file was given. For the
    // batch that a joined batch belongs to.
    void KeepUnchangedFiles();
    bool KeepsUnchanged() { return Owner()->keepUnchanged; }
    // From now on a commit makes its files durable before their renames but
    // leaves the renames to a flush of the same file systems that follows
    // it (another process's commit, made after this one's): until then a
    // crash finds each target old or new. For the batch that a joined batch
    // belongs to.
    void LeaveRenamesToALaterFlush() { Owner()->renamesFlushedLater = true; }
    // From now on a commit flushes nothing, neither before its renames nor
    // after: for files that are derived and written anew when lost. A target
    // is still old or whole new to every reader and after the writer is
    // killed; only a power loss may find a target empty or gone. For the
    // batch that a joined batch belongs to.
    void SkipSync() { Owner()->skipSync = true; }
    // True when the folder of `target` takes new files from this process.
    bool FolderTakesFiles(const std::string& target);
    // True when a file made in the folder of `target` takes the mode it is
    // made with, less the umask: the folder has no default access list.
    bool FolderKeepsModes(const std::string& target);
    // True when the batch holds a file for `path` (as `IsPending` for the
    // current batch).
    bool HoldsFileFor(const std::string& path) { return Owner()->byPath.count(path) != 0; }
    // Makes the pending files durable, renames them over their targets and
    // flushes their folders. False when a file failed (see `Failures`).
    bool Commit();
    // Removes the pending temporary files: their targets stay as they are.
    // Files committed before are not touched.
    void Drop();
    // The files that failed since the batch began, in order.
    const std::vector<Failed>& Failures() const { return failures; }
    std::size_t PendingCount() const { return pending.size(); }

private:
    struct Entry {
        std::string tmpPath;
        std::string target;
        std::string named;
        bool inFolder = false;  // put in place by its folder's rename
    };
    // A folder made under its temporary name, and the files of it open.
    struct Pending {
        std::string temp;
        int open = 0;
    };
    // Puts the made folder `folder` in place, with the files of `files` in
    // it: true when the folder took its name, false when its files went into
    // a folder of that name one by one (those that could not are in
    // `failures`).
    bool PutFolderInPlace(const std::string& folder, const Pending& pending, const std::vector<Entry>& files);
    // Renames a file over its target (only while the target is missing when
    // `KnownMissing` said so); false with errno.
    bool PutInPlace(const Entry& entry) const;
    TAtomicBatch* Owner() { return outer != nullptr ? outer : this; }
    // Takes over the file of `Add` or `AddInFolder`.
    void Enter(Entry added);
    void Forget(const Entry& entry);
    // True when `entry`'s target holds what its temporary file does, with the
    // same mode and owner; false also when that cannot be told.
    static bool Unchanged(const Entry& entry);
    // A folder of the batch's files and the file system it is on.
    struct Folder {
        const std::string* path;
        dev_t device;
    };
    // The folders of `folders` that are there, with their file systems.
    static std::vector<Folder> FileSystemsOf(const std::vector<std::string>& folders);
    // The durability pass over the file systems of `folders`: false with
    // errno when a file system refused it.
    static bool SyncFileSystems(const std::vector<Folder>& folders);

    TAtomicBatch* outer = nullptr;   // the batch joined, if any
    TAtomicBatch* before = nullptr;  // the current batch that a stand-alone one took over from
    std::size_t limit;
    bool keepUnchanged = false;
    bool renamesFlushedLater = false;
    bool skipSync = false;
    std::vector<Entry> pending;
    std::unordered_map<std::string, std::size_t> byPath;  // target and named path -> index
    std::unordered_set<std::string> knownFolders;
    std::unordered_set<std::string> madeFolders;              // of the owner, till its next commit
    std::unordered_map<std::string, Pending> pendingFolders;  // of the owner: folder -> its temporary
    std::string writableFolder;                               // the folder last found to take new files
    std::unordered_map<std::string, bool> modeFolders;        // folder -> FolderKeepsModes
    // A folder looked into for missing targets, and the names it held when
    // read (of the owner, till its next commit).
    struct Listing {
        int looks = 0;
        bool read = false;  // `names` holds the folder's names
        std::unordered_set<std::string> names;
    };
    std::unordered_map<std::string, Listing> listings;
    std::unordered_set<std::string> keptMissing;  // targets `KnownMissing` answered for
    std::vector<Failed> failures;
};

// Writes the dirty data of a file system ahead of a commit: each `Nudge`
// starts one syncfs(2) of the file system of a folder on a thread of its own,
// unless one is under way. The data that many writers leave is then on its
// way to the disk while they still write, and the durability pass of their
// commits has less to wait for. Only a matter of speed: a flush that fails
// or never starts changes nothing. The end waits for a flush under way.
class TFlushAhead {
public:
    explicit TFlushAhead(const std::string& folder);
    TFlushAhead(const TFlushAhead&) = delete;
    TFlushAhead& operator=(const TFlushAhead&) = delete;
    ~TFlushAhead();

    void Nudge();

private:
    int fd = -1;
    std::thread flusher;
    std::atomic<bool> busy{false};
};
