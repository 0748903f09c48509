#include "daorepo/pgdatabase.h"

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>

#include "daorepo/daotable.h"
#include "daorepo/repokind.h"
#include "daorepo/textitems.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"
#include "platform/dao/connection.h"
#include "platform/dao/daoerror.h"

namespace {

// Advisory lock tags: the Class rows (tag, cid) and the writers' lock.
constexpr std::int64_t kClassRowTag = 0x5A525643;  // "ZRVC"
constexpr std::int64_t kWriterTag = 0x5A525657;    // "ZRVW"
// The use of the repository: shared by every open handle, taken alone by a
// delete.
constexpr std::uint32_t kInUseTag = 0x5A525655;  // "ZRVU"

std::string Quoted(const char* identifier)
{
    return std::string("\"") + identifier + "\"";
}

// A bigint as the server sends it (8 bytes, most significant first).
std::uint32_t ReadInt8(const char* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap64(value);
    return static_cast<std::uint32_t>(value);
}

TZorvanePgDatabase::TParam LongParam(std::uint32_t value)
{
    return {std::to_string(value), false, false};
}

TZorvanePgDatabase::TParam BytesParam(std::string bytes)
{
    TZorvanePgDatabase::TParam param{std::move(bytes), false, true};
    param.null = param.bytes.empty();
    return param;
}

}  // namespace

struct TZorvanePgDatabase::TResult {
    explicit TResult(PGresult* result) : result(result) {}
    ~TResult() { PQclear(result); }
    TResult(const TResult&) = delete;
    TResult& operator=(const TResult&) = delete;
    int Rows() const { return PQntuples(result); }
    bool Null(int row, int column) const { return PQgetisnull(result, row, column) != 0; }
    std::string_view Bytes(int row, int column) const
    {
        return {PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column))};
    }
    std::uint32_t Long(int row, int column) const { return ReadInt8(PQgetvalue(result, row, column)); }
    // Rows changed by an insert, update or delete.
    int Changed() const { return std::atoi(PQcmdTuples(result)); }

    PGresult* result;
};

// Each list is handed over once; a second load of it reads it again.
namespace {

// The row numbers of the rows of class `cid` (column 0) in a result of the
// rows of one or more classes, in item-id order (the item id in column 1):
// the server sends them in the order it finds them.
std::vector<int> RowsInItemOrder(const TZorvanePgDatabase::TResult& result, ULONG32 cid)
{
    std::vector<std::pair<std::uint32_t, int>> ids;
    ids.reserve(static_cast<std::size_t>(result.Rows()));
    for (int row = 0; row < result.Rows(); ++row)
        if (result.Long(row, 0) == cid)
            ids.emplace_back(result.Long(row, 1), row);
    if (!std::is_sorted(ids.begin(), ids.end()))
        std::sort(ids.begin(), ids.end());
    std::vector<int> rows;
    rows.reserve(ids.size());
    for (const auto& id : ids)
        rows.push_back(id.second);
    return rows;
}

// The row of class `cid` (column 0) in a result of Class rows, -1 when none.
int RowOfClass(const TZorvanePgDatabase::TResult& result, ULONG32 cid)
{
    for (int row = 0; row < result.Rows(); ++row)
        if (result.Long(row, 0) == cid)
            return row;
    return -1;
}

}  // namespace

struct TZorvanePgDatabase::TReadAhead {
    ULONG32 cid = 0;
    std::vector<TDataRecord> data;
    std::vector<TMemberRecord> members;
    std::vector<TClassText> texts;
    bool haveData = true, haveMembers = true, haveTexts = true;
};

struct TZorvanePgDatabase::TTakenAhead {
    // The classes, in the loop's order; whether each lock was got, and
    // whether its load took it.
    std::vector<ULONG32> cids;
    std::vector<char> got, served;
    // Releases at the head of the exchange, before the locks.
    std::size_t unlocks = 0;
    bool sent = false;
    bool answered = false;
    // This handle wrote since it was sent.
    bool stale = false;
    // The answers: the releases', the locks' (one row, a column for each
    // class), the reads' (the rows of all its classes).
    std::vector<std::shared_ptr<TResult>> results;
    ESP failure;

    // The index of class `cid` when no load took it yet, else -1.
    int Waiting(ULONG32 cid) const
    {
        for (std::size_t i = 0; i < cids.size(); ++i)
            if (cids[i] == cid && !served[i])
                return static_cast<int>(i);
        return -1;
    }
    bool AllServed() const
    {
        return std::all_of(served.begin(), served.end(), [](char s) { return s != 0; });
    }
};

// ---------------------------------------------------------------------------
// One table: a cursor on a key in primary key order, with the row record.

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
            inserts.push_back({&sqlInsert[1], std::move(row.params)});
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
    // item-id order; the row record stays.
    template <class Record>
    void AppendRows(const TZorvanePgDatabase::TResult& result, ULONG32 cid, std::vector<Record>& rows) const
    {
        const std::vector<int> order = RowsInItemOrder(result, cid);
        rows.reserve(rows.size() + order.size());
        for (int row : order)
            DecodeInto(result, row, reinterpret_cast<char*>(&rows.emplace_back()));
    }
    // The cursor as a seek that read row `row` of `result` leaves it (2300
    // when `row` is not one of it); `lockedNow`: as LockRecord and GetRecord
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
    std::string sqlTextHead, sqlTextChunk;
    std::vector<char> cleared;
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

TZorvanePgTable::TZorvanePgTable(TZorvanePgDatabase* database, Layout layoutOf)
    : TZorvaneDatabaseTable(database), db(database), layout(std::move(layoutOf))
{
    const bool memo = layout.tableNumber == 3;
    for (int i = 0; i < layout.bound; ++i)
        columns += (i ? "," : "") + Quoted(layout.defs[layout.bindings[i].index].name);
    const std::string table = Quoted(layout.name);
    const std::string keyList = layout.keys == 1 ? "\"cid\"" : "\"cid\",\"iid\"";
    const std::string keyDesc = layout.keys == 1 ? "\"cid\" DESC" : "\"cid\" DESC,\"iid\" DESC";
    const std::string keyArgs = layout.keys == 1 ? "$1::int8" : "($1::int8,$2::int8)";
    const std::string keyTuple = layout.keys == 1 ? "\"cid\"" : "(\"cid\",\"iid\")";
    keyWhere = layout.keys == 1 ? "\"cid\"=$1::int8" : "\"cid\"=$1::int8 AND \"iid\"=$2::int8";
    const std::string select = "SELECT " + columns + " FROM " + table;
    sqlFirst = select + " ORDER BY " + keyList + " LIMIT 1";
    sqlLast = select + " ORDER BY " + keyDesc + " LIMIT 1";
    sqlNext = select + " WHERE " + keyTuple + ">" + keyArgs + " ORDER BY " + keyList + " LIMIT 1";
    sqlPrevious = select + " WHERE " + keyTuple + "<" + keyArgs + " ORDER BY " + keyDesc + " LIMIT 1";
    sqlKey = select + " WHERE " + keyWhere;
    sqlClassFirst = select + " WHERE \"cid\"=$1::int8 ORDER BY \"iid\" LIMIT 1";
    // In no order: the server would set up a sort for each run of a plan
    // that does not walk the key's index (AppendRows puts them in order).
    sqlClass = "SELECT " + columns + (memo ? ",\"Text\"" : "") + " FROM " + table + " WHERE \"cid\"=$1::int8";
    sqlPair =
        "SELECT " + columns + (memo ? ",\"Text\"" : "") + " FROM " + table + " WHERE \"cid\" IN ($1::int8,$2::int8)";

    std::string names, values, sets;
    for (int i = 0; i < layout.bound; ++i) {
        const DAORSETBINDING& b = layout.bindings[i];
        const std::string column = Quoted(layout.defs[b.index].name);
        const std::string value = "$" + std::to_string(i + 1) + (b.type == dbBindI4 ? "::int8" : "::bytea");
        names += (i ? "," : "") + column;
        values += (i ? "," : "") + value;
        sets += (i ? "," : "") + column + "=" + value;
    }
    const std::string text = "$" + std::to_string(layout.bound + 1) + "::bytea";
    // The key of the locked row follows the values (and the text).
    auto keyAfter = [&](int first) {
        const std::string cid = "\"cid\"=$" + std::to_string(first) + "::int8";
        return layout.keys == 1 ? cid : cid + " AND \"iid\"=$" + std::to_string(first + 1) + "::int8";
    };
    const std::string lockedWhere = keyAfter(layout.bound + 1);
    // Each write twice: outside a transaction it takes the writers' lock
    // for its moment; inside one the transaction holds it already.
    for (int inTransaction = 0; inTransaction < 2; ++inTransaction) {
        const std::string lock = inTransaction ? "" : std::string(TZorvanePgDatabase::WriterLockSubquery()) + " w";
        sqlInsert[inTransaction] = "INSERT INTO " + table + "(" + names + (memo ? ",\"Text\"" : "") + ") SELECT " +
                                   values + (memo ? "," + text : "") + (inTransaction ? "" : " FROM " + lock) +
                                   " WHERE true ON CONFLICT DO NOTHING";
        // The text, when one was appended, is the last value.
        const std::string update = "UPDATE " + table + " SET " + sets;
        const std::string from = inTransaction ? "" : " FROM " + lock;
        sqlUpdate[inTransaction] = update + from + " WHERE " + lockedWhere;
        sqlUpdateText[inTransaction] = update + ",\"Text\"=" + text + from + " WHERE " + keyAfter(layout.bound + 2);
        sqlDelete[inTransaction] =
            "DELETE FROM " + table + (inTransaction ? "" : " USING " + lock) + " WHERE " + keyWhere;
    }
    sqlTextHead =
        "SELECT length(\"Text\")::int8, substring(\"Text\" from 1 for $3::int4) FROM " + table + " WHERE " + keyWhere;
    sqlTextChunk = "SELECT substring(\"Text\" from $3::int4 for $4::int4) FROM " + table + " WHERE " + keyWhere;

    layout.clear();
    cleared.assign(
        static_cast<const char*>(layout.record), static_cast<const char*>(layout.record) + layout.recordSize);
}

