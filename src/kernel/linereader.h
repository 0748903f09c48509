// Line readers.
//
// Every text file that the suite reads line by line goes through these:
// - `TAbsReader`: the abstract line-reader interface;
// - `TFileReader`: the reader of one disk file; it can be closed and reopened at
//   the same place and writes "name(line)" into a failure's location text;
// - `TReader`: the reader the rest of the suite creates; it forwards to a
//   `TFileReader` (its letter), links to the reader that included it and
//   detects circular inclusion;
// - `TSourceReader`: reads source texts in which a line whose first non-blank
//   character is `@` includes another file, returning the included lines in
//   place of the include line.
//
// Lines end with LF; a CR before the LF is dropped, so CRLF files read as plain
// lines. A line (or piece) holding a NUL byte is refused with ESP_INVALID_INPUT
// at its location, not cut short there. All readers carry `ESP`: an operation returns non-zero on success or 0
// with the reason recorded. `GetLine` returning 0 with status ESP_END_OF_FILE
// ("End of file on input") is the normal end. A reader is used by one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "kernel/types.h"

class TAbsReader : public virtual ESP {
public:
    TAbsReader() = default;
    TAbsReader(const TAbsReader& other) : ESP(other) {}
    TAbsReader& operator=(const TAbsReader& other)
    {
        ESP::operator=(other);
        return *this;
    }

    virtual int Close() = 0;
    // Reads one line of at most size - 1 characters up to `delimiter` (which is
    // consumed, not stored) into `buffer`, zero-terminated. A buffer of one
    // byte reads an empty line; with a character next it is refused with
    // ESP_PRECONDITION_FAILURE and nothing is consumed.
    virtual int GetLine(char* buffer, int size, char delimiter = '\n') = 0;
    // 1 when the last GetLine filled the buffer before the line ended: the
    // next one goes on with the same line.
    virtual int IsInsideLine() const { return 0; }
    // The next line without a copy, when it can be had so: 1 with `text` and
    // `length` naming the line's characters (delimiter and the carriage
    // return of a CR LF left out) inside the reader's own bytes, valid until
    // the next read. It is the line `GetLine` with a buffer of `size` would
    // read whole, counted as that one would count it. 0 when the line is not
    // at hand whole (it runs past the bytes read so far or past the room, it
    // holds a NUL byte, it is the last one and has no delimiter, or the
    // reader has no such bytes): then nothing is consumed and `GetLine`
    // reads it.
    virtual int GetLineView(const char*& text, std::size_t& length, int size, char delimiter = '\n')
    {
        (void)text, (void)length, (void)size, (void)delimiter;
        return 0;
    }
    // The bytes in hand, for a caller that finds many lines in them with one
    // call: 1 with `text` and `length` naming the bytes read and not yet
    // handed out, up to the first NUL byte among them, valid until the next
    // read. Nothing is consumed; `SkipLines` hands out whole lines found in
    // them. 0 when there are none in hand or a line was left unfinished.
    virtual int GetBytesView(const char*& text, std::size_t& length)
    {
        (void)text, (void)length;
        return 0;
    }
    // Hands out the first `bytes` bytes of `GetBytesView`'s bytes, which are
    // `lines` whole lines with their delimiters, as that many `GetLineView`
    // calls would.
    virtual void SkipLines(std::size_t bytes, ULONG32 lines) { (void)bytes, (void)lines; }
    // Lines read since the last `Open`; the pieces of a line longer than the
    // buffer are one line and all have its number.
    virtual ULONG32 GetLineNum() const = 0;
    virtual const char* GetName() const = 0;
    virtual int IsOpen() const = 0;
    // Puts "name(line)" before the location text of `target` (this reader's
    // own status when null).
    virtual void MarkLocation(ESP* target) = 0;
    // Opens the named file from its first line.
    virtual int Open() = 0;
    // Looks for `name` along one directory list (when not null), then opens it.
    virtual int Open(const char* name, const char* searchPath) = 0;
    // Looks for `name` along a table of lists; when not found, opens the name
    // as given.
    virtual int Open(const char* name, const char* const* searchTable) = 0;
    // Opens the file again and goes on after the last line read.
    virtual int Reopen() = 0;
    // Sets the file name (made absolute); refused while open.
    virtual int SetName(const char* name) = 0;
    // The place after the last line read: its byte offset in the file and
    // the lines read up to it. 0 when the reader cannot come back to it (it
    // is not open, or it is inside a line longer than the buffer).
    virtual int Tell(long long& offset, ULONG32& lines) const
    {
        (void)offset, (void)lines;
        return 0;
    }
    // Goes back (or on) to a place `Tell` gave: the next line read is the
    // one after it, and it counts from `lines` on. 0 (ESP_SEEK_ERROR) when
    // the place cannot be reached; the reader is then where it was.
    virtual int Seek(long long offset, ULONG32 lines);
};

