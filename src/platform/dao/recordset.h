// Table-type recordsets of the DAO-like layer over SQLite.
//
// A `CdbRecordset` is a cursor over one table in primary key order (a key of
// one or two Long columns), with the states before the first row (BOF) and
// past the last row (EOF); an empty table is both. The cursor stands on a key:
// rows written by other handles and processes are seen by the next move or
// read, and a row deleted under the cursor reads as no row while moves still
// go on from its key. A move or seek reads the row it finds with it, as DAO
// does, and the read that follows at once is served from that; any other
// call in between (an edit and its lock among them) or a write of the handle
// drops it, so a row read under a lock is always read after the lock.
//
// Editing follows DAO. `Edit` starts an edit of the current row and, with
// pessimistic locking (`SetLockEdits(true)`, the default), takes the row's
// edit lock (platform/dao/rowlocks.h) until the edit ends: 3260 when another
// recordset, handle or process holds it. The lock is no transaction: readers
// and writers of other rows go on. `AddNew` starts a new row. Values set
// during the edit are written by `Update`; a move, a seek, a bookmark,
// `CancelUpdate`, `AddNew`, `Edit` or `Close` ends it without writing. Only
// the columns set are written. `Delete` takes the row's lock for the moment
// of the deletion, so a row held by another is never deleted under it.
//
// Long text (Memo columns) is read in byte ranges (`GetChunk`) and written by
// appending (`AppendChunk`): the first append of an edit replaces the text,
// later ones add to it.
//
// Every failure throws `CdbException`; a recordset whose database was closed
// throws 3420.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dao/database.h"

// Binding types of `GetRowsEx`: a 4-byte integer, and an inline
// zero-terminated byte array (a Text column, `size` bytes with the zero).
enum DAO_BIND_TYPE : int { dbBindI4 = 1, dbBindLPSTRING = 12 };

// One column bound into a row buffer.
struct DAORSETBINDING {
    int index;             // the column's index
    int type;              // DAO_BIND_TYPE
    std::uint32_t offset;  // of the field in the row buffer
    std::uint32_t size;    // of the field in bytes
};

// A column value: none (NULL), a Long or text bytes.
class CdbVariant {
public:
    enum Kind { Null, Long, Text };

    CdbVariant() = default;
    CdbVariant(std::uint32_t value) : kind(Long), number(value) {}
    CdbVariant(std::string bytes) : kind(Text), text(std::move(bytes)) {}
    CdbVariant(const char* bytes) : kind(Text), text(bytes ? bytes : "") {}

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Null; }
    std::uint32_t GetLong() const { return number; }
    const std::string& GetText() const { return text; }
    // Sets the value in place: a text keeps the room of the one before.
    void SetLong(std::uint32_t value)
    {
        kind = Long;
        number = value;
        text.clear();
    }
    void SetText(const char* bytes, std::size_t size)
    {
        kind = Text;
        number = 0;
        text.assign(bytes, size);
    }
    void SetNull()
    {
        kind = Null;
        number = 0;
        text.clear();
    }

private:
    Kind kind = Null;
    std::uint32_t number = 0;
    std::string text;
};

// A row's place: its key.
struct CdbBookmark {
    std::uint32_t key[2] = {0, 0};
    bool valid = false;
};

class CdbRecordset;

namespace dao {
class Connection;
struct RecordsetState;
// A recordset over the table `def` (as read back from the database).
CdbRecordset OpenTable(std::shared_ptr<Connection> connection, const CdbTableDef& def);
}  // namespace dao

// A column of the recordset's current row (or of its edit).
class CdbField {
public:
    CdbField(dao::RecordsetState* state, int index) : state(state), index(index) {}

    const CdbFieldDef& GetDef() const;
    // During an edit a value that was set; else the current row's (3021
    // without one).
    CdbVariant GetValue() const;
    // Only during an edit (3020). A Long column takes a Long, a text column a
    // text; the empty text is stored as NULL; a text longer than a Text
    // column's size throws 3163.
    void SetValue(const CdbVariant& value);
    void SetValue(CdbVariant&& value);

