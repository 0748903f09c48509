/*
 * Merges a stream of class directives into the node tree of a class that is open in the composer.
 * Class() finds or opens the class, the directives after it change its record, leaves and lists,
 * and EndClass() shows the result and forgets the class. Function() and Data() open a nested item,
 * whose directives go to that item until EndFunction() or EndData() puts it into the tree.
 * Directive methods first let TAbsUpdateEngine accept the call, and the state then decides which
 * node a shared directive such as Name or Description changes. New items are built outside the
 * tree, so an ignored or duplicate one can be dropped without a trace.
 */
#include "composer/editorupdate.h"

#include <cstring>
#include <istream>
#include <iterator>
#include <string>

#include "composer/classroot.h"
#include "composer/composerservices.h"
#include "composer/fixedcategories.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "composer/paramnodes.h"
#include "composer/stringnodes.h"
#include "composer/textnodes.h"
#include "composer/treehost.h"
#include "kernel/fmtbuf.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/textblock.h"
#include "kernel/uistrings.h"
#include "model/classref.h"
#include "platform/uiids.h"
#include "ui/msgbox.h"

namespace {

// Reads the block from its start whatever was read before. The clear() is needed because an
// earlier read to the end leaves the stream in a failed state in which seekg() would not move it.
// This lets CustomCode test a text for emptiness and SetTextLeaf read it again.
std::string TextOf(TTextBlock& block)
{
    std::istream& in = block.GetInputStream();
    in.clear();
    in.seekg(0);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

// Deleted nodes stay among their parent's children until a save, so searches must pass over them.
int Gone(const TAbsClassProperty* node)
{
    return node->GetOwnStatus() == NODE_EMPTY || node->GetOwnStatus() == NODE_DELETED;
}

// The first child of `typeId` that is neither empty nor deleted.
TAbsClassProperty* LiveChild(TAbsClassProperty* parent, int typeId)
{
    // The children have to be filled in before the walk, or a stored child not yet loaded would
    // look missing and be made a second time.
    parent->FillChildren(0);
    for (TAbsClassProperty* child : parent->Children())
        if (child->GetTypeId() == typeId && !Gone(child))
            return child;
    return nullptr;
}

int ListType(int kind)
{
    // Indexed by the list kind, so the order of the entries must follow the ListKind values. A new
    // kind needs its entry at the matching place; there is no range check.
    static const int types[] = {NODETYPE_BASE_CLASSES, NODETYPE_FRIENDS, NODETYPE_HEADER_INCLUDES,
        NODETYPE_SOURCE_INCLUDES, NODETYPE_TEMPLATE_ARGUMENTS, NODETYPE_EXCEPTIONS, NODETYPE_INITIALIZER_OVERRIDES,
        NODETYPE_MESSAGES, NODETYPE_PARAMETERS, NODETYPE_INITIALIZER_PARAMETERS};
    return types[kind];
}

// The function category of a function's kind.
int CategoryOf(int functionType)
{
    // Must cover each node type that FunctionTypeOf returns; a type without a case lands among the
    // member functions.
    switch (functionType) {
    case NODETYPE_CONSTRUCTOR:
        return NODETYPE_CONSTRUCTORS;
    case NODETYPE_DESTRUCTOR:
        return NODETYPE_DESTRUCTORS;
    case NODETYPE_OPERATOR:
        return NODETYPE_OPERATORS;
    case NODETYPE_GLOBAL_FUNCTION:
        return NODETYPE_GLOBAL_FUNCTIONS;
    case NODETYPE_GLOBAL_OPERATOR:
        return NODETYPE_GLOBAL_OPERATORS;
    default:
        return NODETYPE_MEMBER_FUNCTIONS;
    }
}

// The node kind of a function by its record.
int FunctionTypeOf(const TMemberRecord& record)
{
    // Global matters for operators and ordinary functions only. A constructor or destructor record
    // keeps its kind even with the global flag set.
    const int global = record.Global();
    switch (record.Category()) {
    case FNCAT_CONSTRUCTOR:
        return NODETYPE_CONSTRUCTOR;
    case FNCAT_DESTRUCTOR:
        return NODETYPE_DESTRUCTOR;
    case FNCAT_OPERATOR:
        return global ? NODETYPE_GLOBAL_OPERATOR : NODETYPE_OPERATOR;
    default:
        return global ? NODETYPE_GLOBAL_FUNCTION : NODETYPE_MEMBER_FUNCTION;
    }
}

}  // namespace

TEditorUpdateEngine::TEditorUpdateEngine(TEditorMergeHost* mergeHost) : host(mergeHost) {}

TEditorUpdateEngine::~TEditorUpdateEngine()
{
    // A function or data item still being built was never handed to a tree.
    delete functionNode;
    delete dataNode;
}

// ---------------------------------------------------------------- state

void TEditorUpdateEngine::DeriveMode()
{
    // Combines the class's action with the item's. Under an updated class (1) the item's action
    // counts: 0 creates, 1 updates, 3 ignores. Under a class being created (0) an item can only be
    // created too, and anything else becomes 3. Any other class action ignores its items as well.
    if (classMode == 0)
        mode = itemAction != 0 ? 3 : 0;
    else if (classMode == 1)
        mode = itemAction;
    else
        mode = 3;
}

void TEditorUpdateEngine::SetState(STATE newState)
{
    const STATE old = GetState();
    // Setting the current state again resets nothing, so the pointers and lists of the running
    // item survive it.
    if (old == newState)
        return;
    // Leaving an item hands control back to the class's own action. After an ignored function, for
    // example, the mode goes from 3 back to 1; without this the class directives that follow would
    // be judged by the function's action.
    if (old == StateFunction || old == StateData) {
        itemAction = classMode;
        DeriveMode();
    }
    TAbsUpdateEngine::SetState(newState);
    // The lists that belong to one function, or to an item in it. The class's own lists are kept,
    // so a friend given after a function still joins the list begun before it.
    auto clearItemLists = [this] {
        for (int kind : {LIST_EXCEPTIONS, LIST_OVERRIDES, LIST_MESSAGES, LIST_PARAMETERS, LIST_INITIALIZER_PARMS})
            lists[kind] = nullptr;
    };
    switch (newState) {
    case StateIdle:
        // The root, existing items and lists belong to the class's tree, so they are forgotten
        // here and not deleted. A cached list left behind would send the next class's items into
        // this class.
        root = nullptr;
        functionNode = nullptr;
        dataNode = nullptr;
        existingData = nullptr;
        currentItem = nullptr;
        lastDataItem = nullptr;
        for (TListBasePropNode*& list : lists)
            list = nullptr;
        break;
    case StateFunction:
        functionNode = nullptr;
        currentItem = nullptr;
        lastDataItem = nullptr;
        clearItemLists();
        break;
    case StateData:
        dataNode = nullptr;
        existingData = nullptr;
        currentItem = nullptr;
        lastDataItem = nullptr;
        // The new data item must start its own initializer parameters and not add to those of the
        // base class or item before it.
        lists[LIST_INITIALIZER_PARMS] = nullptr;
        break;
    default:
        break;
    }
}

TClassRecord* TEditorUpdateEngine::ClassRecord()
{
    return root != nullptr ? root->GetClassRecord(0) : nullptr;
}

void TEditorUpdateEngine::ClassEdited()
{
    if (root != nullptr)
        root->NodeEdited();
}

// Passes on the error the node recorded. If it recorded none, or there is no node, an internal
// error is reported instead, so that a failed step does not go by without a message.
int TEditorUpdateEngine::NodeFailure(TAbsClassProperty* node)
{
    if (node != nullptr && node->Error())
        return TheFailure(*node);
    return Fail(ESP_INTERNAL_ERROR, nullptr, "TEditorUpdateEngine");
}

// Remembers the first node merged into the class, which EndClass passes on for display. Nodes
// under a function or data item still outside the tree do not lead up to the root and are passed
// over; the finished item is noted itself once it is inserted.
void TEditorUpdateEngine::NoteMerged(TAbsClassProperty* node)
{
    if (firstMerged != nullptr || root == nullptr)
        return;
    // Parts of a function or data item still being built are shown with it.
    TAbsClassProperty* top = node;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    if (top == root)
        firstMerged = node;
}

// ---------------------------------------------------------------- the class

int TEditorUpdateEngine::Class(ULONG32 classId, EXISTACTION exist, NOEXISTACTION noExist, const char* name)
{
    // Turns the id and name into a tab-separated reference and uses the other overload, so both
    // forms find a class in the same way.
    TClassRef ref;
    ref.cid = classId;
    ref.strClassName = name != nullptr ? name : "";
    String text;
    ref.Unparse(text, '\t', 0);
    return Class(text.c_str(), exist, noExist);
}

int TEditorUpdateEngine::Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Class(reference, exist, noExist))
        return 0;
    // The class must be merged if it exists and created if not; other combinations are refused
    // before any class is opened or activated.
    if (exist != EXIST_UPDATE || noExist != NOEXIST_CREATE)
        return Fail(ESP_GENERAL_FAILURE, reference, "TEditorUpdateEngine::Class()");
    classMode = itemAction = 1;
    // -1 means the user has not yet been asked whether merged members replace existing ones.
    // Resetting it here makes the answer hold for one class.
    replaceMembers = -1;
    DeriveMode();
    TClassRef ref;
    if (!ref.Parse(reference != nullptr ? reference : ""))
        return Fail(ESP_CLASS_REF_SYNTAX, reference);
    const std::string name = ref.strClassName.c_str();
    TClassRootPropNode* found = nullptr;
    // A reference with an id must lead to exactly that class. If the host opens one with another
    // id, `found` stays null and the call fails below, so nothing is merged into the wrong class.
    if (ref.cid != 0) {
        TClassRootPropNode* active = host->OpenClass(reference);
        if (active != nullptr && active->Record().cid == ref.cid)
            found = active;
    } else if (name == "*") {
        // A lone star stands for whichever class is active; it is null when there is none, which
        // fails below.
        found = host->GetActiveClass();
    } else {
        // "*Name" prefers a class already open whose name is exactly "Name", with upper and lower
        // case told apart. Only without such a match is the class opened through the host.
        if (!name.empty() && name[0] == '*')
            for (TClassRootPropNode* open : host->GetOpenClasses())
                if (std::strcmp(open->Record().szName, name.c_str() + 1) == 0) {
                    found = open;
                    break;
                }
        if (found == nullptr) {
            // A star form that no open class answers opens the class by the
            // name without its star.
            if (!name.empty() && name[0] == '*')
                ref.strClassName = name.c_str() + 1;
            String text;
            ref.Unparse(text, '\t', 0);
            found = host->OpenClass(text.c_str());
        }
    }
    if (found == nullptr)
        return Fail(ESP_GENERAL_FAILURE, reference, "TEditorUpdateEngine::Class()");
    // A class open read-only takes no change: merging would leave the
    // window changed with no way to save it.
    if (host->IsReadOnly(found))
        return Fail(ESP_READ_ONLY_LOCKED, found->Record().szName, "TEditorUpdateEngine::Class()");
    host->ActivateClass(found);
    root = found;
    // The node noted for an earlier class must not be shown for this one. It is reset before any
    // merging, since NoteMerged keeps the first node it gets.
    firstMerged = nullptr;
    found->FillChildren(0);
    SetState(StateClass);
    return 1;
}

