// The list categories and their data items: filling a list from its chain,
// reading a row, its children, define and paste, the inspector items of
// base classes and data, and rewriting the chain when the list is saved.
#include "composer/listnodes.h"

#include "appframe/views/inspector.h"
#include "composer/classroot.h"
#include "composer/paramnodes.h"
#include "composer/stringnodes.h"
#include "composer/textnodes.h"
#include "kernel/childproc.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "model/dbuser.h"
#include "model/listupdate.h"
#include "model/updateengine.h"
#include "platform/uiids.h"

namespace {

// Image indexes that the constructors below, and MakeGlobal, hand to the node classes. Of the
// categories here, the includes lists are the ones that pass a separate closed image.
enum : int {
    IMAGE_BASE_CLASSES = 14,
    IMAGE_MEMBER_DATA_ITEMS = 22,
    IMAGE_FRIENDS = 28,
    IMAGE_GLOBAL_DATA_ITEMS = 32,
    IMAGE_INCLUDES_OPEN = 38,
    IMAGE_INCLUDES_CLOSED = 39,
    IMAGE_INITIALIZER_OVERRIDES = 66,
    IMAGE_BASE_CLASS = 40,
    IMAGE_INCLUDE_FILE = 41,
    IMAGE_MEMBER_DATA = 44,
    IMAGE_FRIEND = 47,
    IMAGE_GLOBAL_DATA = 49,
    IMAGE_INITIALIZER_OVERRIDE = 67,
};

// GetChildTypes hands out a pointer to these vectors, so they have to live as long as the program
// and must not become locals.
const std::vector<int> kBaseClassChildren = {
    NODETYPE_LINE_COMMENT, NODETYPE_DESCRIPTION, NODETYPE_INITIALIZER_PARAMETERS};
const std::vector<int> kMemberDataChildren = {
    NODETYPE_LINE_COMMENT, NODETYPE_DESCRIPTION, NODETYPE_INITIALIZER_PARAMETERS, NODETYPE_STATIC_INITIALIZER};

// Counts a whole parameter list as well as a single parameter, of the ordinary and of the
// initializer kind, so either can be dropped on an item that takes initializer parameters.
int IsParameterScrap(int typeId)
{
    return typeId == NODETYPE_PARAMETERS || typeId == NODETYPE_PARAMETER || typeId == NODETYPE_INITIALIZER_PARAMETERS ||
           typeId == NODETYPE_INITIALIZER_PARAMETER;
}

int IsMemberDataType(int typeId)
{
    return typeId == NODETYPE_MEMBER_DATA || typeId == NODETYPE_GLOBAL_DATA;
}

// A data item's child that takes part in its row: the line comment writes
// its private copy into the row before the row is stored.
int FlushIntoRow(TAbsClassProperty* child)
{
    // A child without a field buffer has nothing to write into the row, which counts as success.
    TRelativeStringBuffer* buffer = child->GetFieldBuffer();
    return buffer == nullptr || buffer->Flush();
}

// The name an initializer override takes from member data or a base class.
String OverrideName(const TAbsDataPropNode& item)
{
    // The type id has to be checked before the cast: only member and global data rows are read
    // through TMemberDataRecord, whose GetName supplies the name. Other rows give szName as it
    // stands.
    if (IsMemberDataType(item.GetTypeId()))
        return static_cast<const TMemberDataRecord&>(item.record).GetName();
    return String(item.record.szName);
}

}  // namespace

// -------------------------------------------------------------- data items

TAbsDataPropNode::TAbsDataPropNode(int typeId, int image, ULONG32 itemId, const TDataRecord* row)
    : TAbsClassProperty(typeId, image), haveRow(row != nullptr)
{
    labelStyle = LABEL_VALUE;
    // UpdNodeSave has work to do even for an unchanged item, because it must move the list's
    // cursor past that item's stored row.
    alwaysSave = 1;
    // A given row is copied whole and its own id counts, so itemId is then ignored. Without a row
    // only the id is filled in here, and the derived constructors set the defaults.
    if (row != nullptr)
        record = *row;
    else
        record.iid = itemId;
}

void TAbsDataPropNode::CopyFrom(const TAbsClassProperty& other)
{
    TAbsClassProperty::CopyFrom(other);
    const auto* item = dynamic_cast<const TAbsDataPropNode*>(&other);
    if (item == nullptr)
        return;
    // The row's own id and the ids of its parameter list, description and extra part are not
    // copied, so the copy does not point at parts that belong to the source item.
    record.dwFlags = item->record.dwFlags;
    record.Name(item->record.szName);
    record.BuildTag(item->record.szBuildTag);
    record.LineComment(item->record.szLineComment);
}

int TAbsDataPropNode::Load()
{
    // The row is copied out of the database user's record into this node, so the item works on its
    // own values from then on. A failed LoadData leaves record as it was.
    return LoadItemRow(haveRow, record.iid, [this](TDatabaseUser& user, ULONG32 cid) {
        if (!user.LoadData(record.iid, cid))
            return false;
        record = user.DataRecord();
        return true;
    });
}

TAbsClassProperty* TAbsDataPropNode::FindChild(int typeId) const
{
    // A child marked deleted is passed over, so defining a part again after it was deleted makes a
    // fresh node instead of editing the deleted one. Null means the item has no such part at
    // present.
    for (TAbsClassProperty* child : Children())
        if (child->GetTypeId() == typeId && child->GetOwnStatus() != NODE_DELETED)
            return child;
    return nullptr;
}

