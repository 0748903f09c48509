// The repository database object: its file by alias, create, open, close,
// copy and delete, the list loaders and the function counts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kernel/pathname.h"
#include "support/daorepo/repo_fixture.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

using DaoDatabaseTest = TRepoFixture;

std::string Diag(const ESP& esp)
{
    return esp.DiagMsg() ? esp.DiagMsg() : "";
}

TEST_F(DaoDatabaseTest, TheFileIsZorvaneDbInTheAliasFolderAsAFullPath)
{
    EXPECT_EQ(std::string(db->GetName()), File());

    TCwdOverride cwd(sys.Path());
    ASSERT_TRUE(cwd.Changed());
    TDbAlias relative;
    relative.strDatabaseDir = "sub";
    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(relative));
    EXPECT_EQ(std::string(other.GetName()), sys.At("sub/Zorvane.db"));
    EXPECT_FALSE(other.Exists());
}

TEST_F(DaoDatabaseTest, TheSystemProfileNamesAnotherFile)
{
    sys.OverrideSystemSettings("[System]\nDatabaseFile=Team.sqlite\n");
    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(alias));
    EXPECT_EQ(std::string(other.GetName()), sys.At("Team.sqlite"));
    ASSERT_TRUE(other.Create()) << Diag(other);
    EXPECT_TRUE(TPathname(sys.At("Team.sqlite").c_str()).Exists());
}

