/*
 * Keeps repositories in process memory, as sorted maps of rows in stores found by name. Handles
 * opened on the same name share one store, and with it the rows, the row locks and the single open
 * writer, so they behave as several users of one repository. A table object holds a cursor, a
 * record buffer and at most one row lock; callers position it, fill or read the buffer, and add,
 * update or delete. Transactions work by copying the rows at the start and putting them back on
 * rollback. A handle must be given a name and opened before its tables answer.
 */
#include "support/model/memory_repository.h"

#include <compare>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kernel/dbalias.h"
#include "kernel/status.h"

// The rows of one table by key, and the row locks of every handle.
struct TMemoryKey {
    ULONG32 cid;
    ULONG32 iid;
    // Orders by cid, then iid, so the rows of one class lie together. The defaulted operator also
    // brings the == that the lock checks use.
    auto operator<=>(const TMemoryKey&) const = default;
};

template <class R> struct TMemoryRow {
    R record;
    std::string text;  // the text of a Text row
};

template <class R> using TMemoryRows = std::map<TMemoryKey, TMemoryRow<R>>;

// The rows of the four tables as a transaction found them.
struct TMemorySnapshot {
    TMemoryRows<TClassRecord> classes;
    TMemoryRows<TDataRecord> data;
    TMemoryRows<TMemberRecord> members;
    TMemoryRows<TTextRecord> texts;
};

struct TMemoryStore {
    TMemoryRows<TClassRecord> classes;
    TMemoryRows<TDataRecord> data;
    TMemoryRows<TMemberRecord> members;
    TMemoryRows<TTextRecord> texts;
    // (table, row) -> the table object that holds the row's lock; a class
    // row released inside a transaction is held by the handle (the database
    // object) until its outermost transaction ends.
    std::map<std::pair<int, TMemoryKey>, const void*> locks;
    // The handle whose transaction is open; no other handle writes meanwhile.
    const TMemoryDatabase* writer = nullptr;
    // One snapshot per open transaction of the writer, the innermost last.
    std::vector<TMemorySnapshot> transactions;

    // Copies the rows of the four tables; locks are left out, so a rollback does not bring back or
    // drop a table's lock.
    TMemorySnapshot Snapshot() const { return {classes, data, members, texts}; }
    // Moves the rows out, so the snapshot is spent and has to be discarded afterwards.
    void Restore(TMemorySnapshot& snapshot)
    {
        classes = std::move(snapshot.classes);
        data = std::move(snapshot.data);
        members = std::move(snapshot.members);
        texts = std::move(snapshot.texts);
    }

    template <class R> TMemoryRows<R>& Rows()
    {
        if constexpr (std::is_same_v<R, TClassRecord>)
            return classes;
        else if constexpr (std::is_same_v<R, TDataRecord>)
            return data;
        else if constexpr (std::is_same_v<R, TMemberRecord>)
            return members;
        else
            return texts;
    }
};

namespace {

// The stores of the process by repository name.
std::map<std::string, std::shared_ptr<TMemoryStore>>& Registry()
{
    // The map shares ownership with the open handles: when a name is erased or given a new store,
    // a handle already open keeps working on the old one.
    static std::map<std::string, std::shared_ptr<TMemoryStore>> stores;
    return stores;
}

}  // namespace

// ---------------------------------------------------------------------------
// One table

