/*
 * Works one repository table through a recordset cursor on its primary key and reports layer
 * errors as a recorded status with a return of 0. Inside a transaction a newly added row may stay
 * in memory, so that an add followed by an update costs one write. Methods that seek, move, read,
 * add or delete therefore call `WriteHeldRow` first, or they would miss that row. `locked` says
 * that the current row's lock is held and is cleared by whatever ends the edit. Cached highest
 * keys spare lookups while ids rise; adds raise them, and changes that could falsify them discard
 * them.
 */
#include "daorepo/daotable.h"

#include <cstring>

#include "kernel/status.h"
#include "platform/dao/daoerror.h"

// Names the index both when a table is created and when it is opened, so changing it would stop
// existing files from opening.
const char TZorvaneDaoTable::szPrimaryIndexName[] = "Primary";

TZorvaneDaoTable::TZorvaneDaoTable(TZorvaneDatabase* database) : TZorvaneDatabaseTable(database) {}

TZorvaneDaoTable::~TZorvaneDaoTable() = default;

// Opens nest: the first makes the recordset, later ones only count. Each one, nested or not, puts
// the cursor back on the first row.
int TZorvaneDaoTable::Open(CdbDatabase& db)
{
    try {
        if (openCount == 0) {
            recordset = db.OpenRecordset(GetTableName(), dbOpenTable, -1, -1);
            // With this on, `Edit` itself takes the row lock, which `LockRecord` relies on;
            // `EditUnlocked` switches it off for one edit.
            recordset.SetLockEdits(true);
            recordset.SetHoldLocksInTransaction(HoldsLocksInTransactions());
            recordset.SetGuardedBy(GuardingTable());
            recordset.SetIndex(szPrimaryIndexName);
        }
    } catch (const CdbException& e) {
        return TheException(e);
    }
    ++openCount;
    if (!MoveFirst()) {
        // An empty table has no first row, which is no failure of opening it.
        if (Status() != ESP_END_OF_TABLE)
            return 0;
        ClearError();
    }
    return 1;
}

int TZorvaneDaoTable::Close()
{
    if (openCount == 0)
        return 1;
    if (--openCount == 0) {
        // A closing handle rolls back the transaction that a held row was
        // added in.
        DropHeldRow();
        recordset.Close();
        locked = 0;
    }
    return 1;
}

int TZorvaneDaoTable::IsOpen()
{
    return openCount != 0;
}

int TZorvaneDaoTable::Create(CdbDatabase& db)
{
    const CreateFieldDef* defs = nullptr;
    int count = 0, keyCount = 0;
    GetCreateInfo(defs, count, keyCount);
    return Attempt([&] { CreateTable(db, GetTableName(), defs, count, keyCount); });
}

// The first `keyCount` columns of `defs` form the unique primary key, in their order; with a count
// of 0 the table gets no index. Columns and index must be in the definition before it is appended
// to the database, which is the last step.
void TZorvaneDaoTable::CreateTable(
    CdbDatabase& db, const char* name, const CreateFieldDef* defs, int count, int keyCount)
{
    CdbTableDef table = db.CreateTableDef(name);
    for (int i = 0; i < count; ++i)
        table.AppendField(table.CreateField(defs[i].name, defs[i].type, defs[i].size));
    if (keyCount > 0) {
        CdbIndex index = table.CreateIndex(szPrimaryIndexName);
        index.SetUnique(true);
        index.SetPrimary(true);
        for (int i = 0; i < keyCount; ++i)
            index.AppendField(defs[i].name);
        table.AppendIndex(index);
    }
    db.AppendTableDef(table);
}

// With a two-column key, an item id of 0 asks for the class's first row. Given rows (5,1), (5,3)
// and (7,1), Seek(5,0) lands on (5,1), while Seek(6,0) lands on (7,1), whose class differs, and so
// fails as not found. The cursor has moved in that case too.
int TZorvaneDaoTable::Seek(ULONG32 classId, ULONG32 itemId)
{
    if (!WriteHeldRow())
        return 0;
    const CreateFieldDef* defs = nullptr;
    int count = 0, keyCount = 0;
    GetCreateInfo(defs, count, keyCount);
    try {
        bool byClass = keyCount == 2 && itemId == 0;
        if (keyCount == 1)
            recordset.Seek("=", 1, classId);
        else
            recordset.Seek(byClass ? ">=" : "=", 2, classId, itemId);
        // The seek has left the row that was being edited, so its lock no longer counts, whether
        // or not a row was found.
        locked = 0;
        if (recordset.GetNoMatch())
            return Fail(ESP_RECORD_NOT_FOUND);
        if (byClass && recordset.GetField(0).GetValue().GetLong() != classId)
            return Fail(ESP_RECORD_NOT_FOUND);
    } catch (const CdbException& e) {
        locked = 0;
        return TheException(e);
    }
    return 1;
}

