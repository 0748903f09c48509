// The update engine and the list update tool, run over the in-memory
// repository of the tests.
#include "support/model/memory_repository.h"
#include "support/model/update_engine_suite.h"

ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(Memory, MemoryRepositoryFactory());
