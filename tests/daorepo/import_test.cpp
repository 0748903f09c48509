// An import into the repository on SQLite stores runs of classes in one
// transaction while no other handle has the file open: the tests show that
// every class is still stored whole, that a failing class rolls back alone,
// and that the class rows are free again when the import ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/esp.h"
#include "support/daorepo/repo_fixture.h"
#include "support/model/dx_import.h"

namespace {

// A class with one function and one data item, all of which must be there
// for the class to be whole.
std::string WholeClass(const std::string& name)
{
    return "+Class:\"" + name +
           "\",Replace,Create\n"
           "+Function\n+Name:\"Run\"\n+ReturnType:\"int\"\n+Access:Public\n+EndFunction\n"
           "+Data\n+Name:\"int $count\"\n+Access:Private\n+EndData\n"
           "+EndClass\n";
}

class ImportBatchTest : public TRepoFixture {
protected:
    // The ids of the classes of that name, read through a second handle, so
    // that only what was committed counts.
    std::vector<ULONG32> CommittedIds(const char* name)
    {
        TZorvaneDaoDatabase other(&sys.System());
        std::vector<ULONG32> ids;
        EXPECT_TRUE(other.AttachToAlias(alias));
        EXPECT_TRUE(other.Open(0, 0, nullptr)) << other.Status();
        EXPECT_TRUE(other.FindClassIdsByName(name, ids)) << other.Status();
        // The class rows are free for another user.
        for (ULONG32 id : ids) {
            EXPECT_TRUE(other.GetClassTable()->Seek(id, 0));
            EXPECT_TRUE(other.GetClassTable()->LockRecord()) << name << " still locked";
            other.GetClassTable()->UnlockRecord();
        }
        other.Close();
        return ids;
    }

    int Members(ULONG32 cid)
    {
        TZorvaneDatabase::FNCOUNTS counts;
        EXPECT_TRUE(db->GetFnCounts(cid, &counts));
        return counts.lMembers;
    }
};

TEST_F(ImportBatchTest, EveryClassOfAnImportIsCommittedAndFree)
{
    std::string text = "+DXLevel:2\n";
    for (int i = 0; i < 150; ++i)
        text += WholeClass("C" + std::to_string(i));
    ESP failure;
    ASSERT_EQ(ImportDxText(sys.System(), *db, text, sys.At("many.dx"), failure), 1) << failure.Status();
    for (const char* name : {"C0", "C77", "C149"}) {
        SCOPED_TRACE(name);
        std::vector<ULONG32> ids = CommittedIds(name);
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(Members(ids[0]), 1);
    }
}

TEST_F(ImportBatchTest, AFailingClassRollsBackAloneAndTheClassesBeforeItStay)
{
    // The third class breaks off inside a function with a syntax error.
    std::string text = "+DXLevel:2\n" + WholeClass("First") + WholeClass("Second") +
                       "+Class:\"Broken\",Replace,Create\n+Function\n+Name:\"Half\"\n+Access:Nowhere\n" +
                       WholeClass("Never");
    ESP failure;
    ASSERT_EQ(ImportDxText(sys.System(), *db, text, sys.At("broken.dx"), failure), 0);
    EXPECT_NE(failure.Status(), 0);
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        std::vector<ULONG32> ids = CommittedIds(name);
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(Members(ids[0]), 1);
    }
    EXPECT_TRUE(CommittedIds("Broken").empty());
    EXPECT_TRUE(CommittedIds("Never").empty());
}

