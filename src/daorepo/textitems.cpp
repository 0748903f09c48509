#include "daorepo/textitems.h"

#include "kernel/status.h"
#include "platform/dao/daoerror.h"

TZorvaneDaoTextTable::~TZorvaneDaoTextTable()
{
    TxtClose();
}

int TZorvaneDaoTextTable::TxtOpen(LONG32 size)
{
    if (isOpen && !TxtClose())
        return 0;
    if (size == 0)
        size = DefaultChunkSize;
    else if (size < MinChunkSize)
        size = MinChunkSize;
    else if (size > MaxChunkSize)
        size = MaxChunkSize;
    // The size and the first chunk in one read: most texts are one chunk.
    std::int64_t bytes = 0;
    std::string first;
    if (!Attempt([&] { first = Recordset().GetField(MemoFieldIndex).GetHead(size, bytes); }))
        return 0;
    // Counted in 64 bits: a text near the 32-bit limit must not wrap.
    std::int64_t count = (bytes + size - 1) / size;
    if (count > 0x7FFFFFFF)
        return Fail(ESP_DATABASE_ERROR, "text item too long");
    isOpen = 1;
    chunkSize = size;
    chunkCount = static_cast<LONG32>(count);
    currentChunk = -1;
    chunk.clear();
    chunkLoaded = false;
    readPos = 0;
    firstChunk = std::move(first);
    return 1;
}

int TZorvaneDaoTextTable::TxtClose()
{
    if (isOpen) {
        // Without an edit of the row only the locked mark of reading ends;
        // an edit begun before the item was opened ends with its lock.
        if (!Recordset().IsOpen() || Recordset().GetEditMode() == 0)
            SetLocked(0);
        else if (!UnlockRecord())
            ClearError();
        chunk.clear();
        chunk.shrink_to_fit();
        chunkLoaded = false;
        firstChunk.reset();
        isOpen = 0;
    }
    return Error() ? 0 : 1;
}

int TZorvaneDaoTextTable::TxtLoadChunk(LONG32 index)
{
    if (!isOpen)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (index < 0 || index >= chunkCount)
        return Fail(ESP_INVALID_CHUNK);
    try {
        std::int64_t offset = static_cast<std::int64_t>(index) * chunkSize;
        // The chunk read at the open serves its first load only.
        if (index == 0 && firstChunk)
            chunk = std::move(*firstChunk);
        else
            chunk = Recordset().GetField(MemoFieldIndex).GetChunk(offset, chunkSize);
        firstChunk.reset();
    } catch (const CdbException& e) {
        chunk.clear();
        chunkLoaded = false;
        return TheException(e);
    }
    chunkLoaded = true;
    currentChunk = index;
    readPos = 0;
    SetLocked(1);
    return 1;
}

const char* TZorvaneDaoTextTable::TxtGetChunkPtr() const
{
    return isOpen && chunkLoaded ? chunk.c_str() : nullptr;
}

int TZorvaneDaoTextTable::LoadNextChunk()
{
    if (currentChunk + 1 >= chunkCount)
        return Fail(ESP_END_OF_TEXT);
    return TxtLoadChunk(currentChunk + 1);
}

int TZorvaneDaoTextTable::TxtGetLine(char* buffer, unsigned size)
{
    if (!isOpen)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (!buffer || size == 0)
        return Fail(ESP_PRECONDITION_FAILURE);
    unsigned stored = 0;
    if (!chunkLoaded && !LoadNextChunk()) {
        buffer[0] = '\0';
        return 0;
    }
    while (size - stored > 1) {
        // The end of the chunk is its length, not a zero byte: a text that
        // holds one goes on after it.
        if (readPos >= chunk.size() && !LoadNextChunk())
            break;
        char c = chunk[readPos++];
        if (c == '\n')
            break;
        buffer[stored++] = c;
    }
    buffer[stored] = '\0';
    return Error() ? 0 : 1;
}

int TZorvaneDaoTextTable::TxtAppendChunk(const char* text)
{
    if (isOpen)
        return Fail(ESP_TEXT_STILL_OPEN);
    if (!IsLocked() && !LockRecord())
        return 0;
    return Attempt([&] { Recordset().GetField(MemoFieldIndex).AppendChunk(text ? text : ""); });
}

int TZorvaneDaoTextTable::TxtAddStream(std::istream& in)
{
    if (isOpen)
        return Fail(ESP_TEXT_STILL_OPEN);
    // The whole text first, piece by piece as appending would take it, then
    // one insert of the row with it.
    streamText.clear();
    TZorvaneDatabase::ForEachTextPiece(in, [&](const char* piece) {
        streamText += piece;
        return 1;
    });
    return AddRecordWithText(MemoFieldIndex, streamText);
}

int TZorvaneDaoTextTable::LoadClass(ULONG32 cid, std::vector<TClassText>& texts)
{
    texts.clear();
    return Attempt([&] {
        Recordset().GetLongValuesOf(cid, MemoFieldIndex, [&](std::uint32_t iid, std::string& text) {
            texts.push_back(TClassText{iid, std::move(text)});
            return true;
        });
    });
}
