// The repository shared with another process (daorepo_helper): a class row
// locked there is refused here with a locking violation, waited for and
// taken when released or when the process dies; a process killed while it
// stores classes, or in the middle of an import, leaves an intact file
// holding whole classes only; during an import another process reads, and
// its write waits for the import and then proceeds.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <sqlite3.h>

#include <fstream>

#include "daorepo/repokind.h"
#include "dxsample.h"
#include "support/daorepo/repo_fixture.h"
#include "support/daorepo/testserver.h"
#include "support/model/dx_import.h"
#include "support/platform/dao/daotools.h"

namespace {

class SharingTest : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        AddClass(1, "Shared");
        ASSERT_TRUE(helper.StartInteractive(kRepoHelper, {}));
        ASSERT_TRUE(helper.Ask("repo " + sys.Path(), "ok")) << helper.LastAnswer();
    }

    TProgramRun helper;
};

TEST_F(SharingTest, ARowHeldByAnotherProcessIsWaitedForUntilItIsReleased)
{
    ASSERT_TRUE(helper.Ask("repo-lock 1", "ok")) << helper.LastAnswer();
    TZorvaneDatabaseTable* t = db->GetClassTable();
    ASSERT_TRUE(t->Seek(1, 0));
    EXPECT_FALSE(t->LockRecord());
    EXPECT_EQ(t->Status(), ESP_LOCKING_VIOLATION);
    t->ClearError();
    EXPECT_FALSE(t->UpdateRecord());
    EXPECT_EQ(t->Status(), ESP_LOCKING_VIOLATION);
    t->ClearError();

    // The other process lets go during the second wait: the waiting lock
    // takes the row on its third attempt. The waits are handed to the test
    // instead of sleeping, so nothing here depends on the clock.
    int waits = 0;
    std::string released;
    auto previous = TZorvaneDatabaseTable::SetLockWaitSleep([&](int) {
        if (++waits == 2 && !helper.Ask("repo-unlock", "ok"))
            released = helper.LastAnswer();
    });
    EXPECT_TRUE(t->LockRecordWait(5)) << t->Status();
    TZorvaneDatabaseTable::SetLockWaitSleep(previous);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(released, "");

    // Now the other process is refused.
    EXPECT_TRUE(helper.Ask("repo-lock 1", "error " + std::to_string(ESP_LOCKING_VIOLATION)));
}

TEST_F(SharingTest, ALockDiesWithItsProcess)
{
    ASSERT_TRUE(helper.Ask("repo-lock 1", "ok")) << helper.LastAnswer();
    TZorvaneDatabaseTable* t = db->GetClassTable();
    ASSERT_TRUE(t->Seek(1, 0));
    ASSERT_FALSE(t->LockRecord());
    t->ClearError();
    helper.Kill();
    EXPECT_TRUE(t->LockRecord()) << t->Status();
}

TEST_F(SharingTest, AStoreKilledMidwayLeavesWholeClassesInAnIntactFile)
{
    const int members = 20;
    ASSERT_TRUE(helper.Ask("repo-store " + std::to_string(members), "storing", 30000)) << helper.LastAnswer();
    // Killed once a few more classes are stored, while it stores the next.
    std::string line;
    for (int more = 0; more < 3; ++more)
        ASSERT_TRUE(helper.ReadLine(line, 30000) && line == "stored") << line;
    helper.Kill();

    EXPECT_EQ(Sqlite3Says(File(), "PRAGMA integrity_check;"), "ok");
    // Every class the other process began is there whole, or not at all.
    EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Class c WHERE cid > 1 AND "
                                  "((SELECT count(*) FROM Member m WHERE m.cid = c.cid) <> 20 OR "
                                  "(SELECT count(*) FROM Text t WHERE t.cid = c.cid) <> 1);"),
        "0");
    EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Member WHERE cid NOT IN (SELECT cid FROM Class);"), "0");
    int stored = std::stoi(Sqlite3Says(File(), "SELECT count(*) FROM Class WHERE cid > 1;"));
    EXPECT_GT(stored, 0);

    // And the repository reads them.
    TZorvaneDatabase::FNCOUNTS counts;
    ASSERT_TRUE(db->GetFnCounts(2, &counts));
    EXPECT_EQ(counts.lMembers, members);
}

