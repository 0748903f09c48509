#include "kernel/regtext.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kernel/literals.h"
#include "kernel/string.h"
#include "platform/fileio.h"

namespace {

// Written at offset 0 of a new file, so that no text starts at offset 0.
const char kFileHeader[] = "14410";

}  // namespace

// ----------------------------------------------------------- TRegisteredText

int TRegisteredText::IsEquivalent(const TRegisteredText& other) const
{
    if (IsNull() || other.IsNull())
        return IsNull() && other.IsNull();
    return size == other.size && crc == other.crc;
}

// ------------------------------------------------- TRegisteredTextTable: file

int TRegisteredTextTable::CreateTextFile()
{
    if (!path.CreateTmp(nullptr, nullptr, &fd)) {
        TheFailure(path);
        path.Path("");
        return 0;
    }
    return 1;
}

int TRegisteredTextTable::OpenTextFile()
{
    if (path.Len() == 0)
        return CreateTextFile();
    // The descriptor of the file is kept from its creation until Flush.
    if (fd < 0)
        return Fail(ESP_CANT_OPEN_FILE, path.Path());
    return 1;
}

void TRegisteredTextTable::CloseTextFile()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int TRegisteredTextTable::DeleteTextFile()
{
    if (!path.Delete())
        return TheFailure(path);
    return 1;
}

int TRegisteredTextTable::Seek(LONG32 pos)
{
    off_t got = (pos < 0) ? ::lseek(fd, 0, SEEK_END) : ::lseek(fd, pos, SEEK_SET);
    if (got < 0 || got > INT32_MAX) {
        lastPos = -1;
        return Fail(ESP_SEEK_ERROR, path.Path());
    }
    lastPos = static_cast<LONG32>(got);
    return 1;
}

int TRegisteredTextTable::Read()
{
    // Read at the chunk offset without moving the file position, which stays
    // at the end for a registration under way.
    LONG32 remaining = textEnd - chunkOffset;
    int want = remaining < chunkSize ? static_cast<int>(remaining) : chunkSize;
    ssize_t got;
    do
        got = ::pread(fd, chunkBuf, static_cast<size_t>(want), chunkOffset);
    while (got < 0 && errno == EINTR);
    lastReadCount = static_cast<int>(got);
    if (got < 0)
        return Fail(ESP_READ_ERROR, path.Path());
    if (got == 0)
        return Fail(ESP_END_OF_FILE, path.Path());
    return 1;
}

int TRegisteredTextTable::Write(const char* data, int count)
{
    if (!SceWriteAll(fd, data, static_cast<size_t>(count))) {
        regFailed = 1;
        return Fail(ESP_WRITE_ERROR, path.Path());
    }
    regSize += count;
    regCRC = SceBlockCRC16(data, count, regCRC);
    return 1;
}

void TRegisteredTextTable::AllocChunkBuffer()
{
    if (chunkBuf == nullptr)
        chunkBuf = new char[static_cast<size_t>(chunkSize)];
}

void TRegisteredTextTable::FreeChunkBuffer()
{
    delete[] chunkBuf;
    chunkBuf = nullptr;
}

// ----------------------------------------- TRegisteredTextTable: registering

int TRegisteredTextTable::RegBegin()
{
    if (InRegistration())
        return Fail(ESP_PRECONDITION_FAILURE);
    if (!OpenTextFile())
        return 0;
    if (!Seek(-1))
        return 0;
    if (lastPos == 0 && !Write(kFileHeader, static_cast<int>(sizeof kFileHeader - 1)))
        return 0;
    if (!Seek(-1))
        return 0;
    regStart = lastPos;
    regSize = 0;
    regCRC = 0;
    regFailed = 0;
    return 1;
}

int TRegisteredTextTable::RegAddLine(const char* line)
{
    if (!InRegistration())
        return Fail(ESP_PRECONDITION_FAILURE);
    String text(line);
    text.Trim(TrimTrailing, 0);
    text.Insert(0, ' ');
    text += '\n';
    return Write(text, text.Len());
}

int TRegisteredTextTable::RegAddChunk(const char* data, int length)
{
    if (!InRegistration())
        return Fail(ESP_PRECONDITION_FAILURE);
    if (length <= 0)
        return 1;
    if (data == nullptr)
        return Fail(ESP_PRECONDITION_FAILURE);
    return Write(data, length);
}

