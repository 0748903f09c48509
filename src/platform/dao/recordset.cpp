#include "platform/dao/recordset.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/dao/connection.h"
#include "platform/dao/daoerror.h"
#include "platform/textcopy.h"

namespace dao {

struct Key {
    std::uint32_t value[2] = {0, 0};
    bool operator==(const Key& other) const { return value[0] == other.value[0] && value[1] == other.value[1]; }
    bool operator<(const Key& other) const
    {
        return value[0] != other.value[0] ? value[0] < other.value[0] : value[1] < other.value[1];
    }
};

// A column of a statement's row, taken as its value once: each
// sqlite3_column_ call looks the column up and checks the statement again,
// and a row read asks for a column's type and then its bytes. The value is
// read at once by the connection's one thread, as SQLite allows.
struct ColumnValue {
    ColumnValue(const Statement& stmt, int column) : value(sqlite3_column_value(stmt.Get(), column)) {}
    bool IsNull() const { return sqlite3_value_type(value) == SQLITE_NULL; }
    // The same 32 bits as `Statement::ColumnLong` reads.
    std::uint32_t Long() const { return static_cast<std::uint32_t>(sqlite3_value_int64(value)); }
    // The bytes as stored (any type read as its text).
    std::string_view Bytes() const
    {
        const unsigned char* text = sqlite3_value_text(value);
        if (text == nullptr)
            return "";
        return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_value_bytes(value))};
    }
    sqlite3_value* value;
};

struct RecordsetState {
    enum Position { BeforeFirst, OnRow, AfterLast, NoCurrent };
    enum EditMode { NoEdit = 0, Editing = 1, Adding = 2 };

    std::shared_ptr<Connection> connection;
    CdbTableDef def;
    std::vector<int> keyFields;  // column indexes of the key, in key order

    // Statement texts over the key, made once.
    std::string keyList;                // "cid","iid"
    std::string keyTuple;               // ("cid","iid") or "cid"
    std::string paramTuple;             // (?1,?2) or ?1
    std::string keyEquals;              // "cid"=?1 AND "iid"=?2
    std::string ascending, descending;  // ORDER BY lists
    // The statements of the moves, seeks and row checks, made once; those of
    // reads and writes by the columns they name.
    std::string sqlFirst, sqlLast, sqlNext, sqlPrevious, sqlAny, sqlExists, sqlDelete;
    // The rows after a key in key order, stepped as a live scan (NextKey).
    std::string sqlScan;
    Key scanAt;
    sqlite3_int64 scanChanges = 0;
    std::map<std::string, std::string> sqlSeek;
    std::map<std::vector<int>, std::string> sqlRead;
    std::map<std::vector<int>, std::string> sqlRowsOf;
    std::map<std::pair<int, int>, std::string> sqlLong;
    std::map<std::pair<int, std::vector<int>>, std::string> sqlWrite;

    Position position = BeforeFirst;
    Key key;
    bool noMatch = false;
    bool lockEdits = true;
    bool holdLocksInTransaction = false;

    EditMode editMode = NoEdit;
    Key editKey;
    bool editLocked = false;
    std::vector<CdbVariant> buffer;
    std::vector<bool> dirty;
    std::vector<bool> appended;

    CdbBookmark lastModified;
    // The connection's change count right after the write of `lastModified`.
    sqlite3_int64 lastModifiedChanges = -1;
    // The edit was started by its key alone (`EditKey`): nothing says the
    // row is there until the write finds it.
    bool editByKey = false;

    // The row that the last move or seek found, read by the same statement
    // (as DAO reads a row when it moves onto it): it serves the read that
    // follows at once, and only that one. Any other call of the recordset
    // drops it, and so does a write of the connection; so a row is never
    // served from before a lock was taken or a write was made.
    std::vector<int> rowColumns;  // the columns the moves read after the key
    std::vector<CdbVariant> row;
    bool rowCached = false;
    sqlite3_int64 rowChanges = 0;
    void DropRow() { rowCached = false; }

    Connection& Conn() const
    {
        connection->Handle();
        return *connection;
    }
    int KeyCount() const { return static_cast<int>(keyFields.size()); }
    const std::string& Table() const { return def.GetName(); }
    std::string From() const { return " FROM " + Quote(Table()); }
    std::int64_t LockOffset(const Key& k) const { return CdbLockFile::RowOffset(Table(), k.value[0], k.value[1]); }

    void BindKey(Statement& stmt, const Key& k) const
    {
        for (int i = 0; i < KeyCount(); ++i)
            stmt.Bind(i + 1, k.value[i]);
    }
    Key ReadKey(const Statement& stmt) const
    {
        Key k;
        for (int i = 0; i < KeyCount(); ++i)
            k.value[i] = stmt.ColumnLong(i);
        return k;
    }

    // The first key of a query over the key, if any.
    bool FirstKey(const std::string& sql, const Key* bound, Key& found)
    {
        DropRow();
        Statement stmt(Conn(), sql);
        if (bound)
            BindKey(stmt, *bound);
        return TakeRow(stmt, found);
    }
    // The key after the current one, for `MoveNext`. While the handle reads
    // one state of the file, the query goes on as the connection's live scan
    // and the next move steps it where it stands, unless the handle wrote
    // since.
    bool NextKey(Key& found)
    {
        DropRow();
        Connection& conn = Conn();
        if (!conn.ReadsOneState())
            return FirstKey(sqlNext, &key, found);
        const sqlite3_int64 changes = sqlite3_total_changes64(conn.Handle());
        const bool goesOn = conn.ScanIsLive(this) && scanAt == key && changes == scanChanges;
        if (!goesOn)
            conn.BeginScan(this, sqlScan);
        Statement stmt(conn);
        if (!goesOn)
            BindKey(stmt, key);
        bool any = false;
        try {
            any = TakeRow(stmt, found);
        } catch (...) {
            conn.EndScan();
            throw;
        }
        if (!any) {
            conn.EndScan();
            return false;
        }
        scanAt = found;
        scanChanges = changes;
        return true;
    }
    // Steps a query over the key with the row columns after the key, and
    // keeps the row it found for the read that follows.
    bool TakeRow(Statement& stmt, Key& found)
    {
        if (!stmt.Step())
            return false;
        found = ReadKey(stmt);
        // The values of the row before keep their room.
        if (row.size() != def.Fields().size())
            row.assign(def.Fields().size(), CdbVariant());
        else
            for (CdbVariant& value : row)
                value.SetNull();
        for (std::size_t i = 0; i < rowColumns.size(); ++i) {
            const ColumnValue value(stmt, KeyCount() + static_cast<int>(i));
            if (value.IsNull())
                continue;
            std::size_t field = static_cast<std::size_t>(rowColumns[i]);
            if (def.Fields()[field].type == dbLong) {
                row[field].SetLong(value.Long());
            } else {
                const std::string_view bytes = value.Bytes();
                row[field].SetText(bytes.data(), bytes.size());
            }
        }
        rowCached = true;
        rowChanges = sqlite3_total_changes64(connection->Handle());
        return true;
    }
    // The row found by the last move, when it may serve a read of `columns`.
    bool RowServes(const std::vector<int>& columns) const
    {
        if (!rowCached || position != OnRow || sqlite3_total_changes64(connection->Handle()) != rowChanges)
            return false;
        for (int c : columns) {
            if (def.Fields()[static_cast<std::size_t>(c)].type == dbMemo)
                return false;
        }
        return true;
    }
    bool IsEmpty()
    {
        Statement stmt(Conn(), sqlAny);
        return !stmt.Step();
    }
    // Inside a transaction no other handle writes: the row this handle
    // wrote last, with no write of the handle since, is there.
    bool JustWritten(const Key& k) const
    {
        return connection->TransactionDepth() > 0 && lastModified.valid && k.value[0] == lastModified.key[0] &&
               k.value[1] == lastModified.key[1] &&
               sqlite3_total_changes64(connection->Handle()) == lastModifiedChanges;
    }
    bool RowExists(const Key& k)
    {
        Statement stmt(Conn(), sqlExists);
        BindKey(stmt, k);
        return stmt.Step();
    }
    // The statements that read a long value of a row by its key: its byte
    // length (`Size`), the bytes from one offset (counted from 1) of one
    // length bound after the key (`Range`), or its byte length and its first
    // bytes up to a length bound after the key (`Head`); or the last key
    // value and the long value of every row with one value of the first key
    // column, in key order (`OfFirstKey`).
    enum LongRead { Size, Range, Head, OfFirstKey };
    const std::string& LongValueSql(int column, LongRead read);