template <class R> class TMemoryTable : public TZorvaneDatabaseTable {
public:
    TMemoryTable(TMemoryDatabase* database, int index, const char* name)
        : TZorvaneDatabaseTable(database), index(index), tableName(name)
    {}

    int AddRecord() override;
    int DeleteRecord() override;
    ULONG32 GetClassId() const override { return record.cid; }
    // Answers from the record buffer, not from the cursor. A class row has no separate item id, so
    // its class id is given.
    ULONG32 GetItemId() const override
    {
        if constexpr (std::is_same_v<R, TClassRecord>)
            return record.cid;
        else
            return record.iid;
    }
    int GetRecord() override;
    const char* GetTableName() const override { return tableName; }
    // An empty or closed table is at both ends at once.
    int IsBof() override { return pos == BeforeFirst || Empty(); }
    int IsEof() override { return pos == AfterLast || Empty(); }
    int IsLocked() const override { return locked; }
    int LockRecord() override;
    int MoveFirst() override { return MoveTo(First()); }
    int MoveLast() override { return MoveTo(Last()); }
    int MoveNext() override;
    int MovePrevious() override;
    int Seek(ULONG32 cid, ULONG32 iid) override;
    int UnlockRecord() override
    {
        ReleaseLock();
        return 1;
    }
    int UpdateRecord() override;

    // Back to the state of a closed table, releasing the lock.
    virtual void Reset()
    {
        ReleaseLock();
        pos = BeforeFirst;
    }
    // After opening: on the first row.
    void Start()
    {
        pos = BeforeFirst;
        auto first = First();
        if (first)
            SetCurrent(*first);
    }

    R record;

protected:
    enum Position { BeforeFirst, OnRow, AfterLast };

    // Class rows have one key part, so iid is fixed at 0; Seek() builds its class key the same
    // way.
    static TMemoryKey KeyOf(const R& row)
    {
        if constexpr (std::is_same_v<R, TClassRecord>)
            return {row.cid, 0};
        else
            return {row.cid, row.iid};
    }
    // Null while the database is closed. Rows() passes that on, which is why operations test
    // Rows() before they touch the store.
    TMemoryStore* Store() const { return static_cast<TMemoryDatabase*>(GetDatabase())->Store(); }
    // Fails when the repository is not open.
    int NotOpen() { return Fail(ESP_DATABASE_ERROR, "repository not open", tableName); }
    // 1 when this handle may write; another handle's open transaction keeps
    // it out, as a file-based repository's write lock does.
    int MayWrite()
    {
        const TMemoryDatabase* writer = Store()->writer;
        if (writer != nullptr && writer != GetDatabase())
            return Fail(ESP_DATABASE_ERROR, "another user is storing a class", tableName);
        return 1;
    }
    TMemoryRows<R>* Rows() const { return Store() ? &Store()->template Rows<R>() : nullptr; }
    int Empty() const { return Rows() == nullptr || Rows()->empty(); }
    // The current row, or null.
    TMemoryRow<R>* Current() const
    {
        if (pos != OnRow || Rows() == nullptr)
            return nullptr;
        auto it = Rows()->find(current);
        return it == Rows()->end() ? nullptr : &it->second;
    }
    // The holder of a row's lock, or null.
    const void* LockHolder(const TMemoryKey& key) const
    {
        auto it = Store()->locks.find({index, key});
        return it == Store()->locks.end() ? nullptr : it->second;
    }
    void SetCurrent(const TMemoryKey& key)
    {
        pos = OnRow;
        current = key;
    }
    // Ends the edit as well, so appended text that has not been written is lost. Anything that
    // moves the cursor comes through here first.
    void ReleaseLock()
    {
        if (locked && Store() != nullptr && LockHolder(lockedKey) == this) {
            // Inside this handle's transaction a class row stays locked for other handles: the
            // lock passes from the table to the database object, and EndTransactions() drops it.
            // Locks on other tables' rows go at once.
            if (Store()->writer == GetDatabase() && std::is_same_v<R, TClassRecord>)
                Store()->locks[{index, lockedKey}] = GetDatabase();
            else
                Store()->locks.erase({index, lockedKey});
        }
        locked = 0;
        EditEnded();
    }
    // 1 when another handle, or another table of this one, holds the row.
    int HeldByOther(const TMemoryKey& key) const
    {
        const void* holder = LockHolder(key);
        return holder != nullptr && holder != this && holder != GetDatabase();
    }
    // The edit of the locked row ends (its appended text is dropped).
    virtual void EditEnded() {}
    // The row is written: the edit's appended text goes with it.
    virtual void WriteEdit(TMemoryRow<R>&) {}

    // Part of the lock key, so that rows with equal ids in different tables do not share a lock.
    int index;
    const char* tableName;
    Position pos = BeforeFirst;
    TMemoryKey current{};
    int locked = 0;
    TMemoryKey lockedKey{};

private:
    std::optional<TMemoryKey> First() const
    {
        if (Empty())
            return std::nullopt;
        return Rows()->begin()->first;
    }
    std::optional<TMemoryKey> Last() const
    {
        if (Empty())
            return std::nullopt;
        return Rows()->rbegin()->first;
    }
    // The old lock goes even when the move fails. No key means that the table is empty or closed;
    // the test of Rows() tells the two apart.
    int MoveTo(std::optional<TMemoryKey> key)
    {
        ReleaseLock();
        if (Rows() == nullptr)
            return NotOpen();
        if (!key)
            return Fail(ESP_END_OF_TABLE);
        SetCurrent(*key);
        return 1;
    }
};

