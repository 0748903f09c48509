// The repository's tables: opening, moves and their ends, seeks, reads and
// writes through the row records, deletion, and row locks between handles.
#include <gtest/gtest.h>

#include <string>

#include "support/daorepo/repo_fixture.h"

namespace {

class DaoTableTest : public TRepoFixture {
protected:
    std::string Diag(const ESP& esp) { return esp.DiagMsg() ? esp.DiagMsg() : ""; }
};

TEST_F(DaoTableTest, AnEmptyTableOpensAndEveryMoveRunsOffIt)
{
    TZorvaneDatabaseTable* t = db->GetDataTable();
    EXPECT_TRUE(t->IsBof());
    EXPECT_TRUE(t->IsEof());
    for (auto move : {&TZorvaneDatabaseTable::MoveFirst, &TZorvaneDatabaseTable::MoveLast,
             &TZorvaneDatabaseTable::MoveNext, &TZorvaneDatabaseTable::MovePrevious}) {
        EXPECT_FALSE((t->*move)());
        EXPECT_EQ(t->Status(), ESP_END_OF_TABLE);
        t->ClearError();
    }
    EXPECT_FALSE(t->GetRecord());
    EXPECT_EQ(t->Status(), ESP_END_OF_TABLE);
}

TEST_F(DaoTableTest, OpensNestAndEveryOpenStartsAtTheFirstRow)
{
    AddClass(2, "B");
    AddClass(1, "A");
    auto* t = static_cast<TZorvaneDaoClassTable*>(db->GetClassTable());
    ASSERT_TRUE(t->MoveLast());
    CdbDBEngine engine;
    CdbDatabase raw = engine.GetWorkspace(0).OpenDatabase(File().c_str());
    ASSERT_TRUE(t->Open(raw));
    ASSERT_TRUE(t->GetRecord());
    EXPECT_EQ(db->GetClassRecord()->cid, 1u);
    EXPECT_TRUE(t->Close());
    EXPECT_TRUE(t->IsOpen());
    raw.Close();
    EXPECT_TRUE(db->Close());
    EXPECT_FALSE(t->IsOpen());
    EXPECT_TRUE(t->Close());  // a further Close is harmless
}

TEST_F(DaoTableTest, MovesVisitRowsInKeyOrderAndReportTheEnds)
{
    AddMember(2, 1, "c");
    AddMember(1, 2, "b");
    AddMember(1, 1, "a");
    TZorvaneDatabaseTable* t = db->GetMemberTable();
    std::string order;
    for (int ok = t->MoveFirst(); ok; ok = t->MoveNext()) {
        ASSERT_TRUE(t->GetRecord());
        order += db->GetMemberRecord()->szName;
    }
    EXPECT_EQ(t->Status(), ESP_END_OF_TABLE);
    EXPECT_TRUE(t->IsEof());
    EXPECT_EQ(order, "abc");
    t->ClearError();
    order.clear();
    for (int ok = t->MoveLast(); ok; ok = t->MovePrevious()) {
        ASSERT_TRUE(t->GetRecord());
        order += db->GetMemberRecord()->szName;
    }
    EXPECT_EQ(order, "cba");
    EXPECT_TRUE(t->IsBof());
    EXPECT_FALSE(t->MovePrevious());
    EXPECT_EQ(t->Status(), ESP_END_OF_TABLE);
}

TEST_F(DaoTableTest, SeekByClassFindsTheSmallestItemOfThatClassOnly)
{
    AddClass(4, "C");
    AddData(4, 7, "int $x", 0);
    AddData(4, 3, "int $y", 0);
    AddData(6, 1, "int $z", 0);
    TZorvaneDatabaseTable* data = db->GetDataTable();
    ASSERT_TRUE(data->Seek(4, 0));
    ASSERT_TRUE(data->GetRecord());
    EXPECT_EQ(db->GetDataRecord()->iid, 3u);
    // Class 5 has no row, though class 6 has: not found.
    EXPECT_FALSE(data->Seek(5, 0));
    EXPECT_EQ(data->Status(), ESP_RECORD_NOT_FOUND);
    data->ClearError();
    EXPECT_FALSE(data->Seek(4, 5));
    EXPECT_EQ(data->Status(), ESP_RECORD_NOT_FOUND);
    data->ClearError();

    // An update finds the row by the record's whole key, as a seek does.
    ASSERT_TRUE(data->Seek(4, 7) && data->GetRecord());
    db->GetDataRecord()->Name("$w");
    ASSERT_TRUE(data->UpdateRecord());
    ASSERT_TRUE(data->Seek(4, 7) && data->GetRecord());
    EXPECT_STREQ(db->GetDataRecord()->szName, "$w");
    db->GetDataRecord()->iid = 5;
    EXPECT_FALSE(data->UpdateRecord());
    EXPECT_EQ(data->Status(), ESP_RECORD_NOT_FOUND);
    data->ClearError();

    TZorvaneDatabaseTable* classes = db->GetClassTable();
    ASSERT_TRUE(classes->Seek(4, 99));  // the Class table ignores the item id
    ASSERT_TRUE(classes->GetRecord());
    EXPECT_STREQ(db->GetClassRecord()->szName, "C");
}

TEST_F(DaoTableTest, RowsTravelWholeThroughTheRecords)
{
    TClassRecord in;
    in.SetDefaults(77, "Ns::Name", "creator");
    std::string name63(63, 'n');
    std::strcpy(in.szName, name63.c_str());
    in.szBuildTag.Set('3', "TAG");
    in.Modifier("__declspec(dllexport)");
    in.PrimaryFile("a/source.cpp");
    in.HeaderFile("a/header.h");
    in.Keywords("alpha beta");
    in.Owner("owner \xC3\xA4");  // UTF-8 passes as bytes
    in.LockOwner("locker");
    ULONG32* first = &in.iidDescription;
    for (ULONG32* p = first; p <= &in.dwFlags; ++p)
        *p = static_cast<ULONG32>(0xF0000000u + static_cast<ULONG32>(p - first));
    in.tsCreateTime = -5;
    *db->GetClassRecord() = in;
    Add(db->GetClassTable());
    db->GetClassRecord()->Clear();
    ASSERT_TRUE(db->GetClassTable()->Seek(77, 0));
    ASSERT_TRUE(db->GetClassTable()->GetRecord());
    EXPECT_EQ(std::memcmp(db->GetClassRecord(), &in, sizeof in), 0);
    EXPECT_EQ(std::string(db->GetClassRecord()->szName), name63);

    TMemberRecord m;
    m.SetDefaults(77, 5, "Draw");
    m.ReturnType("void");
    m.CallType("__stdcall");
    m.iidExtra = 0xFFFFFFFFu;
    *db->GetMemberRecord() = m;
    Add(db->GetMemberTable());
    db->GetMemberRecord()->Clear();
    ASSERT_TRUE(db->GetMemberTable()->Seek(77, 5) && db->GetMemberTable()->GetRecord());
    EXPECT_EQ(std::memcmp(db->GetMemberRecord(), &m, sizeof m), 0);
}

TEST_F(DaoTableTest, UpdatingWithoutALockSeeksAndLocksTheRowOfTheRecord)
{
    AddClass(1, "One");
    AddClass(2, "Two");
    TZorvaneDatabaseTable* t = db->GetClassTable();
    ASSERT_TRUE(t->Seek(2, 0) && t->GetRecord());
    ASSERT_TRUE(t->MoveFirst());  // elsewhere
    db->GetClassRecord()->Keywords("changed");
    ASSERT_TRUE(t->UpdateRecord());
    EXPECT_FALSE(t->IsLocked());
    ASSERT_TRUE(t->Seek(2, 0) && t->GetRecord());
    EXPECT_STREQ(db->GetClassRecord()->szKeywords, "changed");
    ASSERT_TRUE(t->Seek(1, 0) && t->GetRecord());
    EXPECT_STREQ(db->GetClassRecord()->szKeywords, "");

    // After LockRecord the current row is written, whatever the record says.
    ASSERT_TRUE(t->LockRecord());
    EXPECT_TRUE(t->IsLocked());
    db->GetClassRecord()->Keywords("locked");
    ASSERT_TRUE(t->UpdateRecord());
    ASSERT_TRUE(t->Seek(1, 0) && t->GetRecord());
    EXPECT_STREQ(db->GetClassRecord()->szKeywords, "locked");

    // An empty text leaves the column without a value, and reads back empty.
    db->GetClassRecord()->Keywords("");
    ASSERT_TRUE(t->UpdateRecord());
    ASSERT_TRUE(t->Seek(1, 0) && t->GetRecord());
    EXPECT_STREQ(db->GetClassRecord()->szKeywords, "");

    // The row of the record is gone: not found, as `Store` expects.
    db->GetClassRecord()->cid = 3;
    EXPECT_FALSE(t->UpdateRecord());
    EXPECT_EQ(t->Status(), ESP_RECORD_NOT_FOUND);
    t->ClearError();
    EXPECT_TRUE(t->UnlockRecord());  // nothing locked: nothing to do
}

TEST_F(DaoTableTest, AddingAnExistingKeyIsAKeyViolation)
{
    AddData(1, 1, "int $a", 0);
    EXPECT_FALSE(db->GetDataTable()->AddRecord());
    EXPECT_EQ(db->GetDataTable()->Status(), ESP_KEY_VIOLATION);
    EXPECT_NE(Diag(*db->GetDataTable()).find("[DBERR=3022]"), std::string::npos);
}

// Inside a transaction a Data row just added is held back until the table's
// next use: an update of that row only changes it, and any other use, the
// transaction's end or a nested one's begin writes it. Nothing of it is lost
// or seen twice, and a rollback drops it with the rest.
TEST_F(DaoTableTest, AHeldBackDataRowIsWrittenWholeBeforeAnyOtherUse)
{
    TZorvaneDatabaseTable* t = db->GetDataTable();
    TDataRecord* r = db->GetDataRecord();
    ASSERT_TRUE(db->BeginTrans());
    AddData(1, 1, "int $a", 0);
    r->iidNext = 2;
    ASSERT_TRUE(t->UpdateRecord()) << EspFailure(*t);
    // Another add writes the held row first; the record keeps the new row.
    AddData(1, 2, "int $b", 0);
    EXPECT_EQ(r->iid, 2u);
    EXPECT_STREQ(r->szName, "int $b");
    ASSERT_TRUE(t->Seek(1, 1) && t->GetRecord());
    EXPECT_EQ(r->iidNext, 2u);
    ASSERT_TRUE(t->MoveNext() && t->GetRecord());
    EXPECT_EQ(r->iid, 2u);
    // A key already there fails at once, held back or not.
    r->iid = 1;
    EXPECT_FALSE(t->AddRecord());
    EXPECT_EQ(t->Status(), ESP_KEY_VIOLATION);
    t->ClearError();

    // A savepoint begun after an add keeps the row through its rollback.
    AddData(1, 3, "int $c", 0);
    ASSERT_TRUE(db->BeginTrans());
    AddData(1, 4, "int $d", 0);
    ASSERT_TRUE(db->Rollback());
    ASSERT_TRUE(db->CommitTrans());

    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(alias));
    ASSERT_TRUE(other.Open(0, 0, nullptr)) << EspFailure(other);
    std::string seen;
    TZorvaneDatabaseTable* theirs = other.GetDataTable();
    for (int ok = theirs->MoveFirst(); ok; ok = theirs->MoveNext()) {
        ASSERT_TRUE(theirs->GetRecord());
        seen += std::to_string(other.GetDataRecord()->iid) + ">" + std::to_string(other.GetDataRecord()->iidNext) + " ";
    }
    EXPECT_EQ(seen, "1>2 2>0 3>0 ");

