#include "platform/dao/connection.h"

#include <cstring>

#include "platform/dao/daoerror.h"

namespace dao {

void ConfigureLibrary()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

const char* const kConnectionSettings[3] = {
    // Synchronous commits: a stored class survives a crash of the system,
    // not only of the process.
    "PRAGMA synchronous=FULL",
    // A page cache that holds a run of classes stored in one transaction:
    // with the default one the pages of a long run spill into the log
    // before its commit and are written there again when they change.
    "PRAGMA cache_size=-16384",
    // Each class is stored under a savepoint of its own, and a savepoint
    // keeps the pages it changes in a journal of its own: held in memory it
    // costs a copy per page, in a temporary file a write per page. The
    // repository keeps no temporary tables that this would hold in memory.
    // (The library's bound for such a journal in memory, past which it goes
    // on in a file, is not used: this SQLite fails a savepoint whose journal
    // passes that bound with "database or disk is full".)
    "PRAGMA temp_store=MEMORY",
};

void ThrowSqlite(sqlite3* db, int rc, const std::string& table)
{
    int code = db ? sqlite3_extended_errcode(db) : rc;
    if ((code & 0xFF) != (rc & 0xFF))
        code = rc;
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
        Throw(DAOERR_DUPLICATE_KEY, table);
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw CdbException(code & 0xFFFF, text);
}

std::string Quote(const std::string& identifier)
{
    std::string text("\"");
    for (char c : identifier) {
        if (c == '"')
            text += '"';
        text += c;
    }
    return text + '"';
}

Connection::Connection(sqlite3* db, std::string name, std::unique_ptr<CdbLockFile> locks)
    : db(db), name(std::move(name)), locks(std::move(locks))
{}

sqlite3* Connection::Handle() const
{
    if (!db)
        Throw(DAOERR_OBJECT_CLOSED);
    return db;
}

void Connection::Close()
{
    if (!db)
        return;
    if (depth > 0 || reading)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    depth = 0;
    reading = false;
    scan = nullptr;
    scanOwner = nullptr;
    for (auto& entry : statements)
        sqlite3_finalize(entry.second);
    statements.clear();
    for (auto& entry : ownStatements)
        sqlite3_finalize(entry.second);
    ownStatements.clear();
    sqlite3_close_v2(db);
    db = nullptr;
    heldRows.clear();
    if (locks)
        locks->Close();
}

sqlite3_stmt* Connection::Prepare(const std::string& sql)
{
    sqlite3* handle = Handle();
    auto found = statements.find(sql);
    if (found != statements.end())
        return found->second;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(handle, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        ThrowSqlite(handle, rc);
    statements.emplace(sql, stmt);
    return stmt;
}

sqlite3_stmt* Connection::PrepareOwn(const void* owner, const std::string& sql)
{
    sqlite3* handle = Handle();
    sqlite3_stmt*& stmt = ownStatements[{owner, sql}];
    if (stmt != nullptr)
        return stmt;
    int rc = sqlite3_prepare_v3(handle, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        ownStatements.erase({owner, sql});
        ThrowSqlite(handle, rc);
    }
    return stmt;
}

void Connection::FinalizeOwn(const void* owner)
{
    auto entry = ownStatements.lower_bound({owner, std::string()});
    while (entry != ownStatements.end() && entry->first.first == owner) {
        sqlite3_finalize(entry->second);
        entry = ownStatements.erase(entry);
    }
}

void Connection::Exec(const char* sql)
{
    sqlite3* handle = Handle();
    // A transaction, a savepoint or a change of the schema is no read.
    EndScan();
    EndRead();
    int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowSqlite(handle, rc);
}

int Connection::StepCached(const std::string& sql)
{
    sqlite3_stmt* stmt = Prepare(sql);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

void Connection::ExecPrepared(const std::string& sql)
{
    EndScan();
    EndRead();
    const int rc = StepCached(sql);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        ThrowSqlite(Handle(), rc);
}

void Connection::ResetStatements()
{
    EndScan();
    for (auto& entry : statements)
        sqlite3_reset(entry.second);
    for (auto& entry : ownStatements)
        sqlite3_reset(entry.second);
}

sqlite3_stmt* Connection::BeginScan(const void* owner, const std::string& sql)
{
    EndScan();
    scan = Prepare(sql);
    scanOwner = owner;
    return scan;
}

void Connection::EndScan()
{
    if (!scan)
        return;
    sqlite3_reset(scan);
    sqlite3_clear_bindings(scan);
    scan = nullptr;
    scanOwner = nullptr;
}

void Connection::LockRow(const void* owner, std::int64_t offset)
{
    Handle();
    auto held = heldRows.find(offset);
    if (held != heldRows.end()) {
        if (held->second.owner == kTransactionOwner)
            held->second.owner = owner;
        else if (held->second.owner != owner)
            Throw(DAOERR_RECORD_LOCKED);
        return;
    }
    // Without its lock file the database was opened read-only where no lock
    // file can be made: no row can be edited there.
    if (!locks)
        throw CdbException(SQLITE_READONLY, "attempt to write a readonly database");
    if (!locks->TryLock(offset))
        Throw(DAOERR_RECORD_LOCKED);
    heldRows.emplace(offset, HeldRow{owner, true});
    // The row is read as it is under its lock, not from an older state.
    if (reading && !SnapshotIsCurrent()) {
        EndRead();
        BeginRead();
    }
}

void Connection::LockNewRow(const void* owner, std::int64_t offset)
{
    if (depth == 0 || heldRows.count(offset) != 0) {
        LockRow(owner, offset);
        return;
    }
    if (othersOpen < 0)
        othersOpen = SharedWithOthers() ? 1 : 0;
    if (othersOpen > 0)
        CheckRowFree(owner, offset);
    heldRows.emplace(offset, HeldRow{owner, false});
}

void Connection::UnlockRow(const void* owner, std::int64_t offset, bool holdInTransaction)
{
    auto held = heldRows.find(offset);
    if (held == heldRows.end() || held->second.owner != owner)
        return;
    if (depth > 0 && holdInTransaction) {
        held->second.owner = kTransactionOwner;
        return;
    }
    const bool inFile = held->second.inFile;
    heldRows.erase(held);
    if (locks && inFile)
        locks->Unlock(offset);
}

void Connection::ReleaseTransactionRows()
{
    for (auto held = heldRows.begin(); held != heldRows.end();) {
        if (held->second.owner != kTransactionOwner) {
            ++held;
            continue;
        }
        if (locks && held->second.inFile)
            locks->Unlock(held->first);
        held = heldRows.erase(held);
    }
}

void Connection::LockNewRowsKept(bool mustLock)
{
    for (auto held = heldRows.begin(); held != heldRows.end();) {
        HeldRow& row = held->second;
        if (row.inFile || row.owner == kTransactionOwner) {
            ++held;
            continue;
        }
        if (locks && locks->TryLock(held->first)) {
            row.inFile = true;
            ++held;
            continue;
        }
        if (mustLock)
            Throw(DAOERR_RECORD_LOCKED);
        held = heldRows.erase(held);
    }
}

void Connection::CheckRowFree(const void* owner, std::int64_t offset) const
{
    Handle();
    auto held = heldRows.find(offset);
    if (held != heldRows.end()) {
        if (held->second.owner != owner && held->second.owner != kTransactionOwner)
            Throw(DAOERR_RECORD_LOCKED);
        return;
    }
    if (!locks)
        throw CdbException(SQLITE_READONLY, "attempt to write a readonly database");
    if (locks->OthersHold(offset))
        Throw(DAOERR_RECORD_LOCKED);
}

bool Connection::OthersHoldRow(std::int64_t offset) const
{
    Handle();
    return locks != nullptr && locks->OthersHold(offset);
}

bool Connection::SharedWithOthers() const
{
    return !locks || locks->OthersMarked();
}

bool Connection::HoldsRow(const void* owner, std::int64_t offset) const
{
    auto held = heldRows.find(offset);
    return held != heldRows.end() && held->second.owner == owner;
}

bool Connection::CommitMark::operator==(const CommitMark& other) const
{
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

bool Connection::ReadCommitMark(CommitMark& read)
{
    if (logged < 0) {
        // Asked once: mapping the index of a file without a log would make
        // one.
        logged = 0;
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(mode, 0);
            logged = text != nullptr && std::strcmp(reinterpret_cast<const char*>(text), "wal") == 0;
        }
        sqlite3_finalize(mode);
    }
    sqlite3_file* file = nullptr;
    if (!logged || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->iVersion < 2 || file->pMethods->xShmMap == nullptr)
        return false;
    // The first region of the index, mapped since the first read of the
    // file; not extended, never made here.
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32 * 1024, 0, &region) != SQLITE_OK || region == nullptr)
        return false;
    std::memcpy(read.bytes, const_cast<const void*>(region), sizeof read.bytes);
    return true;
}

bool Connection::SnapshotIsCurrent()
{
    CommitMark now;
    return reading && marked && ReadCommitMark(now) && now == mark;
}

void Connection::BeginRead()
{
    if (depth > 0 || reading)
        return;
    sqlite3* handle = Handle();
    // Read before the snapshot takes its state (at its first read), so that
    // an unchanged mark later means that no commit came after that state.
    marked = ReadCommitMark(mark);
    // From the statement cache: an export begins one for every class.
    const int rc = StepCached("BEGIN DEFERRED");
    if (rc != SQLITE_DONE)
        ThrowSqlite(handle, rc);
    reading = true;
}

void Connection::EndRead()
{
    if (!reading)
        return;
    EndScan();
    reading = false;
    // Nothing was written in it: a commit that fails can roll back as well.
    if (sqlite3_get_autocommit(db))
        return;
    if (StepCached("COMMIT") != SQLITE_DONE)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::BeginTrans()
{
    if (depth == 0) {
        Exec("BEGIN IMMEDIATE");
        othersOpen = -1;
    } else
        ExecPrepared("SAVEPOINT t" + std::to_string(depth));
    ++depth;
}

void Connection::CommitTrans()
{
    if (depth == 0)
        Throw(DAOERR_NO_TRANSACTION);
    if (depth == 1) {
        LockNewRowsKept(true);
        Exec("COMMIT");
    } else {
        ExecPrepared("RELEASE t" + std::to_string(depth - 1));
    }
    if (--depth == 0)
        ReleaseTransactionRows();
}

void Connection::Rollback()
{
    if (depth == 0)
        Throw(DAOERR_NO_TRANSACTION);
    EndScan();
    // The depth drops whatever SQLite answers: a transaction that SQLite has
    // already rolled back itself (after a full disk, say) is over as well.
    --depth;
    if (depth == 0) {
        ReleaseTransactionRows();
        LockNewRowsKept(false);
        if (sqlite3_get_autocommit(Handle()))
            return;
        Exec("ROLLBACK");
    } else {
        std::string name = "t" + std::to_string(depth);
        Exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
    }
}

void Statement::Bind(int index, std::uint32_t value)
{
    sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(value));
}

void Statement::BindNull(int index)
{
    sqlite3_bind_null(stmt, index);
}

void Statement::BindText(int index, const std::string& bytes)
{
    // Bound as text with its byte length: SQLite keeps the bytes as they are.
    sqlite3_bind_text64(stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindKeptText(int index, const std::string& bytes)
{
    sqlite3_bind_text64(stmt, index, bytes.data(), bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool Statement::Step(const std::string& table)
{
    // A write runs in its own transaction, never inside a read snapshot.
    if (!sqlite3_stmt_readonly(stmt))
        connection.EndRead();
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    ThrowSqlite(db, rc, table);
}

std::uint32_t Statement::ColumnLong(int index) const
{
    // Long columns hold unsigned 32-bit values; a value stored by another
    // tool as a signed one reads as the same 32 bits.
    return static_cast<std::uint32_t>(sqlite3_column_int64(stmt, index));
}

std::string Statement::ColumnBytes(int index) const
{
    const unsigned char* text = sqlite3_column_text(stmt, index);
    int size = sqlite3_column_bytes(stmt, index);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

}  // namespace dao