template <class R> int TMemoryTable<R>::GetRecord()
{
    // Cleared first, so a failed read leaves an empty record and not the row read before.
    record = R();
    if (Rows() == nullptr)
        return NotOpen();
    TMemoryRow<R>* row = Current();
    if (row == nullptr)
        return Fail(ESP_END_OF_TABLE);
    record = row->record;
    return 1;
}

template <class R> int TMemoryTable<R>::MoveNext()
{
    ReleaseLock();
    if (Rows() == nullptr)
        return NotOpen();
    if (Empty() || pos == AfterLast)
        return Fail(ESP_END_OF_TABLE);
    // Searches by key, so it works even if the current row is gone. With rows (1,2) and (1,5) and
    // the cursor on a deleted (1,3), the next row is (1,5).
    auto it = pos == BeforeFirst ? Rows()->begin() : Rows()->upper_bound(current);
    if (it == Rows()->end()) {
        pos = AfterLast;
        return Fail(ESP_END_OF_TABLE);
    }
    SetCurrent(it->first);
    return 1;
}

template <class R> int TMemoryTable<R>::MovePrevious()
{
    ReleaseLock();
    if (Rows() == nullptr)
        return NotOpen();
    // From AfterLast this steps back onto the last row, so only an empty table or a cursor already
    // before the first row is refused.
    if (Empty() || pos == BeforeFirst)
        return Fail(ESP_END_OF_TABLE);
    // lower_bound gives the current row or, if it is gone, the one after it; one step back from
    // either is the previous row.
    auto it = pos == AfterLast ? Rows()->end() : Rows()->lower_bound(current);
    if (it == Rows()->begin()) {
        pos = BeforeFirst;
        return Fail(ESP_END_OF_TABLE);
    }
    --it;
    SetCurrent(it->first);
    return 1;
}

// A class is found by cid alone. In the other tables iid 0 asks for the first row of the class:
// with rows (1,4) and (2,1), Seek(1, 0) lands on (1,4) and Seek(3, 0) fails.
template <class R> int TMemoryTable<R>::Seek(ULONG32 cid, ULONG32 iid)
{
    ReleaseLock();
    if (Rows() == nullptr)
        return NotOpen();
    auto& rows = *Rows();
    auto it = rows.end();
    if constexpr (std::is_same_v<R, TClassRecord>) {
        it = rows.find({cid, 0});
    } else if (iid == 0) {
        it = rows.lower_bound({cid, 0});
        // lower_bound may run on into the next class: with rows (1,4) and (3,1), a search for
        // class 2 stops at (3,1), which must not count as found.
        if (it != rows.end() && it->first.cid != cid)
            it = rows.end();
    } else {
        it = rows.find({cid, iid});
    }
    if (it == rows.end()) {
        // A failed search loses the old position, so GetRecord() fails until the cursor is set
        // again.
        pos = AfterLast;
        return Fail(ESP_RECORD_NOT_FOUND);
    }
    SetCurrent(it->first);
    return 1;
}

template <class R> int TMemoryTable<R>::LockRecord()
{
    if (Rows() == nullptr)
        return NotOpen();
    if (Current() == nullptr)
        return Fail(ESP_END_OF_TABLE);
    // Locking the same row twice keeps the edit going; releasing it here would drop text already
    // appended.
    if (locked && lockedKey == current)
        return 1;
    // A table holds one lock at a time. The old one is given up before the new one is tried, so it
    // is lost even if the new row is held elsewhere.
    ReleaseLock();
    if (HeldByOther(current))
        return Fail(ESP_LOCKING_VIOLATION, nullptr, tableName);
    Store()->locks[{index, current}] = this;
    locked = 1;
    lockedKey = current;
    return 1;
}

