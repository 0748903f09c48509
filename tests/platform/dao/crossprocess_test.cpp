// The DAO-like layer between processes: row locks held by a second process
// (platform_dao_helper), released when it ends them or dies; copies and deletions
// while it has the file open or writes; a writer killed in the middle.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dao/recordset.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/scratch.h"

namespace {

class CrossProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        file = scratch.At("repo.db");
        db = engine.GetWorkspace(0).CreateDatabase(file.c_str(), "");
        db.AppendTableDef(ItemTable(db, "Data"));
        rs = db.OpenRecordset("Data");
        for (std::uint32_t iid = 1; iid <= 2; ++iid) {
            rs.AddNew();
            rs.GetField(0).SetValue(7u);
            rs.GetField(1).SetValue(iid);
            rs.Update();
        }
        ASSERT_TRUE(helper.StartInteractive(kDaoHelper, {}));
        ASSERT_TRUE(helper.Ask("open " + file, "ok")) << helper.LastAnswer();
    }

    // Tries to take row (7, iid) for editing and gives it back at once.
    int TryEdit(std::uint32_t iid)
    {
        return ErrorOf([&] {
            rs.Seek("=", 2, 7, iid);
            rs.Edit();
            rs.CancelUpdate();
        });
    }

    TScratchDir scratch{"zrvn-dao-xproc"};
    std::string file;
    CdbDBEngine engine;
    CdbDatabase db;
    CdbRecordset rs;
    TProgramRun helper;
};

TEST_F(CrossProcessTest, ARowLockedByAnotherProcessIsRefusedUntilItIsReleased)
{
    ASSERT_TRUE(helper.Ask("lock Data 7 1", "ok")) << helper.LastAnswer();
    EXPECT_EQ(TryEdit(1), DAOERR_RECORD_LOCKED);
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), DAOERR_RECORD_LOCKED);
    EXPECT_EQ(TryEdit(2), 0);

    ASSERT_TRUE(helper.Ask("unlock Data", "ok")) << helper.LastAnswer();
    EXPECT_EQ(TryEdit(1), 0);

    // And the other way round.
    rs.Seek("=", 2, 7, 2);
    rs.Edit();
    EXPECT_TRUE(helper.Ask("lock Data 7 2", "error " + std::to_string(DAOERR_RECORD_LOCKED)));
    rs.CancelUpdate();
    EXPECT_TRUE(helper.Ask("lock Data 7 2", "ok"));
}

TEST_F(CrossProcessTest, AKilledProcessLeavesNeitherLocksNorItsOpenMarkBehind)
{
    ASSERT_TRUE(helper.Ask("lock Data 7 1", "ok")) << helper.LastAnswer();
    ASSERT_EQ(TryEdit(1), DAOERR_RECORD_LOCKED);
    rs.Close();
    db.Close();
    CdbWorkspace& ws = engine.GetWorkspace(0);
    EXPECT_EQ(ErrorOf([&] { ws.DeleteDatabase(file.c_str()); }), DAOERR_FILE_IN_USE);
    EXPECT_EQ(ErrorOf([&] { ws.OpenDatabase(file.c_str(), true); }), DAOERR_FILE_OPEN_EXCLUSIVELY);

    helper.Kill();
    db = ws.OpenDatabase(file.c_str());
    rs = db.OpenRecordset("Data");
    EXPECT_EQ(TryEdit(1), 0);
    rs.Close();
    db.Close();
    ws.DeleteDatabase(file.c_str());
    EXPECT_TRUE(scratch.IsEmpty());
}

TEST_F(CrossProcessTest, ACopyIsAConsistentSnapshotWhileAnotherProcessWrites)
{
    ASSERT_TRUE(helper.Ask("churn Data", "churning", 30000)) << helper.LastAnswer();
    std::string target = scratch.At("copy.db");
    // Every transaction of the writer adds 100 rows to the 2 of the fixture.
    for (int i = 0; i < 5; ++i) {
        engine.GetWorkspace(0).CopyDatabase(file.c_str(), target.c_str());
        std::string count = Sqlite3Says(target, "SELECT count(*) FROM Data;");
        EXPECT_EQ((std::stol(count) - 2) % 100, 0) << count;
        EXPECT_GT(std::stol(count), 2);
        EXPECT_EQ(Sqlite3Says(target, "PRAGMA integrity_check;"), "ok");
        // The next copy comes after another commit at least.
        std::string line;
        ASSERT_TRUE(helper.ReadLine(line, 30000) && line == "committed") << line;
    }
}

TEST_F(CrossProcessTest, AWriterKilledMidwayLeavesAnIntactFileWithWholeTransactions)
{
    rs.Close();
    db.Close();
    for (const int more : {0, 1, 3}) {
        TProgramRun writer;
        ASSERT_TRUE(writer.StartInteractive(kDaoHelper, {}));
        ASSERT_TRUE(writer.Ask("open " + file, "ok")) << writer.LastAnswer();
        ASSERT_TRUE(writer.Ask("churn Data", "churning", 30000)) << writer.LastAnswer();
        // Killed at once after a commit, when the next transaction has begun
        // or is about to, after one more commit, and after three more.
        std::string line;
        for (int read = 0; read < more; ++read)
            ASSERT_TRUE(writer.ReadLine(line, 30000) && line == "committed") << line;
        writer.Kill();
        EXPECT_EQ(Sqlite3Says(file, "PRAGMA integrity_check;"), "ok");
        std::string count = Sqlite3Says(file, "SELECT count(*) FROM Data;");
        EXPECT_EQ((std::stol(count) - 2) % 100, 0) << count;
    }
}

}  // namespace
