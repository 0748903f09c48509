/*
 * Stands between a caller and another repository and asks a hook before an operation goes through.
 * The database object and its four table wrappers share that hook and the failure status: a table
 * operation asks the database through Allow() and then calls the wrapped table. A refusal is
 * recorded in the object the caller used, and a failure of the wrapped object is taken over into
 * it. The record buffers belong to the wrapped repository, so a caller fills them there and runs
 * the operation here.
 */
#include "support/model/faulty_repository.h"

#include "kernel/status.h"

class TFaultyTable : public TZorvaneDatabaseTable {
public:
    TFaultyTable(TFaultyDatabase* database, TZorvaneDatabaseTable* inner)
        : TZorvaneDatabaseTable(database), faulty(database), inner(inner)
    {}

    int AddRecord() override
    {
        return Pass("AddRecord", [&] { return inner->AddRecord(); });
    }
    int DeleteRecord() override
    {
        return Pass("DeleteRecord", [&] { return inner->DeleteRecord(); });
    }
    // Plain queries such as this one, IsBof(), IsEof() and IsLocked() skip the hook, so a test
    // cannot fail them and a counting hook does not see them.
    ULONG32 GetClassId() const override { return inner->GetClassId(); }
    ULONG32 GetItemId() const override { return inner->GetItemId(); }
    int GetRecord() override
    {
        return Pass("GetRecord", [&] { return inner->GetRecord(); });
    }
    const char* GetTableName() const override { return inner->GetTableName(); }
    int IsBof() override { return inner->IsBof(); }
    int IsEof() override { return inner->IsEof(); }
    int IsLocked() const override { return inner->IsLocked(); }
    int LockRecord() override
    {
        return Pass("LockRecord", [&] { return inner->LockRecord(); });
    }
    int MoveFirst() override
    {
        return Pass("MoveFirst", [&] { return inner->MoveFirst(); });
    }
    int MoveLast() override
    {
        return Pass("MoveLast", [&] { return inner->MoveLast(); });
    }
    int MoveNext() override
    {
        return Pass("MoveNext", [&] { return inner->MoveNext(); });
    }
    int MovePrevious() override
    {
        return Pass("MovePrevious", [&] { return inner->MovePrevious(); });
    }
    int Seek(ULONG32 cid, ULONG32 iid) override
    {
        return Pass("Seek", [&] { return inner->Seek(cid, iid); });
    }
    int UnlockRecord() override
    {
        return Pass("UnlockRecord", [&] { return inner->UnlockRecord(); });
    }
    int UpdateRecord() override
    {
        return Pass("UpdateRecord", [&] { return inner->UpdateRecord(); });
    }

private:
    // The name given here is the text a hook compares, so it has to stay equal to the method's
    // name.
    template <class F> int Pass(const char* operation, F call)
    {
        if (!faulty->Allow(*this, inner->GetTableName(), operation))
            return 0;
        // Callers read the status from this wrapper, so the inner table's failure is taken over; a
        // nonzero answer becomes 1.
        return call() ? 1 : TheFailure(*inner);
    }

    TFaultyDatabase* faulty;
    TZorvaneDatabaseTable* inner;
};

// The inner tables are fetched once, here, so the inner repository must outlive this object and
// keep the same table objects.
TFaultyDatabase::TFaultyDatabase(TZorvaneDatabase& inner)
    : TZorvaneDatabase(inner.GetSystem()), inner(inner), failStatus(ESP_DATABASE_ERROR),
      classTable(std::make_unique<TFaultyTable>(this, inner.GetClassTable())),
      dataTable(std::make_unique<TFaultyTable>(this, inner.GetDataTable())),
      memberTable(std::make_unique<TFaultyTable>(this, inner.GetMemberTable())),
      textTable(std::make_unique<TFaultyTable>(this, inner.GetTextTable()))
{}

// Defined here, where TFaultyTable is complete; the header only declares it, and the unique
// pointers need the full type to delete it.
TFaultyDatabase::~TFaultyDatabase() = default;

// Without a hook the call goes through. With the hook shown in the header, the first two adds on
// Data reach the inner table; the third ends here with status 1033 and adds nothing.
int TFaultyDatabase::Allow(ESP& esp, const char* table, const char* operation)
{
    if (!hook || hook(table, operation))
        return 1;
    return esp.Fail(failStatus, operation, table);
}

// Serves the database's own operations under the name "Database". The text calls, such as
// TxtOpen(), come under it too and not under "Text".
template <class F> int TFaultyDatabase::Pass(const char* operation, F call)
{
    if (!Allow(*this, "Database", operation))
        return 0;
    return call() ? 1 : TheFailure(inner);
}

TZorvaneDatabaseTable* TFaultyDatabase::GetClassTable()
{
    return classTable.get();
}

TZorvaneDatabaseTable* TFaultyDatabase::GetDataTable()
{
    return dataTable.get();
}

TZorvaneDatabaseTable* TFaultyDatabase::GetMemberTable()
{
    return memberTable.get();
}

TZorvaneDatabaseTable* TFaultyDatabase::GetTextTable()
{
    return textTable.get();
}

int TFaultyDatabase::AttachToAlias(TDbAlias& alias)
{
    return Pass("AttachToAlias", [&] { return inner.AttachToAlias(alias); });
}

int TFaultyDatabase::Close()
{
    return Pass("Close", [&] { return inner.Close(); });
}

int TFaultyDatabase::Copy(TDbAlias& alias)
{
    return Pass("Copy", [&] { return inner.Copy(alias); });
}

int TFaultyDatabase::Create()
{
    return Pass("Create", [&] { return inner.Create(); });
}

int TFaultyDatabase::Delete()
{
    return Pass("Delete", [&] { return inner.Delete(); });
}

// Not hooked: the answer is the inner repository's own.
int TFaultyDatabase::Exists()
{
    return inner.Exists();
}

int TFaultyDatabase::ForceClose()
{
    return Pass("ForceClose", [&] { return inner.ForceClose(); });
}

int TFaultyDatabase::Idle()
{
    return Pass("Idle", [&] { return inner.Idle(); });
}

int TFaultyDatabase::Open(int exclusive, int readOnly, const char* connect)
{
    return Pass("Open", [&] { return inner.Open(exclusive, readOnly, connect); });
}

int TFaultyDatabase::TxtAppendChunk(const char* text)
{
    return Pass("TxtAppendChunk", [&] { return inner.TxtAppendChunk(text); });
}

int TFaultyDatabase::TxtClose()
{
    return Pass("TxtClose", [&] { return inner.TxtClose(); });
}

int TFaultyDatabase::TxtGetLine(char* buffer, unsigned size)
{
    return Pass("TxtGetLine", [&] { return inner.TxtGetLine(buffer, size); });
}

int TFaultyDatabase::TxtLoadChunk(LONG32 index)
{
    return Pass("TxtLoadChunk", [&] { return inner.TxtLoadChunk(index); });
}

int TFaultyDatabase::TxtOpen(LONG32 chunkSize)
{
    return Pass("TxtOpen", [&] { return inner.TxtOpen(chunkSize); });
}

int TFaultyDatabase::BeginTrans()
{
    return Pass("BeginTrans", [&] { return inner.BeginTrans(); });
}

int TFaultyDatabase::CommitTrans()
{
    return Pass("CommitTrans", [&] { return inner.CommitTrans(); });
}

// A refused rollback does not reach the inner repository, so its transaction stays open.
int TFaultyDatabase::Rollback()
{
    return Pass("Rollback", [&] { return inner.Rollback(); });
}