TZorvanePgDatabase::TLockKey TZorvanePgTable::LockKey(ULONG32 cid, ULONG32 iid) const
{
    if (layout.tableNumber == 0)
        return {2, kClassRowTag, static_cast<std::int32_t>(cid)};
    const std::uint64_t bits = (static_cast<std::uint64_t>(layout.tableNumber) << 62) |
                               (static_cast<std::uint64_t>(cid & 0x3FFFFFFFu) << 32) | iid;
    return {1, static_cast<std::int64_t>(bits), 0};
}

void TZorvanePgTable::Decode(const TZorvanePgDatabase::TResult& result, int row, std::vector<char>& out) const
{
    out = cleared;
    DecodeInto(result, row, out.data());
}

void TZorvanePgTable::DecodeInto(const TZorvanePgDatabase::TResult& result, int row, char* record) const
{
    for (int i = 0; i < layout.bound; ++i) {
        if (result.Null(row, i))
            continue;
        const DAORSETBINDING& b = layout.bindings[i];
        char* field = record + b.offset;
        if (b.type == dbBindI4) {
            const std::uint32_t value = result.Long(row, i);
            std::memcpy(field, &value, 4);
        } else {
            std::string_view bytes = result.Bytes(row, i);
            const std::size_t n = std::min<std::size_t>(bytes.size(), b.size - 1);
            std::memcpy(field, bytes.data(), n);
            field[n] = '\0';
        }
    }
}

std::vector<TZorvanePgDatabase::TParam> TZorvanePgTable::RecordParams() const
{
    std::vector<TZorvanePgDatabase::TParam> params;
    params.reserve(layout.bound + 3);
    const char* record = static_cast<const char*>(layout.record);
    for (int i = 0; i < layout.bound; ++i) {
        const DAORSETBINDING& b = layout.bindings[i];
        if (b.type == dbBindI4) {
            std::uint32_t value;
            std::memcpy(&value, record + b.offset, 4);
            params.push_back(LongParam(value));
        } else {
            params.push_back(BytesParam(std::string(record + b.offset, ::strnlen(record + b.offset, b.size))));
        }
    }
    return params;
}

int TZorvanePgTable::Open()
{
    ++openCount;
    if (!MoveFirst()) {
        if (Status() != ESP_END_OF_TABLE)
            return 0;
        ClearError();
    }
    return 1;
}

void TZorvanePgTable::Close()
{
    if (openCount == 0 || --openCount > 0)
        return;
    TxtClose();
    ClearError();
    bof = eof = true;
    onRow = cached = false;
    locked = 0;
    appending = false;
    appended.clear();
}

int TZorvanePgTable::Move(const std::string& sql, const std::vector<TZorvanePgDatabase::TParam>& params, bool atStart)
{
    if (locked && !EndEdit())
        return 0;
    cached = false;
    auto result = Run(sql, params);
    if (!result)
        return 0;
    if (result->Rows() == 0) {
        onRow = false;
        if (sql == sqlFirst || sql == sqlLast) {
            bof = eof = true;
        } else {
            bof = atStart;
            eof = !atStart;
        }
        return Fail(ESP_END_OF_TABLE);
    }
    Decode(*result, 0, image);
    std::memcpy(&key[0], image.data() + layout.bindings[0].offset, 4);
    if (layout.keys == 2)
        std::memcpy(&key[1], image.data() + layout.bindings[1].offset, 4);
    bof = eof = false;
    onRow = cached = true;
    return 1;
}

int TZorvanePgTable::Step(bool forward)
{
    if ((bof && eof) || (forward ? eof : bof))
        return Fail(ESP_END_OF_TABLE);
    if (forward && bof)
        return MoveFirst();
    if (!forward && eof)
        return MoveLast();
    // After a failed seek there is no row to go on from.
    if (!onRow && !deletedHere)
        return Fail(ESP_END_OF_TABLE);
    deletedHere = false;
    return Move(forward ? sqlNext : sqlPrevious, KeyParams(key[0], key[1]), !forward);
}

int TZorvanePgTable::MoveNext()
{
    return Step(true);
}

int TZorvanePgTable::MovePrevious()
{
    return Step(false);
}

int TZorvanePgTable::Seek(ULONG32 cid, ULONG32 iid)
{
    const bool byClass = layout.keys == 2 && iid == 0;
    std::vector<TZorvanePgDatabase::TParam> params = KeyParams(cid, iid);
    if (byClass)
        params.resize(1);
    deletedHere = false;
    if (Move(byClass ? sqlClassFirst : sqlKey, params, false))
        return 1;
    if (Status() == ESP_END_OF_TABLE) {
        ClearError();
        bof = eof = false;
        onRow = false;
        return Fail(ESP_RECORD_NOT_FOUND);
    }
    return 0;
}

int TZorvanePgTable::GetRecord()
{
    layout.clear();
    if (cached) {
        std::memcpy(layout.record, image.data(), layout.recordSize);
        return 1;
    }
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    auto result = Run(sqlKey, KeyParams(key[0], key[1]));
    if (!result)
        return 0;
    // A row that another user deleted under the cursor reads as none.
    if (result->Rows() == 0)
        return Fail(ESP_END_OF_TABLE);
    Decode(*result, 0, image);
    std::memcpy(layout.record, image.data(), layout.recordSize);
    return 1;
}

int TZorvanePgTable::LockRecord()
{
    if (locked)
        return 1;
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    // A row this handle added in the open transaction is seen by no other
    // until the commit: its edit needs no lock of the server. The rows of
    // the tables other than Class are written only under their class row's
    // lock, so none is taken for them until the transaction ends.
    const bool unseen = layout.tableNumber != 0 && db->InTransaction() && addedHere.count({key[0], key[1]}) != 0;
    if (!unseen && !db->LockRow(*this, LockKey(key[0], key[1])))
        return 0;
    locked = 1;
    lockedUnseen = unseen;
    lockedKey[0] = key[0];
    lockedKey[1] = key[1];
    // The row is read again under the lock.
    cached = false;
    return 1;
}

int TZorvanePgTable::EndEdit()
{
    appending = false;
    appended.clear();
    if (!locked)
        return 1;
    locked = 0;
    if (layout.tableNumber == 0)
        db->ForgetReadAhead();
    if (lockedUnseen) {
        lockedUnseen = false;
        return 1;
    }
    return db->UnlockRow(*this, LockKey(lockedKey[0], lockedKey[1]), layout.tableNumber == 0);
}

void TZorvanePgTable::TransactionEnded()
{
    addedHere.clear();
    // An edit of a row added in the transaction goes on under a lock of
    // the server from now on; a row another took meanwhile is left.
    if (locked && lockedUnseen) {
        lockedUnseen = false;
        if (!db->LockRow(*this, LockKey(lockedKey[0], lockedKey[1]))) {
            ClearError();
            locked = 0;
        }
    }
}

int TZorvanePgTable::UnlockRecord()
{
    return EndEdit();
}

int TZorvanePgTable::AddRecord()
{
    return AddWith(nullptr);
}

