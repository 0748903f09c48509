/*
 * States as tests what every repository has to do, and runs them over each factory a program
 * supplies. The fixture makes a fresh folder, creates a repository in it and opens it as `db`;
 * tests that need a rival open a second handle on the same folder, so both work on one store with
 * their own cursors, buffers and locks. Failures are read from the table or the database the call
 * was made on and cleared before the next step. Lock waits run on a replaced clock that only
 * counts. The last tests run the export engine over a repository while another handle probes which
 * class rows are locked.
 */
#include "support/model/repository_contract.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/espoptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/dxwriter.h"
#include "model/itemrecords.h"
#include "support/kernel/scripted_dialog.h"
#include "support/model/faulty_repository.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"

// ---------------------------------------------------------------------------
// The factory's defaults

TDbAlias TRepositoryFactory::AliasOf(const std::string& folder)
{
    TDbAlias alias;
    // The name is the same for every repository; only the folder tells two of them apart.
    alias.strName = "contract";
    alias.strDatabaseDir = folder.c_str();
    return alias;
}

// Gives back a handle that is attached and whose store exists, but which is not open: the caller
// opens it. The conditions run in this order because Create works on the name that AttachToAlias
// has set. A failure is reported here, with the status if there is a handle to ask, and the caller
// gets null.
std::unique_ptr<TZorvaneDatabase> TRepositoryFactory::CreateRepository(TSystem* system, const std::string& folder)
{
    std::unique_ptr<TZorvaneDatabase> database = NewDatabase(system);
    TDbAlias alias = AliasFor(folder);
    if (database == nullptr || !database->AttachToAlias(alias) || !database->Create()) {
        ADD_FAILURE() << Name() << ": cannot create a repository in " << folder
                      << (database ? " (status " + std::to_string(database->Status()) + ")" : std::string());
        return nullptr;
    }
    return database;
}

// Attaches to a repository that is there already and does not call Create. In spite of the name
// the handle comes back closed, and a failure gives null without a report; SecondUser does both
// the opening and the reporting.
std::unique_ptr<TZorvaneDatabase> TRepositoryFactory::OpenSecondUser(TSystem* system, const std::string& folder)
{
    std::unique_ptr<TZorvaneDatabase> database = NewDatabase(system);
    TDbAlias alias = AliasFor(folder);
    if (database == nullptr || !database->AttachToAlias(alias))
        return nullptr;
    return database;
}

void TRepositoryFactory::InstallLockWaitClock(TZorvaneDatabaseTable::TLockWaitSleep sleep)
{
    // The sleep function is set on the table class and not on one table, so it applies to the
    // tables of both users and stays until RemoveLockWaitClock. That is why TearDown removes it
    // after every test.
    TZorvaneDatabaseTable::SetLockWaitSleep(std::move(sleep));
}

void TRepositoryFactory::RemoveLockWaitClock()
{
    TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
}

std::string RepositoryContractName(const ::testing::TestParamInfo<TRepositoryFactory*>& info)
{
    // GoogleTest puts this text into the test's name, so a factory's name has to be unique among
    // the factories and made of letters, digits and underscores.
    return info.param->Name();
}

// A program that refers to this function makes the linker take this object file out of a library,
// and with it the registrations of the tests, which nothing else need refer to.
int ZrvnRepositoryContractLinked()
{
    return 1;
}

// Suites of other units run over the same factories (the update engine's),
// so a program may link the contract without running it.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RepositoryContract);

// ---------------------------------------------------------------------------
// The fixture

void RepositoryContract::SetUp()
{
    // This comes first, so that a repository that cannot be used here leaves the test skipped and
    // not failed. GTEST_SKIP returns from SetUp, the test's body does not run, and `db` stays
    // null.
    if (std::string why = Factory().Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    // The folder must not exist yet: mkdir fails on one that is there, so a test cannot start on
    // the rows of another.
    ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
    db = Factory().CreateRepository(&sys.System(), Folder());
    ASSERT_NE(db, nullptr);
    // This is the first of the nested opens. Tests that count opens and closes, or that call
    // Delete, build on the handle being open exactly once.
    ASSERT_EQ(db->Open(0, 0, nullptr), 1) << db->Status();
}

void RepositoryContract::TearDown()
{
    // The clock installed by CountLockWaits refers to local variables of the test body, which are
    // gone by now, so it is removed before the database is touched again.
    Factory().RemoveLockWaitClock();
    // GoogleTest calls TearDown after a skipped or failed SetUp too, when there may be no
    // database.
    if (db != nullptr) {
        // Ends every nested open at once, however many the test left. Delete refuses a database
        // that is opened more than once, so it has to come second.
        db->ForceClose();
        db->Delete();
    }
}

// The handle comes back open, on the same folder and the same TSystem as `db`. It counts as
// another user: its row locks conflict with those of `db`. It is closed or destroyed by the test
// that asked for it.
std::unique_ptr<TZorvaneDatabase> RepositoryContract::SecondUser()
{
    std::unique_ptr<TZorvaneDatabase> other = Factory().OpenSecondUser(&sys.System(), Folder());
    if (other == nullptr || !other->Open(0, 0, nullptr)) {
        ADD_FAILURE() << "no second user";
        return nullptr;
    }
    return other;
}

// Adds the rows through `db` before the other handle is opened. Neither handle holds a lock when
// this returns, and the second one's cursor has not been placed yet.
std::unique_ptr<TZorvaneDatabase> RepositoryContract::TwoClassesAndASecondUser()
{
    if (AddClassRow(*db, 1, "One") != 1 || AddClassRow(*db, 2, "Two") != 1) {
        ADD_FAILURE() << "no class rows";
        return nullptr;
    }
    return SecondUser();
}

namespace {

// Reads the whole Data table through the handle's own cursor, which is left past the end.
std::vector<TDataRecord> ScanData(TZorvaneDatabase& db)
{
    std::vector<TDataRecord> rows;
    TZorvaneDatabaseTable& table = *db.GetDataTable();
    for (int ok = table.MoveFirst(); ok; ok = table.MoveNext()) {
        // A read that fails ends the scan, and the error is cleared below, so a caller sees a
        // failure only as rows that are absent from the result.
        if (!table.GetRecord())
            break;
        // The row is copied, because the next GetRecord writes into the same buffer.
        rows.push_back(*db.GetDataRecord());
    }
    // The move that ends the loop leaves ESP_END_OF_TABLE on the table; without this it would
    // still be there for the caller's next check.
    table.ClearError();
    return rows;
}

std::vector<std::pair<ULONG32, ULONG32>> Keys(const std::vector<TDataRecord>& rows)
{
    std::vector<std::pair<ULONG32, ULONG32>> keys;
    for (const TDataRecord& row : rows)
        keys.push_back({row.cid, row.iid});
    return keys;
}

}  // namespace

// ---------------------------------------------------------------------------
// The database file

TEST_P(RepositoryContract, NestedOpenAndClose)
{
    EXPECT_EQ(db->IsOpen(), 1);
    EXPECT_EQ(db->Exists(), 1);
    // Opens are counted. SetUp made the first and this is the second, so the first Close below
    // leaves the database open and the second one closes it.
    ASSERT_EQ(db->Open(0, 0, nullptr), 1);
    ASSERT_EQ(db->Close(), 1);
    EXPECT_EQ(db->IsOpen(), 1);
    ASSERT_EQ(db->Close(), 1);
    EXPECT_EQ(db->IsOpen(), 0);
    EXPECT_EQ(db->Close(), 1);  // closing a closed database succeeds
    EXPECT_EQ(db->Exists(), 1);

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(db->Open(0, 0, nullptr), 1);
    // ForceClose ends all three opens in one call, where Close would be needed three times.
    ASSERT_EQ(db->ForceClose(), 1);
    EXPECT_EQ(db->IsOpen(), 0);

    // Attaching is refused while open, allowed when closed.
    TDbAlias alias = Factory().AliasFor(Folder());
    ASSERT_EQ(db->Open(0, 0, nullptr), 1);
    EXPECT_EQ(db->AttachToAlias(alias), 0);
    EXPECT_EQ(db->Status(), ESP_PRECONDITION_FAILURE);
    db->ClearError();
    ASSERT_EQ(db->Close(), 1);
    EXPECT_EQ(db->AttachToAlias(alias), 1);
    // How the folder shows in the name differs between repositories, so the factory judges it and
    // no text is compared here.
    EXPECT_TRUE(Factory().NamesRepositoryOf(db->GetName(), Folder())) << db->GetName();
}

TEST_P(RepositoryContract, CreateRefusesAnExistingRepository)
{
    ASSERT_EQ(db->Close(), 1);
    // The handle is closed and still attached, so Create meets the store that SetUp made. It must
    // refuse without emptying it, and gives the repository's name as the diagnostic text.
    EXPECT_EQ(db->Create(), 0);
    EXPECT_EQ(db->Status(), ESP_OUTPUT_EXISTS);
    EXPECT_STREQ(db->DiagMsg(), db->GetName());

    // What was there stays.
    ASSERT_EQ(db->Open(0, 0, nullptr), 1);
    EXPECT_EQ(db->GetClassTable()->MoveFirst(), 0);
    EXPECT_EQ(db->GetClassTable()->Status(), ESP_END_OF_TABLE);
}

TEST_P(RepositoryContract, CopyAndDelete)
{
    ASSERT_EQ(AddClassRow(*db, 4, "Copied"), 1);
    std::string other = sys.At("other");
    // Copy is given a folder that exists and holds no repository.
    ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
    TDbAlias alias = Factory().AliasFor(other);
    // The source stays open while it is copied.
    ASSERT_EQ(db->Copy(alias), 1) << db->Status();

    std::unique_ptr<TZorvaneDatabase> copy = Factory().NewDatabase(&sys.System());
    ASSERT_EQ(copy->AttachToAlias(alias), 1);
    ASSERT_EQ(copy->Open(0, 0, nullptr), 1);
    ASSERT_EQ(copy->GetClassTable()->Seek(4, 0), 1);
    ASSERT_EQ(copy->GetClassTable()->GetRecord(), 1);
    EXPECT_STREQ(copy->GetClassRecord()->szName, "Copied");
    // The copy has been opened once and not closed: Delete accepts a handle with a single open and
    // ends it itself.
    ASSERT_EQ(copy->Delete(), 1);
    EXPECT_EQ(copy->Exists(), 0);

    // A database opened twice is not deleted by one call.
    ASSERT_EQ(db->Open(0, 0, nullptr), 1);
    EXPECT_EQ(db->Delete(), 0);
    EXPECT_EQ(db->Exists(), 1);
}

TEST_P(RepositoryContract, TablesAreNamed)
{
    // The fault hooks further down choose a table by these names, "Class", "Data" and "Member", so
    // a renamed table would make them miss.
    EXPECT_STREQ(db->GetClassTable()->GetTableName(), "Class");
    EXPECT_STREQ(db->GetDataTable()->GetTableName(), "Data");
    EXPECT_STREQ(db->GetMemberTable()->GetTableName(), "Member");
    EXPECT_STREQ(db->GetTextTable()->GetTableName(), "Text");
    EXPECT_EQ(db->GetClassTable()->GetDatabase(), db.get());
}

// ---------------------------------------------------------------------------
// Rows

TEST_P(RepositoryContract, EmptyTables)
{
    for (TZorvaneDatabaseTable* table :
        {db->GetClassTable(), db->GetDataTable(), db->GetMemberTable(), db->GetTextTable()}) {
        SCOPED_TRACE(table->GetTableName());
        // In an empty table the cursor is before the first row and past the last one at the same
        // time.
        EXPECT_TRUE(table->IsBof());
        EXPECT_TRUE(table->IsEof());
        // All four moves must fail in the same way, also those that start from nowhere. The error
        // is cleared after each, so that each status comes from its own call.
        for (auto move : {&TZorvaneDatabaseTable::MoveFirst, &TZorvaneDatabaseTable::MoveLast,
                 &TZorvaneDatabaseTable::MoveNext, &TZorvaneDatabaseTable::MovePrevious}) {
            EXPECT_EQ((table->*move)(), 0);
            EXPECT_EQ(table->Status(), ESP_END_OF_TABLE);
            table->ClearError();
        }
        EXPECT_EQ(table->GetRecord(), 0);
        EXPECT_EQ(table->Status(), ESP_END_OF_TABLE);
        table->ClearError();
    }
}

TEST_P(RepositoryContract, SeekByKeyAndByClass)
{
    ASSERT_TRUE(AddClassRow(*db, 1, "One") && AddClassRow(*db, 2, "Two") && AddClassRow(*db, 3, "Three"));
    // The rows are added out of key order: the seek for class 1 below must find item 2 although it
    // was added after item 7.
    ASSERT_TRUE(AddDataRow(*db, 3, 5, "c5") && AddDataRow(*db, 1, 7, "a7") && AddDataRow(*db, 1, 2, "a2"));
    TZorvaneDatabaseTable& data = *db->GetDataTable();
    TZorvaneDatabaseTable& classes = *db->GetClassTable();

    // Item id 0 asks for the class's first row and does not stand for a row with that id.
    ASSERT_EQ(data.Seek(1, 0), 1);
    ASSERT_EQ(data.GetRecord(), 1);
    EXPECT_EQ(data.GetClassId(), 1u);
    EXPECT_EQ(data.GetItemId(), 2u);  // the class's first row
    ASSERT_EQ(data.Seek(1, 7), 1);
    ASSERT_EQ(data.GetRecord(), 1);
    EXPECT_STREQ(db->GetDataRecord()->szName, "a7");

    // Class 2 has no Data rows, though a later class has.
    EXPECT_EQ(data.Seek(2, 0), 0);
    EXPECT_EQ(data.Status(), ESP_RECORD_NOT_FOUND);
    data.ClearError();
    // With an item id the match is exact: class 1 has the items 2 and 7, and asking for 3 gives
    // neither.
    EXPECT_EQ(data.Seek(1, 3), 0);
    EXPECT_EQ(data.Status(), ESP_RECORD_NOT_FOUND);
    data.ClearError();

    // The Class table ignores the item id.
    ASSERT_EQ(classes.Seek(2, 99), 1);
    ASSERT_EQ(classes.GetRecord(), 1);
    EXPECT_STREQ(db->GetClassRecord()->szName, "Two");
    EXPECT_EQ(classes.GetClassId(), 2u);

    // GetRecord replaces the whole buffer.
    db->GetDataRecord()->iidExtra = 77;
    db->GetDataRecord()->LineComment("stale");
    ASSERT_EQ(data.Seek(3, 5), 1);
    ASSERT_EQ(data.GetRecord(), 1);
    EXPECT_EQ(db->GetDataRecord()->iidExtra, 0u);
    EXPECT_STREQ(db->GetDataRecord()->szLineComment, "");
}

TEST_P(RepositoryContract, DuplicateKeysAreRefused)
{
    ASSERT_EQ(AddClassRow(*db, 1, "One"), 1);
    // The refused row leaves its status on the table and not on the database, which is why the
    // tests ask the table after AddRecord, Seek or a move.
    EXPECT_EQ(AddClassRow(*db, 1, "Again"), 0);
    EXPECT_EQ(db->GetClassTable()->Status(), ESP_KEY_VIOLATION);
    db->GetClassTable()->ClearError();
    ASSERT_EQ(AddDataRow(*db, 1, 1, "x"), 1);
    EXPECT_EQ(AddDataRow(*db, 1, 1, "y"), 0);
    EXPECT_EQ(db->GetDataTable()->Status(), ESP_KEY_VIOLATION);
    db->GetDataTable()->ClearError();
    // The key is the class id and the item id together, so item 1 may exist once in each class. No
    // Class row 2 was added: a Data row does not need one.
    EXPECT_EQ(AddDataRow(*db, 2, 1, "other class"), 1);
}

TEST_P(RepositoryContract, ScansInKeyOrder)
{
    // The ids are chosen so that numeric order differs from the order added and from the order of
    // their digits as text: 10 has to come after 2, and 300 after 1.
    const ULONG32 keys[][2] = {{2, 1}, {1, 10}, {1, 2}, {3, 1}, {1, 1}, {2, 300}};
    for (auto& key : keys)
        ASSERT_EQ(AddDataRow(*db, key[0], key[1], "row"), 1);
    std::vector<std::pair<ULONG32, ULONG32>> expected = {{1, 1}, {1, 2}, {1, 10}, {2, 1}, {2, 300}, {3, 1}};
    EXPECT_EQ(Keys(ScanData(*db)), expected);

    TZorvaneDatabaseTable& data = *db->GetDataTable();
    ASSERT_EQ(data.MoveLast(), 1);
    std::vector<std::pair<ULONG32, ULONG32>> backwards;
    // Reads before it moves, because MoveLast has already placed the cursor on a row. Six rows are
    // read, and the sixth MovePrevious fails at the front and ends the loop.
    do {
        ASSERT_EQ(data.GetRecord(), 1);
        backwards.push_back({data.GetClassId(), data.GetItemId()});
    } while (data.MovePrevious());
    EXPECT_EQ(data.Status(), ESP_END_OF_TABLE);
    EXPECT_TRUE(data.IsBof());
    data.ClearError();
    std::vector<std::pair<ULONG32, ULONG32>> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(backwards, reversed);

    ASSERT_EQ(data.MoveLast(), 1);
    // A move past the last row fails and leaves the cursor behind it, with IsEof true; it does not
    // stay on the last row.
    EXPECT_EQ(data.MoveNext(), 0);
    EXPECT_EQ(data.Status(), ESP_END_OF_TABLE);
    EXPECT_TRUE(data.IsEof());
    data.ClearError();
}

TEST_P(RepositoryContract, DeleteMovesToTheFollowingRow)
{
    for (ULONG32 iid : {1u, 2u, 3u})
        ASSERT_EQ(AddDataRow(*db, 1, iid, "row"), 1);
    TZorvaneDatabaseTable& data = *db->GetDataTable();
    ASSERT_EQ(data.Seek(1, 2), 1);
    ASSERT_EQ(data.DeleteRecord(), 1);
    // There is no move between the delete and this read. With the rows 1, 2 and 3 and row 2
    // deleted, the cursor is already on row 3, so a loop that deletes must not call MoveNext after
    // each delete or it skips rows.
    ASSERT_EQ(data.GetRecord(), 1);
    EXPECT_EQ(data.GetItemId(), 3u);
    ASSERT_EQ(data.DeleteRecord(), 1);  // the last row: no failure
    EXPECT_FALSE(data.Error());
    // After the last row is deleted the cursor is past the end. The delete itself has succeeded;
    // only the next read fails.
    EXPECT_EQ(data.GetRecord(), 0);
    data.ClearError();
    ASSERT_EQ(data.Seek(1, 1), 1);
    ASSERT_EQ(data.DeleteRecord(), 1);  // the only row
    EXPECT_FALSE(data.Error());
    EXPECT_EQ(data.MoveFirst(), 0);
    data.ClearError();
}

TEST_P(RepositoryContract, UpdateWritesTheBuffersRow)
{
    ASSERT_EQ(AddClassRow(*db, 1, "One"), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "Two"), 1);
    TZorvaneDatabaseTable& classes = *db->GetClassTable();
    TClassRecord& row = *db->GetClassRecord();

    // Without a lock: the row of the buffer's key is sought and locked.
    ASSERT_EQ(classes.Seek(1, 0), 1);
    ASSERT_EQ(classes.GetRecord(), 1);
    row.Modifier("first");
    // The cursor goes to row 2 while the buffer still holds row 1. UpdateRecord goes by the key in
    // the buffer, so row 1 is written and row 2 is not touched.
    ASSERT_EQ(classes.MoveLast(), 1);
    ASSERT_EQ(classes.UpdateRecord(), 1);
    // The update took the lock by itself and gives it back when the row is written.
    EXPECT_FALSE(classes.IsLocked());

    // With the lock taken after reading.
    ASSERT_EQ(classes.Seek(2, 0), 1);
    // The row is locked first and read second, so nobody can change it between the read and the
    // update. UpdateRecord then writes under this lock and releases it.
    ASSERT_EQ(classes.LockRecord(), 1);
    EXPECT_TRUE(classes.IsLocked());
    ASSERT_EQ(classes.GetRecord(), 1);
    row.Modifier("second");
    ASSERT_EQ(classes.UpdateRecord(), 1);
    EXPECT_FALSE(classes.IsLocked());

    // Both rows are read back, which shows that each change went to its own row.
    for (auto [cid, modifier] : {std::pair<ULONG32, const char*>{1, "first"}, {2, "second"}}) {
        ASSERT_EQ(classes.Seek(cid, 0), 1);
        ASSERT_EQ(classes.GetRecord(), 1);
        EXPECT_STREQ(row.szModifier, modifier);
    }

    // A key without a row.
    row.cid = 9;
    EXPECT_EQ(classes.UpdateRecord(), 0);
    EXPECT_EQ(classes.Status(), ESP_RECORD_NOT_FOUND);
    classes.ClearError();
    EXPECT_EQ(classes.Store(0), 1);  // stored as a new row instead
    ASSERT_EQ(classes.Seek(9, 0), 1);
}

