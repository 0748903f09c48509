// Line readers: one file, a file in an include chain, and source texts with
// `@` include lines.
#include "kernel/linereader.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "kernel/ascii.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "platform/filecache.h"
#include "platform/fileio.h"

// ---------------------------------------------------------------------------
// TFileReader

namespace {

// The bytes a reader takes from its file at a time.
constexpr std::size_t kChunkSize = 64 * 1024;

// Where a cached reader's search found a name during the current run
// (`SceReadOnceRunNumber`): a template expanded for every page of a run is
// looked for along its table once, not once per page. The next run searches
// again, so a template put in an earlier folder of the table is found then.
struct FoundPath {
    unsigned long run = 0;
    std::string path;
};
std::mutex foundLock;
std::unordered_map<std::string, FoundPath> foundPaths;

// A relative name searched along the table is found relative to the current
// directory when a folder of a list is relative (an empty one included) or a
// list is taken from the environment ("?NAME"); only then does the current
// directory belong to the key (reading it costs a system call per search).
bool SearchDependsOnCurrentDir(const char* fileName, const char* const* searchTable)
{
    if (fileName[0] == '/')
        return false;
    for (const char* const* list = searchTable; *list; ++list) {
        const char* p = *list;
        if (*p == '?')
            return true;
        for (;;) {
            if (*p != '/')
                return true;
            // A folder longer than a path goes on as a further, relative one.
            const char* start = p;
            while (*p && *p != ';' && *p != ':')
                ++p;
            if (p - start >= SCE_MAX_PATH)
                return true;
            if (*p == '\0')
                break;
            ++p;
        }
    }
    return false;
}

// The table, the name and the current directory (which a relative folder
// of the table depends on) as one key.
std::string SearchKey(const char* fileName, const char* const* searchTable)
{
    char cwd[4096];
    std::string key;
    if (SearchDependsOnCurrentDir(fileName, searchTable))
        key = ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
    key += '\n';
    key += fileName;
    for (const char* const* list = searchTable; *list; ++list) {
        key += '\n';
        key += *list;
    }
    return key;
}

// The name searched along the table, remembered for the run when there is
// one.
std::string SearchOnce(const char* fileName, const char* const* searchTable)
{
    const unsigned long run = SceReadOnceRunNumber();
    const std::string key = run != 0 ? SearchKey(fileName, searchTable) : std::string();
    if (run != 0) {
        std::lock_guard<std::mutex> hold(foundLock);
        const auto found = foundPaths.find(key);
        if (found != foundPaths.end() && found->second.run == run)
            return found->second.path;
    }
    TPathname path(fileName);
    // Not found along the table: the name is used as it stands.
    path.Search(searchTable, 0);
    std::string result = path.Path();
    if (run != 0) {
        std::lock_guard<std::mutex> hold(foundLock);
        foundPaths[key] = FoundPath{run, result};
    }
    return result;
}

}  // namespace

TFileReader::~TFileReader()
{
    if (IsOpen())
        Close();
}

int TFileReader::SetName(const char* newName)
{
    if (IsOpen())
        return Fail();
    if (!newName || !*newName) {
        name = "";
        return 1;
    }
    TPathname path(newName);
    if (path.Error() || !path.Fullpath())
        return TheFailure(path);
    name = path.Path();
    return 1;
}

int TFileReader::OpenInputStream()
{
    readError = false;
    if (cached) {
        // The whole text is there at once: the read position is `next`.
        text = SceCachedFileText(name);
        if (!text)
            return Fail(ESP_CANT_OPEN_FILE, name);
        bytes = text->data();
        next = 0;
        end = text->size();
        nulKnown = false;
        fileOffset = static_cast<long long>(end);
        return 1;
    }
    // Only a regular file is read: a folder cannot be read as one, a FIFO
    // would block the open and a device such as /dev/zero never ends.
    fd = SceOpenRegularFile(name);
    if (fd < 0)
        return Fail(ESP_CANT_OPEN_FILE, name);
    if (!chunk)
        chunk = std::make_unique<char[]>(kChunkSize);
    bytes = chunk.get();
    next = end = 0;
    nulKnown = false;
    fileOffset = 0;
    return 1;
}