class TFileReader : public TAbsReader {
public:
    TFileReader() = default;
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;
    ~TFileReader() override;

    int Close() override;
    int GetLine(char* buffer, int size, char delimiter = '\n') override;
    int IsInsideLine() const override { return insideLine; }
    int GetLineView(const char*& text, std::size_t& length, int size, char delimiter = '\n') override;
    int GetBytesView(const char*& text, std::size_t& length) override;
    void SkipLines(std::size_t bytes, ULONG32 lines) override;
    ULONG32 GetLineNum() const override { return lineNum; }
    const char* GetName() const override { return name; }
    int IsOpen() const override { return fd >= 0 || text != nullptr; }
    void MarkLocation(ESP* target) override;
    int Open() override;
    int Open(const char* name, const char* searchPath) override;
    int Open(const char* name, const char* const* searchTable) override;
    int Reopen() override;
    int SetName(const char* name) override;
    int Tell(long long& offset, ULONG32& lines) const override;
    int Seek(long long offset, ULONG32 lines) override;
    // While on, `Open` takes the file's text from the file cache
    // (platform/filecache.h) instead of reading the file, and during a
    // `TReadOnceRun` a name searched along a table is searched once per run:
    // for files that a run reads many times, such as templates. Off after
    // construction.
    void SetCached(int on) { cached = on != 0; }

private:
    int OpenInputStream();
    // Makes a byte available at `next`: false at the end of the file or on a
    // read error (`readError`).
    bool Fill();
    void CloseFile();

    String name;
    int fd = -1;
    bool cached = false;
    // The cached text of an open file read from the cache (`fd` is -1 then).
    std::shared_ptr<const std::string> text;
    // The bytes read from the file and not yet handed out are
    // bytes[next, end): a line is found in them with one search for its end
    // instead of a call per byte. `bytes` is `chunk`, or the cached text.
    std::unique_ptr<char[]> chunk;
    const char* bytes = nullptr;
    std::size_t next = 0;
    std::size_t end = 0;
    // With `nulKnown`, bytes[nulAt] is the first NUL of the bytes from some
    // place at or before `next` (`end` when there is none): `GetLineView`
    // searches each chunk for one once, not each line.
    bool nulKnown = false;
    std::size_t nulAt = 0;
    // The file offset after the bytes read into `chunk`.
    long long fileOffset = 0;
    bool readError = false;
    ULONG32 lineNum = 0;
    int insideLine = 0;
    // Read position taken at the last `Close`; 0 when there is none. Kept in
    // the file offset type so that files beyond 2 GB reopen at the right place.
    long long savedPos = 0;
};

class TReader : public TAbsReader {
public:
    TReader();
    // Names (and, for a name, opens) the file and links the reader to `parent`.
    TReader(const char* name, TReader* parent);
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;
    ~TReader() override;

