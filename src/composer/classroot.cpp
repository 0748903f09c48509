// TClassRootPropNode: loading a class with its edit lock, the class's part
// of a save, and the lock's release or hold when the root goes.
#include "composer/classroot.h"

#include <cstdint>

#include "composer/fixedcategories.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "composer/paramnodes.h"
#include "composer/treehost.h"
#include "kernel/childproc.h"
#include "kernel/literals.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "treectrl/nodectrl.h"

namespace {

const std::vector<int> kChildTypes = {
    NODETYPE_GENERAL_INFORMATION,
    NODETYPE_TEMPLATE_ARGUMENTS,
    NODETYPE_INCLUDE_FILES,
    NODETYPE_BASE_CLASSES,
    NODETYPE_MEMBER_DATA_ITEMS,
    NODETYPE_CONSTRUCTORS,
    NODETYPE_DESTRUCTORS,
    NODETYPE_MEMBER_FUNCTIONS,
    NODETYPE_OPERATORS,
    NODETYPE_FRIENDS,
    NODETYPE_CUSTOM_CODE,
    NODETYPE_GLOBAL_DATA_ITEMS,
    NODETYPE_GLOBAL_FUNCTIONS,
    NODETYPE_GLOBAL_OPERATORS,
};

// Images of the class kinds: 4 + 2 x class type, one more when closed.
constexpr int kClassImageBase = 4;

// What a Define at the top makes: the category of each category command.
// The general commands go to their entries inside "General Information".
struct TRootDefine {
    std::uint32_t command;
    int category;
    // False for items that need a real class; CanDefine then refuses the command in a function
    // group.
    bool inFunctionGroup;
};
constexpr TRootDefine kRootDefines[] = {
    {ID_DEFINE_GENERAL_INFORMATION, NODETYPE_GENERAL_INFORMATION, true},
    {ID_DEFINE_BASE_CLASS, NODETYPE_BASE_CLASSES, false},
    {ID_DEFINE_INCLUDE_FILE, NODETYPE_INCLUDE_FILES, true},
    {ID_DEFINE_CONSTRUCTOR, NODETYPE_CONSTRUCTORS, false},
    {ID_DEFINE_DESTRUCTOR, NODETYPE_DESTRUCTORS, false},
    {ID_DEFINE_MEMBER_DATA, NODETYPE_MEMBER_DATA_ITEMS, false},
    {ID_DEFINE_MEMBER_FUNCTION, NODETYPE_MEMBER_FUNCTIONS, false},
    {ID_DEFINE_OPERATOR, NODETYPE_OPERATORS, false},
    {ID_DEFINE_FRIEND, NODETYPE_FRIENDS, false},
    {ID_DEFINE_CUSTOM_CODE, NODETYPE_CUSTOM_CODE, true},
    {ID_DEFINE_GLOBAL_DATA, NODETYPE_GLOBAL_DATA_ITEMS, true},
    {ID_DEFINE_GLOBAL_FUNCTION, NODETYPE_GLOBAL_FUNCTIONS, true},
    {ID_DEFINE_GLOBAL_OPERATOR, NODETYPE_GLOBAL_OPERATORS, true},
    {ID_DEFINE_TEMPLATE_ARGUMENT, NODETYPE_TEMPLATE_ARGUMENTS, true},
};
// These commands have no category of their own: DoDefine hands them on to "General Information".
// CanDefine accepts them in function groups as well.
constexpr std::uint32_t kGeneralDefines[] = {ID_DEFINE_SOURCE_FILE, ID_DEFINE_HEADER_FILE, ID_DEFINE_KEYWORDS,
    ID_DEFINE_OWNER, ID_DEFINE_DESCRIPTION, ID_DEFINE_HISTORY, ID_DEFINE_SAMPLE_CODE};

// The category a scrap of `type` goes to at the top (0: none), and whether a
// function group takes it.
struct TRootPaste {
    int category;
    bool inFunctionGroup;
};
// A whole category and a single leaf of its kind give the same answer, so DoPaste can find the
// target first and let that category tell the two apart.
TRootPaste RootPasteOf(int type)
{
    switch (type) {
    case NODETYPE_GENERAL_INFORMATION:
    case NODETYPE_SOURCE_FILE:
    case NODETYPE_HEADER_FILE:
    case NODETYPE_KEYWORDS:
    case NODETYPE_OWNER:
    case NODETYPE_DESCRIPTION:
    case NODETYPE_SAMPLE_CODE:
    case NODETYPE_HISTORY:
        return {NODETYPE_GENERAL_INFORMATION, true};
    case NODETYPE_INCLUDE_FILES:
    case NODETYPE_HEADER_INCLUDES:
    case NODETYPE_SOURCE_INCLUDES:
    case NODETYPE_INCLUDE_FILE:
        return {NODETYPE_INCLUDE_FILES, true};
    case NODETYPE_BASE_CLASSES:
    case NODETYPE_BASE_CLASS:
        return {NODETYPE_BASE_CLASSES, false};
    case NODETYPE_MEMBER_DATA_ITEMS:
    case NODETYPE_MEMBER_DATA:
        return {NODETYPE_MEMBER_DATA_ITEMS, false};
    case NODETYPE_CONSTRUCTORS:
    case NODETYPE_CONSTRUCTOR:
        return {NODETYPE_CONSTRUCTORS, false};
    case NODETYPE_DESTRUCTORS:
    case NODETYPE_DESTRUCTOR:
        return {NODETYPE_DESTRUCTORS, false};
    case NODETYPE_MEMBER_FUNCTIONS:
    case NODETYPE_MEMBER_FUNCTION:
        return {NODETYPE_MEMBER_FUNCTIONS, false};
    case NODETYPE_OPERATORS:
    case NODETYPE_OPERATOR:
        return {NODETYPE_OPERATORS, false};
    case NODETYPE_FRIENDS:
    case NODETYPE_FRIEND:
        return {NODETYPE_FRIENDS, false};
    case NODETYPE_GLOBAL_DATA_ITEMS:
    case NODETYPE_GLOBAL_DATA:
        return {NODETYPE_GLOBAL_DATA_ITEMS, true};
    case NODETYPE_GLOBAL_FUNCTIONS:
    case NODETYPE_GLOBAL_FUNCTION:
        return {NODETYPE_GLOBAL_FUNCTIONS, true};
    case NODETYPE_GLOBAL_OPERATORS:
    case NODETYPE_GLOBAL_OPERATOR:
        return {NODETYPE_GLOBAL_OPERATORS, true};
    case NODETYPE_TEMPLATE_ARGUMENTS:
    case NODETYPE_TEMPLATE_ARGUMENT:
        return {NODETYPE_TEMPLATE_ARGUMENTS, true};
    default:
        break;
    }
    // The three blocks inside the class's private, protected and public
    // sections: a function group has no sections.
    constexpr int kFirstSectionBlock = NODETYPE_CUSTOM_CODE_FIRST + 4;
    constexpr int kLastSectionBlock = NODETYPE_CUSTOM_CODE_FIRST + 6;
    // Custom code types are told apart by their offset from NODETYPE_CUSTOM_CODE_FIRST. Offset 3
    // is open to a function group, while 4, 5 and 6 are refused to it; a class takes them all.
    if (type == NODETYPE_CUSTOM_CODE || (type >= NODETYPE_CUSTOM_CODE_FIRST && type <= NODETYPE_CUSTOM_CODE_LAST))
        return {NODETYPE_CUSTOM_CODE, type < kFirstSectionBlock || type > kLastSectionBlock};
    return {0, false};
}

}  // namespace

