// The item level of the update engine: member functions, data items, the
// lists of data rows that hang off the class, member and data rows, the
// allocation of their item ids, and the deletion of rows with what hangs off
// them.

#include <cstring>
#include <functional>

#include "kernel/status.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/itemrecords.h"
#include "model/updateengine.h"

namespace {


// The kind's fields beyond the texts, for a kind that has none.
void NothingMore(TDataRecord&) {}

// Gives a row of a list of names its name, line comment and build tag.
void SetNamedRow(TDataRecord& row, const char* name, const char* lineComment, const char* buildTag)
{
    row.Name(name);
    row.LineComment(lineComment);
    row.BuildTag(buildTag);
}

}  // namespace

String TUpdateEngine::ItemDiagnostic(const char* itemName, ULONG32 itemId)
{
    String text = ClassRecord().QualifiedName();
    text << "@" << ClassRecord().cid << "::" << (itemName ? itemName : "") << "@" << itemId;
    return text;
}

int TUpdateEngine::FindItem(TZorvaneDatabaseTable& table, ULONG32 itemId, int& found)
{
    found = 0;
    if (itemId == 0)
        return 1;
    if (table.Seek(ClassRecord().cid, itemId)) {
        if (!table.GetRecord())
            return TheFailure(table);
        found = 1;
        return 1;
    }
    if (table.Status() != ESP_RECORD_NOT_FOUND)
        return TheFailure(table);
    table.ClearError();
    return 1;
}

template <class Row>
int TUpdateEngine::EndItem(const Row& current, Row* stored, int isNew, const std::function<int(int)>& store)
{
    const int writes = nCurrentAction == EXIST_REPLACE || nCurrentAction == EXIST_UPDATE;
    if ((writes || isNew) && !store(isNew))
        return 0;
    if (writes && stored != nullptr)
        *stored = current;
    SetState(StateClass);
    nCurrentAction = nClassAction;
    return 1;
}

template <class Set> int TUpdateEngine::SetItemSetting(Set set)
{
    const STATE state = GetState();
    if (state == StateIdle)
        return 1;  // nothing is open to take it
    if (state == StateClass)
        return Fail(ESP_WRONG_UPDATE_STATE);
    if (Ignoring())
        return 1;
    if (state == StateFunction)
        set(MemberRecord());
    else
        set(MemberDataRecord());
    return 1;
}

// ---------------------------------------------------------------------------
// Member functions

int TUpdateEngine::Function(ULONG32 itemId, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Function(itemId, exist, noExist))
        return 0;
    SetState(StateFunction);
    if (Ignoring())
        return 1;
    iidParmTail = iidExceptionTail = iidMessageTail = iidOverrideTail = 0;
    iidDataParmTail = 0;
    bFunctionRowNew = 0;
    // Every function of a class that is not updated is a new one.
    if (nClassAction != EXIST_UPDATE)
        itemId = 0;
    int found = 0;
    if (!FindItem(MemberTable(), itemId, found))
        return 0;
    if (found)
        return ProcessOldFunction(exist);
    // The row of a missing function names it for a failure; a function
    // made here gets its row from CreateNewFunction.
    if (noExist != NOEXIST_CREATE || ClassRecord().iidNextMember == kNoMoreIds)
        MemberRecord().SetDefaults(ClassRecord().cid, itemId, nullptr);
    return ProcessNewFunction(noExist);
}

int TUpdateEngine::ProcessNewFunction(NOEXISTACTION noExist)
{
    switch (noExist) {
    case NOEXIST_CREATE:
        return CreateNewFunction() && ProcessOldFunction(EXIST_REPLACE);
    case NOEXIST_IGNORE:
        return ProcessOldFunction(EXIST_IGNORE);
    default:
        return Fail(ESP_FUNCTION_NOT_FOUND, ItemDiagnostic(MemberRecord().szName, MemberRecord().iid));
    }
}

int TUpdateEngine::CreateNewFunction()
{
    TClassRecord& cls = ClassRecord();
    if (cls.iidNextMember == kNoMoreIds)
        return Fail(ESP_TOO_MANY_MEMBERS, cls.QualifiedName());
    // The row is added when the function ends, with what arrived for it: an
    // id that another user's row took since the class row was read fails
    // there (ESP_KEY_VIOLATION), and the class with it.
    MemberRecord().SetDefaults(cls.cid, cls.iidNextMember, "<unnamed>");
    bFunctionRowNew = 1;
    ++cls.iidNextMember;
    return 1;
}

