// The open SQLite connection behind a database handle of the DAO-like layer
// (internal to the layer: callers use CdbDatabase and CdbRecordset).
//
// A connection owns the SQLite handle, a cache of prepared statements (the
// SQL text of a statement only ever holds identifiers of the schema; every
// value is bound), the side file of row locks with the open mark, and the
// row locks its recordsets hold. Database handles and recordsets share it;
// closing it makes them all report 3420 "object invalid".
#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/dao/rowlocks.h"

namespace dao {

// How long a statement waits for another connection's write transaction.
constexpr int kBusyTimeoutMs = 10000;

// The settings of the SQLite library in this process, made once before its
// first connection (the library takes them only then; made later, they
// change nothing): no memory statistics, which cost a mutex round trip at
// every allocation and are read nowhere.
void ConfigureLibrary();

// What every connection is told at its open, in this order.
extern const char* const kConnectionSettings[3];

// Throws the SQLite error `rc` of `db` (its message as description); a
// uniqueness violation becomes DAOERR_DUPLICATE_KEY of `table`.
[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const std::string& table = std::string());

// The text of an identifier in double quotes.
std::string Quote(const std::string& identifier);

class Connection {
public:
    // Takes the handle over (and the lock file, already marked).
    Connection(sqlite3* db, std::string name, std::unique_ptr<CdbLockFile> locks);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    bool IsOpen() const { return db != nullptr; }
    // The handle; 3420 once closed.
    sqlite3* Handle() const;
    const std::string& Name() const { return name; }
    // Rolls back an open transaction, finalises the statements, closes the
    // handle and releases every row lock and the open mark.
    void Close();

    // The cached statement of `sql`, reset and without bindings.
    sqlite3_stmt* Prepare(const std::string& sql);
    // A statement of `sql` for one user (`owner`) alone, who binds it and
    // may count on its values staying bound between its uses; made once per
    // user and text, and finalised at the close like the cached ones.
    sqlite3_stmt* PrepareOwn(const void* owner, const std::string& sql);
    // Finalises the statements of `owner` (who is done with them).
    void FinalizeOwn(const void* owner);
    // Runs statements without results.
    void Exec(const char* sql);
    // Runs one statement without results from the statement cache: for the
    // savepoints that every stored class begins and ends.
    void ExecPrepared(const std::string& sql);
    // Steps the cached statement of `sql` once and resets it; SQLite's
    // answer.
    int StepCached(const std::string& sql);
    // Ends every running statement, so that no read transaction lingers.
    void ResetStatements();

    // Row locks by lock-file offset, owned by a recordset (`owner`). A row
    // that another recordset or another handle holds throws 3260.
    //
    // A row released with `holdInTransaction` while a transaction is open
    // stays locked against other handles until the outermost transaction
    // ends: its new content is not committed yet, so another user who took
    // the row at once would read the old row and later store over the new
    // one. Any recordset of this handle may take such a row again.
    void LockRow(const void* owner, std::int64_t offset);
    // Holds a row that no other handle can see, as `LockRow` does: one that
    // this handle adds inside its open transaction, with a key no row had
    // (the caller has made sure). Until the outermost transaction ends no
    // other handle can read the row, so, as for a write without an edit lock
    // inside a transaction, asking once whether another holds it is enough
    // (3260 when one does), and it is held for this handle alone, in place
    // of a lock in the lock file. An edit of it that outlives the
    // transaction takes the row's lock before the commit (3260, and no
    // commit, when another holds it then); one that outlives a rollback
    // takes it if it can. Outside a transaction it is `LockRow`.
    //
    // Not even the question is asked when no other handle had the database
    // open as the transaction first held such a row: a lock of a key that no
    // row has lasts only in the handle that held it (an edit of a row added
    // and rolled back), and a handle that opens later cannot hold one, since
    // only a writer adds rows and this handle is the writer until it ends.
    void LockNewRow(const void* owner, std::int64_t offset);
    void UnlockRow(const void* owner, std::int64_t offset, bool holdInTransaction = false);
    bool HoldsRow(const void* owner, std::int64_t offset) const;
    // True when any recordset of this handle, or its open transaction,
    // holds the row.
    bool HoldsRowAtAll(std::int64_t offset) const { return heldRows.count(offset) != 0; }
    // Throws 3260 when another recordset or another handle holds the row,
    // taking nothing.
    void CheckRowFree(const void* owner, std::int64_t offset) const;
    // True when another handle (of this or another process) has the
    // database open.
    bool SharedWithOthers() const;
    // True when another handle holds the row (it asks, taking nothing); also
    // when the question cannot be answered.
    bool OthersHoldRow(std::int64_t offset) const;

    // Transactions nest: the outermost is an immediate SQLite transaction
    // (it takes the write lock at once, so it never fails half-way for a
    // concurrent writer), inner ones are savepoints.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return depth; }