// A class id of 0 stands for a class that is not stored yet. `window` and `readOnlyFlag` may be
// null, as they are for the nodes that Create makes.
TClassRootPropNode::TClassRootPropNode(TClassTreeHost* window, TZorvaneDatabase* database, ULONG32 classId,
    const char* name, int* readOnlyFlag, const char* creator)
    : TAbsClassProperty(NODETYPE_CLASS, -1), TUpdateEngine(database), readOnlyFlag(readOnlyFlag), window(window)
{
    SetInClassComposer(1);
    // Another user's lock is admitted only after an administrator's takeover
    // was confirmed (`DecideLock`).
    SetLockStatusFlags(LockNone | LockOwnEdit, 0);
    classRecord.SetDefaults(classId, name, creator);
    if (classId == 0) {
        classRecord.PrimaryFile("*");
        // A new class has nothing to read later, so its categories and their entries are built at
        // once from the default record.
        FillChildren(0);
        for (TAbsClassProperty* child : Children())
            child->FillChildren(0);
    }
}

TClassRootPropNode::~TClassRootPropNode()
{
    // The rows are removed only if this root was really shown: there must be a window, a tree item
    // and a control.
    if (window != nullptr && GetTreeItem() != nullptr && window->GetNodeCtrl() != nullptr)
        window->GetNodeCtrl()->DeleteAll();
    // The destructor is the last chance to give the lock back. It cannot return a failure, so the
    // failure is shown as a message.
    if (!ReleaseLock())
        System().ErrorMsg(*this);
}

