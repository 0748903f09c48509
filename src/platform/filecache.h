// The texts of the files that a run reads again and again (INI files, the
// templates of generated files and pages), read once and kept.
//
// `SceCachedFileText` answers a file's whole text from memory while the file
// is unchanged: each call looks at the file's state (stat(2): device, inode,
// size, modification and change time) and reads the file again only when
// that differs from the state it was read in. File times are coarse (a write
// in the same clock tick as the read keeps the time), so a text read less
// than a second after its file was last modified is not trusted: it is read
// again at its next use, until it has been still for a second.
//
// While a `TReadOnceRun` is open (in any thread), a file is looked at once:
// one found missing is remembered as missing, and one whose state was seen
// is answered from memory without a stat(2), until the last run ends (a run
// reads its settings and templates once; the next run sees a change).
// Outside a run every call looks. A writer that replaces a file through the
// suite calls `SceForgetCachedFile`, so that its own next read sees the new
// text at once.
//
// Only regular files are read (`SceOpenRegularFile`). Calls may come from any
// thread.
#pragma once

#include <memory>
#include <string>

// The text of `path`, or null with errno (ENOENT for a missing file, EINVAL
// for one that is not a regular file).
std::shared_ptr<const std::string> SceCachedFileText(const char* path);
// Drops what is kept for `path`: the next call reads the file.
void SceForgetCachedFile(const char* path);

// The number of the run open now (one per outermost run, never 0), or 0
// outside a run: what a caller may remember for the length of one run.
unsigned long SceReadOnceRunNumber();

// A run that reads the same files many times, during which a missing file
// stays missing. Runs may nest and overlap.
class TReadOnceRun {
public:
    TReadOnceRun();
    TReadOnceRun(const TReadOnceRun&) = delete;
    TReadOnceRun& operator=(const TReadOnceRun&) = delete;
    // The last run to end forgets the missing files.
    ~TReadOnceRun();
};
