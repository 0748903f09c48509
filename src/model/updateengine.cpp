// The class level of the update engine: finding, creating, replacing,
// updating, deleting and storing the class row, the class-level settings,
// the class reference list, the end of the stream and the class store's
// transaction. Member functions, data items and lists are in
// updateitems.cpp, text items in updatetexts.cpp.
#include "model/updateengine.h"

#include <cstring>

#include "kernel/ascii.h"
#include "kernel/clock.h"
#include "kernel/fileident.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/database.h"
#include "model/quickdoc.h"

namespace {

// The tries of a class row lock: six over about five seconds.
constexpr int kLockRetries = 5;
// The most classes and the longest time one batch of stores holds (its
// class rows stay locked until it ends).
constexpr int kBatchClasses = 500;
constexpr std::chrono::milliseconds kBatchTime{500};
// How often an open batch looks for another handle on the file: asking
// costs a call into the system, and another user's write waits for the
// batch no longer than this for it.
constexpr std::chrono::milliseconds kOthersAskedEvery{2};
// The id a name is checked with for a class yet to be created: a new class
// gets an id of one or more digits, and which digits does not change how a
// class reference reads the name.
constexpr ULONG32 kAnyNewClassId = 1;
// The width of the creator and owner fields.
constexpr int kUserSize = 40;
// How often `Class` looks a class up before it gives up: a class that
// another user makes after a look-up is found in the next round, so a second
// round is rare and a third needs another user to delete and make it again
// in between.
constexpr int kLookUpRounds = 8;

}  // namespace

TUpdateEngine::TUpdateEngine(TZorvaneDatabase* database)
{
    SetDatabase(database);
}

TUpdateEngine::~TUpdateEngine()
{
    if (GetState() != StateIdle && GetDatabase() != nullptr)
        AbandonClass();
    // The classes of the batch were each stored whole and told so.
    if (GetDatabase() != nullptr)
        CommitBatch();
}

// ---------------------------------------------------------------------------
// Actions and the class store

void TUpdateEngine::UpdateCurrentAction()
{
    switch (nClassAction) {
    case EXIST_REPLACE:
        nCurrentAction = nItemAction == EXIST_REPLACE ? EXIST_REPLACE : EXIST_IGNORE;
        break;
    case EXIST_UPDATE:
        nCurrentAction = nItemAction;
        break;
    default:
        nCurrentAction = EXIST_IGNORE;
        break;
    }
}

int TUpdateEngine::BeginBatchIfAlone()
{
    const auto now = std::chrono::steady_clock::now();
    if (bBatchOpen) {
        bool due = nBatchClasses >= kBatchClasses || now - batchStart >= kBatchTime;
        if (!due && now - othersAsked >= kOthersAskedEvery) {
            othersAsked = now;
            due = Database().SharedWithOthers();
        }
        if (!due)
            return 1;
        if (!CommitBatch())
            return 0;
    }
    if (!bBatching || Database().SharedWithOthers())
        return 1;
    if (!Database().BeginTrans())
        return TheFailure(Database());
    bBatchOpen = 1;
    ++nBatchNumber;
    nBatchClasses = 0;
    batchStart = othersAsked = now;
    return 1;
}

int TUpdateEngine::CommitBatch()
{
    if (!bBatchOpen || bStoreOpen)
        return 1;
    bBatchOpen = 0;
    if (Database().CommitTrans())
        return 1;
    ESP failure;
    failure.TheFailure(Database());
    if (!Database().Rollback())
        Database().ClearError();
    return TheFailure(failure);
}

void TUpdateEngine::BeforeQuestion()
{
    CommitBatch();
}

int TUpdateEngine::LockClassRowWait()
{
    TZorvaneDatabaseTable& table = ClassTable();
    if (table.IsLocked() || table.LockRecord())
        return 1;
    if (table.Status() != ESP_LOCKING_VIOLATION)
        return 0;
    if (bBatchOpen && !CommitBatch())
        return 0;
    table.ClearError();
    return table.LockRecordWait(kLockRetries);
}