int TUpdateEngine::ProcessOldFunction(EXISTACTION exist)
{
    nItemAction = exist;
    UpdateCurrentAction();
    TMemberRecord& row = MemberRecord();
    switch (nCurrentAction) {
    case EXIST_REPLACE:
    case EXIST_DELETE: {
        if (bFunctionRowNew && nCurrentAction == EXIST_REPLACE) {
            // The row CreateNewFunction just made holds the defaults and
            // nothing that hangs off it; only its name is taken back (the
            // bytes after it are zero already).
            std::memset(row.szName, 0, strnlen(row.szName, sizeof row.szName));
            return 1;
        }
        if (!DeleteTextItem(row.iidComment) || !DeleteTextItem(row.iidCode) || !DeleteTextItem(row.iidSampleCode) ||
            !DeleteDataList(row.iidParmList) || !DeleteDataList(row.iidExceptionList) ||
            !DeleteDataList(row.iidInitializerOverrideList) || !DeleteDataList(row.iidMessageList))
            return 0;
        const ULONG32 cid = row.cid, iid = row.iid;
        row.SetDefaults(cid, iid, nullptr);
        if (nCurrentAction == EXIST_DELETE) {
            TClassRecord& cls = ClassRecord();
            // The highest id is given back.
            if (iid + 1 == cls.iidNextMember)
                --cls.iidNextMember;
            if (!MemberTable().Seek(cid, iid) || !MemberTable().DeleteRecord())
                return TheFailure(MemberTable());
            nItemAction = nCurrentAction = EXIST_IGNORE;
        }
        return 1;
    }
    case EXIST_UPDATE:
    case EXIST_IGNORE:
        return 1;
    default:
        return Fail(ESP_UNEXPECTED_FUNCTION, ItemDiagnostic(row.szName, row.iid));
    }
}

int TUpdateEngine::EndFunction(TMemberRecord* stored)
{
    if (!TAbsUpdateEngine::EndFunction(stored))
        return 0;
    const int isNew = bFunctionRowNew;
    bFunctionRowNew = 0;
    return EndItem(MemberRecord(), stored, isNew,
        [this](int add) { return MemberTable().Store(add) ? 1 : TheFailure(MemberTable()); });
}

int TUpdateEngine::CallType(const char* text)
{
    if (!TAbsUpdateEngine::CallType(text))
        return 0;
    if (!Ignoring())
        MemberRecord().CallType(text);
    return 1;
}

int TUpdateEngine::Const(int on)
{
    if (!TAbsUpdateEngine::Const(on))
        return 0;
    if (!Ignoring())
        MemberRecord().Const(on);
    return 1;
}

int TUpdateEngine::Declare(int on)
{
    if (!TAbsUpdateEngine::Declare(on))
        return 0;
    if (!Ignoring())
        MemberRecord().Declare(on);
    return 1;
}

int TUpdateEngine::Define(int on)
{
    if (!TAbsUpdateEngine::Define(on))
        return 0;
    if (!Ignoring())
        MemberRecord().Define(on);
    return 1;
}

int TUpdateEngine::Explicit(int on)
{
    if (!TAbsUpdateEngine::Explicit(on))
        return 0;
    if (!Ignoring())
        MemberRecord().Explicit(on);
    return 1;
}

int TUpdateEngine::Global(int on)
{
    if (!TAbsUpdateEngine::Global(on))
        return 0;
    if (!Ignoring())
        MemberRecord().Global(on);
    return 1;
}

int TUpdateEngine::Inline(int on)
{
    if (!TAbsUpdateEngine::Inline(on))
        return 0;
    if (!Ignoring())
        MemberRecord().Inline(on);
    return 1;
}

int TUpdateEngine::FnType(FNTYPE type)
{
    if (!TAbsUpdateEngine::FnType(type))
        return 0;
    if (!Ignoring())
        MemberRecord().FnType(type);
    return 1;
}

int TUpdateEngine::ReturnType(const char* text)
{
    if (!TAbsUpdateEngine::ReturnType(text))
        return 0;
    if (!Ignoring())
        MemberRecord().ReturnType(text);
    return 1;
}