TEST_P(RepositoryContract, StoreAddsARowThatAnotherUserDeleted)
{
    ASSERT_EQ(AddClassRow(*db, 5, "Kept"), 1);
    TZorvaneDatabaseTable& classes = *db->GetClassTable();
    ASSERT_EQ(classes.Seek(5, 0), 1);
    ASSERT_EQ(classes.GetRecord(), 1);

    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetClassTable()->Seek(5, 0), 1);
    // From here on the buffer of `db` holds a row that is no longer in the table, and nothing
    // tells that handle so.
    ASSERT_EQ(other->GetClassTable()->DeleteRecord(), 1);
    EXPECT_EQ(other->GetClassTable()->Seek(5, 0), 0);

    db->GetClassRecord()->Modifier("back");
    // Store finds no row 5 to update and adds the buffer as a new one. The whole row comes back,
    // the name read earlier together with the new modifier, and the failed update in between
    // leaves no error behind.
    EXPECT_EQ(classes.Store(0), 1);
    EXPECT_FALSE(classes.Error());
    ASSERT_EQ(other->GetClassTable()->Seek(5, 0), 1);
    ASSERT_EQ(other->GetClassTable()->GetRecord(), 1);
    EXPECT_STREQ(other->GetClassRecord()->szModifier, "back");
    EXPECT_STREQ(other->GetClassRecord()->szName, "Kept");
}

// ---------------------------------------------------------------------------
// Locks

TEST_P(RepositoryContract, RowLocksConflictBetweenUsers)
{
    std::unique_ptr<TZorvaneDatabase> other = TwoClassesAndASecondUser();
    ASSERT_NE(other, nullptr);
    TZorvaneDatabaseTable& mine = *db->GetClassTable();
    TZorvaneDatabaseTable& theirs = *other->GetClassTable();

    ASSERT_EQ(mine.Seek(1, 0), 1);
    ASSERT_EQ(mine.LockRecord(), 1);
    // Locking a held row again succeeds and is not counted: the single move further down releases
    // it, although it was locked twice.
    ASSERT_EQ(mine.LockRecord(), 1);  // held already

    ASSERT_EQ(theirs.Seek(1, 0), 1);
    EXPECT_EQ(theirs.LockRecord(), 0);
    EXPECT_EQ(theirs.Status(), ESP_LOCKING_VIOLATION);
    theirs.ClearError();
    ASSERT_EQ(theirs.GetRecord(), 1);  // reading is not locked out
    other->GetClassRecord()->Modifier("theirs");
    // UpdateRecord takes the lock itself, so it meets the same conflict as LockRecord. The change
    // stays in the other user's buffer and does not reach the row.
    EXPECT_EQ(theirs.UpdateRecord(), 0);
    EXPECT_EQ(theirs.Status(), ESP_LOCKING_VIOLATION);
    theirs.ClearError();
    ASSERT_EQ(theirs.Seek(1, 0), 1);
    EXPECT_EQ(theirs.DeleteRecord(), 0);
    EXPECT_EQ(theirs.Status(), ESP_LOCKING_VIOLATION);
    theirs.ClearError();

    // Another row is free.
    ASSERT_EQ(theirs.Seek(2, 0), 1);
    EXPECT_EQ(theirs.LockRecord(), 1);
    ASSERT_EQ(theirs.UnlockRecord(), 1);

    // A move releases the lock.
    ASSERT_EQ(mine.MoveNext(), 1);
    EXPECT_FALSE(mine.IsLocked());
    ASSERT_EQ(theirs.Seek(1, 0), 1);
    EXPECT_EQ(theirs.LockRecord(), 1);
    EXPECT_EQ(theirs.UnlockRecord(), 1);
    EXPECT_EQ(theirs.UnlockRecord(), 1);  // nothing held: still success

    // Closing a handle for good releases its locks.
    ASSERT_EQ(theirs.Seek(1, 0), 1);
    ASSERT_EQ(theirs.LockRecord(), 1);
    ASSERT_EQ(mine.Seek(1, 0), 1);
    EXPECT_EQ(mine.LockRecord(), 0);
    mine.ClearError();
    // The second user opened its handle once, so this Close is its last one, and the lock on class
    // 1 goes with it.
    ASSERT_EQ(other->Close(), 1);
    ASSERT_EQ(mine.Seek(1, 0), 1);
    EXPECT_EQ(mine.LockRecord(), 1);
}