TRegisteredText TRegisteredTextTable::RegEnd()
{
    TRegisteredText text(regStart, regSize, regCRC);
    int failed = regFailed;
    RegCancel();
    // A registration with a failed write would hand out a text with bytes
    // missing: it gives the null text, as an empty one does.
    if (text.IsNull() || failed)
        return TRegisteredText();
    if (!Seek(-1) || lastPos == text.offset)
        return TRegisteredText();
    // The zero byte keeps the texts apart in the file; reading stops at the
    // handle's size, so a text that does not end with a line feed never runs
    // into the next one.
    const char zero = '\0';
    int written = Write(&zero, 1);
    RegCancel();
    return written ? text : TRegisteredText();
}

void TRegisteredTextTable::RegCancel()
{
    regStart = 0;
    regSize = 0;
    regCRC = 0;
    regFailed = 0;
}

// -------------------------------------------------- TRegisteredTextTable: reading

int TRegisteredTextTable::TxtOpen(TRegisteredText text)
{
    if (reading || text.IsNull() || fd < 0)
        return Fail(ESP_PRECONDITION_FAILURE);
    ClearError();
    AllocChunkBuffer();
    chunkOffset = text.offset;
    textEnd = text.offset + text.size;
    chunkLen = 0;
    readIndex = 0;
    lastChunk = 0;
    lineGoesOn = 0;
    reading = 1;
    return 1;
}

int TRegisteredTextTable::TxtLoadNextChunk()
{
    if (!reading)
        return Fail(ESP_PRECONDITION_FAILURE);
    if (lastChunk)
        return Fail(ESP_END_OF_FILE);
    chunkOffset += chunkLen;
    chunkLen = 0;
    readIndex = 0;
    if (!Read())
        return 0;
    chunkLen = lastReadCount;
    lastChunk = (chunkOffset + chunkLen >= textEnd);
    return 1;
}

int TRegisteredTextTable::TxtGetLine(char* buffer, unsigned size)
{
    if (!reading || buffer == nullptr || size == 0)
        return Fail(ESP_PRECONDITION_FAILURE);
    if (readIndex >= chunkLen && !TxtLoadNextChunk())
        return 0;
    // The leading blank belongs to a line's start only, not to the piece after
    // a full buffer (the caller may have cleared the status in between).
    if (lineGoesOn) {
        // The status that the previous call stopped with is answered now.
        if (Status() == ESP_OVERFLOW || Status() == ESP_PRECONDITION_FAILURE)
            ClearError();
    } else if (chunkBuf[readIndex] == ' ') {
        ++readIndex;
    }
    lineGoesOn = 0;
    unsigned used = 0;
    for (;;) {
        if (readIndex >= chunkLen) {
            if (lastChunk || !TxtLoadNextChunk()) {
                buffer[used] = '\0';
                lineGoesOn = 1;
                return Fail(ESP_OVERFLOW);
            }
            continue;
        }
        // The line feed is taken before the room is checked: a line that
        // fills the buffer exactly is whole, and an empty line is read even
        // into a buffer of one byte.
        char c = chunkBuf[readIndex];
        if (c == '\n') {
            ++readIndex;
            buffer[used] = '\0';
            return 1;
        }
        if (used + 1 >= size) {
            buffer[used] = '\0';
            lineGoesOn = 1;
            // A buffer that takes no character at all would answer the same
            // piece for ever: refused, the position unchanged.
            if (used == 0)
                return Fail(ESP_PRECONDITION_FAILURE);
            return Fail(ESP_OVERFLOW);
        }
        buffer[used++] = c;
        ++readIndex;
    }
}

int TRegisteredTextTable::TxtClose()
{
    reading = 0;
    return 1;
}

void TRegisteredTextTable::TxtSetChunkSize(int size)
{
    if (reading)
        return;
    if (size == -1) {
        FreeChunkBuffer();
        return;
    }
    int n = size == 0 ? 1024 : size < 512 ? 512 : size > 32768 ? 32768 : size;
    if (n != chunkSize) {
        chunkSize = n;
        FreeChunkBuffer();
    }
}