int TZorvanePgTable::AddWith(const std::string* text)
{
    if (!EndEdit())
        return 0;
    db->Writing();
    std::vector<TZorvanePgDatabase::TParam> params = RecordParams();
    if (layout.tableNumber == 3)
        params.push_back(BytesParam(text ? *text : std::string()));
    const ULONG32 cid = GetClassId(), iid = GetItemId();
    const int free =
        layout.tableNumber != 0 && db->InTransaction() ? db->KeyIsFree(*this, layout.tableNumber, cid, iid) : 0;
    if (free < 0)
        return 0;
    if (free) {
        // Held back until the handle's next statement: the update that
        // links it into its list mostly comes first and changes it here.
        heldAt[{cid, iid}] = held.size();
        held.push_back({std::move(params)});
    } else {
        auto result = Run(sqlInsert[db->InTransaction()], params);
        if (!result)
            return 0;
        if (result->Changed() == 0)
            return Fail(ESP_KEY_VIOLATION);
        if (layout.tableNumber != 0)
            db->Added(layout.tableNumber, cid, iid);
    }
    key[0] = cid;
    key[1] = iid;
    if (db->InTransaction())
        addedHere.insert({key[0], key[1]});
    bof = eof = false;
    onRow = true;
    cached = deletedHere = false;
    return 1;
}

int TZorvanePgTable::UpdateRecord()
{
    const auto heldRow = heldAt.find({GetClassId(), GetItemId()});
    if (heldRow != heldAt.end() &&
        (!locked || (lockedKey[0] == heldRow->first.first && lockedKey[1] == heldRow->first.second))) {
        // Not written yet: the held row becomes the record (and the text).
        std::vector<TZorvanePgDatabase::TParam>& params = held[heldRow->second].params;
        TZorvanePgDatabase::TParam text = layout.tableNumber == 3 ? params.back() : TZorvanePgDatabase::TParam{};
        params = RecordParams();
        if (layout.tableNumber == 3)
            params.push_back(appending ? BytesParam(appended) : std::move(text));
        key[0] = heldRow->first.first;
        key[1] = heldRow->first.second;
        bof = eof = deletedHere = cached = false;
        onRow = true;
        db->Writing();
        return EndEdit();
    }
    if (!locked) {
        const ULONG32 cid = GetClassId(), iid = GetItemId();
        if (layout.tableNumber != 0 && db->InTransaction() && addedHere.count({cid, iid}) != 0) {
            // A row this handle added in the open transaction is there for
            // it alone: the cursor goes to it without a look.
            key[0] = cid;
            key[1] = iid;
            bof = eof = deletedHere = cached = false;
            onRow = true;
            if (!LockRecord())
                return 0;
        } else if (!Seek(cid, iid) || !LockRecord()) {
            return 0;
        }
    }
    db->Writing();
    std::vector<TZorvanePgDatabase::TParam> params = RecordParams();
    const bool withText = layout.tableNumber == 3 && appending;
    if (withText)
        params.push_back(BytesParam(appended));
    params.push_back(LongParam(lockedKey[0]));
    if (layout.keys == 2)
        params.push_back(LongParam(lockedKey[1]));
    auto result = Run((withText ? sqlUpdateText : sqlUpdate)[db->InTransaction()], params);
    if (!result)
        return 0;
    if (result->Changed() == 0) {
        EndEdit();
        return Fail(ESP_RECORD_NOT_FOUND);
    }
    key[0] = GetClassId();
    key[1] = GetItemId();
    cached = false;
    return EndEdit();
}

int TZorvanePgTable::DeleteRecord()
{
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    // The row's lock for the moment of the deletion: a row held by another
    // is never deleted under it.
    if (!LockRecord())
        return 0;
    db->Writing();
    auto result = Run(sqlDelete[db->InTransaction()], KeyParams(key[0], key[1]));
    if (!EndEdit() || !result)
        return 0;
    onRow = cached = false;
    deletedHere = true;
    if (!Move(sqlNext, KeyParams(key[0], key[1]), false)) {
        if (Status() != ESP_END_OF_TABLE)
            return 0;
        ClearError();
    }
    return 1;
}

int TZorvanePgTable::Arrive(const TZorvanePgDatabase::TResult& result, int row, bool lockedNow)
{
    deletedHere = false;
    bof = eof = false;
    if (row < 0 || row >= result.Rows()) {
        onRow = cached = false;
        return Fail(ESP_RECORD_NOT_FOUND);
    }
    Decode(result, row, image);
    std::memcpy(&key[0], image.data() + layout.bindings[0].offset, 4);
    onRow = cached = true;
    if (lockedNow) {
        locked = 1;
        lockedUnseen = false;
        lockedKey[0] = key[0];
        lockedKey[1] = 0;
        std::memcpy(layout.record, image.data(), layout.recordSize);
    }
    return 1;
}

// ---- Text items

int TZorvanePgTable::TxtOpen(LONG32 size)
{
    if (textOpen && !TxtClose())
        return 0;
    size = TZorvaneDatabase::ClampChunkSize(size);
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    std::vector<TZorvanePgDatabase::TParam> params = KeyParams(key[0], key[1]);
    params.push_back(LongParam(static_cast<std::uint32_t>(size)));
    auto result = Run(sqlTextHead, params);
    if (!result)
        return 0;
    if (result->Rows() == 0)
        return Fail(ESP_END_OF_TABLE);
    const std::int64_t bytes = result->Null(0, 0) ? 0 : result->Long(0, 0);
    const std::int64_t count = (bytes + size - 1) / size;
    textOpen = true;
    chunkSize = size;
    chunkCount = static_cast<LONG32>(count);
    currentChunk = -1;
    chunkLoaded = false;
    readPos = 0;
    firstChunk = std::string(result->Bytes(0, 1));
    haveFirst = true;
    return 1;
}

int TZorvanePgTable::TxtClose()
{
    if (textOpen) {
        readMark = 0;
        if (locked && !EndEdit())
            ClearError();
        chunk.clear();
        chunk.shrink_to_fit();
        firstChunk.clear();
        chunkLoaded = haveFirst = false;
        textOpen = false;
    }
    return Error() ? 0 : 1;
}

int TZorvanePgTable::TxtLoadChunk(LONG32 index)
{
    if (!textOpen)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (index < 0 || index >= chunkCount)
        return Fail(ESP_INVALID_CHUNK);
    if (index == 0 && haveFirst) {
        chunk = std::move(firstChunk);
    } else {
        std::vector<TZorvanePgDatabase::TParam> params = KeyParams(key[0], key[1]);
        params.push_back(LongParam(static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(chunkSize) + 1));
        params.push_back(LongParam(static_cast<std::uint32_t>(chunkSize)));
        auto result = Run(sqlTextChunk, params);
        if (!result)
            return 0;
        if (result->Rows() == 0)
            return Fail(ESP_END_OF_TABLE);
        chunk.assign(result->Bytes(0, 0));
    }
    haveFirst = false;
    chunkLoaded = true;
    currentChunk = index;
    readPos = 0;
    readMark = 1;
    return 1;
}

int TZorvanePgTable::TxtGetLine(char* buffer, unsigned size)
{
    if (!textOpen)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (!buffer || size == 0)
        return Fail(ESP_PRECONDITION_FAILURE);
    unsigned stored = 0;
    bool more = true;
    while (stored + 1 < size) {
        if (!chunkLoaded || readPos >= chunk.size()) {
            if (currentChunk + 1 >= chunkCount) {
                more = false;
                break;
            }
            if (!TxtLoadChunk(currentChunk + 1)) {
                buffer[stored] = '\0';
                return 0;
            }
            continue;
        }
        // Up to the line's end or the buffer's, in one copy.
        const char* from = chunk.data() + readPos;
        const std::size_t left = chunk.size() - readPos;
        const std::size_t room = size - 1 - stored;
        const void* end = std::memchr(from, '\n', std::min(left, room));
        const std::size_t n = end ? static_cast<const char*>(end) - from : std::min(left, room);
        std::memcpy(buffer + stored, from, n);
        stored += static_cast<unsigned>(n);
        readPos += n;
        if (end) {
            ++readPos;
            break;
        }
    }
    buffer[stored] = '\0';
    return more ? 1 : Fail(ESP_END_OF_TEXT);
}

int TZorvanePgTable::TxtAppendChunk(const char* text)
{
    if (textOpen)
        return Fail(ESP_TEXT_STILL_OPEN);
    if (!locked && !LockRecord())
        return 0;
    if (!appending) {
        appending = true;
        appended.clear();
    }
    appended += text ? text : "";
    return 1;
}