    // Ends an edit without writing; the row lock is kept when `keepLock`.
    void EndEdit(bool keepLock = false)
    {
        if (editMode == Editing && editLocked && !keepLock)
            connection->UnlockRow(this, LockOffset(editKey), holdLocksInTransaction);
        editMode = NoEdit;
        editLocked = false;
        editByKey = false;
    }
    // Takes the lock of the row under the cursor (unless edits do not lock
    // or `sameRow` says the edit holds it already), then reads the row under
    // it and starts its edit. False, with no lock kept, when the row is gone.
    bool LockAndRead(bool sameRow);
    // Releases the lock of a row taken for one step when the step leaves
    // early (by a failure or an exception), unless `on` was cleared.
    struct RowLockRelease {
        RecordsetState& s;
        const Key& row;
        bool on;
        ~RowLockRelease()
        {
            if (on)
                s.connection->UnlockRow(&s, s.LockOffset(row), s.holdLocksInTransaction);
        }
    };
    // Makes the row of this key (of `keyCount` values, the table's key
    // length) current, without reading it; any edit ends.
    void GoToKey(int keyCount, std::uint32_t key1, std::uint32_t key2);
    void StartEdit(EditMode mode)
    {
        editMode = mode;
        std::size_t n = def.Fields().size();
        // The values of the edit before keep their room: the edits of a run
        // set texts of much the same lengths.
        if (buffer.size() != n)
            buffer.assign(n, CdbVariant());
        else
            for (CdbVariant& value : buffer)
                value.SetNull();
        dirty.assign(n, false);
        appended.assign(n, false);
    }
    // Checks a value for a column as `CdbField::SetValue` does; true when it
    // is a text to store as NULL.
    bool CheckValue(const CdbFieldDef& field, CdbVariant::Kind kind, std::size_t textSize) const
    {
        if (editMode == NoEdit)
            Throw(DAOERR_UPDATE_WITHOUT_EDIT);
        if (field.type == dbLong) {
            if (kind == CdbVariant::Text)
                Throw(DAOERR_TYPE_CONVERSION, field.name);
            return false;
        }
        if (kind == CdbVariant::Long)
            Throw(DAOERR_TYPE_CONVERSION, field.name);
        if (field.type == dbText && field.size >= 0 && textSize > static_cast<std::size_t>(field.size))
            Throw(DAOERR_FIELD_TOO_SMALL, field.name);
        return kind == CdbVariant::Text && textSize == 0;
    }

    const CdbFieldDef& Field(int index) const
    {
        if (index < 0 || index >= static_cast<int>(def.Fields().size()))
            Throw(DAOERR_ITEM_NOT_FOUND, std::to_string(index));
        return def.Fields()[static_cast<std::size_t>(index)];
    }
    void RequireRow() const
    {
        if (position != OnRow)
            Throw(DAOERR_NO_CURRENT_RECORD);
    }

    // The statement that reads these columns of a row by its key.
    // "SELECT <the columns> FROM <the table>".
    std::string SelectFrom(const std::vector<int>& columns) const;
    const std::string& ReadSql(const std::vector<int>& columns);
    // The statement that reads these columns of every row with one value of
    // the first key column, in key order.
    const std::string& RowsOfSql(const std::vector<int>& columns);
    // The columns of valid bindings into a row buffer of `rowSize` bytes.
    std::vector<int> BoundColumns(const DAORSETBINDING* bindings, long count, long rowSize);

    // The steps of `CdbRecordset::Update`.
    // The columns set during the edit, into `columns`.
    void DirtyColumns(std::vector<int>& columns) const;
    bool KeptKeyColumn(int column) const;
    // The key of the row the update writes: the edited row's, with the key
    // values set during the edit.
    Key WrittenKey() const;
    // Binds the values of these columns to the first parameters; the number
    // of the next parameter.
    int BindValues(Statement& stmt, const std::vector<int>& columns) const;
    // Writes the columns of the edited row (locked for the write when the
    // edit holds no lock of its own); the current row follows a new key.
    void WriteEdited(Connection& conn, const std::vector<int>& columns, const Key& written);
    bool GuardWrite(Connection& conn, const Key& row);
    // The table whose row (first key value, 0) guards this table's rows
    // (SetGuardedBy); empty when none does.
    std::string guardTable;
    // The statement that adds a row with these columns, or updates them in a
    // row by its key (the key's parameters after the values').
    const std::string& WriteSql(EditMode mode, const std::vector<int>& columns);
    // The prepared statement of `WriteSql`. The rows of a run are written
    // one after another with the same columns set: the statement of the
    // last write is taken again without its text being looked up. The
    // connection keeps its statements until it closes, and a closed
    // connection ends every use of the recordset.
    sqlite3_stmt* WriteStatement(EditMode mode, const std::vector<int>& columns);
    // The insert of `CdbRecordset::AddFrom`, for the binding list it was
    // made for; which bindings it binds, and those whose text may be longer
    // than its column.
    struct DirectAdd {
        std::vector<DAORSETBINDING> given;  // the binding list as given
        long rowSize = 0;
        int memo = -1;  // the Memo column bound after the list, if any
        // The statement is this recordset's own (no other write binds it),
        // so a parameter keeps its value from one add to the next.
        sqlite3_stmt* stmt = nullptr;
        // One bound column: where its bytes are, and the value its
        // parameter holds from the add before (`Unknown` until bound, and
        // again after the bindings were cleared): a Long or a NULL that
        // stays as it was is not bound again. A text is bound every time,
        // since the statement holds its bytes where the caller keeps them.
        struct Param {
            enum Bound : std::uint8_t { Unknown, Number, None, Bytes };
            std::uint32_t offset = 0;
            std::uint32_t room = 0;   // the most text bytes of the field
            std::int32_t limit = -1;  // the column's size, when a text may pass it
            bool isLong = false;
            Bound bound = Unknown;
            std::uint32_t number = 0;
        };
        std::vector<Param> params;
        int keyBinding[2] = {-1, -1};  // the bindings of the key columns
        std::vector<int> columns;      // the column of each parameter
        Param::Bound memoBound = Param::Unknown;
        // Every parameter is bound again by the next add: the bindings were
        // cleared.
        void Forget()
        {
            for (Param& p : params)
                p.bound = Param::Unknown;
            memoBound = Param::Unknown;
        }
    } directAdd;
    void PrepareDirectAdd(const DAORSETBINDING* bindings, long count, long rowSize, int memo);
    std::vector<int> writeColumns;  // the columns of the update under way
    EditMode lastWriteMode = NoEdit;
    std::vector<int> lastWriteColumns;
    sqlite3_stmt* lastWriteStatement = nullptr;
};

