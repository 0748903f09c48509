// The update engine and the list update tool, run over the repository on
// SQLite and over the repository on a PostgreSQL server.
#include "pgfactory.h"
#include "sqlitefactory.h"
#include "support/model/update_engine_suite.h"

ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(Sqlite, SqliteRepositoryFactory());
ZRVN_INSTANTIATE_UPDATE_ENGINE_TESTS(Server, PgRepositoryFactory());
