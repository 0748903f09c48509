// The repository on SQLite: `TZorvaneDaoDatabase`, the implementation of the
// model's abstract repository that the suite links as libZrvnDao.so.
//
// It binds a database alias to one SQLite file, "<database folder>/<file>",
// the file named by the system profile's item 8 ("DatabaseFile"), by default
// "Zorvane.db"; creates, opens, closes, copies and deletes that file; owns
// the four tables (daorepo/daotable.h, daorepo/textitems.h); and offers the
// text-item operations. The list loaders and the function counts are the
// abstract repository's own, over these tables.
//
// - Detached (no name) -> attached (`AttachToAlias`, refused with 100 while
//   open) -> open (`Open`, nesting; `Close` undoes one, `ForceClose` all).
// - `Create` makes the file with its four empty tables and leaves it closed;
//   it never replaces a file (1022), and a failure leaves no file behind.
//   The file is made under a temporary name in its folder and takes its name
//   once its tables are committed, so that a creation killed half-way leaves
//   no file under the name.
// - `Open` opens an existing file and never makes one; a file without the
//   tables is refused as "not a repository" with its path (1033, "[DBERR=
//   3078]"), and left as it was; a failure leaves the database and every
//   table closed.
// - `Copy` copies a consistent snapshot, also while the file is open here or
//   written by another process; `Delete` closes the database and removes
//   the file with its side files, and fails (1033) while any handle of any
//   process still has it open, this one included when it was opened twice.
// - Storing a class is one transaction (`BeginTrans` .. `CommitTrans`); the
//   last `Close` rolls back a transaction left open.
// - Failures are the tables' (2300, 2301, 2303, 1033) and the kernel's
//   (paths), taken over into the database's status.
//
// Only the user-interface thread of the owning program calls in.
#pragma once

#include <functional>
#include <string>

#include "daorepo/daoobject.h"
#include "daorepo/daotable.h"
#include "daorepo/textitems.h"
#include "kernel/string.h"
#include "model/database.h"
#include "platform/dao/dbengine.h"

class TDbAlias;
class TSystem;

class TZorvaneDaoDatabase : public TZorvaneDatabase, public TZorvaneDaoObject {
public:
    TZorvaneDaoDatabase(TSystem* system, const char* defaultUser = nullptr);
    TZorvaneDaoDatabase(const TZorvaneDaoDatabase&) = delete;
    TZorvaneDaoDatabase& operator=(const TZorvaneDaoDatabase&) = delete;
    ~TZorvaneDaoDatabase() override;

    // Fails with the path's status when the file's path cannot be formed
    // (the name is then empty).
    int AttachToAlias(TDbAlias& alias) override;
    int Close() override;
    // The steps of `Create`, in order.
    enum class CreateStep { FileMade, TablesMade, SchemaCommitted, InPlace };
    // Called after each step of `Create`: a test stops (or kills) a creation
    // between them.
    void SetCreateHook(std::function<void(CreateStep)> hook) { createHook = std::move(hook); }
    int Copy(TDbAlias& other) override;
    int Create() override;
    int Delete() override;
    int Exists() override;
    int ForceClose() override;
    TClassRecord* GetClassRecord() override;
    TZorvaneDatabaseTable* GetClassTable() override;
    TDataRecord* GetDataRecord() override;
    TZorvaneDatabaseTable* GetDataTable() override;
    TMemberRecord* GetMemberRecord() override;
    TZorvaneDatabaseTable* GetMemberTable() override;
    const char* GetName() const override;
    TTextRecord* GetTextRecord() override;
    TZorvaneDatabaseTable* GetTextTable() override;
    int Idle() override;
    // The temporary files of creations and copies beside the file that died
    // half-way, with their side files, unless a handle holds them.
    void RemoveLeftovers() override;
    // The file, with its side files, when it holds no table and no handle of
    // any process has it open.
    int RemoveEmpty() override;
    // By the Class table's index on the name.
    int FindClassIdsByName(const char* name, std::vector<ULONG32>& ids) override;
    // The row locked, then read once under the lock: a read snapshot begun
    // before, with no read in it yet, takes the state the row has under it.
    int LoadClassLocked(ULONG32 cid) override;
    // In one statement over the Data table.
    int LoadClassData(ULONG32 cid, std::vector<TDataRecord>& rows) override;
    // In one statement over the Member table.
    int LoadClassMemberRows(ULONG32 cid, std::vector<TMemberRecord>& rows) override;
    // In one statement over the Text table.
    int LoadClassTexts(ULONG32 cid, std::vector<TClassText>& texts) override;
    // Whether another handle has the file open (its mark in the lock file).
    int SharedWithOthers() override;
    // The Data table adds the class's first rows without looking up the ids
    // it uses.
    void NoteNewClass(ULONG32 cid) override;
    // By the lock bytes of the Class rows in the lock file.
    int CountLockedClasses(LONG32& count) override;
    int BeginRead() override;
    void EndRead() override;
    int IsOpen() const override;
    int Open(int exclusive, int readOnly, const char* connect) override;
    int TxtAppendChunk(const char* text) override;
    // In one write of the new row.
    int TxtAddStream(std::istream& in) override;
    int TxtClose() override;
    LONG32 TxtGetChunkCount() override;
    const char* TxtGetChunkPtr() override;
    LONG32 TxtGetChunkSize() override;
    int TxtGetLine(char* buffer, unsigned size) override;
    int TxtLoadChunk(LONG32 index) override;
    int TxtOpen(LONG32 chunkSize) override;
    // SQLite transactions of the open database: the outermost takes the
    // database's write lock at once (waiting a while for another writer),
    // inner ones are savepoints. 1033 when the database is not open.
    int BeginTrans() override;
    int CommitTrans() override;
    int Rollback() override;

private:
    void CreateStepDone(CreateStep step);
    // Gives the new repository `temp` the file's name; 1022 when a file has
    // it.
    void PublishNew(const std::string& temp);
    // Refuses a file without the tables of a repository, naming it.
    int CheckSchema();
    // Closes the tables from `last` down to the first, in reverse order.
    void CloseTables(int last);
    // Writes a Data row held back in the current transaction.
    int WriteHeldRows();

    String name;
    int openCount = 0;
    std::function<void(CreateStep)> createHook;
    CdbDBEngine engine;
    CdbWorkspace& workspace;
    CdbDatabase db;
    TZorvaneDaoClassTable* classTable;
    TZorvaneDaoDataTable* dataTable;
    TZorvaneDaoMemberTable* memberTable;
    TZorvaneDaoTextTable* textTable;
};
