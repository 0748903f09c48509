#include "kernel/regtext.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/literals.h"
#include "platform/fileio.h"

namespace {

// Written at offset 0 of a new file, so that no text starts at offset 0.
const char kFileHeader[] = "14410";

// The bytes of a registration wait in memory up to this size, so that a text
// of many lines is one write.
constexpr size_t kPendingLimit = 64 * 1024;

// Reading fetches at least this much of the file at a time: texts are read
// back mostly in the order they were registered, and a stored byte never
// changes, so the next text is usually in memory already.
constexpr int kReadWindow = 64 * 1024;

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
    fileEnd = -1;
    cacheLen = 0;
}

int TRegisteredTextTable::DeleteTextFile()
{
    if (!path.Delete())
        return TheFailure(path);
    return 1;
}

int TRegisteredTextTable::SeekEnd()
{
    // Only this table writes the file, so its end is known after the first
    // look; a failed write forgets it.
    if (fileEnd < 0) {
        const off_t got = ::lseek(fd, 0, SEEK_END);
        if (got < 0 || got > INT32_MAX) {
            lastPos = -1;
            return Fail(ESP_SEEK_ERROR, path.Path());
        }
        fileEnd = static_cast<LONG32>(got);
    }
    // The bytes waiting in memory come before the next text.
    lastPos = fileEnd + static_cast<LONG32>(pending.size());
    return 1;
}

int TRegisteredTextTable::Read()
{
    LONG32 remaining = textEnd - chunkOffset;
    int want = remaining < chunkSize ? static_cast<int>(remaining) : chunkSize;
    const bool cached = chunkOffset >= cacheStart && chunkOffset + want <= cacheStart + cacheLen;
    if (!cached && !FillReadCache(want))
        return 0;
    const LONG32 available = cacheStart + cacheLen - chunkOffset;
    const int got = available < want ? static_cast<int>(available) : want;
    lastReadCount = got;
    if (got <= 0) {
        lastReadCount = 0;
        return Fail(ESP_END_OF_FILE, path.Path());
    }
    std::memcpy(chunkBuf, readCache.data() + (chunkOffset - cacheStart), static_cast<size_t>(got));
    return 1;
}

int TRegisteredTextTable::FillReadCache(int want)
{
    // Read at the chunk offset without moving the file position, which stays
    // at the end for a registration under way.
    const size_t size = static_cast<size_t>(want > kReadWindow ? want : kReadWindow);
    if (readCache.size() < size)
        readCache.resize(size);
    ssize_t got;
    do
        got = ::pread(fd, readCache.data(), size, chunkOffset);
    while (got < 0 && errno == EINTR);
    cacheStart = chunkOffset;
    cacheLen = got < 0 ? 0 : static_cast<int>(got);
    if (got < 0) {
        lastReadCount = -1;
        return Fail(ESP_READ_ERROR, path.Path());
    }
    return 1;
}

int TRegisteredTextTable::Write(const char* data, int count)
{
    pending.append(data, static_cast<size_t>(count));
    regSize += count;
    regCRC = SceBlockCRC16(data, count, regCRC);
    return pending.size() < kPendingLimit || WritePending();
}

int TRegisteredTextTable::WritePending()
{
    if (pending.empty())
        return 1;
    const bool written = SceWriteAll(fd, pending.data(), pending.size());
    if (!written && lostFrom < 0)
        lostFrom = fileEnd;
    fileEnd = written ? fileEnd + static_cast<LONG32>(pending.size()) : -1;
    pending.clear();
    if (!written) {
        regFailed = 1;
        return Fail(ESP_WRITE_ERROR, path.Path());
    }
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
    if (lostFrom >= 0)
        return Fail(ESP_WRITE_ERROR, path.Path());
    if (!OpenTextFile())
        return 0;
    if (!SeekEnd())
        return 0;
    if (lastPos == 0 && (!Write(kFileHeader, static_cast<int>(sizeof kFileHeader - 1)) || !WritePending()))
        return 0;
    if (!SeekEnd())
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
    if (line == nullptr)
        line = "";
    size_t length = std::strlen(line);
    while (length > 0 && SceAsciiIsSpace(line[length - 1]))
        --length;
    return Write(" ", 1) && Write(line, static_cast<int>(length)) && Write("\n", 1);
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
    // The zero byte keeps the texts apart in the file; reading stops at the
    // handle's size, so a text that does not end with a line feed never runs
    // into the next one. It waits with the text for the next write.
    if (!text.IsNull() && !regFailed && text.size > 0)
        pending.push_back('\0');
    const int written = pending.size() < kPendingLimit || WritePending();
    const int failed = regFailed || !written;
    DropRegistration();
    // A registration with a failed write would hand out a text with bytes
    // missing: it gives the null text, as an empty one does.
    if (text.IsNull() || failed || text.size == 0)
        return TRegisteredText();
    return text;
}