// Takes the key from the record buffer and refuses a key already in use, leaving the existing row
// and this table's lock alone. The new row becomes current, unlocked and with empty text.
template <class R> int TMemoryTable<R>::AddRecord()
{
    if (Rows() == nullptr)
        return NotOpen();
    if (!MayWrite())
        return 0;
    TMemoryKey key = KeyOf(record);
    if (Rows()->count(key))
        return Fail(ESP_KEY_VIOLATION, nullptr, tableName);
    ReleaseLock();
    (*Rows())[key] = TMemoryRow<R>{record, std::string()};
    SetCurrent(key);
    return 1;
}

// Deletes the row under the cursor, whatever the record buffer holds, and moves to the row that
// followed it.
template <class R> int TMemoryTable<R>::DeleteRecord()
{
    if (Rows() == nullptr)
        return NotOpen();
    if (!MayWrite())
        return 0;
    if (Current() == nullptr)
        return Fail(ESP_END_OF_TABLE);
    if (HeldByOther(current))
        return Fail(ESP_LOCKING_VIOLATION, nullptr, tableName);
    ReleaseLock();
    Rows()->erase(current);
    // The erased key still marks the place, so upper_bound finds the following row. With ids 1, 2
    // and 3 in a class, deleting 2 leaves the cursor on 3.
    auto next = Rows()->upper_bound(current);
    if (next == Rows()->end())
        pos = AfterLast;
    else
        SetCurrent(next->first);
    return 1;
}

// The key in the record buffer chooses the row, so a changed key updates another existing row or
// fails; it does not rename one. The lock is released at the end, whether the caller took it or
// this method did.
template <class R> int TMemoryTable<R>::UpdateRecord()
{
    if (Rows() == nullptr)
        return NotOpen();
    if (!MayWrite())
        return 0;
    TMemoryKey key = KeyOf(record);
    // An edit already open on this very row is kept together with its appended text. In other
    // cases the old lock and its text are dropped before the row is sought and locked.
    if (!(locked && lockedKey == key && pos == OnRow && current == key)) {
        ReleaseLock();
        if (!Rows()->count(key)) {
            pos = AfterLast;
            return Fail(ESP_RECORD_NOT_FOUND);
        }
        SetCurrent(key);
        if (!LockRecord())
            return 0;
    }
    TMemoryRow<R>& row = (*Rows())[key];
    row.record = record;
    // Must come before ReleaseLock(), which clears the appended text.
    WriteEdit(row);
    ReleaseLock();
    return 1;
}

// ---------------------------------------------------------------------------
// The Text table with its text items

class TMemoryTextTable : public TMemoryTable<TTextRecord> {
public:
    using TMemoryTable::TMemoryTable;

    int TxtOpen(LONG32 size);
    int TxtClose();
    int TxtLoadChunk(LONG32 n);
    // Null until a chunk has been loaded; opening the text does not load one.
    const char* TxtGetChunkPtr() const { return open && chunkIndex >= 0 ? chunk.c_str() : nullptr; }
    LONG32 TxtGetChunkSize() const { return chunkSize; }
    LONG32 TxtGetChunkCount() const { return open ? chunkCount : 0; }
    int TxtGetLine(char* buffer, unsigned size);
    int TxtAppendChunk(const char* text);

    void Reset() override
    {
        CloseText();
        TMemoryTable::Reset();
    }

protected:
    void EditEnded() override
    {
        appending = 0;
        pending.clear();
    }
    void WriteEdit(TMemoryRow<TTextRecord>& row) override
    {
        // The appended pieces replace the whole stored text. An update without an append leaves
        // the text as it was.
        if (appending)
            row.text = pending;
    }

private:
    // Leaves chunkSize and chunkCount as they were; the count is hidden by `open`, while the size
    // still answers with the last one used.
    void CloseText()
    {
        open = 0;
        chunk.clear();
        text.clear();
        chunkIndex = -1;
    }
    int LoadNextChunk()
    {
        if (chunkIndex + 1 < chunkCount)
            return TxtLoadChunk(chunkIndex + 1);
        return Fail(ESP_END_OF_TEXT);
    }