int TEditorUpdateEngine::EndClass(TClassRecord* stored)
{
    if (!TAbsUpdateEngine::EndClass(stored))
        return 0;
    // The merged class is shown before the state goes idle, because going idle clears `root`.
    if (root != nullptr)
        host->ShowMerged(root, firstMerged);
    SetState(StateIdle);
    return 1;
}

int TEditorUpdateEngine::EndOfUpdate()
{
    // State and name are saved first because closing the open item and class clears both, and the
    // message below needs them.
    const STATE state = GetState();
    if (state == StateIdle)
        return 1;
    std::string name = root != nullptr ? root->Record().szName : "";
    // Closes from the inside out: the open function or data item is finished into the class, then
    // the class is ended. What the stream delivered so far is thus merged, although the call still
    // returns 0.
    if (state == StateFunction)
        EndFunction(nullptr);
    else if (state == StateData)
        EndData(nullptr);
    EndClass(nullptr);
    // An error raised earlier, or while closing, is kept, as it says more than the premature end
    // does. Running out of input while idle is the one case that succeeds.
    if (!Error()) {
        const char* where =
            state == StateFunction ? "inside +Function" : (state == StateData ? "inside +Data" : "inside +Class");
        Fail(ESP_UNEXPECTED_END_OF_UPDATE, where, name.c_str());
    }
    return 0;
}

