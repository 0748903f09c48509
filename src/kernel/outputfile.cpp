#include "kernel/outputfile.h"

#include "kernel/ascii.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/string.h"
#include "kernel/system.h"

namespace {

// Another program may hold the temporary file for a moment: a few attempts.
constexpr int kAttempts = 5;
constexpr useconds_t kAttemptPause = 500 * 1000;

// The mode a new file gets: 0666 less the process's umask. The umask is read
// from /proc, because reading it with umask(2) would change it for a moment
// under every other thread.
mode_t NewFileMode()
{
    mode_t mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            unsigned value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes a temporary file left behind by a program that ended without
// closing its output: one that nobody holds locked. A temporary file in use is
// locked by its writer and stays. 1 when the name is free now.
int RemoveStaleTmp(const char* name)
{
    int fd = open(name, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        // A symbolic link under the temporary name is never followed: the
        // link itself is removed.
        return errno == ELOOP && unlink(name) == 0;
    int freed = 0;
    struct stat held, named;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && lstat(name, &named) == 0 && SameFile(held, named))
        freed = unlink(name) == 0;
    close(fd);
    return freed;
}

int WriteAll(int fd, const char* data, std::size_t count)
{
    while (count > 0) {
        ssize_t put = write(fd, data, count);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        data += put;
        count -= static_cast<std::size_t>(put);
    }
    return 1;
}

}  // namespace

// ---- TFdOutBuf

TFdOutBuf::TFdOutBuf() : buffer(new char[kBufferSize])
{
    setp(buffer, buffer + kBufferSize);
}

TFdOutBuf::~TFdOutBuf()
{
    delete[] buffer;
}

void TFdOutBuf::Attach(int newFd)
{
    fd = newFd;
    written = 0;
    ok = 1;
    setp(buffer, buffer + kBufferSize);
}

int TFdOutBuf::FlushBuffer()
{
    std::size_t count = static_cast<std::size_t>(pptr() - pbase());
    if (count == 0)
        return ok ? 0 : -1;
    if (fd < 0 || !WriteAll(fd, pbase(), count))
        ok = 0;
    // A failed block is dropped: the output is spoilt and will be discarded.
    written += static_cast<long long>(count);
    setp(buffer, buffer + kBufferSize);
    return ok ? 0 : -1;
}

TFdOutBuf::int_type TFdOutBuf::overflow(int_type c)
{
    if (FlushBuffer() != 0)
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int TFdOutBuf::sync()
{
    return FlushBuffer();
}

TFdOutBuf::pos_type TFdOutBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    // Only the position is told (tellp); the stream never moves backwards.
    if (off != 0 || dir != std::ios_base::cur || !(which & std::ios_base::out))
        return pos_type(off_type(-1));
    return pos_type(off_type(written + (pptr() - pbase())));
}

// ---- TOutputFile

TOutputFile::TOutputFile(const char* path) : TPathname(path), out(&buf) {}

TOutputFile::~TOutputFile()
{
    Close(0);
}

void TOutputFile::SetBinaryMode(int on)
{
    if (on)
        openMode |= std::ios_base::binary;
    else
        openMode &= ~std::ios_base::binary;
}

void TOutputFile::MakeTmpPath()
{
    tmpPath.Path(Path());
    const char* ext = tmpPath.Ext();
    tmpPath.Ext(SceAsciiCompareNoCase(ext, "._$$") == 0 ? ".~$$" : "._$$");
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

template <class Ask> int TOutputFile::OpenChecked(Ask ask, NYP createDirectory, NYP overwrite)
{
    // 1. An existing target.
    if (Exists()) {
        if (overwrite == No)
            return Fail(ESP_OUTPUT_EXISTS, Path());
        if (overwrite == Prompt) {
            Fail(overwriteWarning, Path());
            if (!ask(*this))
                return 0;
            ClearError();
        }
    }

    // 2. A missing directory.
    TPathname dir(Path());
    dir.File(nullptr);
    dir.TrimPrefix();
    if (dir.Len() != 0 && !dir.Exists()) {
        if (createDirectory == No)
            return Fail(ESP_NO_OUTPUT_DIRECTORY, dir);
        if (createDirectory == Prompt) {
            Fail(ESP_WILL_CREATE_DIRECTORY, dir);
            if (!ask(*this))
                return 0;
            ClearError();
        }
        if (!SceRecursiveMakeDir(dir))
            return Fail(ESP_CANT_CREATE_DIRECTORY, dir);
    }

    // 3. - 4. The temporary file.
    if (!isOpen) {
        MakeTmpPath();
        if (!OpenTmpFile())
            return Fail(ESP_CANT_OPEN_OUTPUT, Path());
    }

    // 5. The time at which the file was opened.
    TimeStamp(static_cast<LONG32>(std::time(nullptr)));
    return 1;
}

int TOutputFile::OpenTmpFile()
{
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        out.clear();
        // Created exclusively and never through a link: nobody else writes
        // this file, and nobody can point the name at another file.
        int newFd = open(tmpPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (newFd >= 0) {
            // The lock tells other programs that the temporary file is in use.
            flock(newFd, LOCK_EX | LOCK_NB);
            fd = newFd;
            buf.Attach(fd);
            isOpen = 1;
            return 1;
        }
        if (errno != EEXIST)
            return 0;
        // Only a temporary file that another writer holds is worth waiting
        // for; one left behind by a program that ended is removed.
        if (!RemoveStaleTmp(tmpPath) && attempt < kAttempts)
            usleep(kAttemptPause);
    }
    return 0;
}

void TOutputFile::RemoveTmp()
{
    if (tmpPath.Len() != 0)
        unlink(tmpPath);
}

int TOutputFile::Close(int discard)
{
    if (!isOpen)
        return 1;
    isOpen = 0;

    // 2. Any error state of the stream, or a failed flush, is a write error;
    // the data must also have reached the disk before the old file goes.
    int writeError = !out.good();
    out.flush();
    if (!out.good() || !buf.Ok())
        writeError = 1;
    if (!discard && !writeError && fsync(fd) != 0)
        writeError = 1;
    buf.Attach(-1);
    out.clear();

    // 4. Discarded: only the temporary file goes. The old target stays as it
    // was (the original deleted it too, losing a file the user never meant
    // to give up).
    if (discard) {
        close(fd);
        fd = -1;
        RemoveTmp();
        return 0;
    }

    int status = writeError ? ESP_WRITE_ERROR : 0;
    String diagnostic(Path());
    // The new file keeps the mode of the file it replaces, or gets the mode of
    // a new file; the temporary file was private (0600) while it was written.
    if (status == 0) {
        struct stat old;
        mode_t mode = (stat(Path(), &old) == 0 && S_ISREG(old.st_mode)) ? (old.st_mode & 07777) : NewFileMode();
        if (fchmod(fd, mode) != 0)
            status = ESP_CANT_CHANGE_ATTRIBUTES;
    }
    // 7. The time is given before the file takes the target's name, so a
    // failure leaves the old target in place.
    if (status == 0 && timeStamp != 0) {
        struct timespec times[2];
        times[0].tv_sec = timeStamp;
        times[0].tv_nsec = 0;
        times[1] = times[0];
        if (futimens(fd, times) != 0)
            status = ESP_CANT_SET_TIMESTAMP;
    }
    if (close(fd) != 0 && status == 0)
        status = ESP_WRITE_ERROR;
    fd = -1;
    // 6. rename(2) replaces the target in one step: a reader sees either the
    // old file or the new one, never a missing or half-written one.
    if (status == 0 && rename(tmpPath, Path()) != 0) {
        status = ESP_CANT_RENAME_FILE;
        diagnostic = String(tmpPath.Path());
        diagnostic << " -> " << Path();
    }
    if (status != 0) {
        RemoveTmp();
        return Fail(status, diagnostic);
    }
    return 1;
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

    int in = open(source, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    struct stat sst;
    if (in < 0 || fstat(in, &sst) != 0) {
        if (in >= 0)
            close(in);
        return Fail(ESP_CANT_OPEN_INPUT, source);
    }
    // The same file under another name (a symbolic or hard link, or a path
    // through a linked folder) is left alone: truncating the target would
    // destroy the source.
    struct stat tst;
    if (stat(target, &tst) == 0) {
        if (SameFile(sst, tst)) {
            close(in);
            return 1;
        }
        // Read-only is the mode's write bits; root could write anyway.
        if ((tst.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            close(in);
            return Fail(ESP_CANT_OPEN_OUTPUT, target);
        }
    }
    // Opened without truncating, so the file can be compared once more
    // (closing the gap between the test above and the open).
    int outFd = open(target, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (outFd < 0 || fstat(outFd, &tst) != 0) {
        if (outFd >= 0)
            close(outFd);
        close(in);
        return Fail(ESP_CANT_OPEN_OUTPUT, target);
    }
    if (SameFile(sst, tst)) {
        close(outFd);
        close(in);
        return 1;
    }
    int ok = ftruncate(outFd, 0) == 0;
    int status = ok ? CopyData(in, outFd, target) : ESP_CLOSE_ERROR;
    close(in);
    if (close(outFd) != 0 && status == 0)
        status = ESP_CLOSE_ERROR;
    if (status == ESP_READ_ERROR)
        return Fail(status, source);
    if (status != 0)
        return Fail(status, target);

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

// The status of the copy loop: 0, 26 (read) or 29 (write).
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
        if (!WriteAll(outFd, block.data(), static_cast<std::size_t>(got)))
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