// ---------------------------------------------------------------------------
// Data items

int TUpdateEngine::Data(ULONG32 itemId, int global, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Data(itemId, global, exist, noExist))
        return 0;
    SetState(StateData);
    if (Ignoring())
        return 1;
    iidDataParmTail = iidOverrideParmTail = 0;
    if (nClassAction != EXIST_UPDATE)
        itemId = 0;
    int found = 0;
    if (!FindItem(DataTable(), itemId, found))
        return 0;
    // The id may name a row of another kind (a parameter, an include): that
    // is no data item, and it is never rewritten as one.
    if (found && DataRecord().IsMemberData())
        return ProcessOldDataItem(exist, global);
    MemberDataRecord().Clear();
    DataRecord().cid = ClassRecord().cid;
    DataRecord().iid = itemId;
    return ProcessNewDataItem(noExist, global);
}

int TUpdateEngine::ProcessNewDataItem(NOEXISTACTION noExist, int global)
{
    switch (noExist) {
    case NOEXIST_CREATE:
        return CreateNewDataItem(global) && ProcessOldDataItem(EXIST_REPLACE, global);
    case NOEXIST_IGNORE:
        return ProcessOldDataItem(EXIST_IGNORE, global);
    default:
        return Fail(ESP_DATA_NOT_FOUND, ItemDiagnostic(DataRecord().szName, DataRecord().iid));
    }
}

int TUpdateEngine::CreateNewDataItem(int global)
{
    TMemberDataRecord row;
    row.Private();
    row.Static(0);
    TClassRecord& cls = ClassRecord();
    if (global)
        return AddDataRecord(row, cls.iidGlobalDataList, iidGlobalDataTail);
    return AddDataRecord(row, cls.iidMemberDataList, iidMemberDataTail);
}

int TUpdateEngine::ProcessOldDataItem(EXISTACTION exist, int global)
{
    nItemAction = exist;
    UpdateCurrentAction();
    TMemberDataRecord& row = MemberDataRecord();
    switch (nCurrentAction) {
    case EXIST_REPLACE:
        row.Name(nullptr);
        row.LineComment(nullptr);
        row.Private();
        row.Static(0);
        return DeleteAuxDataInfo(0);
    case EXIST_DELETE: {
        TClassRecord& cls = ClassRecord();
        if (!DeleteDataItemFromList(global ? cls.iidGlobalDataList : cls.iidMemberDataList, 0))
            return 0;
        // The tail may have been the row that went.
        if (global)
            iidGlobalDataTail = 0;
        else
            iidMemberDataTail = 0;
        nItemAction = nCurrentAction = EXIST_IGNORE;
        return 1;
    }
    case EXIST_UPDATE:
    case EXIST_IGNORE:
        return 1;
    default:
        return Fail(ESP_UNEXPECTED_DATA, ItemDiagnostic(row.szName, row.iid));
    }
}

int TUpdateEngine::EndData(TDataRecord* stored)
{
    if (!TAbsUpdateEngine::EndData(stored))
        return 0;
    return EndItem(
        DataRecord(), stored, 0, [this](int add) { return StoreDataRow(add) ? 1 : TheFailure(DataTable()); });
}

int TUpdateEngine::Comment(const char* text)
{
    if (!TAbsUpdateEngine::Comment(text))
        return 0;
    if (!Ignoring())
        DataRecord().LineComment(text);
    return 1;
}

int TUpdateEngine::Static(int on)
{
    if (!TAbsUpdateEngine::Static(on))
        return 0;
    if (!Ignoring())
        MemberDataRecord().Static(on);
    return 1;
}

// ---------------------------------------------------------------------------
// Settings of the current function or data item

int TUpdateEngine::Access(ACCESS access)
{
    return SetItemSetting([access](auto& row) { row.Access(access); });
}

int TUpdateEngine::ExternC(int on)
{
    return SetItemSetting([on](auto& row) { row.ExternC(on); });
}

// ---------------------------------------------------------------------------
// Lists rebuilt from the stream

int TUpdateEngine::StartList(ULONG32& head, ULONG32 tail)
{
    // The first row call of a list in its scope finds the tail 0: the list
    // is rebuilt from the stream, never merged.
    return tail != 0 || DeleteDataList(head);
}

