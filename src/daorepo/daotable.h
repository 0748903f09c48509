// The repository's tables over the DAO-like layer.
//
// `TZorvaneDaoTable` implements the abstract table of the model
// (`TZorvaneDatabaseTable`) over one table-type recordset in primary key
// order; its four classes, one per table of the schema (Class, Data, Member,
// Text), add the row record that holds the current row and the table's
// column list and bindings (daorepo/schema.cpp).
//
// - Reading copies the current row into the row record in one call (the
//   record is the row, column for column); writing copies the record into
//   the current row (`UpdateRecord`) or a new one (`AddRecord`), an empty
//   text leaving its column without a value.
// - `LockRecord` starts an edit of the current row, which holds the row's
//   edit lock between processes and between handles until the row is
//   written, released or left (any move or seek); a row held by another
//   fails with 2303 "*Locking violation", so that `LockRecordWait` waits
//   for it.
// - Opens and closes nest; every `Open` moves to the first row.
// - Failures: 2300 a seek found no row, 2301 a move or read ran off the
//   table, 2303 a row held by another, 1033 "[DBERR=...]" any other failure
//   of the layer. After a failure the table stays open where the layer left
//   its cursor; the status stays until the caller clears it.
//
// Only the user-interface thread of the owning program calls in.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "daorepo/daoobject.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/itemrecords.h"
#include "platform/dao/recordset.h"

class TZorvaneDaoTable : public TZorvaneDatabaseTable, public TZorvaneDaoObject {
public:
    // One column of a table: name, DAO field type (4 Long, 10 Text, 12
    // Memo), size (of a Text column; -1 for the type's default).
    struct CreateFieldDef {
        const char* name;
        LONG32 type;
        LONG32 size;
    };

    // "Primary": the name of every table's primary index.
    static const char szPrimaryIndexName[];

    explicit TZorvaneDaoTable(TZorvaneDatabase* database);
    TZorvaneDaoTable(const TZorvaneDaoTable&) = delete;
    TZorvaneDaoTable& operator=(const TZorvaneDaoTable&) = delete;
    ~TZorvaneDaoTable() override;

    int AddRecord() override;
    int DeleteRecord() override;
    int GetRecord() override;
    int IsBof() override;
    int IsEof() override;
    int IsLocked() const override;
    int LockRecord() override;
    int MoveFirst() override;
    int MoveLast() override;
    int MoveNext() override;
    int MovePrevious() override;
    // By the whole key; on the Data, Member and Text tables an item id of 0
    // finds the class's row with the smallest item id (2300 when the class
    // has no row there). The Class table ignores the item id.
    int Seek(ULONG32 classId, ULONG32 itemId) override;
    int UnlockRecord() override;
    int UpdateRecord() override;
    // Locks the row with this key and reads it into the row record in one
    // step (the row read once, under the lock); the row becomes current.
    // 2300 when the row is not there, 2303 when another holds it; no lock
    // is kept after a failure.
    int LoadLocked(ULONG32 classId, ULONG32 itemId);
    // Inside a transaction a table that holds back its locked adds
    // (HoldsBackLockedAdds) takes the lock of the new key and keeps the row
    // until `UpdateRecord` of it writes it, once; any other use of the table
    // writes it first, still locked.
    int AddLockedRecord(int retries) override;
    // Inside a transaction the Class table answers from the largest class
    // id it last looked up, raised by the rows added since.
    int LastClassId(ULONG32& cid) override;

    virtual int Close();
    virtual int Create(CdbDatabase& db);
    virtual int IsOpen();
    virtual int Open(CdbDatabase& db);