TAbsClassProperty* TClassRootPropNode::Create() const
{
    return new TClassRootPropNode(nullptr, GetDatabase(), 0, classRecord.QualifiedName(), nullptr, nullptr);
}

// ---------------------------------------------------------------- loading

int TClassRootPropNode::Load()
{
    // The children of a stored class can be read again from its rows. Those of an unsaved class
    // exist only in the tree, so they are kept.
    if (classRecord.cid != 0)
        ResetBranch();
    // An empty node with id 0 simply becomes new, and an unchanged or new node needs no read. The
    // other states go on to read the class from the repository.
    switch (GetStatus(0)) {
    case NODE_EMPTY:
        if (classRecord.cid == 0) {
            SetStatus(NODE_NEW);
            return 1;
        }
        break;
    case NODE_UNCHANGED:
    case NODE_NEW:
        return 1;
    default:
        break;
    }
    ClearError();
    // Kept apart because a read replaces `classRecord`; EndLoad names this id when the class is
    // not found.
    const ULONG32 wanted = classRecord.cid;
    // Each pass reads the class and then gets a step: 1 is done, 0 is failed or refused, -1 means
    // read again. For an unlocked class the first pass takes the lock and gives -1; the second
    // reads the row as locked, finds `lockHeld` set and ends with 1.
    for (;;) {
        if (!ReadLocked())
            return EndLoad(0, wanted);
        int step = PreviewLock();
        // The rights are checked before DecideLock, so no lock is written for a user who fails the
        // check.
        if (step > 0 && !CheckClassEditRights(&System(), &classRecord, readOnlyFlag, nullptr, 3))
            step = TheFailure(System());
        if (step > 0)
            step = DecideLock();
        if (step >= 0)
            return EndLoad(step, wanted);
    }
}

int TClassRootPropNode::ReadLocked()
{
    if (!LoadClass(classRecord.cid, 1))
        return 0;
    // The tree keeps its own copy, apart from the engine's record. GetClassRecord chooses between
    // the two.
    classRecord = *TDatabaseUser::GetClassRecord();
    // This has to happen before a lock is taken: UpdNodeEnd reads an empty status as a class that
    // was deleted and would clear `lockHeld`.
    SetStatus(NODE_UNCHANGED);
    return 1;
}

// Handles the case of another user's lock before the rights are checked: it offers to open the
// class read-only. Returns 1 to go on, 0 to stop and -1 to read again.
int TClassRootPropNode::PreviewLock()
{
    if (readOnlyFlag == nullptr || *readOnlyFlag)
        return 1;
    LOCKSTATE state = classRecord.Lock();
    if (state != LOCK_LOCKED && state != LOCK_HOLD)
        return 1;
    // An administrator is not offered the read-only window here; DecideLock asks about taking the
    // lock over instead.
    if (System().IsZrvnAdmin(nullptr, 1))
        return 1;
    int own = OwnLock();
    if (own != 0)
        return own > 0 ? 1 : 0;
    // The record is unlocked before the question, so it is not held while the dialog waits for an
    // answer.
    ClassTable().UnlockRecord();
    if (!Ask(ESP_READ_ONLY_LOCKED))
        return 0;
    *readOnlyFlag = 1;
    // The record lock was given up, so the class is read again. With the flag now set, the next
    // pass leaves at the first test.
    return -1;
}