int TUpdateEngine::BeginClassStore(int forNewClass)
{
    if (bStoreOpen)
        return 1;
    if (!BeginBatchIfAlone())
        return 0;
    // A class about to be made inside the open batch has nothing stored
    // before it: deleting what it wrote undoes it (`UndoNewClass`), so it
    // needs no nested transaction, whose journal would copy every page the
    // class changes.
    if (forNewClass && bBatchOpen) {
        bStoreOpen = bStoreUndoneByDeleting = 1;
        madeClassId = 0;
        return 1;
    }
    if (!Database().BeginTrans())
        return TheFailure(Database());
    bStoreOpen = 1;
    return 1;
}

int TUpdateEngine::CommitClassStore()
{
    if (!bStoreOpen)
        return 1;
    if (!bStoreUndoneByDeleting && !Database().CommitTrans()) {
        TheFailure(Database());
        RollbackClassStore();
        return 0;
    }
    bStoreOpen = bStoreUndoneByDeleting = 0;
    madeClassId = 0;
    bRefListSaved = 0;
    savedRefList.clear();
    if (bBatchOpen)
        ++nBatchClasses;
    return 1;
}

void TUpdateEngine::RollbackClassStore()
{
    ForgetDataRows();
    if (bStoreOpen && bStoreUndoneByDeleting) {
        bStoreOpen = bStoreUndoneByDeleting = 0;
        const ULONG32 made = madeClassId;
        madeClassId = 0;
        if (made != 0 && UndoNewClass(made)) {
            // The batch ends with the classes before it, as they were told
            // stored. A repository that gave the whole transaction up after
            // a failure (a full disk) fails the commit and is rolled back,
            // so that no class after it is written outside a transaction.
            // The class's own failure stays the one reported.
            ESP own;
            if (Error())
                own.TheFailure(*this);
            if (!CommitBatch() && own.Error())
                TheFailure(own);
        } else if (made != 0) {
            // What is left of the class would be committed with the batch:
            // the batch goes with it.
            bBatchOpen = 0;
            if (!Database().Rollback())
                Database().ClearError();
            Database().ClearError();
        }
    }
    if (bStoreOpen) {
        // The engine's own failure is the one to report; a failed rollback
        // leaves the repository's transaction to its last close.
        if (!Database().Rollback() && !Error())
            TheFailure(Database());
        Database().ClearError();
        bStoreOpen = 0;
    }
    if (bRefListSaved && pClassRefList != nullptr) {
        pClassRefList->Flush(TArgv::DeleteIfOwner);
        for (const std::string& entry : savedRefList)
            pClassRefList->Add(entry.c_str());
    }
    bRefListSaved = 0;
    savedRefList.clear();
}

int TUpdateEngine::UndoNewClass(ULONG32 cid)
{
    // The record names the class for what follows its failure.
    const TClassRecord kept = ClassRecord();
    int undone = 1;
    for (TZorvaneDatabaseTable* table : {&DataTable(), &MemberTable(), &TextTable()}) {
        int ok = table->Seek(cid, 0);
        while (ok && !table->IsEof()) {
            ok = table->GetRecord();
            if (!ok || table->GetClassId() != cid)
                break;
            ok = table->DeleteRecord();
        }
        if (!ok && table->Status() != ESP_RECORD_NOT_FOUND && table->Status() != ESP_END_OF_TABLE) {
            // The class's own failure stays the one reported.
            if (!Error())
                TheFailure(*table);
            undone = 0;
        }
        table->ClearError();
    }
    // Its row, once written.
    TZorvaneDatabaseTable& classes = ClassTable();
    if (classes.Seek(cid, 0) ? !classes.DeleteRecord() : classes.Status() != ESP_RECORD_NOT_FOUND) {
        if (!Error())
            TheFailure(classes);
        undone = 0;
    }
    classes.ClearError();
    ClassRecord() = kept;
    return undone;
}

void TUpdateEngine::ReleaseClassRow()
{
    ClassTable().UnlockRecord();
    ClassTable().ClearError();
}

int TUpdateEngine::AbandonClass()
{
    RollbackClassStore();
    ReleaseClassRow();
    fileList.Flush(TArgv::DeleteIfOwner);
    SetState(StateIdle);
    return 0;
}

void TUpdateEngine::DropOpenClass()
{
    // A derived engine that enters a class while the last one is still open
    // has given that one up: what it wrote is not stored with this one. Its
    // row was released when this class's row was loaded.
    if (GetState() != StateIdle) {
        RollbackClassStore();
        SetState(StateIdle);
    }
}