// Two processes import one class into one repository with Replace,Create:
// the other process (daorepo_helper) looks the class up, finds none and is
// held there, while this process imports the class and commits it; then the
// other goes on. It must find the class this process made and replace it
// with its own content, not make a second class of that name (by name) or
// fail on the taken id (by id). On the repository on SQLite and on the
// repository on a server (which skips without a server for the tests).
class TwoImportsOfOneClassTest : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    static constexpr int kTrials = 20;

    bool OnServer() const { return std::get<0>(GetParam()); }
    bool ById() const { return std::get<1>(GetParam()); }

    void SetUp() override
    {
        if (OnServer()) {
            if (std::string why = ZrvnTestServerMissing(); !why.empty())
                GTEST_SKIP() << why;
        }
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        std::string why;
        db = ZrvnTestRepository(sys.System(), OnServer(), sys.Path(), alias, why);
        ASSERT_NE(db, nullptr) << why;
        ASSERT_TRUE(helper.StartInteractive(kRepoHelper, {}));
        ASSERT_TRUE(helper.Ask("repo " + std::string(alias.strDatabaseDir), "ok")) << helper.LastAnswer();
    }
    void TearDown() override
    {
        if (db)
            db->ForceClose();
    }

    // The DX text of the class, named by name or by id, with the functions
    // "<who>0" to "<who>2".
    static std::string ClassText(int trial, const std::string& who, bool byId)
    {
        const std::string name = "Shared" + std::to_string(trial);
        std::string text = "+DXLevel:2\n+Class:\"" + name + (byId ? "@" + std::to_string(100 + trial) : "") +
                           "\",Replace,Create\n+Name:\"" + name + "\"\n";
        for (int i = 0; i < 3; ++i)
            text += "+Function\n+Name:\"" + who + std::to_string(i) + "\"\n+EndFunction\n";
        return text + "+EndClass\n";
    }

    // "<count of classes of that name>|<their functions in item order>", as
    // this process's handle reads them.
    std::string Stored(int trial)
    {
        std::vector<ULONG32> ids;
        if (!db->FindClassIdsByName(("Shared" + std::to_string(trial)).c_str(), ids))
            return EspFailure(*db);
        std::string functions;
        for (ULONG32 cid : ids) {
            std::vector<TMemberRecord> rows;
            if (!db->LoadClassMemberRows(cid, rows))
                return EspFailure(*db);
            for (const TMemberRecord& row : rows)
                functions += (functions.empty() ? "" : ",") + std::string(row.szName);
        }
        return std::to_string(ids.size()) + "|" + functions;
    }

    TSystemFixture sys{"zrvn-imports"};
    TDbAlias alias;
    std::unique_ptr<TZorvaneDatabase> db;
    TProgramRun helper;
};

INSTANTIATE_TEST_SUITE_P(Import, TwoImportsOfOneClassTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
        return std::string(std::get<0>(info.param) ? "Server" : "Sqlite") +
               (std::get<1>(info.param) ? "ById" : "ByName");
    });

TEST_P(TwoImportsOfOneClassTest, TheSecondReplacesTheClassTheFirstMade)
{
    const bool byId = ById();
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string theirs = sys.At("theirs.dx");
        std::ofstream(theirs, std::ios::binary | std::ios::trunc) << ClassText(trial, "Helper", byId);
        ASSERT_TRUE(helper.Ask("repo-import-hold " + theirs, "holding")) << helper.LastAnswer();

        ESP failure;
        ASSERT_EQ(ImportDxText(sys.System(), *db, ClassText(trial, "Test", byId), sys.At("ours.dx"), failure), 1)
            << EspFailure(failure);
        ASSERT_EQ(Stored(trial), "1|Test0,Test1,Test2");

        ASSERT_TRUE(helper.Ask("go", "ok")) << helper.LastAnswer();
        EXPECT_EQ(Stored(trial), "1|Helper0,Helper1,Helper2");
    }
}

