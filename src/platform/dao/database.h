// Databases and table definitions of the DAO-like layer over SQLite.
//
// `CdbDatabase` is a handle to one open database file (copies share it): it
// creates tables from definitions, reads their definitions back, opens
// table-type recordsets on them and runs transactions. It is made by the
// workspace (platform/dao/dbengine.h). Every failure throws `CdbException`.
//
// Column types are the DAO field types the repository uses, each kept in
// SQLite under a declared type that says it, so that any SQLite tool shows
// the schema as designed:
//   dbLong (4)  32-bit integer        INTEGER      (holds 0 .. 2^32-1)
//   dbText (10) text of n characters  VARCHAR(n)   (n bytes at most)
//   dbMemo (12) long text             TEXT
// Text values are bytes: stored with their byte length and read back as the
// same bytes, whatever their encoding; a size counts bytes. An empty text is
// stored as NULL. A table's one index is its primary key, a constraint named
// like the index ("CONSTRAINT "Primary" PRIMARY KEY (...)"), unique, its
// columns NOT NULL, in ascending order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum DAO_FIELD_TYPE : int { dbLong = 4, dbText = 10, dbMemo = 12 };
enum DAO_RECORDSET_TYPE : int { dbOpenTable = 1 };

struct CdbFieldDef {
    std::string name;
    int type = dbLong;
    int size = -1;  // the length of a Text column; -1 for the type's default
};

class CdbIndex {
public:
    CdbIndex() = default;
    explicit CdbIndex(std::string name) : name(std::move(name)) {}

    const std::string& GetName() const { return name; }
    void SetUnique(bool on) { unique = on; }
    bool GetUnique() const { return unique; }
    void SetPrimary(bool on) { primary = on; }
    bool GetPrimary() const { return primary; }
    // The index's columns in key order.
    void AppendField(const std::string& field) { fields.push_back(field); }
    const std::vector<std::string>& Fields() const { return fields; }

private:
    std::string name;
    bool unique = false;
    bool primary = false;
    std::vector<std::string> fields;
};

class CdbTableDef {
public:
    CdbTableDef() = default;
    explicit CdbTableDef(std::string name) : name(std::move(name)) {}

    const std::string& GetName() const { return name; }
    CdbFieldDef CreateField(const char* fieldName, int type, int size) const
    {
        return CdbFieldDef{fieldName, type, size};
    }
    void AppendField(const CdbFieldDef& field) { fields.push_back(field); }
    const std::vector<CdbFieldDef>& Fields() const { return fields; }
    CdbIndex CreateIndex(const char* indexName) const { return CdbIndex(indexName); }
    void AppendIndex(const CdbIndex& index) { indexes.push_back(index); }
    const std::vector<CdbIndex>& Indexes() const { return indexes; }

private:
    std::string name;
    std::vector<CdbFieldDef> fields;
    std::vector<CdbIndex> indexes;
};

class CdbRecordset;

namespace dao {
class Connection;
}

class CdbDatabase {
public:
    // An empty handle; every operation but `Close` throws 3420.
    CdbDatabase() = default;
    explicit CdbDatabase(std::shared_ptr<dao::Connection> connection) : connection(std::move(connection)) {}

    bool IsOpen() const;
    std::string GetName() const;
    // Closes the database for every handle and recordset that shares it: an
    // open transaction is rolled back, row locks are released.
    void Close();

    CdbTableDef CreateTableDef(const char* name) const { return CdbTableDef(name); }
    // Creates the table: 3010 when it exists; 3251 for an index that is not
    // one unique primary index.
    void AppendTableDef(const CdbTableDef& def);
    // The definition of an existing table (3078 when there is none).
    CdbTableDef GetTableDef(const char* name);
    // The names of the tables, in the order they were created.
    std::vector<std::string> GetTableNames();

    // Opens a table-type recordset (the only type): positioned on the first
    // row, in primary key order. 3078 for a missing table.
    CdbRecordset OpenRecordset(const char* name, int type = dbOpenTable, int options = -1, int lockEdits = -1);

    // Makes the index `name` on one column of a table unless it exists: an
    // aid to `FindKeys`, never a constraint. A table's definition still
    // shows its primary index only.
    void EnsureLookupIndex(const char* table, const char* name, const char* column);
    // The values of `keyColumn` of the rows whose `column` holds exactly the
    // bytes of `value` (the empty text: no value), in ascending order.
    std::vector<std::uint32_t> FindKeys(
        const char* table, const char* keyColumn, const char* column, const std::string& value);
    // True when another handle has the database open.
    bool SharedWithOthers() const;
    // The number of rows of `table`, whose one key column is `keyColumn`,
    // that other handles hold for editing (a handle without a lock file,
    // read-only, sees none).
    int CountRowsHeldByOthers(const char* table, const char* keyColumn);

    // A read snapshot of the database (dao::Connection::BeginRead).
    void BeginRead();
    void EndRead();

    // Transactions of this database; they nest.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    dao::Connection& Connection() const;

private:
    std::shared_ptr<dao::Connection> connection;
};