int TUpdateEngine::GetCurrentUser(char* buffer)
{
    if (bBatching && !runUser.empty()) {
        std::memcpy(buffer, runUser.c_str(), runUser.size() + 1);
        return 1;
    }
    TSystem& system = System();
    if (!system.LoadUsernameSubSystem())
        return TheFailure(system);
    TUsernameSubSystem* names = system.GetUsernameSubSystem(0);
    if (!names->GetCurrentUser(buffer) || !names->NormalizeUser(buffer))
        return TheFailure(*names);
    if (bBatching)
        runUser = buffer;
    return 1;
}

// ---------------------------------------------------------------------------
// Opening a class

int TUpdateEngine::Class(ULONG32 classId, EXISTACTION exist, NOEXISTACTION noExist, const char* name)
{
    if (!TAbsUpdateEngine::Class(classId, exist, noExist, name))
        return 0;
    fileList.Flush(TArgv::DeleteIfOwner);
    bOverwriteWarning = bOverwriteWarningRequested;
    if (classId == 0)
        return ProcessNewClass(0, nullptr, noExist);

    // Another class of the name given is looked for before any row is
    // locked (a look-up by name may read the class table through its cursor).
    ULONG32 namesake = 0;
    if (name != nullptr && *name != '\0' && !FindNamesake(name, classId, namesake))
        return 0;
    for (int round = 0; round < kLookUpRounds; ++round) {
        int found = 0;
        const unsigned lookedUpIn = OpenBatch();
        if (!FindClassById(classId, found))
            return 0;
        if (found)
            return TakeClassById(name, namesake, exist);
        if (noExist != NOEXIST_CREATE)
            return ProcessNewClass(classId, nullptr, noExist);
        if (!ClaimNewClass(classId, nullptr, lookedUpIn, found))
            return 0;
        if (!found)
            return ProcessNewClass(classId, nullptr, noExist);
    }
    String diagnostic;
    diagnostic << classId;
    return Fail(ESP_LOCKING_VIOLATION, diagnostic);
}

int TUpdateEngine::FindClassById(ULONG32 classId, int& found)
{
    found = 0;
    TZorvaneDatabaseTable& table = ClassTable();
    if (!table.Seek(classId, 0)) {
        if (table.Status() != ESP_RECORD_NOT_FOUND) {
            TheFailure(table);
            ReleaseClassRow();
            return 0;
        }
        table.ClearError();
        return 1;
    }
    if (!LockClassRowWait() || !table.GetRecord()) {
        TheFailure(table);
        ReleaseClassRow();
        return 0;
    }
    found = 1;
    return 1;
}

int TUpdateEngine::FindNamesake(const char* name, ULONG32 classId, ULONG32& namesake)
{
    namesake = 0;
    TClassRecord given;
    given.QualifiedName(name);
    std::vector<ULONG32> ids;
    if (!Database().FindClassIdsByName(given.szName, ids))
        return TheFailure(Database());
    for (ULONG32 id : ids)
        if (id != classId && namesake == 0)
            namesake = id;
    return 1;
}

int TUpdateEngine::TakeClassById(const char* name, ULONG32 namesake, EXISTACTION exist)
{
    // The name is compared as it would be stored, so that a name longer than
    // the field does not look like another class's.
    if (name != nullptr && *name != '\0') {
        TClassRecord given;
        given.QualifiedName(name);
        if (std::strcmp(given.szName, ClassRecord().szName) != 0) {
            String diagnostic = ClassRecord().QualifiedName();
            diagnostic << "<-" << name;
            // A rename to that name would give two classes one name.
            if (namesake != 0)
                diagnostic << ", also the name of class " << namesake;
            if (!Warn(ESP_DX_NAME_MISMATCH, diagnostic)) {
                ReleaseClassRow();
                return 0;
            }
        }
    }
    return ProcessOldClass(exist, 1);
}