void TFileReader::CloseFile()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    text.reset();
    bytes = nullptr;
    next = end = 0;
    nulKnown = false;
}

bool TFileReader::Fill()
{
    if (next < end)
        return true;
    if (readError || text)
        return false;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.get(), kChunkSize);
        if (got > 0) {
            next = 0;
            end = static_cast<std::size_t>(got);
            nulKnown = false;
            fileOffset += got;
            return true;
        }
        if (got == 0)
            return false;
        if (errno != EINTR) {
            readError = true;
            return false;
        }
    }
}

int TFileReader::Open()
{
    if (IsOpen())
        CloseFile();
    lineNum = 0;
    savedPos = 0;
    insideLine = 0;
    return OpenInputStream();
}

int TFileReader::Open(const char* fileName, const char* searchPath)
{
    if (IsOpen())
        return Fail();
    TPathname path(fileName);
    if (path.Error())
        return TheFailure(path);
    if (searchPath && !path.Search(searchPath, 0))
        return TheFailure(path);
    if (!SetName(path))
        return 0;
    return Open();
}

int TFileReader::Open(const char* fileName, const char* const* searchTable)
{
    if (cached && searchTable && fileName)
        return Open(SearchOnce(fileName, searchTable).c_str(), static_cast<const char*>(nullptr));
    TPathname path(fileName);
    // Not found along the table: the name is used as it stands.
    if (searchTable)
        path.Search(searchTable, 0);
    return Open(path.Path(), static_cast<const char*>(nullptr));
}

int TFileReader::GetLine(char* buffer, int size, char delimiter)
{
    if (!IsOpen() || !buffer || size < 1)
        return Fail();
    // A piece after the first of a long line keeps the line's number.
    const int continued = insideLine;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t n = 0;
    bool readAny = false;
    bool sawDelimiter = false;
    bool sawNul = false;
    bool atEnd = false;
    while (n < room) {
        if (!Fill()) {
            atEnd = true;
            break;
        }
        readAny = true;
        const char* from = bytes + next;
        const std::size_t take = std::min(end - next, room - n);
        const char* found = static_cast<const char*>(std::memchr(from, delimiter, take));
        const std::size_t length = found ? static_cast<std::size_t>(found - from) : take;
        std::memcpy(buffer + n, from, length);
        sawNul = sawNul || std::memchr(from, '\0', length) != nullptr;
        n += length;
        next += length;
        if (found) {
            ++next;
            sawDelimiter = true;
            break;
        }
    }
    // A line longer than the buffer is handed out in pieces, one per call;
    // a delimiter right after a full buffer belongs to this piece.
    bool ended = sawDelimiter || atEnd;
    if (!ended) {
        if (Fill()) {
            readAny = true;
            if (bytes[next] == delimiter) {
                ++next;
                ended = true;
            }
        } else {
            ended = true;
        }
    }
    buffer[n] = '\0';
    if (readAny && n == 0 && !ended) {
        // A buffer of one byte with a character next takes nothing: refused,
        // rather than answering an empty piece for ever.
        return Fail(ESP_PRECONDITION_FAILURE);
    }
    insideLine = ended ? 0 : 1;

    if (!readAny || readError) {
        MarkLocation(nullptr);
        return Fail(readError ? ESP_READ_ERROR : ESP_END_OF_FILE);
    }
    // The carriage return of a CR LF; one inside a long line stays.
    if (ended && n > 0 && buffer[n - 1] == '\r')
        buffer[n - 1] = '\0';
    if (!continued)
        ++lineNum;
    // Every caller takes a line as a C string: the rest of a line after a
    // NUL byte would be lost without a word.
    if (sawNul) {
        MarkLocation(nullptr);
        return Fail(ESP_INVALID_INPUT, "a NUL byte in a text line");
    }
    return 1;
}