// Gives back an open handle whose Class cursor stands on row 1 with the lock held. The caller has
// to keep the handle for as long as the row shall stay locked, and must not move its Class table,
// since either closing or moving would release it.
std::unique_ptr<TZorvaneDatabase> RepositoryContract::SecondUserHoldingClassOne()
{
    if (AddClassRow(*db, 1, "One") != 1) {
        ADD_FAILURE() << "class row 1 not added";
        return nullptr;
    }
    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    if (other != nullptr && (!other->GetClassTable()->Seek(1, 0) || !other->GetClassTable()->LockRecord())) {
        ADD_FAILURE() << "class row 1 not locked by the second user";
        return nullptr;
    }
    return other;
}

// Replaces the pause between lock attempts by a function that only counts, so a wait of five
// seconds takes no time. Both counters are held by reference and have to live as long as the clock
// is installed and used. `then` is copied and runs once in each wait.
void RepositoryContract::CountLockWaits(int& waits, int& clock, std::function<void()> then)
{
    waits = clock = 0;
    Factory().InstallLockWaitClock([&waits, &clock, then](int milliseconds) {
        ++waits;
        // The time is advanced before `then` runs, so the callback sees the clock as it stands at
        // the end of this pause.
        clock += milliseconds;
        if (then)
            then();
    });
}

TEST_P(RepositoryContract, LockWaitTakesARowReleasedDuringTheWait)
{
    std::unique_ptr<TZorvaneDatabase> other = SecondUserHoldingClassOne();
    ASSERT_NE(other, nullptr);

    // The other user lets go after one and a half seconds.
    int waits, clock;
    CountLockWaits(waits, clock, [&] {
        if (clock >= 1500)
            other->GetClassTable()->UnlockRecord();
    });
    TZorvaneDatabaseTable& mine = *db->GetClassTable();
    ASSERT_EQ(mine.Seek(1, 0), 1);
    // Traced in pauses of 1000 milliseconds: the first attempt fails and the clock goes to 1000,
    // the second fails and the clock goes to 2000, where the holder lets go, and the third attempt
    // gets the row. That makes two waits, well within the five allowed.
    EXPECT_EQ(mine.LockRecordWait(5), 1);
    EXPECT_EQ(waits, 2);  // taken at the third attempt
    EXPECT_FALSE(mine.Error());
    // The failed attempts set a locking violation on the way; after the successful one no error
    // may be left.
    EXPECT_TRUE(mine.IsLocked());
    EXPECT_EQ(mine.LockRecordWait(5), 1);  // held already
    EXPECT_EQ(waits, 2);
}

TEST_P(RepositoryContract, LockWaitGivesUpOnARowHeldThroughout)
{
    std::unique_ptr<TZorvaneDatabase> other = SecondUserHoldingClassOne();
    ASSERT_NE(other, nullptr);

    int waits, clock;
    CountLockWaits(waits, clock);
    TZorvaneDatabaseTable& mine = *db->GetClassTable();
    ASSERT_EQ(mine.Seek(1, 0), 1);
    // The argument is the number of seconds: five pauses add up to 5000 milliseconds, and then the
    // locking violation of the last attempt stays as the status.
    EXPECT_EQ(mine.LockRecordWait(5), 0);
    EXPECT_EQ(mine.Status(), ESP_LOCKING_VIOLATION);
    EXPECT_EQ(waits, 5);
    EXPECT_EQ(clock, 5000);
    mine.ClearError();

    waits = 0;
    EXPECT_EQ(mine.LockRecordWait(0), 0);  // tried once
    EXPECT_EQ(waits, 0);
    mine.ClearError();

    // Only a locking violation is waited for.
    ASSERT_EQ(mine.MoveLast(), 1);
    EXPECT_EQ(mine.MoveNext(), 0);
    mine.ClearError();
    // The cursor is past the end here, so there is no row to lock. Waiting cannot change that, and
    // the call must fail at once with the status of the end of the table.
    EXPECT_EQ(mine.LockRecordWait(5), 0);
    EXPECT_EQ(mine.Status(), ESP_END_OF_TABLE);
    EXPECT_EQ(waits, 0);
}

// ---------------------------------------------------------------------------
// Text items

TEST_P(RepositoryContract, ChunkSizesAndCounts)
{
    // One text fills a chunk of 8192 exactly, the next is one byte longer and the third is empty,
    // so the cases below meet the limits of the chunk count.
    ASSERT_EQ(AddTextRow(*db, 1, 1, std::string(8192, 'a')), 1);
    ASSERT_EQ(AddTextRow(*db, 1, 2, std::string(8193, 'b')), 1);
    ASSERT_EQ(AddTextRow(*db, 1, 3, ""), 1);
    TZorvaneDatabaseTable& texts = *db->GetTextTable();

    // With no text open these two answer 0 and null, while reading a line or loading a chunk fails
    // with a status.
    EXPECT_EQ(db->TxtGetChunkCount(), 0);
    EXPECT_EQ(db->TxtGetChunkPtr(), nullptr);
    char line[16];
    EXPECT_EQ(db->TxtGetLine(line, sizeof line), 0);
    EXPECT_EQ(db->Status(), ESP_TEXT_NOT_OPEN);
    EXPECT_EQ(db->TxtLoadChunk(0), 0);
    EXPECT_EQ(db->Status(), ESP_TEXT_NOT_OPEN);
    db->ClearError();

    // A requested size of 0 means the default of 8192; other sizes are brought into the range from
    // 1024 to 65535, so 100 and -5 become 1024 and 70000 becomes 65535. The count is rounded up:
    // 8193 bytes in chunks of 1024 make 9, and the empty text has none.
    struct Case {
        ULONG32 iid;
        LONG32 requested, size, count;
    } cases[] = {
        {1, 0, 8192, 1}, {2, 0, 8192, 2}, {2, 100, 1024, 9}, {2, -5, 1024, 9}, {2, 70000, 65535, 1}, {3, 0, 8192, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iid) + " " + std::to_string(c.requested));
        ASSERT_EQ(texts.Seek(1, c.iid), 1);
        ASSERT_EQ(texts.GetRecord(), 1);
        ASSERT_EQ(db->TxtOpen(c.requested), 1);
        EXPECT_EQ(db->TxtGetChunkSize(), c.size);
        EXPECT_EQ(db->TxtGetChunkCount(), c.count);
        EXPECT_EQ(db->TxtLoadChunk(-1), 0);
        EXPECT_EQ(db->Status(), ESP_INVALID_CHUNK);
        // Indexes run from 0 to count - 1, so the count itself is the first one refused. For the
        // empty text that is index 0.
        EXPECT_EQ(db->TxtLoadChunk(c.count), 0);
        EXPECT_EQ(db->Status(), ESP_INVALID_CHUNK);
        db->ClearError();
        if (c.count > 0) {
            ASSERT_EQ(db->TxtLoadChunk(c.count - 1), 1);
            ASSERT_NE(db->TxtGetChunkPtr(), nullptr);
            std::size_t total = c.iid == 1 ? 8192 : 8193;
            // Only the last chunk may be short. With 8193 bytes and chunks of 1024 the first eight
            // hold 8192 bytes and the ninth holds 1. Reading it as a C string also shows that a
            // chunk ends with a null character.
            EXPECT_EQ(std::string(db->TxtGetChunkPtr()).size(), total - std::size_t(c.size) * (c.count - 1));
        }
        ASSERT_EQ(db->TxtClose(), 1);
        EXPECT_EQ(db->TxtGetChunkCount(), 0);
    }
}

TEST_P(RepositoryContract, LinesAcrossChunksAndTheLastLineWithoutLineEnd)
{
    std::string longLine(1500, 'x');
    // The long line covers the bytes 6 to 1505 of the text, so the end of the first chunk, at
    // 1024, falls inside it.
    std::string text = "first\n" + longLine + "\n\nlast without end";
    ASSERT_EQ(AddTextRow(*db, 2, 1, text), 1);
    // Lines are read in chunks of 1024: the long line crosses a boundary
    // and still comes back whole.
    TZorvaneDatabaseTable& texts = *db->GetTextTable();
    ASSERT_EQ(texts.Seek(2, 1), 1);
    ASSERT_EQ(texts.GetRecord(), 1);
    ASSERT_EQ(db->TxtOpen(1024), 1);
    std::vector<char> buffer(2048);
    std::vector<std::string> lines;
    int got;
    // TxtGetLine answers 0 at the end even when it has put a last line without a line feed into
    // the buffer. A loop like this one therefore has to look at the buffer once more after it
    // ends, or it loses that line.
    while ((got = db->TxtGetLine(buffer.data(), buffer.size())) != 0)
        lines.push_back(buffer.data());
    EXPECT_EQ(db->Status(), ESP_END_OF_TEXT);
    EXPECT_STREQ(buffer.data(), "last without end");  // delivered with the end, not lost
    db->ClearError();
    EXPECT_EQ(lines, (std::vector<std::string>{"first", longLine, ""}));
    ASSERT_EQ(db->TxtClose(), 1);

    // After a last line that ends with a line feed the end comes empty.
    ASSERT_EQ(AddTextRow(*db, 2, 2, "only\n"), 1);
    ASSERT_EQ(texts.Seek(2, 2), 1);
    // The text is opened after a seek alone: TxtOpen needs the cursor on the row and not the row
    // in the record buffer.
    ASSERT_EQ(db->TxtOpen(0), 1);
    ASSERT_EQ(db->TxtGetLine(buffer.data(), buffer.size()), 1);
    EXPECT_STREQ(buffer.data(), "only");
    EXPECT_EQ(db->TxtGetLine(buffer.data(), buffer.size()), 0);
    EXPECT_EQ(db->Status(), ESP_END_OF_TEXT);
    EXPECT_STREQ(buffer.data(), "");
    db->ClearError();
    db->TxtClose();

    // An empty text ends at once.
    ASSERT_EQ(AddTextRow(*db, 2, 3, ""), 1);
    ASSERT_EQ(texts.Seek(2, 3), 1);
    ASSERT_EQ(db->TxtOpen(0), 1);
    // Puts something into the buffer first, so that the empty text expected below must have been
    // written by the call.
    buffer[0] = 'z';
    EXPECT_EQ(db->TxtGetLine(buffer.data(), buffer.size()), 0);
    EXPECT_EQ(db->Status(), ESP_END_OF_TEXT);
    EXPECT_STREQ(buffer.data(), "");
    db->ClearError();
    db->TxtClose();
}

TEST_P(RepositoryContract, LinesLongerThanTheBufferComeInPieces)
{
    ASSERT_EQ(AddTextRow(*db, 3, 1, "a\r\nb"), 1);
    ASSERT_EQ(AddTextRow(*db, 3, 2, std::string(20, 'y') + "\n"), 1);
    // Only the line feed ends a line, so a text with a carriage return before it comes back byte
    // for byte.
    EXPECT_EQ(ReadTextRow(*db, 3, 1), "a\r\nb");  // the carriage return stays in the line

    TZorvaneDatabaseTable& texts = *db->GetTextTable();
    ASSERT_EQ(texts.Seek(3, 2), 1);
    ASSERT_EQ(db->TxtOpen(0), 1);
    char piece[8];
    std::vector<std::size_t> sizes;
    // The buffer of 8 takes 7 characters and the closing null. The 20 characters come as 7, 7 and
    // 6, and the third piece also uses up the line feed, so no empty piece follows.
    while (db->TxtGetLine(piece, sizeof piece))
        sizes.push_back(std::string(piece).size());
    db->ClearError();
    db->TxtClose();
    EXPECT_EQ(sizes, (std::vector<std::size_t>{7, 7, 6}));
}

