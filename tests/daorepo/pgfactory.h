// The repository on a PostgreSQL server as a repository kind of the shared
// suites (the abstract repository's contract, the update engine's tests).
//
// The server is the one that scripts/test.sh starts for the run (see
// scripts/pgserver.sh), named by the libpq connection string in
// ZRVN_TEST_PG; without it the tests skip, saying so. Each scratch folder of
// a test stands for a database of its own on that server, made empty when
// the folder is first named (tests run side by side in several processes,
// and a server's row locks are per database).
#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "daorepo/pgdatabase.h"
#include "support/model/repository_contract.h"

class TPgRepositoryFactory : public TRepositoryFactoryOf<TZorvanePgDatabase> {
public:
    TPgRepositoryFactory() : TRepositoryFactoryOf<TZorvanePgDatabase>("Server") {}

    // The server's connection string, empty when there is none.
    static std::string Server()
    {
        const char* server = std::getenv("ZRVN_TEST_PG");
        return server ? server : "";
    }

    std::string Unavailable() override
    {
        if (Server().empty())
            return "no PostgreSQL server for the tests: ZRVN_TEST_PG is not set (scripts/test.sh starts one "
                   "where the server package is installed)";
        return {};
    }

    TDbAlias AliasFor(const std::string& folder) override
    {
        TDbAlias alias;
        alias.strName = "contract";
        alias.strDatabaseDir = ConnectionFor(folder).c_str();
        return alias;
    }

    bool NamesRepositoryOf(const std::string& name, const std::string& folder) override
    {
        return name == ConnectionFor(folder);
    }

    // The connection string of the database that `folder` stands for,
    // made on the server at the first call.
    std::string ConnectionFor(const std::string& folder)
    {
        auto found = databases.find(folder);
        if (found != databases.end())
            return found->second;
        const std::string name = "zt_" + std::to_string(::getpid()) + "_" + std::to_string(databases.size());
        PGconn* admin = PQconnectdb(Server().c_str());
        if (PQstatus(admin) != CONNECTION_OK) {
            ADD_FAILURE() << "no server: " << PQerrorMessage(admin);
        } else {
            PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
            if (PQresultStatus(made) != PGRES_COMMAND_OK)
                ADD_FAILURE() << "cannot make database " << name << ": " << PQerrorMessage(admin);
            PQclear(made);
        }
        PQfinish(admin);
        // A later setting of a connection string wins over an earlier one.
        return databases[folder] = Server() + " dbname=" + name;
    }

private:
    std::map<std::string, std::string> databases;
};

inline TRepositoryFactory* PgRepositoryFactory()
{
    static TPgRepositoryFactory factory;
    return &factory;
}