int TZorvanePgTable::TxtAddStream(std::istream& in)
{
    if (textOpen)
        return Fail(ESP_TEXT_STILL_OPEN);
    std::string text;
    TZorvaneDatabase::ForEachTextPiece(in, [&](const char* piece) {
        text += piece;
        return 1;
    });
    return AddWith(&text);
}

// ---------------------------------------------------------------------------
// The database

namespace {

template <class Table>
TZorvanePgTable::Layout LayoutOf(
    const char* name, int number, void* record, int size, std::function<void()> clear, int keys)
{
    return {name, number, Table::CreateFieldDefs, static_cast<int>(std::size(Table::CreateFieldDefs)), keys,
        Table::aBindings, static_cast<int>(std::size(Table::aBindings)), record, size, std::move(clear)};
}

std::string CreateTableSql(const char* name, const TZorvaneDaoTable::CreateFieldDef* defs, int count, int keys)
{
    std::string sql = "CREATE TABLE " + Quoted(name) + "(";
    for (int i = 0; i < count; ++i)
        sql += Quoted(defs[i].name) + (defs[i].type == dbLong ? " bigint" : " bytea") + (i < keys ? " NOT NULL" : "") +
               ",";
    sql += keys == 1 ? "PRIMARY KEY(\"cid\"))" : "PRIMARY KEY(\"cid\",\"iid\"))";
    return sql;
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

struct TZorvanePgRecords {
    TClassRecord classRecord;
    TDataRecord dataRecord;
    TMemberRecord memberRecord;
    TTextRecord textRecord;
};

TZorvanePgDatabase::TZorvanePgDatabase(TSystem* system, const char*) : TZorvaneDatabase(system)
{
    records = std::make_unique<TZorvanePgRecords>();
    TZorvanePgRecords& r = *records;
    classTable = std::make_unique<TZorvanePgTable>(
        this, LayoutOf<TZorvaneDaoClassTable>(
                  "Class", 0, &r.classRecord, sizeof(TClassRecord), [&r] { r.classRecord.Clear(); }, 1));
    dataTable = std::make_unique<TZorvanePgTable>(
        this, LayoutOf<TZorvaneDaoDataTable>(
                  "Data", 1, &r.dataRecord, sizeof(TDataRecord), [&r] { r.dataRecord._Clear(); }, 2));
    memberTable = std::make_unique<TZorvanePgTable>(
        this, LayoutOf<TZorvaneDaoMemberTable>(
                  "Member", 2, &r.memberRecord, sizeof(TMemberRecord), [&r] { r.memberRecord.Clear(); }, 2));
    textTable = std::make_unique<TZorvanePgTable>(
        this, LayoutOf<TZorvaneDaoTextTable>(
                  "Text", 3, &r.textRecord, sizeof(TTextRecord), [&r] { r.textRecord.Clear(); }, 2));
}

TZorvanePgDatabase::~TZorvanePgDatabase()
{
    ForceClose();
    Disconnect();
}

const char* TZorvanePgDatabase::WriterLockSubquery()
{
    static const std::string sql = "(SELECT pg_advisory_xact_lock(" + std::to_string(kWriterTag) + ",0)) ";
    return sql.c_str();
}

TClassRecord* TZorvanePgDatabase::GetClassRecord()
{
    return &records->classRecord;
}
TDataRecord* TZorvanePgDatabase::GetDataRecord()
{
    return &records->dataRecord;
}
TMemberRecord* TZorvanePgDatabase::GetMemberRecord()
{
    return &records->memberRecord;
}
TTextRecord* TZorvanePgDatabase::GetTextRecord()
{
    return &records->textRecord;
}
TZorvaneDatabaseTable* TZorvanePgDatabase::GetClassTable()
{
    return classTable.get();
}
TZorvaneDatabaseTable* TZorvanePgDatabase::GetDataTable()
{
    return dataTable.get();
}
TZorvaneDatabaseTable* TZorvanePgDatabase::GetMemberTable()
{
    return memberTable.get();
}
TZorvaneDatabaseTable* TZorvanePgDatabase::GetTextTable()
{
    return textTable.get();
}

int TZorvanePgDatabase::AttachToAlias(TDbAlias& alias)
{
    if (IsOpen())
        return Fail(ESP_PRECONDITION_FAILURE);
    if (!alias.NamesServer())
        return Fail(ESP_DATABASE_ERROR, "[DBERR=08001] the alias names no server", alias.strName);
    // An alias may be written into the profile by hand: it is held to the
    // rule the configuration utility keeps, whoever opens it, so that no
    // password stands in an INI file and reaches the server from there.
    if (!ZrvnCheckServerConnect(alias.strDatabaseDir, *this))
        return 0;
    name = alias.strDatabaseDir;
    return 1;
}

int TZorvanePgDatabase::Connect(ESP& failer, int readOnly)
{
    if (conn != nullptr)
        return 1;
    conn = PQconnectdb(name);
    if (PQstatus(conn) != CONNECTION_OK) {
        String why("[DBERR=08001] ");
        why += PQerrorMessage(conn);
        Disconnect();
        return failer.Fail(ESP_DATABASE_ERROR, why);
    }
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    // A writer waits for another one as long as SQLite's writers wait.
    // Each statement is planned once, when it is prepared: the handle's
    // statements are lookups by key, whose plan does not hang on the key
    // (else the server plans each run anew for its parameters).
    const std::string timeout = "SET lock_timeout=" + std::to_string(dao::kBusyTimeoutMs);
    if (!ExecPlain(failer, timeout.c_str()) || !ExecPlain(failer, "SET plan_cache_mode=force_generic_plan") ||
        (readOnly && !ExecPlain(failer, "SET default_transaction_read_only=on"))) {
        Disconnect();
        return 0;
    }
    return 1;
}

void TZorvanePgDatabase::Disconnect()
{
    DropHeldRows();
    ForgetLastIds();
    if (conn != nullptr) {
        // The server lets go of the locks when the connection's process
        // ends, which is after the connection is gone here: let go of them
        // first, so that another user may take them at once.
        if (PQstatus(conn) == CONNECTION_OK) {
            ESP quiet;
            const bool aheadOut = !takenAhead.empty() || !unlocksToSend.empty();
            SettleReadAhead();
            if (txDepth > 0)
                ExecPlain(quiet, "ROLLBACK");
            if (holdsInUse || aheadOut || !lockRefs.empty() || !heldToEnd.empty())
                ExecPlain(quiet, "SELECT pg_advisory_unlock_all()");
        }
        PQfinish(conn);
    }
    conn = nullptr;
    holdsInUse = false;
    readAhead.reset();
    takenAhead.clear();
    unlocksToSend.clear();
    prepared.clear();
    lockRefs.clear();
    heldToEnd.clear();
    txDepth = 0;
}

namespace {

// The parameters of a statement as libpq takes them.
struct TBound {
    explicit TBound(const std::vector<TZorvanePgDatabase::TParam>& params)
        : values(params.size()), lengths(params.size()), formats(params.size())
    {
        for (std::size_t i = 0; i < params.size(); ++i) {
            values[i] = params[i].null ? nullptr : params[i].bytes.c_str();
            lengths[i] = static_cast<int>(params[i].bytes.size());
            formats[i] = params[i].binary ? 1 : 0;
        }
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
};

int ServerFailure(ESP& failer, PGconn* conn, const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    String why("[DBERR=");
    why += state ? state : "08006";
    why += "] ";
    why += message ? message : PQerrorMessage(conn);
    return failer.Fail(ESP_DATABASE_ERROR, why);
}

}  // namespace

int TZorvanePgDatabase::ExecPlain(ESP& failer, const char* sql)
{
    if (conn == nullptr)
        return failer.Fail(ESP_DATABASE_ERROR, "[DBERR=08003] not open");
    if (!writingHeld && !WriteHeldRows(failer))
        return 0;
    Quiesce();
    PGresult* result = PQexec(conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    const int ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        ServerFailure(failer, conn, result);
    PQclear(result);
    return ok;
}

std::shared_ptr<TZorvanePgDatabase::TResult> TZorvanePgDatabase::Run(
    ESP& failer, const std::string& sql, const std::vector<TParam>& params)
{
    if (!writingHeld && !WriteHeldRows(failer))
        return nullptr;
    const std::string* statement = Prepared(failer, sql, static_cast<int>(params.size()));
    if (statement == nullptr)
        return nullptr;
    Quiesce();
    const TBound bound(params);
    PGresult* result = PQexecPrepared(conn, statement->c_str(), static_cast<int>(params.size()), bound.values.data(),
        bound.lengths.data(), bound.formats.data(), 1);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        ServerFailure(failer, conn, result);
        PQclear(result);
        return nullptr;
    }
    return std::make_shared<TResult>(result);
}

const std::string* TZorvanePgDatabase::Prepared(ESP& failer, const std::string& sql, int params)
{
    if (conn == nullptr) {
        failer.Fail(ESP_DATABASE_ERROR, "[DBERR=08003] not open");
        return nullptr;
    }
    auto found = prepared.find(sql);
    if (found == prepared.end()) {
        Quiesce();
        const std::string statement = "z" + std::to_string(prepared.size());
        PGresult* made = PQprepare(conn, statement.c_str(), sql.c_str(), params, nullptr);
        if (PQresultStatus(made) != PGRES_COMMAND_OK) {
            ServerFailure(failer, conn, made);
            PQclear(made);
            return nullptr;
        }
        PQclear(made);
        found = prepared.emplace(sql, statement).first;
    }
    return &found->second;
}

std::vector<const std::string*> TZorvanePgDatabase::PreparedAll(ESP& failer, const std::vector<TStatement>& statements)
{
    std::vector<const std::string*> names;
    for (const TStatement& statement : statements) {
        names.push_back(Prepared(failer, *statement.sql, static_cast<int>(statement.params.size())));
        if (names.back() == nullptr)
            return {};
    }
    return names;
}

std::vector<std::shared_ptr<TZorvanePgDatabase::TResult>> TZorvanePgDatabase::RunAll(
    ESP& failer, const std::vector<TStatement>& statements)
{
    if (!writingHeld && !WriteHeldRows(failer))
        return {};
    const std::vector<const std::string*> names = PreparedAll(failer, statements);
    if (names.empty())
        return {};
    Quiesce();
    // Sent together and answered together: one wait for the server. The
    // statements are few and small, so neither side's buffer fills while
    // the other waits.
    if (!PQenterPipelineMode(conn)) {
        ServerFailure(failer, conn, nullptr);
        return {};
    }
    std::vector<std::shared_ptr<TResult>> results;
    if (!ReceiveAll(failer, SendAll(names, statements), results) || results.size() != statements.size()) {
        if (!failer.Error())
            ServerFailure(failer, conn, nullptr);
        return {};
    }
    return results;
}

bool TZorvanePgDatabase::SendAll(
    const std::vector<const std::string*>& names, const std::vector<TStatement>& statements)
{
    bool sent = true;
    for (std::size_t i = 0; sent && i < statements.size(); ++i) {
        const TBound bound(statements[i].params);
        sent = PQsendQueryPrepared(conn, names[i]->c_str(), static_cast<int>(statements[i].params.size()),
                   bound.values.data(), bound.lengths.data(), bound.formats.data(), 1) == 1;
    }
    return sent && PQpipelineSync(conn) == 1;
}

bool TZorvanePgDatabase::ReceiveAll(ESP& failer, bool sent, std::vector<std::shared_ptr<TResult>>& results)
{
    bool failed = !sent;
    // Every result up to the end of the exchange is read, whatever failed.
    for (;;) {
        PGresult* result = PQgetResult(conn);
        if (result == nullptr) {
            if (!sent || PQstatus(conn) != CONNECTION_OK)
                break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (!failed && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) {
            results.push_back(std::make_shared<TResult>(result));
            continue;
        }
        if (!failed && status != PGRES_PIPELINE_ABORTED)
            ServerFailure(failer, conn, result);
        failed = true;
        PQclear(result);
        if (PQstatus(conn) != CONNECTION_OK)
            break;
    }
    PQexitPipelineMode(conn);
    if (failed && !failer.Error())
        ServerFailure(failer, conn, nullptr);
    return !failed;
}

TZorvanePgDatabase::TStatement TZorvanePgDatabase::LockStatement(const TLockKey& key, bool lock)
{
    static const std::string sql[2][2] = {
        {"SELECT pg_advisory_unlock($1::int8)", "SELECT pg_advisory_unlock($1::int4,$2::int4)"},
        {"SELECT pg_try_advisory_lock($1::int8)", "SELECT pg_try_advisory_lock($1::int4,$2::int4)"}};
    const bool pair = std::get<0>(key) == 2;
    TStatement statement{&sql[lock][pair], {{std::to_string(std::get<1>(key))}}};
    if (pair)
        statement.params.push_back({std::to_string(std::get<2>(key))});
    return statement;
}

bool TZorvanePgDatabase::Got(const TResult& result, int column)
{
    return result.Rows() == 1 && column < PQnfields(result.result) && !result.Bytes(0, column).empty() &&
           result.Bytes(0, column)[0] != 0;
}

int TZorvanePgDatabase::LockRow(ESP& failer, const TLockKey& key)
{
    if (auto found = lockRefs.find(key); found != lockRefs.end()) {
        ++found->second;
        return 1;
    }
    // Held to the end of the transaction: still this connection's.
    auto held = std::find(heldToEnd.begin(), heldToEnd.end(), key);
    if (held != heldToEnd.end()) {
        heldToEnd.erase(held);
        lockRefs[key] = 1;
        return 1;
    }
    const TStatement statement = LockStatement(key, true);
    auto result = Run(failer, *statement.sql, statement.params);
    if (!result)
        return 0;
    if (!Got(*result))
        return failer.Fail(ESP_LOCKING_VIOLATION);
    lockRefs[key] = 1;
    return 1;
}

int TZorvanePgDatabase::UnlockRow(ESP& failer, const TLockKey& key, bool holdInTransaction)
{
    auto found = lockRefs.find(key);
    if (found == lockRefs.end() || found->second == 0)
        return 1;
    if (--found->second > 0)
        return 1;
    lockRefs.erase(found);
    if (holdInTransaction && txDepth > 0) {
        heldToEnd.push_back(key);
        return 1;
    }
    if (deferUnlocks) {
        unlocksToSend.push_back(key);
        return 1;
    }
    const TStatement statement = LockStatement(key, false);
    return Run(failer, *statement.sql, statement.params) ? 1 : 0;
}

int TZorvanePgDatabase::TablesThere(ESP& failer)
{
    auto result = Run(failer,
        "SELECT count(*) FROM unnest(ARRAY['\"Class\"','\"Data\"','\"Member\"','\"Text\"']) t WHERE "
        "to_regclass(t) IS NOT NULL",
        {});
    if (!result)
        return -1;
    const std::uint32_t count = result->Long(0, 0);
    if (count == 4)
        return 1;
    if (count == 0)
        return 0;
    failer.Fail(ESP_DATABASE_ERROR, "[DBERR=3078] not a repository", name);
    return -1;
}

int TZorvanePgDatabase::Open(int, int readOnly, const char*)
{
    if (openCount > 0) {
        ++openCount;
        return 1;
    }
    if (!Connect(*this, readOnly))
        return 0;
    const std::string inUse = "SELECT pg_advisory_lock_shared(" + std::to_string(kInUseTag) + ",0)";
    if (!ExecPlain(*this, inUse.c_str())) {
        Disconnect();
        return 0;
    }
    holdsInUse = true;
    const int there = TablesThere(*this);
    if (there != 1) {
        if (there == 0)
            Fail(ESP_DATABASE_ERROR, "[DBERR=3078] not a repository", name);
        Disconnect();
        return 0;
    }
    openCount = 1;
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()}) {
        if (!table->Open()) {
            TheFailure(*table);
            ForceClose();
            return 0;
        }
    }
    return 1;
}

int TZorvanePgDatabase::CloseTables()
{
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()}) {
        while (table->IsOpenHere())
            table->Close();
    }
    return 1;
}

