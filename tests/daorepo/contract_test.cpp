// The abstract repository's contract tests, run on the repository on SQLite.
#include <memory>

#include "daorepo/daodatabase.h"
#include "support/repository_contract.h"

namespace {

class TSqliteRepositoryFactory : public TRepositoryFactory {
public:
    TSqliteRepositoryFactory() : TRepositoryFactory("Sqlite") {}
    std::unique_ptr<TZorvaneDatabase> NewDatabase(TSystem* system) override
    {
        return std::make_unique<TZorvaneDaoDatabase>(system);
    }
};

TSqliteRepositoryFactory sqliteFactory;

}  // namespace

ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Sqlite, &sqliteFactory);
