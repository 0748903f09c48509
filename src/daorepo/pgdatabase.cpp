/*
 * Makes the four server tables over one shared set of row records, and opens and closes them
 * together with the connection. The first open connects, takes the shared in-use lock, checks that
 * the tables exist and then opens each; nested opens only count, and the last close undoes it all.
 * The look-ups by class name and id go straight to the server with their own SQL, leaving the
 * tables' row records alone. Text item calls are handed to the Text table, with its failures
 * passed on.
 */
#include "daorepo/pgdatabase.h"

#include <functional>
#include <iterator>
#include <map>

#include "daorepo/daotable.h"
#include "daorepo/pginternal.h"
#include "daorepo/pgtable.h"
#include "daorepo/textitems.h"
#include "kernel/status.h"

namespace {

// Takes the column list and bindings from the static arrays of the SQLite table class `Table`, so
// both repositories share one definition. `std::size` supplies the counts, 36 for Class, so they
// follow the arrays. `record` is kept as an address, not copied.
template <class Table>
TZorvanePgTable::Layout LayoutOf(
    const char* name, int number, void* record, int size, std::function<void()> clear, int keys)
{
    return {name, number, Table::CreateFieldDefs, static_cast<int>(std::size(Table::CreateFieldDefs)), keys,
        Table::aBindings, static_cast<int>(std::size(Table::aBindings)), record, size, std::move(clear)};
}

}  // namespace

TZorvanePgDatabase::TZorvanePgDatabase(TSystem* system, const char*) : TZorvaneDatabase(system)
{
    // Must come before the tables: their layouts keep addresses inside this object, and their
    // clear functions capture a reference to it.
    records = std::make_unique<TZorvanePgRecords>();
    TZorvanePgRecords& r = *records;
    classTable = std::make_unique<TZorvanePgTable>(
        this, LayoutOf<TZorvaneDaoClassTable>(
                  "Class", 0, &r.classRecord, sizeof(TClassRecord), [&r] { r.classRecord.Clear(); }, 1));
    // The number 1 is also how `KeyIsFree` names this table, as 2 and 3 are for the next two. The
    // key count is 2 (class and item), where Class has 1.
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
    // `ForceClose` does nothing when the open count is 0, so `Disconnect` follows to end a
    // connection made without an open.
    ForceClose();
    Disconnect();
}

TClassRecord* TZorvanePgDatabase::GetClassRecord()
{
    // The same buffer whose address the table's layout holds: the pointer lasts as long as the
    // handle, but the contents change as the table is used.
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

int TZorvanePgDatabase::Open(int, int readOnly, const char*)
{
    // A nested open keeps the connection as it is, so its `readOnly` has no effect.
    if (openCount > 0) {
        ++openCount;
        return 1;
    }
    if (!Connect(*this, readOnly))
        return 0;
    // Shared holders do not block one another. The lock is taken before the tables are looked for,
    // so that they are checked while the repository is marked as in use.
    const std::string inUse = "SELECT pg_advisory_lock_shared(" + std::to_string(kInUseTag) + ",0)";
    if (!ExecPlain(*this, inUse.c_str())) {
        Disconnect();
        return 0;
    }
    holdsInUse = true;
    const int there = TablesThere(*this);
    if (there != 1) {
        // Only 0 needs a message here; for -1 `TablesThere` has already recorded its own.
        if (there == 0)
            Fail(ESP_DATABASE_ERROR, "[DBERR=3078] not a repository", name);
        Disconnect();
        return 0;
    }
    // Set before the tables open, because `ForceClose` in the failure path below does nothing
    // while the count is 0.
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
        // A table counts its own opens, so it is closed until it reports itself closed.
        while (table->IsOpenHere())
            table->Close();
    }
    return 1;
}

int TZorvanePgDatabase::Close()
{
    if (openCount == 0)
        return 1;
    // After three opens, the first two closes stop here and only the third disconnects.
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
        // Whatever the nesting, a count of 1 makes the next `Close` the last one.
        openCount = 1;
        Close();
    }
    return 1;
}

// Compares names byte for byte and returns the ids in ascending order. A null name is looked up as
// an empty one, and no match is a success with an empty list.
int TZorvanePgDatabase::FindClassIdsByName(const char* className, std::vector<ULONG32>& ids)
{
    ids.clear();
    static const std::string kByName = "SELECT \"cid\" FROM \"Class\" WHERE \"szName\"=$1::bytea ORDER BY \"cid\"";
    static const std::string kLastClass = "SELECT coalesce(max(\"cid\"),0) FROM \"Class\"";
    static const TPgColumn kIds[] = {{"cid", true, false}};
    std::shared_ptr<TResult> result;
    if (beginPending) {
        // The look-up that begins a store: a new class mostly follows, and
        // the highest class id its own comes after goes in the same exchange.
        std::vector<std::shared_ptr<TResult>> results =
            RunAll(*this, {{&kByName, {BytesParam(className ? className : "")}}, {&kLastClass, {}}});
        if (results.size() == 2) {
            result = results[0];
            // A misfit in this extra answer goes to a throwaway status: the highest id is then not
            // noted, but the look-up by name can still succeed.
            ESP quiet;
            if (FitsColumns(quiet, *results[1], "Class", kIds, std::size(kIds), 1)) {
                lastClass = results[1]->Long(0, 0);
                lastClassKnown = true;
            }
        }
    } else {
        result = Run(*this, kByName, {BytesParam(className ? className : "")});
    }
    if (!result || !FitsColumns(*this, *result, "Class", kIds, std::size(kIds)))
        return 0;
    for (int row = 0; row < result->Rows(); ++row)
        ids.push_back(result->Long(row, 0));
    return 1;
}

// Names come back in the order of `ids`, and an id without a row is skipped, so positions may not
// line up. With ids 7, 3, 7 and no class 3, the result is the name of 7 twice.
int TZorvanePgDatabase::FindClassNames(const std::vector<ULONG32>& ids, std::vector<std::string>& names)
{
    names.clear();
    if (ids.empty())
        return 1;
    // Ids 7 and 3 become "{7,3}". One array parameter keeps the SQL text the same for any number
    // of ids, so it is prepared once per connection.
    std::string array = "{";
    for (ULONG32 cid : ids)
        array += (array.size() > 1 ? "," : "") + std::to_string(cid);
    array += "}";
    auto result = Run(*this, "SELECT \"cid\",\"szName\" FROM \"Class\" WHERE \"cid\"=ANY($1::int8[])", {{array}});
    static const TPgColumn kNames[] = {{"cid", true, false}, {"szName", false, true}};
    if (!result || !FitsColumns(*this, *result, "Class", kNames, std::size(kNames)))
        return 0;
    // The map holds views rather than copies, so `result` must outlive it; the names are copied
    // only when added to `names`.
    std::map<ULONG32, std::string_view> found;
    for (int row = 0; row < result->Rows(); ++row)
        found.emplace(result->Long(row, 0), result->Bytes(row, 1));
    for (ULONG32 cid : ids)
        if (auto at = found.find(cid); at != found.end())
            names.emplace_back(at->second);
    return 1;
}

// ---- Text items of the Text table

int TZorvanePgDatabase::TxtOpen(LONG32 chunkSize)
{
    // The table records a failure in its own status, so `TheFailure` is given the table, and the
    // caller gets what it returns.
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