int TUpdateEngine::BaseClass(
    int isVirtual, const char* name, ACCESS access, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::BaseClass(isVirtual, name, access, lineComment, buildTag))
        return 0;
    if (Ignoring())
        return 1;
    TClassRecord& cls = ClassRecord();
    if (!StartBaseList(cls.iidBaseList, iidBaseTail, iidBaseParmTail))
        return 0;
    if (name == nullptr)
        return 1;
    TBaseClassRecord row;
    row.Virtual(isVirtual);
    row.Access(access);
    SetNamedRow(row, name, lineComment, buildTag);
    return AddBaseRow(row, cls.iidBaseList, iidBaseTail);
}

int TUpdateEngine::StartBaseList(ULONG32& head, ULONG32& tail, ULONG32& parmTail)
{
    parmTail = 0;
    if (!StartList(head, tail))
        return 0;
    if (tail == 0)
        iidCurrentBase = 0;  // the rows it could name are gone
    return 1;
}

int TUpdateEngine::AddBaseRow(const TDataRecord& row, ULONG32& head, ULONG32& tail)
{
    if (!AddDataRecord(row, head, tail))
        return 0;
    iidCurrentBase = tail;
    return !Error();
}

template <class More>
int TUpdateEngine::AppendNamedRow(DATTYPE type, const char* name, const char* lineComment, const char* buildTag,
    ULONG32& head, ULONG32& tail, const More& more)
{
    if (Ignoring())
        return 1;
    if (!StartList(head, tail))
        return 0;
    if (name == nullptr)
        return 1;
    const auto fill = [&](TDataRecord& row) {
        row.Reset(type, name, lineComment, buildTag);
        more(row);
    };
    // The row is made in the Data record buffer, where it is stored from,
    // unless a text lies in that buffer (the list's last row is read into
    // it first).
    const TDataRecord& buffer = DataRecord();
    const auto inBuffer = [&buffer](const char* text) {
        const std::less<const void*> before;
        return text != nullptr && !before(text, &buffer) && before(text, &buffer + 1);
    };
    if (inBuffer(name) || inBuffer(lineComment) || inBuffer(buildTag)) {
        TDataRecord row;
        fill(row);
        return AddDataRecord(row, head, tail);
    }
    return AddDataRow(fill, head, tail);
}

int TUpdateEngine::AppendInclude(const char* name, int system, int noDelimiters, CONDSTYLE style,
    const char* lineComment, const char* buildTag, ULONG32& head, ULONG32& tail)
{
    return AppendNamedRow(DAT_INCLUDEFILE, name, lineComment, buildTag, head, tail, [&](TDataRecord& row) {
        TIncludeFileRecord& include = static_cast<TIncludeFileRecord&>(row);
        include.System(system);
        include.NoDelimiters(noDelimiters);
        include.Conditional(style);
    });
}

int TUpdateEngine::Include(
    const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Include(name, system, noDelimiters, style, lineComment, buildTag))
        return 0;
    return AppendInclude(name, system, noDelimiters, style, lineComment, buildTag, ClassRecord().iidHeaderIncludesList,
        iidHeaderIncludeTail);
}

int TUpdateEngine::SourceInclude(
    const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::SourceInclude(name, system, noDelimiters, style, lineComment, buildTag))
        return 0;
    return AppendInclude(name, system, noDelimiters, style, lineComment, buildTag, ClassRecord().iidSourceIncludesList,
        iidSourceIncludeTail);
}

int TUpdateEngine::Friend(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Friend(name, lineComment, buildTag))
        return 0;
    return AppendNamedRow(
        DAT_FRIEND, name, lineComment, buildTag, ClassRecord().iidFriendList, iidFriendTail, NothingMore);
}

int TUpdateEngine::TemplateParm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::TemplateParm(text, lineComment, buildTag))
        return 0;
    return AppendNamedRow(DAT_PARAMETER, text, lineComment, buildTag, ClassRecord().iidTemplateParmList,
        iidTemplateParmTail, NothingMore);
}

int TUpdateEngine::Parm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Parm(text, lineComment, buildTag))
        return 0;
    return AppendNamedRow(
        DAT_PARAMETER, text, lineComment, buildTag, MemberRecord().iidParmList, iidParmTail, NothingMore);
}

