// The update engine and the list update tool, run over the in-memory
// repository of the tests.
#include <memory>

#include "support/memory_repository.h"
#include "support/update_engine_suite.h"

namespace {

class TMemoryFactory : public TRepositoryFactory {
public:
    TMemoryFactory() : TRepositoryFactory("Memory") {}
    std::unique_ptr<TZorvaneDatabase> NewDatabase(TSystem* system) override
    {
        return std::make_unique<TMemoryDatabase>(system);
    }
};

TMemoryFactory memoryFactory;

}  // namespace

ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(Memory, &memoryFactory);
