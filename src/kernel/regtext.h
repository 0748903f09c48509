// Stores that keep many texts without keeping many copies.
//
// - `TRegisteredTextTable`: an append-only store of multi-line texts in a
//   temporary file (exclusive, mode 0600, extension "._$$", descriptor kept).
//   A text is registered line by line or chunk by chunk and kept as a small
//   `TRegisteredText` handle (offset, size, CRC-16); it is read back line by
//   line or chunk by chunk, and two handles compare for equal content without
//   reading the file. Failures follow the ESP protocol.
// - `TRegisteredNameTable`: interned names; equal names share one stored copy
//   and compare by pointer.
// - `TStringAtomTable`: reference-counted strings addressed by a 16-bit atom.
//   A bad atom is refused: it is never read or written through.
//
// Each table is used by one thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/esp.h"
#include "kernel/parsersupport.h"
#include "kernel/pathname.h"
#include "kernel/types.h"

class TRegisteredTextTable;

// A registered text: its offset in the store's file (0 for the null text),
// its size in bytes and the CRC-16 of those bytes.
class TRegisteredText {
public:
    TRegisteredText() = default;

    int IsRegistered() const { return offset != 0; }
    operator int() const { return offset != 0; }
    int IsNull() const { return offset == 0; }
    int operator!() const { return offset == 0; }
    int GetSize() const { return size; }
    int GetCRC() const { return crc; }
    LONG32 GetOffset() const { return offset; }
    // Equal sizes and CRCs (offsets are not compared); two null texts are
    // equivalent, a null and a registered one are not.
    int IsEquivalent(const TRegisteredText& other) const;

private:
    friend class TRegisteredTextTable;
    TRegisteredText(LONG32 o, int s, int c) : offset(o), size(s), crc(c) {}
    void SetSize(int s) { size = s; }
    void SetCRC(int c) { crc = c; }
    void Reset()
    {
        offset = 0;
        size = 0;
        crc = 0;
    }

    LONG32 offset = 0;
    int size = 0;
    int crc = 0;
};

class TRegisteredTextTable : public virtual ESP {
public:
    TRegisteredTextTable() = default;
    TRegisteredTextTable(const TRegisteredTextTable&) = delete;
    TRegisteredTextTable& operator=(const TRegisteredTextTable&) = delete;
    ~TRegisteredTextTable() override { Flush(); }

    // Registration: RegBegin, any number of RegAddLine / RegAddChunk, then
    // RegEnd (the handle) or RegCancel. The bytes of the registrations wait
    // in memory and reach the file in one write each time 64 KiB of them
    // wait, and before a text is read. A failed write spoils the table: the
    // registration under way gives the null text, later ones fail with
    // ESP_WRITE_ERROR, and so does opening a text whose bytes were lost.
    int RegBegin();
    // Stores a blank, the line without trailing white space, and a line feed.
    int RegAddLine(const char* line);
    // Stores the bytes as given.
    int RegAddChunk(const char* data, int length);
    // The handle; the null text when nothing was written or a write of this
    // registration failed.
    TRegisteredText RegEnd();
    void RegCancel();

    // Reading: one text at a time, from TxtOpen to TxtClose.
    int TxtOpen(TRegisteredText text);
    // The next line without its leading blank and line feed. 1 for a whole
    // line (one of exactly size - 1 characters included); status ESP_OVERFLOW
    // when the buffer filled up first (the next call goes on with the same
    // line); status ESP_END_OF_FILE after the last line. A buffer of one byte
    // reads empty lines and the end of a line; with a character next it can
    // take nothing and is refused with status ESP_PRECONDITION_FAILURE, the
    // position unchanged.
    int TxtGetLine(char* buffer, unsigned size);
    int TxtLoadNextChunk();
    const char* TxtGetChunkPtr() const { return reading ? chunkBuf : nullptr; }
    int TxtGetChunkLen() const { return reading ? chunkLen : 0; }
    int TxtIsLastChunk() const { return lastChunk; }
    int TxtIsOpen() const { return reading; }
    int TxtClose();
    // 0 means 1,024; kept within 512 .. 32,768; -1 frees the buffer. No
    // effect while a text is open.
    void TxtSetChunkSize(int size);
    int TxtGetChunkSize() const { return chunkSize; }

    // Ends reading and registration and deletes the file: every handle
    // becomes invalid.
    int Flush();

    // The file's name (empty before the first registration).
    const char* GetPath() const { return path.Path(); }

private:
    int OpenTextFile();
    int CreateTextFile();
    void CloseTextFile();
    int DeleteTextFile();
    // The end of the file, kept in lastPos (and fileEnd).
    int SeekEnd();
    // Reads the next chunk at the chunk offset into the buffer, through the
    // read cache.
    int Read();
    // Fills the read cache from the chunk offset on.
    int FillReadCache(int want);
    // Adds to the registration's bytes, written once they fill a buffer or
    // the registration ends.
    int Write(const char* data, int count);
    int WritePending();
    void DropRegistration();
    void AllocChunkBuffer();
    void FreeChunkBuffer();
    int InRegistration() const { return regStart != 0; }

