// The update engine and the list update tool, run over the repository on
// SQLite.
#include <memory>

#include "daorepo/daodatabase.h"
#include "support/update_engine_suite.h"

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

ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(Sqlite, &sqliteFactory);