int TZorvanePgDatabase::Close()
{
    if (openCount == 0)
        return 1;
    if (--openCount > 0)
        return 1;
    CloseTables();
    // The connection's end rolls back a transaction left open and releases
    // every lock of the handle.
    Disconnect();
    return 1;
}

int TZorvanePgDatabase::ForceClose()
{
    if (openCount > 0) {
        openCount = 1;
        Close();
    }
    return 1;
}

int TZorvanePgDatabase::Create()
{
    const bool own = conn == nullptr;
    if (own && !Connect(*this, 0))
        return 0;
    const int there = TablesThere(*this);
    int ok = 0;
    if (there != 0) {
        if (there == 1)
            Fail(ESP_OUTPUT_EXISTS, name);
        else {
            ClearError();
            Fail(ESP_OUTPUT_EXISTS, name);
        }
    } else {
        std::vector<std::string> statements{"BEGIN",
            CreateTableSql("Class", TZorvaneDaoClassTable::CreateFieldDefs,
                static_cast<int>(std::size(TZorvaneDaoClassTable::CreateFieldDefs)), 1),
            CreateTableSql("Data", TZorvaneDaoDataTable::CreateFieldDefs,
                static_cast<int>(std::size(TZorvaneDaoDataTable::CreateFieldDefs)), 2),
            CreateTableSql("Member", TZorvaneDaoMemberTable::CreateFieldDefs,
                static_cast<int>(std::size(TZorvaneDaoMemberTable::CreateFieldDefs)), 2),
            CreateTableSql("Text", TZorvaneDaoTextTable::CreateFieldDefs,
                static_cast<int>(std::size(TZorvaneDaoTextTable::CreateFieldDefs)), 2),
            "CREATE INDEX \"ClassName\" ON \"Class\"(\"szName\")", "COMMIT"};
        ok = 1;
        for (const std::string& sql : statements) {
            if (!ExecPlain(*this, sql.c_str())) {
                ok = 0;
                break;
            }
        }
        if (!ok)
            ExecPlain(*this, "ROLLBACK");
    }
    if (own)
        Disconnect();
    return ok;
}