int TZorvaneDaoTable::GetRecord()
{
    if (!WriteHeldRow())
        return 0;
    const DAORSETBINDING* bindings = nullptr;
    int count = 0, rowSize = 0;
    void* row = nullptr;
    GetBindingInfo(bindings, count, row, rowSize);
    // Cleared before the read, so that a failed read does not leave the previous row's values
    // looking current.
    ClearRecord();
    long read = 0;
    if (!Attempt([&] { read = recordset.GetRowsEx(row, rowSize, bindings, count, nullptr, 0, 1); }))
        return 0;
    if (read != 1)
        return Fail(ESP_END_OF_TABLE);
    return 1;
}

// The shared body of the four moves. Running off an end fails with the end-of-table status, which
// callers such as `Open` and `DeleteRecord` clear as a normal outcome; other statuses are real
// errors.
int TZorvaneDaoTable::DoMove(Direction direction)
{
    if (!WriteHeldRow())
        return 0;
    try {
        bool bof = recordset.GetBOF(), eof = recordset.GetEOF();
        // An empty table is before its first and past its last row at once;
        // a step cannot leave the end it already stands at.
        if ((bof && eof) || (direction == Next && eof) || (direction == Previous && bof))
            return Fail(ESP_END_OF_TABLE);
        // The layer ends the edit of any move, also of one that fails.
        locked = 0;
        switch (direction) {
        case First:
            recordset.MoveFirst();
            break;
        case Last:
            recordset.MoveLast(-1);
            break;
        case Next:
            recordset.MoveNext();
            break;
        case Previous:
            recordset.MovePrevious();
            break;
        }
        // Each direction tests the end it can reach: First and Previous the beginning, Last and
        // Next the end.
        bool ranOff = (direction == First || direction == Previous) ? recordset.GetBOF() : recordset.GetEOF();
        if (ranOff)
            return Fail(ESP_END_OF_TABLE);
    } catch (const CdbException& e) {
        if (e.Code() == DAOERR_NO_CURRENT_RECORD)
            return Fail(ESP_END_OF_TABLE);
        return TheException(e);
    }
    return 1;
}

int TZorvaneDaoTable::MoveFirst()
{
    return DoMove(First);
}

int TZorvaneDaoTable::MoveLast()
{
    return DoMove(Last);
}

int TZorvaneDaoTable::MoveNext()
{
    return DoMove(Next);
}

int TZorvaneDaoTable::MovePrevious()
{
    return DoMove(Previous);
}

// For calls that need a current row: having none becomes the end-of-table status, and other
// errors, a lock conflict among them, keep the status `TheException` gives them.
int TZorvaneDaoTable::RowException(const CdbException& e)
{
    if (e.Code() == DAOERR_NO_CURRENT_RECORD)
        return Fail(ESP_END_OF_TABLE);
    return TheException(e);
}

// A 0 means either "not before the first row" or a failure, so a caller who must tell them apart
// looks at the status. The held row is written first because it may be the table's only row.
int TZorvaneDaoTable::IsBof()
{
    if (!WriteHeldRow())
        return 0;
    try {
        return recordset.GetBOF() ? 1 : 0;
    } catch (const CdbException& e) {
        return TheException(e);
    }
}

int TZorvaneDaoTable::IsEof()
{
    if (!WriteHeldRow())
        return 0;
    try {
        return recordset.GetEOF() ? 1 : 0;
    } catch (const CdbException& e) {
        return TheException(e);
    }
}

int TZorvaneDaoTable::IsLocked() const
{
    return locked;
}

int TZorvaneDaoTable::LockRecord()
{
    // Locking twice is harmless, but locks do not nest: one `UnlockRecord` ends them.
    if (locked)
        return 1;
    if (held && heldLocked) {
        // The row added last is not written yet: its key's lock is taken.
        const CreateFieldDef* defs = nullptr;
        int count = 0, keyCount = 0;
        GetCreateInfo(defs, count, keyCount);
        if (!Attempt([&] { recordset.LockKey(keyCount, heldClassId, heldItemId); }))
            return 0;
        locked = 1;
        return 1;
    }
    if (!WriteHeldRow())
        return 0;
    try {
        recordset.Edit();
    } catch (const CdbException& e) {
        return RowException(e);
    }
    locked = 1;
    return 1;
}