int TFileReader::GetLineView(const char*& text, std::size_t& length, int size, char delimiter)
{
    // Bytes in hand are the common case: Fill is asked only without them.
    if (!TFileReader::IsOpen() || insideLine || size < 1 || (next >= end && !Fill()))
        return 0;
    const char* from = bytes + next;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t take = std::min(end - next, room + 1);
    const char* found = static_cast<const char*>(std::memchr(from, delimiter, take));
    if (!found)
        return 0;
    if (!nulKnown || nulAt < next) {
        const char* nul = static_cast<const char*>(std::memchr(from, '\0', end - next));
        nulAt = nul ? static_cast<std::size_t>(nul - bytes) : end;
        nulKnown = true;
    }
    if (nulAt < static_cast<std::size_t>(found - bytes))
        return 0;  // the line holds a NUL
    std::size_t n = static_cast<std::size_t>(found - from);
    next += n + 1;
    ++lineNum;
    if (n > 0 && from[n - 1] == '\r')
        --n;
    text = from;
    length = n;
    return 1;
}

int TFileReader::GetBytesView(const char*& text, std::size_t& length)
{
    if (!TFileReader::IsOpen() || insideLine || (next >= end && !Fill()))
        return 0;
    if (!nulKnown || nulAt < next) {
        const char* nul = static_cast<const char*>(std::memchr(bytes + next, '\0', end - next));
        nulAt = nul ? static_cast<std::size_t>(nul - bytes) : end;
        nulKnown = true;
    }
    if (nulAt <= next)
        return 0;
    text = bytes + next;
    length = nulAt - next;
    return 1;
}

void TFileReader::SkipLines(std::size_t count, ULONG32 lines)
{
    next += std::min(count, end - next);
    lineNum += lines;
}

int TFileReader::Close()
{
    if (!IsOpen())
        return Fail();
    // The next line starts after the bytes handed out, not after those read.
    const long long pos = fileOffset - static_cast<long long>(end - next);
    savedPos = pos > 0 ? pos : 0;
    CloseFile();
    return 1;
}

int TFileReader::Reopen()
{
    if (IsOpen())
        Close();
    if (!OpenInputStream())
        return Fail();  // the diagnostic with the file name stays
    if (savedPos != 0 && text) {
        next = std::min(static_cast<std::size_t>(savedPos), end);
        savedPos = 0;
    } else if (savedPos != 0) {
        if (::lseek(fd, static_cast<off_t>(savedPos), SEEK_SET) < 0) {
            Close();
            return Fail(ESP_SEEK_ERROR, name);
        }
        fileOffset = savedPos;
        savedPos = 0;
    }
    return 1;
}

int TAbsReader::Seek(long long /*offset*/, ULONG32 /*lines*/)
{
    return Fail(ESP_SEEK_ERROR);
}

int TFileReader::Tell(long long& offset, ULONG32& lines) const
{
    if (!IsOpen() || insideLine)
        return 0;
    // `end` bytes of the file end at `fileOffset`; those from `next` on are
    // not read yet.
    offset = fileOffset - static_cast<long long>(end - next);
    lines = lineNum;
    return 1;
}

