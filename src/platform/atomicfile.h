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
// `SceCreateTempFile` is the one maker of temporary names: the kernel's
// temporary files in $TMP, the atomic writer's files beside their targets and
// the database copy's snapshot beside its target all come from it.
//
// Failures are told by the result and errno; nothing here records a status.
// An object is used by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Creates a new, empty file in `dir` (empty: the current directory) under the
// first free name of a sequence: the process id modulo 65536 as 4 lower-case
// hex digits, then a counter that starts at the current time in seconds
// modulo 65536, in lower-case hex without leading zeros, then `ext` (null:
// none). The file is created exclusively, never through a link, with mode
// 0600, open for reading and writing. Returns the descriptor and sets `path`;
// -1 with errno on failure (EEXIST when all 65535 names are taken).
int SceCreateTempFile(const std::string& dir, const char* ext, std::string& path);
// The folder part of `path` as SceCreateTempFile takes it: "" for a bare
// name (the current directory), "/" for a file in the root.
std::string SceFolderOf(const std::string& path);
// The permissions a new file gets: 0666 less the process's umask (a
// temporary file takes them when it becomes the file it was made for).
unsigned SceNewFileMode();
// Makes the names in `folder` (empty: the current one) durable after a
// rename into it; best effort, as some file systems refuse to sync a folder.
void SceSyncFolder(const std::string& folder);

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
    bool Open(const char* target, TmpNameRule rule = nullptr);
    bool IsOpen() const { return fd >= 0; }
    // The descriptor of the temporary file while open, else -1.
    int Fd() const { return fd; }
    // The temporary file, and the file that `Commit` replaces (the target
    // with its symbolic links followed).
    const std::string& TmpPath() const { return tmpPath; }
    const std::string& Target() const { return target; }

    // Writes all bytes, retrying after interruptions. False with errno.
    bool Write(const void* data, std::size_t size);
    // Replaces the target with the text written; `time` (seconds since 1970,
    // 0 for none) becomes the access and modification time. The object is
    // closed afterwards whatever the result.
    Failure Commit(std::int64_t time = 0);
    // Removes the temporary file; the target is not touched.
    void Discard();

    // Replaces `target` with `size` bytes of `data` in one call. False with
    // errno.
    static bool Replace(const char* target, const void* data, std::size_t size);

private:
    bool OpenNamed(const std::string& name);

    int fd = -1;
    std::string target;
    std::string tmpPath;
};