namespace {

// Copies a value into its field of a row buffer; no value leaves the field
// as it was, a text too long for it is cut to fit.
void PutField(char* row, const DAORSETBINDING& b, const CdbVariant& value)
{
    if (value.GetKind() == CdbVariant::Long) {
        std::uint32_t number = value.GetLong();
        std::memcpy(row + b.offset, &number, sizeof number);
    } else if (value.GetKind() == CdbVariant::Text) {
        const std::string& bytes = value.GetText();
        SceCopyCut(row + b.offset, static_cast<int>(b.size), bytes.data(), bytes.size());
    }
}

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            text += separator;
        text += parts[i];
    }
    return text;
}

// The key a move found, when it lies past `from` in the direction of the
// move. A damaged file can answer a row that does not (a leaf page whose
// cell count is wrong): taken as the next row, it would make a scan go
// round for ever, so the move fails with the file named instead.
Key Advanced(const RecordsetState& s, const Key& from, const Key& found, bool forward)
{
    if (forward ? from < found : found < from)
        return found;
    Throw(DAOERR_DATABASE_DAMAGED, "'" + s.connection->Name() + "', table '" + s.Table() + "'");
}

}  // namespace

std::string RecordsetState::SelectFrom(const std::vector<int>& columns) const
{
    std::vector<std::string> names;
    for (int c : columns)
        names.push_back(Quote(Field(c).name));
    return "SELECT " + Join(names, ",") + From();
}

const std::string& RecordsetState::ReadSql(const std::vector<int>& columns)
{
    std::string& sql = sqlRead[columns];
    if (sql.empty())
        sql = SelectFrom(columns) + " WHERE " + keyEquals;
    return sql;
}

const std::string& RecordsetState::RowsOfSql(const std::vector<int>& columns)
{
    std::string& sql = sqlRowsOf[columns];
    if (sql.empty())
        sql = SelectFrom(columns) + " WHERE " + Quote(Field(keyFields[0]).name) + "=?1 ORDER BY " + keyList;
    return sql;
}

std::vector<int> RecordsetState::BoundColumns(const DAORSETBINDING* bindings, long count, long rowSize)
{
    if (count <= 0 || !bindings)
        Throw(DAOERR_INVALID_ARGUMENT);
    std::vector<int> columns;
    for (long i = 0; i < count; ++i) {
        const DAORSETBINDING& b = bindings[i];
        bool fits = static_cast<std::uint64_t>(b.offset) + b.size <= static_cast<std::uint64_t>(rowSize);
        bool isLong = Field(b.index).type == dbLong;
        bool typeOk =
            (b.type == dbBindI4 && b.size == 4 && isLong) || (b.type == dbBindLPSTRING && b.size > 0 && !isLong);
        if (!fits || !typeOk)
            Throw(DAOERR_INVALID_ARGUMENT);
        columns.push_back(b.index);
    }
    return columns;
}

// Puts the columns of a statement's row, in binding order, into the row
// buffer; a NULL leaves its field as it was.
static void PutRow(const Statement& stmt, char* row, const DAORSETBINDING* bindings, long count)
{
    // The bytes go from the column into the field with no copy between:
    // every row of a class read passes here.
    for (long i = 0; i < count; ++i) {
        const ColumnValue value(stmt, static_cast<int>(i));
        if (value.IsNull())
            continue;
        const DAORSETBINDING& b = bindings[i];
        if (b.type == dbBindI4) {
            const std::uint32_t number = value.Long();
            std::memcpy(row + b.offset, &number, sizeof number);
        } else {
            const std::string_view bytes = value.Bytes();
            SceCopyCut(row + b.offset, static_cast<int>(b.size), bytes.data(), bytes.size());
        }
    }
}

const std::string& RecordsetState::WriteSql(EditMode mode, const std::vector<int>& columns)
{
    std::string& sql = sqlWrite[{mode, columns}];
    if (!sql.empty())
        return sql;
    std::vector<std::string> names, params;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names.push_back(Quote(Field(columns[i]).name));
        params.push_back("?" + std::to_string(i + 1));
    }
    if (mode == Adding) {
        sql = "INSERT INTO " + Quote(Table());
        sql += columns.empty() ? " DEFAULT VALUES" : " (" + Join(names, ",") + ") VALUES (" + Join(params, ",") + ")";
        return sql;
    }
    std::vector<std::string> sets, where;
    for (std::size_t i = 0; i < names.size(); ++i)
        sets.push_back(names[i] + "=" + params[i]);
    for (int i = 0; i < KeyCount(); ++i) {
        where.push_back(Quote(Field(keyFields[static_cast<std::size_t>(i)]).name) + "=?" +
                        std::to_string(columns.size() + static_cast<std::size_t>(i) + 1));
    }
    sql = "UPDATE " + Quote(Table()) + " SET " + Join(sets, ",") + " WHERE " + Join(where, " AND ");
    return sql;
}

sqlite3_stmt* RecordsetState::WriteStatement(EditMode mode, const std::vector<int>& columns)
{
    if (lastWriteStatement == nullptr || mode != lastWriteMode || columns != lastWriteColumns) {
        lastWriteStatement = nullptr;
        sqlite3_stmt* stmt = Conn().Prepare(WriteSql(mode, columns));
        lastWriteMode = mode;
        lastWriteColumns = columns;
        lastWriteStatement = stmt;
    }
    return lastWriteStatement;
}

void RecordsetState::DirtyColumns(std::vector<int>& columns) const
{
    columns.clear();
    for (std::size_t i = 0; i < dirty.size(); ++i) {
        if (dirty[i] && !KeptKeyColumn(static_cast<int>(i)))
            columns.push_back(static_cast<int>(i));
    }
}