// ---------------------------------------------------------------- class facts

int TEditorUpdateEngine::ClassType(CLASSTYPE type)
{
    if (!TAbsUpdateEngine::ClassType(type))
        return 0;
    if (Active()) {
        ClassRecord()->ClassType(type);
        ClassEdited();
    }
    return 1;
}

int TEditorUpdateEngine::Modifier(const char* text)
{
    if (!TAbsUpdateEngine::Modifier(text))
        return 0;
    if (Active()) {
        ClassRecord()->Modifier(text);
        ClassEdited();
    }
    return 1;
}

int TEditorUpdateEngine::OWL(int usesTable, int args)
{
    if (!TAbsUpdateEngine::OWL(usesTable, args))
        return 0;
    if (Active()) {
        ClassRecord()->OwlUsesResponseTable(usesTable);
        ClassRecord()->OwlResponseArgs(args);
        ClassEdited();
    }
    return 1;
}

int TEditorUpdateEngine::Keywords(const char* text)
{
    if (!TAbsUpdateEngine::Keywords(text))
        return 0;
    if (!Active())
        return 1;
    std::string value = text != nullptr ? text : "";
    // A leading plus puts the new keywords in front of those in the class record: "+a;b" on a
    // class with "c" gives "a;b;c". Without the plus the text replaces them, and an empty text
    // leaves them as they are, since SetStringLeaf ignores it.
    if (!value.empty() && value[0] == '+')
        value = value.substr(1) + ";" + ClassRecord()->szKeywords;
    return SetStringLeaf(GeneralParent(), NODETYPE_KEYWORDS, value.c_str());
}

int TEditorUpdateEngine::HeaderFile(const char* name)
{
    if (!TAbsUpdateEngine::HeaderFile(name))
        return 0;
    // While inactive the directive succeeds without touching the tree. The many directives written
    // in this form rely on `||` not evaluating the leaf call then.
    return !Active() || SetStringLeaf(GeneralParent(), NODETYPE_HEADER_FILE, name);
}

int TEditorUpdateEngine::SourceFile(const char* name)
{
    if (!TAbsUpdateEngine::SourceFile(name))
        return 0;
    return !Active() || SetStringLeaf(GeneralParent(), NODETYPE_SOURCE_FILE, name);
}

int TEditorUpdateEngine::Owner(const char* user)
{
    if (!TAbsUpdateEngine::Owner(user))
        return 0;
    return !Active() || SetStringLeaf(GeneralParent(), NODETYPE_OWNER, user);
}

int TEditorUpdateEngine::History(TTextBlock& text)
{
    if (!TAbsUpdateEngine::History(text))
        return 0;
    return !Active() || SetTextLeaf(GeneralParent(), NODETYPE_HISTORY, text);
}

int TEditorUpdateEngine::CustomCode(int typeId, TTextBlock& text)
{
    if (!Active())
        return 1;
    // The category is made when the first real text arrives. An empty section for a class without
    // custom code leaves no empty category behind.
    TAbsClassProperty* category = LiveChild(root, NODETYPE_CUSTOM_CODE);
    if (category == nullptr) {
        if (TextOf(text).empty())
            return 1;
        category = new TCustomCodeCategoryPropNode;
        if (!root->AddChildNode(category))
            return NodeFailure(root);
        category->SetStatus(NODE_NEW);
    }
    return SetTextLeaf(category, typeId, text);
}

int TEditorUpdateEngine::CustomH0(TTextBlock& text)
{
    // The base class must accept the section before it is stored. The offset, 0 to 8 over these
    // nine methods, selects the leaf's node type and must stay matched to the section.
    return TAbsUpdateEngine::CustomH0(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 0, text);
}
int TEditorUpdateEngine::CustomH1(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomH1(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 1, text);
}
int TEditorUpdateEngine::CustomH2(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomH2(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 2, text);
}
int TEditorUpdateEngine::CustomH3(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomH3(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 3, text);
}
int TEditorUpdateEngine::CustomPrivate(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomPrivate(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 4, text);
}
int TEditorUpdateEngine::CustomProtected(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomProtected(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 5, text);
}
int TEditorUpdateEngine::CustomPublic(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomPublic(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 6, text);
}
int TEditorUpdateEngine::CustomS0(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomS0(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 7, text);
}
int TEditorUpdateEngine::CustomS1(TTextBlock& text)
{
    return TAbsUpdateEngine::CustomS1(text) && CustomCode(NODETYPE_CUSTOM_CODE_FIRST + 8, text);
}

// ---------------------------------------------------------------- facts by state

int TEditorUpdateEngine::Access(ACCESS access)
{
    if (!TAbsUpdateEngine::Access(access))
        return 0;
    if (!Active())
        return 1;
    // The function's own record takes the access, or else the data item being built or updated. In
    // the class state there is no such row, so nothing changes; base classes bring their access in
    // their own directive.
    if (GetState() == StateFunction)
        functionNode->record.Access(access);
    else if (TDataRecord* row = CurrentDataRecord())
        static_cast<TMemberDataRecord*>(row)->Access(access);
    return 1;
}

int TEditorUpdateEngine::BuildTag(const char* tag)
{
    if (!TAbsUpdateEngine::BuildTag(tag))
        return 0;
    if (!Active())
        return 1;
    // The same directive tags the class, the function or the data item, depending on the state.
    // Only the class needs ClassEdited here: a function under construction is new anyway, and an
    // existing data item is marked as edited in FinishData.
    switch (GetState()) {
    case StateClass:
        ClassRecord()->BuildTag(tag);
        ClassEdited();
        break;
    case StateFunction:
        functionNode->record.BuildTag(tag);
        break;
    default:
        if (TDataRecord* row = CurrentDataRecord())
            row->BuildTag(tag);
        break;
    }
    return 1;
}

int TEditorUpdateEngine::Name(const char* text)
{
    if (!TAbsUpdateEngine::Name(text))
        return 0;
    if (!Active())
        return 1;
    // In the class state this renames the class being merged, as a qualified name; otherwise it
    // names the function or data item, whose name is compared with the existing members only when
    // the item ends.
    switch (GetState()) {
    case StateClass:
        ClassRecord()->QualifiedName(text);
        ClassEdited();
        break;
    case StateFunction:
        functionNode->record.Name(text);
        break;
    default:
        if (TDataRecord* row = CurrentDataRecord())
            row->Name(text);
        break;
    }
    return 1;
}