// A new class that fails after it has written rows of every kind (texts,
// functions with their parameters, data items, includes) leaves none of them,
// nor its own row, and the classes before it stay; the next class made takes
// the id it had.
TEST_F(ImportBatchTest, AFailingNewClassLeavesNoRowOfItsOwn)
{
    const std::string broken =
        "+Class:\"Broken\",Replace,Create\n+Description\n a text\n+Include:\"a.h\",,None\n"
        "+Function\n+Name:\"Run\"\n+ReturnType:\"int\"\n+Parm:\"int a\"\n+Access:Public\n+Code\n return a;\n"
        "+EndFunction\n+Data\n+Name:\"int $count\"\n+Access:Private\n+EndData\n"
        "+Function\n+Name:\"Half\"\n+Access:Nowhere\n";
    ESP failure;
    ASSERT_EQ(
        ImportDxText(sys.System(), *db, "+DXLevel:2\n" + WholeClass("First") + broken, sys.At("broken.dx"), failure),
        0);
    EXPECT_NE(failure.Status(), 0);
    EXPECT_EQ(CommittedIds("First"), std::vector<ULONG32>{1});
    EXPECT_EQ(Members(1), 1);
    {
        TZorvaneDaoDatabase other(&sys.System());
        ASSERT_TRUE(other.AttachToAlias(alias) && other.Open(0, 0, nullptr)) << EspFailure(other);
        for (TZorvaneDatabaseTable* table :
            {other.GetClassTable(), other.GetDataTable(), other.GetMemberTable(), other.GetTextTable()}) {
            EXPECT_FALSE(table->Seek(2, 0)) << table->GetTableName();
            EXPECT_EQ(table->Status(), ESP_RECORD_NOT_FOUND) << table->GetTableName();
        }
        other.Close();
    }
    ASSERT_EQ(ImportDxText(sys.System(), *db, "+DXLevel:2\n" + WholeClass("After"), sys.At("after.dx"), failure), 1)
        << failure.Status();
    EXPECT_EQ(CommittedIds("After"), std::vector<ULONG32>{2});
    EXPECT_EQ(Members(2), 1);
}

// New classes take the ids after the highest stored one: within a run, and
// in a later run after another user has added a class in between.
TEST_F(ImportBatchTest, NewClassesTakeTheIdsAfterTheHighestStoredOne)
{
    ESP failure;
    ASSERT_EQ(
        ImportDxText(sys.System(), *db, "+DXLevel:2\n" + WholeClass("A") + WholeClass("B"), sys.At("ab.dx"), failure),
        1)
        << failure.Status();
    {
        TZorvaneDaoDatabase other(&sys.System());
        ASSERT_TRUE(other.AttachToAlias(alias) && other.Open(0, 0, nullptr)) << EspFailure(other);
        other.GetClassRecord()->SetDefaults(7, "Theirs", "other");
        ASSERT_TRUE(other.GetClassTable()->AddRecord()) << EspFailure(*other.GetClassTable());
        other.Close();
    }
    ASSERT_EQ(
        ImportDxText(sys.System(), *db, "+DXLevel:2\n" + WholeClass("C") + WholeClass("D"), sys.At("cd.dx"), failure),
        1)
        << failure.Status();
    const std::vector<std::pair<const char*, ULONG32>> expected = {{"A", 1}, {"B", 2}, {"C", 8}, {"D", 9}};
    for (const auto& [name, id] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CommittedIds(name), std::vector<ULONG32>{id});
        EXPECT_EQ(Members(id), 1);
    }
}

// A class whose replacement changes megabytes of pages, and so has a
// savepoint journal of that size, still rolls back alone, and the class it
// was to replace is there as it was. (A journal kept in memory up to a bound
// and in a file past it failed such a class with 1033 "database or disk is
// full".)
TEST_F(ImportBatchTest, AFailingClassThatChangesMegabytesOfPagesRollsBackAlone)
{
    // Functions with long code: 5 MB of rows.
    const std::size_t kJournalBytes = 5u << 20;
    const std::string line = " " + std::string(200, 'x') + ";\n";
    std::string big = "+DXLevel:2\n+Class:\"Big\",Replace,Create\n";
    int functions = 0;
    for (std::size_t bytes = 0; bytes < kJournalBytes; bytes += 20 * line.size()) {
        big +=
            "+Function\n+Name:\"F" + std::to_string(functions++) + "\"\n+ReturnType:\"int\"\n+Access:Public\n+Code\n";
        for (int i = 0; i < 20; ++i)
            big += line;
        big += "+EndFunction\n";
    }
    big += "+EndClass\n";
    ESP failure;
    ASSERT_EQ(ImportDxText(sys.System(), *db, big, sys.At("big.dx"), failure), 1) << failure.Status();
    const std::vector<ULONG32> stored = CommittedIds("Big");
    ASSERT_EQ(stored.size(), 1u);

    // The replacement deletes every row of the stored class, then breaks off.
    const std::string text = "+DXLevel:2\n" + WholeClass("First") +
                             "+Class:\"Big\",Replace,Create\n+Function\n+Name:\"Half\"\n+Access:Nowhere\n";
    ASSERT_EQ(ImportDxText(sys.System(), *db, text, sys.At("broken.dx"), failure), 0);
    EXPECT_NE(failure.Status(), 0);
    EXPECT_EQ(CommittedIds("First").size(), 1u);
    EXPECT_EQ(CommittedIds("Big"), stored);
    EXPECT_EQ(Members(stored[0]), functions);
}

}  // namespace