    // A table that holds back its last added row (see HoldsBackAdds) writes
    // it now; the row record is kept.
    int WriteHeldRow();
    // The database calls this before a transaction begins or is committed:
    // the held row is written, so that it never crosses a transaction.
    int BeforeTransactionChange()
    {
        keysKnown = false;
        return WriteHeldRow();
    }
    // Forgets the held row: the transaction it was added in is rolled back.
    void DropHeldRow()
    {
        held = heldLocked = false;
        keysKnown = false;
        lastKeyKnown = false;
    }
    // The largest first key value is no longer known: the outermost
    // transaction begins or ends (another handle may write outside it).
    void ForgetLastKey() { lastKeyKnown = false; }
    // Whether the table's handle has a transaction open.
    bool InTransaction() const { return recordset.InTransaction(); }
    // Class `cid` has no rows in this table, for the open transaction: the
    // first rows added to it need no look-up of the ids it uses.
    void KnowNoRowsOf(ULONG32 cid)
    {
        keysKnown = true;
        knownClassId = cid;
        knownLastItem = 0;
    }

protected:
    // Whether a row lock released inside a transaction lasts until the
    // outermost transaction ends. Class rows are what users lock for an
    // edit, and the rows of a class are only written under its class row's
    // lock, so only the Class table holds its locks so.
    virtual bool HoldsLocksInTransactions() const { return false; }
    // The table whose row guards this table's rows (see
    // CdbRecordset::SetGuardedBy): the Class table for the rows of a class,
    // which are only written under their class row's lock; none for it.
    virtual const char* GuardingTable() const { return "Class"; }
    // Whether a row added inside a transaction is held back in memory until
    // the next other use of the table: an update of that same row only
    // changes the held copy, and the row is then inserted once, whole. Data
    // rows are built so (a list row is added and then linked to the next
    // one added after it, or to its description); every other use of the
    // table, and every transaction's begin and end, writes the row first, so
    // no reader and no commit ever misses it.
    virtual bool HoldsBackAdds() const { return false; }
    // Whether `AddLockedRecord` inside a transaction holds its row back, so
    // that a row added and then updated once (a class row, whose class is
    // stored between the two) is written once. Only the Class table does.
    virtual bool HoldsBackLockedAdds() const { return false; }
    virtual void ClearRecord() = 0;
    virtual void GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize) = 0;
    virtual void GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount) = 0;

    // `AddRecord` with `more` run on the new row's edit before it is
    // written (it may set more columns).
    int AddRecordWith(const std::function<void()>& more);
    // `AddRecord` with the long text column `column` set to `text` in the
    // same insert.
    int AddRecordWithText(int column, std::string_view text);
    // Reads the class's rows in item-id order in one statement into the row
    // record, calling `take` after each (which copies it); the cursor stays
    // where it is, and the record ends cleared.
    int LoadClassRows(ULONG32 cid, const std::function<void()>& take);
    void SetLocked(int on) { locked = on; }
    CdbRecordset& Recordset() { return recordset; }

private:
    // Writes the row record (or the bytes of a row record at `from`) into the
    // edit of the current or a new row.
    void PutRecord(const void* from = nullptr);
    static void CreateTable(CdbDatabase& db, const char* name, const CreateFieldDef* defs, int count, int keyCount);
    enum Direction { First, Last, Next, Previous };
    // A move of the layer; running off the table, or the layer's "no
    // current record", is 2301.
    int DoMove(Direction direction);
    // A failure of an operation on the current row: without one, the end of
    // the table (2301), as for a read.
    int RowException(const CdbException& e);
    // Starts an edit of the current row without taking its lock: the write
    // that ends the edit checks that no other user holds the row.
    int EditUnlocked();
    // Writes the record over the row with its key in one statement, which
    // finds the row as a seek would (2300 when it is not there) and makes
    // sure that no other user holds it; the row becomes current.
    int UpdateByKey(int keyCount);
    // The insert of `AddRecordWith`.
    int AddNow(const std::function<void()>& more);
    // The insert of the row at `from` (the row record when null) with this
    // key; without `more`, with the long text column `memoColumn` (when one)
    // set to `memo`.
    int AddRowNow(const void* from, ULONG32 classId, ULONG32 itemId, const std::function<void()>& more,
        int memoColumn = -1, std::string_view memo = std::string_view());
    // The insert of the row at `from` (the row record when null) in one
    // statement, with a long text column when `memoColumn` is one.
    int AddDirect(const void* from, int memoColumn, std::string_view memo);
    // Whether no row has this key, for a row about to be held back (inside a
    // transaction).
    bool KeyIsFree(ULONG32 classId, ULONG32 itemId);
    // The same for a table keyed by one id.
    bool FirstKeyIsFree(ULONG32 classId);
    // Copies the row record into `bytes`.
    void CopyRecordTo(std::vector<char>& bytes);

    CdbRecordset recordset;
    int locked = 0;
    int openCount = 0;
    // The held row (HoldsBackAdds): its record and key; `heldLocked`: it
    // was added by `AddLockedRecord` and its key's lock is kept for it.
    bool held = false;
    bool heldLocked = false;
    std::vector<char> heldRow;
    ULONG32 heldClassId = 0;
    ULONG32 heldItemId = 0;
    // Inside a transaction only this handle writes: the largest item id of
    // one class, as last looked up and raised by the rows added since. A
    // transaction's begin or end, or a write that may move a row to
    // another key, forgets it.
    bool keysKnown = false;
    ULONG32 knownClassId = 0;
    ULONG32 knownLastItem = 0;
    // For a table keyed by one id, inside a transaction: the largest id, as
    // last looked up and raised by the rows added since. A rollback, a
    // delete, a write that may move a row to another key, and the outermost
    // transaction's begin and end forget it.
    bool lastKeyKnown = false;
    ULONG32 lastKey = 0;
};