int TEditorUpdateEngine::MFC(MFC_OPTION_TYPE option, ULONG32 value)
{
    if (!TAbsUpdateEngine::MFC(option, value))
        return 0;
    if (!Active())
        return 1;
    const STATE state = GetState();
    // Only MfcKind depends on the state, and its value is read as a different enum for a function,
    // a data item and the class. The item cases return early so that the class is not marked as
    // edited for them. The other options go to the class record in any state.
    switch (option) {
    case MfcMessageMap:
        ClassRecord()->MfcUsesMessageMap(value != 0);
        break;
    case MfcStdAfx:
        ClassRecord()->MfcUsesStdAfx(value != 0);
        break;
    case MfcKind:
        if (state == StateFunction) {
            functionNode->record.MfcType(static_cast<MFC_MEMBER_TYPE>(value));
            return 1;
        }
        if (state == StateData) {
            if (TDataRecord* row = CurrentDataRecord())
                static_cast<TMemberDataRecord*>(row)->MfcType(static_cast<MFC_DATA_TYPE>(value));
            return 1;
        }
        ClassRecord()->MfcType(static_cast<MFC_TYPE>(value));
        break;
    case MfcClassWizard:
        ClassRecord()->MfcClassWiz(value != 0);
        break;
    default:
        return 1;
    }
    ClassEdited();
    return 1;
}

int TEditorUpdateEngine::ExternC(int on)
{
    if (!TAbsUpdateEngine::ExternC(on))
        return 0;
    if (!Active())
        return 1;
    if (GetState() == StateFunction)
        functionNode->record.ExternC(on);
    else if (TDataRecord* row = CurrentDataRecord())
        static_cast<TMemberDataRecord*>(row)->ExternC(on);
    return 1;
}

// The flags and values of the function being built.
#define ZRVN_FUNCTION_SETTING(Operation, Type)                                                                         \
    int TEditorUpdateEngine::Operation(Type value)                                                                     \
    {                                                                                                                  \
        if (!TAbsUpdateEngine::Operation(value))                                                                       \
            return 0;                                                                                                  \
        if (Active() && functionNode != nullptr)                                                                       \
            functionNode->record.Operation(value);                                                                     \
        return 1;                                                                                                      \
    }
// Each of these lines defines a method that lets the base class check the value and then stores it
// in the function under construction. With no function being built the value is accepted and
// dropped.
ZRVN_FUNCTION_SETTING(Const, int)
ZRVN_FUNCTION_SETTING(Declare, int)
ZRVN_FUNCTION_SETTING(Define, int)
ZRVN_FUNCTION_SETTING(Explicit, int)
ZRVN_FUNCTION_SETTING(FnType, FNTYPE)
ZRVN_FUNCTION_SETTING(Global, int)
ZRVN_FUNCTION_SETTING(Inline, int)
#undef ZRVN_FUNCTION_SETTING

int TEditorUpdateEngine::ReturnType(const char* text)
{
    if (!TAbsUpdateEngine::ReturnType(text))
        return 0;
    return !Active() || SetStringLeaf(functionNode, NODETYPE_RETURN_TYPE, text);
}

int TEditorUpdateEngine::CallType(const char* text)
{
    if (!TAbsUpdateEngine::CallType(text))
        return 0;
    return !Active() || SetStringLeaf(functionNode, NODETYPE_CALL_TYPE, text);
}

int TEditorUpdateEngine::Code(TTextBlock& text)
{
    if (!TAbsUpdateEngine::Code(text))
        return 0;
    return !Active() || SetTextLeaf(functionNode, NODETYPE_FUNCTION_BODY, text);
}

int TEditorUpdateEngine::Description(TTextBlock& text)
{
    if (!TAbsUpdateEngine::Description(text))
        return 0;
    if (!Active())
        return 1;
    // The parent decides not just where the text goes but also which item field a new description
    // leaf stands for; see SetTextLeaf.
    switch (GetState()) {
    case StateClass:
        return SetTextLeaf(GeneralParent(), NODETYPE_DESCRIPTION, text);
    case StateFunction:
        return SetTextLeaf(functionNode, NODETYPE_DESCRIPTION, text);
    default:
        return SetTextLeaf(existingData != nullptr ? static_cast<TAbsClassProperty*>(existingData) : dataNode,
            NODETYPE_DESCRIPTION, text);
    }
}

int TEditorUpdateEngine::SampleCode(TTextBlock& text)
{
    if (!TAbsUpdateEngine::SampleCode(text))
        return 0;
    if (!Active())
        return 1;
    if (GetState() == StateClass)
        return SetTextLeaf(GeneralParent(), NODETYPE_SAMPLE_CODE, text);
    if (GetState() == StateFunction)
        return SetTextLeaf(functionNode, NODETYPE_SAMPLE_CODE, text);
    // Data items have no sample code, so here the text is accepted and dropped, not reported.
    return 1;
}

int TEditorUpdateEngine::Comment(const char* text)
{
    if (!TAbsUpdateEngine::Comment(text))
        return 0;
    // Applies to data items alone. Base classes, friends, parameters and other list rows carry
    // their line comment in their own directive.
    if (Active())
        if (TDataRecord* row = CurrentDataRecord())
            row->LineComment(text);
    return 1;
}

int TEditorUpdateEngine::Static(int on)
{
    if (!TAbsUpdateEngine::Static(on))
        return 0;
    if (Active())
        if (TDataRecord* row = CurrentDataRecord())
            static_cast<TMemberDataRecord*>(row)->Static(on);
    return 1;
}

int TEditorUpdateEngine::StaticInitializer(TTextBlock& text)
{
    if (!TAbsUpdateEngine::StaticInitializer(text))
        return 0;
    if (!Active())
        return 1;
    return SetTextLeaf(existingData != nullptr ? static_cast<TAbsClassProperty*>(existingData) : dataNode,
        NODETYPE_STATIC_INITIALIZER, text);
}

// ---------------------------------------------------------------- leaves

TAbsClassProperty* TEditorUpdateEngine::GeneralParent()
{
    // Null when the root refuses the new category. Callers pass the result straight to a leaf
    // setter, which turns a null parent into the root's failure.
    if (TAbsClassProperty* general = LiveChild(root, NODETYPE_GENERAL_INFORMATION))
        return general;
    auto* general = new TGeneralCategoryPropNode;
    if (!root->AddChildNode(general))
        return nullptr;
    return general;
}