int TFileReader::Seek(long long offset, ULONG32 lines)
{
    if (!IsOpen() || offset < 0)
        return Fail(ESP_SEEK_ERROR, name);
    const long long first = fileOffset - static_cast<long long>(end);
    if (offset >= first && offset <= fileOffset) {
        // Within the bytes at hand (the whole of a cached text).
        next = static_cast<std::size_t>(offset - first);
    } else {
        if (text || ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
            return Fail(ESP_SEEK_ERROR, name);
        fileOffset = offset;
        next = end = 0;
        readError = false;
    }
    lineNum = lines;
    insideLine = 0;
    // The NUL known lies ahead of where the bytes were last looked at,
    // which may be past the place gone back to.
    nulKnown = false;
    return 1;
}

void TFileReader::MarkLocation(ESP* target)
{
    if (!IsOpen() && !target)
        return;
    ESP* to = target ? target : this;
    String text;
    text << name << "(" << static_cast<unsigned long>(lineNum) << ")";
    const char* inner = to->LocMsg();
    if (inner && *inner)
        text << ": " << inner;
    to->LocMsg(text);
}

// ---------------------------------------------------------------------------
// TReader

TReader::TReader()
{
    SetName(nullptr);
}

TReader::TReader(const char* name, TReader* parentReader)
{
    if (!SetName(name))
        return;
    if (name)
        Open(name, static_cast<const char*>(nullptr));
    if (parentReader)
        SetParent(parentReader);
}

TReader::~TReader()
{
    delete letter;
}

int TReader::SetName(const char* name)
{
    if (HasLetter() && letter->IsOpen())
        return Fail();
    if (!HasLetter()) {
        letter = new TFileReader;
        if (letter->Error())
            return TheFailure(*letter);
    }
    if (!letter->SetName(name))
        return TheFailure(*letter);
    return 1;
}

void TReader::SetCached(int on)
{
    // The letter is the file reader that `SetName` made.
    if (auto* file = dynamic_cast<TFileReader*>(letter))
        file->SetCached(on);
}

int TReader::Open()
{
    if (!HasLetter())
        return Fail();
    if (!letter->Open())
        return TheFailure(*letter);
    return 1;
}

int TReader::Open(const char* name, const char* searchPath)
{
    if (!HasLetter() || letter->IsOpen())
        return Fail();
    if (!letter->Open(name, searchPath))
        return TheFailure(*letter);
    return 1;
}

int TReader::Open(const char* name, const char* const* searchTable)
{
    if (!HasLetter())
        return Fail();
    if (!letter->Open(name, searchTable))
        return TheFailure(*letter);
    return 1;
}

int TReader::Reopen()
{
    if (!HasLetter())
        return Fail();
    if (!letter->Reopen())
        return TheFailure(*letter);
    return 1;
}

int TReader::Close()
{
    if (!IsOpen())
        return Fail();
    if (!letter->Close())
        return TheFailure(*letter);
    return 1;
}

int TReader::GetLine(char* buffer, int size, char delimiter)
{
    if (!IsOpen())
        return Fail();
    if (!letter->GetLine(buffer, size, delimiter))
        return TheFailure(*letter);
    return 1;
}

int TReader::GetLineView(const char*& text, std::size_t& length, int size, char delimiter)
{
    return HasLetter() && letter->GetLineView(text, length, size, delimiter);
}

int TReader::GetBytesView(const char*& text, std::size_t& length)
{
    return HasLetter() && letter->GetBytesView(text, length);
}

void TReader::SkipLines(std::size_t bytes, ULONG32 lines)
{
    if (HasLetter())
        letter->SkipLines(bytes, lines);
}

int TReader::IsInsideLine() const
{
    return HasLetter() ? letter->IsInsideLine() : 0;
}

int TReader::Tell(long long& offset, ULONG32& lines) const
{
    return HasLetter() ? letter->Tell(offset, lines) : 0;
}

int TReader::Seek(long long offset, ULONG32 lines)
{
    if (!HasLetter())
        return Fail(ESP_SEEK_ERROR);
    return letter->Seek(offset, lines) ? 1 : TheFailure(*letter);
}

ULONG32 TReader::GetLineNum() const
{
    return HasLetter() ? letter->GetLineNum() : 0;
}

const char* TReader::GetName() const
{
    return HasLetter() ? letter->GetName() : "";
}

int TReader::IsOpen() const
{
    return HasLetter() && letter->IsOpen();
}

void TReader::MarkLocation(ESP* target)
{
    if (HasLetter())
        letter->MarkLocation(target ? target : this);
}

void TReader::SetParent(TReader* parentReader)
{
    parent = parentReader;
    nestLevel = parent ? static_cast<unsigned short>(parent->nestLevel + 1) : 0;
}

int TReader::IsCircular()
{
    const char* self = GetName();
    for (TReader* up = parent; up; up = up->parent) {
        // The same full name, or another name of the same file: two names
        // reach one file through a symbolic or hard link.
        if (std::strcmp(up->GetName(), self) == 0 || SceSameFile(up->GetName(), self))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// TSourceReader

TSourceReader::TSourceReader(const char* name, const char* const* table) : searchTable(table)
{
    if (name)
        Open(name);
}

TSourceReader::~TSourceReader()
{
    Close();
}

int TSourceReader::Open(const char* name)
{
    if (primary)
        return Fail();
    TReader* reader = new TReader();
    reader->SetCached(cachedFlag);
    if (!reader->Open(name, searchTable)) {
        // A primary file that cannot be opened leaves the source reader closed.
        TheFailure(*reader);
        delete reader;
        return 0;
    }
    primary = current = reader;
    return 1;
}

int TSourceReader::Close()
{
    int result = 1;
    for (TReader* reader = current; reader;) {
        TReader* up = reader->GetParent();
        if (result && reader->Error())
            result = TheFailure(*reader);
        delete reader;
        reader = up;
    }
    primary = current = nullptr;
    return result;
}

const char* TSourceReader::GetFilename() const
{
    return current ? current->GetName() : nullptr;
}

ULONG32 TSourceReader::GetLineNum() const
{
    return current ? current->GetLineNum() : 0;
}

char* TSourceReader::ParseInclude(const char* line)
{
    const char* p = line;
    while (*p && SceAsciiIsSpace(*p))
        ++p;
    if (*p != '@')
        return nullptr;
    ++p;
    const std::size_t len = std::strlen(p);
    char* fileName = new char[len + 1];
    std::memcpy(fileName, p, len + 1);
    return fileName;
}

int TSourceReader::ReturnToParent()
{
    TReader* up = current->GetParent();
    delete current;
    current = up;
    return current->Reopen();
}

int TSourceReader::OpenInclude(const char* fileName)
{
    TReader* child = new TReader(nullptr, current);
    child->SetCached(cachedFlag);
    if (!child->Open(fileName, searchTable)) {
        TheFailure(*child);
        current->MarkLocation(this);
        delete child;
        if (Status() == ESP_CANT_OPEN_FILE || Status() == ESP_CANT_OPEN_INPUT)
            Fail(ESP_CANT_OPEN_INCLUDE);
        return 0;
    }
    // Tested while the including file is still open: refused, the include
    // line is skipped and the including file reads on after it.
    if (!circularCheckOff && child->IsCircular()) {
        DiagMsg(child->GetName());
        delete child;
        current->MarkLocation(this);
        return Fail(ESP_CIRCULAR_INCLUDE);
    }
    current->Close();  // keeps one file open however deep the chain
    current = child;
    return 1;
}

int TSourceReader::GetLine(char* buffer, int size, char delimiter)
{
    if (!current)
        return Fail();
    for (;;) {
        // A piece after the first of a long line is text, never an include.
        const int continued = current->IsInsideLine();
        if (!current->GetLine(buffer, size, delimiter)) {
            if (current->Status() == ESP_END_OF_FILE && current->GetParent() && ReturnToParent())
                continue;
            // A read failure carries its location already; add it only when
            // missing (a failed reopen), so the location is not written twice.
            const char* loc = current->LocMsg();
            if (!loc || !*loc)
                current->MarkLocation(nullptr);
            return TheFailure(*current);
        }
        if (!includeFlag || continued)
            return 1;
        char* fileName = ParseInclude(buffer);
        if (!fileName)
            return 1;
        if (current->IsInsideLine()) {
            // The name goes on beyond the buffer: opening what was read would
            // open another file. The rest of the line is passed over.
            Fail(ESP_CANT_OPEN_INCLUDE, fileName);
            delete[] fileName;
            current->MarkLocation(this);
            while (current->IsInsideLine() && current->GetLine(buffer, size, delimiter)) {}
            return 0;
        }
        const int opened = OpenInclude(fileName);
        delete[] fileName;
        if (!opened)
            return 0;
    }
}
