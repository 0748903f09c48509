// The abstract repository's own operations, and the contract tests run over
// the in-memory repository of the tests.
#include "model/database.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "kernel/status.h"
#include "kernel/system.h"
#include "model/itemrecords.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_contract.h"

ZRVN_INSTANTIATE_REPOSITORY_CONTRACT(Memory, MemoryRepositoryFactory());

namespace {

TEST(AbstractRepository, ChunkSizesAreClamped)
{
    struct Case {
        // A request of 0 gives the default of 8192. Other requests are forced into the range 1024
        // to 65535, so -1 is taken as too small, not as the default, and 70000 comes back as
        // 65535.
        LONG32 requested, size;
    } cases[] = {
        {0, 8192}, {1, 1024}, {-1, 1024}, {1023, 1024}, {1024, 1024}, {4000, 4000}, {65535, 65535}, {70000, 65535}};
    for (const Case& c : cases)
        EXPECT_EQ(TZorvaneDatabase::ClampChunkSize(c.requested), c.size) << c.requested;
}

TEST(AbstractRepository, FileNameOfAnAlias)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TMemoryDatabase db(&sys.System());
    TDbAlias alias = TRepositoryFactory::AliasOf(sys.At("aliased"));
    ASSERT_EQ(db.AttachToAlias(alias), 1);
    EXPECT_EQ(std::string(db.GetName()), sys.At("aliased/Zorvane.db"));
}

TEST(AbstractRepository, ADataListThatLoopsIsRefused)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TMemoryDatabase db(&sys.System());
    ASSERT_TRUE(db.AttachToName(sys.At("loop").c_str()) && db.Create() && db.Open(0, 0, nullptr));
    // Damaged chains of class `cid`: 1 -> 2 -> ... -> length -> loopTo. A
    // long one loops back past the first ids met.
    struct Case {
        ULONG32 cid, length, loopTo;
    };
    // In the second chain item 80 points back to item 60, so 80 rows are loaded before an id turns
    // up twice. The lengths differ so that a loop is found both in a short chain and far down a
    // long one.
    for (const Case& c : {Case{1, 3, 2}, Case{2, 80, 60}, Case{3, 80, 1}}) {
        for (ULONG32 iid = 1; iid <= c.length; ++iid) {
            TDataRecord& row = *db.GetDataRecord();
            row._Clear();
            row.cid = c.cid;
            row.iid = iid;
            row.iidNext = iid < c.length ? iid + 1 : c.loopTo;
            ASSERT_EQ(db.GetDataTable()->AddRecord(), 1);
        }
        TDataRecordVector rows;
        EXPECT_EQ(db.LoadDataList(c.cid, 1, rows, 0), 0) << c.cid;
        EXPECT_EQ(db.Status(), ESP_LOGIC_FAILURE) << c.cid;
        // DiagMsg may return null, and a std::string must not be built from a null pointer, so an
        // empty text stands in.
        EXPECT_NE(std::string(db.DiagMsg() ? db.DiagMsg() : "").find("loops at item " + std::to_string(c.loopTo)),
            std::string::npos)
            << c.cid;
        // The failure does not empty the vector: each item read before the loop was noticed stays
        // in it, exactly once.
        EXPECT_EQ(rows.GetSize(), static_cast<int>(c.length)) << c.cid;
        db.ClearError();
    }
    db.Delete();
}

}  // namespace