bool RecordsetState::KeptKeyColumn(int column) const
{
    // A key column set to the value it has in the edited row is left out of
    // the update: setting a key column makes the engine rewrite the key's
    // index entry, which writing the same value again would cost for
    // nothing.
    if (editMode != Editing)
        return false;
    const CdbVariant& v = buffer[static_cast<std::size_t>(column)];
    for (int i = 0; i < KeyCount(); ++i) {
        if (keyFields[static_cast<std::size_t>(i)] == column)
            return v.GetKind() == CdbVariant::Long && v.GetLong() == editKey.value[i];
    }
    return false;
}

Key RecordsetState::WrittenKey() const
{
    Key written = editMode == Editing ? editKey : Key();
    for (int i = 0; i < KeyCount(); ++i) {
        const CdbVariant& v = buffer[static_cast<std::size_t>(keyFields[static_cast<std::size_t>(i)])];
        if (dirty[static_cast<std::size_t>(keyFields[static_cast<std::size_t>(i)])] && v.GetKind() == CdbVariant::Long)
            written.value[i] = v.GetLong();
    }
    return written;
}

int RecordsetState::BindValues(Statement& stmt, const std::vector<int>& columns) const
{
    int n = 1;
    for (int c : columns) {
        const CdbVariant& v = buffer[static_cast<std::size_t>(c)];
        if (v.GetKind() == CdbVariant::Long)
            stmt.Bind(n, v.GetLong());
        else if (v.GetKind() == CdbVariant::Text)
            stmt.BindKeptText(n, v.GetText());
        else
            stmt.BindNull(n);
        ++n;
    }
    return n;
}

// A row written without an edit lock of its own must not be under another's
// edit: it is locked for the write, and true says so. Inside a transaction the
// handle holds the database's write lock and no other handle sees the write
// before the commit, so asking whether another holds the row is enough: who
// takes the row after the question reads it as it was before the
// transaction, just as after a lock taken and released at once. When the
// handle holds the row that guards this one, no other handle may hold this
// one (see SetGuardedBy), and not even the question is needed. Rows that
// stay locked until the transaction ends take the lock.
bool RecordsetState::GuardWrite(Connection& conn, const Key& row)
{
    const std::int64_t offset = LockOffset(row);
    if (conn.TransactionDepth() > 0 && !holdLocksInTransaction) {
        const bool guarded =
            !guardTable.empty() && conn.HoldsRowAtAll(CdbLockFile::RowOffset(guardTable, row.value[0], 0));
        if (!guarded)
            conn.CheckRowFree(this, offset);
        return false;
    }
    conn.LockRow(this, offset);
    return true;
}

void RecordsetState::WriteEdited(Connection& conn, const std::vector<int>& columns, const Key& written)
{
    bool lockedHere = !editLocked && GuardWrite(conn, editKey);
    RowLockRelease release{*this, editKey, lockedHere};
    if (!columns.empty()) {
        Statement stmt(conn, WriteStatement(Editing, columns));
        int n = BindValues(stmt, columns);
        for (int i = 0; i < KeyCount(); ++i)
            stmt.Bind(n + i, editKey.value[i]);
        stmt.Step(Table());
        if (sqlite3_changes(conn.Handle()) == 0) {
            // A row sought by its key alone was never found: as after a
            // seek that finds nothing, there is no current row.
            if (editByKey) {
                position = NoCurrent;
                noMatch = true;
            }
            EndEdit();
            Throw(DAOERR_RECORD_DELETED);
        }
    } else if (!RowExists(editKey)) {
        EndEdit();
        Throw(DAOERR_RECORD_DELETED);
    }
    if (position == OnRow && key == editKey)
        key = written;
}

CdbRecordset OpenTable(std::shared_ptr<Connection> connection, const CdbTableDef& def)
{
    auto state = std::make_unique<RecordsetState>();
    state->connection = std::move(connection);
    state->def = def;
    if (def.Indexes().size() != 1)
        Throw(DAOERR_NOT_SUPPORTED);
    std::vector<std::string> keys, params, equals, asc, desc;
    for (const std::string& column : def.Indexes()[0].Fields()) {
        int index = -1;
        for (std::size_t i = 0; i < def.Fields().size(); ++i) {
            if (def.Fields()[i].name == column)
                index = static_cast<int>(i);
        }
        if (index < 0 || def.Fields()[static_cast<std::size_t>(index)].type != dbLong)
            Throw(DAOERR_NOT_SUPPORTED);
        state->keyFields.push_back(index);
        std::string n = std::to_string(keys.size() + 1);
        keys.push_back(Quote(column));
        params.push_back("?" + n);
        equals.push_back(Quote(column) + "=?" + n);
        asc.push_back(Quote(column));
        desc.push_back(Quote(column) + " DESC");
    }
    if (keys.empty() || keys.size() > 2)
        Throw(DAOERR_NOT_SUPPORTED);
    state->keyList = Join(keys, ",");
    state->keyTuple = keys.size() == 1 ? keys[0] : "(" + state->keyList + ")";
    state->paramTuple = keys.size() == 1 ? params[0] : "(" + Join(params, ",") + ")";
    state->keyEquals = Join(equals, " AND ");
    state->ascending = " ORDER BY " + Join(asc, ",") + " LIMIT 1";
    state->descending = " ORDER BY " + Join(desc, ",") + " LIMIT 1";
    RecordsetState& st = *state;
    // Moves and seeks read the row they find with its key: every column but
    // the long texts.
    std::string keysFrom = "SELECT " + st.keyList;
    for (std::size_t i = 0; i < def.Fields().size(); ++i) {
        if (def.Fields()[i].type != dbMemo) {
            st.rowColumns.push_back(static_cast<int>(i));
            keysFrom += "," + Quote(def.Fields()[i].name);
        }
    }
    keysFrom += st.From();
    st.sqlFirst = keysFrom + st.ascending;
    st.sqlLast = keysFrom + st.descending;
    st.sqlNext = keysFrom + " WHERE " + st.keyTuple + ">" + st.paramTuple + st.ascending;
    st.sqlScan = keysFrom + " WHERE " + st.keyTuple + ">" + st.paramTuple + " ORDER BY " + st.keyList;
    st.sqlPrevious = keysFrom + " WHERE " + st.keyTuple + "<" + st.paramTuple + st.descending;
    st.sqlAny = "SELECT 1" + st.From() + " LIMIT 1";
    st.sqlExists = "SELECT 1" + st.From() + " WHERE " + st.keyEquals;
    st.sqlDelete = "DELETE" + st.From() + " WHERE " + st.keyEquals;
    st.sqlSeek["="] = keysFrom + " WHERE " + st.keyEquals;
    for (const char* op : {">=", ">", "<=", "<"})
        st.sqlSeek[op] =
            keysFrom + " WHERE " + st.keyTuple + op + st.paramTuple + (op[0] == '<' ? st.descending : st.ascending);

    CdbRecordset recordset(std::move(state));
    if (!recordset.GetEOF())
        recordset.MoveFirst();
    return recordset;
}

}  // namespace dao

using dao::RecordsetState;

// ---- CdbRecordset

CdbRecordset::CdbRecordset() = default;
CdbRecordset::CdbRecordset(std::unique_ptr<RecordsetState> state) : state(std::move(state)) {}
CdbRecordset::CdbRecordset(CdbRecordset&& other) noexcept = default;