TEST_P(RepositoryContract, TheFirstAppendAfterLoadingReplacesTheText)
{
    ASSERT_EQ(AddTextRow(*db, 4, 1, "old text\nold line\n"), 1);
    TZorvaneDatabaseTable& texts = *db->GetTextTable();

    // Loaded and appended: the appends are the whole new text.
    ASSERT_EQ(texts.Seek(4, 1), 1);
    ASSERT_EQ(texts.GetRecord(), 1);
    // The first append locks the row and begins a new text in place of the old one; the second
    // adds to it. Nothing is in the table before UpdateRecord, which writes the text and ends the
    // edit.
    ASSERT_EQ(db->TxtAppendChunk("new "), 1);
    EXPECT_TRUE(texts.IsLocked());
    ASSERT_EQ(db->TxtAppendChunk("text\n"), 1);
    // Fields of the Text row can be changed in the same edit: the one UpdateRecord writes them
    // together with the text.
    db->GetTextRecord()->Structured(1);
    ASSERT_EQ(texts.UpdateRecord(), 1);
    EXPECT_EQ(ReadTextRow(*db, 4, 1), "new text\n");
    ASSERT_EQ(texts.Seek(4, 1), 1);
    ASSERT_EQ(texts.GetRecord(), 1);
    EXPECT_EQ(db->GetTextRecord()->Structured(), 1);

    // A lock taken first starts the edit as well.
    ASSERT_EQ(texts.LockRecord(), 1);
    ASSERT_EQ(db->TxtAppendChunk("locked first"), 1);
    ASSERT_EQ(texts.UpdateRecord(), 1);
    EXPECT_EQ(ReadTextRow(*db, 4, 1), "locked first");

    // Released without writing: the appends are dropped.
    ASSERT_EQ(texts.Seek(4, 1), 1);
    // Here the append follows a seek without a read. UnlockRecord gives up the edit, so the text
    // stored before must still be there.
    ASSERT_EQ(db->TxtAppendChunk("dropped"), 1);
    ASSERT_EQ(texts.UnlockRecord(), 1);
    EXPECT_EQ(ReadTextRow(*db, 4, 1), "locked first");

    // A stream in pieces.
    std::string big;
    // These lines add up to 28890 bytes, more than three chunks of the default size, so the stream
    // cannot go through in one piece.
    for (int i = 0; i < 3000; ++i)
        big += "line " + std::to_string(i) + "\n";
    std::istringstream in(big);
    ASSERT_EQ(texts.Seek(4, 1), 1);
    ASSERT_EQ(texts.GetRecord(), 1);
    ASSERT_EQ(db->TxtAppendStream(in), 1);
    ASSERT_EQ(texts.UpdateRecord(), 1);
    EXPECT_EQ(ReadTextRow(*db, 4, 1), big);
}

TEST_P(RepositoryContract, AppendingNeedsTheTextClosedAndTheRowFree)
{
    ASSERT_EQ(AddTextRow(*db, 5, 1, "kept"), 1);
    TZorvaneDatabaseTable& texts = *db->GetTextTable();
    ASSERT_EQ(texts.Seek(5, 1), 1);
    ASSERT_EQ(db->TxtOpen(0), 1);
    // An open text blocks appending to the same row. The refusal must come before the row is
    // locked, which the check after TxtClose confirms.
    EXPECT_EQ(db->TxtAppendChunk("more"), 0);
    EXPECT_EQ(db->Status(), ESP_TEXT_STILL_OPEN);
    db->ClearError();
    ASSERT_EQ(db->TxtClose(), 1);
    EXPECT_FALSE(texts.IsLocked());

    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetTextTable()->Seek(5, 1), 1);
    ASSERT_EQ(other->GetTextTable()->LockRecord(), 1);
    ASSERT_EQ(texts.Seek(5, 1), 1);
    // The append needs the row's lock, so it fails where LockRecord would. The status is on the
    // database this time, because the append is a call of the database and not of the table.
    EXPECT_EQ(db->TxtAppendChunk("mine"), 0);
    EXPECT_EQ(db->Status(), ESP_LOCKING_VIOLATION);
    db->ClearError();
    ASSERT_EQ(other->GetTextTable()->UnlockRecord(), 1);
    EXPECT_EQ(ReadTextRow(*db, 5, 1), "kept");
    EXPECT_EQ(ReadTextRow(*other, 5, 1), "kept");
}

// ---------------------------------------------------------------------------
// The list loaders

TEST_P(RepositoryContract, LoadClassMembersInNameOrder)
{
    ASSERT_EQ(AddClassRow(*db, 1, "W"), 1);
    // The last argument marks a global function. The rows hold two named "*", one "~", two
    // operators of which one is global, and one function of another class that must not turn up.
    ASSERT_TRUE(AddMemberRow(*db, 1, 1, "Zoom") && AddMemberRow(*db, 1, 2, "*") && AddMemberRow(*db, 1, 3, "~") &&
                AddMemberRow(*db, 1, 4, "operator==") && AddMemberRow(*db, 1, 5, "Apply") &&
                AddMemberRow(*db, 1, 6, "*") && AddMemberRow(*db, 2, 1, "OtherClass") &&
                AddMemberRow(*db, 1, 7, "Helper", 1) && AddMemberRow(*db, 1, 8, "operator<<", 1));

    TMemberRecordVector all;
    ASSERT_EQ(db->LoadClassMembers(1, all, -1, -1), 1);
    std::vector<std::string> names;
    for (int i = 0; i < all.GetSize(); ++i)
        names.push_back(all[i].szName);
    // Names are sorted without regard to case: "operator==" comes before "Zoom", though a capital
    // Z is the lower byte. The tilde sorts after the letters.
    EXPECT_EQ(names, (std::vector<std::string>{"*", "*", "Apply", "Helper", "operator<<", "operator==", "Zoom", "~"}));
    EXPECT_EQ(all[0].iid, 2u);  // equal names keep item-id order

    TMemberRecordVector constructors;
    // The category filter finds the constructors by the name "*". In the last two arguments -1
    // means no filter and no limit, while a limit of 0 loads nothing and still succeeds.
    ASSERT_EQ(db->LoadClassMembers(1, constructors, FNCAT_CONSTRUCTOR, -1), 1);
    EXPECT_EQ(constructors.GetSize(), 2);
    TMemberRecordVector two, none;
    ASSERT_EQ(db->LoadClassMembers(1, two, -1, 2), 1);
    EXPECT_EQ(two.GetSize(), 2);
    ASSERT_EQ(db->LoadClassMembers(1, none, -1, 0), 1);
    EXPECT_EQ(none.GetSize(), 0);
    TMemberRecordVector empty;
    ASSERT_EQ(db->LoadClassMembers(3, empty, -1, -1), 1);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_FALSE(db->Error());

    // Class id 0 stands for the class in the Class record buffer.
    ASSERT_EQ(db->GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(db->GetClassTable()->GetRecord(), 1);
    TMemberRecordVector current;
    // The operator category takes both "operator==" and the global "operator<<", while GetFnCounts
    // below counts these two apart.
    ASSERT_EQ(db->LoadClassMembers(0, current, FNCAT_OPERATOR, -1), 1);
    EXPECT_EQ(current.GetSize(), 2);

    TZorvaneDatabase::FNCOUNTS counts;
    // Each of the eight rows is counted in one place: 2 constructors, 1 destructor, 2 members
    // (Zoom and Apply), 1 operator, 1 global and 1 global operator.
    ASSERT_EQ(db->GetFnCounts(1, &counts), 1);
    EXPECT_EQ(counts.lConstructors, 2);
    EXPECT_EQ(counts.lDestructors, 1);
    EXPECT_EQ(counts.lMembers, 2);
    EXPECT_EQ(counts.lOperators, 1);
    EXPECT_EQ(counts.lGlobals, 1);
    EXPECT_EQ(counts.lGlobalOperators, 1);
    // Class id 0 is taken literally here and gives zeros, although the Class buffer holds class 1.
    // In LoadClassMembers the same 0 stands for the class in the buffer.
    ASSERT_EQ(db->GetFnCounts(0, &counts), 1);
    EXPECT_EQ(counts.lConstructors + counts.lMembers + counts.lGlobals, 0);
    ASSERT_EQ(db->GetFnCounts(3, &counts), 1);
    EXPECT_EQ(counts.lMembers, 0);
}

TEST_P(RepositoryContract, AFailedReadOfAMemberRowFailsTheMemberLoaders)
{
    ASSERT_EQ(AddClassRow(*db, 1, "W"), 1);
    ASSERT_TRUE(AddMemberRow(*db, 1, 1, "A") && AddMemberRow(*db, 1, 2, "B") && AddMemberRow(*db, 1, 3, "C"));
    // The second read fails, even with the status of the end of the table.
    for (const int status : {ESP_END_OF_TABLE, ESP_DATABASE_ERROR}) {
        SCOPED_TRACE(status);
        TFaultyDatabase faulty(*db);
        faulty.FailWith(status);
        int reads = 0;
        faulty.SetHook([&](const std::string& table, const std::string& op) {
            // Counts only reads of the Member table and refuses the second; everything else goes
            // through. `reads` is set back before each loader, so each meets the failure at the
            // same row.
            return !(table == "Member" && op == "GetRecord" && ++reads == 2);
        });
        TZorvaneDatabase::FNCOUNTS counts;
        EXPECT_EQ(faulty.GetFnCounts(1, &counts), 0);
        EXPECT_EQ(faulty.Status(), status);
        faulty.ClearError();
        reads = 0;
        TMemberRecordVector rows;
        EXPECT_EQ(faulty.LoadClassMembers(1, rows, -1, -1), 0);
        EXPECT_EQ(faulty.Status(), status);
        faulty.ClearError();
        reads = 0;
        std::vector<TMemberRecord> copies;
        EXPECT_EQ(faulty.LoadClassMemberRows(1, copies), 0);
        EXPECT_EQ(faulty.Status(), status);
    }
}

TEST_P(RepositoryContract, LoadClassMemberRowsReadsTheClassInItemIdOrder)
{
    ASSERT_EQ(AddClassRow(*db, 1, "W"), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "X"), 1);
    ASSERT_TRUE(AddMemberRow(*db, 1, 5, "Zoom") && AddMemberRow(*db, 1, 2, "*") && AddMemberRow(*db, 2, 1, "Other") &&
                AddMemberRow(*db, 1, 9, "Helper", 1) && AddMemberRow(*db, 1, 3, "~"));
    // A text of one row does not leak into the row after it.
    TZorvaneDatabaseTable& table = *db->GetMemberTable();
    ASSERT_TRUE(table.Seek(1, 2) && table.GetRecord());
    // Row 2 gets a return type that the others do not have. It is read first, so row 3 would show
    // "int" if the buffer kept anything from the row before.
    db->GetMemberRecord()->ReturnType("int");
    ASSERT_EQ(table.UpdateRecord(), 1) << table.Status();

    std::vector<TMemberRecord> rows;
    ASSERT_EQ(db->LoadClassMemberRows(1, rows), 1) << db->Status();
    std::vector<std::pair<ULONG32, std::string>> read;
    for (const TMemberRecord& row : rows) {
        EXPECT_EQ(row.cid, 1u);
        read.push_back({row.iid, row.szName});
    }
    // The order is by item id, unlike LoadClassMembers, which sorts the same kind of rows by name.
    EXPECT_EQ(read, (std::vector<std::pair<ULONG32, std::string>>{{2, "*"}, {3, "~"}, {5, "Zoom"}, {9, "Helper"}}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_STREQ(rows[0].szReturnType, "int");
    EXPECT_STREQ(rows[1].szReturnType, "void");
    EXPECT_TRUE(rows[3].Global());
    // No row stays locked: another user may edit one at once.
    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    // The second user locks one of the rows just read, which would fail if the loader had left it
    // locked.
    ASSERT_TRUE(other->GetMemberTable()->Seek(1, 5) && other->GetMemberTable()->LockRecord());
    ASSERT_EQ(other->GetMemberTable()->UnlockRecord(), 1);

    // The class in the Class record buffer (cid 0), and a class without rows.
    ASSERT_TRUE(db->GetClassTable()->Seek(2, 0) && db->GetClassTable()->GetRecord());
    ASSERT_EQ(db->LoadClassMemberRows(0, rows), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].szName, "Other");
    // `rows` still holds the row of class 2 from the load before: a load replaces the vector, also
    // when it finds nothing.
    ASSERT_EQ(db->LoadClassMemberRows(9, rows), 1);
    EXPECT_TRUE(rows.empty());
}

TEST_P(RepositoryContract, LoadDataListFollowsTheChain)
{
    ASSERT_EQ(AddClassRow(*db, 1, "W"), 1);
    // The chain 4 -> 2 -> 9; row 3 belongs to no list.
    ASSERT_TRUE(AddDataRow(*db, 1, 2, "beta", 9) && AddDataRow(*db, 1, 4, "gamma", 2) &&
                AddDataRow(*db, 1, 9, "alpha", 0) && AddDataRow(*db, 1, 3, "stray", 0));
    TDataRecordVector listed, sorted, none;
    ASSERT_EQ(db->LoadDataList(1, 4, listed, 0), 1);
    ASSERT_EQ(listed.GetSize(), 3);
    EXPECT_STREQ(listed[0].szName, "gamma");
    EXPECT_STREQ(listed[2].szName, "alpha");
    // The last argument asks for order by name in place of list order, which here turns gamma,
    // beta, alpha around.
    ASSERT_EQ(db->LoadDataList(1, 4, sorted, 1), 1);
    EXPECT_STREQ(sorted[0].szName, "alpha");
    EXPECT_STREQ(sorted[2].szName, "gamma");
    ASSERT_EQ(db->LoadDataList(1, 0, none, 0), 1);
    EXPECT_EQ(none.GetSize(), 0);

    // A chain to a missing row fails.
    ASSERT_EQ(AddDataRow(*db, 1, 5, "broken", 6), 1);
    TDataRecordVector broken;
    // Row 5 points to item 6, which does not exist. The load must fail with that status and not
    // pass off the part it has read as the list.
    EXPECT_EQ(db->LoadDataList(1, 5, broken, 0), 0);
    EXPECT_EQ(db->Status(), ESP_RECORD_NOT_FOUND);
    db->ClearError();
}

TEST_P(RepositoryContract, LoadClassDataReadsTheClassOnceForItsLists)
{
    ASSERT_EQ(AddClassRow(*db, 1, "W"), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "X"), 1);
    ASSERT_EQ(AddClassRow(*db, 3, "Empty"), 1);
    // Class 1: the chain 4 -> 2 -> 9, a stray row 3, a loop 7 -> 8 -> 7 and
    // a chain 5 to the missing row 6; class 2's row 6 is no row of class 1.
    ASSERT_TRUE(
        AddDataRow(*db, 1, 2, "beta", 9) && AddDataRow(*db, 1, 4, "gamma", 2) && AddDataRow(*db, 1, 9, "alpha", 0) &&
        AddDataRow(*db, 1, 3, "stray", 0) && AddDataRow(*db, 1, 7, "loop", 8) && AddDataRow(*db, 1, 8, "back", 7) &&
        AddDataRow(*db, 1, 5, "broken", 6) && AddDataRow(*db, 2, 6, "other", 0) && AddDataRow(*db, 2, 1, "first", 0));
    // A text of one row does not leak into the row after it.
    TZorvaneDatabaseTable& table = *db->GetDataTable();
    ASSERT_TRUE(table.Seek(1, 2) && table.GetRecord());
    db->GetDataRecord()->LineComment("said");
    ASSERT_EQ(table.UpdateRecord(), 1) << table.Status();

    std::vector<TDataRecord> rows;
    ASSERT_EQ(db->LoadClassData(1, rows), 1) << db->Status();
    std::vector<std::pair<ULONG32, ULONG32>> expected{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 7}, {1, 8}, {1, 9}};
    // Every Data row of the class is loaded, the stray one and those of the broken chains
    // included; links are not followed or checked until a walk.
    EXPECT_EQ(Keys(rows), expected);
    ASSERT_EQ(rows.size(), expected.size());
    EXPECT_STREQ(rows[0].szName, "beta");
    EXPECT_STREQ(rows[0].szLineComment, "said");
    EXPECT_EQ(rows[0].iidNext, 9u);
    EXPECT_STREQ(rows[1].szName, "stray");
    EXPECT_STREQ(rows[1].szLineComment, "");

    // The walk over the rows read meets the chain in list order, each row
    // in the Data record buffer, and stops when asked.
    std::vector<std::string> names;
    ASSERT_EQ(db->WalkDataList(rows, 4,
                  [&](const TDataRecord& row) {
                      // The callback gets the record buffer itself and not the element of `rows`,
                      // so code that works on the current record can be used in the walk. Each
                      // step writes over the row before.
                      EXPECT_EQ(&row, db->GetDataRecord());
                      names.push_back(row.szName);
                      return 1;
                  }),
        1);
    EXPECT_EQ(names, (std::vector<std::string>{"gamma", "beta", "alpha"}));
    names.clear();
    ASSERT_EQ(db->WalkDataList(rows, 4,
                  [&](const TDataRecord& row) {
                      names.push_back(row.szName);
                      // Answering 0 ends the walk after this row. That is a normal end: the walk
                      // still returns 1.
                      return 0;
                  }),
        1);
    EXPECT_EQ(names, std::vector<std::string>{"gamma"});
    EXPECT_EQ(db->WalkDataList(rows, 0, [](const TDataRecord&) { return 1; }), 1);

    // A missing row and a loop fail as the walk of the table does.
    EXPECT_EQ(db->WalkDataList(rows, 5, [](const TDataRecord&) { return 1; }), 0);
    EXPECT_EQ(db->Status(), ESP_RECORD_NOT_FOUND);
    db->ClearError();
    // The links 7, 8 and back to 7 would be followed for ever; the walk must notice the repetition
    // and end with ESP_LOGIC_FAILURE.
    EXPECT_EQ(db->WalkDataList(rows, 7, [](const TDataRecord&) { return 1; }), 0);
    EXPECT_EQ(db->Status(), ESP_LOGIC_FAILURE);
    db->ClearError();

    // Another class's rows, a class without rows, and the class in the Class
    // record buffer (cid 0).
    ASSERT_EQ(db->LoadClassData(2, rows), 1);
    EXPECT_EQ(Keys(rows), (std::vector<std::pair<ULONG32, ULONG32>>{{2, 1}, {2, 6}}));
    ASSERT_EQ(db->LoadClassData(3, rows), 1);
    EXPECT_TRUE(rows.empty());
    ASSERT_TRUE(db->GetClassTable()->Seek(2, 0) && db->GetClassTable()->GetRecord());
    ASSERT_EQ(db->LoadClassData(0, rows), 1);
    EXPECT_EQ(rows.size(), 2u);
}

