// The benchmark of the repository on a PostgreSQL server.
//
//     ZRVN_BENCH_PG='<connection string>' pgrepo_bench <input.dx> <output.dx>
//
// The server is one on which the user may make databases (scripts/bench.sh
// starts one of its own in a scratch folder). Imports the DX file into a
// fresh server repository by class name (the DX reader and the update
// engine, as every import stores it), against a plain libpq insert of the
// same rows into a fresh database with the same tables and indexes
// (prepared INSERTs in pipeline mode, a transaction for each class, as the
// repository stores a class, each class's exchange answered before the
// next), and against COPY of the same rows into the same tables and indexes
// in one transaction (the bulk load's floor); exports every class into the
// output DX file, against
// plain SELECTs of the same rows in key order written to a file. Each runs
// five times in turn and is given as its best; the ratios are what to
// compare (the machine is shared). On a server of this machine the import,
// the pipelined insert, COPY, the export and the SELECTs are also given with
// the processor time of the server process that served them, and the
// import's and the inserts' ratios with both processes' times together. The databases are dropped at the end.
// With ZRVN_BENCH_EXPORTS=N it imports once and only exports N times,
// giving the server process's least and mean processor time of an export.
#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchrepo.h"
#include "childrun.h"
#include "daorepo/daotable.h"
#include "daorepo/pgdatabase.h"
#include "daorepo/textitems.h"
#include "kernel/dbalias.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "rawbaseline.h"

namespace {

int Fail(const std::string& what)
{
    std::fprintf(stderr, "pgrepo_bench: %s\n", what.c_str());
    return 1;
}

// The databases of the run, dropped when it ends.
class TDatabases {
public:
    explicit TDatabases(std::string server) : server(std::move(server)) {}
    ~TDatabases()
    {
        for (const std::string& name : made)
            Admin("DROP DATABASE IF EXISTS " + name);
    }
    // A new empty database: its connection string, or empty.
    std::string Make()
    {
        const std::string name = "zb_" + std::to_string(::getpid()) + "_" + std::to_string(made.size());
        if (!Admin("CREATE DATABASE " + name))
            return {};
        made.push_back(name);
        return server + " dbname=" + name;
    }

private:
    bool Admin(const std::string& sql)
    {
        PGconn* conn = PQconnectdb(server.c_str());
        PGresult* result = PQexec(conn, sql.c_str());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        PQfinish(conn);
        return ok;
    }

    std::string server;
    std::vector<std::string> made;
};

// The processor time the server process `pid` has run, in seconds, from
// the kernel's scheduler statistics; < 0 when it is not a process of this
// machine.
double ServerProcessSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long ns = 0;
    if (pid <= 0 || !(in >> ns))
        return -1;
    return static_cast<double>(ns) / 1e9;
}

// The processor time the server process `pid` (0: none) runs from now on.
class TServerClock {
public:
    explicit TServerClock(int pid) : pid(pid), start(ServerProcessSeconds(pid)) {}
    // The process of the connection.
    explicit TServerClock(PGconn* conn) : TServerClock(PQstatus(conn) == CONNECTION_OK ? PQbackendPID(conn) : 0) {}
    // The seconds since then; < 0 when not known.
    double Seconds() const
    {
        const double end = ServerProcessSeconds(pid);
        return start >= 0 && end >= 0 ? end - start : -1;
    }

private:
    int pid;
    double start;
};

// Ends the connection; `ok`, with the server's error in `error` when not.
bool Finish(PGconn* conn, bool ok, std::string& error)
{
    if (!ok)
        error = PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}

// The server process of the one connection to the database of `connect`
// (the repository's own), by another connection; 0 when none is found.
int ServerProcessOf(const std::string& server, const std::string& connect)
{
    const std::size_t at = connect.rfind("dbname=");
    if (at == std::string::npos)
        return 0;
    const std::string name = connect.substr(at + 7);
    PGconn* conn = PQconnectdb(server.c_str());
    const char* values[] = {name.c_str()};
    PGresult* result = PQexecParams(conn, "SELECT pid FROM pg_stat_activity WHERE datname=$1 AND pid<>pg_backend_pid()",
        1, nullptr, values, nullptr, nullptr, 0);
    const int pid =
        PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 ? std::atoi(PQgetvalue(result, 0, 0)) : 0;
    PQclear(result);
    PQfinish(conn);
    return pid;
}