int TUpdateEngine::ClaimNewClass(ULONG32 classId, const char* storedName, unsigned lookedUpIn, int& there)
{
    there = 0;
    if (beforeCreate)
        beforeCreate();
    if (!BeginClassStore(1))
        return 0;
    // The store holds the repository's write lock now: a class that another
    // user stored since the look-up is seen, and no other can be stored
    // until this class ends. A look-up made in the batch that is still open
    // held that lock already: nobody else can have stored the class since.
    if (lookedUpIn != 0 && OpenBatch() == lookedUpIn)
        return 1;
    if (classId != 0) {
        TZorvaneDatabaseTable& table = ClassTable();
        there = table.Seek(classId, 0);
        if (!there && table.Status() != ESP_RECORD_NOT_FOUND) {
            TheFailure(table);
            return AbandonClass();
        }
        table.ClearError();
    } else {
        std::vector<ULONG32> ids;
        if (!Database().FindClassIdsByName(storedName, ids)) {
            TheFailure(Database());
            return AbandonClass();
        }
        there = !ids.empty();
    }
    // Nothing is written yet: the class is taken as an existing one, outside
    // the store, which begins again after its row is locked.
    if (there)
        RollbackClassStore();
    return 1;
}

int TUpdateEngine::Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Class(reference, exist, noExist))
        return 0;
    fileList.Flush(TArgv::DeleteIfOwner);
    bOverwriteWarning = bOverwriteWarningRequested;

    TClassRef ref;
    if (!ref.Parse(reference))
        return Fail(ESP_CLASS_REF_SYNTAX, reference);
    // "@0" and an empty name ask for a new class, as class id 0 does.
    if (ref.cid != 0 || ref.strClassName.IsNull())
        return Class(ref.cid, exist, noExist, ref.strClassName);

    TClassRecord wanted;
    wanted.QualifiedName(ref.strClassName);
    for (int round = 0; round < kLookUpRounds; ++round) {
        int found = 0;
        const unsigned lookedUpIn = OpenBatch();
        if (!FindClassByName(wanted.szName, found)) {
            ReleaseClassRow();
            return 0;
        }
        if (found)
            return ProcessOldClass(exist, 1);
        if (noExist != NOEXIST_CREATE)
            return ProcessNewClass(0, ref.strClassName, noExist);
        if (!CheckClassName(ref.strClassName, kAnyNewClassId) || !ClaimNewClass(0, wanted.szName, lookedUpIn, found))
            return 0;
        if (!found)
            return ProcessNewClass(0, ref.strClassName, noExist);
    }
    return Fail(ESP_LOCKING_VIOLATION, ref.strClassName);
}

int TUpdateEngine::CheckClassName(const char* text, ULONG32 classId)
{
    // A name of letters, digits, '_' and ':' only is stored as such (or cut
    // to such) and reads back from any class reference: the common case
    // needs no trial.
    const char* c = text != nullptr ? text : "";
    while (SceAsciiIsAlnum(static_cast<unsigned char>(*c)) || *c == '_' || *c == ':')
        ++c;
    if (*c == '\0')
        return 1;
    // As it would be stored: the field drops '%', may cut the name, and
    // takes the class id in place of '?' (so "x;?" is stored as "x;2",
    // which a class reference reads as a name and a position).
    TClassRecord given;
    given.cid = classId;
    given.QualifiedName(text);
    const String name = given.QualifiedName();
    return TClassRef::CarriesName(name) ? 1 : Fail(ESP_CLASS_REF_SYNTAX, name);
}

int TUpdateEngine::FindClassByName(const char* storedName, int& found)
{
    // The candidates are read without their locks: a row that another user
    // holds is read all the same, and only the row taken is locked (and read
    // again under the lock, in case it was renamed in between).
    found = 0;
    std::vector<ULONG32> ids;
    if (!Database().FindClassIdsByName(storedName, ids))
        return TheFailure(Database());
    TZorvaneDatabaseTable& table = ClassTable();
    for (ULONG32 id : ids) {
        if (!table.Seek(id, 0)) {
            // Deleted since it was found.
            if (table.Status() != ESP_RECORD_NOT_FOUND)
                return TheFailure(table);
            table.ClearError();
            continue;
        }
        if (!LockClassRowWait() || !table.GetRecord())
            return TheFailure(table);
        if (std::strcmp(ClassRecord().szName, storedName) == 0) {
            found = 1;
            return 1;
        }
        table.UnlockRecord();
    }
    return 1;
}