TEST_F(DaoDatabaseTest, AttachingFailsWhileOpenAndWhenNoPathCanBeFormed)
{
    EXPECT_FALSE(db->AttachToAlias(alias));
    EXPECT_EQ(db->Status(), ESP_PRECONDITION_FAILURE);
    db->Close();
    EXPECT_TRUE(db->AttachToAlias(alias));

    // A folder so long that no path can hold it: the attach fails with the
    // path's status instead of leaving a name that opens something else.
    TDbAlias tooLong;
    tooLong.strDatabaseDir = ("/" + std::string(SCE_MAX_PATH, 'd')).c_str();
    EXPECT_FALSE(db->AttachToAlias(tooLong));
    EXPECT_EQ(db->Status(), ESP_PATH_TOO_LONG);
    EXPECT_STREQ(db->GetName(), "");
    EXPECT_FALSE(db->Open(0, 0, nullptr));
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(DaoDatabaseTest, OpensNestAndForceCloseClosesAtOnce)
{
    EXPECT_TRUE(db->Open(0, 0, nullptr));
    EXPECT_TRUE(db->Close());
    EXPECT_TRUE(db->IsOpen());
    EXPECT_TRUE(db->Close());
    EXPECT_FALSE(db->IsOpen());
    EXPECT_TRUE(db->Close());  // closing a closed database succeeds

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db->Open(0, 0, nullptr));
    EXPECT_TRUE(db->ForceClose());
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(DaoDatabaseTest, CreateNeverReplacesAFileAndOpenNeverMakesOne)
{
    AddClass(1, "Kept");
    db->Close();
    EXPECT_FALSE(db->Create());
    EXPECT_EQ(db->Status(), ESP_OUTPUT_EXISTS);
    EXPECT_EQ(Diag(*db), File());
    ASSERT_TRUE(db->Open(0, 0, nullptr));
    ASSERT_TRUE(db->GetClassTable()->Seek(1, 0));
    db->Close();

    TScratchDir empty("zrvn-repo-empty");
    TDbAlias elsewhere;
    elsewhere.strDatabaseDir = empty.Path().c_str();
    TZorvaneDaoDatabase missing(&sys.System());
    ASSERT_TRUE(missing.AttachToAlias(elsewhere));
    EXPECT_FALSE(missing.Open(0, 0, nullptr));
    EXPECT_EQ(missing.Status(), ESP_DATABASE_ERROR);
    EXPECT_NE(Diag(missing).find("[DBERR=3024]"), std::string::npos) << Diag(missing);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(DaoDatabaseTest, AFailedCreateLeavesNoFileBehind)
{
    // A folder that does not exist: the file cannot be made at all.
    TDbAlias nowhere;
    nowhere.strDatabaseDir = sys.At("no/such/folder").c_str();
    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(nowhere));
    EXPECT_FALSE(other.Create());
    EXPECT_EQ(other.Status(), ESP_DATABASE_ERROR);
    EXPECT_FALSE(TPathname(other.GetName()).Exists());
}

TEST_F(DaoDatabaseTest, AFailedOpenLeavesEveryTableAndTheFileClosed)
{
    db->Close();
    // A file with the Class table but without the others.
    TScratchDir dir("zrvn-repo-partial");
    std::string partial = dir.At("Zorvane.db");
    {
        CdbDBEngine engine;
        CdbDatabase raw = engine.GetWorkspace(0).CreateDatabase(partial.c_str(), "");
        TZorvaneDaoClassTable classes(db.get());
        ASSERT_TRUE(classes.Create(raw));
        raw.Close();
    }
    TDbAlias other;
    other.strDatabaseDir = dir.Path().c_str();
    TZorvaneDaoDatabase broken(&sys.System());
    ASSERT_TRUE(broken.AttachToAlias(other));
    EXPECT_FALSE(broken.Open(0, 0, nullptr));
    EXPECT_EQ(broken.Status(), ESP_DATABASE_ERROR);
    EXPECT_NE(Diag(broken).find("[DBERR=3078]"), std::string::npos) << Diag(broken);
    EXPECT_FALSE(broken.IsOpen());
    // Nothing holds the file: it can be deleted at once.
    EXPECT_TRUE(broken.Delete()) << Diag(broken);
    EXPECT_TRUE(dir.IsEmpty());
}

// A file without the repository's tables (an empty file, or an empty
// database as a creation killed before its tables were committed left it)
// is reported as not a repository, naming it, and stays as it was: no open
// or create writes into it.
TEST_F(DaoDatabaseTest, AFileWithoutTheTablesIsNotARepository)
{
    TScratchDir dir("zrvn-repo-noschema");
    const std::string path = dir.At("Zorvane.db");
    const std::function<void()> makers[] = {
        [&] { std::ofstream(path, std::ios::binary | std::ios::trunc); },
        [&] {
            CdbDBEngine engine;
            engine.GetWorkspace(0).CreateDatabase(path.c_str(), "").Close();
        },
    };
    for (const auto& make : makers) {
        make();
        const auto size = fs::file_size(path);
        TDbAlias other;
        other.strDatabaseDir = dir.Path().c_str();
        TZorvaneDaoDatabase repo(&sys.System());
        ASSERT_TRUE(repo.AttachToAlias(other));
        EXPECT_FALSE(repo.Open(0, 0, nullptr));
        EXPECT_EQ(repo.Status(), ESP_DATABASE_ERROR);
        EXPECT_NE(Diag(repo).find("'" + path + "' is not a repository"), std::string::npos) << Diag(repo);
        EXPECT_FALSE(repo.IsOpen());
        EXPECT_FALSE(repo.Create());
        EXPECT_EQ(repo.Status(), ESP_OUTPUT_EXISTS);
        EXPECT_EQ(fs::file_size(path), size);
        ASSERT_TRUE(repo.Delete()) << Diag(repo);
        EXPECT_TRUE(dir.IsEmpty());
    }
}

// A creation killed after any of its steps (in the helper process, held
// there by the creation's hook) leaves the path either without a file, so
// that the repository is created cleanly now, or holding the whole
// repository.
class KilledCreationTest : public TRepoFixture, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Step, KilledCreationTest, ::testing::Range(0, 4));

TEST_P(KilledCreationTest, ThePathIsCreatedCleanlyOrHoldsTheWholeRepository)
{
    TScratchDir folder("zrvn-repo-killed");
    TProgramRun creator;
    ASSERT_TRUE(creator.StartInteractive(kRepoHelper, {}));
    const std::string step = std::to_string(GetParam());
    ASSERT_TRUE(creator.Ask("repo-create-stop " + folder.Path() + " " + step, "at " + step)) << creator.LastAnswer();
    creator.Kill();

    // In place, the repository is all the folder holds.
    if (GetParam() == 3) {
        EXPECT_EQ(folder.Files(), std::vector<std::string>{"Zorvane.db"});
    }
    TDbAlias other;
    other.strDatabaseDir = folder.Path().c_str();
    TZorvaneDaoDatabase repo(&sys.System());
    ASSERT_TRUE(repo.AttachToAlias(other));
    if (!repo.Exists()) {
        ASSERT_LT(GetParam(), 3) << "the repository was in place";
        ASSERT_TRUE(repo.Create()) << Diag(repo);
    }
    ASSERT_TRUE(repo.Open(0, 0, nullptr)) << Diag(repo);
    TClassRecord* row = repo.GetClassRecord();
    row->SetDefaults(1, "Kept", "tester");
    ASSERT_TRUE(repo.GetClassTable()->AddRecord()) << Diag(*repo.GetClassTable());
    ASSERT_TRUE(repo.GetClassTable()->Seek(1, 0) && repo.GetClassTable()->GetRecord());
    EXPECT_STREQ(repo.GetClassRecord()->szName, "Kept");
    EXPECT_TRUE(repo.ForceClose());
}