namespace {

// The refusal of a repository that is in use, in the words the SQLite
// repository says it in.
int InUse(ESP& failer, const char* name)
{
    try {
        dao::Throw(DAOERR_FILE_IN_USE, name);
    } catch (const CdbException& e) {
        String why("[DBERR=");
        why << static_cast<int>(DAOERR_FILE_IN_USE);
        why += "] ";
        why += e.Description();
        return failer.Fail(ESP_DATABASE_ERROR, why);
    }
}

}  // namespace

int TZorvanePgDatabase::Delete()
{
    if (openCount > 1)
        return InUse(*this, name);
    ForceClose();
    if (!Connect(*this, 0))
        return 0;
    // Refused while another handle has the repository open: each open
    // handle holds the shared lock of the repository's use, which the
    // delete takes alone for its transaction. A handle that opens it
    // meanwhile waits for the drop and then finds no repository.
    const int there = TablesThere(*this);
    if (there == -1)
        ClearError();
    int ok = there != 0 && ExecPlain(*this, "BEGIN");
    if (ok) {
        auto alone = Run(*this, "SELECT pg_try_advisory_xact_lock($1::int4,0)", {LongParam(kInUseTag)});
        ok = alone != nullptr;
        if (ok && (alone->Bytes(0, 0).empty() || alone->Bytes(0, 0)[0] == 0))
            ok = InUse(*this, name);
    }
    ok = ok && ExecPlain(*this, "DROP TABLE IF EXISTS \"Text\",\"Member\",\"Data\",\"Class\"") &&
         ExecPlain(*this, "COMMIT");
    Disconnect();
    // No tables: nothing to delete.
    return ok || (there == 0 && !Error());
}

int TZorvanePgDatabase::Exists()
{
    if (openCount > 0)
        return 1;
    ESP quiet;
    if (!Connect(quiet, 0))
        return 0;
    const int there = TablesThere(quiet);
    Disconnect();
    return there == 1 ? 1 : 0;
}

int TZorvanePgDatabase::Copy(TDbAlias& alias)
{
    return ZrvnCopyRepository(*this, alias);
}

int TZorvanePgDatabase::FindClassIdsByName(const char* className, std::vector<ULONG32>& ids)
{
    ids.clear();
    auto result = Run(*this, "SELECT \"cid\" FROM \"Class\" WHERE \"szName\"=$1::bytea ORDER BY \"cid\"",
        {BytesParam(className ? className : "")});
    if (!result)
        return 0;
    for (int row = 0; row < result->Rows(); ++row)
        ids.push_back(result->Long(row, 0));
    return 1;
}

int TZorvanePgDatabase::KeyIsFree(ESP& failer, int table, ULONG32 cid, ULONG32 iid)
{
    if (lastIdsOf != cid || cid == 0) {
        auto result = Run(failer,
            "SELECT (SELECT coalesce(max(\"iid\"),0) FROM \"Data\" WHERE \"cid\"=$1::int8),"
            "(SELECT coalesce(max(\"iid\"),0) FROM \"Member\" WHERE \"cid\"=$1::int8),"
            "(SELECT coalesce(max(\"iid\"),0) FROM \"Text\" WHERE \"cid\"=$1::int8)",
            {LongParam(cid)});
        if (!result)
            return -1;
        for (int i = 0; i < 3; ++i)
            lastIds[i + 1] = result->Long(0, i);
        lastIdsOf = cid;
    }
    if (iid <= lastIds[table])
        return 0;
    lastIds[table] = iid;
    return 1;
}

void TZorvanePgDatabase::Added(int table, ULONG32 cid, ULONG32 iid)
{
    if (lastIdsOf == cid && iid > lastIds[table])
        lastIds[table] = iid;
}

int TZorvanePgDatabase::WriteHeldRows(ESP& failer)
{
    std::vector<TStatement> inserts;
    for (TZorvanePgTable* table : {dataTable.get(), memberTable.get(), textTable.get()})
        table->TakeHeldRows(inserts);
    if (inserts.empty())
        return 1;
    writingHeld = true;
    // A few hundred at a time, so that neither side's buffer fills while
    // the other waits.
    constexpr std::size_t kAtOnce = 256;
    int ok = 1;
    for (std::size_t from = 0; ok && from < inserts.size(); from += kAtOnce) {
        const std::vector<TStatement> some(inserts.begin() + static_cast<std::ptrdiff_t>(from),
            inserts.begin() + static_cast<std::ptrdiff_t>(std::min(inserts.size(), from + kAtOnce)));
        std::vector<std::shared_ptr<TResult>> results = RunAll(failer, some);
        ok = !results.empty();
        for (std::size_t i = 0; ok && i < results.size(); ++i)
            if (results[i]->Changed() == 0)
                ok = failer.Fail(ESP_KEY_VIOLATION);
    }
    writingHeld = false;
    return ok;
}

void TZorvanePgDatabase::DropHeldRows()
{
    for (TZorvanePgTable* table : {dataTable.get(), memberTable.get(), textTable.get()})
        table->DropHeldRows();
}

void TZorvanePgDatabase::ForgetReadAhead()
{
    readAhead.reset();
}

void TZorvanePgDatabase::Writing()
{
    readAhead.reset();
    for (auto& ahead : takenAhead)
        ahead->stale = true;
}

std::vector<TZorvanePgDatabase::TStatement> TZorvanePgDatabase::LockAndRead(ULONG32 cid)
{
    // The lock first; each read after it has a snapshot of its own taken
    // under the lock, so that it sees what the last holder wrote.
    const std::vector<TParam> key{LongParam(cid)};
    return {LockStatement(classTable->RowLockKey(cid), true), {&classTable->KeySql(), key},
        {&dataTable->ClassSql(), key}, {&memberTable->ClassSql(), key}, {&textTable->ClassSql(), key}};
}

const std::string& TZorvanePgDatabase::LocksSql(std::size_t locks, std::size_t releases)
{
    std::string& sql = locksSql[{locks, releases}];
    if (sql.empty()) {
        int param = 0;
        const auto call = [&param](const char* function) {
            const std::string first = std::to_string(++param), second = std::to_string(++param);
            return std::string(function) + "($" + first + "::int4,$" + second + "::int4)";
        };
        for (std::size_t i = 0; i < locks; ++i)
            sql += (sql.empty() ? "SELECT " : ",") + call("pg_try_advisory_lock");
        for (std::size_t i = 0; i < releases; ++i)
            sql += "," + call("pg_advisory_unlock");
    }
    return sql;
}

std::vector<TZorvanePgDatabase::TStatement> TZorvanePgDatabase::LocksAndReads(const std::vector<ULONG32>& cids)
{
    // The releases of the loop's class rows ride in the statement of the
    // locks (each is the session's own; in any order they leave the same
    // locks held, a class of both included); other releases go before it.
    std::vector<TStatement> statements;
    std::vector<TLockKey> riding;
    for (const TLockKey& key : unlocksToSend) {
        if (std::get<0>(key) == 2)
            riding.push_back(key);
        else
            statements.push_back(LockStatement(key, false));
    }
    TStatement locks{&LocksSql(cids.size(), riding.size()), {}};
    std::vector<TParam> keys;
    std::vector<TLockKey> lockKeys;
    for (ULONG32 cid : cids) {
        keys.push_back(LongParam(cid));
        lockKeys.push_back(classTable->RowLockKey(cid));
    }
    lockKeys.insert(lockKeys.end(), riding.begin(), riding.end());
    for (const TLockKey& key : lockKeys) {
        locks.params.push_back({std::to_string(std::get<1>(key))});
        locks.params.push_back({std::to_string(std::get<2>(key))});
    }
    statements.push_back(std::move(locks));
    // Each read after the locks, with a snapshot of its own taken under
    // them.
    const bool pair = cids.size() == 2;
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()}) {
        const std::string* sql = pair                        ? &table->PairSql()
                                 : table == classTable.get() ? &table->KeySql()
                                                             : &table->ClassSql();
        statements.push_back({sql, keys});
    }
    return statements;
}