    // Reading.
    int open = 0;
    LONG32 chunkSize = 0;
    LONG32 chunkCount = 0;
    LONG32 chunkIndex = -1;
    std::string text;  // the text as it was when opened
    std::string chunk;
    std::size_t readPos = 0;
    // Writing: the text appended in the current edit.
    int appending = 0;
    std::string pending;
};

// Reads from a copy, so later changes to the row do not show until the text is opened again. A
// text still open is closed first, even if this call then fails.
int TMemoryTextTable::TxtOpen(LONG32 size)
{
    if (open && !TxtClose())
        return 0;
    if (Rows() == nullptr)
        return NotOpen();
    TMemoryRow<TTextRecord>* row = Current();
    if (row == nullptr)
        return Fail(ESP_END_OF_TABLE);
    open = 1;
    text = row->text;
    chunkSize = TZorvaneDatabase::ClampChunkSize(size);
    // Rounds up, so a short last chunk counts: 250 characters in chunks of 100 give (250 + 99) /
    // 100 = 3. An empty text has no chunks.
    chunkCount = static_cast<LONG32>((text.size() + chunkSize - 1) / chunkSize);
    chunkIndex = -1;
    chunk.clear();
    return 1;
}

// Gives up the row's lock too, and with it text appended but not yet written. Closing a text that
// is not open does nothing and succeeds.
int TMemoryTextTable::TxtClose()
{
    if (!open)
        return 1;
    ReleaseLock();
    CloseText();
    return 1;
}

int TMemoryTextTable::TxtLoadChunk(LONG32 n)
{
    if (!open)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (n < 0 || n >= chunkCount)
        return Fail(ESP_INVALID_CHUNK);
    // The last chunk may be shorter: chunk 2 of 250 characters in chunks of 100 starts at 200 and
    // has 50.
    chunk = text.substr(static_cast<std::size_t>(n) * chunkSize, chunkSize);
    chunkIndex = n;
    readPos = 0;
    return 1;
}

// Reads up to a line feed, which is dropped, across chunk borders where needed. Answers 0 when the
// text runs out, but the buffer may then hold a last line without a line feed: "ab\ncd" gives "ab"
// with 1, then "cd" with 0.
int TMemoryTextTable::TxtGetLine(char* buffer, unsigned size)
{
    if (!open)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (buffer == nullptr || size == 0)
        return Fail(ESP_PRECONDITION_FAILURE);
    *buffer = '\0';
    if (chunkIndex < 0 && !LoadNextChunk())
        return 0;
    char* out = buffer;
    int ended = 0;
    // Keeps one place for the ending null. A longer line is split over several calls: with size 4,
    // "abcdef" comes as "abc" and "def", and the line feed after it as an empty line.
    while (size > 1) {
        if (readPos >= chunk.size() && !LoadNextChunk()) {
            ended = 1;
            break;
        }
        char c = chunk[readPos++];
        if (c == '\n')
            break;
        *out++ = c;
        --size;
    }
    *out = '\0';
    return ended ? 0 : 1;
}

// Collects text for the current row, locking it if needed; the row changes when UpdateRecord()
// writes the edit. Moving the cursor before that drops the text.
int TMemoryTextTable::TxtAppendChunk(const char* piece)
{
    if (open)
        return Fail(ESP_TEXT_STILL_OPEN);
    if (Rows() == nullptr)
        return NotOpen();
    if (!MayWrite())
        return 0;
    if (!locked && !LockRecord())
        return 0;
    // The first piece of an edit starts a new text. A null piece adds nothing but still starts
    // one, so an update after it empties the row's text.
    if (!appending) {
        pending.clear();
        appending = 1;
    }
    pending += piece ? piece : "";
    return 1;
}

// ---------------------------------------------------------------------------
// The database

