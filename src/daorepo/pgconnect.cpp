// The repository on a server: the connection and its login, and the
// statements sent one at a time.
#include <string>

#include "daorepo/pginternal.h"
#include "daorepo/pgtable.h"
#include "daorepo/repokind.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "platform/dao/connection.h"

namespace {

void IgnoreNotice(void*, const char*) {}

}  // namespace

int TZorvanePgDatabase::AttachToAlias(TDbAlias& alias)
{
    if (IsOpen())
        return Fail(ESP_PRECONDITION_FAILURE);
    if (!alias.NamesServer())
        return Fail(ESP_DATABASE_ERROR, "[DBERR=08001] the alias names no server", alias.strName);
    // An alias may be written into the profile by hand: it is held to the
    // rule the configuration utility keeps, whoever opens it, so that no
    // password stands in an INI file and reaches the server from there.
    if (!ZrvnCheckServerConnect(alias.strDatabaseDir, *this))
        return 0;
    name = alias.strDatabaseDir;
    return 1;
}

int TZorvanePgDatabase::Connect(ESP& failer, int readOnly)
{
    if (conn != nullptr)
        return 1;
    conn = PQconnectdb(name);
    if (PQstatus(conn) != CONNECTION_OK) {
        String why("[DBERR=08001] ");
        why += PQerrorMessage(conn);
        Disconnect();
        return failer.Fail(ESP_DATABASE_ERROR, why);
    }
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    // A writer waits for another one as long as SQLite's writers wait.
    // Each statement is planned once, when it is prepared: the handle's
    // statements are lookups by key, whose plan does not hang on the key
    // (else the server plans each run anew for its parameters).
    const std::string timeout = "SET lock_timeout=" + std::to_string(dao::kBusyTimeoutMs);
    if (!ExecPlain(failer, timeout.c_str()) || !ExecPlain(failer, "SET plan_cache_mode=force_generic_plan") ||
        (readOnly && !ExecPlain(failer, "SET default_transaction_read_only=on"))) {
        Disconnect();
        return 0;
    }
    return 1;
}

void TZorvanePgDatabase::Disconnect()
{
    DropHeldRows();
    ForgetLastIds();
    if (conn != nullptr) {
        // The server lets go of the locks when the connection's process
        // ends, which is after the connection is gone here: let go of them
        // first, so that another user may take them at once.
        if (PQstatus(conn) == CONNECTION_OK) {
            ESP quiet;
            const bool aheadOut = !takenAhead.empty() || !unlocksToSend.empty();
            SettleReadAhead();
            if (txDepth > 0)
                ExecPlain(quiet, "ROLLBACK");
            if (holdsInUse || aheadOut || !lockRefs.empty() || !heldToEnd.empty())
                ExecPlain(quiet, "SELECT pg_advisory_unlock_all()");
        }
        PQfinish(conn);
    }
    conn = nullptr;
    holdsInUse = false;
    readAhead.reset();
    takenAhead.clear();
    unlocksToSend.clear();
    prepared.clear();
    lockRefs.clear();
    heldToEnd.clear();
    txDepth = 0;
    beginPending = false;
}

int ServerFailure(ESP& failer, PGconn* conn, const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    String why("[DBERR=");
    why += state ? state : "08006";
    why += "] ";
    why += message ? message : PQerrorMessage(conn);
    return failer.Fail(ESP_DATABASE_ERROR, why);
}

int TZorvanePgDatabase::ExecPlain(ESP& failer, const char* sql)
{
    if (conn == nullptr)
        return failer.Fail(ESP_DATABASE_ERROR, "[DBERR=08003] not open");
    if (!writingHeld && !WriteHeldRows(failer))
        return 0;
    Quiesce();
    std::string withBegin;
    if (beginPending) {
        // The transaction's BEGIN and writers' lock go first, in the same
        // exchange: the server runs the statement only when both succeeded.
        beginPending = false;
        withBegin = std::string("BEGIN;SELECT * FROM ") + WriterLockSubquery() + "w;" + sql;
        sql = withBegin.c_str();
    }
    PGresult* result = PQexec(conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    const int ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        ServerFailure(failer, conn, result);
    PQclear(result);
    return ok;
}

std::shared_ptr<TZorvanePgDatabase::TResult> TZorvanePgDatabase::Run(
    ESP& failer, const std::string& sql, const std::vector<TParam>& params)
{
    if (!writingHeld && HoldsRows()) {
        // The rows held back go first, in the statement's exchange.
        const TStatement statement{&sql, params};
        std::shared_ptr<TResult> result;
        WriteHeldRows(failer, &statement, &result);
        return result;
    }
    if (beginPending) {
        // With the transaction's BEGIN and writers' lock, in one exchange.
        std::vector<std::shared_ptr<TResult>> results = RunAll(failer, {{&sql, params}});
        return results.empty() ? nullptr : results.front();
    }
    const std::string* statement = Prepared(failer, sql, static_cast<int>(params.size()));
    if (statement == nullptr)
        return nullptr;
    Quiesce();
    const TBound bound(params);
    PGresult* result = PQexecPrepared(conn, statement->c_str(), static_cast<int>(params.size()), bound.values.data(),
        bound.lengths.data(), bound.formats.data(), 1);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        ServerFailure(failer, conn, result);
        PQclear(result);
        return nullptr;
    }
    return std::make_shared<TResult>(result);
}

const std::string* TZorvanePgDatabase::Prepared(ESP& failer, const std::string& sql, int params)
{
    if (conn == nullptr) {
        failer.Fail(ESP_DATABASE_ERROR, "[DBERR=08003] not open");
        return nullptr;
    }
    auto found = prepared.find(sql);
    if (found == prepared.end()) {
        Quiesce();
        const std::string statement = "z" + std::to_string(prepared.size());
        PGresult* made = PQprepare(conn, statement.c_str(), sql.c_str(), params, nullptr);
        if (PQresultStatus(made) != PGRES_COMMAND_OK) {
            ServerFailure(failer, conn, made);
            PQclear(made);
            return nullptr;
        }
        PQclear(made);
        found = prepared.emplace(sql, statement).first;
    }
    return &found->second;
}