// Settles the edit lock for the record just read. Returns 1 when the class can be used as it is,
// -1 when it must be read again after a change or a question, and 0 on failure or refusal.
int TClassRootPropNode::DecideLock()
{
    switch (classRecord.Lock()) {
    case LOCK_NONE:
        // The row stays locked from the read: the engine's read of the class
        // takes the same lock and sees the same row.
        return IsReadOnlyWindow() ? 1 : TakeLock() ? -1 : 0;
    case LOCK_LOCKED:
    case LOCK_HOLD:
        break;
    default:
        return Fail(ESP_CLASS_LOCKED_EXCLUSIVELY);
    }
    // `lockHeld` is set here on the pass after this root took the lock or adopted the user's own,
    // which ends the loop in Load.
    if (IsReadOnlyWindow() || lockHeld)
        return 1;
    int own = OwnLock();
    // OwnLock has already put its error into the status.
    if (own < 0)
        return 0;
    // A lock the user left on hold is turned into a working lock without a question, since
    // TakeLock writes LOCK_LOCKED.
    if (own && classRecord.Lock() == LOCK_HOLD)
        return TakeLock() ? -1 : 0;
    if (own) {
        ClassTable().UnlockRecord();
        if (!Ask(ESP_ALREADY_LOCKED_BY_YOU))
            return 0;
        // The stored lock already names this user, so nothing is written. From here on this root
        // treats the lock as its own and releases it when it closes.
        lockHeld = 1;
        return -1;
    }
    if (!System().IsZrvnAdmin(nullptr, 1))
        return Fail(ESP_CLASS_LOCKED);
    ClassTable().UnlockRecord();
    if (!Ask(ESP_ADMINISTRATOR_TAKES_LOCK))
        return 0;
    // Another user's lock is admitted for this one store only. The flags are narrowed again
    // whether or not it succeeded, so later saves do not override a foreign lock.
    SetLockStatusFlags(LockNone | LockOwnEdit | LockOtherEdit, 0);
    int taken = TakeLock();
    SetLockStatusFlags(LockNone | LockOwnEdit, 0);
    return taken ? -1 : 0;
}

// Tells whether the stored lock belongs to the current user: 1 yes, 0 no, -1 when the user name
// could not be found because of an error. Without a user name or a name subsystem the lock counts
// as someone else's.
int TClassRootPropNode::OwnLock()
{
    String user = System().GetCurrentUser();
    if (user.Len() == 0)
        return System().Error() ? (TheFailure(System()), -1) : 0;
    TUsernameSubSystem* names = System().GetUsernameSubSystem(0);
    if (names == nullptr)
        return 0;
    char owner[TClassRecord::UserSize];
    // The names are compared on a copy, so `szLockOwner` keeps its stored spelling for the
    // messages.
    StrBufCopy(owner, classRecord.szLockOwner, sizeof owner);
    int same = names->NormalizeUser(owner) && names->IsSameUser(owner, user);
    // A name that cannot be normalized means "not the same user", not a failed load, so its error
    // is dropped.
    names->ClearError();
    return same;
}

// Takes the lock by storing the class head unchanged: UpdNodeSave writes the lock columns along
// with the values just read, and a successful UpdNodeEnd sets `lockHeld`.
int TClassRootPropNode::TakeLock()
{
    int ok = BeginClassUpdate() && UpdNodeSave() && UpdNodeEnd();
    // Runs after a failed step too, so the update is ended on every path. The final test of
    // Error() also catches a failure that arises here.
    EndOfUpdate();
    return ok && !Error();
}

int TClassRootPropNode::Ask(int status)
{
    String owner(classRecord.szLockOwner);
    if (Warn(status, owner, classRecord.QualifiedName()))
        return 1;
    // A refusal is an answer: with the status cleared, the load ends with 0 but without an error
    // to report.
    ClearError();
    return 0;
}