TMemoryDatabase::TMemoryDatabase(TSystem* system)
    : TZorvaneDatabase(system), classTable(std::make_unique<TMemoryTable<TClassRecord>>(this, 0, "Class")),
      dataTable(std::make_unique<TMemoryTable<TDataRecord>>(this, 1, "Data")),
      memberTable(std::make_unique<TMemoryTable<TMemberRecord>>(this, 2, "Member")),
      textTable(std::make_unique<TMemoryTextTable>(this, 3, "Text"))
{}

// The lock map holds bare pointers to this object and its tables, so they have to be taken out
// before these are destroyed.
TMemoryDatabase::~TMemoryDatabase()
{
    ForceClose();
}

int TMemoryDatabase::AttachToName(const char* newName)
{
    if (IsOpen())
        return Fail(ESP_PRECONDITION_FAILURE);
    name = newName ? newName : "";
    return 1;
}

int TMemoryDatabase::AttachToAlias(TDbAlias& alias)
{
    if (IsOpen())
        return Fail(ESP_PRECONDITION_FAILURE);
    String path;
    if (!GetNameFromAlias(alias, path)) {
        // A failed attach leaves no name, so a later Open() fails instead of opening the
        // repository named before.
        name.clear();
        return 0;
    }
    name = static_cast<const char*>(path);
    return 1;
}

// Must run while the store is still held; without it the tables could not take their locks out of
// the map.
void TMemoryDatabase::ReleaseTables()
{
    textTable->Reset();
    memberTable->Reset();
    dataTable->Reset();
    classTable->Reset();
}

// Opens are counted, and the three arguments have no effect. After two opens, one Close() leaves
// the repository open with its cursors where they were.
int TMemoryDatabase::Open(int, int, const char*)
{
    if (openCount > 0) {
        ++openCount;
        return 1;
    }
    auto it = Registry().find(name);
    if (name.empty() || it == Registry().end())
        return Fail(ESP_CANT_OPEN_FILE, name.c_str());
    store = it->second;
    openCount = 1;
    classTable->Start();
    dataTable->Start();
    memberTable->Start();
    textTable->Start();
    return 1;
}

int TMemoryDatabase::Close()
{
    ClearError();
    if (openCount == 0)
        return 1;
    if (--openCount > 0)
        return 1;
    // Uncommitted work is undone before the tables are released. While this handle is the writer,
    // ReleaseLock() would hand a class row's lock to the database object instead of erasing it.
    while (store->writer == this && !store->transactions.empty())
        Rollback();
    ClearError();
    ReleaseTables();
    store.reset();
    return 1;
}

int TMemoryDatabase::ForceClose()
{
    // Drops the extra opens, so the one Close() below really closes.
    if (openCount > 1)
        openCount = 1;
    return Close();
}

// Registers an empty store under the name but does not open it.
int TMemoryDatabase::Create()
{
    ClearError();
    if (name.empty())
        return Fail(ESP_FILENAME_REQUIRED);
    if (Exists())
        return Fail(ESP_OUTPUT_EXISTS, name.c_str());
    Registry()[name] = std::make_shared<TMemoryStore>();
    return 1;
}

// Closes one open of this handle; if others remain it fails, and the count stays one lower.
int TMemoryDatabase::Delete()
{
    if (!Close())
        return 0;
    if (IsOpen())
        return Fail(ESP_CANT_DELETE_FILE, name.c_str());
    Registry().erase(name);
    return 1;
}

int TMemoryDatabase::Exists()
{
    return IsOpen() || (!name.empty() && Registry().count(name) != 0);
}

// Works from the registered store, so this handle need not be open. A store already registered
// under the target name is replaced.
int TMemoryDatabase::Copy(TDbAlias& alias)
{
    String target;
    if (!GetNameFromAlias(alias, target))
        return 0;
    auto it = Registry().find(name);
    if (name.empty() || it == Registry().end())
        return Fail(ESP_FILE_NOT_FOUND, name.c_str());
    auto copy = std::make_shared<TMemoryStore>(*it->second);
    // The copied locks name table objects of handles on the source, which have no part in the new
    // store.
    copy->locks.clear();
    // Only what is committed is copied.
    if (!copy->transactions.empty())
        copy->Restore(copy->transactions.front());
    copy->transactions.clear();
    copy->writer = nullptr;
    Registry()[static_cast<const char*>(target)] = copy;
    return 1;
}