CdbRecordset& CdbRecordset::operator=(CdbRecordset&& other) noexcept
{
    if (this != &other) {
        Close();
        state = std::move(other.state);
    }
    return *this;
}

CdbRecordset::~CdbRecordset()
{
    Close();
}

RecordsetState& CdbRecordset::State() const
{
    if (!state)
        dao::Throw(DAOERR_OBJECT_CLOSED);
    return *state;
}

bool CdbRecordset::IsOpen() const
{
    return state && state->connection->IsOpen();
}

void CdbRecordset::Close()
{
    if (!state)
        return;
    state->DropRow();
    state->EndEdit();
    if (state->connection->ScanIsLive(state.get()))
        state->connection->EndScan();
    state->connection->FinalizeOwn(state.get());
    state.reset();
}

const std::string& CdbRecordset::GetName() const
{
    return State().Table();
}

int CdbRecordset::GetFieldCount() const
{
    return static_cast<int>(State().def.Fields().size());
}

CdbField CdbRecordset::GetField(int index) const
{
    State().Field(index);
    return CdbField(state.get(), index);
}

void CdbRecordset::SetLockEdits(bool pessimistic)
{
    State().lockEdits = pessimistic;
}

void CdbRecordset::SetHoldLocksInTransaction(bool hold)
{
    State().holdLocksInTransaction = hold;
}

void CdbRecordset::SetGuardedBy(const std::string& table)
{
    State().guardTable = table;
}

bool CdbRecordset::GetLockEdits() const
{
    return State().lockEdits;
}

void CdbRecordset::SetIndex(const char* name)
{
    RecordsetState& s = State();
    s.DropRow();
    s.DropRow();
    if (!name || s.def.Indexes()[0].GetName() != name)
        dao::Throw(DAOERR_ITEM_NOT_FOUND, name ? name : "");
}

void CdbRecordset::Seek(const char* comparison, int keyCount, std::uint32_t key1, std::uint32_t key2)
{
    RecordsetState& s = State();
    auto sql = s.sqlSeek.find(comparison ? comparison : "");
    if (keyCount != s.KeyCount() || sql == s.sqlSeek.end())
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    s.EndEdit();
    dao::Key sought;
    sought.value[0] = key1;
    sought.value[1] = keyCount > 1 ? key2 : 0;
    dao::Key found;
    s.noMatch = !s.FirstKey(sql->second, &sought, found);
    if (s.noMatch) {
        s.position = RecordsetState::NoCurrent;
    } else {
        s.position = RecordsetState::OnRow;
        s.key = found;
    }
}

bool CdbRecordset::GetNoMatch() const
{
    return State().noMatch;
}

bool CdbRecordset::InTransaction() const
{
    return IsOpen() && state->connection->TransactionDepth() > 0;
}

std::uint32_t CdbRecordset::LastSecondKey(std::uint32_t key1)
{
    RecordsetState& s = State();
    if (s.KeyCount() != 2)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    const std::string sql = "SELECT max(" + dao::Quote(s.Field(s.keyFields[1]).name) + ")" + s.From() + " WHERE " +
                            dao::Quote(s.Field(s.keyFields[0]).name) + "=?1";
    dao::Statement stmt(s.Conn(), sql);
    stmt.Bind(1, key1);
    if (!stmt.Step() || stmt.ColumnIsNull(0))
        return 0;
    return stmt.ColumnLong(0);
}

std::uint32_t CdbRecordset::LastFirstKey()
{
    RecordsetState& s = State();
    const std::string sql = "SELECT max(" + dao::Quote(s.Field(s.keyFields[0]).name) + ")" + s.From();
    dao::Statement stmt(s.Conn(), sql);
    if (!stmt.Step() || stmt.ColumnIsNull(0))
        return 0;
    return stmt.ColumnLong(0);
}

bool CdbRecordset::HasKey(std::uint32_t key1, std::uint32_t key2)
{
    RecordsetState& s = State();
    dao::Key k;
    k.value[0] = key1;
    k.value[1] = s.KeyCount() > 1 ? key2 : 0;
    return s.RowExists(k);
}

void CdbRecordset::MoveFirst()
{
    RecordsetState& s = State();
    s.EndEdit();
    dao::Key found;
    if (!s.FirstKey(s.sqlFirst, nullptr, found)) {
        s.position = RecordsetState::BeforeFirst;
        dao::Throw(DAOERR_NO_CURRENT_RECORD);
    }
    s.position = RecordsetState::OnRow;
    s.key = found;
}

void CdbRecordset::MoveLast(int)
{
    RecordsetState& s = State();
    s.EndEdit();
    dao::Key found;
    if (!s.FirstKey(s.sqlLast, nullptr, found)) {
        s.position = RecordsetState::AfterLast;
        dao::Throw(DAOERR_NO_CURRENT_RECORD);
    }
    s.position = RecordsetState::OnRow;
    s.key = found;
}

void CdbRecordset::MoveNext()
{
    RecordsetState& s = State();
    s.EndEdit();
    dao::Key found;
    switch (s.position) {
    case RecordsetState::BeforeFirst:
        if (s.FirstKey(s.sqlFirst, nullptr, found)) {
            s.position = RecordsetState::OnRow;
            s.key = found;
        } else {
            s.position = RecordsetState::AfterLast;
        }
        return;
    case RecordsetState::OnRow:
        if (s.NextKey(found))
            s.key = dao::Advanced(s, s.key, found, true);
        else
            s.position = RecordsetState::AfterLast;
        return;
    default:
        dao::Throw(DAOERR_NO_CURRENT_RECORD);
    }
}

void CdbRecordset::MovePrevious()
{
    RecordsetState& s = State();
    s.EndEdit();
    dao::Key found;
    switch (s.position) {
    case RecordsetState::AfterLast:
        if (s.FirstKey(s.sqlLast, nullptr, found)) {
            s.position = RecordsetState::OnRow;
            s.key = found;
        } else {
            s.position = RecordsetState::BeforeFirst;
        }
        return;
    case RecordsetState::OnRow:
        if (s.FirstKey(s.sqlPrevious, &s.key, found))
            s.key = dao::Advanced(s, s.key, found, false);
        else
            s.position = RecordsetState::BeforeFirst;
        return;
    default:
        dao::Throw(DAOERR_NO_CURRENT_RECORD);
    }
}

bool CdbRecordset::GetBOF() const
{
    RecordsetState& s = State();
    if (s.position == RecordsetState::BeforeFirst)
        return true;
    return s.position == RecordsetState::AfterLast && s.IsEmpty();
}

bool CdbRecordset::GetEOF() const
{
    RecordsetState& s = State();
    if (s.position == RecordsetState::AfterLast)
        return true;
    return s.position == RecordsetState::BeforeFirst && s.IsEmpty();
}