    // Memo columns. The size in bytes of the current row's value.
    std::int64_t FieldSize() const;
    // `length` bytes from `offset` (fewer at the end).
    std::string GetChunk(std::int64_t offset, std::int64_t length) const;
    // The first `length` bytes, with the value's size in bytes, in one read.
    std::string GetHead(std::int64_t length, std::int64_t& size) const;
    // During an edit: the first call replaces the value, later ones append.
    void AppendChunk(const std::string& bytes);

private:
    dao::RecordsetState* state;
    int index;
};

class CdbRecordset {
public:
    CdbRecordset();
    explicit CdbRecordset(std::unique_ptr<dao::RecordsetState> state);
    CdbRecordset(CdbRecordset&& other) noexcept;
    CdbRecordset& operator=(CdbRecordset&& other) noexcept;
    ~CdbRecordset();

    bool IsOpen() const;
    // Ends an edit and forgets the table; harmless when closed.
    void Close();
    const std::string& GetName() const;

    int GetFieldCount() const;
    CdbField GetField(int index) const;

    void SetLockEdits(bool pessimistic);
    bool GetLockEdits() const;
    // With `hold`, a row lock that this recordset releases while a
    // transaction is open stays held against other handles until the
    // outermost transaction ends (see dao::Connection::UnlockRow). For the
    // rows that users lock for a long edit, whose new content must not be
    // taken by another before it is committed.
    void SetHoldLocksInTransaction(bool hold);
    // Says that the rows of this table are only ever written, by any handle,
    // while the writer holds the lock of the row of `table` whose key is the
    // row's first key value (a one-column key). A write without an edit lock
    // inside a transaction then skips its test of the row's lock while this
    // handle holds that guarding row: no other handle can hold the row.
    void SetGuardedBy(const std::string& table);
    // The one index is the primary key; another name throws 3265.
    void SetIndex(const char* name);
    // Whether the recordset's database handle has a transaction open.
    bool InTransaction() const;
    // Whether a row with this key (of the table's key length) is there.
    bool HasKey(std::uint32_t key1, std::uint32_t key2 = 0);
    // For a key of two columns: the largest second key value of the rows
    // whose first key value is `key1`, 0 when there is none.
    std::uint32_t LastSecondKey(std::uint32_t key1);
    // The largest first key value of the table, 0 when it is empty.
    std::uint32_t LastFirstKey();

    // Positions on the first row whose key compares as asked ("=", ">=",
    // ">", "<=", "<"; the last two search downwards) with the given key of
    // `keyCount` values (the table's key length). No such row: `GetNoMatch`
    // and no current row.
    void Seek(const char* comparison, int keyCount, std::uint32_t key1, std::uint32_t key2 = 0);
    bool GetNoMatch() const;

    // 3021 for a move from the end it leads away from (MoveNext past the last
    // row, MovePrevious before the first), for MoveFirst/MoveLast on an empty
    // table and for a move without a current row after a failed seek.
    void MoveFirst();
    void MoveLast(int options = -1);
    void MoveNext();
    void MovePrevious();
    bool GetBOF() const;
    bool GetEOF() const;