// Takes the lock before reading, so no other user can change the row between the read and the
// caller's update. Success leaves the row both loaded and locked; any failure leaves `locked` at
// 0.
int TZorvaneDaoTable::LoadLocked(ULONG32 classId, ULONG32 itemId)
{
    const CreateFieldDef* defs = nullptr;
    int count = 0, keyCount = 0;
    GetCreateInfo(defs, count, keyCount);
    if (!WriteHeldRow())
        return 0;
    // The seek below ends any earlier edit, so the flag must already be down if it throws or finds
    // nothing.
    locked = 0;
    bool found = false;
    try {
        found = recordset.SeekEdit(keyCount, classId, itemId);
    } catch (const CdbException& e) {
        return RowException(e);
    }
    if (!found)
        return Fail(ESP_RECORD_NOT_FOUND);
    locked = 1;
    if (GetRecord())
        return 1;
    // The read failed: the lock goes, the read's failure stays.
    locked = 0;
    try {
        recordset.CancelUpdate();
    } catch (const CdbException&) {}
    return 0;
}

// Starts an edit without taking the lock up front. Lock-on-edit is restored on both ways out, or
// later `LockRecord` calls would report a lock that `Edit` had not taken.
int TZorvaneDaoTable::EditUnlocked()
{
    // The write itself makes sure that no other user edits the row.
    try {
        recordset.SetLockEdits(false);
        recordset.Edit();
    } catch (const CdbException& e) {
        recordset.SetLockEdits(true);
        return RowException(e);
    }
    recordset.SetLockEdits(true);
    return 1;
}

int TZorvaneDaoTable::UnlockRecord()
{
    if (!locked)
        return 1;
    // Ending the edit without writing releases the lock; the cursor stays
    // on the row, whether or not another user deleted it since.
    locked = 0;
    try {
        if (recordset.GetEditMode() != 0)
            recordset.CancelUpdate();
    } catch (const CdbException& e) {
        return TheException(e);
    }
    return 1;
}

// Fills the edit buffer from `from`, or from the table's own record when it is null. `from` must
// have the layout of that record, since the same bindings are applied to it.
void TZorvaneDaoTable::PutRecord(const void* from)
{
    const DAORSETBINDING* bindings = nullptr;
    int count = 0, rowSize = 0;
    void* row = nullptr;
    GetBindingInfo(bindings, count, row, rowSize);
    recordset.SetFieldsFrom(from ? from : row, rowSize, bindings, count);
}

int TZorvaneDaoTable::AddRecord()
{
    return AddRecordWith(nullptr);
}

// Holds the row back only within a transaction, with no edit pending and no `more`, because `more`
// has to run between `AddNew` and `Update`. Otherwise the row is inserted at once.
int TZorvaneDaoTable::AddRecordWith(const std::function<void()>& more)
{
    if (!WriteHeldRow())
        return 0;
    if (!more && HoldsBackAdds() && !locked && recordset.GetEditMode() == 0 && recordset.InTransaction()) {
        // A key already there fails at once, as an insert would.
        bool free = false;
        if (!Attempt([&] { free = KeyIsFree(GetClassId(), GetItemId()); }))
            return 0;
        // The key is taken, so the insert is run anyway, to fail with the layer's own
        // duplicate-key error.
        if (!free)
            return AddNow(more);
        CopyRecordTo(heldRow);
        heldClassId = GetClassId();
        heldItemId = GetItemId();
        held = true;
        return 1;
    }
    return AddNow(more);
}

// Adds a row and locks it, if possible without writing it yet: `LockRecord` then locks the key
// alone, and the following `UpdateRecord` makes the only insert. Where that cannot be done, the
// base class's version does the work.
int TZorvaneDaoTable::AddLockedRecord(int retries)
{
    if (!HoldsBackLockedAdds() || locked || !recordset.InTransaction())
        return TZorvaneDatabaseTable::AddLockedRecord(retries);
    if (!WriteHeldRow())
        return 0;
    bool free = false;
    if (!Attempt([&] { free = FirstKeyIsFree(GetClassId()); }))
        return 0;
    // A key already there fails at once, as the insert does.
    if (!free)
        return TZorvaneDatabaseTable::AddLockedRecord(retries);
    CopyRecordTo(heldRow);
    heldClassId = GetClassId();
    heldItemId = GetItemId();
    // Both flags must be set before `LockRecordWait`, as they are what sends `LockRecord` to the
    // key lock instead of an edit.
    held = heldLocked = true;
    return LockRecordWait(retries);
}