int TUpdateEngine::Exception(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Exception(name, lineComment, buildTag))
        return 0;
    return AppendNamedRow(
        DAT_PARAMETER, name, lineComment, buildTag, MemberRecord().iidExceptionList, iidExceptionTail, NothingMore);
}

int TUpdateEngine::Message(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Message(name, lineComment, buildTag))
        return 0;
    return AppendNamedRow(
        DAT_PARAMETER, name, lineComment, buildTag, MemberRecord().iidMessageList, iidMessageTail, NothingMore);
}

int TUpdateEngine::InitializerOverride(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::InitializerOverride(name, lineComment, buildTag))
        return 0;
    if (Ignoring())
        return 1;
    TMemberRecord& member = MemberRecord();
    if (!StartBaseList(member.iidInitializerOverrideList, iidOverrideTail, iidOverrideParmTail))
        return 0;
    if (name == nullptr)
        return 1;
    if (!member.CatIsConstructor())
        return Fail(ESP_OVERRIDE_ON_NON_CONSTRUCTOR, member.szName);
    TBaseClassRecord row;
    SetNamedRow(row, name, lineComment, buildTag);
    return AddBaseRow(row, member.iidInitializerOverrideList, iidOverrideTail);
}

int TUpdateEngine::InitializerParm(const char* text, const char* lineComment, const char* buildTag)
{
    const STATE state = GetState();
    if (state == StateIdle)
        return Fail(ESP_WRONG_UPDATE_STATE);
    if (Ignoring())
        return 1;

    // The owner: the data item itself in data state (the current data row,
    // with what arrived for it so far), else the base-class or override row
    // appended last, read from the repository.
    if (state != StateData) {
        if (iidCurrentBase == 0)
            return Fail(ESP_NO_BASE_FOR_INITIALIZER_PARM);
        if (!LoadDataRow(iidCurrentBase))
            return 0;
    }
    TDataRecord owner = DataRecord();
    ULONG32& tail = state == StateClass      ? iidBaseParmTail
                    : state == StateFunction ? iidOverrideParmTail
                                             : iidDataParmTail;
    const ULONG32 oldHead = owner.iidParmList;

    if (text == nullptr || (state == StateData && tail == 0)) {
        const int emptied = DeleteDataList(owner.iidParmList);
        DataRecord() = owner;
        if (!emptied)
            return 0;
        tail = 0;
        if (text == nullptr) {
            if (state != StateData && owner.iidParmList != oldHead && !StoreDataRow(0))
                return TheFailure(DataTable());
            return 1;
        }
    }

    TParameterRecord parm;
    SetNamedRow(parm, text, lineComment, buildTag);
    if (state != StateData && owner.iidParmList == 0 && ClassRecord().iidNextData < kNoMoreIds)
        return AddFirstInitializerParm(parm, owner, tail);
    const int added = AddDataRecord(parm, owner.iidParmList, tail);
    DataRecord() = owner;
    if (!added)
        return 0;
    if (state != StateData && owner.iidParmList != oldHead && !StoreDataRow(0))
        return TheFailure(DataTable());
    return 1;
}

int TUpdateEngine::AddFirstInitializerParm(const TDataRecord& parm, TDataRecord owner, ULONG32& tail)
{
    // The owner is linked to the row's id before the row is added, as a
    // list's last row is: a repository that holds the owner, just added,
    // back then writes it once. When the add fails, the link is taken back.
    owner.iidParmList = ClassRecord().iidNextData;
    DataRecord() = owner;
    if (!StoreDataRow(0))
        return TheFailure(DataTable());
    ULONG32 head = 0;
    const int added = AddDataRecord(parm, head, tail);
    if (added) {
        DataRecord() = owner;
        return 1;
    }
    ESP failure;
    failure.TheFailure(DataTable());
    DataTable().ClearError();
    owner.iidParmList = 0;
    DataRecord() = owner;
    StoreDataRow(0);
    DataTable().ClearError();
    DataTable().TheFailure(failure);
    return 0;
}

// ---------------------------------------------------------------------------
// Data rows and their ids

