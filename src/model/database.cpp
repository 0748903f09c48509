/*
 * Walks, loads and stores repository rows through the tables that the database object hands out. A
 * table is positioned by Seek or a Move call, GetRecord then fills one shared record buffer, and
 * the callbacks read that buffer, so a row that must outlive the next read has to be copied. The
 * expected end of a scan is cleared and counts as success, while a real scan failure is passed on
 * to the database object through TheFailure. After HoldClassRows, member loads and data list walks
 * for that class run on copies in memory instead of the tables.
 */
#include "model/database.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <istream>
#include <iterator>
#include <set>
#include <thread>

#include "kernel/dbalias.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"
#include "platform/textcopy.h"

namespace {

// The waiter of `LockRecordWait`; empty means sleeping.
TZorvaneDatabaseTable::TLockWaitSleep& LockWaitSleep()
{
    static TZorvaneDatabaseTable::TLockWaitSleep sleep;
    return sleep;
}

void WaitBeforeRetry(int milliseconds)
{
    // The waiter replaces the sleep entirely, so one that returns at once makes the retries follow
    // each other without delay.
    if (LockWaitSleep())
        LockWaitSleep()(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// In milliseconds, as WaitBeforeRetry takes it: LockRecordWait(5) sleeps for at most five seconds
// in all.
constexpr int kLockRetryDelay = 1000;
// Profile item of the database file name of an alias (system profile).
constexpr int kItemDatabaseFile = 8;
constexpr const char* kDefaultDatabaseFile = "Zorvane.db";
// The largest piece `TxtAppendStream` hands to one append.
constexpr int kAppendPiece = 8191;

}  // namespace

// ---------------------------------------------------------------------------
// TZorvaneDatabaseTable

TZorvaneDatabaseTable::TLockWaitSleep TZorvaneDatabaseTable::SetLockWaitSleep(TLockWaitSleep sleep)
{
    // The old waiter is handed back so that a caller can restore it later; setting an empty one
    // brings back the real sleep.
    TLockWaitSleep previous = LockWaitSleep();
    LockWaitSleep() = std::move(sleep);
    return previous;
}

// Tries once and then up to `retries` times more, pausing before each new try: with 3 there are at
// most four lock attempts and three waits. A lock already held counts as success.
int TZorvaneDatabaseTable::LockRecordWait(int retries)
{
    if (IsLocked() || LockRecord())
        return 1;
    // Waiting helps only against another holder of the lock, so any other failure ends the loop at
    // once. When the retries run out, the status of the last attempt is left for the caller.
    while (Status() == ESP_LOCKING_VIOLATION && retries > 0) {
        ClearError();
        WaitBeforeRetry(kLockRetryDelay);
        if (LockRecord())
            return 1;
        --retries;
    }
    return 0;
}

// A result of 0 does not prove that the row is absent: the add may have succeeded and the lock
// failed, and the row is not taken out again.
int TZorvaneDatabaseTable::AddLockedRecord(int retries)
{
    return AddRecord() && LockRecordWait(retries);
}

// Takes the id from the last row in table order; `cid` is written only on success.
int TZorvaneDatabaseTable::LastClassId(ULONG32& cid)
{
    if (!MoveLast() || !GetRecord())
        return 0;
    cid = GetClassId();
    return 1;
}

// Without `isNew` the update is tried first and a missing row is then added, so the caller need
// not know whether the row exists.
int TZorvaneDatabaseTable::Store(int isNew)
{
    if (isNew)
        return AddRecord();
    if (UpdateRecord())
        return 1;
    // Only a missing row may turn into an add; any other update failure keeps its status and is
    // returned.
    if (Status() != ESP_RECORD_NOT_FOUND)
        return 0;
    ClearError();
    return AddRecord();
}

// ---------------------------------------------------------------------------
// TZorvaneDatabase

struct TZorvaneDatabase::THeldClassRows {
    ULONG32 cid = 0;
    // Ascending by item id, as the table scan delivers them; the binary search in WalkDataList
    // depends on this order.
    std::vector<TDataRecord> data;
    std::vector<TMemberRecord> members;
};

TZorvaneDatabase::TZorvaneDatabase(TSystem* system) : system(system) {}

// Defined here because THeldClassRows is complete only in this source, and deleting the held rows
// needs the complete type.
TZorvaneDatabase::~TZorvaneDatabase() = default;

int TZorvaneDatabase::HoldClassRows(ULONG32 cid)
{
    // The old set goes first and the new one is installed only after both loads succeed, so a
    // failure leaves nothing held rather than a stale or partial set.
    held.reset();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    auto rows = std::make_unique<THeldClassRows>();
    rows->cid = cid;
    if (!LoadClassData(cid, rows->data) || !LoadClassMemberRows(cid, rows->members))
        return 0;
    held = std::move(rows);
    return 1;
}

void TZorvaneDatabase::ReleaseClassRows()
{
    held.reset();
}

// Null unless the held set belongs to this very class, which sends the caller to the tables. The
// pointer is good only until the next HoldClassRows or ReleaseClassRows.
const TZorvaneDatabase::THeldClassRows* TZorvaneDatabase::HeldRowsOf(ULONG32 cid) const
{
    return held != nullptr && held->cid == cid ? held.get() : nullptr;
}

// 0 selects the default of 8192; other values are forced into 1024 to 65535, so 500 becomes 1024
// and 100000 becomes 65535. Negative values also give 1024.
LONG32 TZorvaneDatabase::ClampChunkSize(LONG32 chunkSize)
{
    if (chunkSize == 0)
        return 8192;
    if (chunkSize < 1024)
        return 1024;
    return chunkSize > 65535 ? 65535 : chunkSize;
}

int TZorvaneDatabase::Move(TDbAlias& alias)
{
    // The order protects the data: the delete runs only after a successful copy. If the delete
    // fails, both databases remain.
    return Copy(alias) && Delete();
}

// Cuts the stream into zero-terminated pieces: 20000 characters arrive as 8191, 8191 and 3618. An
// empty stream makes no call and succeeds; a callback returning 0 stops the reading and makes the
// result 0.
int TZorvaneDatabase::ForEachTextPiece(std::istream& in, const std::function<int(const char* piece)>& append)
{
    char piece[kAppendPiece + 1];
    while (in) {
        in.read(piece, kAppendPiece);
        std::streamsize n = in.gcount();
        // A length that is an exact multiple of the piece size is noticed only here, when one more
        // read yields nothing.
        if (n <= 0)
            break;
        piece[n] = '\0';
        if (!append(piece))
            return 0;
    }
    return 1;
}

int TZorvaneDatabase::TxtAppendStream(std::istream& in)
{
    return ForEachTextPiece(in, [this](const char* piece) { return TxtAppendChunk(piece); });
}

int TZorvaneDatabase::TxtAddStream(std::istream& in)
{
    TZorvaneDatabaseTable& table = *GetTextTable();
    const TTextRecord& row = *GetTextRecord();
    // Copied by value because `row` refers to the shared record buffer, and the ids are still
    // needed after AddRecord to seek the new row.
    const ULONG32 cid = row.cid, iid = row.iid;
    if (!table.AddRecord() || !table.Seek(cid, iid))
        return TheFailure(table);
    if (!TxtAppendStream(in))
        return 0;
    // The row is added first so that the text has a row to go to, and is updated once the whole
    // text is in.
    return table.UpdateRecord() ? 1 : TheFailure(table);
}

// For use after a failed Move call: running off the table is the normal end and is cleared, so
// that no stale status stays behind.
int TZorvaneDatabase::EndOfScan(TZorvaneDatabaseTable& table)
{
    if (table.Status() != ESP_END_OF_TABLE)
        return TheFailure(table);
    table.ClearError();
    return 1;
}

// Visits the rows of one class in table order. With rows (7,1), (7,2) and (8,1), a scan of class 7
// visits two and stops at the third by its class id. A class without rows is a success with no
// visits. `visit` must leave the table's position alone, since MoveNext continues from it.
int TZorvaneDatabase::ScanClassRows(TZorvaneDatabaseTable& table, ULONG32 cid, const std::function<int()>& visit)
{
    if (!table.Seek(cid, 0)) {
        if (table.Status() != ESP_RECORD_NOT_FOUND)
            return TheFailure(table);
        table.ClearError();
        return 1;
    }
    for (;;) {
        if (!table.GetRecord())
            return TheFailure(table);
        // A visitor that returns 0 ends the scan early, and the result is still 1; a visitor that
        // fails must keep its own record of it.
        if (table.GetClassId() != cid || !visit())
            return 1;
        if (!table.MoveNext())
            return EndOfScan(table);
    }
}

int TZorvaneDatabase::ScanClassMembers(ULONG32 cid, const std::function<int(const TMemberRecord&)>& visit)
{
    const TMemberRecord& row = *GetMemberRecord();
    return ScanClassRows(*GetMemberTable(), cid, [&] { return visit(row); });
}

int TZorvaneDatabase::LoadClassLocked(ULONG32 cid)
{
    TZorvaneDatabaseTable& table = *GetClassTable();
    // Locked before it is read, so the record loaded is the one the lock protects. On success the
    // lock stays until ReleaseLoadedClass.
    if (!table.Seek(cid, 0) || !table.LockRecord())
        return TheFailure(table);
    if (table.GetRecord())
        return 1;
    // Recorded before the unlock, whose own outcome could otherwise replace the reason for the
    // failure.
    TheFailure(table);
    // The lock goes whether or not the row is still there.
    if (!table.UnlockRecord())
        table.ClearError();
    return 0;
}

int TZorvaneDatabase::ReleaseLoadedClass()
{
    return GetClassTable()->UnlockRecord();
}

int TZorvaneDatabase::LoadClassData(ULONG32 cid, std::vector<TDataRecord>& rows)
{
    rows.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    const TDataRecord& row = *GetDataRecord();
    return ScanClassRows(*GetDataTable(), cid, [&] {
        rows.push_back(row);
        return 1;
    });
}

int TZorvaneDatabase::LoadClassMemberRows(ULONG32 cid, std::vector<TMemberRecord>& rows)
{
    rows.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    return ScanClassMembers(cid, [&](const TMemberRecord& row) {
        rows.push_back(row);
        return 1;
    });
}

int TZorvaneDatabase::LoadClassTexts(ULONG32 cid, std::vector<TClassText>& texts)
{
    texts.clear();
    if (cid == 0)
        cid = GetClassRecord()->cid;
    TZorvaneDatabaseTable& table = *GetTextTable();
    const TTextRecord& row = *GetTextRecord();
    // Ids are collected in a first pass because reading a text seeks in the same table, which
    // would disturb a running scan.
    std::vector<ULONG32> ids;
    if (!ScanClassRows(table, cid, [&] {
            ids.push_back(row.iid);
            return 1;
        }))
        return 0;
    for (ULONG32 iid : ids) {
        TClassText text;
        text.iid = iid;
        if (!table.Seek(cid, iid) || !table.GetRecord())
            return TheFailure(table);
        if (!ReadWholeText(text.text))
            return 0;
        texts.push_back(std::move(text));
    }
    return 1;
}

int TZorvaneDatabase::ReadWholeText(std::string& text)
{
    text.clear();
    if (!TxtOpen(0))
        return 0;
    const LONG32 count = TxtGetChunkCount();
    const std::size_t size = static_cast<std::size_t>(TxtGetChunkSize());
    int ok = 1;
    for (LONG32 i = 0; ok && i < count; ++i) {
        ok = TxtLoadChunk(i);
        const char* chunk = ok ? TxtGetChunkPtr() : nullptr;
        if (chunk == nullptr)
            break;
        // Every chunk but the last is full; the interface gives the last
        // one's end as its terminating zero only.
        text.append(chunk, i + 1 < count ? size : std::strlen(chunk));
    }
    if (!ok) {
        // The failure is kept in a separate object across TxtClose, so that closing cannot
        // overwrite it.
        ESP failure;
        failure.TheFailure(*this);
        TxtClose();
        return TheFailure(failure);
    }
    return TxtClose();
}

// Compares with the stored form, case included: "Outer%Inner" can match, "Outer::Inner" does not
// match that row. It reads the whole table and returns the id of each class with the name.
int TZorvaneDatabase::FindClassIdsByName(const char* name, std::vector<ULONG32>& ids)
{
    ids.clear();
    TZorvaneDatabaseTable* table = GetClassTable();
    const TClassRecord& row = *GetClassRecord();
    int ok = table->MoveFirst();
    while (ok) {
        if (!table->GetRecord())
            return TheFailure(*table);
        if (std::strcmp(row.szName, name) == 0)
            ids.push_back(row.cid);
        ok = table->MoveNext();
    }
    return EndOfScan(*table);
}

int TZorvaneDatabase::FindClassNames(const std::vector<ULONG32>& ids, std::vector<std::string>& names)
{
    names.clear();
    TZorvaneDatabaseTable& table = *GetClassTable();
    // The names are read in one snapshot, not one by one; a snapshot that
    // cannot begin leaves each class to its own read.
    if (!BeginRead())
        ClearError();
    for (ULONG32 cid : ids) {
        // A class that cannot be read is skipped, so `names` may be shorter than `ids` and
        // positions need not correspond.
        if (table.Seek(cid, 0) && table.GetRecord())
            names.emplace_back(GetClassRecord()->szName);
        table.ClearError();
    }
    EndRead();
    return 1;
}

int TZorvaneDatabase::GetFnCounts(ULONG32 cid, FNCOUNTS* counts)
{
    *counts = FNCOUNTS{};
    // Here 0 does not stand for the current class; the counts simply stay zero.
    if (cid == 0)
        return 1;
    return ScanClassMembers(cid, [counts](const TMemberRecord& row) {
        switch (row.Category()) {
        case FNCAT_CONSTRUCTOR:
            ++counts->lConstructors;
            break;
        case FNCAT_DESTRUCTOR:
            ++counts->lDestructors;
            break;
        case FNCAT_OPERATOR:
            // The global flag splits operators and ordinary functions only; constructors and
            // destructors are counted without regard to it.
            ++(row.Global() ? counts->lGlobalOperators : counts->lOperators);
            break;
        default:
            ++(row.Global() ? counts->lGlobals : counts->lMembers);
            break;
        }
        return 1;
    });
}

int TZorvaneDatabase::LoadClassMembers(ULONG32 cid, TMemberRecordVector& rows, int category, int maxCount)
{
    if (cid == 0)
        cid = GetClassRecord()->cid;
    // Rows come in item-id order. Placed one by one into a vector in name
    // order, each is found by halving rather than by a scan from the front.
    const int ordered = rows.IsInNameOrder();
    // Returns 0 to stop. Only rows of the wanted category use up `maxCount`, so a limit of 2 ends
    // at the third matching row. -1 lifts either restriction.
    auto take = [&](const TMemberRecord& row) {
        if (category == -1 || category == row.Category()) {
            if (maxCount != -1) {
                if (maxCount == 0)
                    return 0;
                --maxCount;
            }
            if (ordered)
                rows.InsertInOrder(row);
            else
                rows.Insert(row);
        }
        return 1;
    };
    // Held rows go straight to `take`, so on this path the shared member record is not filled.
    if (const THeldClassRows* rowsHeld = HeldRowsOf(cid)) {
        for (const TMemberRecord& row : rowsHeld->members)
            if (!take(row))
                break;
        return 1;
    }
    return ScanClassMembers(cid, take);
}

// Adds to whatever `rows` already holds; unsorted rows keep the order of the chain.
int TZorvaneDatabase::LoadDataList(ULONG32 cid, ULONG32 firstIid, TDataRecordVector& rows, int sorted)
{
    return WalkDataList(cid, firstIid, [&](const TDataRecord& row) {
        if (sorted)
            rows.Insert(row);
        else
            rows.Append(row);
        return 1;
    });
}

// Follows iidNext from `firstIid` until 0. `read` must place the item in the shared data record,
// from which the link is taken. A chain 5, 9, 5 visits 5 and 9 and then fails, as it would never
// end. A visitor's 0 stops the walk with result 1.
template <typename Read>
int TZorvaneDatabase::WalkChain(ULONG32 firstIid, Read&& read, const std::function<int(const TDataRecord&)>& visit)
{
    const TDataRecord& row = *GetDataRecord();
    // The ids met so far: the first ones in a small array, since most lists
    // are short and a walk of each is made for every export, the rest in a
    // set.
    ULONG32 first[32];
    std::size_t firstCount = 0;
    std::set<ULONG32> more;
    auto metBefore = [&](ULONG32 iid) {
        if (std::find(first, first + firstCount, iid) != first + firstCount)
            return true;
        if (firstCount < std::size(first)) {
            first[firstCount++] = iid;
            return false;
        }
        return !more.insert(iid).second;
    };
    for (ULONG32 iid = firstIid; iid != 0;) {
        if (metBefore(iid))
            return Fail(ESP_LOGIC_FAILURE, String("data list loops at item ") + String(static_cast<unsigned>(iid)),
                GetDataTable()->GetTableName());
        if (!read(iid))
            return 0;
        // Taken before the visit, because the visitor may reuse the shared record and lose the
        // link.
        iid = row.iidNext;
        if (!visit(row))
            return 1;
    }
    return 1;
}

int TZorvaneDatabase::WalkDataList(ULONG32 cid, ULONG32 firstIid, const std::function<int(const TDataRecord&)>& visit)
{
    if (cid == 0)
        cid = GetClassRecord()->cid;
    if (const THeldClassRows* rowsHeld = HeldRowsOf(cid))
        return WalkDataList(rowsHeld->data, firstIid, visit);
    TZorvaneDatabaseTable* table = GetDataTable();
    return WalkChain(
        firstIid,
        [&](ULONG32 iid) {
            if (table->Seek(cid, iid) && table->GetRecord())
                return 1;
            return TheFailure(*table);
        },
        visit);
}

int TZorvaneDatabase::WalkDataList(
    const std::vector<TDataRecord>& rows, ULONG32 firstIid, const std::function<int(const TDataRecord&)>& visit)
{
    TDataRecord& buffer = *GetDataRecord();
    return WalkChain(
        firstIid,
        [&](ULONG32 iid) {
            auto at = std::lower_bound(
                rows.begin(), rows.end(), iid, [](const TDataRecord& row, ULONG32 id) { return row.iid < id; });
            if (at == rows.end() || at->iid != iid)
                return Fail(ESP_RECORD_NOT_FOUND);
            // WalkChain reads the link and hands out the row from this buffer, so the held row has
            // to be copied into it just as a table read would fill it.
            buffer = *at;
            return 1;
        },
        visit);
}

int TZorvaneDatabase::GetNameFromAlias(TDbAlias& alias, String& path)
{
    char file[SCE_MAX_PATH + 1] = "";
    TProfile* profile = system ? system->GetSystemProfile() : nullptr;
    if (profile != nullptr)
        profile->GetString(kItemDatabaseFile, file, sizeof file);
    // The default name serves when there is no system object, no system profile or no entry in it.
    if (*file == '\0')
        SceCopyCut(file, sizeof file, kDefaultDatabaseFile);
    // A folder too long for a path fails the construction, which leaves the
    // path empty: the file would be looked for in the current directory.
    TPathname name(alias.strDatabaseDir);
    if (name.Error() || !name.AddFile(file) || !name.Fullpath()) {
        // Emptied so that a caller cannot go on with a path from an earlier call.
        path = "";
        return TheFailure(name);
    }
    path = name.Path();
    return 1;
}