// The children of a row: each part it holds, loaded as it is added.
int TAbsDataPropNode::FillChildren(int show)
{
    if (IsFilled())
        return 1;
    TAbsClassProperty::FillChildren(show);
    // A part gets a node only if the row holds it. For example, a row with iidParmList 0, a line
    // comment "x" and iidComment 0 gets the line comment child and neither of the other two. The
    // Takes... checks keep parts away from kinds of item that do not support them.
    if (TakesParameters() && record.iidParmList != 0)
        AddChildNode(new TParameterListPropNode(
            ITEM_DATA_PARMLIST, NODETYPE_INITIALIZER_PARAMETERS, static_cast<int>(ID_DEFINE_INITIALIZER_PARAMETER)));
    if (record.szLineComment[0] != '\0')
        AddChildNode(new TLineCommentPropNode(0, NODE_UNCHANGED));
    if (record.iidComment != 0)
        AddChildNode(new TDescriptionPropNode(ITEM_DATA_COMMENT));
    if (TakesStaticInitializer() && record.iidExtra != 0)
        AddChildNode(new TStaticInitializerPropNode);
    return 1;
}

TParameterListPropNode* TAbsDataPropNode::InitializerParameters(int make)
{
    // Finds the item's parameter list, filling the children first so that a stored list is found.
    // With make nonzero a missing list is added empty. Null comes back if this kind takes no
    // parameters, if the list is missing and make is zero, or if adding it fails, so callers must
    // test the result.
    if (!TakesParameters())
        return nullptr;
    FillChildren(0);
    if (auto* list = dynamic_cast<TParameterListPropNode*>(FindChild(NODETYPE_INITIALIZER_PARAMETERS)))
        return list;
    if (!make)
        return nullptr;
    auto* list = new TParameterListPropNode(
        ITEM_DATA_PARMLIST, NODETYPE_INITIALIZER_PARAMETERS, static_cast<int>(ID_DEFINE_INITIALIZER_PARAMETER));
    if (!AddChildNode(list))
        return nullptr;
    // The qualified name calls the TAbsClassProperty version directly, so an override in the
    // list's own class does not run here.
    list->TAbsClassProperty::Activate();
    return list;
}

void TAbsDataPropNode::MapCommand(int& command)
{
    // The alias commands are general and become this item's specific ones, changed in place
    // through the reference. If the kind lacks the part, the alias goes on to the base class
    // unchanged.
    if (command == static_cast<int>(ID_ALIAS_PARAMETER) && TakesParameters())
        command = ID_DEFINE_INITIALIZER_PARAMETER;
    else if (command == static_cast<int>(ID_ALIAS_CODE) && TakesStaticInitializer())
        command = ID_DEFINE_STATIC_INITIALIZER;
    else
        TAbsClassProperty::MapCommand(command);
}

int TAbsDataPropNode::CanDefine(int command)
{
    switch (command) {
    case ID_DEFINE_LINE_COMMENT:
    case ID_DEFINE_DESCRIPTION:
        return 1;
    case ID_DEFINE_INITIALIZER_PARAMETER:
        return TakesParameters();
    case ID_DEFINE_STATIC_INITIALIZER:
        return TakesStaticInitializer();
    default:
        return TAbsClassProperty::CanDefine(command);
    }
}

// A part the item has is edited; one it lacks is made and defined.
int TAbsDataPropNode::DoDefine(int command)
{
    // Commands this item cannot define, and its own insert command, go to the base class. The
    // switch below therefore sees only commands for parts that this kind of item can hold.
    if (!CanDefine(command) || command == GetInsertCommand())
        return TAbsClassProperty::DoDefine(command);
    // The make function runs only when FindChild finds nothing, so no node is allocated for a part
    // that already exists. If editing an existing part fails, its error is taken over by this
    // item.
    auto part = [&](int typeId, auto make) {
        DoOpen();
        if (TAbsClassProperty* child = FindChild(typeId)) {
            child->ShowNode(1, 0);
            return child->DoEdit() ? 1 : TheFailure(*child);
        }
        return DefineNode(this, make(), 1);
    };
    switch (command) {
    case ID_DEFINE_LINE_COMMENT:
        return part(NODETYPE_LINE_COMMENT, [] { return new TLineCommentPropNode(0, NODE_NEW); });
    case ID_DEFINE_DESCRIPTION:
        return part(NODETYPE_DESCRIPTION, [] { return new TDescriptionPropNode(ITEM_DATA_COMMENT); });
    case ID_DEFINE_STATIC_INITIALIZER:
        return part(NODETYPE_STATIC_INITIALIZER, [] { return new TStaticInitializerPropNode; });
    case ID_DEFINE_INITIALIZER_PARAMETER: {
        DoOpen();
        // Unlike the other parts, an existing parameter list is not edited itself: the same
        // command is passed down to it, so that the list handles the parameter. Only without a
        // list is a new one made and defined.
        if (TParameterListPropNode* list = InitializerParameters(0)) {
            list->ShowNode(1, 0);
            return list->DoDefine(command) ? 1 : TheFailure(*list);
        }
        auto* list = new TParameterListPropNode(ITEM_DATA_PARMLIST, NODETYPE_INITIALIZER_PARAMETERS, command);
        return DefineNode(this, list, 1);
    }
    default:
        return TAbsClassProperty::DoDefine(command);
    }
}

int TAbsDataPropNode::CanPaste(TAbsClassProperty* scrap)
{
    // Besides its own kind and its parts, an item accepts the kind of its parent category, whose
    // children then go in beside it. Each type accepted here needs a branch in DoPaste, which
    // otherwise ends in an internal error; overrides that accept more types handle them before
    // calling the base version.
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    int type = scrap->GetTypeId();
    TAbsClassProperty* parent = GetParent();
    return type == GetTypeId() || (parent != nullptr && type == parent->GetTypeId()) || type == NODETYPE_DESCRIPTION ||
           type == NODETYPE_LINE_COMMENT || (TakesParameters() && IsParameterScrap(type));
}

int TAbsDataPropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    int type = scrap->GetTypeId();
    TAbsClassProperty* parent = GetParent();
    // An item of the same kind can replace this one or become its sibling, while a whole category
    // of the parent's kind below only adds its children as siblings.
    if (type == GetTypeId())
        return Paste(scrap, PASTE_REPLACE_OR_SIBLING, 1, 2);
    if (parent != nullptr && type == parent->GetTypeId())
        return PasteChildren(scrap, PASTE_SIBLING, 1, 2);
    if (type == NODETYPE_LINE_COMMENT || type == NODETYPE_DESCRIPTION)
        return Paste(scrap, PASTE_REPLACE_CHILD, 1, 2);
    if (TakesParameters() && IsParameterScrap(type)) {
        DoOpen();
        // The list is made if the row has none, so parameters can be pasted on an item that had no
        // parameter list until now. The paste itself is then left to that list.
        TParameterListPropNode* list = InitializerParameters(1);
        // An error already recorded on this node is kept; the internal error is set only when a
        // missing list left no error behind.
        if (list == nullptr)
            return Error() ? 0 : FailHere(ESP_INTERNAL_ERROR, "TAbsDataPropNode::DoPaste()");
        list->ShowNode(1, 0);
        list->DoOpen();
        return list->DoPaste(scrap) ? 1 : TheFailure(*list);
    }
    return Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsDataPropNode::DoPaste()");
}

// A description pasted here describes this row, wherever it came from.
int TAbsDataPropNode::PrepareDrop(TAbsClassProperty*& copy, int, int, int)
{
    if (auto* text = dynamic_cast<TDescriptionPropNode*>(copy))
        text->SetItemField(ITEM_DATA_COMMENT);
    return 1;
}

// The line comment follows the row's field after the property dialog.
int TAbsDataPropNode::Notify(TAbsClassProperty* sender, int code)
{
    // A sender means a child is reporting, which the base class handles. A null sender means the
    // item's own row has changed.
    if (sender != nullptr)
        return TAbsClassProperty::Notify(sender, code);
    // Row and child are brought in line in three ways: an emptied field removes the node, a newly
    // filled field adds one, and with both present the node is told to follow the new text. An
    // item whose children are not filled yet needs nothing here, since FillChildren will read the
    // current row.
    if (code == NOTIFY_CHANGED && IsFilled()) {
        TAbsClassProperty* comment = FindChild(NODETYPE_LINE_COMMENT);
        if (record.szLineComment[0] == '\0' && comment != nullptr)
            delete comment;
        else if (record.szLineComment[0] != '\0' && comment == nullptr) {
            auto* added = new TLineCommentPropNode(0, NODE_NEW);
            if (AddChildNode(added) && IsOpen())
                added->ShowNode(1, 0);
        } else if (comment != nullptr)
            comment->Notify(this, NOTIFY_CHANGED);
        NoteChildStatus(0);
    }
    // The change is passed up so that the category hears of it; an item without a parent has
    // nobody to tell and reports success.
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->Notify(this, code) : 1;
}

// Has to run before the row is stored: the children write into record, and UpdNodeSave passes that
// same record to the update tool afterwards. The first child that fails to save stops the loop,
// and its error is taken over.
int TAbsDataPropNode::SaveChildren()
{
    for (TAbsClassProperty* child : Children()) {
        FlushIntoRow(child);
        if (!child->SaveNode())
            return TheFailure(*child);
    }
    return 1;
}