long CdbRecordset::GetRowsEx(
    void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count, void*, long, long rows)
{
    RecordsetState& s = State();
    if (rows != 1 || !rowBuffer)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    std::vector<int> columns = s.BoundColumns(bindings, count, rowSize);
    if (s.position != RecordsetState::OnRow)
        return 0;
    char* row = static_cast<char*>(rowBuffer);
    if (s.RowServes(columns)) {
        s.DropRow();
        for (long i = 0; i < count; ++i)
            dao::PutField(row, bindings[i], s.row[static_cast<std::size_t>(bindings[i].index)]);
        return 1;
    }
    dao::Statement stmt(s.Conn(), s.ReadSql(columns));
    s.BindKey(stmt, s.key);
    if (!stmt.Step())
        return 0;
    dao::PutRow(stmt, row, bindings, count);
    return 1;
}

long CdbRecordset::GetRowsOf(std::uint32_t firstKey, void* rowBuffer, long rowSize, const DAORSETBINDING* bindings,
    long count, const std::function<bool()>& each)
{
    RecordsetState& s = State();
    if (!rowBuffer)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    std::vector<int> columns = s.BoundColumns(bindings, count, rowSize);
    dao::Statement stmt(s.Conn(), s.RowsOfSql(columns));
    stmt.Bind(1, firstKey);
    char* row = static_cast<char*>(rowBuffer);
    long read = 0;
    while (stmt.Step()) {
        dao::PutRow(stmt, row, bindings, count);
        ++read;
        if (!each())
            break;
    }
    return read;
}

bool RecordsetState::LockAndRead(bool sameRow)
{
    // The lock comes first and the row is read under it: the read tells
    // whether the row is still there, and it serves the read of the row
    // that follows, which so needs no statement of its own.
    const bool locks = lockEdits || sameRow;
    if (lockEdits && !sameRow)
        connection->LockRow(this, LockOffset(key));
    RowLockRelease release{*this, key, locks};
    // The row this handle has just written needs no read to show that it
    // is there; its read is left to whoever reads it.
    dao::Key found;
    if (!JustWritten(key) && !FirstKey(sqlSeek["="], &key, found))
        return false;
    release.on = false;
    StartEdit(Editing);
    editKey = key;
    editLocked = locks;
    return true;
}

void CdbRecordset::Edit()
{
    RecordsetState& s = State();
    s.DropRow();
    s.RequireRow();
    bool sameRow = s.editMode == RecordsetState::Editing && s.editLocked && s.editKey == s.key;
    s.EndEdit(sameRow);
    if (!s.LockAndRead(sameRow))
        dao::Throw(DAOERR_RECORD_DELETED);
}

void RecordsetState::GoToKey(int keyCount, std::uint32_t key1, std::uint32_t key2)
{
    DropRow();
    Conn();
    if (keyCount != KeyCount())
        Throw(DAOERR_INVALID_ARGUMENT);
    EndEdit();
    key.value[0] = key1;
    key.value[1] = keyCount > 1 ? key2 : 0;
    noMatch = false;
    position = OnRow;
}

bool CdbRecordset::SeekEdit(int keyCount, std::uint32_t key1, std::uint32_t key2)
{
    RecordsetState& s = State();
    s.GoToKey(keyCount, key1, key2);
    if (s.LockAndRead(false))
        return true;
    s.noMatch = true;
    s.position = RecordsetState::NoCurrent;
    return false;
}

void CdbRecordset::EditKey(int keyCount, std::uint32_t key1, std::uint32_t key2)
{
    RecordsetState& s = State();
    s.GoToKey(keyCount, key1, key2);
    s.StartEdit(RecordsetState::Editing);
    s.editKey = s.key;
    s.editLocked = false;
    s.editByKey = true;
}

void CdbRecordset::LockKey(int keyCount, std::uint32_t key1, std::uint32_t key2)
{
    RecordsetState& s = State();
    s.GoToKey(keyCount, key1, key2);
    s.connection->LockNewRow(&s, s.LockOffset(s.key));
    s.StartEdit(RecordsetState::Editing);
    s.editKey = s.key;
    s.editLocked = true;
}

void CdbRecordset::AddNew()
{
    RecordsetState& s = State();
    s.DropRow();
    s.Conn();
    s.EndEdit();
    s.StartEdit(RecordsetState::Adding);
}

void CdbRecordset::Update(int, bool)
{
    RecordsetState& s = State();
    s.DropRow();
    dao::Connection& conn = s.Conn();
    if (s.editMode == RecordsetState::NoEdit)
        dao::Throw(DAOERR_UPDATE_WITHOUT_EDIT);

    s.DirtyColumns(s.writeColumns);
    const std::vector<int>& columns = s.writeColumns;
    const dao::Key written = s.WrittenKey();
    if (s.editMode == RecordsetState::Adding) {
        dao::Statement stmt(conn, s.WriteStatement(RecordsetState::Adding, columns));
        s.BindValues(stmt, columns);
        stmt.Step(s.Table());
    } else {
        s.WriteEdited(conn, columns, written);
    }
    s.lastModified.key[0] = written.value[0];
    s.lastModified.key[1] = written.value[1];
    s.lastModified.valid = true;
    s.lastModifiedChanges = sqlite3_total_changes64(conn.Handle());
    s.EndEdit();
}

void RecordsetState::PrepareDirectAdd(const DAORSETBINDING* bindings, long count, long rowSize, int memo)
{
    if (count <= 0)
        Throw(DAOERR_INVALID_ARGUMENT);
    DirectAdd made;
    std::vector<int> columns;
    for (long n = 0; n < count; ++n) {
        const DAORSETBINDING& b = bindings[n];
        if (b.type != dbBindI4 && b.type != dbBindLPSTRING)
            continue;
        if (static_cast<std::uint64_t>(b.offset) + b.size > static_cast<std::uint64_t>(rowSize) || b.size == 0)
            Throw(DAOERR_INVALID_ARGUMENT);
        const CdbFieldDef& field = Field(b.index);
        // The types as `SetFieldsFrom` checks them on every row.
        if ((field.type == dbLong) != (b.type == dbBindI4))
            Throw(DAOERR_TYPE_CONVERSION, field.name);
        for (int i = 0; i < KeyCount(); ++i) {
            if (keyFields[static_cast<std::size_t>(i)] == b.index)
                made.keyBinding[i] = static_cast<int>(made.params.size());
        }
        DirectAdd::Param param;
        param.offset = b.offset;
        param.room = b.size - 1;
        param.isLong = b.type == dbBindI4;
        if (field.type == dbText && field.size >= 0 && b.size - 1 > static_cast<std::uint32_t>(field.size))
            param.limit = field.size;
        made.params.push_back(param);
        columns.push_back(b.index);
    }
    if (memo >= 0) {
        if (Field(memo).type != dbMemo)
            Throw(DAOERR_NOT_SUPPORTED);
        for (int c : columns) {
            if (c == memo)
                Throw(DAOERR_INVALID_ARGUMENT);
        }
        columns.push_back(memo);
    }
    made.memo = memo;
    // A statement of this recordset made before for these columns holds the
    // values of its last add; each parameter starts as unknown, so the first
    // add binds them all.
    made.stmt = Conn().PrepareOwn(this, WriteSql(Adding, columns));
    made.given.assign(bindings, bindings + count);
    made.rowSize = rowSize;
    made.columns = std::move(columns);
    directAdd = std::move(made);
}

