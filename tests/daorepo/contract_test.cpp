// The abstract repository's contract tests, run on the repository on SQLite
// and on the repository on a PostgreSQL server.
#include "pgfactory.h"
#include "sqlitefactory.h"

ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Sqlite, SqliteRepositoryFactory());
ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Server, PgRepositoryFactory());

#include "daorepo/repokind.h"
#include "kernel/esp.h"

// The connection string of a server alias is read by libpq; one that holds a
// password is refused (the password belongs in libpq's password file), and
// so is one that libpq cannot read.
TEST(ServerConnect, APasswordOrAnUnreadableStringIsRefused)
{
    const struct {
        const char* connect;
        bool accepted;
    } rows[] = {
        {"service=zorvane-team", true},
        {"host=db.example dbname=zorvane sslmode=verify-full", true},
        {"postgresql://db.example/zorvane", true},
        {"host=db.example password=secret", false},
        {"postgresql://team:secret@db.example/zorvane", false},
        {"host='unterminated", false},
        {"nosuchsetting=1", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.connect);
        ESP status;
        EXPECT_EQ(ZrvnCheckServerConnect(row.connect, status), row.accepted ? 1 : 0);
        EXPECT_EQ(status.Status(), row.accepted ? 0 : ESP_INVALID_INPUT);
    }
}