// An import that another process stops in the middle of a class, after
// the first `kPauseAfter` of `kImported` classes, through the helper.
class ImportSharingTest : public SharingTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int kImported = 80;
    static constexpr int kPauseAfter = 30;

    // Starts the import; alone, this process closes its handle first, so
    // that the import stores its classes in runs, each in one transaction.
    void ImportUntilPaused(bool alone)
    {
        const std::string dx = sys.At("many.dx");
        std::ofstream(dx, std::ios::binary) << SampleDx(kImported);
        if (alone) {
            db->ForceClose();
            db.reset();
        }
        ASSERT_TRUE(helper.Ask("repo-import-pause " + dx + " " + std::to_string(kPauseAfter),
            "paused " + std::to_string(kPauseAfter), 60000))
            << helper.LastAnswer();
    }

    int Imported() { return std::stoi(Sqlite3Says(File(), "SELECT count(*) FROM Class WHERE szName LIKE 'Sample%';")); }

    // Every class that is there is whole: its functions, its data rows (a
    // base, two includes, two parameters per function, its data items) and
    // its texts (the description and every function's code).
    void ExpectWholeClasses()
    {
        std::string rows = std::to_string(kSampleFunctions) + "," +
                           std::to_string(3 + 2 * kSampleFunctions + kSampleData) + "," +
                           std::to_string(1 + kSampleFunctions);
        EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Class c WHERE szName LIKE 'Sample%' AND "
                                      "(SELECT count(*) FROM Member m WHERE m.cid = c.cid) || ',' || "
                                      "(SELECT count(*) FROM Data d WHERE d.cid = c.cid) || ',' || "
                                      "(SELECT count(*) FROM Text t WHERE t.cid = c.cid) <> '" +
                                          rows + "';"),
            "0");
        EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Member WHERE cid NOT IN (SELECT cid FROM Class);"), "0");
        EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Data WHERE cid NOT IN (SELECT cid FROM Class);"), "0");
        EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Text WHERE cid NOT IN (SELECT cid FROM Class);"), "0");
    }
};

// Alone on the file, or beside this process's open handle (a transaction
// per class).
INSTANTIATE_TEST_SUITE_P(Import, ImportSharingTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Alone" : "Shared"; });

TEST_P(ImportSharingTest, AKillInTheMiddleOfAClassLeavesWholeClassesInAnIntactFile)
{
    ImportUntilPaused(GetParam());
    helper.Kill();

    EXPECT_EQ(Sqlite3Says(File(), "PRAGMA integrity_check;"), "ok");
    const int imported = Imported();
    if (GetParam())
        EXPECT_LE(imported, kPauseAfter);  // the open run of classes is gone
    else
        EXPECT_EQ(imported, kPauseAfter);  // every class its own commit
    ExpectWholeClasses();
}

// The write waits until the import lets go of the file: its first wait
// tells the paused import to go on, and then waits for the import's answer.
struct TImportWaiter {
    TProgramRun& helper;
    int waits = 0;
    std::string answer;
};

int GoOnAndWait(void* data, int)
{
    auto* waiter = static_cast<TImportWaiter*>(data);
    if (waiter->waits++ == 0 && (!waiter->helper.Send("go") || !waiter->helper.ReadLine(waiter->answer, 60000)))
        return 0;
    return 1;
}

TEST_P(ImportSharingTest, AnotherProcessReadsDuringAnImportAndItsWriteWaitsAndProceeds)
{
    ImportUntilPaused(GetParam());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The read is answered at once, from what is committed.
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT szName FROM Class WHERE cid = 1", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Shared");
    sqlite3_finalize(stmt);

    TImportWaiter waiter{helper, 0, {}};
    sqlite3_busy_handler(other, GoOnAndWait, &waiter);
    EXPECT_EQ(
        sqlite3_exec(other, "UPDATE Class SET szName = 'Renamed' WHERE cid = 1", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    EXPECT_GT(waiter.waits, 0) << "the write did not wait for the import";
    EXPECT_EQ(waiter.answer, "ok");

    EXPECT_EQ(Imported(), kImported);
    EXPECT_EQ(Sqlite3Says(File(), "SELECT szName FROM Class WHERE cid = 1;"), "Renamed");
    EXPECT_EQ(Sqlite3Says(File(), "PRAGMA integrity_check;"), "ok");
    ExpectWholeClasses();
}

}  // namespace