int TEditorUpdateEngine::SetStringLeaf(TAbsClassProperty* parent, int typeId, const char* text)
{
    // An empty text leaves a stored value as it is, so a directive cannot clear a field this way.
    if (IsEmpty(text))
        return 1;
    if (parent == nullptr)
        return NodeFailure(root);
    // A live leaf is edited in place, so no second one appears beside it. Flush follows at once so
    // that the new text does not stay pending in the field buffer.
    if (auto* leaf = dynamic_cast<TStringPropNode*>(LiveChild(parent, typeId))) {
        leaf->Edit(text);
        leaf->GetFieldBuffer()->Flush();
        NoteMerged(leaf);
        return 1;
    }
    auto* leaf = new TStringPropNode(TStringPropNode::KindOf(typeId), typeId != NODETYPE_LINE_COMMENT, NODE_NEW);
    if (!parent->AddChildNode(leaf))
        return NodeFailure(parent);
    leaf->Edit(text);
    leaf->GetFieldBuffer()->Flush();
    // Set last, so that the leaf ends as new whatever Edit and Flush did to its status.
    leaf->SetStatus(NODE_NEW);
    NoteMerged(leaf);
    return 1;
}

int TEditorUpdateEngine::SetTextLeaf(TAbsClassProperty* parent, int typeId, TTextBlock& text)
{
    const std::string value = TextOf(text);
    // As with string leaves, an empty text changes nothing and creates no leaf.
    if (value.empty())
        return 1;
    if (parent == nullptr)
        return NodeFailure(root);
    auto* leaf = dynamic_cast<TTextPropNode*>(LiveChild(parent, typeId));
    const int made = leaf == nullptr;
    if (made) {
        switch (typeId) {
        case NODETYPE_DESCRIPTION: {
            ITEMFIELD field = ITEM_CLASS_DESCRIPTION;
            // A description is stored in a different field for a function, for a data item or list
            // row, and for the class. The function is recognised as the one under construction,
            // and rows of lists such as base classes count as data here.
            if (parent == functionNode)
                field = ITEM_MEMBER_COMMENT;
            else if (dynamic_cast<TAbsDataPropNode*>(parent) != nullptr)
                field = ITEM_DATA_COMMENT;
            leaf = new TDescriptionPropNode(field);
            break;
        }
        case NODETYPE_SAMPLE_CODE:
            leaf = new TSampleCodePropNode(parent == functionNode ? ITEM_MEMBER_SAMPLECODE : ITEM_CLASS_SAMPLECODE);
            break;
        case NODETYPE_HISTORY:
            leaf = new THistoryPropNode;
            break;
        case NODETYPE_FUNCTION_BODY:
            leaf = new TFunctionBodyPropNode;
            break;
        case NODETYPE_STATIC_INITIALIZER:
            leaf = new TStaticInitializerPropNode;
            break;
        default:
            // The remaining types are the custom code sections, which keep their node type as the
            // key. A new kind of text leaf needs its own case above, or it would be made as custom
            // code.
            leaf = new TCustomCodePropNode(typeId);
            break;
        }
        // The leaf is attached before it gets its text.
        if (!parent->AddChildNode(leaf))
            return NodeFailure(parent);
    }
    if (!leaf->SetText(value))
        return NodeFailure(leaf);
    // An existing leaf keeps the status that SetText gave it; one made here is marked new, after
    // the text is in, so that SetText cannot change the mark.
    if (made)
        leaf->SetStatus(NODE_NEW);
    NoteMerged(leaf);
    return 1;
}

// ---------------------------------------------------------------- lists

TAbsClassProperty* TEditorUpdateEngine::IncludeParent()
{
    // Header and source includes are two lists under this one category, so it is looked up or made
    // here before ListItem handles either of them.
    if (TAbsClassProperty* category = LiveChild(root, NODETYPE_INCLUDE_FILES))
        return category;
    auto* category = new TIncludeFileCategoryPropNode;
    if (!root->AddChildNode(category))
        return nullptr;
    category->SetStatus(NODE_NEW);
    return category;
}

TListBasePropNode* TEditorUpdateEngine::FindList(ListKind kind, TAbsClassProperty* parent)
{
    return dynamic_cast<TListBasePropNode*>(LiveChild(parent, ListType(kind)));
}

TListBasePropNode* TEditorUpdateEngine::MakeList(ListKind kind, TAbsClassProperty* parent)
{
    TListBasePropNode* list = nullptr;
    switch (kind) {
    case LIST_BASES:
        list = new TBaseClassCategoryPropNode;
        break;
    case LIST_FRIENDS:
        list = new TFriendCategoryPropNode;
        break;
    case LIST_HEADER_INCLUDES:
        list = new TIncludeSubCategoryPropNode(1);
        break;
    case LIST_SOURCE_INCLUDES:
        list = new TIncludeSubCategoryPropNode(0);
        break;
    case LIST_TEMPLATE_ARGS:
        list = new TParameterListPropNode(
            ITEM_CLASS_TEMPLATEPARMS, NODETYPE_TEMPLATE_ARGUMENTS, static_cast<int>(ID_DEFINE_TEMPLATE_ARGUMENT));
        break;
    case LIST_INITIALIZER_PARMS:
        // Initializer parameters hang under a data item, that is a base class, an override or
        // member data. The item makes and attaches its own list, so the shared steps below are
        // skipped.
        if (auto* item = dynamic_cast<TAbsDataPropNode*>(parent))
            return item->InitializerParameters(1);
        return nullptr;
    default:
        // The function's lists are likewise made by the function node itself. A parent of the
        // wrong kind gives null, which ListItem reports as a failure.
        if (auto* function = dynamic_cast<TFunctionBasePropNode*>(parent))
            return dynamic_cast<TListBasePropNode*>(function->ListChild(ListType(kind), 1));
        return nullptr;
    }
    if (!parent->AddChildNode(list))
        return nullptr;
    list->SetStatus(NODE_NEW);
    return list;
}