// Within a transaction the highest class id is looked up once and then kept. A value of 0 stands
// for a table without rows.
int TZorvaneDaoTable::LastClassId(ULONG32& cid)
{
    if (!recordset.InTransaction())
        return TZorvaneDatabaseTable::LastClassId(cid);
    // A held row's key is counted already.
    if (!lastKeyKnown && !Attempt([&] { lastKey = recordset.LastFirstKey(); }))
        return 0;
    lastKeyKnown = true;
    if (lastKey == 0)
        return Fail(ESP_END_OF_TABLE);
    cid = lastKey;
    return 1;
}

// Answers from the cached highest id where it can: with 40 as the highest, 41 is free without a
// look and becomes the new highest, while 12 is looked up.
bool TZorvaneDaoTable::FirstKeyIsFree(ULONG32 classId)
{
    if (!lastKeyKnown) {
        lastKey = recordset.LastFirstKey();
        lastKeyKnown = true;
    }
    if (classId > lastKey) {
        lastKey = classId;
        return true;
    }
    return !recordset.HasKey(classId);
}

bool TZorvaneDaoTable::KeyIsFree(ULONG32 classId, ULONG32 itemId)
{
    // An id above every id of the class is free without a look; rows are
    // mostly added so, with rising ids.
    if (!keysKnown || knownClassId != classId) {
        knownLastItem = recordset.LastSecondKey(classId);
        knownClassId = classId;
        keysKnown = true;
    }
    if (itemId > knownLastItem) {
        knownLastItem = itemId;
        return true;
    }
    return !recordset.HasKey(classId, itemId);
}

int TZorvaneDaoTable::AddNow(const std::function<void()>& more)
{
    return AddRowNow(nullptr, GetClassId(), GetItemId(), more);
}

// The common end of all adds. `from` is a saved row, or null for the table's own record; the ids
// passed must be that row's, since they keep the cached highest keys in step with the insert.
int TZorvaneDaoTable::AddRowNow(const void* from, ULONG32 classId, ULONG32 itemId, const std::function<void()>& more,
    int memoColumn, std::string_view memo)
{
    if (keysKnown && classId == knownClassId && itemId > knownLastItem)
        knownLastItem = itemId;
    if (lastKeyKnown && classId > lastKey)
        lastKey = classId;
    if (!more)
        return AddDirect(from, memoColumn, memo);
    return Attempt([&] {
        recordset.AddNew();
        PutRecord(from);
        if (more)
            more();
        recordset.Update(1, false);
        locked = 0;
        // `AddNew` leaves the cursor on the old row, so it is moved onto the new one here.
        recordset.SetBookmark(recordset.GetLastModified());
    });
}

int TZorvaneDaoTable::AddDirect(const void* from, int memoColumn, std::string_view memo)
{
    // Every bound column from the record at once, by a statement made once
    // for the table.
    return Attempt([&] {
        const DAORSETBINDING* bindings = nullptr;
        int count = 0, rowSize = 0;
        void* row = nullptr;
        GetBindingInfo(bindings, count, row, rowSize);
        recordset.AddFrom(from ? from : row, rowSize, bindings, count, memoColumn, memo);
        locked = 0;
    });
}

int TZorvaneDaoTable::AddRecordWithText(int column, std::string_view text)
{
    return WriteHeldRow() && AddRowNow(nullptr, GetClassId(), GetItemId(), nullptr, column, text);
}

// Takes one of four ways: a held row not locked is replaced in memory, a held row under its lock
// is inserted now, an unlocked stored row is updated by its key, and a locked row is written
// through its open edit.
int TZorvaneDaoTable::UpdateRecord()
{
    const bool isHeld = held && GetClassId() == heldClassId && GetItemId() == heldItemId;
    if (isHeld && !locked) {
        CopyRecordTo(heldRow);
        return 1;
    }
    if (isHeld && heldLocked) {
        // The row added locked is written once, as it is now, which ends
        // its edit as an update does.
        held = heldLocked = false;
        return AddRowNow(nullptr, heldClassId, heldItemId, nullptr);
    }
    if (!WriteHeldRow())
        return 0;
    if (!locked) {
        const CreateFieldDef* defs = nullptr;
        int count = 0, keyCount = 0;
        GetCreateInfo(defs, count, keyCount);
        // An item id of 0 stands for the class's first row, which only a
        // seek finds.
        if (keyCount == 1 || GetItemId() != 0)
            return UpdateByKey(keyCount);
        if (!Seek(GetClassId(), GetItemId()) || !EditUnlocked())
            return 0;
    }
    // The edited row may move to the record's key.
    keysKnown = false;
    // The highest class id survives when the row keeps its key. If the key changes or cannot be
    // read, the cached value is dropped, and a failure of this check is cleared so that it does
    // not count against the update.
    if (lastKeyKnown && !Attempt([&] {
            const CdbBookmark at = recordset.GetBookmark();
            if (at.key[0] != GetClassId() || at.key[1] != GetItemId())
                lastKeyKnown = false;
        })) {
        lastKeyKnown = false;
        ClearError();
    }
    return Attempt([&] {
        PutRecord();
        recordset.Update(1, false);
        locked = 0;
    });
}