void TZorvanePgDatabase::ReadAheadClasses(const std::vector<ULONG32>& cids)
{
    upcoming = cids;
    // Only between classes of a loop that holds no class row nor a
    // transaction, for classes this handle neither holds nor has asked for.
    if (takenAhead.size() >= 2 || !IsOpen() || conn == nullptr || txDepth > 0 || writingHeld || classTable->IsLocked())
        return;
    std::vector<ULONG32> wanted;
    for (ULONG32 cid : cids) {
        const bool asked = std::any_of(
            takenAhead.begin(), takenAhead.end(), [cid](const auto& ahead) { return ahead->Waiting(cid) >= 0; });
        if (!asked && lockRefs.count(classTable->RowLockKey(cid)) == 0 &&
            std::find(wanted.begin(), wanted.end(), cid) == wanted.end())
            wanted.push_back(cid);
    }
    // Two classes an exchange; a class alone only where the loop's list
    // ends (else it goes with the class after it, named next time).
    if (wanted.size() > 2)
        wanted.resize(2);
    if (wanted.empty() || (wanted.size() == 1 && cids.size() == kReadAheadClasses))
        return;
    // Prepared before the releases join them: a first preparation sends the
    // releases on their own.
    ESP quiet;
    std::vector<TStatement> statements;
    for (std::size_t before = unlocksToSend.size() + 1; before != unlocksToSend.size();) {
        before = unlocksToSend.size();
        statements = LocksAndReads(wanted);
        if (PreparedAll(quiet, statements).empty())
            return;
    }
    const std::vector<const std::string*> names = PreparedAll(quiet, statements);
    if (names.empty() || !PQenterPipelineMode(conn))
        return;
    // The releases go with this exchange; whatever becomes of it, they are
    // not sent again.
    const std::size_t unlocks = statements.size() - 5;
    unlocksToSend.clear();
    auto ahead = std::make_unique<TTakenAhead>();
    ahead->cids = wanted;
    ahead->got.assign(wanted.size(), 0);
    ahead->served.assign(wanted.size(), 0);
    ahead->unlocks = unlocks;
    ahead->sent = SendAll(names, statements);
    takenAhead.push_back(std::move(ahead));
}

void TZorvanePgDatabase::ReceiveAhead(const TTakenAhead* upTo)
{
    // The answers come in the order the exchanges went out.
    for (auto& entry : takenAhead) {
        TTakenAhead& ahead = *entry;
        if (!ahead.answered) {
            ahead.answered = true;
            // The pipeline stays while a later exchange is out (leaving it
            // fails then).
            ReceiveAll(ahead.failure, ahead.sent, ahead.results);
            for (std::size_t i = 0; i < ahead.cids.size(); ++i)
                ahead.got[i] =
                    ahead.results.size() > ahead.unlocks && Got(*ahead.results[ahead.unlocks], static_cast<int>(i));
        }
        if (&ahead == upTo)
            return;
    }
}

void TZorvanePgDatabase::LetGoOfAhead(const std::function<bool(const TTakenAhead&)>& keep)
{
    if (takenAhead.empty())
        return;
    // A release can only be sent for a lock whose answer is known.
    ReceiveAhead(takenAhead.back().get());
    std::vector<std::unique_ptr<TTakenAhead>> kept;
    for (auto& ahead : takenAhead) {
        if (keep && keep(*ahead)) {
            kept.push_back(std::move(ahead));
            continue;
        }
        for (std::size_t i = 0; i < ahead->cids.size(); ++i)
            if (ahead->got[i] && !ahead->served[i])
                unlocksToSend.push_back(classTable->RowLockKey(ahead->cids[i]));
    }
    takenAhead.swap(kept);
}

int TZorvanePgDatabase::QuiesceNow()
{
    if (!takenAhead.empty())
        ReceiveAhead(takenAhead.back().get());
    ESP quiet;
    return SendUnlocks(quiet);
}

int TZorvanePgDatabase::SendUnlocks(ESP& failer)
{
    if (unlocksToSend.empty())
        return 1;
    std::vector<TStatement> statements;
    for (const TLockKey& key : unlocksToSend)
        statements.push_back(LockStatement(key, false));
    unlocksToSend.clear();
    const std::vector<const std::string*> names = PreparedAll(failer, statements);
    if (names.empty())
        return 0;
    if (!PQenterPipelineMode(conn)) {
        ServerFailure(failer, conn, nullptr);
        return 0;
    }
    std::vector<std::shared_ptr<TResult>> results;
    return ReceiveAll(failer, SendAll(names, statements), results) ? 1 : 0;
}

int TZorvanePgDatabase::ReleaseLoadedClass()
{
    if (txDepth > 0 || conn == nullptr)
        return classTable->UnlockRecord();
    deferUnlocks = true;
    const int ok = classTable->UnlockRecord();
    deferUnlocks = false;
    // What has come of the exchange sent ahead is read now, so the server
    // never waits for room to send the rest.
    if (!takenAhead.empty() && !takenAhead.back()->answered)
        PQconsumeInput(conn);
    return ok;
}

void TZorvanePgDatabase::SettleReadAhead()
{
    if (conn == nullptr) {
        takenAhead.clear();
        unlocksToSend.clear();
        return;
    }
    LetGoOfAhead();
    ESP quiet;
    SendUnlocks(quiet);
}

TZorvanePgDatabase::TReadAhead* TZorvanePgDatabase::ReadAheadOf(ULONG32 cid)
{
    if (readAhead && readAhead->cid == cid && classTable->HoldsLockOn(cid))
        return readAhead.get();
    return nullptr;
}

void TZorvanePgDatabase::AppendTexts(const TResult& result, ULONG32 cid, std::vector<TClassText>& texts)
{
    // Columns cid, iid, dwFlags and the text (the Text table's ClassSql).
    texts.reserve(texts.size() + static_cast<std::size_t>(result.Rows()));
    for (int row : RowsInItemOrder(result, cid))
        texts.push_back(TClassText{result.Long(row, 1), std::string(result.Bytes(row, 3))});
}

int TZorvanePgDatabase::LoadClassLocked(ULONG32 cid)
{
    const TLockKey lock = classTable->RowLockKey(cid);
    // A lock this handle holds already, or a transaction's, takes the path
    // of the single steps.
    const bool steps = !IsOpen() || txDepth > 0 || classTable->IsLocked() || lockRefs.count(lock) != 0;
    // What was sent ahead for this class serves this load, when nothing this
    // handle did since may have changed what it read; what was sent for the
    // classes the loop named last (those it loads after this one) stays for
    // those; the rest is let go of.
    TTakenAhead* use = nullptr;
    for (auto& ahead : takenAhead)
        if (!steps && !ahead->stale && use == nullptr && ahead->Waiting(cid) >= 0)
            use = ahead.get();
    std::vector<ULONG32> soon;
    soon.swap(upcoming);
    const auto stays = [&](const TTakenAhead& ahead) {
        if (steps || ahead.stale)
            return false;
        for (std::size_t i = 0; i < ahead.cids.size(); ++i)
            if (!ahead.served[i] && !(&ahead == use && ahead.cids[i] == cid) &&
                std::find(soon.begin(), soon.end(), ahead.cids[i]) == soon.end())
                return false;
        return true;
    };
    if (!std::all_of(takenAhead.begin(), takenAhead.end(), [&](const auto& ahead) { return stays(*ahead); })) {
        // What is let go of is gone after this.
        if (use != nullptr && !stays(*use))
            use = nullptr;
        LetGoOfAhead(stays);
    }
    if (steps) {
        LetGoOfAhead();
        return TZorvaneDatabase::LoadClassLocked(cid);
    }
    readAhead.reset();
    std::vector<std::shared_ptr<TResult>> results;
    bool got = false;
    if (use != nullptr) {
        ReceiveAhead(use);
        const int at = use->Waiting(cid);
        use->served[static_cast<std::size_t>(at)] = 1;
        got = use->got[static_cast<std::size_t>(at)] != 0;
        ESP failure = use->failure;
        if (!failure.Error())
            results.assign(use->results.begin() + static_cast<std::ptrdiff_t>(use->unlocks), use->results.end());
        if (use->AllServed())
            std::erase_if(takenAhead, [use](const auto& ahead) { return ahead.get() == use; });
        if (failure.Error() || !got) {
            // Nothing more stays taken ahead while the caller waits for
            // the class or reports it.
            LetGoOfAhead();
            if (got)
                unlocksToSend.push_back(lock);
        }
        if (failure.Error())
            return TheFailure(failure);
    } else {
        results = RunAll(*this, LockAndRead(cid));
        if (results.empty() || !Got(*results[0]))
            LetGoOfAhead();
        if (results.empty())
            return 0;
        got = Got(*results[0]);
    }
    if (got)
        lockRefs[lock] = 1;
    const int row = RowOfClass(*results[1], cid);
    const bool there = row >= 0;
    if (!classTable->Arrive(*results[1], row, got && there)) {
        // The row is gone: the lock goes with it.
        if (got) {
            ESP quiet;
            UnlockRow(quiet, lock, false);
        }
        return TheFailure(*classTable);
    }
    if (!got) {
        classTable->Fail(ESP_LOCKING_VIOLATION);
        return TheFailure(*classTable);
    }
    auto ahead = std::make_unique<TReadAhead>();
    ahead->cid = cid;
    dataTable->AppendRows(*results[2], cid, ahead->data);
    memberTable->AppendRows(*results[3], cid, ahead->members);
    AppendTexts(*results[4], cid, ahead->texts);
    readAhead = std::move(ahead);
    return 1;
}