// Writes this item through the update tool of the parent list. That tool exists only between the
// list's UpdNodeBegin and UpdNodeEnd, so a save outside that span, or under a parent that is not a
// list, fails with an internal error.
int TAbsDataPropNode::UpdNodeSave()
{
    auto* list = dynamic_cast<TListBasePropNode*>(GetParent());
    TListUpdateTool* tool = list ? list->GetUpdateTool() : nullptr;
    if (tool == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsDataPropNode::UpdNodeSave()");
    // The tool's cursor moves along the stored chain in step with the items, so they must be saved
    // in tree order, and a deleted item has to stay in the tree until then. Take stored rows A, B,
    // C and a tree of A unchanged, X new, B deleted, C changed: the tool steps to A, inserts X,
    // deletes B as the next row, steps to C and rewrites it.
    switch (GetStatus(0)) {
    case NODE_UNCHANGED:
        return tool->Next() ? 1 : TheFailure(*tool);
    case NODE_CHANGED:
        // The cursor must stand on this item's own row before SetRecord, or the record would
        // overwrite the row before it.
        if (!tool->Next())
            return TheFailure(*tool);
        return SaveChildren() && (tool->SetRecord(record) || TheFailure(*tool));
    case NODE_NEW:
        return SaveChildren() && (tool->InsertRecord(record, 1) || TheFailure(*tool));
    case NODE_DELETED:
        return tool->DeleteNextRecord() ? 1 : TheFailure(*tool);
    default:
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TAbsDataPropNode::UpdNodeSave()");
    }
}

// ------------------------------------------------------------------ leaves

TBaseClassPropNode::TBaseClassPropNode(ULONG32 itemId, const TDataRecord* row)
    : TAbsDataPropNode(NODETYPE_BASE_CLASS, IMAGE_BASE_CLASS, itemId, row)
{
    positional = 1;
    // Defaults are for new items only; a stored row keeps its values. The id is set again after
    // Clear, which starts the record afresh. A new base class begins with public access.
    if (row == nullptr) {
        static_cast<TBaseClassRecord&>(record).Clear();
        static_cast<TBaseClassRecord&>(record).Public();
        record.iid = itemId;
    }
}

const std::vector<int>* TBaseClassPropNode::GetChildTypes()
{
    return &kBaseClassChildren;
}

TFriendPropNode::TFriendPropNode(ULONG32 itemId, const TDataRecord* row)
    : TAbsDataPropNode(NODETYPE_FRIEND, IMAGE_FRIEND, itemId, row)
{
    // A new friend starts from a cleared record with just its id. Unlike the other item kinds
    // here, this constructor does not set positional.
    if (row == nullptr) {
        static_cast<TFriendRecord&>(record).Clear();
        record.iid = itemId;
    }
}

TIncludeFilePropNode::TIncludeFilePropNode(ULONG32 itemId, const TDataRecord* row)
    : TAbsDataPropNode(NODETYPE_INCLUDE_FILE, IMAGE_INCLUDE_FILE, itemId, row)
{
    positional = 1;
    if (row == nullptr) {
        auto& include = static_cast<TIncludeFileRecord&>(record);
        include.Clear();
        // A new include starts with this conditional style, which the inspector can change; a
        // stored row keeps the style it was saved with.
        include.Conditional(COND_ZORVANE);
        record.iid = itemId;
    }
}

String TIncludeFilePropNode::GetValue()
{
    return static_cast<const TIncludeFileRecord&>(record).DelimitedName(INCDELIM_QUOTES, INCDELIM_ANGLE);
}

TInitializerOverridePropNode::TInitializerOverridePropNode(ULONG32 itemId, const TDataRecord* row)
    : TAbsDataPropNode(NODETYPE_INITIALIZER_OVERRIDE, IMAGE_INITIALIZER_OVERRIDE, itemId, row)
{
    positional = 1;
    // An override keeps its name, line comment and parameter list in a row of the base class
    // layout, but sets no access of its own.
    if (row == nullptr) {
        static_cast<TBaseClassRecord&>(record).Clear();
        record.iid = itemId;
    }
}

String TInitializerOverridePropNode::GetValue()
{
    // The text reads like an entry in a constructor's initializer list: the name TBase with the
    // joined parameters "a, b" gives TBase(a, b), and without parameters TBase(). If there is no
    // class record, the bare name is returned.
    String text(record.szName);
    if (GetClassRecord(0) == nullptr)
        return text;
    // Asking for the parameters fills the children, so that is done only if the row names a list
    // or the children are there already. The second test catches a new list that has no stored id
    // yet.
    TParameterListPropNode* parameters = record.iidParmList != 0 || IsFilled() ? InitializerParameters(0) : nullptr;
    text << "(" << (parameters ? parameters->GetJoinedText() : String()) << ")";
    return text;
}

int TInitializerOverridePropNode::Notify(TAbsClassProperty* sender, int code)
{
    // GetValue includes the parameters, so the label must be redrawn when the item's own list
    // changes. The parent test shuts out messages from a list that hangs elsewhere.
    if (sender != nullptr && sender->GetTypeId() == NODETYPE_INITIALIZER_PARAMETERS && sender->GetParent() == this)
        UpdateText();
    return TAbsDataPropNode::Notify(sender, code);
}

int TInitializerOverridePropNode::CanPaste(TAbsClassProperty* scrap)
{
    if (TAbsDataPropNode::CanPaste(scrap))
        return 1;
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    // Base classes and member data, single or as a category, are welcome too because PrepareDrop
    // turns them into overrides.
    int type = scrap->GetTypeId();
    return type == NODETYPE_BASE_CLASS || type == NODETYPE_MEMBER_DATA || type == NODETYPE_BASE_CLASSES ||
           type == NODETYPE_MEMBER_DATA_ITEMS;
}

int TInitializerOverridePropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    // These types must be caught before the base version, which has no branch for them and would
    // report an internal error.
    switch (scrap->GetTypeId()) {
    case NODETYPE_BASE_CLASSES:
    case NODETYPE_MEMBER_DATA_ITEMS:
        return PasteChildren(scrap, PASTE_SIBLING, 1, 2);
    case NODETYPE_BASE_CLASS:
    case NODETYPE_MEMBER_DATA:
        return Paste(scrap, PASTE_REPLACE_OR_SIBLING, 1, 2);
    default:
        return TAbsDataPropNode::DoPaste(scrap);
    }
}

int TInitializerOverridePropNode::PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer)
{
    // The conversion may delete the node and put a new one in copy, so nothing may hold the old
    // pointer across this call. Nodes it does not convert, such as descriptions, reach the base
    // version unchanged.
    ConvertToOverride(copy);
    return TAbsDataPropNode::PrepareDrop(copy, mode, confirm, shiftAnswer);
}

TMemberDataPropNode::TMemberDataPropNode(int global, ULONG32 itemId, const TDataRecord* row, const TClassRecord* owner)
    : TAbsDataPropNode(global ? NODETYPE_GLOBAL_DATA : NODETYPE_MEMBER_DATA,
          global ? IMAGE_GLOBAL_DATA : IMAGE_MEMBER_DATA, itemId, row)
{
    positional = 1;
    if (row == nullptr) {
        auto& data = static_cast<TMemberDataRecord&>(record);
        data.Clear();
        // A new item gets the default access of its owner as in C++: private in a class, public
        // otherwise. With no owner, as in Create, it is public.
        if (owner != nullptr && owner->IsClass())
            data.Private();
        else
            data.Public();
        record.iid = itemId;
    }
}

TAbsClassProperty* TMemberDataPropNode::Create() const
{
    // The blank item is of the same kind and has id 0. Its public access is only a start, as
    // CopyFrom later overwrites the flags.
    return new TMemberDataPropNode(IsGlobal(), 0, nullptr, nullptr);
}

void TMemberDataPropNode::MakeGlobal(int global)
{
    // Only the node's type and image change; the record and its flags stay as they are.
    SetAppearance(
        global ? NODETYPE_GLOBAL_DATA : NODETYPE_MEMBER_DATA, global ? IMAGE_GLOBAL_DATA : IMAGE_MEMBER_DATA, -1, 1);
}

const std::vector<int>* TMemberDataPropNode::GetChildTypes()
{
    return &kMemberDataChildren;
}

int TMemberDataPropNode::CanDefine(int command)
{
    if (command == static_cast<int>(IsGlobal() ? ID_DEFINE_GLOBAL_DATA : ID_DEFINE_MEMBER_DATA))
        return 1;
    return TAbsDataPropNode::CanDefine(command);
}

int TMemberDataPropNode::CanPaste(TAbsClassProperty* scrap)
{
    if (TAbsDataPropNode::CanPaste(scrap))
        return 1;
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    // Member and global data are accepted by each other, since PrepareDrop adjusts the kind. A
    // static initializer is taken as a part of the item.
    int type = scrap->GetTypeId();
    return IsMemberDataType(type) || type == NODETYPE_MEMBER_DATA_ITEMS || type == NODETYPE_GLOBAL_DATA_ITEMS ||
           type == NODETYPE_STATIC_INITIALIZER;
}

int TMemberDataPropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    int type = scrap->GetTypeId();
    if (type == NODETYPE_MEMBER_DATA_ITEMS || type == NODETYPE_GLOBAL_DATA_ITEMS)
        return PasteChildren(scrap, PASTE_SIBLING, 1, 2);
    if (IsMemberDataType(type))
        return Paste(scrap, PASTE_REPLACE_OR_SIBLING, 1, 2);
    // A static initializer replaces the one the item has instead of landing beside it as a
    // sibling.
    if (type == NODETYPE_STATIC_INITIALIZER)
        return Paste(scrap, PASTE_REPLACE_CHILD, 1, 2);
    return TAbsDataPropNode::DoPaste(scrap);
}

// Data pasted beside data takes this item's kind.
int TMemberDataPropNode::PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer)
{
    // For a scrap that is not a data item the cast gives null, so descriptions and other parts
    // skip this step and go on to the base version.
    auto* data = dynamic_cast<TMemberDataPropNode*>(copy);
    if (data != nullptr && data->GetTypeId() != GetTypeId())
        data->MakeGlobal(IsGlobal());
    return TAbsDataPropNode::PrepareDrop(copy, mode, confirm, shiftAnswer);
}

// Member data or a base class becomes an initializer override named after
// it, with its line comment and its initializer parameters; a category of
// them becomes a list of overrides.
void ConvertToOverride(TAbsClassProperty*& copy)
{
    // The result comes back through the reference and the old node is deleted, so callers must go
    // on with copy and drop earlier pointers. The function calls itself for the children of a
    // category.
    int type = copy->GetTypeId();
    if (type == NODETYPE_BASE_CLASSES || type == NODETYPE_MEMBER_DATA_ITEMS) {
        auto* list = new TInitializerOverrideListPropNode;
        list->SetStatus(NODE_NEW);
        list->FillChildren(0);
        for (TAbsClassProperty* child : copy->Children()) {
            // The child has to leave the old category before that is deleted below. The recursive
            // call then resets the loop variable to the new override, and it is this node that
            // joins the list. A child that cannot be converted is moved over as it is.
            child->UnlinkTree();
            ConvertToOverride(child);
            list->AddChildNode(child);
        }
        delete copy;
        copy = list;
        return;
    }
    auto* item = dynamic_cast<TAbsDataPropNode*>(copy);
    // Global data, parts such as descriptions, and nodes that are overrides already leave here
    // untouched, so calling this twice on a node does no harm.
    if (item == nullptr || (type != NODETYPE_BASE_CLASS && type != NODETYPE_MEMBER_DATA))
        return;
    auto* made = new TInitializerOverridePropNode(0, nullptr);
    made->record.Name(OverrideName(*item));
    made->record.LineComment(item->record.szLineComment);
    made->SetStatus(NODE_NEW);
    made->FillChildren(0);
    for (TAbsClassProperty* child : item->Children())
        if (child->GetTypeId() == NODETYPE_INITIALIZER_PARAMETERS ||
            (child->GetTypeId() == NODETYPE_LINE_COMMENT && made->record.szLineComment[0] != '\0')) {
            child->UnlinkTree();
            made->AddChildNode(child);
        }
    delete copy;
    copy = made;
}

// ------------------------------------------------------------------- lists

TListBasePropNode::TListBasePropNode(
    int typeId, int defineCommand, ITEMFIELD head, int leafTypeId, int image, int closedImage)
    : TCategoryBasePropNode(typeId, image, closedImage), listHead(head), defineCommand(defineCommand)
{
    // The leaf type decides what may be pasted here. The head only names the field where the chain
    // starts; it is resolved anew at each fill and each save.
    childTypeId = leafTypeId;
}

// Defined here, where the update tool's full type is known, because destroying the list also
// destroys the tool it owns.
TListBasePropNode::~TListBasePropNode() = default;

void TListBasePropNode::CopyFrom(const TAbsClassProperty& other)
{
    TCategoryBasePropNode::CopyFrom(other);
    const auto* list = dynamic_cast<const TListBasePropNode*>(&other);
    if (list == nullptr)
        return;
    // Copies what makes up the kind of list: its chain field, define command, leaf type and
    // images. The damage state and a running update tool belong to one node and are not copied.
    listHead = list->listHead;
    defineCommand = list->defineCommand;
    childTypeId = list->childTypeId;
    childImage = list->childImage;
    childClosedImage = list->childClosedImage;
}

// The walk reads the whole chain first, so that loading the leaves does not
// move the repository's record buffers under it.
int TListBasePropNode::FillChildren(int show)
{
    if (IsFilled())
        return 1;
    TAbsClassProperty::FillChildren(show);
    ULONG32* head = listHead.Resolve(this, 1);
    TClassRecord* owner = GetClassRecord(1);
    TDatabaseUser* user = GetDatabaseUser();
    // An empty chain is not an error: a head of 0 leaves a filled list without children. The same
    // goes for a list that has no head field, class record or database user.
    if (head == nullptr || *head == 0 || owner == nullptr || user == nullptr)
        return 1;
    std::vector<TDataRecord> rows;
    TZorvaneDatabase& repository = user->Database();
    damaged = !repository.WalkDataList(owner->cid, *head, [&rows](const TDataRecord& row) {
        rows.push_back(row);
        return 1;
    });
    // The status is saved before ClearError wipes it, as UpdNodeBegin needs it later. The rows
    // read before the break still become items, so the user sees what was found, but the class
    // turns read-only. Saving such a partial list would delete the stored rows that the tree does
    // not hold, see UpdNodeEnd.
    if (damaged) {
        damage = repository.Status();
        repository.ClearError();
        Fail(damage, user->System().UIStringOr(GetTypeId(), ""), "TListBasePropNode::FillChildren()");
        user->System().WarningMsg(*this);
        ClearError();
        if (auto* root = dynamic_cast<TClassRootPropNode*>(user))
            root->TurnReadOnly();
    }
    for (const TDataRecord& row : rows)
        if (!AddChildNode(CreateItemNode(&row)))
            break;
    return 1;
}

