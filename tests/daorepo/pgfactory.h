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

#include <map>
#include <string>

#include "daorepo/pgdatabase.h"
#include "support/daorepo/testserver.h"
#include "support/model/repository_contract.h"

class TPgRepositoryFactory : public TRepositoryFactoryOf<TZorvanePgDatabase> {
public:
    TPgRepositoryFactory() : TRepositoryFactoryOf<TZorvanePgDatabase>("Server") {}

    std::string Unavailable() override { return ZrvnTestServerMissing(); }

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
        std::string why;
        std::string connect = ZrvnMakeTestDatabase(why);
        if (connect.empty())
            ADD_FAILURE() << "no database on the test server: " << why;
        return databases[folder] = connect;
    }

private:
    std::map<std::string, std::string> databases;
};

inline TRepositoryFactory* PgRepositoryFactory()
{
    static TPgRepositoryFactory factory;
    return &factory;
}
