// The repository on SQLite as a repository kind of the shared suites (the
// abstract repository's contract, the update engine's tests): one factory
// for every test program of this area that instantiates them.
#pragma once

#include "daorepo/daodatabase.h"
#include "support/model/repository_contract.h"

inline TRepositoryFactory* SqliteRepositoryFactory()
{
    static TRepositoryFactoryOf<TZorvaneDaoDatabase> factory("Sqlite");
    return &factory;
}