class TZorvaneDaoClassTable : public TZorvaneDaoTable {
public:
    explicit TZorvaneDaoClassTable(TZorvaneDatabase* database) : TZorvaneDaoTable(database) {}

    ULONG32 GetClassId() const override { return record.cid; }
    ULONG32 GetItemId() const override { return 0; }
    const char* GetTableName() const override { return "Class"; }
    TClassRecord* GetClassRecord() { return &record; }

    static const CreateFieldDef CreateFieldDefs[36];
    static const DAORSETBINDING aBindings[36];

protected:
    bool HoldsLocksInTransactions() const override { return true; }
    const char* GuardingTable() const override { return ""; }
    bool HoldsBackLockedAdds() const override { return true; }
    void ClearRecord() override { record.Clear(); }
    void GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize) override;
    void GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount) override;

private:
    TClassRecord record;
};

class TZorvaneDaoDataTable : public TZorvaneDaoTable {
public:
    explicit TZorvaneDaoDataTable(TZorvaneDatabase* database) : TZorvaneDaoTable(database) {}

    ULONG32 GetClassId() const override { return record.cid; }
    ULONG32 GetItemId() const override { return record.iid; }
    const char* GetTableName() const override { return "Data"; }
    TDataRecord* GetDataRecord() { return &record; }
    // Copies the class's rows into `rows` in item-id order, in one statement;
    // the cursor stays where it is, and the record buffer ends cleared.
    int LoadClass(ULONG32 cid, std::vector<TDataRecord>& rows);

    static const CreateFieldDef CreateFieldDefs[10];
    static const DAORSETBINDING aBindings[10];

protected:
    bool HoldsBackAdds() const override { return true; }
    void ClearRecord() override { record._Clear(); }
    void GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize) override;
    void GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount) override;

private:
    TDataRecord record;
};

class TZorvaneDaoMemberTable : public TZorvaneDaoTable {
public:
    explicit TZorvaneDaoMemberTable(TZorvaneDatabase* database) : TZorvaneDaoTable(database) {}

    ULONG32 GetClassId() const override { return record.cid; }
    ULONG32 GetItemId() const override { return record.iid; }
    const char* GetTableName() const override { return "Member"; }
    TMemberRecord* GetMemberRecord() { return &record; }
    // Copies the class's rows into `rows` in item-id order, in one statement;
    // the cursor stays where it is, and the record buffer ends cleared.
    int LoadClass(ULONG32 cid, std::vector<TMemberRecord>& rows);

    static const CreateFieldDef CreateFieldDefs[15];
    static const DAORSETBINDING aBindings[15];

protected:
    void ClearRecord() override { record.Clear(); }
    void GetBindingInfo(const DAORSETBINDING*& bindings, int& count, void*& rowBuffer, int& rowSize) override;
    void GetCreateInfo(const CreateFieldDef*& defs, int& count, int& keyCount) override;

private:
    TMemberRecord record;
};