// What a walk of a data list shows: the names in list order, and the
// status it ended with.
struct TWalked {
    std::vector<std::string> names;
    int status = 0;
    bool operator==(const TWalked& other) const { return names == other.names && status == other.status; }
};

// Collects the names and, for a walk that fails, the status. The names met before the failure are
// kept, so two walks are equal only if they got equally far and ended alike. The error is cleared,
// so the next walk starts without it.
TWalked WalkNames(TZorvaneDatabase& db, ULONG32 cid, ULONG32 head)
{
    TWalked walked;
    if (!db.WalkDataList(cid, head, [&](const TDataRecord& row) {
            EXPECT_EQ(&row, db.GetDataRecord());
            walked.names.push_back(row.szName);
            return 1;
        }))
        walked.status = db.Status();
    db.ClearError();
    return walked;
}

std::vector<std::string> MemberNames(TZorvaneDatabase& db, ULONG32 cid, int category, int maxCount)
{
    TMemberRecordVector rows;
    // A failed load is reported but does not stop the test; the names are then those of whatever
    // rows were loaded.
    EXPECT_EQ(db.LoadClassMembers(cid, rows, category, maxCount), 1) << db.Status();
    std::vector<std::string> names;
    for (int i = 0; i < rows.GetSize(); ++i)
        names.push_back(rows[i].szName);
    return names;
}

TEST_P(RepositoryContract, HeldClassRowsServeTheWalksAndMemberLoadsOfTheirClass)
{
    ASSERT_EQ(AddClassRow(*db, 1, "W"), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "X"), 1);
    // Class 1: the chain 4 -> 2 -> 9, a loop 7 -> 8 -> 7 and a chain 5 to
    // the missing row 6, which class 2 has.
    ASSERT_TRUE(AddDataRow(*db, 1, 2, "beta", 9) && AddDataRow(*db, 1, 4, "gamma", 2) &&
                AddDataRow(*db, 1, 9, "alpha", 0) && AddDataRow(*db, 1, 7, "loop", 8) &&
                AddDataRow(*db, 1, 8, "back", 7) && AddDataRow(*db, 1, 5, "broken", 6) &&
                AddDataRow(*db, 2, 6, "other", 0));
    ASSERT_TRUE(AddMemberRow(*db, 1, 1, "Zoom") && AddMemberRow(*db, 1, 2, "*") && AddMemberRow(*db, 1, 3, "Apply") &&
                AddMemberRow(*db, 1, 4, "*") && AddMemberRow(*db, 1, 5, "Helper", 1) &&
                AddMemberRow(*db, 2, 1, "Other"));
    const struct {
        int category;
        int maxCount;
    } loads[] = {{-1, -1}, {FNCAT_CONSTRUCTOR, -1}, {FNCAT_NORMAL, -1}, {-1, 2}, {-1, 0}};
    // Takes one picture of all that is read of class 1: walks from the good chain, the loop, the
    // broken chain and the empty list, and the member loads with each filter and limit. The test
    // compares the whole picture before and during the hold.
    auto readAll = [&] {
        std::vector<TWalked> walks;
        for (const ULONG32 head : {4u, 7u, 5u, 0u})
            walks.push_back(WalkNames(*db, 1, head));
        std::vector<std::vector<std::string>> members;
        for (const auto& load : loads)
            members.push_back(MemberNames(*db, 1, load.category, load.maxCount));
        return std::make_pair(walks, members);
    };
    const auto read = readAll();
    EXPECT_EQ(read.first[0].names, (std::vector<std::string>{"gamma", "beta", "alpha"}));
    EXPECT_EQ(read.first[1].status, ESP_LOGIC_FAILURE);
    EXPECT_EQ(read.first[2].status, ESP_RECORD_NOT_FOUND);
    EXPECT_EQ(read.second[0], (std::vector<std::string>{"*", "*", "Apply", "Helper", "Zoom"}));

    ASSERT_EQ(db->HoldClassRows(1), 1) << db->Status();
    // Served from the rows held, the class reads as it did, to the failures;
    // a write that another user makes now is not seen in it.
    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_NE(other, nullptr);
    // The second user adds Data row 6, which mends the broken chain 5, and a member of class 1.
    // Either would change the picture if the tables were read now.
    ASSERT_TRUE(AddMemberRow(*other, 1, 6, "Added") && AddDataRow(*other, 1, 6, "mended", 0) &&
                AddMemberRow(*other, 2, 2, "Also"));
    // The chain from 5 still ends with ESP_RECORD_NOT_FOUND, although row 6 is in the table by
    // now: failures are answered from the held rows too.
    EXPECT_EQ(readAll(), read);
    // Another class is read as ever, and so is the held one when its class
    // comes from the Class record buffer (cid 0).
    EXPECT_EQ(MemberNames(*db, 2, -1, -1), (std::vector<std::string>{"Also", "Other"}));
    ASSERT_TRUE(db->GetClassTable()->Seek(1, 0) && db->GetClassTable()->GetRecord());
    // The class id 0 is resolved to class 1 first, and the held rows answer: the chain is still
    // broken.
    EXPECT_EQ(WalkNames(*db, 0, 5), read.first[2]);

    // Released, the class is read again.
    db->ReleaseClassRows();
    // With the hold released the walk goes to the table, finds row 6 and reaches the end of the
    // chain.
    EXPECT_EQ(WalkNames(*db, 1, 5).names, (std::vector<std::string>{"broken", "mended"}));
    EXPECT_EQ(MemberNames(*db, 1, -1, -1), (std::vector<std::string>{"*", "*", "Added", "Apply", "Helper", "Zoom"}));
}

TEST_P(RepositoryContract, AHoldThatCannotReadTheRowsHoldsNothing)
{
    ASSERT_EQ(AddClassRow(*db, 1, "W"), 1);
    ASSERT_TRUE(
        AddDataRow(*db, 1, 1, "first", 2) && AddDataRow(*db, 1, 2, "second", 0) && AddMemberRow(*db, 1, 1, "F"));
    TFaultyDatabase faulty(*db);
    faulty.FailWith(ESP_DATABASE_ERROR);
    // The second read of a Data row fails while `failing` holds.
    bool failing = true;
    int reads = 0;
    faulty.SetHook([&](const std::string& table, const std::string& op) {
        if (table != "Data" || op != "GetRecord")
            return 1;
        // The counter goes up for each read of a Data row, whether it fails or not, so the number
        // checked at the end is the number of reads that reached the table.
        return ++reads == 2 && failing ? 0 : 1;
    });
    EXPECT_EQ(faulty.HoldClassRows(1), 0);
    EXPECT_EQ(faulty.Status(), ESP_DATABASE_ERROR);
    faulty.ClearError();
    // The walk reads the table, row by row.
    failing = false;
    reads = 0;
    EXPECT_EQ(WalkNames(faulty, 1, 1).names, (std::vector<std::string>{"first", "second"}));
    // Two reads for two rows prove that the walk went to the table. A hold that had kept the first
    // row, or both, would show fewer.
    EXPECT_EQ(reads, 2);
}