    // Reads the current row into `rowBuffer` by the bindings and answers the
    // rows read: 0 without a current row (or when it was deleted), else 1.
    // The cursor does not move; only one row is read at a time. A NULL leaves
    // its field as it was. A text too long for its field is cut to fit.
    long GetRowsEx(void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count, void* varBuffer,
        long varSize, long rows);
    // Reads, in one statement and in key order, every row whose first key
    // column holds `firstKey` into the row buffer (bound as for `GetRowsEx`; a
    // NULL leaves its field as it was), calling `each` after each row until it
    // answers false. The cursor neither moves nor reads; no row is locked.
    // The number of rows read.
    long GetRowsOf(std::uint32_t firstKey, void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count,
        const std::function<bool()>& each);
    // Reads, in one statement and in key order, the value of the Memo column
    // `index` of every row whose first key column holds `firstKey`, handing
    // `each` the row's last key value and the value's bytes until it answers
    // false. The cursor neither moves nor reads; no row is locked. The
    // number of rows read.
    long GetLongValuesOf(
        std::uint32_t firstKey, int index, const std::function<bool(std::uint32_t lastKey, std::string& value)>& each);

    // Starts an edit of the current row: takes its lock (when edits lock),
    // then reads the row under it, which serves the `GetRowsEx` that
    // follows; a row that is gone fails with 3167 and keeps no lock.
    void Edit();
    // Starts an edit of the row with this key (of the table's key length)
    // in one step: the cursor stands on the key, the row's lock is taken
    // (when edits lock), then the row is read under it, which serves the
    // `GetRowsEx` that follows, so the row is read once where a seek and an
    // `Edit` read it twice. Answers false, with `GetNoMatch`, no current row
    // and no lock, when the row is not there; 3260 when another holds it
    // (the cursor then stands on the key, without an edit).
    bool SeekEdit(int keyCount, std::uint32_t key1, std::uint32_t key2 = 0);
    // Starts an edit of the row with this key (of the table's key length)
    // and makes it the current row, without reading the row and without
    // taking its lock: for a writer that overwrites a row it knows by its
    // key. The `Update` that ends the edit makes sure that no other user
    // holds the row (3260) and that it is there (3167, and then no current
    // row, as after a seek that finds nothing).
    void EditKey(int keyCount, std::uint32_t key1, std::uint32_t key2 = 0);
    // Takes the edit lock of a row that is not there yet, as `Edit` takes a
    // row's: for a writer that adds the row later inside the open
    // transaction (no other handle sees the table before it ends). The
    // cursor stands on the key, the edit holds its lock until it ends; the
    // insert of the row (`AddFrom`) ends it. 3260 when another holds the
    // key's lock, and then no edit and no lock. Inside a transaction the key
    // is held as dao::Connection::LockNewRow holds it (no row has it, the
    // caller has made sure).
    void LockKey(int keyCount, std::uint32_t key1, std::uint32_t key2 = 0);
    void AddNew();
    // During an edit: sets the bound columns from a row buffer (bound as for
    // `GetRowsEx`), each as `CdbField::SetValue` would set it: a Long column
    // from its 4 bytes, a text column from its bytes up to the first NUL
    // within the field (an empty text as NULL). Bindings of other types are
    // passed over.
    void SetFieldsFrom(const void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count);
    // Writes the edit (`type` and `force` are accepted as DAO has them).
    void Update(int type = 1, bool force = false);
    // Adds a row from a row buffer in one step, as `AddNew`, `SetFieldsFrom`
    // and `Update` in turn would, and makes it the current row. The bound
    // values go straight from the buffer into the statement, which is
    // prepared once for a binding list and kept while the next add comes
    // with the same one: for a writer that adds many rows of one table. An
    // empty binding list is refused.
    void AddFrom(const void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count);
    // The same with the Memo column `memoIndex` (not among the bindings) set
    // to `memo`, as `AppendChunk` would set it (an empty text as no value).
    void AddFrom(const void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count, int memoIndex,
        std::string_view memo);
    void CancelUpdate();
    // 0 no edit, 1 editing the current row, 2 adding a row.
    int GetEditMode() const;
    void Delete();

    CdbBookmark GetBookmark() const;
    void SetBookmark(const CdbBookmark& bookmark);
    // The row written last by `Update`.
    CdbBookmark GetLastModified() const;

private:
    dao::RecordsetState& State() const;

    std::unique_ptr<dao::RecordsetState> state;
};