int TZorvanePgDatabase::FindClassNames(const std::vector<ULONG32>& ids, std::vector<std::string>& names)
{
    names.clear();
    if (ids.empty())
        return 1;
    std::string array = "{";
    for (ULONG32 cid : ids)
        array += (array.size() > 1 ? "," : "") + std::to_string(cid);
    array += "}";
    auto result = Run(*this, "SELECT \"cid\",\"szName\" FROM \"Class\" WHERE \"cid\"=ANY($1::int8[])", {{array}});
    if (!result)
        return 0;
    std::map<ULONG32, std::string_view> found;
    for (int row = 0; row < result->Rows(); ++row)
        found.emplace(result->Long(row, 0), result->Bytes(row, 1));
    for (ULONG32 cid : ids)
        if (auto at = found.find(cid); at != found.end())
            names.emplace_back(at->second);
    return 1;
}

int TZorvanePgDatabase::LoadClassData(ULONG32 cid, std::vector<TDataRecord>& rows)
{
    rows.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    if (TReadAhead* ahead = ReadAheadOf(cid); ahead && ahead->haveData) {
        rows.swap(ahead->data);
        ahead->haveData = false;
        return 1;
    }
    auto result = dataTable->ClassRows(cid);
    if (!result)
        return TheFailure(*dataTable);
    dataTable->AppendRows(*result, cid, rows);
    return 1;
}

int TZorvanePgDatabase::LoadClassMemberRows(ULONG32 cid, std::vector<TMemberRecord>& rows)
{
    rows.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    if (TReadAhead* ahead = ReadAheadOf(cid); ahead && ahead->haveMembers) {
        rows.swap(ahead->members);
        ahead->haveMembers = false;
        return 1;
    }
    auto result = memberTable->ClassRows(cid);
    if (!result)
        return TheFailure(*memberTable);
    memberTable->AppendRows(*result, cid, rows);
    return 1;
}

int TZorvanePgDatabase::LoadClassTexts(ULONG32 cid, std::vector<TClassText>& texts)
{
    texts.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    if (TReadAhead* ahead = ReadAheadOf(cid); ahead && ahead->haveTexts) {
        texts.swap(ahead->texts);
        ahead->haveTexts = false;
        return 1;
    }
    auto result = textTable->ClassRows(cid);
    if (!result)
        return TheFailure(*textTable);
    AppendTexts(*result, cid, texts);
    return 1;
}

int TZorvanePgDatabase::CountLockedClasses(LONG32& count)
{
    count = 0;
    const bool opened = openCount == 0;
    if (opened && !Exists())
        return 1;
    if (opened && !Open(0, 1, nullptr))
        return 0;
    auto result = Run(*this,
        "SELECT count(*) FROM pg_locks WHERE locktype='advisory' AND granted AND pid<>pg_backend_pid() AND "
        "database=(SELECT oid FROM pg_database WHERE datname=current_database()) AND objsubid=2 AND "
        "classid::int8=$1::int8",
        {LongParam(static_cast<std::uint32_t>(kClassRowTag))});
    if (result)
        count = static_cast<LONG32>(result->Long(0, 0));
    if (opened)
        Close();
    return result ? 1 : 0;
}

// ---- Transactions

int TZorvanePgDatabase::BeginTrans()
{
    if (!IsOpen())
        return Fail(ESP_DATABASE_ERROR, "[DBERR=3034] not open");
    Writing();
    if (txDepth == 0) {
        if (!ExecPlain(*this, "BEGIN"))
            return 0;
        // Writers one at a time, as on SQLite: what a transaction reads
        // after this no other writer changes until it ends.
        if (!ExecPlain(*this, (std::string("SELECT * FROM ") + WriterLockSubquery() + "w").c_str())) {
            ExecPlain(*this, "ROLLBACK");
            return 0;
        }
    } else if (!ExecPlain(*this, ("SAVEPOINT z" + std::to_string(txDepth)).c_str())) {
        return 0;
    }
    ++txDepth;
    return 1;
}

void TZorvanePgDatabase::EndTransactions()
{
    txDepth = 0;
    readAhead.reset();
    DropHeldRows();
    ForgetLastIds();
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()})
        table->TransactionEnded();
    std::vector<TLockKey> release;
    release.swap(heldToEnd);
    for (const TLockKey& key : release) {
        lockRefs[key] = 1;
        UnlockRow(*this, key, false);
    }
}

int TZorvanePgDatabase::CommitTrans()
{
    if (txDepth == 0)
        return Fail(ESP_DATABASE_ERROR, "[DBERR=3034] no transaction");
    if (txDepth > 1) {
        --txDepth;
        return ExecPlain(*this, ("RELEASE SAVEPOINT z" + std::to_string(txDepth)).c_str());
    }
    // Rows held back that cannot be written undo the transaction.
    const int ok = WriteHeldRows(*this) ? ExecPlain(*this, "COMMIT") : 0;
    if (!ok) {
        ESP quiet;
        ExecPlain(quiet, "ROLLBACK");
    }
    EndTransactions();
    return ok;
}

int TZorvanePgDatabase::Rollback()
{
    if (txDepth == 0)
        return Fail(ESP_DATABASE_ERROR, "[DBERR=3034] no transaction");
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()})
        table->Forget();
    ForgetLastIds();
    if (txDepth > 1) {
        --txDepth;
        const std::string savepoint = "z" + std::to_string(txDepth);
        return ExecPlain(*this, ("ROLLBACK TO SAVEPOINT " + savepoint).c_str()) &&
               ExecPlain(*this, ("RELEASE SAVEPOINT " + savepoint).c_str());
    }
    DropHeldRows();
    const int ok = ExecPlain(*this, "ROLLBACK");
    EndTransactions();
    return ok;
}

// ---- Text items of the Text table

int TZorvanePgDatabase::TxtOpen(LONG32 chunkSize)
{
    return textTable->TxtOpen(chunkSize) ? 1 : TheFailure(*textTable);
}
int TZorvanePgDatabase::TxtClose()
{
    return textTable->TxtClose() ? 1 : TheFailure(*textTable);
}
int TZorvanePgDatabase::TxtLoadChunk(LONG32 index)
{
    return textTable->TxtLoadChunk(index) ? 1 : TheFailure(*textTable);
}
int TZorvanePgDatabase::TxtGetLine(char* buffer, unsigned size)
{
    return textTable->TxtGetLine(buffer, size) ? 1 : TheFailure(*textTable);
}
int TZorvanePgDatabase::TxtAppendChunk(const char* text)
{
    return textTable->TxtAppendChunk(text) ? 1 : TheFailure(*textTable);
}
int TZorvanePgDatabase::TxtAddStream(std::istream& in)
{
    return textTable->TxtAddStream(in) ? 1 : TheFailure(*textTable);
}
LONG32 TZorvanePgDatabase::TxtGetChunkCount()
{
    return textTable->TxtGetChunkCount();
}
const char* TZorvanePgDatabase::TxtGetChunkPtr()
{
    return textTable->TxtGetChunkPtr();
}
LONG32 TZorvanePgDatabase::TxtGetChunkSize()
{
    return textTable->TxtGetChunkSize();
}