int TListBasePropNode::Activate()
{
    // Activating a new list goes straight on to defining its first item, but only if the base
    // class succeeded.
    return TCategoryBasePropNode::Activate() && DoDefine(defineCommand);
}

int TListBasePropNode::CanDefine(int command)
{
    return command == defineCommand || TCategoryBasePropNode::CanDefine(command);
}

TAbsDataPropNode* TListBasePropNode::DefineItem(TAbsClassProperty* anchor)
{
    // The stored items must be in place first, so that the new one takes its position among them.
    FillChildren(0);
    TAbsDataPropNode* item = CreateItemNode(nullptr);
    // An anchor counts only if it is a direct child of this list; otherwise the item is inserted
    // without one. If the anchor refuses the sibling, its error is moved to the list, where the
    // caller looks for it.
    if (anchor != nullptr && anchor->GetParent() == this) {
        if (!anchor->AddSiblingNode(item)) {
            TheFailure(*anchor);
            return nullptr;
        }
    } else if (!InsertChildNode(item, nullptr, 1, 1)) {
        return nullptr;
    }
    return item;
}

// The new leaf lands right after the item the command came from.
int TListBasePropNode::DoDefine(int command)
{
    if (command != defineCommand)
        return TCategoryBasePropNode::DoDefine(command);
    DoOpen();
    TAbsDataPropNode* item = DefineItem(GetDefineAnchor());
    return item != nullptr && DefineNode(this, item, 1);
}

int TListBasePropNode::TakesType(int typeId) const
{
    // The list's own type is accepted as well as its leaves, so that a whole category can be
    // merged or can replace this one.
    return typeId == childTypeId || typeId == GetTypeId();
}

int TListBasePropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);

    return scrap != nullptr && TakesType(scrap->GetTypeId());
}

// A whole category merges its items here, or with Shift replaces the list's.
int TListBasePropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    if (!IsCategoryType(scrap->GetTypeId()))
        return Paste(scrap, pasteMode, 1, 2);
    if (CheckShiftKey() == 1)
        return Paste(scrap, PASTE_REPLACE, 1, 1);
    return PasteChildren(scrap, pasteMode, 1, 2);
}

