// A repository that passes every call to another one and lets a test fail
// chosen calls or act before them: for tests of what a caller leaves behind
// when the repository fails in the middle of its work, and of what another
// user does between two of its calls.
//
// `TFaultyDatabase` wraps an open repository of any kind (it owns nothing):
// its tables wrap the other's tables, its record buffers are the other's.
// Before each table or database operation it asks the hook with the table's
// name ("Class", "Data", "Member", "Text", or "Database" for the database's
// own operations) and the operation's name ("AddRecord", "UpdateRecord",
// "TxtAppendChunk", ...). A hook answering 0 makes the call fail with the
// status set by `FailWith` (default 1033) without passing it on.
//
//     TFaultyDatabase faulty(db);
//     int adds = 0;
//     faulty.SetHook([&](const std::string& table, const std::string& op) {
//         return !(table == "Data" && op == "AddRecord" && ++adds == 3);
//     });
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/database.h"

class TFaultyTable;

class TFaultyDatabase : public TZorvaneDatabase {
public:
    using THook = std::function<int(const std::string& table, const std::string& operation)>;

    explicit TFaultyDatabase(TZorvaneDatabase& inner);
    ~TFaultyDatabase() override;

    void SetHook(THook hook) { this->hook = std::move(hook); }
    void FailWith(int status) { failStatus = status; }
    TZorvaneDatabase& Inner() const { return inner; }

    // 1 to pass the call on; else records the failure in `esp` and answers 0.
    int Allow(ESP& esp, const char* table, const char* operation);

    int AttachToAlias(TDbAlias& alias) override;
    int Close() override;
    int Copy(TDbAlias& alias) override;
    int Create() override;
    int Delete() override;
    int Exists() override;
    int ForceClose() override;
    TClassRecord* GetClassRecord() override { return inner.GetClassRecord(); }
    TZorvaneDatabaseTable* GetClassTable() override;
    TDataRecord* GetDataRecord() override { return inner.GetDataRecord(); }
    TZorvaneDatabaseTable* GetDataTable() override;
    TMemberRecord* GetMemberRecord() override { return inner.GetMemberRecord(); }
    TZorvaneDatabaseTable* GetMemberTable() override;
    const char* GetName() const override { return inner.GetName(); }
    TTextRecord* GetTextRecord() override { return inner.GetTextRecord(); }
    TZorvaneDatabaseTable* GetTextTable() override;
    int Idle() override;
    int IsOpen() const override { return inner.IsOpen(); }
    int Open(int exclusive, int readOnly, const char* connect) override;
    int TxtAppendChunk(const char* text) override;
    int TxtClose() override;
    LONG32 TxtGetChunkCount() override { return inner.TxtGetChunkCount(); }
    const char* TxtGetChunkPtr() override { return inner.TxtGetChunkPtr(); }
    LONG32 TxtGetChunkSize() override { return inner.TxtGetChunkSize(); }
    int TxtGetLine(char* buffer, unsigned size) override;
    int TxtLoadChunk(LONG32 index) override;
    int TxtOpen(LONG32 chunkSize) override;
    int BeginTrans() override;
    int CommitTrans() override;
    int Rollback() override;

private:
    // Passes a database operation on, taking its failure over.
    template <class F> int Pass(const char* operation, F call);

    TZorvaneDatabase& inner;
    THook hook;
    int failStatus;
    std::unique_ptr<TFaultyTable> classTable, dataTable, memberTable, textTable;
};