void CdbRecordset::AddFrom(const void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count)
{
    AddFrom(rowBuffer, rowSize, bindings, count, -1, std::string_view());
}

void CdbRecordset::AddFrom(const void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count,
    int memoIndex, std::string_view memo)
{
    RecordsetState& s = State();
    if (!rowBuffer || !bindings)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    s.DropRow();
    dao::Connection& conn = s.Conn();
    s.EndEdit();
    RecordsetState::DirectAdd& add = s.directAdd;
    // Compared by content: a list at the same place may be another one.
    if (add.stmt == nullptr || add.rowSize != rowSize || add.memo != memoIndex ||
        add.given.size() != static_cast<std::size_t>(count) ||
        std::memcmp(add.given.data(), bindings, add.given.size() * sizeof *bindings) != 0)
        s.PrepareDirectAdd(bindings, count, rowSize, memoIndex);
    const char* row = static_cast<const char*>(rowBuffer);
    sqlite3_stmt* stmt = add.stmt;
    using Param = RecordsetState::DirectAdd::Param;
    Param* params = add.params.data();
    const std::size_t paramCount = add.params.size();
    for (std::size_t n = 0; n < paramCount; ++n) {
        Param& p = params[n];
        const int index = static_cast<int>(n) + 1;
        if (p.isLong) {
            std::uint32_t value;
            std::memcpy(&value, row + p.offset, sizeof value);
            if (p.bound != Param::Number || p.number != value) {
                sqlite3_bind_int64(stmt, index, value);
                p.bound = Param::Number;
                p.number = value;
            }
            continue;
        }
        const char* text = row + p.offset;
        const std::size_t length = strnlen(text, p.room);
        if (p.limit >= 0 && length > static_cast<std::size_t>(p.limit)) {
            sqlite3_clear_bindings(stmt);
            add.Forget();
            dao::Throw(DAOERR_FIELD_TOO_SMALL, s.Field(add.columns[n]).name);
        }
        // An empty text is no value, as for `SetFieldsFrom`; the bytes stay
        // in the caller's buffer for the step below.
        if (length != 0) {
            sqlite3_bind_text(stmt, index, text, static_cast<int>(length), SQLITE_STATIC);
            p.bound = Param::Bytes;
        } else if (p.bound != Param::None) {
            sqlite3_bind_null(stmt, index);
            p.bound = Param::None;
        }
    }
    if (add.memo >= 0) {
        const int index = static_cast<int>(paramCount) + 1;
        if (!memo.empty()) {
            sqlite3_bind_text64(stmt, index, memo.data(), memo.size(), SQLITE_STATIC, SQLITE_UTF8);
            add.memoBound = Param::Bytes;
        } else if (add.memoBound != Param::None) {
            sqlite3_bind_null(stmt, index);
            add.memoBound = Param::None;
        }
    }
    dao::Key written;
    for (int i = 0; i < s.KeyCount(); ++i) {
        if (add.keyBinding[i] >= 0)
            std::memcpy(&written.value[i], row + params[add.keyBinding[i]].offset, sizeof written.value[i]);
    }
    // A write runs in its own transaction, never inside a read snapshot.
    conn.EndRead();
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        add.Forget();
        dao::ThrowSqlite(conn.Handle(), rc, s.Table());
    }
    // The bindings are kept for the next add, which binds again only what
    // changed; a text bound from the caller's buffer is bound again by every
    // add before its step, and nothing reads it in between.
    sqlite3_reset(stmt);
    s.lastModified.key[0] = written.value[0];
    s.lastModified.key[1] = written.value[1];
    s.lastModified.valid = true;
    s.lastModifiedChanges = sqlite3_total_changes64(conn.Handle());
    s.position = RecordsetState::OnRow;
    s.key = written;
}

void CdbRecordset::SetFieldsFrom(const void* rowBuffer, long rowSize, const DAORSETBINDING* bindings, long count)
{
    RecordsetState& s = State();
    if (!rowBuffer)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    const char* row = static_cast<const char*>(rowBuffer);
    for (long n = 0; n < count; ++n) {
        const DAORSETBINDING& b = bindings[n];
        if (b.type != dbBindI4 && b.type != dbBindLPSTRING)
            continue;
        if (static_cast<std::uint64_t>(b.offset) + b.size > static_cast<std::uint64_t>(rowSize) || b.size == 0)
            dao::Throw(DAOERR_INVALID_ARGUMENT);
        const CdbFieldDef& field = s.Field(b.index);
        const std::size_t i = static_cast<std::size_t>(b.index);
        if (b.type == dbBindI4) {
            s.CheckValue(field, CdbVariant::Long, 0);
            std::uint32_t value;
            std::memcpy(&value, row + b.offset, sizeof value);
            s.buffer[i].SetLong(value);
        } else {
            const char* text = row + b.offset;
            const std::size_t length = strnlen(text, b.size - 1);
            // An empty text is no value, as the empty text given to
            // `SetValue`.
            s.CheckValue(field, length == 0 ? CdbVariant::Null : CdbVariant::Text, length);
            if (length == 0)
                s.buffer[i].SetNull();
            else
                s.buffer[i].SetText(text, length);
        }
        s.dirty[i] = true;
    }
}

void CdbRecordset::CancelUpdate()
{
    RecordsetState& s = State();
    s.DropRow();
    if (s.editMode == RecordsetState::NoEdit)
        dao::Throw(DAOERR_UPDATE_WITHOUT_EDIT);
    s.EndEdit();
}

int CdbRecordset::GetEditMode() const
{
    return State().editMode;
}

void CdbRecordset::Delete()
{
    RecordsetState& s = State();
    s.DropRow();
    dao::Connection& conn = s.Conn();
    s.RequireRow();
    std::int64_t offset = s.LockOffset(s.key);
    bool held = s.editMode == RecordsetState::Editing && s.editLocked && s.editKey == s.key;
    s.EndEdit(held);
    bool locked = held || s.GuardWrite(conn, s.key);
    struct Release {
        RecordsetState& s;
        std::int64_t offset;
        bool on;
        ~Release()
        {
            if (on)
                s.connection->UnlockRow(&s, offset, s.holdLocksInTransaction);
        }
    } release{s, offset, locked};
    dao::Statement stmt(conn, s.sqlDelete);
    s.BindKey(stmt, s.key);
    stmt.Step(s.Table());
    if (sqlite3_changes(conn.Handle()) == 0)
        dao::Throw(DAOERR_RECORD_DELETED);
}

CdbBookmark CdbRecordset::GetBookmark() const
{
    RecordsetState& s = State();
    s.RequireRow();
    CdbBookmark bookmark;
    bookmark.key[0] = s.key.value[0];
    bookmark.key[1] = s.key.value[1];
    bookmark.valid = true;
    return bookmark;
}