// Keeps in `kept` the least of the server's processor times (< 0: none).
void KeepLeast(double& kept, double seconds)
{
    if (seconds >= 0 && (kept < 0 || seconds < kept))
        kept = seconds;
}

// The rows of the four tables of `connect`, -1 when they cannot be counted.
long RowsIn(const std::string& connect)
{
    PGconn* conn = PQconnectdb(connect.c_str());
    PGresult* result =
        PQexec(conn, "SELECT (SELECT count(*) FROM \"Class\")+(SELECT count(*) FROM \"Data\")+(SELECT count(*) FROM "
                     "\"Member\")+(SELECT count(*) FROM \"Text\")");
    const long rows =
        PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 ? std::atol(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(conn);
    return rows;
}

// A fresh server repository on `connect`, open.
std::unique_ptr<TZorvanePgDatabase> NewRepository(TSystem& system, const std::string& connect, std::string& error)
{
    TDbAlias alias;
    alias.strName = "bench";
    alias.strDatabaseDir = connect.c_str();
    auto db = std::make_unique<TZorvanePgDatabase>(&system);
    if (connect.empty() || !db->AttachToAlias(alias) || !db->Create() || !db->Open(0, 0, nullptr)) {
        error = "no repository: " + Why(*db);
        return nullptr;
    }
    return db;
}

bool Exec(PGconn* conn, const char* sql)
{
    PGresult* result = PQexec(conn, sql);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return ok;
}

// Inserts records of one table by the table's bindings, numbers as text and
// texts as bytes (empty as NULL), as the repository stores them, by a
// statement prepared once.
template <class Table, class Record> class TInserter {
public:
    TInserter(PGconn* conn, const char* table, bool withText) : conn(conn), table(table)
    {
        bound = static_cast<int>(std::size(Table::aBindings));
        columns = bound + (withText ? 1 : 0);
        std::string values;
        for (int i = 0; i < columns; ++i) {
            const bool text = i == bound;
            const DAORSETBINDING* b = text ? nullptr : &Table::aBindings[i];
            names += std::string(i ? "," : "") + "\"" + (text ? "Text" : Table::CreateFieldDefs[b->index].name) + "\"";
            values += std::string(i ? "," : "") + "$" + std::to_string(i + 1) +
                      (!text && b->type == dbBindI4 ? "::int8" : "::bytea");
        }
        const std::string sql = std::string("INSERT INTO \"") + table + "\" (" + names + ") VALUES (" + values + ")";
        PGresult* made = PQprepare(conn, table, sql.c_str(), columns, nullptr);
        prepared = PQresultStatus(made) == PGRES_COMMAND_OK;
        PQclear(made);
        held.resize(columns);
        value.resize(columns);
        length.resize(columns);
        format.resize(columns);
    }
    bool Prepared() const { return prepared; }
    // In pipeline mode: sends the insert, its answer read later.
    bool Send(const Record& record, const std::string* text)
    {
        Bind(record, text);
        return PQsendQueryPrepared(conn, table, columns, value.data(), length.data(), format.data(), 0) == 1;
    }
    // The record's values as one line of COPY's text form into `out`: numbers
    // in decimal, texts as bytea in hex, an empty text as NULL.
    void CopyLine(const Record& record, const std::string* text, std::string& out)
    {
        Bind(record, text);
        static const char hex[] = "0123456789abcdef";
        for (int i = 0; i < columns; ++i) {
            if (i)
                out += '\t';
            if (value[i] == nullptr) {
                out += "\\N";
            } else if (format[i] == 0) {
                out += held[i];
            } else {
                out += "\\\\x";
                for (unsigned char c : held[i]) {
                    out += hex[c >> 4];
                    out += hex[c & 15];
                }
            }
        }
        out += '\n';
    }
    // The COPY statement of the table's columns, in COPY's text form.
    std::string CopySql() const { return "COPY \"" + std::string(table) + "\" (" + names + ") FROM STDIN"; }

private:
    void Bind(const Record& record, const std::string* text)
    {
        const char* bytes = reinterpret_cast<const char*>(&record);
        for (int i = 0; i < columns; ++i) {
            if (i == bound) {
                held[i] = *text;
                format[i] = 1;
            } else if (Table::aBindings[i].type == dbBindI4) {
                std::uint32_t number;
                std::memcpy(&number, bytes + Table::aBindings[i].offset, 4);
                held[i] = std::to_string(number);
                format[i] = 0;
            } else {
                held[i].assign(bytes + Table::aBindings[i].offset,
                    strnlen(bytes + Table::aBindings[i].offset, Table::aBindings[i].size));
                format[i] = 1;
            }
            value[i] = held[i].empty() && format[i] == 1 ? nullptr : held[i].c_str();
            length[i] = static_cast<int>(held[i].size());
        }
    }

    PGconn* conn;
    const char* table;
    int bound = 0, columns = 0;
    bool prepared = false;
    std::vector<std::string> held;
    std::vector<const char*> value;
    std::vector<int> length, format;
    std::string names;
};

// The four tables' inserters of a connection, their statements prepared.
struct TInserters {
    explicit TInserters(PGconn* conn)
        : classes(conn, "Class", false), data(conn, "Data", false), members(conn, "Member", false),
          texts(conn, "Text", true)
    {}
    bool Prepared() const { return classes.Prepared() && data.Prepared() && members.Prepared() && texts.Prepared(); }
    TInserter<TZorvaneDaoClassTable, TClassRecord> classes;
    TInserter<TZorvaneDaoDataTable, TDataRecord> data;
    TInserter<TZorvaneDaoMemberTable, TMemberRecord> members;
    TInserter<TZorvaneDaoTextTable, TTextRecord> texts;
};

// Reads the answers of a pipeline up to its sync: true when each
// statement succeeded.
bool ReadToSync(PGconn* conn)
{
    bool ok = true;
    for (;;) {
        PGresult* result = PQgetResult(conn);
        if (result == nullptr) {
            if (PQstatus(conn) != CONNECTION_OK)
                return false;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        if (status == PGRES_PIPELINE_SYNC)
            return ok;
        ok = ok && status == PGRES_COMMAND_OK;
    }
}

// The rows into the empty tables of `connect` by prepared INSERTs (numbers
// as text, texts as bytes, as the repository binds them), a transaction for
// each class with its rows, as the repository stores a class, in libpq's
// pipeline mode, as the repository writes a class's rows: each class's
// BEGIN, inserts and COMMIT sent in one exchange, whose answers are read
// before the next class goes out (a class is stored, or not, before the
// next is read).
bool ServerPipelined(const std::string& connect, const TRepositoryRows& rows, double& serverSeconds, std::string& error)
{
    PGconn* conn = PQconnectdb(connect.c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    const TServerClock clock(conn);
    TInserters insert(conn);
    ok = ok && insert.Prepared() && PQenterPipelineMode(conn) == 1;
    const auto plain = [conn](const char* sql) {
        return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    };
    std::size_t d = 0, m = 0, t = 0;
    for (const TClassRecord& cls : rows.classes) {
        if (!ok)
            break;
        ok = plain("BEGIN") && insert.classes.Send(cls, nullptr);
        for (; ok && d < rows.data.size() && rows.data[d].cid == cls.cid; ++d)
            ok = insert.data.Send(rows.data[d], nullptr);
        for (; ok && m < rows.members.size() && rows.members[m].cid == cls.cid; ++m)
            ok = insert.members.Send(rows.members[m], nullptr);
        for (; ok && t < rows.texts.size() && rows.texts[t].first.cid == cls.cid; ++t)
            ok = insert.texts.Send(rows.texts[t].first, &rows.texts[t].second);
        ok = ok && plain("COMMIT") && PQpipelineSync(conn) == 1 && ReadToSync(conn);
    }
    ok = ok && PQexitPipelineMode(conn) == 1;
    serverSeconds = clock.Seconds();
    if (ok && (d != rows.data.size() || m != rows.members.size() || t != rows.texts.size())) {
        ok = false;
        error = "rows of no class";
    } else if (!ok) {
        error = PQerrorMessage(conn);
    }
    PQfinish(conn);
    return ok;
}

// One table's rows by COPY's text form.
template <class Inserter, class Rows, class Each>
bool CopyTable(PGconn* conn, Inserter& inserter, const Rows& rows, const Each& each)
{
    PGresult* started = PQexec(conn, inserter.CopySql().c_str());
    bool ok = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    std::string buffer;
    for (const auto& row : rows) {
        if (!ok)
            break;
        each(inserter, row, buffer);
        if (buffer.size() >= 1 << 16) {
            ok = PQputCopyData(conn, buffer.data(), static_cast<int>(buffer.size())) == 1;
            buffer.clear();
        }
    }
    ok = ok && (buffer.empty() || PQputCopyData(conn, buffer.data(), static_cast<int>(buffer.size())) == 1);
    ok = PQputCopyEnd(conn, ok ? nullptr : "failed") == 1 && ok;
    PGresult* ended = PQgetResult(conn);
    ok = ok && PQresultStatus(ended) == PGRES_COMMAND_OK;
    PQclear(ended);
    for (PGresult* rest = PQgetResult(conn); rest != nullptr; rest = PQgetResult(conn))
        PQclear(rest);
    return ok;
}

// The rows into the empty tables of `connect` by COPY, one transaction for
// all (the bulk load's floor: no statement per row).
bool ServerCopy(const std::string& connect, const TRepositoryRows& rows, double& serverSeconds, std::string& error)
{
    PGconn* conn = PQconnectdb(connect.c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    const TServerClock clock(conn);
    TInserters insert(conn);
    ok = ok && Exec(conn, "BEGIN");
    const auto line = [](auto& inserter, const auto& row, std::string& out) { inserter.CopyLine(row, nullptr, out); };
    ok = ok && CopyTable(conn, insert.classes, rows.classes, line) && CopyTable(conn, insert.data, rows.data, line) &&
         CopyTable(conn, insert.members, rows.members, line) &&
         CopyTable(conn, insert.texts, rows.texts,
             [](auto& inserter, const auto& row, std::string& out) { inserter.CopyLine(row.first, &row.second, out); });
    ok = ok && Exec(conn, "COMMIT");
    serverSeconds = clock.Seconds();
    if (!ok)
        error = PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}

// Every row of the four tables in key order, a line of its values each,
// into `output`.
// `serverSeconds`: the processor time of the server process that served
// them (< 0 when not known).
bool ServerSelect(const std::string& connect, const std::string& output, double& serverSeconds, std::string& error)
{
    PGconn* conn = PQconnectdb(connect.c_str());
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    bool ok = PQstatus(conn) == CONNECTION_OK;
    const TServerClock clock(conn);
    for (const char* sql : {"SELECT * FROM \"Class\" ORDER BY cid", "SELECT * FROM \"Data\" ORDER BY cid, iid",
             "SELECT * FROM \"Member\" ORDER BY cid, iid", "SELECT * FROM \"Text\" ORDER BY cid, iid"}) {
        if (!ok)
            break;
        PGresult* result = PQexecParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 1);
        ok = PQresultStatus(result) == PGRES_TUPLES_OK;
        for (int row = 0; ok && row < PQntuples(result); ++row) {
            for (int column = 0; column < PQnfields(result); ++column) {
                out.write(PQgetvalue(result, row, column), PQgetlength(result, row, column));
                out.put('\t');
            }
            out.put('\n');
        }
        PQclear(result);
    }
    serverSeconds = clock.Seconds();
    return Finish(conn, ok, error) && static_cast<bool>(out);
}

// What the repository's lock of a class costs alone: each class of `rows`
// locked and let go of again, as an export does, each a statement of its
// own and a wait for its answer (the export's floor: it needs both answers
// before it goes on). `serverSeconds` as ServerSelect gives it.
bool ServerLocks(const std::string& connect, const TRepositoryRows& rows, double& serverSeconds, std::string& error)
{
    PGconn* conn = PQconnectdb(connect.c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    const TServerClock clock(conn);
    const char* const statements[2][2] = {
        {"lock", "SELECT pg_try_advisory_lock(1,$1::int4)"}, {"unlock", "SELECT pg_advisory_unlock(1,$1::int4)"}};
    for (const auto& [statement, sql] : statements) {
        PGresult* made = ok ? PQprepare(conn, statement, sql, 1, nullptr) : nullptr;
        ok = ok && PQresultStatus(made) == PGRES_COMMAND_OK;
        PQclear(made);
    }
    for (std::size_t i = 0; ok && i < rows.classes.size(); ++i) {
        const std::string cid = std::to_string(rows.classes[i].cid);
        const char* values[] = {cid.c_str()};
        for (const auto& [statement, sql] : statements) {
            PGresult* result = PQexecPrepared(conn, statement, 1, values, nullptr, nullptr, 1);
            // Both answers true: the lock was free, and was held.
            ok = ok && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 &&
                 PQgetlength(result, 0, 0) == 1 && PQgetvalue(result, 0, 0)[0] == 1;
            PQclear(result);
        }
    }
    serverSeconds = clock.Seconds();
    return Finish(conn, ok, error);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: ZRVN_BENCH_PG=<connection string> pgrepo_bench <input.dx> <output.dx>");
    const char* server = getenv("ZRVN_BENCH_PG");
    if (server == nullptr || *server == '\0')
        return Fail("ZRVN_BENCH_PG names no server");
    const char* input = argv[1];
    const char* output = argv[2];
    // The run's scratch folder, with its own per-user folder.
    const TBenchScratch run("zrvn-pgrepo-bench");
    if (run.Path().empty())
        return Fail("no scratch folder");
    const std::string& scratch = run.Path();

    TSystem system(GetSystemInstance());
    if (system.Error())
        return Fail("no system object: " + Why(system));

    TDatabases databases(server);
    std::string error;
    bool ok = false;
    TRepositoryRows rows;
    Timing importTime, rawTime, copyTime, exportTime, selectTime, lockTime;
    long importRows = -1, rawRows = -1, copyRows = -1;
    double exportServer = -1, selectServer = -1, lockServer = -1;
    double importServer = -1, rawServer = -1, copyServer = -1;
    // Rounds in turn, each side's best kept: on a loaded machine a server's
    // exchange waits now and then for a processor, and three rounds left the
    // import's ratio moving by a third between runs ($ZRVN_BENCH_ROUNDS
    // asks for others).
    const int rounds = BenchRounds(5);
    for (int round = 0; round < rounds; ++round) {
        const std::string connect = databases.Make();
        auto db = NewRepository(system, connect, error);
        if (!db)
            return Fail(error);
        const TServerClock importClock(ServerProcessOf(server, connect));
        KeepBest(importTime, Seconds([&] { return Import(system, *db, input, error); }, ok));
        if (!ok)
            return Fail(error);
        KeepLeast(importServer, importClock.Seconds());
        if (round == 0 && !ReadAllRows(*db, rows))
            return Fail("cannot read the rows back: " + Why(*db));
        // Only the export, many times over one repository (for a profiler
        // of the server process, or to compare two builds in turn).
        if (const char* many = getenv("ZRVN_BENCH_EXPORTS"); many != nullptr && std::atoi(many) > 0) {
            const int server = ServerProcessOf(::getenv("ZRVN_BENCH_PG"), connect);
            double least = -1, total = 0;
            for (int i = 0; i < std::atoi(many); ++i) {
                const TServerClock clock(server);
                if (!Export(*db, rows, output, error))
                    return Fail(error);
                KeepLeast(least, clock.Seconds());
                total += clock.Seconds();
            }
            std::printf("server process %d: %d exports, server %.3f s the least, %.3f s on average\n", server,
                std::atoi(many), least, total / std::atoi(many));
            return 0;
        }
        // The raw sides' tables are the repository's own, made empty.
        std::string rawConnect, copyConnect;
        for (std::string* made : {&rawConnect, &copyConnect}) {
            auto raw = NewRepository(system, databases.Make(), error);
            if (!raw)
                return Fail(error);
            *made = raw->GetName();
        }
        double serverSeconds = -1;
        KeepBest(rawTime, Seconds([&] { return ServerPipelined(rawConnect, rows, serverSeconds, error); }, ok));
        if (!ok)
            return Fail("pipelined insert failed: " + error);
        KeepLeast(rawServer, serverSeconds);
        KeepBest(copyTime, Seconds([&] { return ServerCopy(copyConnect, rows, serverSeconds, error); }, ok));
        if (!ok)
            return Fail("COPY failed: " + error);
        KeepLeast(copyServer, serverSeconds);
        if (round == 0) {
            importRows = RowsIn(connect);
            rawRows = RowsIn(rawConnect);
            copyRows = RowsIn(copyConnect);
        }
        const TServerClock exportClock(ServerProcessOf(server, connect));
        KeepBest(exportTime, Seconds([&] { return Export(*db, rows, output, error); }, ok));
        if (!ok)
            return Fail(error);
        KeepLeast(exportServer, exportClock.Seconds());
        double selectSeconds = -1;
        KeepBest(selectTime,
            Seconds([&] { return ServerSelect(rawConnect, scratch + "/select.txt", selectSeconds, error); }, ok));
        if (!ok)
            return Fail("raw select failed: " + error);
        KeepLeast(selectServer, selectSeconds);
        double lockSeconds = -1;
        KeepBest(lockTime, Seconds([&] { return ServerLocks(rawConnect, rows, lockSeconds, error); }, ok));
        if (!ok)
            return Fail("locks failed: " + error);
        KeepLeast(lockServer, lockSeconds);
    }
    std::printf("%zu classes, %zu member functions, %zu data rows, %zu text items: %zu rows (best of %d rounds)\n",
        rows.classes.size(), rows.members.size(), rows.data.size(), rows.texts.size(), rows.Count(), rounds);
    Line("import", importTime, "by class name into the server: DX reader and update engine");
    Line("raw", rawTime, "the same rows by prepared libpq INSERTs in pipeline mode, a transaction per class");
    Line("copy", copyTime, "the same rows by COPY into the same tables and indexes, one transaction");
    std::printf("rows stored: import %ld, raw %ld, copy %ld\n", importRows, rawRows, copyRows);
    Ratio("import", importTime, rawTime, "raw");
    Ratio("import", importTime, copyTime, "copy");
    if (importServer >= 0 && rawServer >= 0 && copyServer >= 0) {
        // The work of each side is shared between this process and the
        // server's: both together, as the machine spent them.
        std::printf("server     import %.3f s, raw %.3f s, copy %.3f s  (processor time of the server process that "
                    "served each)\n",
            importServer, rawServer, copyServer);
        std::printf("ratio  both  %5.2f (import / raw), %5.2f (import / copy)  (processor time of this process and "
                    "the server's)\n",
            (importTime.cpu + importServer) / (rawTime.cpu + rawServer),
            (importTime.cpu + importServer) / (copyTime.cpu + copyServer));
    }
    Line("export", exportTime, std::string("every class into ") + output);
    Line("select", selectTime, "the same rows by plain SELECTs into a file");
    Ratio("export", exportTime, selectTime, "select");
    Line("locks", lockTime, "every class locked and let go of, a wait for each answer, as the export needs");
    Ratio("locks", lockTime, selectTime, "select");
    if (exportServer >= 0 && selectServer >= 0 && lockServer >= 0)
        std::printf("server     export %.3f s, select %.3f s, locks %.3f s  (processor time of the server process "
                    "that served each)\n",
            exportServer, selectServer, lockServer);
    return 0;
}
