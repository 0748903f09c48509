// An in-memory repository for tests: a complete implementation of the
// abstract repository (model/database.h) that keeps its four tables in the
// process's memory instead of a database file.
//
// A repository is named by a path, as a file-backed one is: `AttachToAlias`
// (or `AttachToName`) binds a `TMemoryDatabase` to that name, `Create` makes
// the empty store under it and `Delete` forgets it. Every handle attached to
// the same name shares the one store, so a second `TMemoryDatabase` on the
// same name is another user of the repository: it sees what the first one
// wrote, and the two handles' row locks conflict (2303). A handle that is
// closed for good or destroyed releases its locks.
//
// Each handle has its own record buffers, cursors and text state. The
// options of `Open` (exclusive, read-only, connect text) are accepted and
// have no effect. Not thread-safe: tests use it from one thread.
#pragma once

#include <memory>
#include <string>

#include "model/classrecord.h"
#include "model/database.h"
#include "model/itemrecords.h"

class TRepositoryFactory;
struct TMemoryStore;
template <class R> class TMemoryTable;
class TMemoryTextTable;

class TMemoryDatabase : public TZorvaneDatabase {
public:
    explicit TMemoryDatabase(TSystem* system);
    ~TMemoryDatabase() override;

    // Binds the handle to a repository name without an alias; 100 while open.
    int AttachToName(const char* name);

    int AttachToAlias(TDbAlias& alias) override;
    int Close() override;
    int Copy(TDbAlias& alias) override;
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
    const char* GetName() const override { return name.c_str(); }
    TTextRecord* GetTextRecord() override;
    TZorvaneDatabaseTable* GetTextTable() override;
    int IsOpen() const override { return openCount > 0; }
    int Open(int exclusive, int readOnly, const char* connect) override;
    int TxtAppendChunk(const char* text) override;
    int TxtClose() override;
    LONG32 TxtGetChunkCount() override;
    const char* TxtGetChunkPtr() override;
    LONG32 TxtGetChunkSize() override;
    int TxtGetLine(char* buffer, unsigned size) override;
    int TxtLoadChunk(LONG32 index) override;
    int TxtOpen(LONG32 chunkSize) override;
    // Transactions by snapshot of the four tables; while one is open, other
    // handles' writes fail (1033).
    int BeginTrans() override;
    int CommitTrans() override;
    int Rollback() override;

    // The store of the open repository; null while closed.
    TMemoryStore* Store() const { return store.get(); }

private:
    // Releases every lock and text of the handle's tables.
    void ReleaseTables();
    // The outermost transaction ended: other handles may write again, and
    // the rows released inside it are released.
    void EndTransactions();

    std::string name;
    int openCount = 0;
    std::shared_ptr<TMemoryStore> store;
    std::unique_ptr<TMemoryTable<TClassRecord>> classTable;
    std::unique_ptr<TMemoryTable<TDataRecord>> dataTable;
    std::unique_ptr<TMemoryTable<TMemberRecord>> memberTable;
    std::unique_ptr<TMemoryTextTable> textTable;
};

// The factory of the in-memory repository, named "Memory", for the tests run
// over every repository (support/model/repository_contract.h).
TRepositoryFactory* MemoryRepositoryFactory();