TEST_P(RepositoryContract, LoadClassTextsReadsEveryTextOfTheClassWhole)
{
    ASSERT_EQ(AddClassRow(*db, 1, "T"), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "U"), 1);
    // Texts of several chunks, an empty one and one without a line end;
    // class 2's rows are none of class 1's.
    const std::string big = std::string(8192, 'a') + "\n" + std::string(9000, 'b');
    ASSERT_TRUE(AddTextRow(*db, 1, 7, big) && AddTextRow(*db, 1, 2, "a\r\nb") && AddTextRow(*db, 1, 5, "") &&
                AddTextRow(*db, 1, 3, "two\nlines\n") && AddTextRow(*db, 2, 1, "other\n"));

    std::vector<TClassText> texts;
    ASSERT_EQ(db->LoadClassTexts(1, texts), 1) << db->Status();
    ASSERT_EQ(texts.size(), 4u);
    const std::vector<std::pair<ULONG32, std::string>> expected{{2, "a\r\nb"}, {3, "two\nlines\n"}, {5, ""}, {7, big}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].iid, expected[i].first);
        // Compared whole, so a carriage return, a last line end and the absence of one all have to
        // survive the loading.
        EXPECT_EQ(texts[i].text, expected[i].second) << texts[i].iid;
    }
    // No row stays locked: another user may edit one at once.
    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_TRUE(other->GetTextTable()->Seek(1, 2) && other->GetTextTable()->LockRecord());
    ASSERT_EQ(other->GetTextTable()->UnlockRecord(), 1);

    // The class in the Class record buffer (cid 0), and a class without texts.
    ASSERT_TRUE(db->GetClassTable()->Seek(2, 0) && db->GetClassTable()->GetRecord());
    ASSERT_EQ(db->LoadClassTexts(0, texts), 1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "other\n");
    ASSERT_EQ(db->LoadClassTexts(9, texts), 1);
    EXPECT_TRUE(texts.empty());
}

// Outside a transaction a write is there for the other handle as soon as it is made, without
// reopening or any call to refresh.
TEST_P(RepositoryContract, UsersSeeEachOthersWrites)
{
    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(AddClassRow(*db, 8, "Shared"), 1);
    ASSERT_EQ(AddTextRow(*db, 8, 1, "written by one\n"), 1);
    ASSERT_EQ(other->GetClassTable()->Seek(8, 0), 1);
    ASSERT_EQ(other->GetClassTable()->GetRecord(), 1);
    EXPECT_STREQ(other->GetClassRecord()->szName, "Shared");
    EXPECT_EQ(ReadTextRow(*other, 8, 1), "written by one\n");
    // Each handle has its own record buffers.
    EXPECT_NE(other->GetClassRecord(), db->GetClassRecord());
}

// ---------------------------------------------------------------------------
// Transactions

namespace {

// Rows of every kind, written through the repository's own operations.
void WriteEveryKind(TZorvaneDatabase& db, ULONG32 cid, const char* tag)
{
    ASSERT_EQ(AddClassRow(db, cid, tag), 1);
    ASSERT_EQ(AddDataRow(db, cid, 1, tag), 1);
    ASSERT_EQ(AddMemberRow(db, cid, 1, tag), 1);
    ASSERT_EQ(AddTextRow(db, cid, 1, std::string(tag) + " text\n"), 1);
}

// Changes rows of every kind that exist already: an update, a delete and a
// text written anew.
void ChangeEveryKind(TZorvaneDatabase& db, ULONG32 cid)
{
    TZorvaneDatabaseTable& classes = *db.GetClassTable();
    ASSERT_EQ(classes.Seek(cid, 0), 1);
    ASSERT_EQ(classes.GetRecord(), 1);
    db.GetClassRecord()->Modifier("changed");
    ASSERT_EQ(classes.UpdateRecord(), 1);
    ASSERT_EQ(db.GetDataTable()->Seek(cid, 1), 1);
    ASSERT_EQ(db.GetDataTable()->DeleteRecord(), 1);
    TZorvaneDatabaseTable& texts = *db.GetTextTable();
    ASSERT_EQ(texts.Seek(cid, 1), 1);
    ASSERT_EQ(texts.GetRecord(), 1);
    ASSERT_EQ(db.TxtAppendChunk("replaced\n"), 1);
    ASSERT_EQ(texts.UpdateRecord(), 1);
}

}  // namespace

TEST_P(RepositoryContract, RollbackPutsBackEveryTableAndCommitKeeps)
{
    WriteEveryKind(*db, 1, "before");
    // The dump takes in the rows of all tables, so one comparison shows whether a rollback forgot
    // a table.
    const std::string before = DumpRows(*db);

    ASSERT_EQ(db->BeginTrans(), 1) << db->Status();
    ChangeEveryKind(*db, 1);
    WriteEveryKind(*db, 2, "inside");
    // Makes sure the changes were there before the rollback; otherwise the comparison after it
    // would prove nothing.
    ASSERT_NE(DumpRows(*db), before);
    ASSERT_EQ(db->Rollback(), 1) << db->Status();
    EXPECT_EQ(DumpRows(*db), before);

    ASSERT_EQ(db->BeginTrans(), 1);
    // Repeats the same changes, which works only because the rollback has restored the deleted
    // Data row and released the rows.
    ChangeEveryKind(*db, 1);
    WriteEveryKind(*db, 2, "kept");
    const std::string after = DumpRows(*db);
    ASSERT_EQ(db->CommitTrans(), 1) << db->Status();
    EXPECT_EQ(DumpRows(*db), after);

    // Committed is lasting: another user sees it, and a rollback without a
    // transaction neither fails silently nor undoes anything.
    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(DumpRows(*other), after);
    EXPECT_EQ(ReadTextRow(*other, 1, 1), "replaced\n");
    // With no transaction open both calls fail and set an error, and the last dump shows that the
    // committed rows stay.
    EXPECT_EQ(db->Rollback(), 0);
    EXPECT_TRUE(db->Error());
    db->ClearError();
    EXPECT_EQ(db->CommitTrans(), 0);
    EXPECT_TRUE(db->Error());
    db->ClearError();
    EXPECT_EQ(DumpRows(*db), after);
}

TEST_P(RepositoryContract, TransactionsNest)
{
    ASSERT_EQ(db->BeginTrans(), 1);
    ASSERT_EQ(AddClassRow(*db, 1, "Outer"), 1);
    ASSERT_EQ(db->BeginTrans(), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "Inner"), 1);
    // Ends the second level only. Class 2 is gone, while class 1, written one level further out,
    // is still there and still not final.
    ASSERT_EQ(db->Rollback(), 1);  // the inner only
    EXPECT_EQ(db->GetClassTable()->Seek(2, 0), 0);
    db->GetClassTable()->ClearError();
    ASSERT_EQ(db->GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(db->BeginTrans(), 1);
    ASSERT_EQ(AddClassRow(*db, 3, "Inner kept"), 1);
    // The inner commit hands class 3 over to the outer transaction, and the second commit makes
    // both rows lasting. The third finds no level left and fails.
    ASSERT_EQ(db->CommitTrans(), 1);
    ASSERT_EQ(db->CommitTrans(), 1);
    EXPECT_EQ(db->CommitTrans(), 0);  // none left
    db->ClearError();
    EXPECT_EQ(db->GetClassTable()->Seek(1, 0), 1);
    EXPECT_EQ(db->GetClassTable()->Seek(3, 0), 1);
}

TEST_P(RepositoryContract, RowLocksOutliveARollback)
{
    ASSERT_EQ(AddClassRow(*db, 1, "Held"), 1);
    TZorvaneDatabaseTable& classes = *db->GetClassTable();
    ASSERT_EQ(classes.Seek(1, 0), 1);
    // The lock is taken before the transaction begins, so it is not part of what the rollback
    // takes back.
    ASSERT_EQ(classes.LockRecord(), 1);

    ASSERT_EQ(db->BeginTrans(), 1);
    ASSERT_EQ(AddDataRow(*db, 1, 1, "written"), 1);
    ASSERT_EQ(db->Rollback(), 1);
    // The rollback undoes rows and not locks. Code that edits a row across a failed transaction
    // may go on with the edit.
    EXPECT_TRUE(classes.IsLocked());

    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetClassTable()->Seek(1, 0), 1);
    EXPECT_EQ(other->GetClassTable()->LockRecord(), 0);
    EXPECT_EQ(other->GetClassTable()->Status(), ESP_LOCKING_VIOLATION);
    other->GetClassTable()->ClearError();
    EXPECT_EQ(other->GetDataTable()->Seek(1, 1), 0);  // nothing of the rollback shows
    other->GetDataTable()->ClearError();

    // The holder writes and releases the row as usual.
    ASSERT_EQ(classes.GetRecord(), 1);
    db->GetClassRecord()->Modifier("after");
    ASSERT_EQ(classes.UpdateRecord(), 1);
    // The other user's cursor is still on row 1 from its seek. The update above released the row,
    // so the same attempt that failed before succeeds now.
    EXPECT_EQ(other->GetClassTable()->LockRecord(), 1);
}

TEST_P(RepositoryContract, RowsReleasedInATransactionStayLockedUntilItEnds)
{
    ASSERT_EQ(AddClassRow(*db, 1, "Committed"), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "RolledBack"), 1);
    std::unique_ptr<TZorvaneDatabase> other = SecondUser();
    ASSERT_NE(other, nullptr);
    TZorvaneDatabaseTable& mine = *db->GetClassTable();
    TZorvaneDatabaseTable& theirs = *other->GetClassTable();
    // Tries the lock and leaves no trace: the error is cleared, and a lock that was obtained is
    // given back at once, or the probe itself would block the next step. UnlockRecord also
    // succeeds when nothing is held.
    auto theyCanLock = [&](ULONG32 cid) {
        EXPECT_EQ(theirs.Seek(cid, 0), 1);
        int locked = theirs.LockRecord();
        theirs.ClearError();
        theirs.UnlockRecord();
        return locked;
    };

    for (ULONG32 cid : {1u, 2u}) {
        SCOPED_TRACE(cid);
        ASSERT_EQ(mine.Seek(cid, 0), 1);
        ASSERT_EQ(mine.LockRecord(), 1);
        ASSERT_EQ(db->BeginTrans(), 1);
        ASSERT_EQ(mine.GetRecord(), 1);
        db->GetClassRecord()->Modifier("new");
        // Writing the row ends the edit and releases the lock, but the row
        // is not committed yet: another user must not take it meanwhile.
        ASSERT_EQ(mine.UpdateRecord(), 1);
        // From here the row is in between: the table no longer counts it as locked, yet for others
        // it stays closed until the outermost transaction ends.
        EXPECT_FALSE(mine.IsLocked());
        EXPECT_EQ(theyCanLock(cid), 0);
        // The holder's own handle takes it again.
        ASSERT_EQ(mine.Seek(cid, 0), 1);
        EXPECT_EQ(mine.LockRecord(), 1);
        ASSERT_EQ(mine.UnlockRecord(), 1);
        // An inner transaction's end is not the end.
        ASSERT_EQ(db->BeginTrans(), 1);
        ASSERT_EQ(db->CommitTrans(), 1);
        EXPECT_EQ(theyCanLock(cid), 0);
        // Class 1 is committed and class 2 rolled back. Either end has to free the row, which the
        // next line checks.
        ASSERT_EQ(cid == 1 ? db->CommitTrans() : db->Rollback(), 1);
        EXPECT_EQ(theyCanLock(cid), 1);
    }
    ASSERT_EQ(theirs.Seek(1, 0), 1);
    ASSERT_EQ(theirs.GetRecord(), 1);
    EXPECT_STREQ(other->GetClassRecord()->szModifier, "new");
    ASSERT_EQ(theirs.Seek(2, 0), 1);
    ASSERT_EQ(theirs.GetRecord(), 1);
    // The change to row 2 went back with the rollback, while that to row 1, checked above, was
    // kept.
    EXPECT_STREQ(other->GetClassRecord()->szModifier, "");
}

TEST_P(RepositoryContract, FindClassIdsByNameInClassIdOrder)
{
    ASSERT_EQ(AddClassRow(*db, 7, "Twice"), 1);
    ASSERT_EQ(AddClassRow(*db, 3, "Once"), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "Twice"), 1);
    ASSERT_EQ(AddClassRow(*db, 5, "twice"), 1);  // names compare exactly
    // Starts with an id in the vector, to show that the result replaces what is there and is not
    // added to it.
    std::vector<ULONG32> ids{99};
    ASSERT_EQ(db->FindClassIdsByName("Twice", ids), 1);
    EXPECT_EQ(ids, (std::vector<ULONG32>{2, 7}));
    // A name that nobody has is not an error: the call succeeds with an empty list, so a caller
    // must look at the list and not at the answer.
    ASSERT_EQ(db->FindClassIdsByName("Missing", ids), 1);
    EXPECT_TRUE(ids.empty());
}

