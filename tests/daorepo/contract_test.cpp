// The abstract repository's contract tests, run on the repository on SQLite
// and on the repository on a PostgreSQL server.
#include "pgfactory.h"
#include "sqlitefactory.h"

ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Sqlite, SqliteRepositoryFactory());
ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Server, PgRepositoryFactory());

#include <cstdio>
#include <cstdlib>

#include "daorepo/repokind.h"
#include "kernel/esp.h"
#include "kernel/status.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"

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
        // libpq cannot read these; its message would repeat the words it
        // stumbled on: a password's, a control character.
        {"host=db.example password=my secret", false},
        {"postgresql://db.example/zorvane?ssl~mode\r=1", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.connect);
        ESP status;
        EXPECT_EQ(ZrvnCheckServerConnect(row.connect, status), row.accepted ? 1 : 0);
        EXPECT_EQ(status.Status(), row.accepted ? 0 : ESP_INVALID_INPUT);
        const std::string why = status.DiagMsg() ? status.DiagMsg() : "";
        EXPECT_EQ(why.find("secret"), std::string::npos) << why;
        EXPECT_EQ(why.find('\r'), std::string::npos) << why;
    }
}


// An alias written into the profile by hand is held to the same rule when a
// program attaches the repository to it: one whose connection string holds
// a password is refused before any connection, with the utility's message,
// and the repository stays attached to nothing.
TEST(ServerConnect, AnAliasWithAPasswordIsRefusedWhenTheRepositoryIsAttached)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    for (const char* connect :
        {"host=/nonexistent password=secret dbname=zorvane", "postgresql://team:secret@/zorvane?host=/nonexistent",
            "host=/nonexistent dbname=zorvane password = 'a b'"}) {
        SCOPED_TRACE(connect);
        TDbAlias alias;
        alias.strName = "Team";
        alias.strDatabaseDir = connect;
        std::unique_ptr<TZorvaneDatabase> db = ZrvnNewRepository(&sys.System(), alias);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->AttachToAlias(alias), 0);
        EXPECT_EQ(db->Status(), ESP_INVALID_INPUT);
        EXPECT_NE(
            EspFailure(*db).find("libpq's password file (~/.pgpass) or service file carries it"), std::string::npos)
            << EspFailure(*db);
        EXPECT_EQ(db->Open(0, 1, nullptr), 0) << "nothing to open";
    }
}

// Deleting a server repository is refused while it is in use, as a SQLite
// file is: while this handle has it open twice, and while another user's
// handle (a connection of its own) has it open; the tables stay. Once the
// other handle is closed the delete goes through.
TEST(ServerDelete, IsRefusedWhileAnotherConnectionHasTheRepositoryOpen)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TDbAlias alias;
    std::string why;
    std::unique_ptr<TZorvaneDatabase> db = ZrvnTestRepository(sys.System(), true, "", alias, why);
    ASSERT_TRUE(db) << why;
    const std::string connect = alias.strDatabaseDir.C_Str();
    const std::string inUse = "[DBERR=3045] Could not use '" + connect + "'; the database is open.";
    const std::string tables = "SELECT count(*) FROM pg_tables WHERE tablename IN ('Class','Data','Member','Text')";

    // This handle open twice.
    ASSERT_TRUE(db->Open(0, 0, nullptr)) << EspFailure(*db);
    EXPECT_FALSE(db->Delete());
    EXPECT_EQ(db->Status(), ESP_DATABASE_ERROR);
    EXPECT_EQ(std::string(db->DiagMsg() ? db->DiagMsg() : ""), inUse);
    db->ClearError();
    ASSERT_TRUE(db->ForceClose());

    // Another user's handle, open with a connection of its own.
    TZorvanePgDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(alias));
    ASSERT_TRUE(other.Open(0, 0, nullptr)) << EspFailure(other);
    EXPECT_FALSE(db->Delete());
    EXPECT_EQ(db->Status(), ESP_DATABASE_ERROR);
    EXPECT_EQ(std::string(db->DiagMsg() ? db->DiagMsg() : ""), inUse);
    db->ClearError();
    EXPECT_EQ(ZrvnServerSays(connect, tables), "4");

    ASSERT_TRUE(other.Close());
    EXPECT_TRUE(db->Delete()) << EspFailure(*db);
    EXPECT_EQ(ZrvnServerSays(connect, tables), "0");
    EXPECT_FALSE(db->Exists());
}