int TListBasePropNode::UpdNodeBegin()
{
    // A list whose chain could not be read in full is never rewritten; the save fails with the
    // status kept from the fill.
    if (damaged)
        return Fail(damage, nullptr, "TListBasePropNode::UpdNodeBegin()");
    auto* engine = dynamic_cast<TUpdateEngine*>(GetUpdateEngine());
    ULONG32* head = listHead.Resolve(this, 1);
    if (engine == nullptr || head == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TListBasePropNode::UpdNodeBegin()");
    // The tool is handed to the list only once the update has begun. If that fails, the local
    // pointer destroys it, and the items find no half-started tool.
    auto tool = std::make_unique<TListUpdateTool>(engine);
    if (!tool->BeginListUpdate(*head))
        return TheFailure(*tool);
    updateTool = std::move(tool);
    return 1;
}

// The stored rows after the last one the tree holds are deleted here: the
// end of the rewrite only leaves its cursor, which would keep them chained.
int TListBasePropNode::UpdNodeEnd()
{
    // Needs a successful UpdNodeBegin, with the items saved in between, since the cursor must
    // stand after the last row the tree accounts for.
    if (!updateTool)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TListBasePropNode::UpdNodeEnd()");
    int ok = 1;
    // If the chain holds A, B, C, D and the items covered A and B, the loop deletes C and D. A
    // failed deletion ends the loop, and EndListUpdate is then skipped.
    while (ok && !updateTool->AtEnd())
        ok = updateTool->DeleteNextRecord();
    ok = ok && updateTool->EndListUpdate();
    // The error must be taken from the tool before reset destroys it. The tool goes in either
    // case, so the next save begins with a new one.
    if (!ok)
        TheFailure(*updateTool);
    updateTool.reset();
    return ok;
}

TBaseClassCategoryPropNode::TBaseClassCategoryPropNode()
    : TListBasePropNode(
          NODETYPE_BASE_CLASSES, ID_DEFINE_BASE_CLASS, ITEM_CLASS_BASELIST, NODETYPE_BASE_CLASS, IMAGE_BASE_CLASSES)
{}

TAbsDataPropNode* TBaseClassCategoryPropNode::CreateItemNode(const TDataRecord* row)
{
    // FillChildren passes a stored row, while DefineItem passes null for a new item with id 0 and
    // default values. The other categories follow the same rule.
    return new TBaseClassPropNode(row ? row->iid : 0, row);
}

TFriendCategoryPropNode::TFriendCategoryPropNode()
    : TListBasePropNode(NODETYPE_FRIENDS, ID_DEFINE_FRIEND, ITEM_CLASS_FRIENDLIST, NODETYPE_FRIEND, IMAGE_FRIENDS)
{}

TAbsDataPropNode* TFriendCategoryPropNode::CreateItemNode(const TDataRecord* row)
{
    return new TFriendPropNode(row ? row->iid : 0, row);
}

TIncludeSubCategoryPropNode::TIncludeSubCategoryPropNode(int header)
    : TListBasePropNode(header ? NODETYPE_HEADER_INCLUDES : NODETYPE_SOURCE_INCLUDES, ID_DEFINE_INCLUDE_FILE,
          header ? ITEM_CLASS_HEADERINCLUDES : ITEM_CLASS_SOURCEINCLUDES, NODETYPE_INCLUDE_FILE, IMAGE_INCLUDES_OPEN,
          IMAGE_INCLUDES_CLOSED)
{}

TAbsDataPropNode* TIncludeSubCategoryPropNode::CreateItemNode(const TDataRecord* row)
{
    return new TIncludeFilePropNode(row ? row->iid : 0, row);
}

TInitializerOverrideListPropNode::TInitializerOverrideListPropNode()
    : TListBasePropNode(NODETYPE_INITIALIZER_OVERRIDES, ID_DEFINE_INITIALIZER_OVERRIDE, ITEM_MEMBER_INITOVERRIDES,
          NODETYPE_INITIALIZER_OVERRIDE, IMAGE_INITIALIZER_OVERRIDES)
{}

TAbsDataPropNode* TInitializerOverrideListPropNode::CreateItemNode(const TDataRecord* row)
{
    return new TInitializerOverridePropNode(row ? row->iid : 0, row);
}

int TInitializerOverrideListPropNode::TakesType(int typeId) const
{
    // Base classes and member data are taken because PrepareDrop converts them. Global data is not
    // taken, and ConvertToOverride would not change it either.
    return TListBasePropNode::TakesType(typeId) || typeId == NODETYPE_BASE_CLASS || typeId == NODETYPE_MEMBER_DATA ||
           typeId == NODETYPE_BASE_CLASSES || typeId == NODETYPE_MEMBER_DATA_ITEMS;
}

int TInitializerOverrideListPropNode::IsCategoryType(int typeId) const
{
    // DoPaste uses this to tell a scrap whose children are merged from a single item, so the two
    // convertible categories have to be named here too.
    return typeId == GetTypeId() || typeId == NODETYPE_BASE_CLASSES || typeId == NODETYPE_MEMBER_DATA_ITEMS;
}

int TInitializerOverrideListPropNode::PrepareDrop(TAbsClassProperty*& copy, int, int, int)
{
    ConvertToOverride(copy);
    return 1;
}

TMemberDataCategoryPropNode::TMemberDataCategoryPropNode(int global)
    : TListBasePropNode(global ? NODETYPE_GLOBAL_DATA_ITEMS : NODETYPE_MEMBER_DATA_ITEMS,
          global ? ID_DEFINE_GLOBAL_DATA : ID_DEFINE_MEMBER_DATA,
          global ? ITEM_CLASS_GLOBALDATA : ITEM_CLASS_MEMBERDATA, global ? NODETYPE_GLOBAL_DATA : NODETYPE_MEMBER_DATA,
          global ? IMAGE_GLOBAL_DATA_ITEMS : IMAGE_MEMBER_DATA_ITEMS)
{
    childImage = global ? IMAGE_GLOBAL_DATA : IMAGE_MEMBER_DATA;
    childClosedImage = -1;
}

TAbsDataPropNode* TMemberDataCategoryPropNode::CreateItemNode(const TDataRecord* row)
{
    // The class record supplies the default access of a new item; for a stored row the constructor
    // does not look at it.
    return new TMemberDataPropNode(IsGlobal(), row ? row->iid : 0, row, GetClassRecord(1));
}

int TMemberDataCategoryPropNode::TakesType(int typeId) const
{
    // Both kinds of data, single or as a category, can be pasted into either list, as PrepareDrop
    // brings them to this list's kind.
    return IsCategoryType(typeId) || IsMemberDataType(typeId);
}

int TMemberDataCategoryPropNode::IsCategoryType(int typeId) const
{
    return typeId == NODETYPE_MEMBER_DATA_ITEMS || typeId == NODETYPE_GLOBAL_DATA_ITEMS;
}

// A category of the other kind takes this one's attributes, and its items
// this one's kind; single data items likewise.
int TMemberDataCategoryPropNode::PrepareDrop(TAbsClassProperty*& copy, int, int, int)
{
    if (IsCategoryType(copy->GetTypeId())) {
        // CopyFrom gives the pasted category this list's chain field, define command and leaf
        // type. Its items do not change with it, hence the loop that sets the kind of each one.
        copy->CopyFrom(*this);
        for (TAbsClassProperty* child : copy->Children())
            if (auto* data = dynamic_cast<TMemberDataPropNode*>(child))
                data->MakeGlobal(IsGlobal());
    } else if (auto* data = dynamic_cast<TMemberDataPropNode*>(copy)) {
        if (data->GetTypeId() != childTypeId)
            data->MakeGlobal(IsGlobal());
    }
    return 1;
}

// ------------------------------------------------------------ inspector menus

int AccessImage(ACCESS access)
{
    switch (access) {
    case ACCESS_PUBLIC:
        return ACCESSIMAGE_PUBLIC;
    case ACCESS_PROTECTED:
        return ACCESSIMAGE_PROTECTED;
    // A value that is neither public nor protected is shown as private.
    default:
        return ACCESSIMAGE_PRIVATE;
    }
}

namespace {

// The inspector items of base classes and data, told apart by these ids;
// they stay below every command id of the node menus.
enum TDataInspectorItem {
    INSPECT_ACCESS = 1,
    INSPECT_VIRTUAL,
    INSPECT_STATIC,
    INSPECT_C_LINKAGE,
    INSPECT_DELIMITERS,
    INSPECT_CONDITIONAL
};

// For a toggle, label is a string id and state is 0 or 1; for a choice list, label names the list
// of values and state is the current value.
void AddDataItem(TInspectorMenu* menu, INSPECTORMENUITEMTYPE type, int id, int label, unsigned long state, int enabled,
    int format = 0)
{
    TInspectorMenuItem item(type, id, label, state, format, 0);
    menu->AddItem(item, enabled);
}

// The access choice list, all its values offered, the current one checked.
void AddAccessItem(TInspectorMenu* menu, ACCESS current, int enabled)
{
    AddDataItem(menu, IMIT_CHOICELIST, INSPECT_ACCESS, ENUMLIST_ACCESS, static_cast<unsigned long>(current), enabled);
}

}  // namespace

int TBaseClassPropNode::InitInspectorMenu(TInspectorMenu* menu)
{
    int items = TAbsDataPropNode::InitInspectorMenu(menu);
    auto& base = static_cast<TBaseClassRecord&>(record);
    // On a read-only node the items are still listed with their values but cannot be used.
    const int enabled = !IsReadOnly();
    menu->AddSeparator();
    AddAccessItem(menu, base.Access(), enabled);
    AddDataItem(menu, IMIT_TOGGLE, INSPECT_VIRTUAL, IDS_VIRTUAL, base.Virtual() ? 1 : 0, enabled);
    // The count covers the access and virtual items; the separator is not counted.
    return items + 2;
}

void TBaseClassPropNode::InspectorCommand(TInspectorMenuItem* item)
{
    auto& base = static_cast<TBaseClassRecord&>(record);
    switch (item->GetCommand()) {
    case INSPECT_ACCESS:
        // A choice list delivers the chosen value in the high word of the item's state. The
        // reference is a view of record itself, so the setter changes the row that the next save
        // writes.
        base.Access(static_cast<ACCESS>(item->GetStateHiWord()));
        break;
    case INSPECT_VIRTUAL:
        // The toggle still carries the value from before the click, so state 0 switches virtual on
        // and state 1 switches it off.
        base.Virtual(item->GetState() == 0);
        break;
    default:
        // A command from the base menu returns at once, so NodeEdited below runs only after a
        // change made here.
        TAbsDataPropNode::InspectorCommand(item);
        return;
    }
    NodeEdited();
}

int TIncludeFilePropNode::InitInspectorMenu(TInspectorMenu* menu)
{
    int items = TAbsDataPropNode::InitInspectorMenu(menu);
    auto& include = static_cast<TIncludeFileRecord&>(record);
    const int enabled = !IsReadOnly();
    menu->AddSeparator();
    AddDataItem(menu, IMIT_CHOICELIST, INSPECT_DELIMITERS, ENUMLIST_INCDELIMSTYLE,
        static_cast<unsigned long>(include.IncDelimStyle()), enabled);
    menu->AddSeparator();
    AddDataItem(menu, IMIT_CHOICELIST, INSPECT_CONDITIONAL, ENUMLIST_CONDSTYLE,
        static_cast<unsigned long>(include.Conditional()), enabled, IDS_INCLUSION_SYMBOL_STYLE);
    // Two items were added; the two separators do not count.
    return items + 2;
}

void TIncludeFilePropNode::InspectorCommand(TInspectorMenuItem* item)
{
    auto& include = static_cast<TIncludeFileRecord&>(record);
    switch (item->GetCommand()) {
    case INSPECT_DELIMITERS:
        // Both include settings are choice lists, so each value comes from the high word and there
        // is no toggle to invert.
        include.IncDelimStyle(static_cast<INCDELIMSTYLE>(item->GetStateHiWord()));
        break;
    case INSPECT_CONDITIONAL:
        include.Conditional(static_cast<CONDSTYLE>(item->GetStateHiWord()));
        break;
    default:
        TAbsDataPropNode::InspectorCommand(item);
        return;
    }
    NodeEdited();
}

int TMemberDataPropNode::InitInspectorMenu(TInspectorMenu* menu)
{
    int items = TAbsDataPropNode::InitInspectorMenu(menu);
    auto& data = static_cast<TMemberDataRecord&>(record);
    const int enabled = !IsReadOnly();
    menu->AddSeparator();
    // Global data has no access, so it offers C linkage instead. Either kind ends up with two more
    // items: access and static for members, static and C linkage for globals.
    if (!IsGlobal()) {
        AddAccessItem(menu, data.Access(), enabled);
        ++items;
    }
    AddDataItem(menu, IMIT_TOGGLE, INSPECT_STATIC, IDS_STATIC, data.Static() ? 1 : 0, enabled);
    ++items;
    if (IsGlobal()) {
        AddDataItem(menu, IMIT_TOGGLE, INSPECT_C_LINKAGE, IDS_C_LINKAGE, data.ExternC() ? 1 : 0, enabled);
        ++items;
    }
    return items;
}

void TMemberDataPropNode::InspectorCommand(TInspectorMenuItem* item)
{
    auto& data = static_cast<TMemberDataRecord&>(record);
    switch (item->GetCommand()) {
    case INSPECT_ACCESS:
        data.Access(static_cast<ACCESS>(item->GetStateHiWord()));
        break;
    case INSPECT_STATIC:
        // As with the virtual toggle of base classes, the old state is inverted: 0 turns static
        // on, 1 turns it off. C linkage works the same way.
        data.Static(item->GetState() == 0);
        break;
    case INSPECT_C_LINKAGE:
        data.ExternC(item->GetState() == 0);
        break;
    default:
        TAbsDataPropNode::InspectorCommand(item);
        return;
    }
    NodeEdited();
}

int TBaseClassPropNode::GetBitmap(int which)
{
    auto& base = static_cast<TBaseClassRecord&>(record);
    // Position 2 shows the access and position 3 whether the base is virtual. Both are read from
    // the record at each call, so an inspector change shows at the next drawing.
    switch (which) {
    case 2:
        return AccessImage(base.Access());
    case 3:
        return base.Virtual() ? KINDIMAGE_VIRTUAL : KINDIMAGE_PLAIN;
    default:
        return TAbsDataPropNode::GetBitmap(which);
    }
}

int TMemberDataPropNode::GetBitmap(int which)
{
    auto& data = static_cast<TMemberDataRecord&>(record);
    switch (which) {
    case 2:
        // The position that shows the access of member data shows C linkage for global data, and
        // gives -1 for a global without it.
        if (IsGlobal())
            return data.ExternC() ? ACCESSIMAGE_C_LINKAGE : -1;
        return AccessImage(data.Access());
    case 3:
        return data.Static() ? KINDIMAGE_STATIC : KINDIMAGE_PLAIN;
    default:
        return TAbsDataPropNode::GetBitmap(which);
    }
}
