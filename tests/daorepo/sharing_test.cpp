// The repository shared with another process (daorepo_helper): a class row
// locked there is refused here with a locking violation, waited for and
// taken when released or when the process dies; a process killed while it
// stores classes leaves an intact file holding whole classes only.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <sqlite3.h>

#include <fstream>

#include "dxsample.h"
#include "repofixture.h"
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

    // The other process lets go after one and a half seconds: the waiting
    // lock takes the row on its third attempt.
    ASSERT_TRUE(helper.Send("repo-unlock-after 1500"));
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(t->LockRecordWait(5)) << t->Status();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_LT(waited, std::chrono::milliseconds(6000));  // before the last of the five waits
    std::string answer;
    EXPECT_TRUE(helper.ReadLine(answer) && answer == "ok") << answer;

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
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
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

TEST_F(SharingTest, AnImportKilledMidwayLeavesWholeClassesInAnIntactFile)
{
    const int count = 3000;
    std::string dx = sys.At("many.dx");
    std::ofstream(dx, std::ios::binary) << SampleDx(count);
    ASSERT_TRUE(helper.Ask("repo-import " + dx, "importing")) << helper.LastAnswer();

    // Killed once some classes are stored, while it stores the others.
    sqlite3* watch = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &watch, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(watch, 1000);
    int stored = 0;
    for (int i = 0; i < 3000 && stored < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(watch, "SELECT count(*) FROM Class WHERE szName LIKE 'Sample%'", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            stored = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(watch);
    helper.Kill();
    ASSERT_GE(stored, 20) << "the import stored too little in time";

    EXPECT_EQ(Sqlite3Says(File(), "PRAGMA integrity_check;"), "ok");
    int classes = std::stoi(Sqlite3Says(File(), "SELECT count(*) FROM Class WHERE szName LIKE 'Sample%';"));
    EXPECT_GE(classes, 20);
    EXPECT_LT(classes, count);
    // Every class that is there is whole: its functions, its data rows (a
    // base, two includes, two parameters per function, its data items) and
    // its texts (the description and every function's code).
    std::string rows = std::to_string(kSampleFunctions) + "," + std::to_string(3 + 2 * kSampleFunctions + kSampleData) +
                       "," + std::to_string(1 + kSampleFunctions);
    EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Class c WHERE szName LIKE 'Sample%' AND "
                                  "(SELECT count(*) FROM Member m WHERE m.cid = c.cid) || ',' || "
                                  "(SELECT count(*) FROM Data d WHERE d.cid = c.cid) || ',' || "
                                  "(SELECT count(*) FROM Text t WHERE t.cid = c.cid) <> '" +
                                      rows + "';"),
        "0");
    EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Member WHERE cid NOT IN (SELECT cid FROM Class);"), "0");
    EXPECT_EQ(Sqlite3Says(File(), "SELECT count(*) FROM Data WHERE cid NOT IN (SELECT cid FROM Class);"), "0");
}

}  // namespace