int TUpdateEngine::ProcessNewClass(ULONG32 classId, const char* name, NOEXISTACTION noExist)
{
    bOverwriteWarning = 0;
    switch (noExist) {
    case NOEXIST_CREATE:
        if (!CreateNewClass(classId, name))
            return 0;
        bClassMade = 1;
        return ProcessOldClass(EXIST_REPLACE, 1);
    case NOEXIST_IGNORE:
        // The class is passed over; the record names it for the notification.
        ClassRecord().SetDefaults(classId, name, nullptr);
        nClassAction = nItemAction = EXIST_IGNORE;
        UpdateCurrentAction();
        return EnterClass();
    default: {
        ClassRecord().SetDefaults(classId, name, nullptr);
        String diagnostic = ClassRecord().QualifiedName();
        diagnostic << " (" << classId << ")";
        return Fail(ESP_CLASS_NOT_FOUND, diagnostic);
    }
    }
}

int TUpdateEngine::CreateNewClass(ULONG32 classId, const char* name)
{
    DropOpenClass();
    char user[kUserSize] = "";
    if (!GetCurrentUser(user) || !BeginClassStore(1))
        return 0;

    // Without an id the one after the highest is tried first, and each one
    // that turns out taken is passed over. The last row is only read, not
    // locked: a class that another user holds must not keep new ones out.
    TZorvaneDatabaseTable& table = ClassTable();
    ULONG32 candidate = classId;
    const int searching = classId == 0;
    if (searching) {
        ULONG32 last = 0;
        if (table.LastClassId(last)) {
            candidate = last + 1;
        } else if (table.Status() == ESP_END_OF_TABLE) {
            table.ClearError();
            candidate = 1;
        } else {
            TheFailure(table);
            return AbandonClass();
        }
    }
    while (candidate != 0 && candidate != kNoMoreIds) {
        ClassRecord().SetDefaults(candidate, name, user);
        ClassRecord().tsCreateTime = ClassRecord().tsModifyTime = clock();
        // Added and locked; the repository may write the row only when the
        // class ends (`EndClass` stores it), as nothing reads it before.
        if (table.AddLockedRecord(kLockRetries)) {
            madeClassId = candidate;
            Database().NoteNewClass(candidate);
            return 1;
        }
        if (!searching || table.Status() != ESP_KEY_VIOLATION) {
            TheFailure(table);
            return AbandonClass();
        }
        table.ClearError();
        ++candidate;
    }
    AbandonClass();
    return Fail(ESP_TOO_MANY_CLASSES);
}

int TUpdateEngine::ProcessOldClass(EXISTACTION exist, int touch)
{
    // A class just made in its store has no rows of its own to delete.
    const int made = bClassMade;
    bClassMade = 0;
    DropOpenClass();
    nClassAction = nItemAction = exist;
    UpdateCurrentAction();
    TClassRecord& row = ClassRecord();
    switch (exist) {
    case EXIST_REPLACE:
        if (!VerifyLockStatus())
            return AbandonClass();
        if (bOverwriteWarning && !row.Versioned() && !Warn(ESP_WILL_OVERWRITE_UNVERSIONED, row.QualifiedName()))
            return AbandonClass();
        if (!BeginClassStore() || (!made && !DeleteAuxTableInfo(row.cid)))
            return AbandonClass();
        for (ULONG32* id : {&row.iidDescription, &row.iidHistory, &row.iidBaseList, &row.iidHeaderIncludesList,
                 &row.iidSourceIncludesList, &row.iidMemberDataList, &row.iidGlobalDataList, &row.iidFriendList,
                 &row.iidAccessSpecList, &row.iidTemplateParmList, &row.iidCustomH0, &row.iidCustomH1, &row.iidCustomH2,
                 &row.iidCustomH3, &row.iidCustomS0, &row.iidCustomS1, &row.iidCustomPrivate, &row.iidCustomProtected,
                 &row.iidCustomPublic, &row.iidSampleCode})
            *id = 0;
        row.iidNextMember = row.iidNextData = row.iidNextText = 1;
        break;
    case EXIST_UPDATE:
        if (!VerifyLockStatus() || !BeginClassStore())
            return AbandonClass();
        break;
    case EXIST_DELETE:
        if (!VerifyLockStatus())
            return AbandonClass();
        if (bOverwriteWarning && !Warn(ESP_WILL_DESTROY_CLASS, row.QualifiedName()))
            return AbandonClass();
        if (!BeginClassStore())
            return AbandonClass();
        UpdateClassRefList();
        if (!DeleteAuxTableInfo(row.cid))
            return AbandonClass();
        if (!ClassTable().DeleteRecord()) {
            TheFailure(ClassTable());
            return AbandonClass();
        }
        nClassAction = EXIST_IGNORE;
        UpdateCurrentAction();
        break;
    case EXIST_IGNORE:
        break;
    default: {
        String diagnostic = row.QualifiedName();
        diagnostic << "@" << row.cid;
        Fail(ESP_UNEXPECTED_CLASS, diagnostic);
        ReleaseClassRow();
        return 0;
    }
    }
    if (exist == EXIST_REPLACE || exist == EXIST_UPDATE) {
        UpdateClassRefList();
        if (touch)
            row.tsModifyTime = clock();
        row.Versioned(0);
    }
    return EnterClass();
}