TEST_P(RepositoryContract, CloseRollsBackAnOpenTransaction)
{
    ASSERT_EQ(AddClassRow(*db, 1, "Kept"), 1);
    ASSERT_EQ(db->BeginTrans(), 1);
    ASSERT_EQ(AddClassRow(*db, 2, "Dropped"), 1);
    ASSERT_EQ(AddTextRow(*db, 1, 1, "dropped"), 1);
    // There is no commit before this. The close has to drop the uncommitted class and text, and
    // the row locks with them.
    ASSERT_EQ(db->ForceClose(), 1);

    ASSERT_EQ(db->Open(0, 0, nullptr), 1);
    EXPECT_EQ(db->GetClassTable()->Seek(1, 0), 1);
    EXPECT_EQ(db->GetClassTable()->Seek(2, 0), 0);
    db->GetClassTable()->ClearError();
    EXPECT_EQ(db->GetTextTable()->Seek(1, 1), 0);
    db->GetTextTable()->ClearError();
    // The new session begins without a transaction; the level from before the close is not carried
    // over.
    EXPECT_EQ(db->CommitTrans(), 0);  // nothing left open
    db->ClearError();
}

// ---------------------------------------------------------------------------
// A class row locked and read by its key

TEST_P(RepositoryContract, LoadClassLockedLocksAndReadsTheRow)
{
    std::unique_ptr<TZorvaneDatabase> other = TwoClassesAndASecondUser();
    ASSERT_NE(other, nullptr);
    TZorvaneDatabaseTable& mine = *db->GetClassTable();
    TZorvaneDatabaseTable& theirs = *other->GetClassTable();

    // The row read is the row as it is now, another user's write included.
    ASSERT_EQ(theirs.Seek(2, 0), 1);
    ASSERT_EQ(theirs.GetRecord(), 1);
    other->GetClassRecord()->Modifier("theirs");
    ASSERT_EQ(theirs.UpdateRecord(), 1);
    // The class is locked before it is read, so what is in the buffer cannot be changed by others
    // until it is released. The other user's write, made just before, has to be in it.
    ASSERT_EQ(db->LoadClassLocked(2), 1) << db->Status();
    EXPECT_EQ(db->GetClassRecord()->cid, 2u);
    EXPECT_STREQ(db->GetClassRecord()->szModifier, "theirs");
    EXPECT_TRUE(mine.IsLocked());
    EXPECT_EQ(mine.GetClassId(), 2u);

    // Held against the other user until released by the table.
    ASSERT_EQ(theirs.Seek(2, 0), 1);
    EXPECT_EQ(theirs.LockRecord(), 0);
    EXPECT_EQ(theirs.Status(), ESP_LOCKING_VIOLATION);
    theirs.ClearError();
    ASSERT_EQ(mine.UnlockRecord(), 1);
    EXPECT_FALSE(mine.IsLocked());
    // The same cursor position and the same call as before the release: only the lock of `db`
    // stood in the way.
    ASSERT_EQ(theirs.LockRecord(), 1);
    ASSERT_EQ(theirs.UnlockRecord(), 1);

    // Loading another class lets go of the row held before.
    ASSERT_EQ(db->LoadClassLocked(1), 1);
    // One class at a time: the lock moves from class 1 to class 2 without a release in between.
    ASSERT_EQ(db->LoadClassLocked(2), 1);
    EXPECT_STREQ(db->GetClassRecord()->szModifier, "theirs");
    ASSERT_EQ(theirs.Seek(1, 0), 1);
    EXPECT_EQ(theirs.LockRecord(), 1);
    ASSERT_EQ(theirs.UnlockRecord(), 1);
    ASSERT_EQ(mine.UnlockRecord(), 1);
}

// A class loaded with its lock: every field of its row comes as stored,
// each number and text in its own place, an empty text empty.
TEST_P(RepositoryContract, LoadClassLockedReadsEveryFieldOfTheClassRow)
{
    TClassRecord& record = *db->GetClassRecord();
    record.SetDefaults(7, "Fields", "owner");
    // The pointers lead into the handle's own record buffer, so the same list fills the fields now
    // and reads them back after the load.
    const std::vector<std::pair<char*, std::size_t>> texts{{record.szModifier, sizeof record.szModifier},
        {record.szSourceFile, sizeof record.szSourceFile}, {record.szHeaderFile, sizeof record.szHeaderFile},
        {record.szCreator, sizeof record.szCreator}, {record.szOwner, sizeof record.szOwner},
        {record.szLockOwner, sizeof record.szLockOwner}};
    for (std::size_t i = 0; i < texts.size(); ++i)
        std::snprintf(texts[i].first, texts[i].second, "text %zu", i);
    record.szKeywords[0] = '\0';
    ULONG32* numbers[] = {&record.iidDescription, &record.iidHistory, &record.iidBaseList,
        &record.iidHeaderIncludesList, &record.iidSourceIncludesList, &record.iidMemberDataList,
        &record.iidGlobalDataList, &record.iidFriendList, &record.iidAccessSpecList, &record.iidTemplateParmList,
        &record.iidCustomH0, &record.iidCustomH1, &record.iidCustomH2, &record.iidCustomH3, &record.iidCustomS0,
        &record.iidCustomS1, &record.iidCustomPrivate, &record.iidCustomProtected, &record.iidCustomPublic,
        &record.iidSampleCode, &record.iidNextMember, &record.iidNextData, &record.iidNextText, &record.dwFlags};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        *numbers[i] = static_cast<ULONG32>(1000 + 17 * i);
    record.tsCreateTime = 123456;
    record.tsModifyTime = 654321;
    // The copy is made before the buffer is cleared and stays as the value to compare with. After
    // Clear, whatever the buffer holds must have come from the table.
    const TClassRecord stored = record;
    ASSERT_EQ(db->GetClassTable()->AddRecord(), 1) << db->GetClassTable()->Status();
    record.Clear();

    ASSERT_EQ(db->LoadClassLocked(7), 1) << db->Status();
    const auto offset = [&record](const void* field) {
        return static_cast<const char*>(field) - reinterpret_cast<const char*>(&record);
    };
    // Finds the same field in another record: the distance of the field from the start of `record`
    // is added to the start of `r`. This works only for pointers into `record`, as those in the
    // two lists are.
    const auto in = [&offset](const TClassRecord& r, const void* field) {
        return reinterpret_cast<const char*>(&r) + offset(field);
    };
    EXPECT_EQ(record.cid, 7u);
    EXPECT_STREQ(record.szName, stored.szName);
    EXPECT_STREQ(record.szBuildTag, stored.szBuildTag);
    EXPECT_STREQ(record.szKeywords, "");
    for (const auto& [text, size] : texts)
        EXPECT_STREQ(text, in(stored, text)) << "at offset " << offset(text);
    for (ULONG32* number : numbers)
        EXPECT_EQ(*number, *reinterpret_cast<const ULONG32*>(in(stored, number))) << "at offset " << offset(number);
    EXPECT_EQ(record.tsCreateTime, stored.tsCreateTime);
    EXPECT_EQ(record.tsModifyTime, stored.tsModifyTime);
    ASSERT_EQ(db->GetClassTable()->UnlockRecord(), 1);
}

// A class loaded with its lock: each of its lists loads whole and in
// item-id order, whichever order the rows were stored in, and loads the
// same a second time while the lock is held.
TEST_P(RepositoryContract, UnderTheLockEachListLoadsInItemOrderAndLoadsAgain)
{
    ASSERT_TRUE(AddClassRow(*db, 1, "Held") && AddClassRow(*db, 2, "Other"));
    // The item ids are added as 8, 3 and 5 and must come back as 3, 5 and 8. Class 2 gets rows of
    // its own, which must stay out of every list.
    ASSERT_TRUE(AddDataRow(*db, 1, 8, "d8") && AddDataRow(*db, 1, 3, "d3", 8) && AddDataRow(*db, 2, 1, "o1") &&
                AddDataRow(*db, 1, 5, "d5"));
    ASSERT_TRUE(AddMemberRow(*db, 1, 6, "m6") && AddMemberRow(*db, 1, 2, "m2") && AddMemberRow(*db, 1, 4, "m4", 1));
    ASSERT_TRUE(AddTextRow(*db, 1, 9, "t9\n") && AddTextRow(*db, 1, 1, "t1") && AddTextRow(*db, 2, 2, "o2"));
    // A row stored again (the server may move it) stays in its place.
    TZorvaneDatabaseTable& data = *db->GetDataTable();
    ASSERT_TRUE(data.Seek(1, 3) && data.GetRecord());
    db->GetDataRecord()->LineComment("again");
    ASSERT_EQ(data.UpdateRecord(), 1) << data.Status();

    ASSERT_EQ(db->LoadClassLocked(1), 1) << db->Status();
    // The second pass must give the same as the first: loading a list may not use it up while the
    // class stays locked.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first load" : "second load");
        std::vector<TDataRecord> rows;
        ASSERT_EQ(db->LoadClassData(1, rows), 1) << db->Status();
        std::vector<std::pair<ULONG32, std::string>> read;
        // Name and line comment are joined by a slash, so one comparison shows that "again" is in
        // row 3 and in no other.
        for (const TDataRecord& row : rows)
            read.push_back({row.iid, std::string(row.szName) + "/" + row.szLineComment});
        EXPECT_EQ(read, (std::vector<std::pair<ULONG32, std::string>>{{3, "d3/again"}, {5, "d5/"}, {8, "d8/"}}));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].iidNext, 8u);

        std::vector<TMemberRecord> members;
        ASSERT_EQ(db->LoadClassMemberRows(1, members), 1) << db->Status();
        read.clear();
        for (const TMemberRecord& row : members)
            read.push_back({row.iid, row.szName});
        EXPECT_EQ(read, (std::vector<std::pair<ULONG32, std::string>>{{2, "m2"}, {4, "m4"}, {6, "m6"}}));
        ASSERT_EQ(members.size(), 3u);
        EXPECT_TRUE(members[1].Global());

        std::vector<TClassText> texts;
        ASSERT_EQ(db->LoadClassTexts(1, texts), 1) << db->Status();
        read.clear();
        for (const TClassText& text : texts)
            read.push_back({text.iid, text.text});
        EXPECT_EQ(read, (std::vector<std::pair<ULONG32, std::string>>{{1, "t1"}, {9, "t9\n"}}));
    }
    // Loading the lists, twice each, has not moved the Class table, so the class is still locked.
    EXPECT_TRUE(db->GetClassTable()->IsLocked());
    ASSERT_EQ(db->GetClassTable()->UnlockRecord(), 1);
}

TEST_P(RepositoryContract, LoadClassLockedLeavesNoLockAfterAFailure)
{
    std::unique_ptr<TZorvaneDatabase> other = SecondUserHoldingClassOne();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(AddClassRow(*db, 2, "Two"), 1);
    TZorvaneDatabaseTable& mine = *db->GetClassTable();
    TZorvaneDatabaseTable& theirs = *other->GetClassTable();
    int waits, clock;
    CountLockWaits(waits, clock);

    // Held by another user: refused at once, without waiting.
    EXPECT_EQ(db->LoadClassLocked(1), 0);
    EXPECT_EQ(db->Status(), ESP_LOCKING_VIOLATION);
    EXPECT_EQ(waits, 0);
    EXPECT_FALSE(mine.IsLocked());
    db->ClearError();
    ASSERT_EQ(theirs.UnlockRecord(), 1);
    ASSERT_EQ(db->LoadClassLocked(1), 1);
    ASSERT_EQ(mine.UnlockRecord(), 1);

    // The read under the lock fails: the lock goes, the failure stays.
    {
        // The wrapper works on the tables of `db`, so a lock it left behind would show on `mine`
        // and would stop the other user.
        TFaultyDatabase faulty(*db);
        faulty.FailWith(ESP_DATABASE_ERROR);
        faulty.SetHook(
            [](const std::string& table, const std::string& op) { return !(table == "Class" && op == "GetRecord"); });
        EXPECT_EQ(faulty.LoadClassLocked(1), 0);
        EXPECT_EQ(faulty.Status(), ESP_DATABASE_ERROR);
        EXPECT_FALSE(mine.IsLocked());
        ASSERT_EQ(theirs.Seek(1, 0), 1);
        EXPECT_EQ(theirs.LockRecord(), 1);
        ASSERT_EQ(theirs.UnlockRecord(), 1);
    }

    // Never there, and gone since another user deleted it.
    ASSERT_EQ(theirs.Seek(2, 0), 1);
    ASSERT_EQ(theirs.DeleteRecord(), 1);
    // Class 9 was never stored, and class 2 was there until the other user deleted it just now.
    // Both have to look the same to the caller.
    for (ULONG32 cid : {9u, 2u}) {
        SCOPED_TRACE(cid);
        EXPECT_EQ(db->LoadClassLocked(cid), 0);
        EXPECT_EQ(db->Status(), ESP_RECORD_NOT_FOUND);
        EXPECT_FALSE(mine.IsLocked());
        db->ClearError();
        // No lock is left on the key: the other user adds the row and
        // locks it.
        ASSERT_EQ(AddClassRow(*other, cid, "Again"), 1);
        ASSERT_EQ(theirs.Seek(cid, 0), 1);
        EXPECT_EQ(theirs.LockRecord(), 1);
        ASSERT_EQ(theirs.UnlockRecord(), 1);
    }
    EXPECT_EQ(waits, 0);
}

