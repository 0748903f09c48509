// The repository on SQLite as a repository kind of the shared suites (the
// abstract repository's contract, the update engine's tests): one factory
// for every test program of this area that instantiates them.
#pragma once

#include <memory>

#include "daorepo/daodatabase.h"
#include "support/repository_contract.h"

class TSqliteRepositoryFactory : public TRepositoryFactory {
public:
    TSqliteRepositoryFactory() : TRepositoryFactory("Sqlite") {}
    std::unique_ptr<TZorvaneDatabase> NewDatabase(TSystem* system) override
    {
        return std::make_unique<TZorvaneDaoDatabase>(system);
    }
};
