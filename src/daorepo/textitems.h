// Text items: the Text table, whose Memo column holds a text item whole,
// read in chunks and written by appending pieces.
//
// Reading: the caller positions the row (`Seek`, `GetRecord`), then
// `TxtOpen` fixes the chunk size (0: 8192; clamped to 1024..65535) and
// counts the chunks; `TxtLoadChunk` loads one (by byte range: a chunk may
// end inside a multi-byte character, and the next one goes on with its
// remaining bytes), `TxtGetLine` reads line by line across chunks, and
// `TxtClose` ends it. Only the current chunk is held in memory, and the
// first one, read with the size at `TxtOpen`.
// Writing: `TxtAppendChunk` locks the row for editing when it is not yet
// (the first append of the edit replaces the text, later ones add to it),
// and `UpdateRecord` writes it; appending is refused while an item is open
// for reading (2307).
//
// A text that cannot be read is a failure with its status: `TxtOpen` fails
// when the size of the text cannot be read (no current row, or the database
// refused), instead of opening it as an empty text.
//
// Statuses: 2304 "*End of text item reached", 2305 "*Text record interface
// not open", 2306 "*Invalid text chunk index", 2307 "*Text record interface
// is still open", and those of the table layer.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "daorepo/daotable.h"

class TZorvaneDaoTextTable : public TZorvaneDaoTable {
public:
    // The index of the Memo column "Text".
    enum { MemoFieldIndex = 3 };
    enum { DefaultChunkSize = 8192, MinChunkSize = 1024, MaxChunkSize = 65535 };

    explicit TZorvaneDaoTextTable(TZorvaneDatabase* database) : TZorvaneDaoTable(database) {}
    ~TZorvaneDaoTextTable() override;

    ULONG32 GetClassId() const override { return record.cid; }
    ULONG32 GetItemId() const override { return record.iid; }
    const char* GetTableName() const override { return "Text"; }
    TTextRecord* GetTextRecord() { return &record; }

    // Opens the text item of the current row; an open item is closed first.
    int TxtOpen(LONG32 chunkSize);
    // Ends reading and the row's locked mark; 1 when no failure is recorded.
    int TxtClose();
    int TxtLoadChunk(LONG32 index);
    // The loaded chunk, zero-terminated; null when none is loaded.
    const char* TxtGetChunkPtr() const;
    // The chunk size in use (the last chunk may be shorter).
    LONG32 TxtGetChunkSize() const { return chunkSize; }
    // The chunk count while an item is open, else 0.
    LONG32 TxtGetChunkCount() const { return isOpen ? chunkCount : 0; }
    // The next line without its "\n" (a "\r" before it stays), at most
    // size - 1 bytes (a longer line goes on at the next call). After the last
    // line: 0 with 2304; a last line without "\n" comes with that answer.
    int TxtGetLine(char* buffer, unsigned size);
    int TxtAppendChunk(const char* text);
    // Adds the row of the record with the text of `in`, in one write.
    int TxtAddStream(std::istream& in);
    // Every text of the class in item-id order, in one statement; the
    // cursor, the record buffer and an open text stay as they are.
    int LoadClass(ULONG32 cid, std::vector<TClassText>& texts);

    static const CreateFieldDef CreateFieldDefs[4];
    static const DAORSETBINDING aBindings[3];

protected:
    void ClearRecord() override { record.Clear(); }
    void GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize) override;
    void GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount) override;

private:
    int LoadNextChunk();

    TTextRecord record;
    int isOpen = 0;
    LONG32 chunkSize = 0;
    LONG32 chunkCount = 0;
    LONG32 currentChunk = -1;
    std::string chunk;
    bool chunkLoaded = false;
    // The read position of `TxtGetLine` in the loaded chunk.
    std::size_t readPos = 0;
    // The first chunk, read with the size when the item was opened, until
    // the first load of a chunk.
    std::optional<std::string> firstChunk;
    // The text `TxtAddStream` reads, kept for its room.
    std::string streamText;
};