void TRegisteredTextTable::RegCancel()
{
    // The bytes registered so far stay in the file, as every text's offset
    // after them counts on.
    WritePending();
    DropRegistration();
}

void TRegisteredTextTable::DropRegistration()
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
    // A text is read from the file: what waits goes there first.
    if (!WritePending())
        return 0;
    if (lostFrom >= 0 && text.offset + text.size > lostFrom)
        return Fail(ESP_WRITE_ERROR, path.Path());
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
    pending.clear();
    lostFrom = -1;
    readCache = std::vector<char>();
    cacheLen = 0;
    DropRegistration();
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

// The stored copies, in an open-addressed table of their hashes and texts:
// a name is looked up and added with one hash of its text, and a stored
// name costs no node of its own.
struct TRegisteredNameTable::NameSet {
    struct Slot {
        const char* text = nullptr;  // null: free
        std::uint32_t hash = 0;      // the low bits of the text's hash
        std::uint32_t length = 0;
    };
    // The name last registered in each of a few slots chosen by the hash: a
    // name asked for again is answered from its slot, a small array that
    // stays in the cache, without a probe of the table.
    static constexpr size_t kRecentSlots = 4096;
    std::array<const char*, kRecentSlots> recent{};
    std::vector<Slot> slots = std::vector<Slot>(1024);  // a power of two
    size_t count = 0;

    static std::uint32_t Hash(std::string_view text)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    }
    // The slot holding the text, else the free slot where it belongs.
    Slot& Probe(std::string_view text, std::uint32_t hash)
    {
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.text == nullptr || (slot.hash == hash && slot.length == text.size() &&
                                            std::memcmp(slot.text, text.data(), text.size()) == 0))
                return slot;
        }
    }
    // Room for one more name, the table at most half full.
    void Reserve()
    {
        if (2 * (count + 1) <= slots.size())
            return;
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& slot : old)
            if (slot.text != nullptr)
                Probe(std::string_view(slot.text, slot.length), slot.hash) = slot;
    }
};

TRegisteredName TRegisteredNameTable::RegisterName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (names == nullptr) {
        names = new NameSet();
        storage = new TStackAllocator(pageSize);
    }
    const std::string_view text(name);
    const std::uint32_t hash = NameSet::Hash(text);
    const char*& recent = names->recent[hash % NameSet::kRecentSlots];
    if (recent != nullptr && std::strcmp(recent, name) == 0)
        return recent;
    names->Reserve();
    NameSet::Slot& slot = names->Probe(text, hash);
    if (slot.text == nullptr) {
        const size_t n = text.size() + 1;
        char* copy = static_cast<char*>(storage->RawAlloc(static_cast<int>(n)));
        std::memcpy(copy, name, n);
        slot = {copy, hash, static_cast<std::uint32_t>(text.size())};
        ++names->count;
    }
    return recent = slot.text;
}

TRegisteredName TRegisteredNameTable::FindName(const char* name) const
{
    if (names == nullptr || name == nullptr)
        return nullptr;
    const std::string_view text(name);
    return names->Probe(text, NameSet::Hash(text)).text;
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
    const auto found = byText.find(std::string_view(text));
    return found != byText.end() ? found->second : kInvalidAtom;
}

TStringAtom TStringAtomTable::CreateAtom(const char* text)
{
    const bool reuse = !freeEntries.empty();
    const size_t i = reuse ? *freeEntries.begin() : entries.size();
    // 0xFFFF itself names no entry.
    if (i >= kInvalidAtom)
        return kInvalidAtom;
    char* copy = ::strdup(text);
    if (copy == nullptr)
        return kInvalidAtom;
    if (reuse) {
        freeEntries.erase(freeEntries.begin());
        entries[i] = Entry{copy, 1};
    } else {
        entries.push_back(Entry{copy, 1});
    }
    const TStringAtom atom = static_cast<TStringAtom>(i);
    byText.emplace(std::string_view(copy), atom);
    ++made;
    return atom;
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
        byText.erase(std::string_view(e.text));
        freeEntries.insert(atom);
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
