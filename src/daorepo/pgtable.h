// The repository on a server: one table, a cursor on a key in primary key
// order with the row record, and the text items of the Text table
// (daorepo/pgtable.cpp).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "daorepo/daotable.h"
#include "daorepo/pginternal.h"
#include "model/database.h"

class TZorvanePgTable : public TZorvaneDatabaseTable {
public:
    struct Layout {
        const char* name;
        int tableNumber;  // 0 Class, 1 Data, 2 Member, 3 Text
        const TZorvaneDaoTable::CreateFieldDef* defs;
        int columns;
        int keys;
        const DAORSETBINDING* bindings;
        int bound;
        void* record;
        int recordSize;
        std::function<void()> clear;
    };

    TZorvanePgTable(TZorvanePgDatabase* database, Layout layout);

    ULONG32 GetClassId() const override { return Field(0); }
    ULONG32 GetItemId() const override { return layout.keys == 2 ? Field(1) : 0; }
    const char* GetTableName() const override { return layout.name; }
    int AddRecord() override;
    int DeleteRecord() override;
    int GetRecord() override;
    int IsBof() override { return bof; }
    int IsEof() override { return eof; }
    int IsLocked() const override { return locked || readMark; }
    int LockRecord() override;
    int MoveFirst() override { return Move(sqlFirst, {}, true); }
    int MoveLast() override { return Move(sqlLast, {}, false); }
    int MoveNext() override;
    int MovePrevious() override;
    int Seek(ULONG32 cid, ULONG32 iid) override;
    int UnlockRecord() override;
    int UpdateRecord() override;
    // Of the Class table: inside a transaction that read it, from the
    // handle without a statement.
    int LastClassId(ULONG32& cid) override;

    // Opens (every open moves to the first row); the last close forgets the
    // position and the lock (the connection's end releases it).
    int Open();
    void Close();
    bool IsOpenHere() const { return openCount > 0; }
    // The rows of class `cid` in item-id order (ClassSql); the cursor and
    // the row record stay.
    std::shared_ptr<TZorvanePgDatabase::TResult> ClassRows(ULONG32 cid) { return Run(sqlClass, {LongParam(cid)}); }
    // A rollback: what was read may be gone.
    void Forget() { cached = false; }
    // What LoadClassLocked runs: the row by its key, the rows of a class;
    // for the two classes of a read ahead, the rows of both.
    const std::string& KeySql() const { return sqlKey; }
    const std::string& ClassSql() const { return sqlClass; }
    const std::string& PairSql() const { return sqlPair; }
    TZorvanePgDatabase::TLockKey RowLockKey(ULONG32 cid) const { return LockKey(cid, 0); }
    // The rows added and held back (see AddWith), handed over as inserts to
    // write, or dropped with their transaction.
    bool HoldsRows() const { return !held.empty(); }
    void TakeHeldRows(std::vector<TZorvanePgDatabase::TStatement>& inserts)
    {
        for (THeld& row : held)
            inserts.push_back({&sqlInsertHeld, std::move(row.params)});
        held.clear();
        heldAt.clear();
    }
    void DropHeldRows()
    {
        held.clear();
        heldAt.clear();
    }
    bool HoldsLockOn(ULONG32 cid) const { return locked && !lockedUnseen && lockedKey[0] == cid; }
    // Each row of class `cid` of `result` (read by ClassSql or PairSql)
    // appended to `rows`, records of this table, decoded in place, in
    // item-id order; the row record stays. 0 with the failure here when
    // `result` does not fit the table (Fits).
    template <class Record>
    int AppendRows(const TZorvanePgDatabase::TResult& result, ULONG32 cid, std::vector<Record>& rows)
    {
        if (!Fits(result, layout.tableNumber == 3))
            return 0;
        AppendFitting(result, cid, rows);
        return 1;
    }
    // The same, of a result that passed Fits.
    template <class Record>
    void AppendFitting(const TZorvanePgDatabase::TResult& result, ULONG32 cid, std::vector<Record>& rows) const
    {
        const std::vector<int> order = RowsInItemOrder(result, cid);
        rows.reserve(rows.size() + order.size());
        for (int row : order)
            DecodeInto(result, row, reinterpret_cast<char*>(&rows.emplace_back()));
    }
    // The texts of class `cid` of a result of the Text table's rows (read
    // by ClassSql or PairSql: cid, iid, dwFlags and the text), in item-id
    // order, as AppendRows and AppendFitting read rows.
    int AppendTexts(const TZorvanePgDatabase::TResult& result, ULONG32 cid, std::vector<TClassText>& texts)
    {
        if (!Fits(result, true))
            return 0;
        AppendFittingTexts(result, cid, texts);
        return 1;
    }
    void AppendFittingTexts(
        const TZorvanePgDatabase::TResult& result, ULONG32 cid, std::vector<TClassText>& texts) const
    {
        texts.reserve(texts.size() + static_cast<std::size_t>(result.Rows()));
        for (int row : RowsInItemOrder(result, cid))
            texts.push_back(TClassText{result.Long(row, 1), std::string(result.Bytes(row, layout.bound))});
    }
    // Whether every row of `result` fits the table's columns (and its Text
    // column, `withText`): else 0 with the failure here (FitsColumns).
    int Fits(const TZorvanePgDatabase::TResult& result, bool withText)
    {
        return FitsColumns(*this, result, layout.name, shape.data(), shape.size() - (withText ? 0 : 1));
    }
    // The cursor as a seek that read row `row` of `result` (which passed
    // Fits) leaves it (2300 when `row` is not one of it); `lockedNow`: as LockRecord and GetRecord
    // then leave it too.
    int Arrive(const TZorvanePgDatabase::TResult& result, int row, bool lockedNow);
    // The outermost transaction ended (committed or rolled back).
    void TransactionEnded();

