// The PostgreSQL server of a test run (scripts/pgserver.sh, started by
// scripts/test.sh): its libpq connection string in ZRVN_TEST_PG, and empty
// databases made on it for a test. Without the variable there is no server
// and the tests of the repository on a server skip, saying why.
#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "daorepo/repokind.h"
#include "kernel/dbalias.h"
#include "model/database.h"
#include "support/kernel/esp_failure.h"

// The server's connection string, empty when there is none.
inline std::string ZrvnTestServer()
{
    const char* server = std::getenv("ZRVN_TEST_PG");
    return server ? server : "";
}

// Why the server tests skip here, empty when there is a server.
inline std::string ZrvnTestServerMissing()
{
    if (!ZrvnTestServer().empty())
        return {};
    return "no PostgreSQL server for the tests: ZRVN_TEST_PG is not set (scripts/test.sh starts one where the "
           "server package is installed)";
}

// Makes an empty database of a name this process has not used yet, and
// answers the connection string of it (a later setting of a connection
// string wins over an earlier one); empty, with `why`, when it cannot.
inline std::string ZrvnMakeTestDatabase(std::string& why)
{
    static int made = 0;
    // A server kept over many runs may still hold the databases of an
    // earlier process of the same id: a random part keeps the names apart.
    static const unsigned long run = std::random_device{}();
    const std::string name =
        "zt_" + std::to_string(::getpid()) + "_" + std::to_string(run % 1000000) + "_" + std::to_string(made++);
    PGconn* admin = PQconnectdb(ZrvnTestServer().c_str());
    std::string connect;
    if (PQstatus(admin) != CONNECTION_OK) {
        why = PQerrorMessage(admin);
    } else {
        PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        if (PQresultStatus(result) == PGRES_COMMAND_OK)
            connect = ZrvnTestServer() + " dbname=" + name;
        else
            why = PQerrorMessage(admin);
        PQclear(result);
    }
    PQfinish(admin);
    return connect;
}

// The first column of the first row of `sql` on the database of `connect`,
// as text; "<error: ...>" when the server refuses it.
inline std::string ZrvnServerSays(const std::string& connect, const std::string& sql)
{
    PGconn* conn = PQconnectdb(connect.c_str());
    std::string answer;
    PGresult* result = PQexec(conn, sql.c_str());
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
        answer = PQgetvalue(result, 0, 0);
    else if (PQresultStatus(result) != PGRES_TUPLES_OK)
        answer = std::string("<error: ") + PQerrorMessage(conn) + ">";
    PQclear(result);
    PQfinish(conn);
    return answer;
}

// A fresh repository named "Test", created and opened, of the kind asked: a
// file in `folder`, or a new database on the test server; its alias in
// `alias`. Null, with `why`, when it cannot be made.
inline std::unique_ptr<TZorvaneDatabase> ZrvnTestRepository(
    TSystem& system, bool onServer, const std::string& folder, TDbAlias& alias, std::string& why)
{
    alias.strName = "Test";
    alias.strDatabaseDir = onServer ? ZrvnMakeTestDatabase(why).c_str() : folder.c_str();
    if (alias.strDatabaseDir.Len() == 0)
        return nullptr;
    std::unique_ptr<TZorvaneDatabase> db = ZrvnNewRepository(&system, alias);
    if (!db->AttachToAlias(alias) || !db->Create() || !db->Open(0, 0, nullptr)) {
        why = EspFailure(*db);
        return nullptr;
    }
    return db;
}

// The team's repository: a new database on the test server with the
// repository's tables made in it, named by the alias "Team" in `alias`. Its
// connection string; empty, with `why`, when it cannot be made.
inline std::string ZrvnMakeTeamRepository(TDbAlias& alias, std::string& why)
{
    alias.strName = "Team";
    alias.strDatabaseDir = ZrvnMakeTestDatabase(why).c_str();
    if (alias.strDatabaseDir.Len() == 0)
        return {};
    std::unique_ptr<TZorvaneDatabase> tables = ZrvnNewRepository(nullptr, alias);
    if (!tables->AttachToAlias(alias) || !tables->Create()) {
        why = EspFailure(*tables);
        return {};
    }
    return std::string(alias.strDatabaseDir);
}