ULONG32 TUpdateEngine::NextDataID()
{
    TClassRecord& cls = ClassRecord();
    if (cls.iidNextData < kNoMoreIds)
        return cls.iidNextData++;

    // The counter ran out: the lowest id that the class does not use, found
    // afresh at every allocation.
    TZorvaneDatabaseTable& table = DataTable();
    if (!table.Seek(cls.cid, 0)) {
        if (table.Status() != ESP_RECORD_NOT_FOUND) {
            table.ClearError();
            return 0;
        }
        table.ClearError();
        cls.iidNextData = 2;
        return 1;
    }
    ULONG32 expected = 1;
    for (;;) {
        if (!table.GetRecord()) {
            table.ClearError();
            return 0;
        }
        if (table.GetClassId() != cls.cid || table.GetItemId() != expected)
            return expected;
        if (++expected == kNoMoreIds)
            return 0;
        if (!table.MoveNext()) {
            const int end = table.Status() == ESP_END_OF_TABLE;
            table.ClearError();
            return end ? expected : 0;
        }
    }
}

int TUpdateEngine::AddDataRecord(const TDataRecord& row, ULONG32& head, ULONG32& tail)
{
    return AddDataRow([&row](TDataRecord& added) { added = row; }, head, tail);
}

template <class Fill> int TUpdateEngine::AddDataRow(const Fill& fill, ULONG32& head, ULONG32& tail)
{
    const ULONG32 iid = NextDataID();
    if (iid == 0)
        return Fail(ESP_TOO_MANY_DATA, ClassRecord().QualifiedName());

    // The list's last row is linked to the new row before the new row is
    // added: a repository that holds a freshly added row back until the
    // table's next use (the SQLite repository does) then writes the last row
    // once, linked. When the add fails, the link is taken back.
    ULONG32 last = 0;
    if (head != 0) {
        // A tail the engine wrote is taken as it was written, and only its
        // link changes in what is kept of it.
        TDataRecord* kept = tail != 0 ? WrittenDataSlot(tail) : nullptr;
        if (kept != nullptr)
            DataRecord() = *kept;
        else if (!LoadListTail(head, tail))
            return 0;
        DataRecord().iidNext = iid;
        if (kept != nullptr ? !StoreKeptDataRow(*kept) : !StoreDataRow(0))
            return TheFailure(DataTable());
        last = DataRecord().iid;
    }
    TDataRecord& added = DataRecord();
    fill(added);
    added.cid = ClassRecord().cid;
    added.iid = iid;
    added.iidNext = 0;
    // Added as a new row: an id that another user's row took since the class
    // row was read fails (ESP_KEY_VIOLATION) instead of overwriting it.
    if (!StoreDataRow(1)) {
        if (last != 0)
            Unlink(last);
        return TheFailure(DataTable());
    }
    if (head == 0)
        head = iid;
    tail = iid;
    iidLastData = iid;
    return 1;
}

int TUpdateEngine::LoadListTail(ULONG32 head, ULONG32 tail)
{
    // The tail when it is known (as the engine wrote it, else read), else
    // found by walking the list once; the walk leaves it in the Data record
    // buffer.
    if (tail != 0)
        return LoadDataRow(tail);
    ULONG32 found = 0;
    return WalkDataList(head, [&](const TDataRecord& item) { return (found = item.iid) != 0; });
}

void TUpdateEngine::Unlink(ULONG32 last)
{
    // The add's failure stays the Data table's status.
    ESP failure;
    failure.TheFailure(DataTable());
    DataTable().ClearError();
    const TDataRecord added = DataRecord();
    // The last row as it was just written, linked.
    if (LoadDataRow(last)) {
        DataRecord().iidNext = 0;
        StoreDataRow(0);
    }
    DataRecord() = added;
    DataTable().ClearError();
    DataTable().TheFailure(failure);
}

int TUpdateEngine::DeleteDataList(ULONG32& head)
{
    while (head != 0)
        if (!DeleteDataItemFromList(head, head))
            return 0;
    return 1;
}

int TUpdateEngine::DeleteDataItemFromList(ULONG32& head, ULONG32 itemId)
{
    if (itemId != 0 && !LoadData(itemId))
        return 0;
    const ULONG32 victim = DataRecord().iid;
    const ULONG32 next = DataRecord().iidNext;
    if (head == victim) {
        head = next;
    } else {
        // The walk stops on the row before the victim, which stays in the
        // Data record buffer.
        ULONG32 before = 0;
        if (!WalkDataList(head, [&](const TDataRecord& item) {
                if (item.iidNext != victim)
                    return 1;
                before = item.iid;
                return 0;
            }))
            return 0;
        if (before == 0)
            return Fail(ESP_INTERNAL_ERROR, "TUpdateEngine::DeleteDataItemFromList()");
        DataRecord().iidNext = next;
        if (!StoreDataRow(0))
            return TheFailure(DataTable());
    }
    return DeleteDataItem(victim, 1);
}