int TEditorUpdateEngine::ListItem(ListKind kind, TAbsClassProperty* parent, const TDataRecord& row, int makeCurrent)
{
    if (parent == nullptr)
        return NodeFailure(root);
    // An empty cache means this list has not been touched in its scope yet. That separates
    // replacing from adding: with friends X stored, a first item A marks X deleted and a second
    // item B just joins A.
    TListBasePropNode*& cache = lists[kind];
    const char* name = row.szName;
    if (cache == nullptr) {
        if (std::strcmp(name, "+") == 0)
            return 1;
        // The first item of a list in its scope replaces the list the class
        // had. Its stored items are marked deleted rather than dropped, so
        // that the next save deletes their rows as well.
        if (TListBasePropNode* old = FindList(kind, parent)) {
            old->FillChildren(0);
            for (TAbsClassProperty* item : old->Children())
                if (!Gone(item) && !item->DoDelete(0))
                    return NodeFailure(item);
            cache = old;
        }
        // An empty name adds nothing, but as the first item it has already cleared the old list
        // above. This is how a stream empties a list; once the list is begun, an empty name has no
        // effect.
        if (*name == '\0')
            return 1;
        if (cache == nullptr && (cache = MakeList(kind, parent)) == nullptr)
            return NodeFailure(parent);
    } else if (*name == '\0') {
        return 1;
    }
    TAbsDataPropNode* item = cache->CreateItemNode(nullptr);
    if (item == nullptr)
        return NodeFailure(cache);
    // Copying the row overwrites the whole record, including the type that the list gave its item.
    // The type is therefore saved and put back.
    const DATTYPE type = item->record.Type();
    item->record = row;
    item->record.Type(type);
    item->SetStatus(NODE_NEW);
    if (!cache->InsertChildNode(item, nullptr, 0, 1))
        return NodeFailure(cache);
    item->ShowNode(1, 0);
    // ItemDescription, which names no item, attaches its text to the row inserted last.
    lastDataItem = item;
    // Base classes and overrides become the owner of the initializer parameters that follow.
    // Dropping the cached parameter list makes the next parameter begin this item's own. For base
    // A, parameters x and y, base B, parameter z, the result is x and y under A and z under B.
    if (makeCurrent) {
        currentItem = item;
        lists[LIST_INITIALIZER_PARMS] = nullptr;
    }
    NoteMerged(item);
    return !Error();
}

namespace {

// A plain row of a list: name, line comment, build tag.
TDataRecord PlainRow(const char* name, const char* lineComment, const char* buildTag)
{
    // Null texts become empty ones before they reach the record. Friends, template arguments,
    // function parameters, exceptions, messages, overrides and initializer parameters share this
    // form.
    TParameterRecord row;
    row.Name(name != nullptr ? name : "");
    row.LineComment(lineComment != nullptr ? lineComment : "");
    row.BuildTag(buildTag != nullptr ? buildTag : "");
    return row;
}

}  // namespace

int TEditorUpdateEngine::BaseClass(
    int isVirtual, const char* name, ACCESS access, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::BaseClass(isVirtual, name, access, lineComment, buildTag))
        return 0;
    if (!Active())
        return 1;
    TBaseClassRecord row;
    row.Virtual(isVirtual);
    row.Name(name != nullptr ? name : "");
    row.Access(access);
    row.LineComment(lineComment != nullptr ? lineComment : "");
    row.BuildTag(buildTag != nullptr ? buildTag : "");
    // The final 1 makes the base class current, so that InitializerParm calls after it attach to
    // this base.
    return ListItem(LIST_BASES, root, row, 1);
}

int TEditorUpdateEngine::Friend(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Friend(name, lineComment, buildTag))
        return 0;
    return !Active() || ListItem(LIST_FRIENDS, root, PlainRow(name, lineComment, buildTag), 0);
}

int TEditorUpdateEngine::TemplateParm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::TemplateParm(text, lineComment, buildTag))
        return 0;
    return !Active() || ListItem(LIST_TEMPLATE_ARGS, root, PlainRow(text, lineComment, buildTag), 0);
}

namespace {

// Shared by header and source includes; the caller's list kind alone decides on which side the row
// ends up.
TDataRecord IncludeRow(
    const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag)
{
    TIncludeFileRecord row;
    row.Name(name != nullptr ? name : "");
    row.System(system);
    row.NoDelimiters(noDelimiters);
    row.Conditional(style);
    row.LineComment(lineComment != nullptr ? lineComment : "");
    row.BuildTag(buildTag != nullptr ? buildTag : "");
    return row;
}

}  // namespace

int TEditorUpdateEngine::Include(
    const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Include(name, system, noDelimiters, style, lineComment, buildTag))
        return 0;
    if (!Active())
        return 1;
    return ListItem(
        LIST_HEADER_INCLUDES, IncludeParent(), IncludeRow(name, system, noDelimiters, style, lineComment, buildTag), 0);
}

int TEditorUpdateEngine::SourceInclude(
    const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::SourceInclude(name, system, noDelimiters, style, lineComment, buildTag))
        return 0;
    if (!Active())
        return 1;
    return ListItem(
        LIST_SOURCE_INCLUDES, IncludeParent(), IncludeRow(name, system, noDelimiters, style, lineComment, buildTag), 0);
}

int TEditorUpdateEngine::Parm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Parm(text, lineComment, buildTag))
        return 0;
    return !Active() || ListItem(LIST_PARAMETERS, functionNode, PlainRow(text, lineComment, buildTag), 0);
}

int TEditorUpdateEngine::Exception(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Exception(name, lineComment, buildTag))
        return 0;
    return !Active() || ListItem(LIST_EXCEPTIONS, functionNode, PlainRow(name, lineComment, buildTag), 0);
}

int TEditorUpdateEngine::Message(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::Message(name, lineComment, buildTag))
        return 0;
    return !Active() || ListItem(LIST_MESSAGES, functionNode, PlainRow(name, lineComment, buildTag), 0);
}

int TEditorUpdateEngine::InitializerOverride(const char* name, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::InitializerOverride(name, lineComment, buildTag))
        return 0;
    if (!Active())
        return 1;
    // The check is made as the override arrives, so whatever makes the record a constructor has to
    // come earlier in the stream than its overrides.
    if (functionNode->record.Category() != FNCAT_CONSTRUCTOR)
        return Fail(
            ESP_OVERRIDE_ON_NON_CONSTRUCTOR, functionNode->record.szName, "TEditorUpdateEngine::InitializerOverride()");
    return ListItem(LIST_OVERRIDES, functionNode, PlainRow(name, lineComment, buildTag), 1);
}