    int reading = 0;
    char* chunkBuf = nullptr;
    int chunkSize = 1024;
    int chunkLen = 0;
    int readIndex = 0;
    LONG32 chunkOffset = 0;
    int lastChunk = 0;
    int lineGoesOn = 0;  // the last TxtGetLine stopped inside a line
    LONG32 textEnd = 0;  // offset after the open text's last byte
    LONG32 lastPos = -1;
    int lastReadCount = -1;
    TPathname path;
    int fd = -1;
    LONG32 regStart = 0;
    int regSize = 0;
    int regCRC = 0;
    int regFailed = 0;
    std::string pending;          // bytes registered, not written yet
    LONG32 fileEnd = -1;          // the bytes written to the file once known, -1 before
    LONG32 lostFrom = -1;         // after a failed write: where the lost bytes began
    std::vector<char> readCache;  // bytes of the file from cacheStart on
    LONG32 cacheStart = 0;
    int cacheLen = 0;
};

// A registered name: the one stored copy of its text, null when not registered.
using TRegisteredName = const char*;

class TRegisteredNameTable {
public:
    TRegisteredNameTable() = default;
    explicit TRegisteredNameTable(int pageSize) : pageSize(pageSize) {}
    TRegisteredNameTable(const TRegisteredNameTable&) = delete;
    TRegisteredNameTable& operator=(const TRegisteredNameTable&) = delete;
    virtual ~TRegisteredNameTable() { UnregisterAll(); }

    // The stored copy of name, made on first registration (case-sensitive).
    TRegisteredName RegisterName(const char* name);
    TRegisteredName FindName(const char* name) const;
    void SetPageSize(int size);
    // Frees every stored name: all handed-out names become invalid.
    void UnregisterAll();

private:
    // The stored names, hashed by their bytes (defined in regtext.cpp).
    struct NameSet;

    int pageSize = 0;
    NameSet* names = nullptr;
    TStackAllocator* storage = nullptr;
};

// An index into the atom table; 0xFFFF is the invalid atom.
using TStringAtom = std::uint16_t;
constexpr TStringAtom kInvalidAtom = 0xFFFF;

// Reference-counted strings by 16-bit atom. Entries are reused once their count
// falls to 0, so an atom value may later name another text. A call with an atom
// that is not in use is refused (status ESP_PRECONDITION_FAILURE, nothing
// changed).
class TStringAtomTable : public virtual ESP {
public:
    TStringAtomTable() = default;
    TStringAtomTable(const TStringAtomTable&) = delete;
    TStringAtomTable& operator=(const TStringAtomTable&) = delete;
    ~TStringAtomTable() override;

    // The atom of text with its count raised, or a new atom with count 1;
    // 0xFFFF when the table is full or text is null.
    TStringAtom AddAtomA(const char* text);
    // The first atom in use holding text, or 0xFFFF.
    TStringAtom FindAtomA(const char* text) const;
    // Lowers the count, freeing the entry at 0. 1 on success; a bad atom is
    // refused with status ESP_PRECONDITION_FAILURE and 0.
    int DeleteAtom(TStringAtom atom);
    // DeleteAtom of a valid atom; a bad one is ignored quietly.
    void DeleteSafeAtom(TStringAtom atom);
    // The text, or null for a bad atom.
    const char* GetAtomValue(TStringAtom atom) const;
    // The text, or "" for a bad atom.
    const char* GetSafeAtomValue(TStringAtom atom) const;
    int IsValidAtom(TStringAtom atom) const;
    // atom becomes AddAtomA(text); its previous value is then released.
    void RefreshAtom(TStringAtom& atom, const char* text);
    // The reference count of a valid atom, else 0.
    int GetAtomCount(TStringAtom atom) const;
    // How many times an entry has taken a text: while this stays the same,
    // every atom in use holds the text it held before.
    unsigned long AtomsMade() const { return made; }

private:
    struct Entry {
        char* text;
        int count;
    };
    TStringAtom CreateAtom(const char* text);

    std::vector<Entry> entries;
    // The texts in use, each held by one entry, to their atoms (a view of
    // the entry's own copy), and the entries free for reuse, lowest first:
    // a project of thousands of rows finds and makes its atoms without a
    // walk over the table.
    std::unordered_map<std::string_view, TStringAtom> byText;
    std::set<TStringAtom> freeEntries;
    unsigned long made = 0;
};