    // A forward scan kept stepping between the moves of one recordset
    // (`owner`) while the handle reads one state of the file (a read
    // snapshot or a transaction), in place of a new query at every move. One
    // scan at a time: the statement of `sql`, reset and made the live scan
    // (ending the one before). Every change of that state (a snapshot or
    // transaction ending, a savepoint, a rollback, any `Exec`) and every
    // `ResetStatements` ends it, so that it never holds a read open.
    bool ReadsOneState() const { return depth > 0 || reading; }
    sqlite3_stmt* BeginScan(const void* owner, const std::string& sql);
    bool ScanIsLive(const void* owner) const { return scan != nullptr && scanOwner == owner; }
    sqlite3_stmt* LiveScan() const { return scan; }
    void EndScan();

    // A read snapshot: the statements until `EndRead` read one state of the
    // file and take its shared locks once instead of at every statement.
    // Inside a transaction (one state already) it does nothing; a
    // transaction begun meanwhile ends the snapshot first. Others' writes
    // go on while it is open. A row locked inside it (`LockRow`) is read as
    // the file holds it under the lock: when another connection may have
    // committed since the snapshot began, the snapshot begins again at the
    // lock, so that a snapshot can span many rows locked one after another.
    // Whether one did is told by the write-ahead log's index, which every
    // commit changes, read without a system call; without such a log every
    // row lock begins the snapshot again.
    void BeginRead();
    void EndRead();
    // True when no other connection has committed since the open snapshot
    // began; false when that cannot be told, or no snapshot is open.
    bool SnapshotIsCurrent();

private:
    // Releases the rows kept locked by the transaction that just ended.
    void ReleaseTransactionRows();
    // The rows held by `LockNewRow` that an edit still holds as the
    // outermost transaction ends: locked in the lock file now, as others may
    // see them from now on. Before a commit a row that another holds fails
    // it with 3260 (`mustLock`); after a rollback (the row is gone) such a
    // row is let go.
    void LockNewRowsKept(bool mustLock);
    // The header of the write-ahead log's index (its first copy), which
    // every commit changes; false when the file has no such log or its
    // index is not mapped.
    struct CommitMark {
        unsigned char bytes[48];
        bool operator==(const CommitMark& other) const;
    };
    bool ReadCommitMark(CommitMark& mark);

    sqlite3* db;
    std::string name;
    std::unique_ptr<CdbLockFile> locks;
    // By their text: hashed, as the texts of one table share long beginnings.
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    std::map<std::pair<const void*, std::string>, sqlite3_stmt*> ownStatements;
    // A held row: its owner, and whether its byte of the lock file is
    // locked (not for a row held by `LockNewRow`).
    struct HeldRow {
        const void* owner;
        bool inFile;
    };
    std::map<std::int64_t, HeldRow> heldRows;
    // Owner of the rows released inside the open transaction.
    static constexpr const void* kTransactionOwner = nullptr;
    int depth = 0;
    // Whether another handle had the database open as the outermost
    // transaction first held a new row (-1: not asked yet in it).
    int othersOpen = -1;
    bool reading = false;
    int logged = -1;      // the file keeps a write-ahead log (-1: not asked yet)
    bool marked = false;  // `mark` was read as the snapshot began
    CommitMark mark{};
    sqlite3_stmt* scan = nullptr;
    const void* scanOwner = nullptr;
};

// A statement in use: reset (ending its read) when the scope ends.
class Statement {
public:
    Statement(Connection& connection, const std::string& sql)
        : connection(connection), stmt(connection.Prepare(sql)), db(connection.Handle())
    {}
    // A statement the connection prepared before (`Prepare`), kept by its
    // user.
    Statement(Connection& connection, sqlite3_stmt* prepared)
        : connection(connection), stmt(prepared), db(connection.Handle())
    {}
    // The connection's live scan, which goes on after the scope.
    explicit Statement(Connection& connection)
        : connection(connection), stmt(connection.LiveScan()), db(connection.Handle()), keep(true)
    {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement()
    {
        if (keep)
            return;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    void Bind(int index, std::uint32_t value);
    void BindNull(int index);
    void BindText(int index, const std::string& bytes);
    // Binds the bytes without a copy: they must stay as they are until the
    // statement is destroyed (which clears its bindings).
    void BindKeptText(int index, const std::string& bytes);
    // True on a row, false when done; an error throws (with `table` named for
    // a key violation).
    bool Step(const std::string& table = std::string());

    sqlite3_stmt* Get() const { return stmt; }
    std::uint32_t ColumnLong(int index) const;
    bool ColumnIsNull(int index) const { return sqlite3_column_type(stmt, index) == SQLITE_NULL; }
    // The bytes of a column as stored (any type read as its text).
    std::string ColumnBytes(int index) const;

private:
    Connection& connection;
    sqlite3_stmt* stmt;
    sqlite3* db;
    bool keep = false;
};

}  // namespace dao
