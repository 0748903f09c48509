/*
 * Translates table definitions to SQLite's CREATE TABLE text and back, opens recordsets on tables,
 * runs a few key queries and passes transactions and read snapshots on. The work goes through one
 * dao::Connection, which recordsets opened here share, so transaction depth, snapshot and row
 * locks belong to that connection and not to a single handle. Apart from IsOpen and Close, the
 * methods reach it through Connection(), which throws 3420 once it is closed.
 */
#include "platform/dao/database.h"

#include "platform/dao/connection.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/recordset.h"
#include "platform/dao/rowlocks.h"

#include <algorithm>
#include <set>

namespace {

// The declared SQLite type of a column.
std::string DeclaredType(const CdbFieldDef& field)
{
    // ParseDeclaredType must be able to read back whatever is written here, as the declared type
    // is where a field's type and size are kept. A negative size means the default, so -1 gives
    // VARCHAR(255).
    switch (field.type) {
    case dbLong:
        return "INTEGER";
    case dbText:
        return "VARCHAR(" + std::to_string(field.size < 0 ? 255 : field.size) + ")";
    case dbMemo:
        return "TEXT";
    default:
        dao::Throw(DAOERR_TYPE_CONVERSION, field.name);
    }
}

// A column definition from its declared type; false for a type this layer
// does not know.
bool ParseDeclaredType(const std::string& declared, CdbFieldDef& field)
{
    std::string type;
    // Only ASCII letters are folded, independent of the locale, so a table declared with
    // varchar(20) is understood too.
    for (char c : declared)
        type += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (type == "INTEGER") {
        field.type = dbLong;
        field.size = 4;
        return true;
    }
    if (type == "TEXT") {
        field.type = dbMemo;
        field.size = 0;
        return true;
    }
    const std::string prefix = "VARCHAR(";
    // The length test asks for at least one character between the brackets: "VARCHAR()" has 9
    // characters, the prefix 8, and is refused. From "VARCHAR(50)", 11 characters long, the
    // substring takes 11 - 8 - 1 = 2 characters, "50".
    if (type.compare(0, prefix.size(), prefix) == 0 && type.size() > prefix.size() + 1 && type.back() == ')') {
        std::string digits = type.substr(prefix.size(), type.size() - prefix.size() - 1);
        // Digits alone, and at most five of them, keep std::stoi from throwing: the largest value
        // is 99999.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        field.type = dbText;
        field.size = std::stoi(digits);
        return true;
    }
    return false;
}

// The name of the primary-key constraint in a table's CREATE statement.
std::string ConstraintName(const std::string& sql)
{
    const std::string word = "CONSTRAINT \"";
    std::size_t at = sql.find(word);
    if (at == std::string::npos)
        return std::string();
    std::string name;
    for (std::size_t i = at + word.size(); i < sql.size(); ++i) {
        // Undoes dao::Quote: a doubled quote stands for one quote in the name, and a single one
        // ends it.
        if (sql[i] == '"') {
            if (i + 1 < sql.size() && sql[i + 1] == '"') {
                name += '"';
                ++i;
                continue;
            }
            break;
        }
        name += sql[i];
    }
    return name;
}

}  // namespace

dao::Connection& CdbDatabase::Connection() const
{
    if (!connection)
        dao::Throw(DAOERR_OBJECT_CLOSED);
    // The connection may have been closed through another handle that shares it; Handle() then
    // throws the same 3420 as a missing connection.
    connection->Handle();
    return *connection;
}

bool CdbDatabase::IsOpen() const
{
    return connection && connection->IsOpen();
}

std::string CdbDatabase::GetName() const
{
    return Connection().Name();
}

// Closes the connection for everyone who shares it, not just for this handle. Dropping the pointer
// afterwards makes a second call do nothing.
void CdbDatabase::Close()
{
    if (connection)
        connection->Close();
    connection.reset();
}