int TZorvaneDaoTable::UpdateByKey(int keyCount)
{
    try {
        recordset.EditKey(keyCount, GetClassId(), GetItemId());
        PutRecord();
        recordset.Update(1, false);
    } catch (const CdbException& e) {
        // The row is gone, which callers see as not found rather than as a database error.
        if (e.Code() == DAOERR_RECORD_DELETED)
            return Fail(ESP_RECORD_NOT_FOUND);
        return TheException(e);
    }
    return 1;
}

int TZorvaneDaoTable::DeleteRecord()
{
    if (!WriteHeldRow())
        return 0;
    // The deleted row may have had the highest class id, which `LastClassId` must report exactly.
    // The item bound can stay: being too high only costs `KeyIsFree` an extra lookup.
    lastKeyKnown = false;
    try {
        recordset.Delete();
        locked = 0;
    } catch (const CdbException& e) {
        return RowException(e);
    }
    // Onto the row that followed the deleted one; running off either end is
    // the normal case for the first and the last row.
    if (!MovePrevious()) {
        if (Status() != ESP_END_OF_TABLE)
            return 0;
        ClearError();
    }
    if (!MoveNext()) {
        if (Status() != ESP_END_OF_TABLE)
            return 0;
        ClearError();
    }
    return 1;
}

// Every row passes through the one table record, so `take` must copy what it wants to keep before
// it returns. The record is left cleared afterwards.
int TZorvaneDaoTable::LoadClassRows(ULONG32 cid, const std::function<void()>& take)
{
    const DAORSETBINDING* bindings = nullptr;
    int count = 0, rowSize = 0;
    void* row = nullptr;
    GetBindingInfo(bindings, count, row, rowSize);
    if (!WriteHeldRow())
        return 0;
    ClearRecord();
    return Attempt([&] {
        recordset.GetRowsOf(cid, row, rowSize, bindings, count, [&] {
            take();
            ClearRecord();
            return true;
        });
    });
}

// Inserts the held row, if there is one. The held flags are dropped before the insert, so that the
// `LockRecord` at the end edits the stored row instead of locking the key of a held one.
int TZorvaneDaoTable::WriteHeldRow()
{
    if (!held)
        return 1;
    held = false;
    // Noted now because the insert clears `locked`.
    const bool relock = heldLocked && locked;
    heldLocked = false;
    // Written from its own copy: the row record stays as it is.
    if (!AddRowNow(heldRow.data(), heldClassId, heldItemId, nullptr)) {
        locked = 0;
        return 0;
    }
    // A row held locked stays locked, now as the written row.
    if (!relock)
        return 1;
    locked = 0;
    return LockRecord();
}

// A plain byte copy that may be written much later, so the record must not hold pointers to
// storage that changes in the meantime.
void TZorvaneDaoTable::CopyRecordTo(std::vector<char>& bytes)
{
    const DAORSETBINDING* bindings = nullptr;
    int count = 0, rowSize = 0;
    void* row = nullptr;
    GetBindingInfo(bindings, count, row, rowSize);
    // Into the room of the row copied before (the same size for a table).
    bytes.resize(static_cast<std::size_t>(rowSize));
    std::memcpy(bytes.data(), row, static_cast<std::size_t>(rowSize));
}

// `rows` is emptied first and gets copies of the reused record; after a failure part way it may
// hold only some of the class's rows.
int TZorvaneDaoDataTable::LoadClass(ULONG32 cid, std::vector<TDataRecord>& rows)
{
    rows.clear();
    return LoadClassRows(cid, [&] { rows.push_back(record); });
}

int TZorvaneDaoMemberTable::LoadClass(ULONG32 cid, std::vector<TMemberRecord>& rows)
{
    rows.clear();
    return LoadClassRows(cid, [&] { rows.push_back(record); });
}
