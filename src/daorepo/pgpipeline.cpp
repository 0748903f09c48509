// The repository on a server: statements sent together in one exchange
// (libpq's pipeline mode), and the rows a transaction holds back and writes
// so.
#include <algorithm>
#include <cstddef>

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
    if (!ReceiveAll(failer, SendAll(names, statements), results) || results.size() != statements.size()) {
        if (!failer.Error())
            ServerFailure(failer, conn, nullptr);
        return {};
    }
    return results;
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
    if (failed && !failer.Error())
        ServerFailure(failer, conn, nullptr);
    return !failed;
}

int TZorvanePgDatabase::KeyIsFree(ESP& failer, int table, ULONG32 cid, ULONG32 iid)
{
    if (lastIdsOf != cid || cid == 0) {
        auto result = Run(failer,
            "SELECT (SELECT coalesce(max(\"iid\"),0) FROM \"Data\" WHERE \"cid\"=$1::int8),"
            "(SELECT coalesce(max(\"iid\"),0) FROM \"Member\" WHERE \"cid\"=$1::int8),"
            "(SELECT coalesce(max(\"iid\"),0) FROM \"Text\" WHERE \"cid\"=$1::int8)",
            {LongParam(cid)});
        if (!result)
            return -1;
        for (int i = 0; i < 3; ++i)
            lastIds[i + 1] = result->Long(0, i);
        lastIdsOf = cid;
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

int TZorvanePgDatabase::WriteHeldRows(ESP& failer)
{
    std::vector<TStatement> inserts;
    for (TZorvanePgTable* table : {dataTable.get(), memberTable.get(), textTable.get()})
        table->TakeHeldRows(inserts);
    if (inserts.empty())
        return 1;
    writingHeld = true;
    // A few hundred at a time, so that neither side's buffer fills while
    // the other waits.
    constexpr std::size_t kAtOnce = 256;
    int ok = 1;
    for (std::size_t from = 0; ok && from < inserts.size(); from += kAtOnce) {
        const std::vector<TStatement> some(inserts.begin() + static_cast<std::ptrdiff_t>(from),
            inserts.begin() + static_cast<std::ptrdiff_t>(std::min(inserts.size(), from + kAtOnce)));
        std::vector<std::shared_ptr<TResult>> results = RunAll(failer, some);
        ok = !results.empty();
        for (std::size_t i = 0; ok && i < results.size(); ++i)
            if (results[i]->Changed() == 0)
                ok = failer.Fail(ESP_KEY_VIOLATION);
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
    readAhead.reset();
    for (auto& ahead : takenAhead)
        ahead->stale = true;
}