TEST_F(DaoDatabaseTest, DeleteRefusesAnOpenDatabaseAndRemovesEverySideFile)
{
    AddClass(1, "Gone");
    ASSERT_TRUE(db->Open(0, 0, nullptr));  // opened twice: one Close leaves it open
    EXPECT_FALSE(db->Delete());
    EXPECT_EQ(db->Status(), ESP_DATABASE_ERROR);
    EXPECT_NE(Diag(*db).find("[DBERR=3045]"), std::string::npos) << Diag(*db);
    EXPECT_TRUE(TPathname(File().c_str()).Exists());

    // Another handle on the file refuses it just the same.
    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(alias));
    EXPECT_FALSE(other.Delete());
    EXPECT_TRUE(db->ForceClose());

    EXPECT_TRUE(db->Delete()) << Diag(*db);
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".locks"})
        EXPECT_FALSE(TPathname((File() + suffix).c_str()).Exists()) << suffix;
    EXPECT_FALSE(db->Exists());
}

TEST_F(DaoDatabaseTest, LockedClassesAreCountedFromAnotherHandle)
{
    AddClass(1, "One");
    AddClass(2, "Two");
    AddClass(3, "Three");
    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(alias));
    ASSERT_TRUE(other.Open(0, 0, nullptr)) << EspFailure(other);
    auto hold = [](TZorvaneDatabase& holder, ULONG32 cid) {
        TZorvaneDatabaseTable& table = *holder.GetClassTable();
        return table.Seek(cid, 0) && table.LockRecord();
    };

    LONG32 count = -1;
    ASSERT_TRUE(db->CountLockedClasses(count)) << EspFailure(*db);
    EXPECT_EQ(count, 0);
    // A class this handle holds is not another user's lock.
    ASSERT_TRUE(hold(*db, 3));
    ASSERT_TRUE(hold(other, 1));
    ASSERT_TRUE(db->CountLockedClasses(count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(other.GetClassTable()->UnlockRecord());
    ASSERT_TRUE(hold(other, 2));
    TZorvaneDaoDatabase third(&sys.System());
    ASSERT_TRUE(third.AttachToAlias(alias));
    ASSERT_TRUE(third.Open(0, 0, nullptr));
    ASSERT_TRUE(hold(third, 1));
    ASSERT_TRUE(db->CountLockedClasses(count));
    EXPECT_EQ(count, 2);

    // Asked while closed, the database is opened for the question and
    // closed again; the other handles' locks are counted the same.
    ASSERT_TRUE(db->ForceClose());
    ASSERT_TRUE(db->CountLockedClasses(count)) << EspFailure(*db);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(db->IsOpen());
    // Closing a handle releases its locks.
    ASSERT_TRUE(third.ForceClose());
    ASSERT_TRUE(other.ForceClose());
    ASSERT_TRUE(db->CountLockedClasses(count));
    EXPECT_EQ(count, 0);

    // A missing database has none.
    TDbAlias nowhere;
    nowhere.strName = "Nowhere";
    nowhere.strDatabaseDir = sys.At("nowhere").c_str();
    TZorvaneDaoDatabase missing(&sys.System());
    ASSERT_TRUE(missing.AttachToAlias(nowhere));
    count = -1;
    EXPECT_TRUE(missing.CountLockedClasses(count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(TPathname(sys.At("nowhere").c_str()).Exists());
}

TEST_F(DaoDatabaseTest, CopyWorksOnAnOpenDatabaseAndMoveLeavesOnlyTheTarget)
{
    AddClass(1, "Copied");
    TScratchDir target("zrvn-repo-copy");
    TDbAlias to;
    to.strDatabaseDir = target.Path().c_str();
    ASSERT_TRUE(db->Copy(to)) << Diag(*db);

    TZorvaneDaoDatabase copy(&sys.System());
    ASSERT_TRUE(copy.AttachToAlias(to));
    ASSERT_TRUE(copy.Open(0, 0, nullptr)) << Diag(copy);
    ASSERT_TRUE(copy.GetClassTable()->Seek(1, 0));
    ASSERT_TRUE(copy.GetClassTable()->GetRecord());
    EXPECT_STREQ(copy.GetClassRecord()->szName, "Copied");
    copy.Close();
    ASSERT_TRUE(copy.Delete());

    db->Close();
    ASSERT_TRUE(db->Move(to)) << Diag(*db);
    EXPECT_FALSE(TPathname(File().c_str()).Exists());
    EXPECT_TRUE(TPathname(target.At("Zorvane.db").c_str()).Exists());
}

// Functions of class 5, added in an order that is neither their name nor
// their item-id order; overloads share a name, so that a list read from the
// wrong end shows.
class MemberListTest : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        AddClass(5, "Shape");
        AddClass(9, "Later");
        AddMember(9, 1, "Other");
        AddMember(5, 4, "Draw");
        AddMember(5, 2, "~");
        AddMember(5, 6, "Draw");
        AddMember(5, 1, "*");
        AddMember(5, 3, "Draw");
        AddMember(5, 7, "operator==", 1u << 11);  // global operator
        AddMember(5, 5, "*");
        AddMember(5, 8, "Helper", 1u << 11);  // global function
    }

    std::vector<ULONG32> Load(ULONG32 cid, int category, int maxCount)
    {
        TMemberRecordVector vec;
        EXPECT_TRUE(db->LoadClassMembers(cid, vec, category, maxCount)) << db->Status();
        std::vector<ULONG32> ids;
        for (int i = 0; i < vec.GetSize(); ++i)
            ids.push_back(vec[i].iid);
        return ids;
    }
};

TEST_F(MemberListTest, FunctionsComeInNameOrderAndOverloadsInItemIdOrder)
{
    // "*" and "~" sort before letters; the three Draw overloads keep their
    // item-id order.
    std::vector<ULONG32> ids = Load(5, -1, -1);
    ASSERT_EQ(ids.size(), 8u);
    EXPECT_EQ(std::vector<ULONG32>(ids.begin(), ids.begin() + 2), (std::vector<ULONG32>{1, 5}));
    std::vector<ULONG32> draws;
    TMemberRecordVector vec;
    ASSERT_TRUE(db->LoadClassMembers(5, vec, -1, -1));
    for (int i = 0; i < vec.GetSize(); ++i) {
        if (std::string(vec[i].szName) == "Draw")
            draws.push_back(vec[i].iid);
    }
    EXPECT_EQ(draws, (std::vector<ULONG32>{3, 4, 6}));

    EXPECT_EQ(Load(5, FNCAT_CONSTRUCTOR, -1), (std::vector<ULONG32>{1, 5}));
    EXPECT_EQ(Load(5, FNCAT_NORMAL, 2).size(), 2u);
    EXPECT_EQ(Load(5, FNCAT_NORMAL, 2), (std::vector<ULONG32>{3, 4}));
    EXPECT_TRUE(Load(5, -1, 0).empty());
    EXPECT_EQ(Load(9, -1, -1), (std::vector<ULONG32>{1}));

    // A class without functions, before another class's rows.
    AddClass(7, "Empty");
    EXPECT_TRUE(Load(7, -1, -1).empty());
    EXPECT_EQ(db->Status(), 0);
    // Class id 0 is the class in the class record.
    ASSERT_TRUE(db->GetClassTable()->Seek(9, 0) && db->GetClassTable()->GetRecord());
    EXPECT_EQ(Load(0, -1, -1), (std::vector<ULONG32>{1}));
}

TEST_F(MemberListTest, FunctionCountsByCategory)
{
    TZorvaneDatabase::FNCOUNTS counts;
    std::memset(&counts, 0xFF, sizeof counts);
    ASSERT_TRUE(db->GetFnCounts(0, &counts));
    EXPECT_EQ(counts.lConstructors, 0);
    EXPECT_EQ(counts.lGlobalOperators, 0);

    ASSERT_TRUE(db->GetFnCounts(5, &counts));
    EXPECT_EQ(counts.lConstructors, 2);
    EXPECT_EQ(counts.lDestructors, 1);
    EXPECT_EQ(counts.lMembers, 3);
    EXPECT_EQ(counts.lOperators, 0);
    EXPECT_EQ(counts.lGlobals, 1);
    EXPECT_EQ(counts.lGlobalOperators, 1);

    ASSERT_TRUE(db->GetFnCounts(6, &counts));
    EXPECT_EQ(counts.lMembers + counts.lConstructors + counts.lGlobals, 0);
}

TEST_F(DaoDatabaseTest, DataListsFollowTheirChainNotTheKeyOrder)
{
    AddClass(3, "Listed");
    // The chain 5 -> 2 -> 9 -> 1, each row added in key order.
    AddData(3, 1, "int $d", 0);
    AddData(3, 2, "int $b", 9);
    AddData(3, 5, "int $c", 2);
    AddData(3, 9, "int $a", 1);
    auto load = [&](ULONG32 head, int insert) {
        TDataRecordVector vec;
        EXPECT_TRUE(db->LoadDataList(3, head, vec, insert)) << db->Status();
        std::vector<ULONG32> ids;
        for (int i = 0; i < vec.GetSize(); ++i)
            ids.push_back(vec[i].iid);
        return ids;
    };
    EXPECT_EQ(load(5, 0), (std::vector<ULONG32>{5, 2, 9, 1}));
    // Sorted by the stored declaration: "int $a" < "int $b" < ...
    EXPECT_EQ(load(5, 1), (std::vector<ULONG32>{9, 2, 5, 1}));
    EXPECT_EQ(load(9, 0), (std::vector<ULONG32>{9, 1}));
    EXPECT_TRUE(load(0, 0).empty());

    // A chain that names a missing row fails with the table's status.
    AddData(3, 7, "int $x", 8);
    TDataRecordVector vec;
    EXPECT_FALSE(db->LoadDataList(3, 7, vec, 0));
    EXPECT_EQ(db->Status(), ESP_RECORD_NOT_FOUND);
    // A chain that leads back into itself fails instead of running for ever.
    AddData(3, 11, "int $y", 12);
    AddData(3, 12, "int $z", 11);
    EXPECT_FALSE(db->LoadDataList(3, 11, vec, 0));
    EXPECT_EQ(db->Status(), ESP_LOGIC_FAILURE);
}

}  // namespace