// The single way out of the loading loop. It gives up the record lock in every case, and an error
// in the status outweighs `ok`. A result of 0 without an error means that the user refused.
int TClassRootPropNode::EndLoad(int ok, ULONG32 wanted)
{
    ClassTable().UnlockRecord();
    if (Error()) {
        // A class that was not found has no usable record, so the message names the wanted id.
        // Other errors name the lock owner and the class.
        if (Status() == ESP_RECORD_NOT_FOUND)
            Fail(ESP_RECORD_NOT_FOUND, ("class id " + std::to_string(wanted)).c_str());
        else
            Fail(Status(), String("Lock owner=") + classRecord.szLockOwner, classRecord.QualifiedName());
        return 0;
    }
    return ok;
}

// --------------------------------------------------------------- children

int TClassRootPropNode::FillChildren(int show)
{
    if (IsFilled())
        return 1;
    // The categories read their rows in one snapshot of the repository,
    // which spares it a lock for every statement; a repository that cannot
    // give one reads them as usual. In the snapshot the class's rows cannot
    // change, so its lists and function categories are served from one read
    // of its Data and Member rows instead of a seek for every row.
    TZorvaneDatabase* database = classRecord.cid != 0 ? GetDatabase() : nullptr;
    // The two aids are nested: rows are held only inside a snapshot and released before it ends.
    // Neither is required, so a failure to get one is cleared and does not make the filling fail.
    const int snapshot = database != nullptr && database->BeginRead();
    if (database != nullptr && !snapshot)
        database->ClearError();
    const int held = snapshot && database->HoldClassRows(classRecord.cid);
    if (snapshot && !held)
        database->ClearError();
    const int filled = FillCategories(show);
    if (held)
        database->ReleaseClassRows();
    if (snapshot)
        database->EndRead();
    return filled;
}

// Decides from the class record alone which categories exist: a list id or text column that is set
// brings in its category. Only the function categories need a look at the members.
int TClassRootPropNode::FillCategories(int show)
{
    const TClassRecord& r = classRecord;
    // A stored class gets this category only when one of its columns has content, but an unsaved
    // class gets it regardless.
    if (r.cid == 0 || r.iidDescription || r.iidHistory || r.iidSampleCode || r.szSourceFile[0] || r.szHeaderFile[0] ||
        r.szCreator[0])
        AddChildNode(new TGeneralCategoryPropNode);
    if (r.iidCustomH0 || r.iidCustomH1 || r.iidCustomH2 || r.iidCustomH3 || r.iidCustomS0 || r.iidCustomS1 ||
        r.iidCustomPrivate || r.iidCustomProtected || r.iidCustomPublic)
        AddChildNode(new TCustomCodeCategoryPropNode);
    if (r.iidTemplateParmList)
        AddChildNode(new TParameterListPropNode(
            ITEM_CLASS_TEMPLATEPARMS, NODETYPE_TEMPLATE_ARGUMENTS, static_cast<int>(ID_DEFINE_TEMPLATE_ARGUMENT)));
    if (r.iidHeaderIncludesList || r.iidSourceIncludesList)
        AddChildNode(new TIncludeFileCategoryPropNode);
    if (r.iidBaseList)
        AddChildNode(new TBaseClassCategoryPropNode);
    if (r.iidMemberDataList)
        AddChildNode(new TMemberDataCategoryPropNode(0));
    if (r.iidFriendList)
        AddChildNode(new TFriendCategoryPropNode);
    // The record is not asked about functions here, so each kind is tried in turn. An unsaved
    // class has no stored members and skips this.
    if (r.cid != 0)
        for (int type : {NODETYPE_CONSTRUCTORS, NODETYPE_DESTRUCTORS, NODETYPE_MEMBER_FUNCTIONS, NODETYPE_OPERATORS,
                 NODETYPE_GLOBAL_FUNCTIONS, NODETYPE_GLOBAL_OPERATORS})
            AddFunctionCategory(type);
    if (r.iidGlobalDataList)
        AddChildNode(new TMemberDataCategoryPropNode(1));
    return TAbsClassProperty::FillChildren(show);
}

