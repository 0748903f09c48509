// The repository shared with another process (daorepo_helper): a class row
// locked there is refused here with a locking violation, waited for and
// taken when released or when the process dies; a process killed while it
// stores classes leaves an intact file holding whole classes only.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "repofixture.h"
#include "support/helper_process.h"

namespace {

const std::string kHelper = ZRVN_TEST_BIN_DIR "/daorepo_helper";

std::string Sqlite3Says(const std::string& file, const std::string& sql)
{
    THelperProcess tool;
    if (!tool.Start(ZRVN_SQLITE3_PROGRAM, {file, sql}))
        return "<not started>";
    std::string line;
    if (!tool.ReadLine(line, 30000))
        line = "<no answer>";
    tool.Wait();
    return line;
}

class SharingTest : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        AddClass(1, "Shared");
        ASSERT_TRUE(helper.Start(kHelper, {}));
        ASSERT_TRUE(helper.Ask("repo " + sys.Path(), "ok")) << helper.LastAnswer();
    }

    THelperProcess helper;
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
    EXPECT_LT(waited, std::chrono::milliseconds(3500));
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

}  // namespace