// A server alias over TLS, as libpq's settings in the connection string say:
// with sslmode=verify-full and the server's root certificate the repository
// opens on an encrypted connection; with a root that did not sign the
// server's certificate the open is refused with libpq's reason.
TEST(ServerTls, VerifyFullOpensWithTheServersRootAndRefusesAnother)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    const char* tls = std::getenv("ZRVN_TEST_PG_TLS");
    const char* otherRoot = std::getenv("ZRVN_TEST_PG_OTHER_ROOT");
    if (tls == nullptr || otherRoot == nullptr)
        GTEST_SKIP() << "the test server takes no TLS: ZRVN_TEST_PG_TLS is not set (scripts/pgserver.sh sets it "
                        "where openssl is installed)";
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    std::string why;
    const std::string local = ZrvnMakeTestDatabase(why);
    ASSERT_FALSE(local.empty()) << why;
    const std::string database = local.substr(local.rfind(" dbname="));
    const struct {
        const char* what;
        std::string connect;
        bool opens;
    } rows[] = {
        {"the server's root", tls + database, true},
        {"another root", tls + std::string(" sslrootcert=") + otherRoot + database, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TDbAlias alias;
        alias.strName = "Team";
        alias.strDatabaseDir = row.connect.c_str();
        ESP checked;
        EXPECT_EQ(ZrvnCheckServerConnect(row.connect.c_str(), checked), 1) << EspFailure(checked);
        TZorvanePgDatabase db(&sys.System());
        ASSERT_TRUE(db.AttachToAlias(alias)) << EspFailure(db);
        if (row.opens) {
            ASSERT_TRUE(db.Create() && db.Open(0, 0, nullptr)) << EspFailure(db);
            db.GetClassRecord()->SetDefaults(1, "OverTls", "tester");
            EXPECT_TRUE(db.GetClassTable()->AddRecord()) << EspFailure(*db.GetClassTable());
            EXPECT_TRUE(db.Close());
            EXPECT_EQ(ZrvnServerSays(local, "SELECT convert_from(\"szName\",'UTF8') FROM \"Class\""), "OverTls");
            EXPECT_EQ(ZrvnServerSays(row.connect, "SELECT ssl FROM pg_stat_ssl WHERE pid=pg_backend_pid()"), "t");
        } else {
            EXPECT_FALSE(db.Open(0, 0, nullptr));
            EXPECT_EQ(db.Status(), ESP_DATABASE_ERROR);
            const std::string diag = db.DiagMsg() ? db.DiagMsg() : "";
            EXPECT_NE(diag.find("[DBERR=08001]"), std::string::npos) << diag;
            EXPECT_NE(diag.find("certificate verify failed"), std::string::npos) << diag;
        }
    }
}

// A fresh server repository open for two users: `db` (as the suite opens
// it) and `other`, a second handle on its own connection.
class TwoServerUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string why = ZrvnTestServerMissing(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        TDbAlias alias;
        std::string why;
        db = ZrvnTestRepository(sys.System(), true, "", alias, why);
        ASSERT_TRUE(db) << why;
        otherHandle = std::make_unique<TZorvanePgDatabase>(&sys.System());
        ASSERT_TRUE(otherHandle->AttachToAlias(alias) && otherHandle->Open(0, 0, nullptr)) << EspFailure(*otherHandle);
    }

    TSystemFixture sys;
    std::unique_ptr<TZorvaneDatabase> db;
    std::unique_ptr<TZorvanePgDatabase> otherHandle;
};

class ServerAddedClass : public TwoServerUsers {};
class ServerTransaction : public TwoServerUsers {};

