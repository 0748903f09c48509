// The abstract repository's contract tests, run on the repository on SQLite.
#include "sqlitefactory.h"

ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Sqlite, SqliteRepositoryFactory());
