// The repository on a server: statements sent together in one exchange
// (libpq's pipeline mode), and the rows a transaction holds back and writes
// so.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "daorepo/pginternal.h"
#include "daorepo/pgtable.h"
#include "kernel/status.h"

std::vector<const std::string*> TZorvanePgDatabase::PreparedAll(ESP& failer, const std::vector<TStatement>& statements)
{
    std::vector<const std::string*> names;
    for (const TStatement& statement : statements) {
        names.push_back(Prepared(failer, *statement.sql, static_cast<int>(statement.params.size())));
        if (names.back() == nullptr)
            return {};
    }
    return names;
}

std::vector<std::shared_ptr<TZorvanePgDatabase::TResult>> TZorvanePgDatabase::RunAll(
    ESP& failer, const std::vector<TStatement>& statements)
{
    if (!writingHeld && !WriteHeldRows(failer))
        return {};
    const std::vector<const std::string*> names = PreparedAll(failer, statements);
    if (names.empty())
        return {};
    Quiesce();
    // Sent together and answered together: one wait for the server. The
    // statements are few and small, so neither side's buffer fills while
    // the other waits.
    if (!PQenterPipelineMode(conn)) {
        ServerFailure(failer, conn, nullptr);
        return {};
    }
    std::vector<std::shared_ptr<TResult>> results;
    const bool sent = SendPendingBegin() && SendAll(names, statements);
    if (!ReceiveAll(failer, sent, results) || results.size() != statements.size()) {
        if (!failer.Error())
            ServerFailure(failer, conn, nullptr);
        return {};
    }
    return results;
}

int TZorvanePgDatabase::CommitWith(ESP& failer, const std::vector<TStatement>& after)
{
    if (after.empty())
        return ExecPlain(failer, "COMMIT");
    const std::vector<const std::string*> names = PreparedAll(failer, after);
    if (names.empty())
        return 0;
    Quiesce();
    if (!PQenterPipelineMode(conn)) {
        ServerFailure(failer, conn, nullptr);
        return 0;
    }
    // A COMMIT cannot be prepared: it goes as a statement of its own.
    const bool sent = PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 1) == 1;
    std::vector<std::shared_ptr<TResult>> results;
    ReceiveAll(failer, sent && SendAll(names, after), results);
    return results.empty() ? 0 : 1;
}

bool TZorvanePgDatabase::SendPendingBegin()
{
    beginAnswers = 0;
    if (!beginPending)
        return true;
    beginPending = false;
    static const std::string lock = std::string("SELECT * FROM ") + WriterLockSubquery() + "w";
    for (const char* sql : {"BEGIN", lock.c_str()}) {
        if (PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 1) != 1)
            return false;
        ++beginAnswers;
    }
    return true;
}

bool TZorvanePgDatabase::SendAll(
    const std::vector<const std::string*>& names, const std::vector<TStatement>& statements)
{
    bool sent = true;
    for (std::size_t i = 0; sent && i < statements.size(); ++i) {
        const TBound bound(statements[i].params);
        sent = PQsendQueryPrepared(conn, names[i]->c_str(), static_cast<int>(statements[i].params.size()),
                   bound.values.data(), bound.lengths.data(), bound.formats.data(), 1) == 1;
    }
    return sent && PQpipelineSync(conn) == 1;
}

