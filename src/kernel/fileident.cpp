#include "kernel/fileident.h"

#include "kernel/ascii.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/literals.h"
#include "platform/fileio.h"

namespace {

// The identification line is read with one read of at most this many bytes.
constexpr int kMaxLine = 255;
// Room for the class name: 63 characters and the terminating zero.
constexpr int kNameBuffer = 64;
constexpr int kStampDigits = 8;

// Another program may hold the file for a moment: a few attempts, apart.
constexpr int kAttempts = 5;
constexpr useconds_t kAttemptPause = 500 * 1000;

// Reads the first line of the open file (at most kMaxLine bytes, without its
// line end) into `line`. An unreadable or empty file gives the empty line.
void ReadFirstLine(int fd, char (&line)[kMaxLine + 1])
{
    line[0] = '\0';
    ssize_t got;
    do {
        got = pread(fd, line, kMaxLine, 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return;
    line[got] = '\0';
    // What follows the stamp is never read, so a line end (LF, CR LF) or a NUL
    // simply ends the text.
    char* end = std::strchr(line, '\n');
    if (end != nullptr)
        *end = '\0';
}

// Opens `path` for reading and writing without creating or truncating it and
// takes an exclusive lock, so that two programs never rewrite one line at the
// same time. Only a lock held by someone else is worth waiting for; any other
// failure (missing file, no permission) is final at once. -1 on failure.
int OpenExclusive(const char* path)
{
    for (int attempt = 1;; ++attempt) {
        int fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return -1;
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return -1;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        int err = errno;
        close(fd);
        if (err != EWOULDBLOCK || attempt >= kAttempts)
            return -1;
        usleep(kAttemptPause);
    }
}

}  // namespace

String SceFormatIdentLine(const char* kind, ULONG32 classId, const char* className, LONG32 stamp, int blockComment,
    int commentColumn, int useTabs, int tabWidth)
{
    const std::string digits = SceFormatHex8(static_cast<ULONG32>(stamp));
    String line;
    line << (blockComment ? "/*:" : "//:") << String::NullConvert(kind) << ':' << static_cast<unsigned>(classId)
         << ", \"" << String::NullConvert(className) << "\", " << digits.c_str();
    if (blockComment) {
        // Blanks (and tabs when the output uses them) up to the comment column,
        // at least one, as a stream tabber would move there.
        int col = line.Len();
        int target = col >= commentColumn ? col + 1 : commentColumn;
        if (useTabs) {
            int w = tabWidth < 1 ? 8 : tabWidth;
            for (int t = col - col % w + w; t <= target; t += w) {
                line << '\t';
                col = t;
            }
        }
        for (; col < target; ++col)
            line << ' ';
        line << "*/";
    }
    return line;
}

TFileIdentInfo::TFileIdentInfo(const char* path)
{
    Open(path);
}

int TFileIdentInfo::CheckFor(const char* literal, const char*& p)
{
    std::size_t n = std::strlen(literal);
    if (std::strncmp(p, literal, n) != 0)
        return 0;
    p += n;
    return 1;
}

void TFileIdentInfo::SkipWhite(const char*& p)
{
    while (*p != '\0' && SceAsciiIsSpace(*p))
        ++p;
}

int TFileIdentInfo::Open(const char* fileName)
{
    timestamp = 0;
    timestampOffset = 0;
    path.Path(fileName);

    // O_NONBLOCK: a FIFO or device met while scanning a tree must not hang the
    // reader. Only a regular file can hold an identification line.
    int fd = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Fail(ESP_CANT_OPEN_FILE, path);
    char line[kMaxLine + 1] = "";
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        ReadFirstLine(fd, line);
    close(fd);

    ParseLine(line);
    return 1;
}

void TFileIdentInfo::Read(const char* fileName, const char* text, size_t size)
{
    timestamp = 0;
    timestampOffset = 0;
    path.Path(fileName);
    // As ReadFirstLine reads it: at most kMaxLine bytes, up to a line feed
    // or a zero byte.
    char line[kMaxLine + 1] = "";
    const size_t n = text != nullptr ? std::min(size, static_cast<size_t>(kMaxLine)) : 0;
    if (n != 0)
        std::memcpy(line, text, n);
    line[n] = '\0';
    if (char* end = std::strchr(line, '\n'); end != nullptr)
        *end = '\0';
    ParseLine(line);
}

// The kind that the opening of an identification line names, with `p` moved
// past it; 0 for a line that is no identification line.
int TFileIdentInfo::ReadKind(const char*& p)
{
    if (!CheckFor("//:", p) && !CheckFor("/*:", p))
        return 0;
    if (CheckFor("Header:", p))
        return kHeader;
    if (CheckFor("Source:", p))
        return kSource;
    if (CheckFor("Fracture:", p))
        return kFracture;
    return 0;
}

// Exactly eight hexadecimal digits of either case, most significant first.
int TFileIdentInfo::ReadStamp(const char* p, LONG32& stamp)
{
    ULONG32 value = 0;
    for (int i = 0; i < kStampDigits; ++i) {
        int digit = SceHexValue(p[i]);
        if (digit < 0)
            return 0;
        value = (value << 4) | static_cast<ULONG32>(digit);
    }
    stamp = static_cast<LONG32>(value);
    return 1;
}

// A line that begins like an identification line but breaks off is
// malformed; one that ends after the class name is valid without a stamp.
void TFileIdentInfo::ParseLine(const char* line)
{
    type = kNotIdentified;
    timestamp = 0;
    timestampOffset = 0;

    const char* p = line;
    const int kind = ReadKind(p);
    if (kind == 0)
        return;
    type = kMalformed;
    SkipWhite(p);
    ULONG32 id = 0;
    if (!SceParseNumber(p, id))
        return;
    classId = id;
    if (*p++ != ',')
        return;
    char name[kNameBuffer];
    if (!SceParseString(p, name, kNameBuffer, SCE_PS_SKIPSPACE, ","))
        return;
    className = name;
    if (*p == ',') {
        ++p;
        SkipWhite(p);
        LONG32 stamp = 0;
        if (!ReadStamp(p, stamp))
            return;
        timestamp = stamp;
        timestampOffset = static_cast<LONG32>(p - line);
    }
    type = kind;
}

LONG32 TFileIdentInfo::GetModTime()
{
    LONG32 t = path.ModTime();
    if (path.Error()) {
        TheFailure(path);
        return 0;
    }
    return t;
}

int TFileIdentInfo::IsModified()
{
    LONG32 t = GetModTime();
    if (Error()) {
        ClearError();
        return 1;
    }
    return static_cast<long long>(t) - timestamp > 2;
}

int TFileIdentInfo::UpdateTimestamp()
{
    LONG32 t = GetModTime();
    if (Error())
        return 0;
    if (t == timestamp)
        return 1;
    return EmbedTimestamp(t + 2, 1);
}

int TFileIdentInfo::EmbedTimestamp(LONG32 stamp, int setModTime)
{
    int fd = OpenExclusive(path);
    if (fd < 0)
        return Fail(ESP_CANT_OPEN_FILE, path);

    // The line is read and parsed again under the lock: when the file was
    // rewritten since `Open` (another class, another stamp, the line moved or
    // gone) the stamp is not written, so that no changed text is overwritten.
    char line[kMaxLine + 1];
    ReadFirstLine(fd, line);
    TFileIdentInfo now;
    now.ParseLine(line);
    if (timestampOffset == 0 || now.type != type || now.classId != classId ||
        std::strcmp(now.className, className) != 0 || now.timestamp != timestamp ||
        now.timestampOffset != timestampOffset) {
        close(fd);
        return Fail(ESP_GENERAL_FAILURE);
    }

    if (stamp != 0) {
        const std::string digits = SceFormatHex8(static_cast<ULONG32>(stamp));
        if (!SceWriteAllAt(fd, digits.data(), digits.size(), timestampOffset)) {
            close(fd);
            return Fail(ESP_GENERAL_FAILURE);
        }
    }
    int result = 1;
    if (setModTime) {
        // Set through the descriptor that is still locked: the time belongs
        // to exactly the file that was written.
        struct timespec times[2];
        times[0].tv_sec = stamp;
        times[0].tv_nsec = 0;
        times[1] = times[0];
        if (futimens(fd, times) != 0)
            result = Fail(ESP_CANT_SET_TIMESTAMP, path);
    }
    close(fd);
    return result;
}
