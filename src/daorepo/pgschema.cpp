// The repository on a server: its four tables made, found and dropped.
#include <iterator>
#include <string>

#include "daorepo/daotable.h"
#include "daorepo/pginternal.h"
#include "daorepo/pgtable.h"
#include "daorepo/repokind.h"
#include "daorepo/textitems.h"
#include "kernel/status.h"
#include "platform/dao/daoerror.h"

namespace {

// Makes, finds and drops the four tables that are a repository on the server. TablesThere tells a
// whole repository from none and from a damaged or foreign set, and Create, Delete and Exists
// decide by its answer. Create and Delete do their work inside one transaction, so a failure
// halfway leaves the tables as they were. CreateTableSql builds each definition from the field
// lists of the DAO tables, where the first fields are the key and so are NOT NULL.
std::string CreateTableSql(const char* name, const TZorvaneDaoTable::CreateFieldDef* defs, int count, int keys)
{
    std::string sql = "CREATE TABLE " + Quoted(name) + "(";
    for (int i = 0; i < count; ++i)
        sql += Quoted(defs[i].name) + (defs[i].type == dbLong ? " bigint" : " bytea") + (i < keys ? " NOT NULL" : "") +
               ",";
    sql += keys == 1 ? "PRIMARY KEY(\"cid\"))" : "PRIMARY KEY(\"cid\",\"iid\"))";
    return sql;
}

}  // namespace

// Returns 1 for all four tables, 0 for none, and -1 with an error set when the query fails or only
// one to three are there.
int TZorvanePgDatabase::TablesThere(ESP& failer)
{
    // to_regclass gives NULL for an unknown name instead of an error. The inner double quotes keep
    // the capitals, which PostgreSQL would otherwise fold to lower case.
    auto result = Run(failer,
        "SELECT count(*) FROM unnest(ARRAY['\"Class\"','\"Data\"','\"Member\"','\"Text\"']) t WHERE "
        "to_regclass(t) IS NOT NULL",
        {});
    static const TPgColumn kCount[] = {{"count", true, false}};
    if (!result || !FitsColumns(failer, *result, "pg_class", kCount, std::size(kCount), 1))
        return -1;
    const std::uint32_t count = result->Long(0, 0);
    if (count == 4)
        return 1;
    if (count == 0)
        return 0;
    failer.Fail(ESP_DATABASE_ERROR, "[DBERR=3078] not a repository", name);
    return -1;
}

int TZorvanePgDatabase::Create()
{
    // A connection that is open already is used and left open; one made here is closed again at
    // the end.
    const bool own = conn == nullptr;
    if (own && !Connect(*this, 0))
        return 0;
    const int there = TablesThere(*this);
    int ok = 0;
    if (there != 0) {
        if (there == 1)
            Fail(ESP_OUTPUT_EXISTS, name);
        else {
            // The error of the -1 answer gives way to the same refusal a whole repository gets.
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
        // After the first failure the server refuses the rest of the transaction, so the loop
        // stops and the ROLLBACK ends it.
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
    // The exception is thrown only to be caught here, for the text of its description.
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
    // Other users of this same handle count as use too; the lock below could not show them, since
    // a session does not conflict with itself.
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
    // A partial set is no obstacle: the drop below uses IF EXISTS and takes whichever tables are
    // there.
    if (there == -1)
        ClearError();
    int ok = there != 0 && ExecPlain(*this, "BEGIN");
    if (ok) {
        // The try form answers at once instead of waiting, and the lock ends with the transaction.
        // A refusal leaves the transaction open, and the disconnect below makes the server roll it
        // back.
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
    // A failed connection or a partial set reads as no repository, and its error stays in this
    // local object.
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
