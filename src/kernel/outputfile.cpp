#include "kernel/outputfile.h"

#include "kernel/ascii.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/string.h"
#include "kernel/system.h"
#include "platform/fileio.h"

namespace {

enum TargetOpen { kTargetOpened, kTargetIsSource, kTargetRefused };

// Opens the target of a copy for writing into `fd`. The same file under
// another name (a symbolic or hard link, or a path through a linked folder)
// is left alone: truncating it would destroy the source. The target is opened
// without truncating it, so that it can be compared once more (closing the
// gap between the test and the open). Read-only is the mode's write bits, as
// root could write anyway.
TargetOpen OpenTarget(const char* target, const struct stat& source, int& fd)
{
    struct stat st;
    if (stat(target, &st) == 0) {
        if (SceSameFile(source, st))
            return kTargetIsSource;
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return kTargetRefused;
    }
    fd = open(target, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return kTargetRefused;
    struct stat opened;
    const TargetOpen result = fstat(fd, &opened) != 0       ? kTargetRefused
                              : SceSameFile(source, opened) ? kTargetIsSource
                                                            : kTargetOpened;
    if (result != kTargetOpened) {
        close(fd);
        fd = -1;
    }
    return result;
}

// Records the status of a commit's failure of `target`; 0, or 1 for none.
int FailCommit(ESP& esp, TAtomicFile::Failure failure, const char* target, const char* tmpPath)
{
    switch (failure) {
    case TAtomicFile::kNone:
        return 1;
    case TAtomicFile::kMode:
        return esp.Fail(ESP_CANT_CHANGE_ATTRIBUTES, target);
    case TAtomicFile::kTime:
        return esp.Fail(ESP_CANT_SET_TIMESTAMP, target);
    case TAtomicFile::kRename: {
        String diagnostic(tmpPath);
        diagnostic << " -> " << target;
        return esp.Fail(ESP_CANT_RENAME_FILE, diagnostic);
    }
    case TAtomicFile::kWrite:
    default:
        return esp.Fail(ESP_WRITE_ERROR, target);
    }
}

}  // namespace

// ---- TFdOutBuf

namespace {

// Set when the thread's spare buffer is gone (a static output file may end
// after it).
thread_local bool spareGone = false;
// The buffer of the thread's last output, kept for its next one.
struct TSpareBuffer {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    ~TSpareBuffer() { spareGone = true; }
};
thread_local TSpareBuffer spare;

// Set when the thread's spare streams are gone.
thread_local bool streamsGone = false;
// The streams of the thread's outputs that ended, for its next ones.
struct TSpareStreams {
    std::vector<std::unique_ptr<std::ostream>> streams;
    ~TSpareStreams() { streamsGone = true; }
};
thread_local TSpareStreams spareStreams;

// A stream into `buf`, as a new one is.
std::ostream& TakeStream(std::streambuf* buf)
{
    if (streamsGone || spareStreams.streams.empty())
        return *new std::ostream(buf);
    std::ostream* stream = spareStreams.streams.back().release();
    spareStreams.streams.pop_back();
    stream->rdbuf(buf);  // which clears the state
    return *stream;
}

// Takes back a stream of `TakeStream`, with what an output may have changed
// of it undone (nothing here changes the locale or the stream's words).
void GiveBackStream(std::ostream& stream)
{
    std::unique_ptr<std::ostream> owned(&stream);
    if (streamsGone || spareStreams.streams.size() >= 16)
        return;
    stream.exceptions(std::ios_base::goodbit);
    stream.rdbuf(nullptr);
    stream.tie(nullptr);
    stream.flags(std::ios_base::skipws | std::ios_base::dec);
    stream.width(0);
    stream.precision(6);
    stream.fill(' ');
    spareStreams.streams.push_back(std::move(owned));
}

}  // namespace

TFdOutBuf::TFdOutBuf()
{
    if (!spareGone && spare.data != nullptr) {
        buffer = std::move(spare.data);
        bufferSize = spare.size;
    } else {
        // Not cleared: only the bytes put count.
        buffer.reset(new char[kFirstSize]);
        bufferSize = kFirstSize;
    }
    ResetPutArea(0);
}

TFdOutBuf::~TFdOutBuf()
{
    if (!spareGone && spare.data == nullptr && bufferSize <= kKeptSize) {
        spare.data = std::move(buffer);
        spare.size = bufferSize;
    }
}

void TFdOutBuf::ResetPutArea(std::size_t used)
{
    setp(buffer.get(), buffer.get() + bufferSize);
    pbump(static_cast<int>(used));
}

void TFdOutBuf::Attach(TAtomicFile* newFile)
{
    file = newFile;
    written = 0;
    ok = 1;
    ResetPutArea(0);
}

int TFdOutBuf::FlushBuffer()
{
    std::size_t count = static_cast<std::size_t>(pptr() - pbase());
    if (count == 0)
        return ok ? 0 : -1;
    if (file == nullptr || !file->Write(pbase(), count))
        ok = 0;
    // A failed block is dropped: the output is spoilt and will be discarded.
    written += static_cast<long long>(count);
    ResetPutArea(0);
    return ok ? 0 : -1;
}

int TFdOutBuf::MakeRoom(std::size_t more)
{
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    if (used + more <= bufferSize)
        return 1;
    if (used + more > kBlockSize)
        return FlushBuffer() == 0;
    std::size_t size = bufferSize;
    while (size < used + more)
        size *= 2;
    std::unique_ptr<char[]> larger(new char[size]);
    std::memcpy(larger.get(), buffer.get(), used);
    buffer = std::move(larger);
    bufferSize = size;
    ResetPutArea(used);
    return 1;
}

int TFdOutBuf::Finish()
{
    return FlushBuffer() == 0;
}

TFdOutBuf::int_type TFdOutBuf::overflow(int_type c)
{
    if (!MakeRoom(1))
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize TFdOutBuf::xsputn(const char_type* s, std::streamsize n)
{
    if (n <= 0)
        return 0;
    const std::size_t count = static_cast<std::size_t>(n);
    if (!MakeRoom(count))
        return 0;
    if (count > static_cast<std::size_t>(epptr() - pptr())) {
        // Larger than a block: straight to the file.
        if (file == nullptr || !file->Write(s, count))
            ok = 0;
        written += static_cast<long long>(count);
        return ok ? n : 0;
    }
    std::memcpy(pptr(), s, count);
    pbump(static_cast<int>(count));
    return n;
}

// A flush of the stream leaves the text in memory (see the header).
int TFdOutBuf::sync()
{
    return ok ? 0 : -1;
}

TFdOutBuf::pos_type TFdOutBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    // Only the position is told (tellp); the stream never moves backwards.
    if (off != 0 || dir != std::ios_base::cur || !(which & std::ios_base::out))
        return pos_type(off_type(-1));
    return pos_type(off_type(written + (pptr() - pbase())));
}

// ---- TOutputFile

TOutputFile::TOutputFile(const char* path) : TPathname(path), out(TakeStream(&buf)) {}

TOutputFile::~TOutputFile()
{
    Close(0);
    GiveBackStream(out);
}

void TOutputFile::SetBinaryMode(int on)
{
    if (on)
        openMode |= std::ios_base::binary;
    else
        openMode &= ~std::ios_base::binary;
}

int TOutputFile::Open(TSystem& system, NYP createDirectory, NYP overwrite)
{
    return OpenChecked([&system](ESP& status) { return system.WarningMsg(status); }, createDirectory, overwrite);
}

int TOutputFile::Open(TESPDialog* dialog, NYP createDirectory, NYP overwrite)
{
    return OpenChecked(
        [dialog](ESP& status) { return dialog ? dialog->WarningMsg(status) : 0; }, createDirectory, overwrite);
}

int TOutputFile::OpenChecked(const TAsk& ask, NYP createDirectory, NYP overwrite)
{
    if (!CheckTarget(ask, overwrite) || !CheckDirectory(ask, createDirectory))
        return 0;
    if (!isOpen && !OpenTmpFile())
        return Fail(ESP_CANT_OPEN_OUTPUT, Path());
    // The time at which the file was opened: generators embed it in the
    // file's identification line, and the file gets it when it is closed.
    TimeStamp(static_cast<LONG32>(std::time(nullptr)));
    return 1;
}

// The warning stays recorded when the user declines, so the caller can tell
// why nothing was written.
int TOutputFile::Confirm(const TAsk& ask, int warning, const char* diagnostic)
{
    Fail(warning, diagnostic);
    if (!ask(*this))
        return 0;
    ClearError();
    return 1;
}

int TOutputFile::CheckTarget(const TAsk& ask, NYP overwrite)
{
    const bool lookedHere = !lookedPath.empty() && lookedPath == Path();
    // A target in a folder that the batch has just made is missing: its
    // writer asks the file system nothing (a web asks once per page), and
    // the batch tells whether it holds a file for it already.
    if (!lookedHere && TAtomicBatch::InMadeFolder(Path()) && !TAtomicBatch::IsPending(Path()))
        return 1;
    // A folder of the target's name is no file to overwrite: nothing could
    // be put in its place, so it is refused before any question.
    struct stat st;
    if (lookedHere ? target.found && S_ISDIR(target.st.st_mode) : ::stat(Path(), &st) == 0 && S_ISDIR(st.st_mode))
        return Fail(ESP_CANT_OPEN_OUTPUT, (std::string(Path()) + " is a folder").c_str());
    if (overwrite == Yes || !(lookedHere ? TargetFound() : Exists()))
        return 1;
    if (overwrite == No)
        return Fail(ESP_OUTPUT_EXISTS, Path());
    return Confirm(ask, overwriteWarning, Path());
}

int TOutputFile::CheckDirectory(const TAsk& ask, NYP createDirectory)
{
    TPathname dir(Path());
    dir.File(nullptr);
    dir.TrimPrefix();
    // A batch's run writes many files into few folders: each is looked for
    // once.
    if (dir.Len() == 0 || TAtomicBatch::KnowsFolder(dir))
        return 1;
    if (dir.Exists()) {
        TAtomicBatch::NoteFolder(dir);
        return 1;
    }
    if (createDirectory == No)
        return Fail(ESP_NO_OUTPUT_DIRECTORY, dir);
    if (createDirectory == Prompt && !Confirm(ask, ESP_WILL_CREATE_DIRECTORY, dir))
        return 0;
    if (!SceRecursiveMakeDir(dir))
        return Fail(ESP_CANT_CREATE_DIRECTORY, dir);
    TAtomicBatch::NoteFolder(dir);
    return 1;
}

int TOutputFile::OpenTmpFile()
{
    out.clear();
    writeBits = TAtomicFile::kKeepWrite;
    // A look at the target is taken over only for the path it was of.
    const bool known = !lookedPath.empty() && lookedPath == Path();
    lookedPath.clear();
    if (!file.Open(Path(), &SceTmpNameBeside, known ? &target : nullptr))
        return 0;
    tmpPath.Path(file.TmpPath().c_str());
    buf.Attach(&file);
    isOpen = 1;
    return 1;
}

int TOutputFile::Close(int discard)
{
    if (!isOpen)
        return 1;
    isOpen = 0;
    const int spoilt = FlushStream();
    // A discarded output only loses its temporary file. The old target stays
    // as it was (the original deleted it too, losing a file the user never
    // meant to give up).
    if (discard) {
        file.Discard();
        return 0;
    }
    if (spoilt) {
        file.Discard();
        return Fail(ESP_WRITE_ERROR, Path());
    }
    return Commit();
}

// Any error state of the stream, or a failed flush, spoils the output. 1 when
// spoilt; the stream is detached from the file either way.
int TOutputFile::FlushStream()
{
    int spoilt = !out.good();
    if (!buf.Finish())
        spoilt = 1;
    buf.Attach(nullptr);
    out.clear();
    return spoilt;
}

int TOutputFile::Commit()
{
    file.SetWriteBits(writeBits);
    writeBits = TAtomicFile::kKeepWrite;
    return FailCommit(*this, file.Commit(timeStamp, TAtomicBatch::Current()), Path(), tmpPath.Path());
}

void TOutputFile::LookAtTarget()
{
    target = Len() == 0 ? TTargetState{} : SceLookAtTarget(Path());
    pendingTarget = Len() != 0 && TAtomicBatch::IsPending(Path());
    lookedPath = Len() != 0 ? Path() : "";
}

LONG32 TOutputFile::TargetModTime()
{
    const auto time = target.st.st_mtime;
    if (!target.found || time < std::numeric_limits<LONG32>::min() || time > std::numeric_limits<LONG32>::max())
        return Fail(ESP_CANT_GET_TIMESTAMP, Path());
    return static_cast<LONG32>(time);
}

// ---- TOutputBatch

TOutputBatch::TOutputBatch(TAtomicBatch::StandAlone)
    : batch(TAtomicBatch::kStandAlone, std::numeric_limits<std::size_t>::max())
{}

int TOutputBatch::Commit()
{
    if (batch.Commit())
        return 1;
    const TAtomicBatch::Failed& first = batch.Failures().front();
    errno = first.error;
    return FailCommit(*this, first.failure, first.target.c_str(), first.tmpPath.c_str());
}

// ---- TStreamTabber

TStreamTabber::TStreamTabber(std::ostream& stream, int width, int tabs) : out(&stream), tabWidth(width), useTabs(tabs)
{
    markPos = Position();
}

long long TStreamTabber::Position() const
{
    std::streampos pos = out->tellp();
    // A stream that cannot tell its position (a failed one) stays at the mark.
    return pos == std::streampos(-1) ? markPos : static_cast<long long>(pos);
}

int TStreamTabber::TabWidth()
{
    if (tabWidth < 1)
        tabWidth = 8;
    return tabWidth;
}

int TStreamTabber::GetCol() const
{
    return static_cast<int>(Position() - markPos) + markCol;
}

void TStreamTabber::Pos(int col)
{
    markPos = Position();
    markCol = col;
}

int TStreamTabber::Blank() const
{
    return GetCol() == 0 ? emptyLines : 0;
}

void TStreamTabber::Fill(int col, char c)
{
    for (int n = col - GetCol(); n > 0; --n)
        out->put(c);
}

void TStreamTabber::Newline()
{
    if (GetCol() != 0)
        emptyLines = 0;
    else
        ++emptyLines;
    *out << '\n';
    out->flush();
    Pos(0);
}

int TStreamTabber::NextTabCol()
{
    int w = TabWidth();
    int c = GetCol();
    return c - c % w + w;
}

int TStreamTabber::TabToCol(int col, int force)
{
    int c = GetCol();
    int target = col;
    if (c >= col) {
        if (!force)
            return 0;
        target = c + 1;
    }
    if (useTabs) {
        int w = TabWidth();
        for (int t = NextTabCol(); t <= target; t += w) {
            out->put('\t');
            c = t;
        }
    }
    for (; c < target; ++c)
        out->put(' ');
    Pos(target);
    return 1;
}

// ---- TFileUtility

int TFileUtility::Copy(const char* from, const char* to, int flags)
{
    if (flags == 0)
        flags = defaultFlags;
    TPathname source(from);
    if (!source.Fullpath())
        return TheFailure(source);
    if (!source.Exists())
        return Fail(ESP_FILE_NOT_FOUND, source);
    TPathname target(to);
    if (!target.Fullpath())
        return TheFailure(target);
    if (std::strcmp(source, target) == 0)
        return 1;
    int sameFile = 0;
    if (!CopyContents(source, target, sameFile))
        return 0;
    return sameFile ? 1 : CopyAttributes(source, target, flags);
}

int TFileUtility::CopyContents(const char* source, const char* target, int& sameFile)
{
    int in = open(source, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    struct stat sst;
    if (in < 0 || fstat(in, &sst) != 0) {
        if (in >= 0)
            close(in);
        return Fail(ESP_CANT_OPEN_INPUT, source);
    }
    int outFd = -1;
    const TargetOpen opened = OpenTarget(target, sst, outFd);
    if (opened != kTargetOpened) {
        close(in);
        sameFile = opened == kTargetIsSource;
        return sameFile ? 1 : Fail(ESP_CANT_OPEN_OUTPUT, target);
    }
    int status = ftruncate(outFd, 0) == 0 ? CopyData(in, outFd, target) : ESP_CLOSE_ERROR;
    close(in);
    if (close(outFd) != 0 && status == 0)
        status = ESP_CLOSE_ERROR;
    if (status == ESP_READ_ERROR)
        return Fail(status, source);
    if (status != 0)
        return Fail(status, target);
    return 1;
}

int TFileUtility::CopyAttributes(TPathname& source, TPathname& target, int flags)
{
    if (flags & kCopyModTime) {
        LONG32 t = source.ModTime();
        if (source.Error())
            return TheFailure(source);
        if (!target.ModTime(t))
            return TheFailure(target);
    }
    if (flags & kCopyReadOnly) {
        int readOnly = source.IsReadOnly();
        if (source.Error())
            return TheFailure(source);
        if (!target.ReadOnly(readOnly))
            return TheFailure(target);
    }
    return 1;
}

// The status of the copy loop: 0, ESP_READ_ERROR or ESP_CLOSE_ERROR (a write
// that failed shows as the close error of the target).
int TFileUtility::CopyData(int in, int outFd, const char*)
{
    std::vector<char> block(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 8192));
    for (;;) {
        ssize_t got = read(in, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ESP_READ_ERROR;
        }
        if (got == 0)
            return 0;
        if (!SceWriteAll(outFd, block.data(), static_cast<std::size_t>(got)))
            return ESP_CLOSE_ERROR;
    }
}

int TFileUtility::Delete(const char* path)
{
    TPathname file(path);
    if (!file.Delete())
        return TheFailure(file);
    return 1;
}

int TFileUtility::Rename(const char* from, const char* to)
{
    TPathname file(from);
    if (!file.Rename(to))
        return TheFailure(file);
    return 1;
}

int TFileUtility::Move(const char* from, const char* to)
{
    if (Rename(from, to))
        return 1;
    // A rename across file systems (or onto an existing file) fails: copy
    // and delete instead. The rename's failure is no longer the answer.
    ClearError();
    return Copy(from, to, 0) && Delete(from);
}