int TUpdateEngine::DeleteDataItem(ULONG32 itemId, int withAux)
{
    if (itemId == 0)
        itemId = DataRecord().iid;
    if (withAux && !DeleteAuxDataInfo(itemId))
        return 0;
    TZorvaneDatabaseTable& table = DataTable();
    ForgetDataRows(itemId);
    if (!table.Seek(ClassRecord().cid, itemId) || !table.DeleteRecord())
        return TheFailure(table);
    return 1;
}

int TUpdateEngine::StoreDataRow(int isNew)
{
    const TDataRecord& row = DataRecord();
    if (!DataTable().Store(isNew)) {
        ForgetDataRows(row.iid);
        return 0;
    }
    for (int i = 0; i < nWrittenRows; ++i) {
        if (writtenData[i].iid == row.iid) {
            writtenData[i] = row;
            return 1;
        }
    }
    writtenData[nNextWrittenRow] = row;
    nNextWrittenRow = (nNextWrittenRow + 1) % kWrittenRows;
    if (nWrittenRows < kWrittenRows)
        ++nWrittenRows;
    return 1;
}

int TUpdateEngine::StoreKeptDataRow(TDataRecord& kept)
{
    // The Data record buffer holds the kept row with a new link: the slot
    // takes the link alone, which leaves it the row as written.
    const TDataRecord& row = DataRecord();
    if (!DataTable().Store(0)) {
        ForgetDataRows(row.iid);
        return 0;
    }
    kept.iidNext = row.iidNext;
    return 1;
}

int TUpdateEngine::LoadDataRow(ULONG32 iid)
{
    if (const TDataRecord* written = WrittenDataRow(iid)) {
        DataRecord() = *written;
        return 1;
    }
    return LoadData(iid);
}

const TDataRecord* TUpdateEngine::WrittenDataRow(ULONG32 iid) const
{
    for (int i = 0; i < nWrittenRows; ++i) {
        const TDataRecord& row = writtenData[i];
        if (row.iid == iid)
            return row.cid == ClassRecord().cid ? &row : nullptr;
    }
    return nullptr;
}

TDataRecord* TUpdateEngine::WrittenDataSlot(ULONG32 iid)
{
    return const_cast<TDataRecord*>(WrittenDataRow(iid));
}

void TUpdateEngine::ForgetDataRows(ULONG32 iid)
{
    if (iid == 0) {
        nWrittenRows = nNextWrittenRow = 0;
        return;
    }
    // Item id 0 names no row: the slot holds nothing until it is taken again.
    for (int i = 0; i < nWrittenRows; ++i) {
        if (writtenData[i].iid == iid) {
            writtenData[i].iid = 0;
            writtenData[i].cid = 0;
            return;
        }
    }
}

int TUpdateEngine::DeleteAuxDataInfo(ULONG32 itemId)
{
    if (GetState() == StateIdle)
        return Fail(ESP_WRONG_UPDATE_STATE);
    if (itemId != 0 && !LoadData(itemId))
        return 0;
    TDataRecord& row = DataRecord();
    if (row.iidComment == 0 && row.iidParmList == 0 && row.iidExtra == 0)
        return 1;
    ULONG32 comment = row.iidComment;
    ULONG32 parms = row.iidParmList;
    ULONG32 extra = row.IsMemberData() ? row.iidExtra : 0;
    const ULONG32 self = row.iid;
    row.iidComment = row.iidParmList = row.iidExtra = 0;
    // The row is written without them first: it never names what is gone.
    if (!StoreDataRow(0))
        return TheFailure(DataTable());
    const int hadParms = parms != 0;
    if (!DeleteTextItem(comment) || !DeleteTextItem(extra) || !DeleteDataList(parms))
        return 0;
    // Emptying the list used the data row; the row is made current again.
    if (hadParms && !LoadData(self))
        return 0;
    return 1;
}