    // Text items (the Text table only).
    int TxtOpen(LONG32 size);
    int TxtClose();
    int TxtLoadChunk(LONG32 index);
    int TxtGetLine(char* buffer, unsigned size);
    int TxtAppendChunk(const char* text);
    int TxtAddStream(std::istream& in);
    const char* TxtGetChunkPtr() const { return textOpen && chunkLoaded ? chunk.c_str() : nullptr; }
    LONG32 TxtGetChunkSize() const { return chunkSize; }
    LONG32 TxtGetChunkCount() const { return textOpen ? chunkCount : 0; }

private:
    ULONG32 Field(int binding) const
    {
        ULONG32 value;
        std::memcpy(&value, static_cast<const char*>(layout.record) + layout.bindings[binding].offset, 4);
        return value;
    }
    std::vector<TZorvanePgDatabase::TParam> KeyParams(ULONG32 cid, ULONG32 iid) const
    {
        if (layout.keys == 1)
            return {LongParam(cid)};
        return {LongParam(cid), LongParam(iid)};
    }
    std::shared_ptr<TZorvanePgDatabase::TResult> Run(
        const std::string& sql, const std::vector<TZorvanePgDatabase::TParam>& params)
    {
        return db->Run(*this, sql, params);
    }
    // Decodes row `row` of `result` into `image` (a cleared record first).
    void Decode(const TZorvanePgDatabase::TResult& result, int row, std::vector<char>& image) const;
    // Decodes row `row` of `result` into `record`, a cleared record of the
    // table (as a new one is).
    void DecodeInto(const TZorvanePgDatabase::TResult& result, int row, char* record) const;
    // Runs a positioning statement: on a row, its key and image kept;
    // without one, `atStart` says which end the cursor passed.
    int Move(const std::string& sql, const std::vector<TZorvanePgDatabase::TParam>& params, bool atStart);
    int Step(bool forward);
    // The record's values as the parameters of an insert or update.
    std::vector<TZorvanePgDatabase::TParam> RecordParams() const;
    TZorvanePgDatabase::TLockKey LockKey(ULONG32 cid, ULONG32 iid) const;
    // Ends an edit: the lock released, an appended text dropped.
    int EndEdit();
    // `AddRecord`, on the Text table with the text given.
    int AddWith(const std::string* text);

    TZorvanePgDatabase* db;
    Layout layout;
    std::string columns;
    std::string keyWhere;
    std::string sqlFirst, sqlLast, sqlNext, sqlPrevious, sqlKey, sqlClassFirst, sqlClass, sqlPair;
    // [0] outside a transaction, [1] inside one.
    std::string sqlInsert[2], sqlUpdate[2], sqlUpdateText[2], sqlDelete[2];
    // A held row's insert: its key is free (KeyIsFree), so it is a plain
    // insert, which a key that exists fails (23505).
    std::string sqlInsertHeld;
    std::string sqlTextHead, sqlTextChunk;
    std::vector<char> cleared;
    // The bound columns as a reader expects them, then the Text column.
    std::vector<TPgColumn> shape;
    int openCount = 0;
    // The position: before the first row, past the last, or on `key`.
    bool bof = true, eof = true, onRow = false;
    // The current row was deleted here: moves go on from its key.
    bool deletedHere = false;
    ULONG32 key[2] = {0, 0};
    // The row read by the last move or seek, served to the `GetRecord` that
    // follows at once.
    bool cached = false;
    std::vector<char> image;
    int locked = 0;
    ULONG32 lockedKey[2] = {0, 0};
    // The lock is of a row added in the open transaction (no server lock).
    bool lockedUnseen = false;
    // The keys of the rows this handle added in the open transaction.
    std::set<std::pair<ULONG32, ULONG32>> addedHere;
    // Rows added in the open transaction under free keys, not written yet:
    // an update of one changes the held row; the handle's next statement
    // writes them first.
    struct THeld {
        std::vector<TZorvanePgDatabase::TParam> params;
    };
    std::vector<THeld> held;
    std::map<std::pair<ULONG32, ULONG32>, std::size_t> heldAt;
    // Text items.
    bool textOpen = false;
    int readMark = 0;
    LONG32 chunkSize = 0;
    LONG32 chunkCount = 0;
    LONG32 currentChunk = -1;
    bool chunkLoaded = false;
    std::string chunk;
    std::size_t readPos = 0;
    // The first chunk, read with the size when the text was opened.
    std::string firstChunk;
    bool haveFirst = false;
    bool appending = false;
    std::string appended;
};
