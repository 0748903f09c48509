// Output files, output columns and file copies.
//
// - `TOutputFile`: the stream into which the generators write a file, through
//   the platform's atomic writer (`TAtomicFile`). The text goes to a
//   temporary file beside the target (same name, extension "._$$", or ".~$$"
//   when the target's own extension is "._$$"; while the thread's batch
//   keeps unchanged files the text is held in memory until the close, and
//   one that comes out as the target was makes no file); `Close(0)` replaces
//   the target atomically, a discarded output, a cancelled `Open` or a write
//   error leaves the old target exactly as it was. A target that is a
//   symbolic link is written through. Before an existing file is overwritten
//   or a missing directory is created, the user can be asked (`NYP`). While
//   a `TOutputBatch` is open on the thread, `Close(0)` hands the file to it
//   and the batch's commit replaces the target (to `TPathname::Exists` the
//   file is there from the close on).
// - `TOutputBatch`: the platform's batch of atomic replacements
//   (`TAtomicBatch`) with its failures told as statuses: a run that writes
//   many files pays for their durability once, not per file.
// - `TStreamTabber`: the output column of a stream, derived at every query
//   from the stream position, so text written straight into the stream counts
//   too; tab stops, filling and empty-line counting.
// - `TFileUtility`: copy, delete, rename and move of files, failures as
//   statuses.
//
// Failures follow the ESP protocol (all but `TStreamTabber`, which records
// nothing). Objects are used by one thread.
#pragma once

#include <functional>
#include <ios>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "kernel/esp.h"
#include "kernel/nyp.h"
#include "kernel/pathname.h"
#include "kernel/types.h"
#include "platform/atomicfile.h"

class TSystem;

// The stream buffer of an output file: holds the text in memory and writes
// it through an atomic file that it does not own, counting the bytes so that
// the stream can tell its position. A flush of the stream (a line end, say)
// writes nothing: the text reaches the file in one write when the output
// ends (`Finish`), or in blocks of `kBlockSize` bytes for a larger text.
class TFdOutBuf : public std::streambuf {
public:
    TFdOutBuf();
    TFdOutBuf(const TFdOutBuf&) = delete;
    TFdOutBuf& operator=(const TFdOutBuf&) = delete;
    ~TFdOutBuf() override;

    // Starts writing to `file` from position 0 (null detaches, dropping
    // what was not written).
    void Attach(TAtomicFile* file);
    // Writes what the buffer holds; 1 when every byte so far reached the
    // file.
    int Finish();
    // 1 when every byte written so far reached the file.
    int Ok() const { return ok; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* s, std::streamsize n) override;
    int sync() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;

private:
    int FlushBuffer();
    // Makes room for at least `more` bytes: a larger buffer up to the block
    // size, else the buffer written out. 0 when the text is spoilt.
    int MakeRoom(std::size_t more);

    // Sets the put area to the whole buffer, `used` bytes of it taken.
    void ResetPutArea(std::size_t used);

    static constexpr std::size_t kFirstSize = 16 * 1024;
    static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;
    // A buffer up to this size goes back to its thread at the end, for the
    // thread's next output: a run writes thousands of files in a row.
    static constexpr std::size_t kKeptSize = 256 * 1024;
    std::unique_ptr<char[]> buffer;
    std::size_t bufferSize = 0;
    TAtomicFile* file = nullptr;
    long long written = 0;
    int ok = 1;
};

class TOutputFile : public TPathname {
public:
    // The target path (normalised); closed, no time stamp, text mode.
    explicit TOutputFile(const char* path);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    // Commits an open output (`Close(0)`).
    ~TOutputFile() override;