bool TZorvanePgDatabase::ReceiveAll(ESP& failer, bool sent, std::vector<std::shared_ptr<TResult>>& results)
{
    bool failed = !sent;
    // Every result up to the end of the exchange is read, whatever failed.
    for (;;) {
        PGresult* result = PQgetResult(conn);
        if (result == nullptr) {
            if (!sent || PQstatus(conn) != CONNECTION_OK)
                break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (!failed && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) {
            if (beginAnswers > 0) {
                --beginAnswers;
                PQclear(result);
                continue;
            }
            results.push_back(std::make_shared<TResult>(result));
            continue;
        }
        if (!failed && status != PGRES_PIPELINE_ABORTED)
            ServerFailure(failer, conn, result);
        failed = true;
        PQclear(result);
        if (PQstatus(conn) != CONNECTION_OK)
            break;
    }
    PQexitPipelineMode(conn);
    beginAnswers = 0;
    if (failed && !failer.Error())
        ServerFailure(failer, conn, nullptr);
    return !failed;
}

namespace {

// The highest item id of a class in the Data, Member and Text tables.
const std::string kLastIdsSql = "SELECT (SELECT coalesce(max(\"iid\"),0) FROM \"Data\" WHERE \"cid\"=$1::int8),"
                                "(SELECT coalesce(max(\"iid\"),0) FROM \"Member\" WHERE \"cid\"=$1::int8),"
                                "(SELECT coalesce(max(\"iid\"),0) FROM \"Text\" WHERE \"cid\"=$1::int8)";

}  // namespace

int TZorvanePgDatabase::NoteLastIds(ESP& failer, const TResult& result, ULONG32 cid)
{
    static const TPgColumn kLast[] = {{"iid", true, false}, {"iid", true, false}, {"iid", true, false}};
    if (!FitsColumns(failer, result, "Data, Member, Text", kLast, std::size(kLast), 1))
        return 0;
    for (int i = 0; i < 3; ++i)
        lastIds[i + 1] = result.Long(0, i);
    lastIdsOf = cid;
    return 1;
}

std::shared_ptr<TZorvanePgDatabase::TResult> TZorvanePgDatabase::RunNotingLastIds(
    ESP& failer, const std::string& sql, const std::vector<TParam>& params, ULONG32 cid)
{
    if (txDepth == 0 || cid == 0 || lastIdsOf == cid)
        return Run(failer, sql, params);
    // The row's lock goes with it too: the edit that follows an add takes
    // it, and finds it held to the end of the transaction (no other handle
    // sees the row before then; a lock another handle holds is left to
    // that edit to meet).
    const TLockKey key = classTable->RowLockKey(cid);
    const bool lockHere =
        lockRefs.count(key) == 0 && std::find(heldToEnd.begin(), heldToEnd.end(), key) == heldToEnd.end();
    std::vector<TStatement> statements{{&sql, params}, {&kLastIdsSql, {LongParam(cid)}}};
    if (lockHere)
        statements.push_back(LockStatement(key, true));
    std::vector<std::shared_ptr<TResult>> results = RunAll(failer, statements);
    if (results.empty())
        return nullptr;
    // Ids that do not fit are asked for again by KeyIsFree, which says so.
    ESP quiet;
    NoteLastIds(quiet, *results[1], cid);
    if (lockHere && Got(*results[2])) {
        if (results[0]->Changed() != 0) {
            heldToEnd.push_back(key);
        } else {
            // No row was added: the lock of another's row goes at once.
            const TStatement release = LockStatement(key, false);
            Run(quiet, *release.sql, release.params);
        }
    }
    return results[0];
}

int TZorvanePgDatabase::KeyIsFree(ESP& failer, int table, ULONG32 cid, ULONG32 iid)
{
    if (lastIdsOf != cid || cid == 0) {
        auto result = Run(failer, kLastIdsSql, {LongParam(cid)});
        if (!result || !NoteLastIds(failer, *result, cid))
            return -1;
    }
    if (iid <= lastIds[table])
        return 0;
    lastIds[table] = iid;
    return 1;
}

void TZorvanePgDatabase::Added(int table, ULONG32 cid, ULONG32 iid)
{
    if (lastIdsOf == cid && iid > lastIds[table])
        lastIds[table] = iid;
}

bool TZorvanePgDatabase::HoldsRows() const
{
    return dataTable->HoldsRows() || memberTable->HoldsRows() || textTable->HoldsRows();
}

int TZorvanePgDatabase::WriteHeldRows(ESP& failer, const TStatement* with, std::shared_ptr<TResult>* withResult)
{
    std::vector<TStatement> inserts;
    for (TZorvanePgTable* table : {dataTable.get(), memberTable.get(), textTable.get()})
        table->TakeHeldRows(inserts);
    if (inserts.empty())
        return 1;
    writingHeld = true;
    // A few hundred at a time, so that neither side's buffer fills while
    // the other waits; the statement `with` goes with the last of them.
    constexpr std::size_t kAtOnce = 256;
    int ok = 1;
    for (std::size_t from = 0; ok && from < inserts.size(); from += kAtOnce) {
        const bool last = from + kAtOnce >= inserts.size();
        std::vector<TStatement> some(inserts.begin() + static_cast<std::ptrdiff_t>(from),
            inserts.begin() + static_cast<std::ptrdiff_t>(std::min(inserts.size(), from + kAtOnce)));
        const std::size_t held = some.size();
        if (last && with != nullptr)
            some.push_back(*with);
        const std::vector<const std::string*> names = PreparedAll(failer, some);
        if (names.empty()) {
            ok = 0;
            break;
        }
        Quiesce();
        if (!PQenterPipelineMode(conn)) {
            ok = ServerFailure(failer, conn, nullptr);
            break;
        }
        std::vector<std::shared_ptr<TResult>> results;
        const bool all = ReceiveAll(failer, SendPendingBegin() && SendAll(names, some), results);
        if (results.size() < held) {
            ok = 0;
            // A key that exists, as the insert of a row not held back says it.
            if (failer.DiagMsg() != nullptr && std::strncmp(failer.DiagMsg(), "[DBERR=23505]", 13) == 0) {
                failer.ClearError();
                failer.Fail(ESP_KEY_VIOLATION);
            }
        } else if (last && with != nullptr && all) {
            *withResult = results.back();
        }
    }
    writingHeld = false;
    return ok;
}

void TZorvanePgDatabase::DropHeldRows()
{
    for (TZorvanePgTable* table : {dataTable.get(), memberTable.get(), textTable.get()})
        table->DropHeldRows();
}

void TZorvanePgDatabase::Writing()
{
    lastClassKnown = false;
    readAhead.reset();
    for (auto& ahead : takenAhead)
        ahead->stale = true;
}