    int Close() override;
    int GetLine(char* buffer, int size, char delimiter = '\n') override;
    int IsInsideLine() const override;
    int GetLineView(const char*& text, std::size_t& length, int size, char delimiter = '\n') override;
    int GetBytesView(const char*& text, std::size_t& length) override;
    void SkipLines(std::size_t bytes, ULONG32 lines) override;
    ULONG32 GetLineNum() const override;
    const char* GetName() const override;
    int IsOpen() const override;
    void MarkLocation(ESP* target) override;
    int Open() override;
    int Open(const char* name, const char* searchPath) override;
    int Open(const char* name, const char* const* searchTable) override;
    int Reopen() override;
    int SetName(const char* name) override;
    int Tell(long long& offset, ULONG32& lines) const override;
    int Seek(long long offset, ULONG32 lines) override;

    // Reads through the file cache (`TFileReader::SetCached`).
    void SetCached(int on);

    TReader* GetParent() const { return parent; }
    // Links to the including reader; the nest level follows it.
    void SetParent(TReader* parent);
    unsigned short GetNestLevel() const { return nestLevel; }
    // 1 when an ancestor reads the same file: the same full name, or the same
    // device and inode (a symbolic or hard link to it).
    int IsCircular();

private:
    bool HasLetter() const { return letter != nullptr; }

    TReader* parent = nullptr;
    unsigned short nestLevel = 0;
    TAbsReader* letter = nullptr;
};

class TSourceReader : public virtual ESP {
public:
    // `searchTable` (not owned, may be null) is a null-terminated array of
    // directory lists in which included files and the primary file are looked
    // for. When `name` is not null the file is opened.
    TSourceReader(const char* name = nullptr, const char* const* searchTable = nullptr);
    TSourceReader(const TSourceReader&) = delete;
    TSourceReader& operator=(const TSourceReader&) = delete;
    ~TSourceReader() override;

    int Open(const char* name);
    // Closes every reader of the chain; the first failure found among them is
    // taken over (result 0).
    int Close();
    // The next line of the primary file or of the file it includes. An
    // include of a file that is already being read fails with
    // ESP_CIRCULAR_INCLUDE; the next call goes on after that include line. A
    // line longer than the buffer comes in pieces, and only a line's first
    // piece can include: an include line that does not fit the buffer fails
    // with ESP_CANT_OPEN_INCLUDE (its name would be cut) and is skipped.
    int GetLine(char* buffer, int size, char delimiter = '\n');
    // The current (innermost) file's name; null without a reader.
    const char* GetFilename() const;
    // The current file's line number; 0 without a reader.
    ULONG32 GetLineNum() const;
    int IsOpen() const { return primary != nullptr; }
    TReader* GetPrimaryReader() const { return primary; }
    TReader* GetCurrentReader() const { return current; }
    void SetSearchTable(const char* const* table) { searchTable = table; }

    // While 0, no line is taken as an include line (1 after construction).
    void SetIncludes(int on) { includeFlag = on; }
    // While 1, the files opened from now on (the primary file and its
    // includes) are read through the file cache (`TFileReader::SetCached`);
    // 0 after construction.
    void SetCached(int on) { cachedFlag = on; }
    int GetIncludes() const { return includeFlag; }
    // While 0 (after construction) every opened include is checked for
    // circularity.
    void SetCircularCheckOff(int off) { circularCheckOff = off; }
    int GetCircularCheckOff() const { return circularCheckOff; }

protected:
    // The name of the file that `line` includes, in a new array that the
    // caller frees with delete[]; null for an ordinary line.
    virtual char* ParseInclude(const char* line);

private:
    // Ends the current reader after its last line and goes back to its parent.
    int ReturnToParent();
    // Opens the file named on an include line as the new current reader.
    int OpenInclude(const char* fileName);

    int includeFlag = 1;
    int cachedFlag = 0;
    int circularCheckOff = 0;
    TReader* primary = nullptr;
    TReader* current = nullptr;
    const char* const* searchTable = nullptr;
};