// ---------------------------------------------------------------------------
// The export's class loop, as another user sees it

namespace {

// An export that runs `whileTreating` with each class's id before it writes
// the class.
class TWatchedExport : public TExportEngine {
public:
    using TExportEngine::TExportEngine;
    std::function<void(ULONG32 cid)> whileTreating;

protected:
    // The class is loaded when this is called, so its id can be read from the record. The callback
    // runs first, while the class is treated and nothing of it has been written by this call.
    int ProcessClass() override
    {
        if (whileTreating)
            whileTreating(ClassRecord().cid);
        return TExportEngine::ProcessClass();
    }
};

// The scripted dialog that runs `whileShown` as each failure is shown.
class TWatchedDialog : public TScriptedDialog {
public:
    using TScriptedDialog::TScriptedDialog;
    int ErrorMsg(ESP& status) override
    {
        // Runs before the scripted answer is given, so the callback sees the locks as they are
        // while the user would be reading the message.
        if (whileShown)
            whileShown();
        return TScriptedDialog::ErrorMsg(status);
    }
    std::function<void()> whileShown;
};

// The classes of `cids` that `watcher` cannot lock now; a lock it gets it
// lets go of at once.
std::vector<ULONG32> LockedForOthers(TZorvaneDatabase& watcher, const std::vector<ULONG32>& cids)
{
    std::vector<ULONG32> locked;
    TZorvaneDatabaseTable& table = *watcher.GetClassTable();
    for (ULONG32 cid : cids) {
        EXPECT_EQ(table.Seek(cid, 0), 1) << cid;
        if (table.LockRecord()) {
            // Given back at once, so that probing does not itself stand in the way of the export.
            EXPECT_EQ(table.UnlockRecord(), 1);
            continue;
        }
        EXPECT_EQ(table.Status(), ESP_LOCKING_VIOLATION) << cid;
        table.ClearError();
        locked.push_back(cid);
    }
    return locked;
}

// `cids` without the classes of `without`.
std::vector<ULONG32> Except(std::vector<ULONG32> cids, const std::vector<ULONG32>& without)
{
    std::erase_if(cids, [&](ULONG32 cid) { return std::find(without.begin(), without.end(), cid) != without.end(); });
    return cids;
}

// The entries of an export of the classes `cids`, in that order.
void FillList(TClassRefList& list, const std::vector<ULONG32>& cids)
{
    for (ULONG32 cid : cids)
        list.Add(("+C" + std::to_string(cid) + "@" + std::to_string(cid)).c_str());
}

// The classes in a DX text, in its order.
std::vector<ULONG32> ExportedClasses(const std::string& text)
{
    // Finds each class by its head line and reads the number after the C; stoul stops at the quote
    // that follows. It relies on the names that FillList uses.
    std::vector<ULONG32> cids;
    const std::string head = "+Class:\"C";
    for (auto at = text.find(head); at != std::string::npos; at = text.find(head, at + 1))
        cids.push_back(static_cast<ULONG32>(std::stoul(text.substr(at + head.size()))));
    return cids;
}

}  // namespace

// While the export treats a class, another user finds that class locked and
// every class free but it, the three after it in the list (a repository may
// take those ahead) and the three before it (their releases may still be on
// their way to the server); a class another user holds ends the run there
// with the waits and the status of a class row held, no class of the
// export's locked during the waits; when the run returns, every class is
// free.
TEST_P(RepositoryContract, AnExportHoldsNoClassButTheOneItTreatsAndItsNeighbours)
{
    // The ids are in no order, so an engine that went through the table by key and not through the
    // list would fail the comparison of the classes treated.
    const std::vector<ULONG32> order{5, 1, 8, 6, 10, 2, 9, 4, 7, 3};
    for (ULONG32 cid : order) {
        const std::string name = "C" + std::to_string(cid);
        ASSERT_TRUE(AddClassRow(*db, cid, name.c_str()) && AddMemberRow(*db, cid, 1, ("Of" + name).c_str()));
    }
    std::unique_ptr<TZorvaneDatabase> watcher = SecondUser();
    std::unique_ptr<TZorvaneDatabase> holder = SecondUser();
    ASSERT_TRUE(watcher && holder);
    int waits, clock;
    CountLockWaits(waits, clock, [&] {
        // Waiting for the class another user holds: the one before it is let go.
        EXPECT_EQ(LockedForOthers(*watcher, Except(order, {4})), std::vector<ULONG32>{});
    });
    struct Case {
        const char* what;
        const char* file;
        ULONG32 held;  // 0: none
        int answer;
        std::vector<ULONG32> treated;
        std::vector<ULONG32> written;  // a run that fails writes no file
    };
    const Case cases[] = {
        {"every class free", "all.dx", 0, 1, order, order},
        {"class 4 held by another user", "held.dx", 4, 0, {5, 1, 8, 6, 10, 2, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.held != 0) {
            ASSERT_TRUE(holder->GetClassTable()->Seek(c.held, 0) && holder->GetClassTable()->LockRecord());
        }
        TClassRefList list;
        FillList(list, order);
        TExportOptions options;
        const std::string file = sys.At(c.file);
        options.OutputFile = file.c_str();
        options.Overwrite = Yes;
        TWatchedExport engine(db.get(), &options, nullptr, 0);
        std::vector<ULONG32> treated;
        engine.whileTreating = [&](ULONG32 cid) {
            const std::size_t at = treated.size();
            treated.push_back(cid);
            constexpr std::size_t kNear = 3;
            std::vector<ULONG32> neighbours{c.held};
            // The window is cut off at both ends of the list. At place 5, class 2, it covers the
            // places 2 to 8, so the classes 5, 1 and 3 have to be free. With no class held, the 0
            // put in first matches none.
            for (std::size_t i = at > kNear ? at - kNear : 0; i <= at + kNear && i < order.size(); ++i)
                neighbours.push_back(order[i]);
            EXPECT_EQ(LockedForOthers(*watcher, Except(order, neighbours)), std::vector<ULONG32>{}) << cid;
            // The class being treated has to be locked, which the check above leaves out since it
            // is one of its own neighbours.
            EXPECT_EQ(LockedForOthers(*watcher, {cid}), std::vector<ULONG32>{cid});
        };
        waits = clock = 0;
        EXPECT_EQ(engine.Run(&list), c.answer);
        EXPECT_EQ(treated, c.treated);
        EXPECT_EQ(ExportedClasses(ReadText(file)), c.written);
        if (c.held != 0) {
            EXPECT_EQ(engine.Status(), ESP_LOCKING_VIOLATION);
            EXPECT_EQ(waits, 5);
            // The failed run must not disturb the other user's lock, which is still held until the
            // next line.
            EXPECT_EQ(LockedForOthers(*watcher, {c.held}), std::vector<ULONG32>{c.held});
            ASSERT_EQ(holder->GetClassTable()->UnlockRecord(), 1);
        } else {
            EXPECT_EQ(waits, 0);
        }
        // Every class at once, the moment the run returns.
        EXPECT_EQ(LockedForOthers(*watcher, order), std::vector<ULONG32>{});
    }
}

// A class that fails while the export treats it is shown to the user with no
// class of the export's locked (the next one is not held meanwhile), and the
// run goes on with the classes after it.
TEST_P(RepositoryContract, AnExportShowsAFailedClassWithNoClassOfItsLocked)
{
    const std::vector<ULONG32> order{1, 2, 3, 4};
    for (ULONG32 cid : order)
        ASSERT_EQ(AddClassRow(*db, cid, ("C" + std::to_string(cid)).c_str()), 1);
    // Class 2's description names a text that is not there.
    TZorvaneDatabaseTable& classes = *db->GetClassTable();
    ASSERT_TRUE(classes.Seek(2, 0) && classes.GetRecord());
    // No text row 99 is stored for class 2, so the export fails when it comes to the description,
    // with the class loaded and locked.
    db->GetClassRecord()->iidDescription = 99;
    ASSERT_EQ(classes.UpdateRecord(), 1);
    std::unique_ptr<TZorvaneDatabase> watcher = SecondUser();
    ASSERT_NE(watcher, nullptr);
    TProfile* profile = sys.System().GetUserProfile(0);
    // With the error level "Continue" the run goes on after a failure has been shown, which the
    // classes 3 and 4 in the file depend on.
    ASSERT_TRUE(profile && profile->WriteString(TESPOptions::Section * 500 + TESPOptions::KeyErrorLevel, "Continue"));
    TWatchedDialog dialog(&sys.System());
    int shown = 0;
    dialog.whileShown = [&] {
        ++shown;
        // Class 2 has failed and class 3 comes next; neither may be locked while the message is
        // up, since a user can leave it standing for any time.
        EXPECT_EQ(LockedForOthers(*watcher, order), std::vector<ULONG32>{});
    };
    TESPDialog* previous = sys.System().SetESPDialog(&dialog);

    TClassRefList list;
    FillList(list, order);
    TExportOptions options;
    const std::string file = sys.At("all.dx");
    options.OutputFile = file.c_str();
    options.Overwrite = Yes;
    TExportEngine engine(db.get(), &options, nullptr, 0);
    EXPECT_EQ(engine.Run(&list), 1);
    // The system holds a pointer to the local dialog, so the one from before is put back while the
    // local one still exists.
    sys.System().SetESPDialog(previous);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Last().status, ESP_RECORD_NOT_FOUND);
    // The run counts as a success although class 2 is absent, and nothing of the failed class is
    // left in the text.
    EXPECT_EQ(ExportedClasses(ReadText(file)), (std::vector<ULONG32>{1, 3, 4}));
    EXPECT_EQ(LockedForOthers(*watcher, order), std::vector<ULONG32>{});
}

// Classes named for a read ahead are loaded as they are when loaded: a class
// this handle wrote after naming it is loaded as written, and classes named
// but not loaded next are let go of, whatever the loads take instead.
TEST_P(RepositoryContract, ClassesNamedAheadAreLoadedAsTheyAreWhenLoaded)
{
    const std::vector<ULONG32> all{1, 2, 3};
    for (ULONG32 cid : all)
        ASSERT_EQ(AddClassRow(*db, cid, ("C" + std::to_string(cid)).c_str()), 1);
    std::unique_ptr<TZorvaneDatabase> watcher = SecondUser();
    ASSERT_NE(watcher, nullptr);
    TZorvaneDatabaseTable& classes = *db->GetClassTable();

    // Names the classes that are likely to be loaded next. This is a hint and not a load: the
    // record buffer is used for other things in between.
    db->ReadAheadClasses({2, 3});
    ASSERT_TRUE(classes.Seek(2, 0) && classes.GetRecord());
    db->GetClassRecord()->iidDescription = 77;
    // Written after the class was named. A row that was read ahead is out of date from here on,
    // and the load below must bring 77.
    ASSERT_EQ(classes.UpdateRecord(), 1);
    ASSERT_EQ(db->LoadClassLocked(2), 1);
    EXPECT_EQ(db->GetClassRecord()->cid, 2u);
    EXPECT_EQ(db->GetClassRecord()->iidDescription, 77u);
    ASSERT_EQ(db->ReleaseLoadedClass(), 1);

    // Named 1 and 3, loaded 2, then 1 with nothing named: 3 is let go of.
    db->ReadAheadClasses({1, 3});
    // Class 2 was not named, so this load cannot be served from what was read ahead and has to
    // give the class asked for.
    ASSERT_EQ(db->LoadClassLocked(2), 1);
    EXPECT_EQ(db->GetClassRecord()->cid, 2u);
    ASSERT_EQ(db->ReleaseLoadedClass(), 1);
    ASSERT_EQ(db->LoadClassLocked(1), 1);
    EXPECT_EQ(db->GetClassRecord()->cid, 1u);
    EXPECT_STREQ(db->GetClassRecord()->szName, "C1");
    // Only the class loaded last is locked. Class 3 was named and never loaded, and a lock taken
    // ahead for it would show here.
    EXPECT_EQ(LockedForOthers(*watcher, all), std::vector<ULONG32>{1});
    ASSERT_EQ(db->ReleaseLoadedClass(), 1);
    // Comes before the last check, so that nothing begun by reading ahead or by releasing is still
    // under way when the watcher tries the locks.
    db->SettleReadAhead();
    EXPECT_EQ(LockedForOthers(*watcher, all), std::vector<ULONG32>{});
}