int TEditorUpdateEngine::InitializerParm(const char* text, const char* lineComment, const char* buildTag)
{
    if (!TAbsUpdateEngine::InitializerParm(text, lineComment, buildTag))
        return 0;
    if (!Active())
        return 1;
    // In a data item the parameters belong to that item. Elsewhere they belong to the last base
    // class or override, and without one there is nothing to attach them to, so the call fails.
    TAbsClassProperty* parent = currentItem;
    if (GetState() == StateData)
        parent = existingData != nullptr ? static_cast<TAbsClassProperty*>(existingData) : dataNode;
    if (parent == nullptr)
        return Fail(ESP_NO_BASE_FOR_INITIALIZER_PARM, nullptr, "TEditorUpdateEngine::InitializerParm()");
    return ListItem(LIST_INITIALIZER_PARMS, parent, PlainRow(text, lineComment, buildTag), 0);
}

int TEditorUpdateEngine::ItemDescription(TTextBlock& text)
{
    if (!TAbsUpdateEngine::ItemDescription(text))
        return 0;
    if (!Active())
        return 1;
    // Needs a list row inserted since the class, function or data item was opened, because
    // entering a function or data item clears the pointer.
    if (lastDataItem == nullptr)
        return Fail(ESP_NO_DATA_FOR_ITEM_DESCRIPTION, nullptr, "TEditorUpdateEngine::ItemDescription()");
    return SetTextLeaf(lastDataItem, NODETYPE_DESCRIPTION, text);
}

// ---------------------------------------------------------------- functions

int TEditorUpdateEngine::Function(ULONG32 itemId, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Function(itemId, exist, noExist))
        return 0;
    // The state changes before the arguments are checked.
    SetState(StateFunction);
    // Functions are only added, never matched.
    if (itemId != 0)
        return Fail(ESP_GENERAL_FAILURE, nullptr, "TEditorUpdateEngine::Function()");
    switch (noExist) {
    case NOEXIST_CREATE: {
        // The node starts as a member function because its real kind is not known yet;
        // FinishFunction corrects it from the finished record. It stays outside the tree until
        // then, and the engine owns it meanwhile.
        functionNode = new TFunctionBasePropNode(NODETYPE_MEMBER_FUNCTION, nullptr, ClassRecord());
        functionNode->record.SetDefaults(root->Record().cid, 0, "<unnamed>");
        // Clears whatever return type SetDefaults left, so that a function whose stream gives none
        // ends up without one.
        functionNode->record.ReturnType("");
        functionNode->SetStatus(NODE_NEW);
        itemAction = 0;
        break;
    }
    case NOEXIST_IGNORE:
        // No node is made, and the mode becomes 3 for the directives up to the end of the
        // function.
        itemAction = 3;
        break;
    default:
        return Fail(ESP_FUNCTION_NOT_FOUND, nullptr, "TEditorUpdateEngine::Function()");
    }
    DeriveMode();
    return 1;
}

int TEditorUpdateEngine::FinishFunction()
{
    TFunctionBasePropNode* node = functionNode;
    // The node is taken out of the member first, so that the destructor cannot delete it a second
    // time after this method has deleted it or given it to the tree.
    functionNode = nullptr;
    if (node == nullptr)
        return 1;
    if (mode != 0 && mode != 1) {
        delete node;
        return 1;
    }
    // By now the record holds the final category and global flag. A provisional member function
    // whose record says operator, for instance, is turned into an operator here, before its
    // category is looked up and its signature compared.
    const int type = FunctionTypeOf(node->record);
    if (type != node->GetTypeId() && !node->TakeKind(type, node->record.Global(), nullptr)) {
        delete node;
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TEditorUpdateEngine::EndFunction()");
    }
    auto* category = dynamic_cast<TFunctionCategoryBasePropNode*>(LiveChild(root, CategoryOf(type)));
    if (category == nullptr) {
        category = new TFunctionCategoryBasePropNode(CategoryOf(type));
        if (!root->AddChildNode(category)) {
            delete node;
            return NodeFailure(root);
        }
    }
    category->FillChildren(0);
    // Two functions are the same member when their signatures match, so overloads with different
    // signatures stand side by side. Deleted and empty nodes do not count as duplicates.
    const String signature = node->GetSignature();
    for (TAbsClassProperty* child : category->Children()) {
        auto* function = dynamic_cast<TFunctionBasePropNode*>(child);
        const int own = child->GetOwnStatus();
        if (function == nullptr || own == NODE_EMPTY || own == NODE_DELETED || function->GetSignature() != signature)
            continue;
        // Keeping the existing function drops the new one and still counts as success. Otherwise
        // the old one has been marked deleted and the new one is inserted below.
        if (KeepsExisting(function, function->GetValue().c_str())) {
            delete node;
            return 1;
        }
        break;
    }
    if (!category->InsertChildNode(node, nullptr, 0, 1))
        return NodeFailure(category);
    node->ShowNode(1, 0);
    NoteMerged(node);
    return 1;
}

int TEditorUpdateEngine::KeepsExisting(TAbsClassProperty* existing, const char* what)
{
    // The user is asked at the first duplicate only, and the answer serves functions and data
    // items alike until another class is begun. A Yes at a function therefore also replaces a data
    // item of the same name later on.
    if (replaceMembers < 0) {
        TClassTreeHost* window = root->GetClassTreeWindow();
        TComposerServices* services = window != nullptr ? window->GetServices() : nullptr;
        TSystem* system = services != nullptr ? services->GetSystem() : nullptr;
        // The built-in format stands in when the tree has no host or services to supply a system,
        // so the question can still be put.
        const String format = system != nullptr ? system->UIStringOr(IDS_REPLACE_MERGED_MEMBERS, "{%s;%s}%0: %1?")
                                                : String("{%s;%s}%0: %1?");
        TClassRecord* record = root->GetClassRecord(0);
        TFmtBuf text;
        text.Printf(format.c_str(), record != nullptr ? record->QualifiedName().c_str() : "", what);
        replaceMembers = AfxMessageBox(text.Str(), MB_YESNO | MB_ICONQUESTION, root->GetInspectorOwner()) == IDYES;
    }
    // 1 tells the caller to discard its new node, 0 to insert it.
    if (!replaceMembers)
        return 1;
    existing->DoDelete(0);
    return 0;
}

