#include "daorepo/daodatabase.h"

#include <algorithm>

#include "daorepo/repokind.h"
#include "kernel/dbalias.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "platform/dao/daoerror.h"

namespace {

// The locale of a new database file, as the design gives it.
const char kLocale[] = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// The index by which a class is found by its name. It is no column and no
// part of the schema's tables; a file without it (made by an earlier
// version) gets it when it is opened for writing.
const char kClassNameIndex[] = "ClassName";

void EnsureClassNameIndex(CdbDatabase& db)
{
    db.EnsureLookupIndex("Class", kClassNameIndex, "szName");
}

}  // namespace

TZorvaneDaoDatabase::TZorvaneDaoDatabase(TSystem* system, const char* defaultUser)
    : TZorvaneDatabase(system), engine(false, true, nullptr, defaultUser, nullptr, dbUseJet),
      workspace(engine.GetWorkspace(0)), classTable(new TZorvaneDaoClassTable(this)),
      dataTable(new TZorvaneDaoDataTable(this)), memberTable(new TZorvaneDaoMemberTable(this)),
      textTable(new TZorvaneDaoTextTable(this))
{}

TZorvaneDaoDatabase::~TZorvaneDaoDatabase()
{
    ForceClose();
    delete classTable;
    delete dataTable;
    delete memberTable;
    delete textTable;
}

int TZorvaneDaoDatabase::AttachToAlias(TDbAlias& alias)
{
    if (IsOpen())
        return Fail(ESP_PRECONDITION_FAILURE);
    return GetNameFromAlias(alias, name);
}

const char* TZorvaneDaoDatabase::GetName() const
{
    return name;
}

int TZorvaneDaoDatabase::Exists()
{
    if (IsOpen())
        return 1;
    TPathname path(name);
    return path.Exists();
}

int TZorvaneDaoDatabase::IsOpen() const
{
    return openCount != 0;
}

int TZorvaneDaoDatabase::Create()
{
    ClearError();
    if (Exists())
        return Fail(ESP_OUTPUT_EXISTS, name);
    // The repository is made under a temporary name beside its file and
    // takes the file's name only once its tables are committed: a creation
    // that is killed half-way leaves nothing under the name (only its
    // temporary file), never a file without the tables.
    std::string temp;
    if (!Attempt([&] { db = workspace.CreateDatabaseAside(name, kLocale, temp); }))
        return 0;
    CreateStepDone(CreateStep::FileMade);
    // The four tables come in one transaction.
    Attempt([&] { db.BeginTrans(); });
    TZorvaneDaoTable* tables[] = {classTable, dataTable, memberTable, textTable};
    for (TZorvaneDaoTable* table : tables) {
        if (Error())
            break;
        if (!table->Create(db))
            TheFailure(*table);
    }
    AttemptAfter([&] { EnsureClassNameIndex(db); });
    if (!Error())
        CreateStepDone(CreateStep::TablesMade);
    AttemptAfter([&] {
        if (Error())
            db.Rollback();
        else
            db.CommitTrans();
    });
    AttemptAfter([&] { db.Close(); });
    db = CdbDatabase();
    if (!Error()) {
        CreateStepDone(CreateStep::SchemaCommitted);
        PublishNew(temp);
    }
    if (!Error()) {
        CreateStepDone(CreateStep::InPlace);
        return 1;
    }
    // The half-made file goes; when it cannot, that is the failure to report.
    ESP first;
    first.TheFailure(*this);
    if (!Attempt([&] { workspace.DeleteDatabase(temp.c_str()); }))
        return 0;
    return TheFailure(first);
}

void TZorvaneDaoDatabase::RemoveLeftovers()
{
    if (name.Len() > 0)
        workspace.RemoveAbandoned(name);
}

int TZorvaneDaoDatabase::RemoveEmpty()
{
    return !IsOpen() && name.Len() > 0 && workspace.RemoveEmpty(name) ? 1 : 0;
}

void TZorvaneDaoDatabase::PublishNew(const std::string& temp)
{
    try {
        workspace.PublishDatabase(temp.c_str(), name);
    } catch (const CdbException& e) {
        // Another user made the repository meanwhile: as when it was there
        // before.
        if (e.Code() == DAOERR_DATABASE_EXISTS)
            Fail(ESP_OUTPUT_EXISTS, name);
        else
            TheException(e);
    }
}

void TZorvaneDaoDatabase::CreateStepDone(CreateStep step)
{
    if (createHook)
        createHook(step);
}

void TZorvaneDaoDatabase::CloseTables(int last)
{
    TZorvaneDaoTable* tables[] = {classTable, dataTable, memberTable, textTable};
    for (int i = last; i >= 0; --i) {
        if (!tables[i]->Close() && !Error())
            TheFailure(*tables[i]);
        tables[i]->ClearError();
    }
}