void CdbDatabase::AppendTableDef(const CdbTableDef& def)
{
    dao::Connection& conn = Connection();
    if (def.GetName().empty() || def.Fields().empty())
        dao::Throw(DAOERR_INVALID_ARGUMENT);
    {
        // The inner scope resets this query before the CREATE runs. The name is compared without
        // regard to ASCII case, because SQLite treats such names as the same table.
        dao::Statement stmt(conn, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?1 COLLATE NOCASE");
        stmt.BindText(1, def.GetName());
        if (stmt.Step())
            dao::Throw(DAOERR_TABLE_EXISTS, def.GetName());
    }
    std::set<std::string> names;
    std::set<std::string> longs;
    for (const CdbFieldDef& field : def.Fields()) {
        if (field.name.empty() || !names.insert(field.name).second)
            dao::Throw(DAOERR_INVALID_ARGUMENT);
        if (field.type == dbLong)
            longs.insert(field.name);
    }
    if (def.Indexes().size() > 1)
        dao::Throw(DAOERR_NOT_SUPPORTED);
    std::set<std::string> keys;
    std::string constraint;
    if (!def.Indexes().empty()) {
        const CdbIndex& index = def.Indexes()[0];
        // The one index accepted is a named, unique primary key. Its columns must be Long fields
        // of this definition, each named once; a key that names no field fails the same test.
        if (!index.GetPrimary() || !index.GetUnique() || index.Fields().empty() || index.GetName().empty())
            dao::Throw(DAOERR_NOT_SUPPORTED);
        std::string columns;
        for (const std::string& key : index.Fields()) {
            if (!longs.count(key) || !keys.insert(key).second)
                dao::Throw(DAOERR_NOT_SUPPORTED);
            columns += (columns.empty() ? "" : ",") + dao::Quote(key);
        }
        constraint = ", CONSTRAINT " + dao::Quote(index.GetName()) + " PRIMARY KEY (" + columns + ")";
    }
    std::string sql = "CREATE TABLE " + dao::Quote(def.GetName()) + " (";
    bool first = true;
    for (const CdbFieldDef& field : def.Fields()) {
        sql += (first ? "" : ", ") + dao::Quote(field.name) + " " + DeclaredType(field);
        // SQLite lets primary-key columns of an ordinary table hold NULL unless they are declared
        // otherwise.
        if (keys.count(field.name))
            sql += " NOT NULL";
        first = false;
    }
    sql += constraint + ")";
    // A Long key K and a text T of default size give: CREATE TABLE "A" ("K" INTEGER NOT NULL, "T"
    // VARCHAR(255), CONSTRAINT "P" PRIMARY KEY ("K")). Exec also ends an open scan or read
    // snapshot.
    conn.Exec(sql.c_str());
}

CdbTableDef CdbDatabase::GetTableDef(const char* name)
{
    dao::Connection& conn = Connection();
    std::string tableName = name ? name : "";
    std::string sql;
    {
        dao::Statement stmt(conn, "SELECT name, sql FROM sqlite_schema WHERE type='table' AND name=?1 COLLATE NOCASE");
        stmt.BindText(1, tableName);
        if (!stmt.Step())
            dao::Throw(DAOERR_NO_SUCH_TABLE, tableName);
        // From here on the stored spelling of the name is used, which may differ in case from the
        // one asked for.
        tableName = stmt.ColumnBytes(0);
        sql = stmt.ColumnBytes(1);
    }
    CdbTableDef def(tableName);
    std::vector<std::pair<int, std::string>> keys;
    {
        dao::Statement stmt(conn, "SELECT name, type, pk FROM pragma_table_info(?1)");
        stmt.BindText(1, tableName);
        while (stmt.Step()) {
            CdbFieldDef field;
            field.name = stmt.ColumnBytes(0);
            // One column of an unknown type makes the whole table unsupported, rather than leaving
            // a gap in its definition.
            if (!ParseDeclaredType(stmt.ColumnBytes(1), field))
                dao::Throw(DAOERR_NOT_SUPPORTED, tableName);
            // pk is 0 outside the key and otherwise the column's position in it, from 1. Sorting
            // the pairs restores key order: columns A, B with key (B, A) give (2, A), (1, B) and
            // end as B, A.
            int pk = sqlite3_column_int(stmt.Get(), 2);
            if (pk > 0)
                keys.emplace_back(pk, field.name);
            def.AppendField(field);
        }
    }
    if (!keys.empty()) {
        std::sort(keys.begin(), keys.end());
        CdbIndex index(ConstraintName(sql));
        index.SetUnique(true);
        index.SetPrimary(true);
        for (const auto& key : keys)
            index.AppendField(key.second);
        def.AppendIndex(index);
    }
    return def;
}

std::vector<std::string> CdbDatabase::GetTableNames()
{
    // The escape makes the underscore literal, where LIKE would take it for any character; this
    // leaves out SQLite's internal tables alone.
    dao::Statement stmt(Connection(),
        "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    std::vector<std::string> names;
    while (stmt.Step())
        names.push_back(stmt.ColumnBytes(0));
    return names;
}

CdbRecordset CdbDatabase::OpenRecordset(const char* name, int type, int, int lockEdits)
{
    if (type != dbOpenTable)
        dao::Throw(DAOERR_NOT_SUPPORTED);
    CdbTableDef def = GetTableDef(name);
    CdbRecordset recordset = dao::OpenTable(connection, def);
    // Any value other than 0 leaves the recordset's own setting as it is.
    if (lockEdits == 0)
        recordset.SetLockEdits(false);
    return recordset;
}

// Goes by the index name alone: if an index of that name exists, nothing is made, even when it
// covers another column. The Exec ends an open read snapshot.
void CdbDatabase::EnsureLookupIndex(const char* table, const char* name, const char* column)
{
    Connection().Exec((
        "CREATE INDEX IF NOT EXISTS " + dao::Quote(name) + " ON " + dao::Quote(table) + " (" + dao::Quote(column) + ")")
                          .c_str());
}

std::vector<std::uint32_t> CdbDatabase::FindKeys(
    const char* table, const char* keyColumn, const char* column, const std::string& value)
{
    // An empty text is stored as no value (see the column types above).
    std::string sql = "SELECT " + dao::Quote(keyColumn) + " FROM " + dao::Quote(table) + " WHERE " +
                      dao::Quote(column) + (value.empty() ? " IS NULL" : " = ?1") + " ORDER BY " +
                      dao::Quote(keyColumn);
    dao::Statement stmt(Connection(), sql);
    // The IS NULL form of the query has no parameter to bind.
    if (!value.empty())
        stmt.BindText(1, value);
    std::vector<std::uint32_t> keys;
    while (stmt.Step(table))
        keys.push_back(stmt.ColumnLong(0));
    return keys;
}

// Asks the lock file about each row in turn and takes no lock, so the count can be out of date by
// the time it returns. Rows held through this connection are not what is counted.
int CdbDatabase::CountRowsHeldByOthers(const char* table, const char* keyColumn)
{
    dao::Statement stmt(Connection(), "SELECT " + dao::Quote(keyColumn) + " FROM " + dao::Quote(table));
    int held = 0;
    while (stmt.Step(table))
        held += Connection().OthersHoldRow(CdbLockFile::RowOffset(table, stmt.ColumnLong(0), 0)) ? 1 : 0;
    return held;
}

// Also true when the connection has no lock file, since others cannot be ruled out then.
bool CdbDatabase::SharedWithOthers() const
{
    return Connection().SharedWithOthers();
}

// Snapshots do not nest: a second call does nothing, and the first EndRead ends the snapshot.
void CdbDatabase::BeginRead()
{
    Connection().BeginRead();
}

void CdbDatabase::EndRead()
{
    Connection().EndRead();
}

// Calls nest: the first begins the SQLite transaction, a second the savepoint t1. Each needs its
// own CommitTrans or Rollback.
void CdbDatabase::BeginTrans()
{
    Connection().BeginTrans();
}

// Ends the innermost level only. An inner commit can still be undone by the outer rollback;
// without a transaction it throws 3034.
void CdbDatabase::CommitTrans()
{
    Connection().CommitTrans();
}

void CdbDatabase::Rollback()
{
    Connection().Rollback();
}