int TEditorUpdateEngine::EndFunction(TMemberRecord* stored)
{
    if (!TAbsUpdateEngine::EndFunction(stored))
        return 0;
    // Must run before the state changes, because SetState goes back to the class's mode and
    // FinishFunction still needs the function's mode to tell whether to keep the node. The state
    // returns to the class even if finishing failed.
    int ok = FinishFunction();
    SetState(StateClass);
    return ok;
}

// ---------------------------------------------------------------- data items

TAbsClassProperty* TEditorUpdateEngine::DataCategory(int global, int make)
{
    const int type = global ? NODETYPE_GLOBAL_DATA_ITEMS : NODETYPE_MEMBER_DATA_ITEMS;
    if (TAbsClassProperty* category = LiveChild(root, type))
        return category;
    // A mere lookup passes 0 for `make`, so that searching for an item does not leave an empty
    // category in the class.
    if (!make)
        return nullptr;
    auto* category = new TMemberDataCategoryPropNode(global);
    if (!root->AddChildNode(category))
        return nullptr;
    category->SetStatus(NODE_NEW);
    return category;
}

TDataRecord* TEditorUpdateEngine::CurrentDataRecord()
{
    // The existing item comes first, and only one of the two is set: an existing match or a new
    // node. Null means there is nothing to change, as for an ignored item or in the class state.
    if (existingData != nullptr)
        return &existingData->record;
    if (dataNode != nullptr)
        return &dataNode->record;
    return nullptr;
}

int TEditorUpdateEngine::Data(ULONG32 itemId, int global, EXISTACTION exist, NOEXISTACTION noExist)
{
    if (!TAbsUpdateEngine::Data(itemId, global, exist, noExist))
        return 0;
    SetState(StateData);
    TAbsDataPropNode* match = nullptr;
    // An id of 0 matches nothing, so such an item is handled as new, and a clash of names is
    // settled at its end. Global and member data are searched separately: an id from the other
    // category is not found.
    if (itemId != 0)
        if (TAbsClassProperty* category = DataCategory(global, 0)) {
            category->FillChildren(0);
            for (TAbsClassProperty* child : category->Children()) {
                auto* item = dynamic_cast<TAbsDataPropNode*>(child);
                if (item != nullptr && !Gone(item) && item->record.iid == itemId) {
                    match = item;
                    break;
                }
            }
        }
    if (match == nullptr) {
        switch (noExist) {
        case NOEXIST_CREATE:
            dataNode = new TMemberDataPropNode(global, 0, nullptr, ClassRecord());
            // Sets the flag explicitly, so that a new item is not static unless the stream says
            // so.
            static_cast<TMemberDataRecord&>(dataNode->record).Static(0);
            dataNode->SetStatus(NODE_NEW);
            itemAction = 0;
            break;
        case NOEXIST_IGNORE:
            itemAction = 3;
            break;
        default:
            return Fail(ESP_DATA_NOT_FOUND, nullptr, "TEditorUpdateEngine::Data()");
        }
        DeriveMode();
        return 1;
    }
    switch (exist) {
    case EXIST_IGNORE:
        itemAction = 3;
        break;
    case EXIST_ERROR:
        return Fail(ESP_UNEXPECTED_DATA, match->record.szName, "TEditorUpdateEngine::Data()");
    case EXIST_DELETE:
        // The matched item is marked deleted; the rest of the item's
        // directives have nothing left to change.
        if (!match->DoDelete(0))
            return NodeFailure(match);
        NoteMerged(match);
        itemAction = 3;
        break;
    case EXIST_REPLACE: {
        // The stream's fields replace the item's: its row keeps its place in
        // the chain and the links to its children.
        TMemberDataRecord fresh;
        fresh.cid = match->record.cid;
        fresh.iid = match->record.iid;
        fresh.iidNext = match->record.iidNext;
        fresh.iidComment = match->record.iidComment;
        fresh.iidParmList = match->record.iidParmList;
        fresh.iidExtra = match->record.iidExtra;
        match->record = fresh;
        existingData = match;
        itemAction = 1;
        break;
    }
    default:
        // An update changes the record in place: fields the stream does not mention keep their
        // values. No copy is made, so the directives act on the item in the tree straight away.
        existingData = match;
        itemAction = 1;
        break;
    }
    DeriveMode();
    return 1;
}

int TEditorUpdateEngine::FinishData()
{
    if (existingData != nullptr) {
        if (mode == 0 || mode == 1) {
            // The directives wrote to the record directly, so the node is marked as edited and its
            // text rebuilt here, once for the whole item.
            existingData->NodeEdited();
            existingData->UpdateText();
            NoteMerged(existingData);
        }
        existingData = nullptr;
        return 1;
    }
    // A new item goes the way a function does: taken from the member, dropped if ignored,
    // otherwise placed in its category, which is made if missing.
    TMemberDataPropNode* node = dataNode;
    dataNode = nullptr;
    if (node == nullptr)
        return 1;
    if (mode != 0 && mode != 1) {
        delete node;
        return 1;
    }
    TAbsClassProperty* category = DataCategory(node->IsGlobal(), 1);
    if (category == nullptr) {
        delete node;
        return NodeFailure(root);
    }
    category->FillChildren(0);
    // Data items have no signature and clash by name alone, within their own category: a global
    // and a member of the same name can both stay.
    const String name = static_cast<TMemberDataRecord&>(node->record).GetName();
    for (TAbsClassProperty* child : category->Children()) {
        auto* data = dynamic_cast<TMemberDataPropNode*>(child);
        const int own = child->GetOwnStatus();
        if (data == nullptr || own == NODE_EMPTY || own == NODE_DELETED ||
            static_cast<TMemberDataRecord&>(data->record).GetName() != name)
            continue;
        // The same question and remembered answer as for functions. If the existing item stays,
        // the new one is deleted and the merge goes on.
        if (KeepsExisting(data, data->GetValue().c_str())) {
            delete node;
            return 1;
        }
        break;
    }
    if (!category->InsertChildNode(node, nullptr, 0, 1))
        return NodeFailure(category);
    node->ShowNode(1, 0);
    NoteMerged(node);
    return 1;
}

int TEditorUpdateEngine::EndData(TDataRecord* stored)
{
    if (!TAbsUpdateEngine::EndData(stored))
        return 0;
    // As with functions, the item is finished while its own mode still holds; afterwards the
    // engine is back in the class state whatever the outcome.
    int ok = FinishData();
    SetState(StateClass);
    return ok;
}