int TUpdateEngine::EnterClass()
{
    SetState(StateClass);
    iidBaseTail = iidMemberDataTail = iidGlobalDataTail = 0;
    iidHeaderIncludeTail = iidSourceIncludeTail = iidFriendTail = iidTemplateParmTail = 0;
    iidCurrentBase = 0;
    // A row appended in an earlier class is no row of this one.
    iidLastData = 0;
    ForgetDataRows();
    if (ClassRecord().cid != 0)
        DeleteClassDoc(ClassRecord().cid);
    return 1;
}

void TUpdateEngine::DeleteClassDoc(ULONG32 cid)
{
    TQuickDoc doc(GetDatabase(), cid);
    if (!bBatching) {
        doc.DeleteDoc();
        return;
    }
    if (nRunHelp == 0)
        nRunHelp = doc.GetHlpPath(runHelpFile, GetDatabase() ? GetSystem() : nullptr) ? 1 : -1;
    TPathname path;
    if (nRunHelp == 1 && TQuickDoc::HlpPathBeside(runHelpFile, cid, path))
        TQuickDoc::DeleteFiles(path);
}

// ---------------------------------------------------------------------------
// The class reference list

void TUpdateEngine::UpdateClassRefList()
{
    if (pClassRefList == nullptr)
        return;
    const TClassRecord& row = ClassRecord();
    const int index = pClassRefList->Find(row.cid);
    String name = row.QualifiedName();
    if (nClassAction != EXIST_DELETE && index >= 0 && TClassRef((*pClassRefList)[index]).strClassName == name)
        return;
    if (nClassAction == EXIST_DELETE && index < 0)
        return;

    // What the class does to the list is undone with the class.
    if (!bRefListSaved) {
        savedRefList.clear();
        for (int i = 0; i < pClassRefList->Argc(); ++i)
            savedRefList.push_back((*pClassRefList)[i]);
        bRefListSaved = 1;
    }
    if (index >= 0)
        pClassRefList->DeleteAt(index, TArgv::DeleteIfOwner);
    if (nClassAction == EXIST_DELETE)
        return;
    TClassRef ref;
    ref.strClassName = name;
    ref.cid = row.cid;
    String entry;
    ref.Unparse(entry, '\t', 0);
    pClassRefList->Add(entry.c_str());
}

// ---------------------------------------------------------------------------
// Deleting the rows of a class

int TUpdateEngine::DeleteAuxTableInfo(ULONG32 classId)
{
    ForgetDataRows();
    DeleteAuxTableInfo(classId, DataTable());
    DeleteAuxTableInfo(classId, MemberTable());
    DeleteAuxTableInfo(classId, TextTable());
    return !Error();
}

int TUpdateEngine::DeleteAuxTableInfo(ULONG32 classId, TZorvaneDatabaseTable& table)
{
    int ok = table.Seek(classId, 0);
    while (ok && !table.IsEof()) {
        ok = table.GetRecord();
        if (!ok || table.GetClassId() != classId)
            break;
        ok = table.DeleteRecord();
    }
    if (!ok && table.Status() != ESP_RECORD_NOT_FOUND && table.Status() != ESP_END_OF_TABLE && !Error())
        return TheFailure(table);
    table.ClearError();
    return !Error();
}

// ---------------------------------------------------------------------------
// Ending a class and the update