    // A handle closed inside a transaction keeps nothing of it.
    ASSERT_TRUE(db->BeginTrans());
    AddData(1, 5, "int $e", 0);
    ASSERT_TRUE(db->ForceClose());
    ASSERT_TRUE(db->Open(0, 0, nullptr));
    EXPECT_FALSE(db->GetDataTable()->Seek(1, 5));
    EXPECT_EQ(db->GetDataTable()->Status(), ESP_RECORD_NOT_FOUND);
    other.ForceClose();
}

// A row held back must still fail at once on a key that is taken: by a row
// that was there before the transaction, one added in it, or one that an
// edit moved to that key.
TEST_F(DaoTableTest, AHeldBackRowFailsAtOnceOnATakenKey)
{
    TZorvaneDatabaseTable* t = db->GetDataTable();
    TDataRecord* r = db->GetDataRecord();
    AddData(7, 5, "int $five", 0);
    ASSERT_TRUE(db->BeginTrans());
    AddData(7, 2, "int $two", 0);
    struct Case {
        ULONG32 iid;
        bool taken;
    };
    for (const Case& c : {Case{5, true}, Case{2, true}, Case{6, false}, Case{6, true}, Case{4, false}}) {
        r->_Clear();
        r->cid = 7;
        r->iid = c.iid;
        EXPECT_EQ(t->AddRecord() != 0, !c.taken) << c.iid;
        EXPECT_EQ(t->Status(), c.taken ? ESP_KEY_VIOLATION : 0) << c.iid;
        t->ClearError();
    }
    // An edit moves row 6 to 9: 9 is taken from then on.
    ASSERT_TRUE(t->Seek(7, 6) && t->LockRecord() && t->GetRecord());
    r->iid = 9;
    ASSERT_TRUE(t->UpdateRecord()) << EspFailure(*t);
    r->_Clear();
    r->cid = 7;
    r->iid = 9;
    EXPECT_FALSE(t->AddRecord());
    EXPECT_EQ(t->Status(), ESP_KEY_VIOLATION);
    t->ClearError();
    ASSERT_TRUE(db->CommitTrans());

    std::string ids;
    for (int ok = t->Seek(7, 0); ok; ok = t->MoveNext()) {
        ASSERT_TRUE(t->GetRecord());
        ids += std::to_string(r->iid) + " ";
    }
    EXPECT_EQ(ids, "2 4 5 9 ");
}