// A class row added in a transaction, edited and left there, as an import
// stores a class: another user's handle cannot take the class before the
// commit, and after it takes and loads it at once (the adding handle keeps
// no lock of it).
TEST_F(ServerAddedClass, IsTheOthersToTakeOnceTheTransactionCommits)
{
    TZorvanePgDatabase& other = *otherHandle;

    ASSERT_TRUE(db->BeginTrans()) << EspFailure(*db);
    TZorvaneDatabaseTable* classes = db->GetClassTable();
    TClassRecord* row = db->GetClassRecord();
    row->Clear();
    row->cid = 41;
    std::snprintf(row->szName, sizeof(row->szName), "CAdded");
    ASSERT_TRUE(classes->AddRecord()) << EspFailure(*classes);
    ASSERT_TRUE(classes->LockRecord()) << EspFailure(*classes);
    row->iidNextMember = 5;
    ASSERT_TRUE(classes->UpdateRecord()) << EspFailure(*classes);
    EXPECT_FALSE(other.LoadClassLocked(41));
    other.ClearError();
    ASSERT_TRUE(db->CommitTrans()) << EspFailure(*db);

    LONG32 locked = -1;
    ASSERT_TRUE(other.CountLockedClasses(locked)) << EspFailure(other);
    EXPECT_EQ(locked, 0);
    ASSERT_TRUE(other.LoadClassLocked(41)) << EspFailure(other);
    EXPECT_EQ(other.GetClassRecord()->iidNextMember, 5u);
    EXPECT_TRUE(other.ReleaseLoadedClass()) << EspFailure(other);
}

// A transaction reaches the server with its first statement: one with no
// statement commits and rolls back as nothing, and the highest class id is
// the one under the writers' lock, where the store's first look-up reads
// it: a class another user added before that look-up counts, and so does
// one the store adds itself.
TEST_F(ServerTransaction, BeginsWithItsFirstStatementAndKnowsTheHighestClassIdFromThere)
{
    TZorvanePgDatabase& other = *otherHandle;
    const auto add = [](TZorvaneDatabase& repo, ULONG32 cid, const char* name) {
        TClassRecord* row = repo.GetClassRecord();
        row->Clear();
        row->cid = cid;
        std::snprintf(row->szName, sizeof(row->szName), "%s", name);
        return repo.GetClassTable()->AddRecord();
    };

    ASSERT_TRUE(db->BeginTrans()) << EspFailure(*db);
    ASSERT_TRUE(db->CommitTrans()) << EspFailure(*db);
    ASSERT_TRUE(db->BeginTrans()) << EspFailure(*db);
    ASSERT_TRUE(db->Rollback()) << EspFailure(*db);
    EXPECT_FALSE(db->CommitTrans());  // none is left open
    db->ClearError();

    ASSERT_TRUE(db->BeginTrans()) << EspFailure(*db);
    ASSERT_TRUE(add(other, 7, "CByTheOther")) << EspFailure(*other.GetClassTable());
    std::vector<ULONG32> ids;
    ASSERT_TRUE(db->FindClassIdsByName("CByTheOther", ids)) << EspFailure(*db);
    EXPECT_EQ(ids, std::vector<ULONG32>{7});
    ULONG32 last = 0;
    ASSERT_TRUE(db->GetClassTable()->LastClassId(last)) << EspFailure(*db->GetClassTable());
    EXPECT_EQ(last, 7u);
    ASSERT_TRUE(add(*db, 9, "CMine")) << EspFailure(*db->GetClassTable());
    ASSERT_TRUE(db->GetClassTable()->LastClassId(last)) << EspFailure(*db->GetClassTable());
    EXPECT_EQ(last, 9u);
    ASSERT_TRUE(db->CommitTrans()) << EspFailure(*db);
    ASSERT_TRUE(other.FindClassIdsByName("CMine", ids)) << EspFailure(other);
    EXPECT_EQ(ids, std::vector<ULONG32>{9});
}
