// The update engine and the list update tool, run over the repository on
// SQLite.
#include "sqlitefactory.h"
#include "support/model/update_engine_suite.h"

ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(Sqlite, SqliteRepositoryFactory());