    // Checks the target and its directory (asking through the system's
    // message dialog where `Prompt` says so), then opens the temporary file
    // and sets the time stamp to the current time. An output that is already
    // open is not opened again, but the checks and the time stamp run.
    int Open(TSystem& system, NYP createDirectory, NYP overwrite);
    // The same with the questions put to `dialog` directly (null: every
    // question answered 0, as the system object answers without a dialog).
    int Open(TESPDialog* dialog, NYP createDirectory, NYP overwrite);
    // Ends the output: with `discard` the temporary file is deleted (result 0,
    // no status); otherwise the target is replaced by the text written and
    // given the time stamp. A write error (ESP_WRITE_ERROR) or a failure to
    // give the mode (ESP_CANT_CHANGE_ATTRIBUTES), the time
    // (ESP_CANT_SET_TIMESTAMP) or the name (ESP_CANT_RENAME_FILE) deletes the
    // temporary file and leaves the old target as it was. Not open: 1.
    int Close(int discard);
    int IsOpen() const { return isOpen; }

    // The status shown before an existing file is overwritten
    // (ESP_WILL_OVERWRITE_FILE unless set).
    void SetOverwriteWarning(int status) { overwriteWarning = status; }
    // No line-end translation exists here; the flag is kept for callers and
    // takes effect (on the open mode) at the next `Open`.
    void SetBinaryMode(int on);
    // What `Close(0)` does to the write bits of the new file's mode (the old
    // target's mode otherwise), set before the close so that the file is
    // never in place with the wrong mode. Reset by `Open`.
    void SetWriteBitsOnClose(TAtomicFile::WriteBits bits) { writeBits = bits; }
    // A scratch output (a run's own working copy, removed when the run
    // ends) is put in place without being flushed to disk
    // (`TAtomicFile::SetScratch`). Kept until changed.
    void SetScratch(int on) { file.SetScratch(on != 0); }
    std::ios_base::openmode GetOpenMode() const { return openMode; }

    // An odd time is made even by adding one (file times of the original
    // platform had a 2-second grain). 0 means none.
    void TimeStamp(LONG32 t) { timeStamp = (t & 1) ? t + 1 : t; }
    LONG32 TimeStamp() const { return timeStamp; }

    // The file written while the output is open.
    const char* GetTmpPath() const { return tmpPath.Path(); }