TClassRecord* TMemoryDatabase::GetClassRecord()
{
    return &classTable->record;
}

TZorvaneDatabaseTable* TMemoryDatabase::GetClassTable()
{
    return classTable.get();
}

TDataRecord* TMemoryDatabase::GetDataRecord()
{
    return &dataTable->record;
}

TZorvaneDatabaseTable* TMemoryDatabase::GetDataTable()
{
    return dataTable.get();
}

TMemberRecord* TMemoryDatabase::GetMemberRecord()
{
    return &memberTable->record;
}

TZorvaneDatabaseTable* TMemoryDatabase::GetMemberTable()
{
    return memberTable.get();
}

TTextRecord* TMemoryDatabase::GetTextRecord()
{
    return &textTable->record;
}

TZorvaneDatabaseTable* TMemoryDatabase::GetTextTable()
{
    return textTable.get();
}

// The text calls run on the table object, but callers read the status here, so a failure is taken
// over from the table.
int TMemoryDatabase::TxtAppendChunk(const char* text)
{
    return textTable->TxtAppendChunk(text) ? 1 : TheFailure(*textTable);
}

int TMemoryDatabase::TxtClose()
{
    return textTable->TxtClose() ? 1 : TheFailure(*textTable);
}

LONG32 TMemoryDatabase::TxtGetChunkCount()
{
    return textTable->TxtGetChunkCount();
}

const char* TMemoryDatabase::TxtGetChunkPtr()
{
    return textTable->TxtGetChunkPtr();
}

LONG32 TMemoryDatabase::TxtGetChunkSize()
{
    return textTable->TxtGetChunkSize();
}

int TMemoryDatabase::TxtGetLine(char* buffer, unsigned size)
{
    return textTable->TxtGetLine(buffer, size) ? 1 : TheFailure(*textTable);
}

int TMemoryDatabase::TxtLoadChunk(LONG32 index)
{
    return textTable->TxtLoadChunk(index) ? 1 : TheFailure(*textTable);
}

int TMemoryDatabase::TxtOpen(LONG32 chunkSize)
{
    return textTable->TxtOpen(chunkSize) ? 1 : TheFailure(*textTable);
}

// Transactions nest within one handle, with a snapshot for each level. Other handles are refused
// until the outermost one ends.
int TMemoryDatabase::BeginTrans()
{
    if (store == nullptr)
        return Fail(ESP_DATABASE_ERROR, "repository not open");
    if (store->writer != nullptr && store->writer != this)
        return Fail(ESP_DATABASE_ERROR, "another user is storing a class");
    store->transactions.push_back(store->Snapshot());
    store->writer = this;
    return 1;
}

int TMemoryDatabase::CommitTrans()
{
    if (store == nullptr || store->writer != this)
        return Fail(ESP_DATABASE_ERROR, "no transaction");
    // The changes are already in the store, so a commit just discards the snapshot. After an inner
    // commit the outer snapshot remains, and rolling back the outer level undoes the inner changes
    // too.
    store->transactions.pop_back();
    if (store->transactions.empty())
        EndTransactions();
    return 1;
}

void TMemoryDatabase::EndTransactions()
{
    store->writer = nullptr;
    // Drops the class row locks kept by this handle. A lock a table still holds stays until that
    // table releases it.
    std::erase_if(store->locks, [this](const auto& lock) { return lock.second == this; });
}

// Undoes the innermost level. Cursors and record buffers are not put back, so a cursor may be left
// on a row that no longer exists.
int TMemoryDatabase::Rollback()
{
    if (store == nullptr || store->writer != this)
        return Fail(ESP_DATABASE_ERROR, "no transaction");
    store->Restore(store->transactions.back());
    store->transactions.pop_back();
    if (store->transactions.empty())
        EndTransactions();
    return 1;
}