int TZorvaneDaoDatabase::Open(int exclusive, int readOnly, const char* connect)
{
    if (openCount > 0) {
        ++openCount;
        return 1;
    }
    if (!Attempt([&] { db = workspace.OpenDatabase(name, exclusive != 0, readOnly != 0, connect); })) {
        db = CdbDatabase();
        return 0;
    }
    if (!CheckSchema()) {
        db.Close();
        db = CdbDatabase();
        return 0;
    }
    TZorvaneDaoTable* tables[] = {classTable, dataTable, memberTable, textTable};
    for (int i = 0; i < 4; ++i) {
        if (!tables[i]->Open(db)) {
            TheFailure(*tables[i]);
            CloseTables(i - 1);
            // Closed as well, so that a failed open holds no file.
            db.Close();
            db = CdbDatabase();
            return 0;
        }
    }
    if (!readOnly) {
        // Without the index a look-up by name scans the table instead: a file
        // that cannot take it (another writer, a read-only medium) is used
        // as it is.
        try {
            EnsureClassNameIndex(db);
        } catch (const CdbException&) {}
    }
    openCount = 1;
    return 1;
}

int TZorvaneDaoDatabase::CheckSchema()
{
    std::vector<std::string> present;
    if (!Attempt([&] { present = db.GetTableNames(); }))
        return 0;
    const TZorvaneDaoTable* tables[] = {classTable, dataTable, memberTable, textTable};
    for (const TZorvaneDaoTable* table : tables) {
        const std::string wanted = table->GetTableName();
        if (std::find(present.begin(), present.end(), wanted) == present.end())
            return TheException(CdbException(DAOERR_NO_SUCH_TABLE,
                "'" + std::string(name) + "' is not a repository: could not find the table '" + wanted + "'."));
    }
    return 1;
}

int TZorvaneDaoDatabase::FindClassIdsByName(const char* name, std::vector<ULONG32>& ids)
{
    ids.clear();
    return Attempt([&] {
        for (std::uint32_t key : db.FindKeys("Class", "cid", "szName", name ? name : ""))
            ids.push_back(key);
    });
}

void TZorvaneDaoDatabase::NoteNewClass(ULONG32 cid)
{
    if (dataTable->InTransaction())
        dataTable->KnowNoRowsOf(cid);
}

int TZorvaneDaoDatabase::LoadClassLocked(ULONG32 cid)
{
    return classTable->LoadLocked(cid, 0) ? 1 : TheFailure(*classTable);
}

int TZorvaneDaoDatabase::LoadClassData(ULONG32 cid, std::vector<TDataRecord>& rows)
{
    if (cid == 0)
        cid = GetClassRecord()->cid;
    return dataTable->LoadClass(cid, rows) ? 1 : TheFailure(*dataTable);
}

int TZorvaneDaoDatabase::LoadClassMemberRows(ULONG32 cid, std::vector<TMemberRecord>& rows)
{
    if (cid == 0)
        cid = GetClassRecord()->cid;
    return memberTable->LoadClass(cid, rows) ? 1 : TheFailure(*memberTable);
}

int TZorvaneDaoDatabase::LoadClassTexts(ULONG32 cid, std::vector<TClassText>& texts)
{
    if (cid == 0)
        cid = GetClassRecord()->cid;
    return textTable->LoadClass(cid, texts) ? 1 : TheFailure(*textTable);
}

int TZorvaneDaoDatabase::CountLockedClasses(LONG32& count)
{
    count = 0;
    if (!Exists())
        return 1;
    if (!Open(0, 0, nullptr))
        return 0;
    int done = Attempt([&] { count = db.CountRowsHeldByOthers("Class", "cid"); });
    Close();
    return done;
}

int TZorvaneDaoDatabase::SharedWithOthers()
{
    if (!IsOpen())
        return 1;
    int shared = 1;
    Attempt([&] { shared = db.SharedWithOthers() ? 1 : 0; });
    return shared;
}

int TZorvaneDaoDatabase::Close()
{
    ClearError();
    if (openCount == 0)
        return 1;
    if (--openCount > 0)
        return 1;
    textTable->TxtClose();
    textTable->ClearError();
    CloseTables(3);
    AttemptAfter([&] { db.Close(); });
    db = CdbDatabase();
    return Error() ? 0 : 1;
}

int TZorvaneDaoDatabase::ForceClose()
{
    if (openCount > 1)
        openCount = 1;
    return Close();
}

int TZorvaneDaoDatabase::Delete()
{
    if (!Close())
        return 0;
    return Attempt([&] { workspace.DeleteDatabase(name); });
}