void CdbRecordset::SetBookmark(const CdbBookmark& bookmark)
{
    RecordsetState& s = State();
    s.DropRow();
    s.EndEdit();
    if (!bookmark.valid)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    dao::Key k;
    k.value[0] = bookmark.key[0];
    k.value[1] = bookmark.key[1];
    if (!s.JustWritten(k) && !s.RowExists(k))
        dao::Throw(DAOERR_RECORD_DELETED);
    s.position = RecordsetState::OnRow;
    s.key = k;
}

CdbBookmark CdbRecordset::GetLastModified() const
{
    RecordsetState& s = State();
    if (!s.lastModified.valid)
        dao::Throw(DAOERR_NO_CURRENT_RECORD);
    return s.lastModified;
}

// ---- CdbField

const CdbFieldDef& CdbField::GetDef() const
{
    return state->Field(index);
}

CdbVariant CdbField::GetValue() const
{
    RecordsetState& s = *state;
    const CdbFieldDef& field = s.Field(index);
    std::size_t i = static_cast<std::size_t>(index);
    if (s.editMode != RecordsetState::NoEdit && (s.dirty[i] || s.editMode == RecordsetState::Adding))
        return s.buffer[i];
    s.RequireRow();
    if (s.editMode == RecordsetState::NoEdit && s.RowServes({index}))
        return s.row[i];
    dao::Statement stmt(s.Conn(), "SELECT " + dao::Quote(field.name) + s.From() + " WHERE " + s.keyEquals);
    s.BindKey(stmt, s.key);
    if (!stmt.Step())
        dao::Throw(DAOERR_RECORD_DELETED);
    if (stmt.ColumnIsNull(0))
        return CdbVariant();
    if (field.type == dbLong)
        return CdbVariant(stmt.ColumnLong(0));
    return CdbVariant(stmt.ColumnBytes(0));
}

void CdbField::SetValue(const CdbVariant& value)
{
    SetValue(CdbVariant(value));
}

void CdbField::SetValue(CdbVariant&& value)
{
    RecordsetState& s = *state;
    const bool empty = s.CheckValue(s.Field(index), value.GetKind(), value.GetText().size());
    std::size_t i = static_cast<std::size_t>(index);
    // An empty text is stored as no value.
    s.buffer[i] = empty ? CdbVariant() : std::move(value);
    s.dirty[i] = true;
}

namespace {

// The bytes of a column read as a blob; none for NULL.
std::string ColumnBlob(const dao::Statement& stmt, int column)
{
    const void* bytes = sqlite3_column_blob(stmt.Get(), column);
    const int size = sqlite3_column_bytes(stmt.Get(), column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

// A long value is read as its bytes; a value that is no text (NULL, or a
// number another tool stored) reads as no bytes.
std::string LongValue(const std::string& column)
{
    return "CASE WHEN typeof(" + column + ") IN ('text','blob') THEN CAST(" + column + " AS BLOB) END";
}

}  // namespace

const std::string& RecordsetState::LongValueSql(int column, LongRead read)
{
    std::string& sql = sqlLong[{column, read}];
    if (!sql.empty())
        return sql;
    const std::string value = LongValue(Quote(Field(column).name));
    const std::string first = std::to_string(KeyCount() + 1), second = std::to_string(KeyCount() + 2);
    if (read == OfFirstKey) {
        sql = "SELECT " + Quote(Field(keyFields.back()).name) + "," + value + From() + " WHERE " +
              Quote(Field(keyFields[0]).name) + "=?1 ORDER BY " + keyList;
        return sql;
    }
    std::string columns;
    if (read == Size)
        columns = "length(" + value + ")";
    else if (read == Range)
        columns = "substr(" + value + ",?" + first + ",?" + second + ")";
    else
        columns = "length(" + value + "),substr(" + value + ",1,?" + first + ")";
    sql = "SELECT " + columns + From() + " WHERE " + keyEquals;
    return sql;
}

std::int64_t CdbField::FieldSize() const
{
    RecordsetState& s = *state;
    s.DropRow();
    s.Field(index);
    s.RequireRow();
    dao::Statement stmt(s.Conn(), s.LongValueSql(index, RecordsetState::Size));
    s.BindKey(stmt, s.key);
    if (!stmt.Step())
        dao::Throw(DAOERR_RECORD_DELETED);
    return sqlite3_column_int64(stmt.Get(), 0);
}

std::string CdbField::GetChunk(std::int64_t offset, std::int64_t length) const
{
    RecordsetState& s = *state;
    s.DropRow();
    s.Field(index);
    s.RequireRow();
    if (offset < 0 || length < 0)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    dao::Statement stmt(s.Conn(), s.LongValueSql(index, RecordsetState::Range));
    s.BindKey(stmt, s.key);
    // substr counts from 1.
    sqlite3_bind_int64(stmt.Get(), s.KeyCount() + 1, offset + 1);
    sqlite3_bind_int64(stmt.Get(), s.KeyCount() + 2, length);
    if (!stmt.Step())
        dao::Throw(DAOERR_RECORD_DELETED);
    return ColumnBlob(stmt, 0);
}

std::string CdbField::GetHead(std::int64_t length, std::int64_t& size) const
{
    RecordsetState& s = *state;
    s.DropRow();
    s.Field(index);
    s.RequireRow();
    if (length < 0)
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    dao::Statement stmt(s.Conn(), s.LongValueSql(index, RecordsetState::Head));
    s.BindKey(stmt, s.key);
    sqlite3_bind_int64(stmt.Get(), s.KeyCount() + 1, length);
    if (!stmt.Step())
        dao::Throw(DAOERR_RECORD_DELETED);
    size = sqlite3_column_int64(stmt.Get(), 0);
    return ColumnBlob(stmt, 1);
}

long CdbRecordset::GetLongValuesOf(
    std::uint32_t firstKey, int index, const std::function<bool(std::uint32_t lastKey, std::string& value)>& each)
{
    RecordsetState& s = State();
    s.DropRow();
    if (s.Field(index).type != dbMemo)
        dao::Throw(DAOERR_NOT_SUPPORTED);
    dao::Statement stmt(s.Conn(), s.LongValueSql(index, RecordsetState::OfFirstKey));
    stmt.Bind(1, firstKey);
    long read = 0;
    while (stmt.Step()) {
        std::string value = ColumnBlob(stmt, 1);
        ++read;
        if (!each(stmt.ColumnLong(0), value))
            break;
    }
    return read;
}

void CdbField::AppendChunk(const std::string& bytes)
{
    RecordsetState& s = *state;
    s.DropRow();
    const CdbFieldDef& field = s.Field(index);
    if (s.editMode == RecordsetState::NoEdit)
        dao::Throw(DAOERR_UPDATE_WITHOUT_EDIT);
    if (field.type != dbMemo)
        dao::Throw(DAOERR_NOT_SUPPORTED);
    std::size_t i = static_cast<std::size_t>(index);
    std::string text = s.appended[i] ? s.buffer[i].GetText() : std::string();
    text += bytes;
    s.buffer[i] = text.empty() ? CdbVariant() : CdbVariant(std::move(text));
    s.dirty[i] = true;
    s.appended[i] = true;
}