// A function category stands in the tree only while the class has members
// of its kind.
void TClassRootPropNode::AddFunctionCategory(int typeId)
{
    auto* category = new TFunctionCategoryBasePropNode(typeId);
    if (!AddChildNode(category))
        return;
    category->FillChildren(0);
    // The category had to be filled to learn that it is empty; it is then taken out again.
    if (category->Children().empty())
        delete category;
}

// Finds a category that can take items. An empty or deleted one is passed over, so a later Define
// or paste makes a fresh category rather than adding to one marked for deletion.
TAbsClassProperty* TClassRootPropNode::FindCategory(int typeId)
{
    FillChildren(0);
    for (TAbsClassProperty* child : Children())
        if (child->GetTypeId() == typeId && child->GetOwnStatus() != NODE_EMPTY &&
            child->GetOwnStatus() != NODE_DELETED)
            return child;
    return nullptr;
}

// Makes a category that is not yet in the tree; the caller has to add it. Any type without its own
// case becomes a function category, so callers must pass only types that come from the tables
// above.
TAbsClassProperty* TClassRootPropNode::MakeCategory(int typeId) const
{
    switch (typeId) {
    case NODETYPE_GENERAL_INFORMATION:
        return new TGeneralCategoryPropNode;
    case NODETYPE_CUSTOM_CODE:
        return new TCustomCodeCategoryPropNode;
    case NODETYPE_TEMPLATE_ARGUMENTS:
        return new TParameterListPropNode(
            ITEM_CLASS_TEMPLATEPARMS, NODETYPE_TEMPLATE_ARGUMENTS, static_cast<int>(ID_DEFINE_TEMPLATE_ARGUMENT));
    case NODETYPE_INCLUDE_FILES:
        return new TIncludeFileCategoryPropNode;
    case NODETYPE_BASE_CLASSES:
        return new TBaseClassCategoryPropNode;
    case NODETYPE_MEMBER_DATA_ITEMS:
        return new TMemberDataCategoryPropNode(0);
    case NODETYPE_GLOBAL_DATA_ITEMS:
        return new TMemberDataCategoryPropNode(1);
    case NODETYPE_FRIENDS:
        return new TFriendCategoryPropNode;
    default:
        return new TFunctionCategoryBasePropNode(typeId);
    }
}

int TClassRootPropNode::CanDefine(int command)
{
    const bool group = classRecord.IsFunctionGroup();
    // In a function group a base class command gives 0 and an include file command gives 1.
    // Commands in neither table are left to the base class.
    for (const TRootDefine& define : kRootDefines)
        if (static_cast<int>(define.command) == command)
            return !group || define.inFunctionGroup;
    for (std::uint32_t general : kGeneralDefines)
        if (static_cast<int>(general) == command)
            return 1;
    return TAbsClassProperty::CanDefine(command);
}

int TClassRootPropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    const int type = scrap->GetTypeId();
    // A whole class can be dropped on any class; DoPaste then deals with its categories one at a
    // time.
    if (type == NODETYPE_CLASS)
        return 1;
    const TRootPaste paste = RootPasteOf(type);
    return paste.category != 0 && (paste.inFunctionGroup || !classRecord.IsFunctionGroup());
}

int TClassRootPropNode::DoDefine(int command)
{
    DoOpen();
    for (const TRootDefine& define : kRootDefines) {
        if (static_cast<int>(define.command) != command)
            continue;
        if (!CanDefine(command))
            break;
        // The last argument differs for an existing category and for one just made, which is not
        // in the tree yet.
        if (TAbsClassProperty* category = FindCategory(define.category))
            return DefineNode(this, category, 0);
        return DefineNode(this, MakeCategory(define.category), 1);
    }
    for (std::uint32_t general : kGeneralDefines) {
        if (static_cast<int>(general) != command)
            continue;
        TAbsClassProperty* category = FindCategory(NODETYPE_GENERAL_INFORMATION);
        if (category == nullptr) {
            category = MakeCategory(NODETYPE_GENERAL_INFORMATION);
            if (!AddChildNode(category))
                return 0;
            // The qualified name calls the base version of Activate directly, bypassing an
            // override in the category.
            category->TAbsClassProperty::Activate();
        }
        category->ShowNode(1, 0);
        category->DoOpen();
        // The category has its own status, so its failure is carried over to the root, where the
        // caller looks for it.
        return category->DoDefine(command) ? 1 : TheFailure(*category);
    }
    return Fail(ESP_INTERNAL_ERROR, nullptr, "TClassRootPropNode::DoDefine()");
}

int TClassRootPropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    NYP answer = Prompt;
    const int shift = CheckShiftKey(answer);
    DoOpen();
    const int type = scrap->GetTypeId();
    if (type == NODETYPE_CLASS) {
        // With Shift the scrap class replaces this one. Otherwise each of its categories is pasted
        // by a recursive call, which ends at the first failure and keeps what was pasted before
        // it.
        if (shift == 1)
            return Paste(scrap, PASTE_REPLACE, 1, 1);
        scrap->FillChildren(0);
        for (TAbsClassProperty* child : scrap->Children())
            if (!DoPaste(child))
                return 0;
        return 1;
    }
    // Past this test RootPasteOf is known to give a category, so the type handed to MakeCategory
    // is never 0.
    if (!CanPaste(scrap))
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TClassRootPropNode::DoPaste()");
    const int categoryType = RootPasteOf(type).category;
    TAbsClassProperty* category = FindCategory(categoryType);
    if (category == nullptr) {
        category = MakeCategory(categoryType);
        if (!AddChildNode(category))
            return 0;
        category->TAbsClassProperty::Activate();
    }
    category->ShowNode(1, 0);
    category->DoOpen();
    return category->DoPaste(scrap) ? 1 : TheFailure(*category);
}

// The root's menu offers Custom Code... under the key of the alias (Ctrl+F),
// as the Custom Code category maps it: the key does there what it shows.
void TClassRootPropNode::MapCommand(int& command)
{
    if (command == static_cast<int>(ID_ALIAS_PARAMETER))
        command = ID_DEFINE_TEMPLATE_ARGUMENT;
    else if (command == static_cast<int>(ID_ALIAS_CODE))
        command = ID_DEFINE_CUSTOM_CODE;
    else
        TAbsClassProperty::MapCommand(command);
}

const std::vector<int>* TClassRootPropNode::GetChildTypes()
{
    return &kChildTypes;
}

String TClassRootPropNode::GetText()
{
    String text = classRecord.QualifiedName();
    int isTemplate = classRecord.IsTemplate();
    // A class template named List reads "List<>", then its kind and "Template". A templated
    // function group leaves out the brackets but keeps the last word.
    if (isTemplate && !classRecord.IsFunctionGroup())
        text << "<>";
    text << " " << classRecord.ClassTypeKeyTitle();
    if (isTemplate)
        text << " Template";
    return text;
}

String TClassRootPropNode::GetValue()
{
    return classRecord.QualifiedName();
}

int TClassRootPropNode::GetBitmap(int which)
{
    if (which != 0)
        return TAbsClassProperty::GetBitmap(which);
    // For a class type of value 1 the open image is 4 + 2 = 6 and the closed one 7.
    return kClassImageBase + 2 * static_cast<int>(classRecord.ClassType()) + (IsOpen() ? 0 : 1);
}

// While a store is running, a caller that asks for the current record gets the one the engine is
// writing; otherwise it gets the tree's copy.
TClassRecord* TClassRootPropNode::GetClassRecord(int current)
{
    if (current && IsUpdating())
        return TDatabaseUser::GetClassRecord();
    return &classRecord;
}

// ------------------------------------------------------------------ saving

int TClassRootPropNode::UpdNodeBegin()
{
    // A read-only window never writes: not the class, not its lock columns.
    if (IsReadOnlyWindow())
        return Fail(ESP_READ_ONLY_LOCKED, String("Lock owner=") + classRecord.szLockOwner, classRecord.QualifiedName());
    // The tree's status sets what the store expects to find. An unchanged or changed class must
    // exist and is updated, a new one must not exist yet, and a deleted one must exist and is
    // removed. An empty node has nothing to save.
    switch (GetStatus(0)) {
    case NODE_UNCHANGED:
    case NODE_CHANGED:
        return Class(classRecord.cid, EXIST_UPDATE, NOEXIST_ERROR, nullptr);
    case NODE_NEW:
        return Class(0, EXIST_ERROR, NOEXIST_CREATE, nullptr);
    case NODE_DELETED:
        return Class(classRecord.cid, EXIST_DELETE, NOEXIST_ERROR, nullptr);
    default:
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TClassRootPropNode::UpdNodeBegin()");
    }
}