int TZorvaneDaoDatabase::Copy(TDbAlias& other)
{
    // To a server: row by row (daorepo/repokind.h).
    if (other.NamesServer())
        return ZrvnCopyRepository(*this, other);
    String target;
    if (!GetNameFromAlias(other, target))
        return 0;
    return Attempt([&] { workspace.CopyDatabase(name, target); });
}

TClassRecord* TZorvaneDaoDatabase::GetClassRecord()
{
    return classTable->GetClassRecord();
}

TZorvaneDatabaseTable* TZorvaneDaoDatabase::GetClassTable()
{
    return classTable;
}

TDataRecord* TZorvaneDaoDatabase::GetDataRecord()
{
    return dataTable->GetDataRecord();
}

TZorvaneDatabaseTable* TZorvaneDaoDatabase::GetDataTable()
{
    return dataTable;
}

TMemberRecord* TZorvaneDaoDatabase::GetMemberRecord()
{
    return memberTable->GetMemberRecord();
}

TZorvaneDatabaseTable* TZorvaneDaoDatabase::GetMemberTable()
{
    return memberTable;
}

TTextRecord* TZorvaneDaoDatabase::GetTextRecord()
{
    return textTable->GetTextRecord();
}

TZorvaneDatabaseTable* TZorvaneDaoDatabase::GetTextTable()
{
    return textTable;
}

int TZorvaneDaoDatabase::Idle()
{
    return Attempt([&] { engine.Idle(dbFreeLocks); });
}

int TZorvaneDaoDatabase::TxtOpen(LONG32 chunkSize)
{
    return textTable->TxtOpen(chunkSize) ? 1 : TheFailure(*textTable);
}

int TZorvaneDaoDatabase::TxtClose()
{
    return textTable->TxtClose() ? 1 : TheFailure(*textTable);
}

int TZorvaneDaoDatabase::TxtLoadChunk(LONG32 index)
{
    return textTable->TxtLoadChunk(index) ? 1 : TheFailure(*textTable);
}

int TZorvaneDaoDatabase::TxtGetLine(char* buffer, unsigned size)
{
    return textTable->TxtGetLine(buffer, size) ? 1 : TheFailure(*textTable);
}

int TZorvaneDaoDatabase::TxtAppendChunk(const char* text)
{
    return textTable->TxtAppendChunk(text) ? 1 : TheFailure(*textTable);
}

int TZorvaneDaoDatabase::TxtAddStream(std::istream& in)
{
    return textTable->TxtAddStream(in) ? 1 : TheFailure(*textTable);
}

LONG32 TZorvaneDaoDatabase::TxtGetChunkCount()
{
    return textTable->TxtGetChunkCount();
}

const char* TZorvaneDaoDatabase::TxtGetChunkPtr()
{
    return textTable->TxtGetChunkPtr();
}

LONG32 TZorvaneDaoDatabase::TxtGetChunkSize()
{
    return textTable->TxtGetChunkSize();
}

int TZorvaneDaoDatabase::BeginRead()
{
    return IsOpen() ? Attempt([&] { db.BeginRead(); }) : 1;
}

void TZorvaneDaoDatabase::EndRead()
{
    // Ending a read cannot lose anything: a failure only leaves the
    // snapshot to the next transaction, which ends it.
    if (IsOpen() && !Attempt([&] { db.EndRead(); }))
        ClearError();
}

// A Data row held back (TZorvaneDaoTable::HoldsBackAdds) and a Class row
// held back locked (HoldsBackLockedAdds) belong to the innermost
// transaction: they are written before a transaction begins or is
// committed, and dropped with the transaction rolled back.
int TZorvaneDaoDatabase::WriteHeldRows()
{
    for (TZorvaneDaoTable* table :
        {static_cast<TZorvaneDaoTable*>(dataTable), static_cast<TZorvaneDaoTable*>(classTable)}) {
        if (table->BeforeTransactionChange())
            continue;
        // The failure is the database's: the table's status is cleared.
        TheFailure(*table);
        table->ClearError();
        return 0;
    }
    return 1;
}

int TZorvaneDaoDatabase::BeginTrans()
{
    // Outside the outermost transaction others may have added classes.
    if (!classTable->InTransaction())
        classTable->ForgetLastKey();
    return WriteHeldRows() && Attempt([&] { db.BeginTrans(); });
}

int TZorvaneDaoDatabase::CommitTrans()
{
    if (!WriteHeldRows() || !Attempt([&] { db.CommitTrans(); }))
        return 0;
    if (!classTable->InTransaction())
        classTable->ForgetLastKey();
    return 1;
}

int TZorvaneDaoDatabase::Rollback()
{
    dataTable->DropHeldRow();
    classTable->DropHeldRow();
    return Attempt([&] { db.Rollback(); });
}