// Inside a transaction a class row added locked is held back and written
// once, whole, by its update (or first, still locked, by any other use of the
// table); the largest class id is answered without a look while the
// transaction lasts, and looked up again after a rollback and after the
// outermost transaction, when another handle may have added classes.
TEST_F(DaoTableTest, AClassRowAddedLockedIsWrittenOnceAndTheLastIdFollowsIt)
{
    AddClass(3, "Old");
    TZorvaneDatabaseTable* t = db->GetClassTable();
    TClassRecord* r = db->GetClassRecord();
    auto addLocked = [&](ULONG32 cid, const char* name) {
        r->SetDefaults(cid, name, "tester");
        return t->AddLockedRecord(0);
    };
    auto lastId = [&] {
        ULONG32 cid = 0;
        EXPECT_TRUE(t->LastClassId(cid)) << EspFailure(*t);
        return cid;
    };
    ASSERT_TRUE(db->BeginTrans());
    EXPECT_EQ(lastId(), 3u);
    ASSERT_TRUE(addLocked(4, "New")) << EspFailure(*t);
    EXPECT_TRUE(t->IsLocked());
    EXPECT_EQ(lastId(), 4u);
    r->Keywords("stored");
    ASSERT_TRUE(t->UpdateRecord()) << EspFailure(*t);
    EXPECT_FALSE(t->IsLocked());
    // Taken keys fail at once: one there before, one added here.
    for (ULONG32 cid : {3u, 4u}) {
        EXPECT_FALSE(addLocked(cid, "Twice")) << cid;
        EXPECT_EQ(t->Status(), ESP_KEY_VIOLATION) << cid;
        t->ClearError();
    }

    // A rolled-back class leaves neither its row nor its id.
    ASSERT_TRUE(db->BeginTrans());
    ASSERT_TRUE(addLocked(5, "Gone"));
    ASSERT_TRUE(db->Rollback());
    EXPECT_EQ(lastId(), 4u);
    // Read before its update: the row as added, still locked.
    ASSERT_TRUE(db->BeginTrans());
    ASSERT_TRUE(addLocked(6, "Used"));
    r->Keywords("later");
    ASSERT_TRUE(t->GetRecord()) << EspFailure(*t);
    EXPECT_STREQ(r->szName, "Used");
    EXPECT_STREQ(r->szKeywords, "");
    EXPECT_TRUE(t->IsLocked());
    r->Keywords("later");
    ASSERT_TRUE(t->UpdateRecord()) << EspFailure(*t);
    ASSERT_TRUE(db->CommitTrans());
    ASSERT_TRUE(db->CommitTrans());

    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(alias) && other.Open(0, 0, nullptr)) << EspFailure(other);
    TZorvaneDatabaseTable* theirs = other.GetClassTable();
    std::string seen;
    for (int ok = theirs->MoveFirst(); ok; ok = theirs->MoveNext()) {
        ASSERT_TRUE(theirs->GetRecord() && theirs->LockRecord()) << EspFailure(*theirs);
        seen += std::to_string(other.GetClassRecord()->cid) + other.GetClassRecord()->szName + ":" +
                other.GetClassRecord()->szKeywords + " ";
        ASSERT_TRUE(theirs->UnlockRecord());
    }
    EXPECT_EQ(seen, "3Old: 4New:stored 6Used:later ");

    // Another handle adds a class between two transactions.
    other.GetClassRecord()->SetDefaults(9, "Theirs", "other");
    ASSERT_TRUE(theirs->AddRecord()) << EspFailure(*theirs);
    ASSERT_TRUE(db->BeginTrans());
    EXPECT_EQ(lastId(), 9u);
    ASSERT_TRUE(db->CommitTrans());
    other.ForceClose();
}