int TRegisteredTextTable::Flush()
{
    TxtClose();
    FreeChunkBuffer();
    RegCancel();
    int result = 1;
    if (path.Len() != 0) {
        CloseTextFile();
        result = DeleteTextFile();
        path.Path("");
    }
    lastPos = -1;
    lastReadCount = -1;
    return result;
}

// ------------------------------------------------------- TRegisteredNameTable

bool TRegisteredNameTable::ByBytes::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) < 0;
}

TRegisteredName TRegisteredNameTable::RegisterName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (names == nullptr) {
        names = new NameSet();
        storage = new TStackAllocator(pageSize);
    }
    if (TRegisteredName found = FindName(name))
        return found;
    size_t n = std::strlen(name) + 1;
    char* copy = static_cast<char*>(storage->RawAlloc(static_cast<int>(n)));
    std::memcpy(copy, name, n);
    names->insert(copy);
    return copy;
}

TRegisteredName TRegisteredNameTable::FindName(const char* name) const
{
    if (names == nullptr || name == nullptr)
        return nullptr;
    auto it = names->find(name);
    return it == names->end() ? nullptr : *it;
}

void TRegisteredNameTable::SetPageSize(int size)
{
    pageSize = size;
    if (storage)
        storage->SetPageSize(size);
}

void TRegisteredNameTable::UnregisterAll()
{
    delete names;
    names = nullptr;
    delete storage;
    storage = nullptr;
}

// ---------------------------------------------------------- TStringAtomTable

TStringAtomTable::~TStringAtomTable()
{
    // Texts still in use are freed with the table.
    for (Entry& e : entries)
        std::free(e.text);
}

TStringAtom TStringAtomTable::FindAtomA(const char* text) const
{
    if (text == nullptr)
        return kInvalidAtom;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].count != 0 && std::strcmp(entries[i].text, text) == 0)
            return static_cast<TStringAtom>(i);
    return kInvalidAtom;
}

TStringAtom TStringAtomTable::CreateAtom(const char* text)
{
    size_t i = 0;
    while (i < entries.size() && entries[i].count != 0)
        ++i;
    // 0xFFFF itself names no entry.
    if (i >= kInvalidAtom)
        return kInvalidAtom;
    char* copy = ::strdup(text);
    if (copy == nullptr)
        return kInvalidAtom;
    if (i == entries.size())
        entries.push_back(Entry{copy, 1});
    else
        entries[i] = Entry{copy, 1};
    return static_cast<TStringAtom>(i);
}

TStringAtom TStringAtomTable::AddAtomA(const char* text)
{
    if (text == nullptr)
        return kInvalidAtom;
    TStringAtom atom = FindAtomA(text);
    if (atom != kInvalidAtom) {
        ++entries[atom].count;
        return atom;
    }
    return CreateAtom(text);
}

int TStringAtomTable::IsValidAtom(TStringAtom atom) const
{
    return atom != kInvalidAtom && atom < entries.size() && entries[atom].count != 0;
}

int TStringAtomTable::DeleteAtom(TStringAtom atom)
{
    if (!IsValidAtom(atom))
        return Fail(ESP_PRECONDITION_FAILURE);
    Entry& e = entries[atom];
    if (--e.count == 0) {
        std::free(e.text);
        e.text = nullptr;
    }
    return 1;
}

void TStringAtomTable::DeleteSafeAtom(TStringAtom atom)
{
    if (IsValidAtom(atom))
        DeleteAtom(atom);
}

const char* TStringAtomTable::GetAtomValue(TStringAtom atom) const
{
    return IsValidAtom(atom) ? entries[atom].text : nullptr;
}

const char* TStringAtomTable::GetSafeAtomValue(TStringAtom atom) const
{
    return IsValidAtom(atom) ? entries[atom].text : "";
}

int TStringAtomTable::GetAtomCount(TStringAtom atom) const
{
    return IsValidAtom(atom) ? entries[atom].count : 0;
}

void TStringAtomTable::RefreshAtom(TStringAtom& atom, const char* text)
{
    TStringAtom previous = atom;
    atom = AddAtomA(text);
    DeleteSafeAtom(previous);
}