int TClassRootPropNode::UpdNodeSave()
{
    String user = System().GetCurrentUser();
    if (user.Len() == 0)
        return TheFailure(System());
    const TClassRecord& r = classRecord;
    // Each save writes the lock again for the current user, so the class stays locked after it is
    // saved. The chain stops at the first column that fails.
    return LockStatus(LOCK_LOCKED) && LockOwner(user) && Modifier(r.szModifier) && Name(r.QualifiedName()) &&
           ClassType(r.ClassType()) && BuildTag(r.szBuildTag) && MFC(MfcKind, r.MfcType()) &&
           MFC(MfcMessageMap, r.MfcUsesMessageMap()) && MFC(MfcStdAfx, r.MfcUsesStdAfx()) &&
           MFC(MfcClassWizard, r.MfcClassWiz()) && OWL(r.OwlUsesResponseTable(), r.OwlResponseArgs());
}

// A class that fails to end is rolled back whole, lock columns included:
// the lock this root held is still its own, so a failure leaves `lockHeld`
// as it was and the close still releases it.
int TClassRootPropNode::UpdNodeEnd()
{
    int ended = EndClass(&classRecord);
    // A class whose delete was stored (its status now empty) is gone with
    // its lock: its close has nothing to give back.
    if (ended)
        lockHeld = GetOwnStatus() == NODE_EMPTY ? 0 : 1;
    // The row is refreshed after a failed end as well, so it shows the state the tree is in now.
    UpdateDisplay();
    return ended;
}

// A lock change enters the stored class as it is, whatever the tree's
// status: a class marked deleted in the tree is not deleted by its close.
int TClassRootPropNode::BeginClassUpdate()
{
    // A lock still held when the class turned read-only is ours to give back.
    if (IsReadOnlyWindow() && !lockHeld)
        return Fail(ESP_READ_ONLY_LOCKED, String("Lock owner=") + classRecord.szLockOwner, classRecord.QualifiedName());
    // The modification time and archive state are passed back as they were read, so taking or
    // releasing a lock does not look like a change to the class.
    return Class(classRecord.cid, EXIST_UPDATE, NOEXIST_ERROR, nullptr) && ModifyTime(classRecord.tsModifyTime) &&
           ArchiveStatus(classRecord.HasArchive(), classRecord.Versioned());
}

void TClassRootPropNode::TurnReadOnly()
{
    // A second call finds the window read-only already and does nothing.
    if (IsReadOnlyWindow())
        return;
    // In the middle of a store the lock goes back with the close instead.
    if (!IsClassStoreOpen() && !ReleaseLock())
        System().ErrorMsg(*this);
    // The failure to release was shown above; clearing it leaves the root usable for reading.
    ClearError();
    // This root's own mark works even when no flag was given; the shared flag is set as well where
    // there is one.
    damagedReadOnly = 1;
    if (readOnlyFlag != nullptr)
        *readOnlyFlag = 1;
    UpdateDisplay();
}

// Gives the lock back, or puts it on hold when `keepLock` is set. With no lock held there is
// nothing to do and it succeeds.
int TClassRootPropNode::ReleaseLock()
{
    if (!lockHeld)
        return 1;
    LOCKSTATE state = keepLock ? LOCK_HOLD : LOCK_NONE;
    // UpdNodeSave is left out here because it would write LOCK_LOCKED again; only the new lock
    // state is stored.
    if (BeginClassUpdate() && LockStatus(state))
        UpdNodeEnd();
    EndOfUpdate();
    // Must follow UpdNodeEnd, which sets `lockHeld` to 1 after a successful store. It is cleared
    // after a failure too, so the release is tried only once.
    lockHeld = 0;
    return !Error();
}
