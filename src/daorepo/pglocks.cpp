// The repository on a server: the writers' lock, the row edit locks and the
// transactions that hold them.
#include <algorithm>
#include <string>

#include "daorepo/pginternal.h"
#include "daorepo/pgtable.h"
#include "kernel/status.h"

const char* TZorvanePgDatabase::WriterLockSubquery()
{
    static const std::string sql = "(SELECT pg_advisory_xact_lock(" + std::to_string(kWriterTag) + ",0)) ";
    return sql.c_str();
}

TZorvanePgDatabase::TStatement TZorvanePgDatabase::LockStatement(const TLockKey& key, bool lock)
{
    static const std::string sql[2][2] = {
        {"SELECT pg_advisory_unlock($1::int8)", "SELECT pg_advisory_unlock($1::int4,$2::int4)"},
        {"SELECT pg_try_advisory_lock($1::int8)", "SELECT pg_try_advisory_lock($1::int4,$2::int4)"}};
    const bool pair = std::get<0>(key) == 2;
    TStatement statement{&sql[lock][pair], {{std::to_string(std::get<1>(key))}}};
    if (pair)
        statement.params.push_back({std::to_string(std::get<2>(key))});
    return statement;
}

bool TZorvanePgDatabase::Got(const TResult& result, int column)
{
    return result.Rows() == 1 && column < PQnfields(result.result) && !result.Bytes(0, column).empty() &&
           result.Bytes(0, column)[0] != 0;
}

int TZorvanePgDatabase::LockRow(ESP& failer, const TLockKey& key)
{
    if (auto found = lockRefs.find(key); found != lockRefs.end()) {
        ++found->second;
        return 1;
    }
    // Held to the end of the transaction: still this connection's.
    auto held = std::find(heldToEnd.begin(), heldToEnd.end(), key);
    if (held != heldToEnd.end()) {
        heldToEnd.erase(held);
        lockRefs[key] = 1;
        return 1;
    }
    const TStatement statement = LockStatement(key, true);
    auto result = Run(failer, *statement.sql, statement.params);
    if (!result)
        return 0;
    if (!Got(*result))
        return failer.Fail(ESP_LOCKING_VIOLATION);
    lockRefs[key] = 1;
    return 1;
}

int TZorvanePgDatabase::UnlockRow(ESP& failer, const TLockKey& key, bool holdInTransaction)
{
    auto found = lockRefs.find(key);
    if (found == lockRefs.end() || found->second == 0)
        return 1;
    if (--found->second > 0)
        return 1;
    lockRefs.erase(found);
    if (holdInTransaction && txDepth > 0) {
        heldToEnd.push_back(key);
        return 1;
    }
    if (deferUnlocks) {
        unlocksToSend.push_back(key);
        return 1;
    }
    const TStatement statement = LockStatement(key, false);
    return Run(failer, *statement.sql, statement.params) ? 1 : 0;
}

int TZorvanePgDatabase::CountLockedClasses(LONG32& count)
{
    count = 0;
    const bool opened = openCount == 0;
    if (opened && !Exists())
        return 1;
    if (opened && !Open(0, 1, nullptr))
        return 0;
    auto result = Run(*this,
        "SELECT count(*) FROM pg_locks WHERE locktype='advisory' AND granted AND pid<>pg_backend_pid() AND "
        "database=(SELECT oid FROM pg_database WHERE datname=current_database()) AND objsubid=2 AND "
        "classid::int8=$1::int8",
        {LongParam(static_cast<std::uint32_t>(kClassRowTag))});
    static const TPgColumn kCount[] = {{"count", true, false}};
    const int ok = result && FitsColumns(*this, *result, "pg_locks", kCount, std::size(kCount), 1);
    if (ok)
        count = static_cast<LONG32>(result->Long(0, 0));
    if (opened)
        Close();
    return ok;
}

// ---- Transactions

int TZorvanePgDatabase::BeginTrans()
{
    if (!IsOpen())
        return Fail(ESP_DATABASE_ERROR, "[DBERR=3034] not open");
    Writing();
    if (txDepth == 0) {
        // Writers one at a time, as on SQLite: what a transaction reads
        // after this no other writer changes until it ends. The BEGIN and
        // the lock lead the transaction's first exchange (the server runs
        // its statements only once it holds the lock), so a failure to
        // begin is the failure of the first statement.
        beginPending = true;
    } else if (!ExecPlain(*this, ("SAVEPOINT z" + std::to_string(txDepth)).c_str())) {
        return 0;
    }
    ++txDepth;
    return 1;
}

void TZorvanePgDatabase::EndTransactions()
{
    txDepth = 0;
    beginPending = false;
    readAhead.reset();
    DropHeldRows();
    ForgetLastIds();
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()})
        table->TransactionEnded();
    std::vector<TLockKey> release;
    release.swap(heldToEnd);
    for (const TLockKey& key : release) {
        lockRefs[key] = 1;
        UnlockRow(*this, key, false);
    }
}

int TZorvanePgDatabase::CommitTrans()
{
    if (txDepth == 0)
        return Fail(ESP_DATABASE_ERROR, "[DBERR=3034] no transaction");
    if (txDepth > 1) {
        --txDepth;
        return ExecPlain(*this, ("RELEASE SAVEPOINT z" + std::to_string(txDepth)).c_str());
    }
    // Rows held back that cannot be written undo the transaction. The
    // class row locks held to the end go with the COMMIT, in its exchange.
    std::vector<TStatement> releases;
    for (const TLockKey& key : heldToEnd)
        releases.push_back(LockStatement(key, false));
    if (beginPending) {
        // Nothing went to the server in the transaction: there is nothing
        // to commit, only the releases to send.
        beginPending = false;
        const int ok = releases.empty() || !RunAll(*this, releases).empty();
        if (ok)
            heldToEnd.clear();
        EndTransactions();
        return ok;
    }
    const int ok = WriteHeldRows(*this) ? CommitWith(*this, releases) : 0;
    if (ok)
        heldToEnd.clear();
    else {
        ESP quiet;
        ExecPlain(quiet, "ROLLBACK");
    }
    EndTransactions();
    return ok;
}

int TZorvanePgDatabase::Rollback()
{
    if (txDepth == 0)
        return Fail(ESP_DATABASE_ERROR, "[DBERR=3034] no transaction");
    for (TZorvanePgTable* table : {classTable.get(), dataTable.get(), memberTable.get(), textTable.get()})
        table->Forget();
    ForgetLastIds();
    if (txDepth > 1) {
        --txDepth;
        const std::string savepoint = "z" + std::to_string(txDepth);
        return ExecPlain(*this, ("ROLLBACK TO SAVEPOINT " + savepoint).c_str()) &&
               ExecPlain(*this, ("RELEASE SAVEPOINT " + savepoint).c_str());
    }
    DropHeldRows();
    // A transaction of which nothing went to the server ends here.
    const int ok = beginPending ? 1 : ExecPlain(*this, "ROLLBACK");
    EndTransactions();
    return ok;
}
