/*
 * Copies a repository's four tables into memory, stores them again through SQLite directly, and
 * dumps such a file as text. ReadAllRows fills a TRepositoryRows through the repository's own
 * table classes, and RawInsert takes those rows, so the read comes first. RawInsert gets its
 * CREATE statements from an existing repository file, then binds each record by its table's
 * binding list. RawSelect needs only the finished file. Both use TRawDb, which owns the connection
 * and the statements made by its Insert.
 */
#include "rawbaseline.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "daorepo/daotable.h"
#include "daorepo/textitems.h"
#include "kernel/status.h"
#include "model/database.h"
#include "platform/dao/connection.h"

namespace {

// Reads a table from its first row to its end into `out`.
template <class Record> bool ReadTable(TZorvaneDatabaseTable* table, const Record* record, std::vector<Record>& out)
{
    // The loop also ends when a move fails, so the status after it tells a complete read from a
    // broken one. Rows read before a failure stay in `out`.
    for (int ok = table->MoveFirst(); ok; ok = table->MoveNext()) {
        if (!table->GetRecord())
            return false;
        // `record` points at one buffer that is read again after each GetRecord, so the row is
        // copied out before the next move.
        out.push_back(*record);
    }
    if (table->Status() != ESP_END_OF_TABLE)
        return false;
    // Reaching the end leaves a status on the table; it is cleared so that later work on the same
    // table does not start with it.
    table->ClearError();
    return true;
}

// Owns one SQLite connection. Callers open `db` themselves; a statement prepared without Insert is
// not in `statements` and must be finalized by its caller.
class TRawDb {
public:
    ~TRawDb()
    {
        // Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is still open. A
        // null `db` is harmless to it.
        for (sqlite3_stmt* stmt : statements)
            sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    bool Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The INSERT of every column of `table`.
    sqlite3_stmt* Insert(const char* table, int columns)
    {
        std::string sql = std::string("INSERT INTO \"") + table + "\" VALUES (";
        // One placeholder per column, so 4 columns give VALUES (?,?,?,?).
        for (int i = 0; i < columns; ++i)
            sql += i ? ",?" : "?";
        sql += ")";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return nullptr;
        statements.push_back(stmt);
        return stmt;
    }
    // SQLite usually leaves a handle even when opening fails, so its message can still be read;
    // `db` stays null if no handle could be allocated.
    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

// Binds a record's fields by the table's binding list, as the repository
// stores them: numbers as integers, texts as their bytes, empty as NULL.
void BindRecord(sqlite3_stmt* stmt, const void* record, const DAORSETBINDING* bindings, int count)
{
    const char* bytes = static_cast<const char*>(record);
    for (int i = 0; i < count; ++i) {
        const DAORSETBINDING& b = bindings[i];
        if (b.type == dbBindI4) {
            // Unsigned, so that the widening to 64 bits keeps large values positive: 0xFFFFFFFF is
            // bound as 4294967295, not -1.
            std::uint32_t value;
            std::memcpy(&value, bytes + b.offset, sizeof value);
            sqlite3_bind_int64(stmt, b.index + 1, value);
        } else {
            // At most size - 1 bytes count, so a 32-byte field gives up to 31 even when no
            // terminator is found.
            std::size_t length = strnlen(bytes + b.offset, b.size - 1);
            if (length == 0)
                sqlite3_bind_null(stmt, b.index + 1);
            else
                sqlite3_bind_text(stmt, b.index + 1, bytes + b.offset, static_cast<int>(length), SQLITE_STATIC);
        }
    }
}

template <class Table, class Record> bool InsertAll(TRawDb& raw, const char* table, const std::vector<Record>& rows)
{
    // The placeholders follow the table's field definitions, while the values follow its binding
    // list; a column without a binding would be stored as NULL.
    sqlite3_stmt* stmt = raw.Insert(table, static_cast<int>(std::size(Table::CreateFieldDefs)));
    if (!stmt)
        return false;
    for (const Record& row : rows) {
        BindRecord(stmt, &row, Table::aBindings, static_cast<int>(std::size(Table::aBindings)));
        if (sqlite3_step(stmt) != SQLITE_DONE)
            return false;
        // A statement must be reset before its parameters can be bound for the next row.
        sqlite3_reset(stmt);
    }
    return true;
}

bool ReadRows(TZorvaneDatabase& db, TRepositoryRows& rows)
{
    if (!ReadTable(db.GetClassTable(), db.GetClassRecord(), rows.classes) ||
        !ReadTable(db.GetDataTable(), db.GetDataRecord(), rows.data) ||
        !ReadTable(db.GetMemberTable(), db.GetMemberRecord(), rows.members))
        return false;
    // The text records are collected first because fetching each text seeks in the same table,
    // which would disturb a walk still in progress.
    std::vector<TTextRecord> texts;
    if (!ReadTable(db.GetTextTable(), db.GetTextRecord(), texts))
        return false;
    TZorvaneDatabaseTable* table = db.GetTextTable();
    for (const TTextRecord& text : texts) {
        if (!table->Seek(text.cid, text.iid) || !table->GetRecord() || !db.TxtOpen(0))
            return false;
        std::string whole;
        for (LONG32 i = 0; i < db.TxtGetChunkCount(); ++i) {
            if (!db.TxtLoadChunk(i))
                return false;
            whole += db.TxtGetChunkPtr();
        }
        db.TxtClose();
        rows.texts.emplace_back(text, whole);
    }
    return true;
}


}  // namespace

bool ReadAllRows(TZorvaneDatabase& db, TRepositoryRows& rows)
{
    // In one snapshot, not a read lock per row.
    if (!db.BeginRead())
        return false;
    // The result is kept so that EndRead runs after a failed read too.
    const bool read = ReadRows(db, rows);
    db.EndRead();
    return read;
}


bool RawInsert(const std::string& schemaFrom, const std::string& file, const TRepositoryRows& rows, std::string& error)
{
    // The tables' and their indexes' statements (the primary keys and the
    // repository's own lookup indexes, ClassName among them), as the
    // repository made them: the baseline keeps the same indexes up to date.
    std::vector<std::string> schema;
    {
        TRawDb from;
        sqlite3_stmt* stmt = nullptr;
        // Indexes that SQLite makes itself for key constraints have a NULL sql and come back with
        // their table's statement. Row order puts a table before the indexes built on it.
        if (sqlite3_open_v2(schemaFrom.c_str(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(from.db,
                "SELECT sql FROM sqlite_schema WHERE type IN ('table', 'index') AND sql IS NOT NULL ORDER BY rowid", -1,
                &stmt, nullptr) != SQLITE_OK) {
            error = from.Error();
            return false;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
            schema.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }

    // The connection is opened and set as the repository's own: one thread,
    // the same library settings, page cache, temporary store and commits.
    TRawDb raw;
    dao::ConfigureLibrary();
    bool ok = sqlite3_open_v2(file.c_str(), &raw.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr) == SQLITE_OK &&
              raw.Exec("PRAGMA journal_mode=WAL");
    // Each later step runs only while `ok` holds, so the connection's last error is still that of
    // the step that failed.
    for (const char* setting : dao::kConnectionSettings)
        ok = ok && raw.Exec(setting);
    for (std::size_t i = 0; ok && i < schema.size(); ++i)
        ok = raw.Exec(schema[i]);
    // The schema is already committed here. If an insert fails, closing the connection rolls back
    // the rows but leaves the empty tables.
    ok = ok && raw.Exec("BEGIN") && InsertAll<TZorvaneDaoClassTable>(raw, "Class", rows.classes) &&
         InsertAll<TZorvaneDaoDataTable>(raw, "Data", rows.data) &&
         InsertAll<TZorvaneDaoMemberTable>(raw, "Member", rows.members);
    if (ok) {
        sqlite3_stmt* stmt = raw.Insert("Text", 4);
        ok = stmt != nullptr;
        for (std::size_t i = 0; ok && i < rows.texts.size(); ++i) {
            const auto& text = rows.texts[i];
            // The binding list fills the first three parameters; the text is kept outside the
            // record and is bound by hand as the fourth. SQLITE_STATIC makes no copy, which holds
            // because `rows` outlives the step.
            BindRecord(stmt, &text.first, TZorvaneDaoTextTable::aBindings, 3);
            if (text.second.empty())
                sqlite3_bind_null(stmt, 4);
            else
                sqlite3_bind_text(stmt, 4, text.second.data(), static_cast<int>(text.second.size()), SQLITE_STATIC);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
        }
    }
    ok = ok && raw.Exec("COMMIT");
    if (!ok)
        error = raw.Error();
    return ok;
}

bool RawSelect(const std::string& file, const std::string& output, std::string& error)
{
    TRawDb raw;
    if (sqlite3_open_v2(file.c_str(), &raw.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = raw.Error();
        return false;
    }
    std::FILE* out = std::fopen(output.c_str(), "w");
    if (!out) {
        error = "cannot write " + output;
        return false;
    }
    bool ok = true;
    for (const char* sql : {"SELECT * FROM \"Class\" ORDER BY cid", "SELECT * FROM \"Data\" ORDER BY cid, iid",
             "SELECT * FROM \"Member\" ORDER BY cid, iid", "SELECT * FROM \"Text\" ORDER BY cid, iid"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw.db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            ok = false;
            break;
        }
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                // sqlite3_column_text comes before sqlite3_column_bytes, since it converts numbers
                // to text and the length must be that of the converted value. NULL gives no bytes
                // but keeps its separator: 7, NULL, x becomes 7, two tabs, x.
                const unsigned char* text = sqlite3_column_text(stmt, i);
                if (text)
                    std::fwrite(text, 1, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)), out);
                std::fputc(i + 1 < columns ? '\t' : '\n', out);
            }
        }
        sqlite3_finalize(stmt);
    }
    if (!ok)
        error = raw.Error();
    // Buffered output may fail only when it is flushed at closing. The file is closed in either
    // case, but an earlier SQLite error keeps its message.
    if (std::fclose(out) != 0 && ok) {
        error = "cannot write " + output;
        ok = false;
    }
    return ok;
}