int TUpdateEngine::EndClass(TClassRecord* stored)
{
    if (!TAbsUpdateEngine::EndClass(stored))
        return 0;
    const int action = nCurrentAction;
    if (action == EXIST_REPLACE || action == EXIST_UPDATE) {
        if (!ClassTable().Store(0)) {
            TheFailure(ClassTable());
            return AbandonClass();
        }
    }
    if (!CommitClassStore())
        return AbandonClass();
    if (action == EXIST_REPLACE || action == EXIST_UPDATE) {
        if (stored != nullptr)
            *stored = ClassRecord();
        RefreshTimestamps();
    }
    fileList.Flush(TArgv::DeleteIfOwner);
    SetState(StateIdle);
    if (!ClassTable().UnlockRecord())
        return TheFailure(ClassTable());
    Database().Idle();
    Database().ClearError();
    SendNotification(ZRVN_NOTIFY_CLASS_STORED, static_cast<WPARAM>(action), static_cast<LPARAM>(ClassRecord().cid));
    return 1;
}

void TUpdateEngine::RefreshTimestamps()
{
    TSystem& system = System();
    const ULONG32 cid = ClassRecord().cid;
    for (int i = 0; i < fileList.Argc(); ++i) {
        const char* file = fileList[i];
        TFileIdentInfo info(file);
        if (info.Error()) {
            system.InfoMsg(info);
        } else if (info.IsInfoValid() && info.GetTimestamp() != 0) {
            if (info.GetClassId() != cid)
                info.Fail(ESP_WRONG_CLASS_FOR_TIMESTAMP, file);
            else if (info.UpdateTimestamp())
                continue;
            system.InfoMsg(info);
        } else {
            info.Fail(ESP_NOT_GENERATED_FILE, file);
            system.InfoMsg(info);
        }
    }
}

int TUpdateEngine::BeginOfUpdate()
{
    bBatching = 1;
    runUser.clear();
    nRunHelp = 0;
    return 1;
}