TEST_F(DaoTableTest, DeletingMovesToTheFollowingRow)
{
    AddData(1, 1, "int $a", 0);
    AddData(1, 2, "int $b", 0);
    AddData(1, 3, "int $c", 0);
    TZorvaneDatabaseTable* t = db->GetDataTable();
    ASSERT_TRUE(t->Seek(1, 2));
    ASSERT_TRUE(t->DeleteRecord());
    ASSERT_TRUE(t->GetRecord());
    EXPECT_EQ(db->GetDataRecord()->iid, 3u);
    ASSERT_TRUE(t->DeleteRecord());  // the last row: past the end, no failure
    EXPECT_EQ(t->Status(), 0);
    EXPECT_TRUE(t->IsEof());
    ASSERT_TRUE(t->MoveFirst());
    ASSERT_TRUE(t->DeleteRecord());  // the only row
    EXPECT_EQ(t->Status(), 0);
    EXPECT_TRUE(t->IsBof());
    EXPECT_TRUE(t->IsEof());
}

TEST_F(DaoTableTest, ALockedRowIsALockingViolationForAnotherHandle)
{
    AddClass(1, "Held");
    AddClass(2, "Free");
    TZorvaneDaoDatabase other(&sys.System());
    ASSERT_TRUE(other.AttachToAlias(alias) && other.Open(0, 0, nullptr));

    TZorvaneDatabaseTable* mine = db->GetClassTable();
    TZorvaneDatabaseTable* theirs = other.GetClassTable();
    ASSERT_TRUE(mine->Seek(1, 0) && mine->LockRecord());
    ASSERT_TRUE(theirs->Seek(1, 0));
    EXPECT_FALSE(theirs->LockRecord());
    EXPECT_EQ(theirs->Status(), ESP_LOCKING_VIOLATION);
    EXPECT_NE(Diag(*theirs).find("[DBERR=3260]"), std::string::npos);
    theirs->ClearError();
    EXPECT_FALSE(theirs->DeleteRecord());
    EXPECT_EQ(theirs->Status(), ESP_LOCKING_VIOLATION);
    theirs->ClearError();
    ASSERT_TRUE(theirs->Seek(2, 0) && theirs->LockRecord());
    ASSERT_TRUE(theirs->UnlockRecord());

    // The waiting lock tries again on a locking violation, and gives up
    // with it when the row stays held.
    ASSERT_TRUE(mine->UnlockRecord());
    ASSERT_TRUE(theirs->Seek(1, 0) && theirs->LockRecord());
    ASSERT_TRUE(mine->Seek(1, 0));
    EXPECT_FALSE(mine->LockRecordWait(1));
    EXPECT_EQ(mine->Status(), ESP_LOCKING_VIOLATION);
    // A move ends the edit and its lock.
    ASSERT_TRUE(theirs->MoveLast());
    EXPECT_FALSE(theirs->IsLocked());
    mine->ClearError();
    EXPECT_TRUE(mine->LockRecord());
}

}  // namespace
