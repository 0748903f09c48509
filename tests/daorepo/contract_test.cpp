// The abstract repository's contract tests, run on the repository on SQLite
// and on the repository on a PostgreSQL server.
#include "pgfactory.h"
#include "sqlitefactory.h"

ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Sqlite, SqliteRepositoryFactory());
ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Server, PgRepositoryFactory());
