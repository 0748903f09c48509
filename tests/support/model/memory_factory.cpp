// The in-memory repository's factory for the contract tests. It lives apart
// from the repository itself, which the fuzz targets build without the test
// framework.
#include "support/model/memory_repository.h"
#include "support/model/repository_contract.h"

TRepositoryFactory* MemoryRepositoryFactory()
{
    static TRepositoryFactoryOf<TMemoryDatabase> factory("Memory");
    return &factory;
}