namespace {

TEST_F(DaoDatabaseTest, AClassStoredInATransactionIsAllOrNothing)
{
    TZorvaneDaoDatabase reader(&sys.System());
    ASSERT_TRUE(reader.AttachToAlias(alias) && reader.Open(0, 0, nullptr));

    ASSERT_TRUE(db->BeginTrans());
    AddClass(1, "Kept");
    AddMember(1, 1, "Kept");
    // Others see nothing of it before the commit, and are not blocked.
    EXPECT_FALSE(reader.GetClassTable()->Seek(1, 0));
    EXPECT_EQ(reader.GetClassTable()->Status(), ESP_RECORD_NOT_FOUND);
    ASSERT_TRUE(db->BeginTrans());
    AddClass(2, "Undone");
    ASSERT_TRUE(db->Rollback());
    ASSERT_TRUE(db->CommitTrans());
    EXPECT_TRUE(reader.GetClassTable()->Seek(1, 0));
    EXPECT_FALSE(reader.GetClassTable()->Seek(2, 0));

    // A transaction left open is rolled back by the last Close.
    ASSERT_TRUE(db->BeginTrans());
    AddClass(3, "Lost");
    ASSERT_TRUE(db->Close());
    ASSERT_TRUE(db->Open(0, 0, nullptr));
    EXPECT_FALSE(db->GetClassTable()->Seek(3, 0));

    EXPECT_FALSE(db->CommitTrans());
    EXPECT_EQ(db->Status(), ESP_DATABASE_ERROR);
    db->Close();
    EXPECT_FALSE(db->BeginTrans());
}

}  // namespace
