// The update engine and the list update tool, run over the in-memory
// repository of the tests.
#include "support/memory_repository.h"
#include "support/update_engine_suite.h"

ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(Memory, MemoryRepositoryFactory());