int TUpdateEngine::EndOfUpdate()
{
    bBatching = 0;
    runUser.clear();
    nRunHelp = 0;
    const STATE state = GetState();
    if (state == StateIdle)
        return CommitBatch();
    // What arrived of the class is not stored: a class is stored whole at
    // its end or not at all.
    String name = ClassRecord().QualifiedName();
    AbandonClass();
    // The classes stored before it stay.
    CommitBatch();
    if (!Error()) {
        const char* where = state == StateFunction ? "inside +Function"
                            : state == StateData   ? "inside +Data"
                                                   : "inside +Class";
        Fail(ESP_UNEXPECTED_END_OF_UPDATE, where, name);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Class-level settings

int TUpdateEngine::ArchiveStatus(int hasArchive, int versioned)
{
    if (!TAbsUpdateEngine::ArchiveStatus(hasArchive, versioned))
        return 0;
    if (!Ignoring()) {
        ClassRecord().HasArchive(hasArchive);
        ClassRecord().Versioned(versioned);
    }
    return 1;
}

int TUpdateEngine::ClassType(CLASSTYPE type)
{
    if (!TAbsUpdateEngine::ClassType(type))
        return 0;
    if (!Ignoring())
        ClassRecord().ClassType(type);
    return 1;
}

int TUpdateEngine::CreateTime(LONG32 time)
{
    if (!TAbsUpdateEngine::CreateTime(time))
        return 0;
    if (!Ignoring())
        ClassRecord().tsCreateTime = time;
    return 1;
}

int TUpdateEngine::Creator(const char* user)
{
    if (!TAbsUpdateEngine::Creator(user))
        return 0;
    if (!Ignoring())
        ClassRecord().Creator(user);
    return 1;
}

int TUpdateEngine::HeaderFile(const char* name)
{
    if (!TAbsUpdateEngine::HeaderFile(name))
        return 0;
    if (!Ignoring())
        ClassRecord().HeaderFile(name);
    return 1;
}

int TUpdateEngine::Keywords(const char* text)
{
    if (!TAbsUpdateEngine::Keywords(text))
        return 0;
    if (!Ignoring())
        ClassRecord().Keywords(text);
    return 1;
}

int TUpdateEngine::LockOwner(const char* user)
{
    if (!TAbsUpdateEngine::LockOwner(user))
        return 0;
    if (!Ignoring())
        ClassRecord().LockOwner(user);
    return 1;
}

int TUpdateEngine::LockStatus(LOCKSTATE state)
{
    if (!TAbsUpdateEngine::LockStatus(state))
        return 0;
    if (!Ignoring())
        ClassRecord().Lock(state);
    return 1;
}

int TUpdateEngine::Modifier(const char* text)
{
    if (!TAbsUpdateEngine::Modifier(text))
        return 0;
    if (!Ignoring())
        ClassRecord().Modifier(text);
    return 1;
}

int TUpdateEngine::ModifyTime(LONG32 time)
{
    if (!TAbsUpdateEngine::ModifyTime(time))
        return 0;
    if (!Ignoring())
        ClassRecord().tsModifyTime = time;
    return 1;
}

int TUpdateEngine::OWL(int usesTable, int args)
{
    if (!TAbsUpdateEngine::OWL(usesTable, args))
        return 0;
    if (!Ignoring()) {
        ClassRecord().OwlUsesResponseTable(usesTable);
        ClassRecord().OwlResponseArgs(args);
    }
    return 1;
}

int TUpdateEngine::Owner(const char* user)
{
    if (!TAbsUpdateEngine::Owner(user))
        return 0;
    if (!Ignoring())
        ClassRecord().Owner(user);
    return 1;
}

int TUpdateEngine::SourceFile(const char* name)
{
    if (!TAbsUpdateEngine::SourceFile(name))
        return 0;
    if (!Ignoring())
        ClassRecord().PrimaryFile(name);
    return 1;
}

int TUpdateEngine::Stage(STAGE stage)
{
    if (!TAbsUpdateEngine::Stage(stage))
        return 0;
    if (!Ignoring())
        ClassRecord().Stage(stage);
    return 1;
}

int TUpdateEngine::UpdateTimestamp(const char* fileName)
{
    if (!TAbsUpdateEngine::UpdateTimestamp(fileName))
        return 0;
    if (Ignoring())
        return 1;
    if (fileName == nullptr) {
        fileList.Flush(TArgv::DeleteIfOwner);
        return 1;
    }
    return fileList.Add(fileName) ? 1 : Fail(ESP_OUT_OF_MEMORY);
}

int TUpdateEngine::BuildTag(const char* tag)
{
    if (!TAbsUpdateEngine::BuildTag(tag))
        return 0;
    if (Ignoring())
        return 1;
    switch (GetState()) {
    case StateClass:
        ClassRecord().BuildTag(tag);
        break;
    case StateFunction:
        MemberRecord().BuildTag(tag);
        break;
    default:
        DataRecord().BuildTag(tag);
        break;
    }
    return 1;
}

int TUpdateEngine::MFC(MFC_OPTION_TYPE option, ULONG32 value)
{
    if (!TAbsUpdateEngine::MFC(option, value))
        return 0;
    const STATE state = GetState();
    if (option == MfcClassWizard && state != StateClass)
        return Fail(ESP_WRONG_UPDATE_STATE);
    if (Ignoring())
        return 1;
    switch (option) {
    case MfcMessageMap:
        ClassRecord().MfcUsesMessageMap(value != 0);
        break;
    case MfcStdAfx:
        ClassRecord().MfcUsesStdAfx(value != 0);
        break;
    case MfcKind:
        if (state == StateClass)
            ClassRecord().MfcType(static_cast<MFC_TYPE>(value));
        else if (state == StateFunction)
            MemberRecord().MfcType(static_cast<MFC_MEMBER_TYPE>(value));
        else
            MemberDataRecord().MfcType(static_cast<MFC_DATA_TYPE>(value));
        break;
    case MfcClassWizard:
        ClassRecord().MfcClassWiz(value != 0);
        break;
    default:
        break;
    }
    return 1;
}

int TUpdateEngine::Name(const char* text)
{
    if (!TAbsUpdateEngine::Name(text))
        return 0;
    if (Ignoring())
        return 1;
    switch (GetState()) {
    case StateClass:
        if (text != nullptr && *text == '*') {
            ClassRecord().ClassType(CLASSTYPE_FNGROUP);
            ++text;
        }
        // The writer names the class by a reference ("name@id"): a name that
        // would not read back from it is refused.
        if (!CheckClassName(text, ClassRecord().cid))
            return 0;
        ClassRecord().QualifiedName(text);
        UpdateClassRefList();
        return !Error();
    case StateFunction:
        MemberRecord().Name(text);
        return 1;
    default:
        DataRecord().Name(text);
        return 1;
    }
}