    // Looks at the target once (its links followed) for a writer that asks
    // about it before the open: `TargetFound`, `TargetModTime` and
    // `TargetReadOnly` answer from that look, and the next `Open` takes it
    // over instead of looking again. A target that the thread's batch holds
    // a file for counts as found, as to `TPathname::Exists`.
    void LookAtTarget();
    int TargetFound() const { return target.found || pendingTarget; }
    // Of a target found on disk; 0 with a status like `TPathname::ModTime`.
    LONG32 TargetModTime();
    int TargetReadOnly() const { return (target.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

private:
    TFdOutBuf buf;  // declared before `out`, which writes into it

public:
    // Where callers write the text (usually through a `TStreamTabber`): a
    // stream kept by the thread from one output to its next (making one
    // copies a locale and looks up its facets), in the state of a new one.
    std::ostream& out;

private:
    // Puts a warning to the user: 1 when the user goes on.
    using TAsk = std::function<int(ESP& warning)>;
    int OpenChecked(const TAsk& ask, NYP createDirectory, NYP overwrite);
    int Confirm(const TAsk& ask, int warning, const char* diagnostic);
    int CheckTarget(const TAsk& ask, NYP overwrite);
    int CheckDirectory(const TAsk& ask, NYP createDirectory);
    int OpenTmpFile();
    int FlushStream();
    int Commit();

    TAtomicFile file;
    int isOpen = 0;
    LONG32 timeStamp = 0;
    int overwriteWarning = ESP_WILL_OVERWRITE_FILE;
    TAtomicFile::WriteBits writeBits = TAtomicFile::kKeepWrite;
    std::ios_base::openmode openMode = std::ios_base::out | std::ios_base::trunc;
    TPathname tmpPath;
    TTargetState target;     // what `LookAtTarget` saw
    std::string lookedPath;  // of this path; empty once taken over
    int pendingTarget = 0;
};

class TOutputBatch : public virtual ESP {
public:
    // Opens a batch (or joins the one open on the thread).
    TOutputBatch() = default;
    // Opens a batch of its own beside the one open on the thread
    // (`TAtomicBatch::kStandAlone`), which commits only when told to or when
    // it ends, however many files it holds.
    explicit TOutputBatch(TAtomicBatch::StandAlone);
    TOutputBatch(const TOutputBatch&) = delete;
    TOutputBatch& operator=(const TOutputBatch&) = delete;
    // Commits what is pending; a failure then goes unreported, so callers
    // that can report it call `Commit` first.
    ~TOutputBatch() override = default;

    // Puts the pending files in place. A file that could not be put in place
    // records the status its `TOutputFile::Close` would have (the first such
    // file), and 0; its target stays as it was.
    int Commit();
    // Removes the pending files: their targets stay as they were.
    void Drop() { batch.Drop(); }
    // The commits leave a target that holds the bytes of its new file as it
    // is, its time too (`TAtomicBatch::KeepUnchangedFiles`).
    void KeepUnchangedFiles() { batch.KeepUnchangedFiles(); }
    // The bound of files before a commit happens by itself, and the bound
    // before (`TAtomicBatch::SetLimit`).
    std::size_t SetLimit(std::size_t files) { return batch.SetLimit(files); }
    // The renames of the commits are made durable by a later flush
    // (`TAtomicBatch::LeaveRenamesToALaterFlush`).
    void LeaveRenamesToALaterFlush() { batch.LeaveRenamesToALaterFlush(); }
    // The commits flush nothing (`TAtomicBatch::SkipSync`).
    void SkipSync() { batch.SkipSync(); }

private:
    TAtomicBatch batch;
};

class TStreamTabber {
public:
    // Marks the stream's current position as column 0.
    TStreamTabber(std::ostream& out, int tabWidth, int useTabs);
    virtual ~TStreamTabber() = default;

    int GetCol() const;
    // Marks the current position as column `col`.
    void Pos(int col);
    // At column 0 the number of empty lines ended in a row, elsewhere 0.
    int Blank() const;
    // Writes `c` until the column reaches `col`.
    void Fill(int col, char c);
    // Ends the line, flushes, and counts it when it was empty.
    void Newline();
    // The next multiple of the tab width after the current column.
    int NextTabCol();
    void Tab() { TabToCol(NextTabCol(), 1); }
    // Moves to `col` with tabs (when allowed) and blanks. At or beyond it:
    // with `force` one blank, else nothing and 0.
    int TabToCol(int col, int force);

    int GetTabWidth() const { return tabWidth; }
    int GetUseTabs() const { return useTabs; }
    // The stream whose column this is, for writers that compose whole lines.
    std::ostream& Stream() const { return *out; }

private:
    long long Position() const;
    int TabWidth();

    std::ostream* out;
    int tabWidth;
    int useTabs;
    long long markPos = 0;
    int markCol = 0;
    int emptyLines = 0;
};

class TFileUtility : public virtual ESP {
public:
    enum {
        kCopyReadOnly = 1,  // the target is read-only exactly when the source is
        kCopyModTime = 2,   // the target gets the source's modification time
        kDefaultFlags = 3
    };

    TFileUtility() = default;
    TFileUtility(const TFileUtility& other) = default;
    TFileUtility& operator=(const TFileUtility& other) = default;

    // Copies the bytes of `from` onto `to` (flags 0: the default flags). The
    // same file, by path or through a link, is left alone (1). A failed copy
    // may leave a partly written target.
    int Copy(const char* from, const char* to, int flags);
    // A missing file is success.
    int Delete(const char* path);
    // Never replaces an existing `to`.
    int Rename(const char* from, const char* to);
    // Rename, else copy and delete.
    int Move(const char* from, const char* to);

    int defaultFlags = kDefaultFlags;
    int bufferSize = 8192;

private:
    // The bytes of the copy; `sameFile` set when the target turned out to be
    // the source under another name (nothing is done then).
    int CopyContents(const char* source, const char* target, int& sameFile);
    // The modification time and the read-only state, as the flags say.
    int CopyAttributes(TPathname& source, TPathname& target, int flags);
    int CopyData(int in, int out, const char* target);
};
