// Function nodes and the six function categories: the kinds' table, label
// and sort key, the inspector menu's choice lists and flags, children,
// define and paste, conversion between kinds, and the save of a function
// through the update protocol.
#include "composer/functionnodes.h"

#include <algorithm>
#include <string>

#include "appframe/views/inspector.h"
#include "composer/listnodes.h"
#include "composer/paramnodes.h"
#include "composer/stringnodes.h"
#include "composer/textnodes.h"
#include "kernel/childproc.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/dbuser.h"
#include "model/updateprotocol.h"
#include "platform/ascii.h"
#include "platform/uiids.h"

namespace {

// A function kind with its category: the node types, images, define
// command, member category and global flag.
struct TFunctionKind {
    // KindOf looks a row up by this type or by functionType, and the first match wins, so a node
    // type must not appear in two rows or in both columns.
    int categoryType;
    int categoryImage;
    int functionType;
    int functionImage;
    int defineCommand;
    // The member and the global kind of a row pair share this value, so it does not tell them
    // apart; FillChildren of the category also compares the global flag.
    FNCATEGORY fnCategory;
    int global;
};

// The order of the rows matters in one place: KindOf falls back on index 2, the member functions.
// A new row goes after that one, or the index there has to follow.
const TFunctionKind kKinds[] = {
    {NODETYPE_CONSTRUCTORS, 18, NODETYPE_CONSTRUCTOR, 42, static_cast<int>(ID_DEFINE_CONSTRUCTOR), FNCAT_CONSTRUCTOR,
        0},
    {NODETYPE_DESTRUCTORS, 20, NODETYPE_DESTRUCTOR, 43, static_cast<int>(ID_DEFINE_DESTRUCTOR), FNCAT_DESTRUCTOR, 0},
    {NODETYPE_MEMBER_FUNCTIONS, 24, NODETYPE_MEMBER_FUNCTION, 45, static_cast<int>(ID_DEFINE_MEMBER_FUNCTION),
        FNCAT_NORMAL, 0},
    {NODETYPE_OPERATORS, 26, NODETYPE_OPERATOR, 46, static_cast<int>(ID_DEFINE_OPERATOR), FNCAT_OPERATOR, 0},
    {NODETYPE_GLOBAL_FUNCTIONS, 34, NODETYPE_GLOBAL_FUNCTION, 50, static_cast<int>(ID_DEFINE_GLOBAL_FUNCTION),
        FNCAT_NORMAL, 1},
    {NODETYPE_GLOBAL_OPERATORS, 36, NODETYPE_GLOBAL_OPERATOR, 51, static_cast<int>(ID_DEFINE_GLOBAL_OPERATOR),
        FNCAT_OPERATOR, 1},
};

// Takes the type of a category or of a function and gives the same row for both. The result refers
// to the static table, so it stays valid for the whole run.
const TFunctionKind& KindOf(int typeId)
{
    for (const TFunctionKind& kind : kKinds)
        if (kind.categoryType == typeId || kind.functionType == typeId)
            return kind;
    // An unknown type gets the member-function row instead of a failure, so the constructors can
    // use the result without a check.
    return kKinds[2];
}

const std::vector<int> kFunctionChildren = {NODETYPE_DESCRIPTION, NODETYPE_RETURN_TYPE, NODETYPE_PARAMETERS,
    NODETYPE_FUNCTION_BODY, NODETYPE_INITIALIZER_OVERRIDES, NODETYPE_CALL_TYPE, NODETYPE_MESSAGES, NODETYPE_EXCEPTIONS,
    NODETYPE_SAMPLE_CODE};

// The scrap types a function takes, by its kind.
const std::vector<int> kConstructorTakes = {
    1622, 1605, 1670, 1690, 1671, 1665, 1651, 1650, 1655, 1654, 1646, 1645, 1624, 1620, 1604, 1603};
const std::vector<int> kDestructorTakes = {1623, 1606, 1670, 1690, 1671, 1665, 1651, 1650, 1655, 1654};
const std::vector<int> kMemberFunctionTakes = {
    1625, 1607, 1641, 1612, 1670, 1690, 1671, 1664, 1665, 1651, 1650, 1659, 1658, 1655, 1654};
// The member-function list without 1659 and 1658; the rest is the same. A type that both kinds
// should take has to be added to both lists.
const std::vector<int> kGlobalFunctionTakes = {
    1625, 1607, 1641, 1612, 1670, 1690, 1671, 1664, 1665, 1651, 1650, 1655, 1654};
const std::vector<int> kOperatorTakes = {1626, 1608, 1642, 1613, 1670, 1690, 1671, 1664, 1665, 1651, 1650, 1655, 1654};

// CanPaste tests a scrap's type against this list. Both operator kinds share one list, and a type
// without a case of its own gets the member-function list.
const std::vector<int>& TakesOf(int typeId)
{
    switch (typeId) {
    case NODETYPE_CONSTRUCTOR:
        return kConstructorTakes;
    case NODETYPE_DESTRUCTOR:
        return kDestructorTakes;
    case NODETYPE_GLOBAL_FUNCTION:
        return kGlobalFunctionTakes;
    case NODETYPE_OPERATOR:
    case NODETYPE_GLOBAL_OPERATOR:
        return kOperatorTakes;
    default:
        return kMemberFunctionTakes;
    }
}

int Contains(const std::vector<int>& types, int typeId)
{
    for (int type : types)
        if (type == typeId)
            return 1;
    return 0;
}

// The list kinds of a function: type, define command and head field.
struct TFunctionList {
    // The node type of the list itself, not of its items: it is what FindChild is asked for and
    // what MakeList makes.
    int listType;
    int defineCommand;
    // The field of the member record that holds the head of the list; MakeList hands it to the new
    // list node.
    ITEMFIELD head;
};

// The initializer overrides have their row for the lookup by command. Their node is of a class of
// its own, which MakeList creates before it looks at this table.
const TFunctionList kLists[] = {
    {NODETYPE_PARAMETERS, static_cast<int>(ID_DEFINE_PARAMETER), ITEM_MEMBER_PARMLIST},
    {NODETYPE_MESSAGES, static_cast<int>(ID_DEFINE_MESSAGE), ITEM_MEMBER_MESSAGELIST},
    {NODETYPE_EXCEPTIONS, static_cast<int>(ID_DEFINE_EXCEPTION), ITEM_MEMBER_EXCEPTIONLIST},
    {NODETYPE_INITIALIZER_OVERRIDES, static_cast<int>(ID_DEFINE_INITIALIZER_OVERRIDE), ITEM_MEMBER_INITOVERRIDES},
};

// Null means that the command does not belong to a list; DoDefine then tries the single parts,
// such as the return type.
const TFunctionList* ListOfCommand(int command)
{
    for (const TFunctionList& list : kLists)
        if (list.defineCommand == command)
            return &list;
    return nullptr;
}

// The node comes back without a parent, and the caller has to add it to the function or pass it to
// DefineNode. A type that is not a list gives null.
TAbsClassProperty* MakeList(int listType)
{
    // This test has to come before the loop: the table has a row for this type too, and the loop
    // would make a plain parameter list from it.
    if (listType == NODETYPE_INITIALIZER_OVERRIDES)
        return new TInitializerOverrideListPropNode;
    for (const TFunctionList& list : kLists)
        if (list.listType == listType)
            return new TParameterListPropNode(list.head, list.listType, list.defineCommand);
    return nullptr;
}

// The list an item scrap goes into.
int ListTypeOfScrap(int typeId)
{
    switch (typeId) {
    case NODETYPE_PARAMETER:
    case NODETYPE_EXCEPTION:
    case NODETYPE_MESSAGE:
        // Relies on the numbering of the node types, where each of these three items is one above
        // its list. Renumbering one of them sends its scraps to the wrong list.
        return typeId - 1;
    // Base classes and data members, single or as a whole category, become initializer overrides
    // when they are dropped on a function.
    case NODETYPE_BASE_CLASSES:
    case NODETYPE_MEMBER_DATA_ITEMS:
    case NODETYPE_BASE_CLASS:
    case NODETYPE_MEMBER_DATA:
    case NODETYPE_INITIALIZER_OVERRIDE:
        return NODETYPE_INITIALIZER_OVERRIDES;
    default:
        // No node type is 0 here; DoPaste takes it as "no list for this scrap" and fails.
        return 0;
    }
}

// The function kinds that convert into each other when pasted.
int IsConvertibleFunction(int typeId)
{
    // Constructors and destructors are left out. Both PrepareDrop methods ask this of the dropped
    // function before they call TakeKind, so one of those two kinds is not converted into another.
    return typeId == NODETYPE_MEMBER_FUNCTION || typeId == NODETYPE_OPERATOR || typeId == NODETYPE_GLOBAL_FUNCTION ||
           typeId == NODETYPE_GLOBAL_OPERATOR;
}

// The node's own save of the string children: their private copies go into
// the record the function sends.
void FlushStrings(TAbsClassProperty* node)
{
    // Children without a field buffer, such as lists, give null and are passed over.
    for (TAbsClassProperty* child : node->Children())
        if (TRelativeStringBuffer* buffer = child->GetFieldBuffer())
            buffer->Flush();
}

}  // namespace

int IsFunctionType(int typeId)
{
    for (const TFunctionKind& kind : kKinds)
        if (kind.functionType == typeId)
            return 1;
    return 0;
}

int IsFunctionCategoryType(int typeId)
{
    for (const TFunctionKind& kind : kKinds)
        if (kind.categoryType == typeId)
            return 1;
    return 0;
}

// ---------------------------------------------------------------- function

TFunctionBasePropNode::TFunctionBasePropNode(int typeId, const TMemberRecord* row, const TClassRecord* owner)
    : TAbsClassProperty(typeId, KindOf(typeId).functionImage), haveRow(row != nullptr)
{
    labelStyle = LABEL_VALUE;
    // With a row the node starts as a copy of a stored function, and none of the defaults below
    // apply.
    if (row != nullptr) {
        record = *row;
        return;
    }
    record.SetDefaults(0, 0, nullptr);
    // Public is the start for all kinds, and the switch narrows it for one of them: a new member
    // function becomes private when the owner is a class or is not known. With an owner that is
    // not a class it stays public.
    record.Public();
    switch (typeId) {
    case NODETYPE_CONSTRUCTOR:
        record.Name("*");
        record.ReturnType("");
        break;
    case NODETYPE_DESTRUCTOR:
        record.Name("~");
        record.ReturnType("");
        record.Virtual();
        break;
    case NODETYPE_MEMBER_FUNCTION:
        if (owner == nullptr || owner->IsClass())
            record.Private();
        break;
    case NODETYPE_OPERATOR:
        record.ReturnType("_ThisClass&");
        break;
    // Reached for the two global kinds. The flag has to be set here, since the label, the sort key
    // and the save all read it from the record and not from the node type.
    default:
        record.Global(1);
        break;
    }
}

// Takes over the name, build tag, type strings and flags. The record's iid and the heads of its
// lists and texts are left as they are, so the node goes on standing for its own row.
void TFunctionBasePropNode::CopyFrom(const TAbsClassProperty& other)
{
    TAbsClassProperty::CopyFrom(other);
    const auto* fn = dynamic_cast<const TFunctionBasePropNode*>(&other);
    if (fn == nullptr)
        return;
    // The flags copied below include the global flag, which belongs to the kind of this node. It
    // is kept here and put back afterwards: a member function (0) that copies a global one (1)
    // ends with 0 again.
    int global = record.Global();
    record.Name(fn->record.szName);
    record.BuildTag(fn->record.szBuildTag);
    record.ReturnType(fn->record.szReturnType);
    record.CallType(fn->record.szCallType);
    record.dwFlags = fn->record.dwFlags;
    record.Global(global);
}

int TFunctionBasePropNode::Load()
{
    // The remembered parameter text belongs to the row as it was before the load, so it is dropped
    // and read again for the next label.
    rowParameterTextRead = 0;
    return LoadItemRow(haveRow, record.iid, [this](TDatabaseUser& user, ULONG32 cid) {
        if (!user.LoadFunction(record.iid, cid))
            return false;
        // The record is replaced after a successful load; when LoadFunction fails the old contents
        // stay.
        record = user.MemberRecord();
        return true;
    });
}

const std::vector<int>* TFunctionBasePropNode::GetChildTypes()
{
    return &kFunctionChildren;
}

// With `current` set during a save this is the database user's record, which moves with the rows
// being written. In other cases, or without a user, it is the node's own record.
TMemberRecord* TFunctionBasePropNode::GetMemberRecord(int current)
{
    TDatabaseUser* user = current && IsUpdating() ? GetDatabaseUser() : nullptr;
    return user != nullptr ? user->GetMemberRecord() : &record;
}

TAbsClassProperty* TFunctionBasePropNode::FindChild(int typeId) const
{
    // Asked for every label the function builds, so it walks the ring
    // rather than collecting the children.
    for (TAbsClassProperty* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (child->GetTypeId() == typeId && child->GetOwnStatus() != NODE_DELETED)
            return child;
    return nullptr;
}

int TFunctionBasePropNode::FillChildren(int show)
{
    if (IsFilled())
        return 1;
    // From here on the parameter list node supplies the text, so the one read from the rows must
    // not be used again.
    rowParameterTextRead = 0;
    TAbsClassProperty::FillChildren(show);
    // A child is made when the record has something for it, a nonzero iid or a string that is not
    // empty. The string nodes start as NODE_UNCHANGED, because they show what is stored; DoDefine
    // makes the same classes with NODE_NEW.
    if (record.iidParmList != 0)
        AddChildNode(MakeList(NODETYPE_PARAMETERS));
    if (record.szReturnType[0] != '\0')
        AddChildNode(new TReturnTypePropNode(1, NODE_UNCHANGED));
    if (record.szCallType[0] != '\0')
        AddChildNode(new TCallTypePropNode(1, NODE_UNCHANGED));
    if (record.iidComment != 0)
        AddChildNode(new TDescriptionPropNode(ITEM_MEMBER_COMMENT));
    if (record.iidCode != 0)
        AddChildNode(new TFunctionBodyPropNode);
    if (record.iidSampleCode != 0)
        AddChildNode(new TSampleCodePropNode(ITEM_MEMBER_SAMPLECODE));
    if (record.iidMessageList != 0)
        AddChildNode(MakeList(NODETYPE_MESSAGES));
    if (record.iidExceptionList != 0)
        AddChildNode(MakeList(NODETYPE_EXCEPTIONS));
    // The type is tested as well as the iid, so a function of another kind does not show this list
    // even if its record holds one.
    if (GetTypeId() == NODETYPE_CONSTRUCTOR && record.iidInitializerOverrideList != 0)
        AddChildNode(MakeList(NODETYPE_INITIALIZER_OVERRIDES));
    return 1;
}

// Finds the list or, with `make` set, creates it. Callers need not fill the node first. Null means
// either that there is no list and none was wanted, or that it could not be made or added.
TAbsClassProperty* TFunctionBasePropNode::ListChild(int listType, int make)
{
    // Filling comes before the search: on an unfilled node a stored list would not be found, and a
    // second one would be made beside it.
    FillChildren(0);
    if (TAbsClassProperty* list = FindChild(listType))
        return list;
    if (!make)
        return nullptr;
    TAbsClassProperty* list = MakeList(listType);
    if (list == nullptr || !AddChildNode(list))
        return nullptr;
    // The qualified call runs the base method alone and passes by an override in the list's class.
    // The caller puts the content in afterwards, as DoPaste does with its scrap.
    list->TAbsClassProperty::Activate();
    return list;
}

// "Point(int x, int y) -- [Inline] -- Constructor".
String TFunctionBasePropNode::GetValue()
{
    // Without a class record there is no class name to build the declaration with, so the label is
    // the bare stored name.
    TClassRecord* owner = GetClassRecord(0);
    if (owner == nullptr)
        return String(record.szName);
    String text = record.GetName(owner->szName);
    text << "(" << ParameterText() << ")";
    // Each entry pairs a condition with the word shown for it. An inline function without a
    // declaration gets " -- [Inline, NoDecl]"; with no condition met the brackets are left out.
    // Const is shown under the same condition as in GetSignature, so the flag stays hidden on a
    // global or static function.
    const struct {
        int holds;
        const char* name;
    } flags[] = {
        {record.Inline(), "Inline"},
        {record.Explicit() && record.CatIsConstructor(), "Explicit"},
        {record.Const() && !record.Global() && !record.IsStatic(), "Const"},
        {!record.Declare(), "NoDecl"},
        {!record.Define(), "NoDefn"},
    };
    String shown;
    for (const auto& flag : flags)
        if (flag.holds) {
            if (shown.Len() > 0)
                shown << ", ";
            shown << flag.name;
        }
    if (shown.Len() > 0)
        text << " -- [" << shown << "]";
    if (record.CatIsConstructor())
        text << " -- " << record.GetDesc();
    return text;
}

// A function's label needs only the declarations of its parameters. Until
// its children are filled they are read from the list's rows, once, so that
// placing the functions of a category (whose labels are their sort keys)
// fills none of them; a list that cannot be walked is filled as the child,
// which reports it. During a save the child is always used, since the list
// then follows the repository's current row.
String TFunctionBasePropNode::ParameterText()
{
    if (!IsFilled() && record.iidParmList != 0 && !IsUpdating()) {
        if (rowParameterTextRead || ReadParameterText(rowParameterText)) {
            rowParameterTextRead = 1;
            return rowParameterText;
        }
    }
    // An unfilled function whose record has no parameter list cannot have a list node either, so
    // it is not filled just to find that out, and the text is empty. A filled one is asked even
    // when the iid is 0, since its list may be new and not saved yet.
    auto* parameters = record.iidParmList != 0 || IsFilled()
                           ? dynamic_cast<TParameterListPropNode*>(ListChild(NODETYPE_PARAMETERS, 0))
                           : nullptr;
    return parameters ? parameters->GetJoinedText() : String();
}

namespace {

// A parameter's declaration without its default value and its name, blanks
// only between words: "const Shape & other = Shape()" is "const Shape&". A
// declaration of a type alone, or of an array, stays whole.
std::string ParameterType(const char* declaration)
{
    std::string text = declaration != nullptr ? declaration : "";
    text.erase(std::remove(text.begin(), text.end(), '$'), text.end());
    // The depth keeps a default value inside brackets from being taken for the parameter's own. In
    // "void (*f)(int n = 1) = nullptr" the first '=' is at depth 1 and is skipped, and the text is
    // cut at the second.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        depth += c == '<' || c == '(' ? 1 : c == '>' || c == ')' ? -1 : 0;
        if (c == '=' && depth == 0) {
            text.resize(i);
            break;
        }
    }
    // The cut leaves the blank in front of the '='. It has to go, or the scan for the name would
    // stop at once and find none.
    while (!text.empty() && SceAsciiIsSpace(text.back()))
        text.pop_back();
    // Two marks are set from the end: `name` where the last word starts, `before` where the text
    // ahead of its blanks ends. For "const Shape & other" they are 14 and 13, and cutting at 13
    // leaves "const Shape &".
    std::size_t name = text.size();
    while (name > 0 && SceAsciiIsIdentChar(text[name - 1]))
        --name;
    std::size_t before = name;
    while (before > 0 && SceAsciiIsSpace(text[before - 1]))
        --before;
    // The last word is a name when something stands before it, set off by a blank, '&' or '*', and
    // it does not start with a digit. "int*p" gives "int*". "std::string" stays, as a ':' comes
    // before its last word; so does "int a[3]", which does not end in a word.
    const bool named = name < text.size() && before > 0 &&
                       (before < name || text[before - 1] == '&' || text[before - 1] == '*') &&
                       !SceAsciiIsDigit(text[name]);
    if (named)
        text.resize(before);
    // A blank stays only between two words: "const Box &" is "const Box&".
    std::string type;
    // A blank is only noted here and written when the next character shows that it stands between
    // two words. Runs of blanks thus shrink to one, and those at either end vanish.
    bool blank = false;
    for (char c : text) {
        if (SceAsciiIsSpace(c)) {
            blank = true;
            continue;
        }
        if (blank && !type.empty() && SceAsciiIsIdentChar(type.back()) && SceAsciiIsIdentChar(c))
            type += ' ';
        type += c;
        blank = false;
    }
    return type;
}

}  // namespace

// The name with bare parameter types, so that two spellings of one declaration compare equal: Move
// with "int x, const Box & b = Box()" gives "Move(int,const Box&)". It starts from the stored
// name, not from the one made with the class name as in the label.
String TFunctionBasePropNode::GetSignature()
{
    String signature(record.szName);
    signature << "(";
    const std::vector<String> declarations = SplitParameterText(ParameterText().c_str());
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        if (i > 0)
            signature << ",";
        signature << ParameterType(declarations[i].c_str()).c_str();
    }
    signature << ")";
    // A const function and its twin without const are different overloads in C++, so the word
    // belongs to the signature. Global and static functions cannot have it.
    if (record.Const() && !record.Global() && !record.IsStatic())
        signature << " const";
    return signature;
}

// The declarations as the list's children would show them: every row of a
// list just filled is unchanged and shows its declaration.
int TFunctionBasePropNode::ReadParameterText(String& text)
{
    // `text` is set on success alone. After a 0 the caller must not use it and goes to the list
    // node instead.
    TDatabaseUser* user = GetDatabaseUser();
    TClassRecord* owner = GetClassRecord(1);
    if (user == nullptr || owner == nullptr)
        return 0;
    std::vector<String> declarations;
    TZorvaneDatabase& repository = user->Database();
    if (!repository.WalkDataList(owner->cid, record.iidParmList, [&declarations](const TDataRecord& row) {
            // A nonzero result lets the walk go on to the next row.
            declarations.emplace_back(row.szName);
            return 1;
        })) {
        // The error is dropped because the caller tries the same list again as a child node; left
        // in place, it would still be there after that second try.
        repository.ClearError();
        return 0;
    }
    text = JoinParameterText(declarations);
    return 1;
}

// Public first, then protected, then private, each by label.
// ---------------------------------------------------------- inspector menu

namespace {

// The function's own inspector items, told apart by these ids; they stay
// below every command id of the node menus.
enum TFunctionInspectorItem {
    INSPECT_ACCESS = 1,
    INSPECT_FNTYPE,
    INSPECT_INLINE,
    INSPECT_CONST,
    INSPECT_EXPLICIT,
    INSPECT_STATIC,
    INSPECT_C_LINKAGE,
};

// The first three function types (normal, virtual, pure virtual): all a
// destructor or an operator can be.
constexpr unsigned long kNonStaticTypes = 3;

// Packs both numbers into one state: the number of choices in the high word, the current one in
// the low word. A count of 3 with choice 1 is 196609 (3 * 65536 + 1). The current value has to fit
// in 16 bits.
unsigned long ChoiceState(unsigned long count, int current)
{
    return count << 16 | static_cast<unsigned long>(current);
}

}  // namespace

int TFunctionBasePropNode::GetBitmap(int which)
{
    const bool global = GetTypeId() == NODETYPE_GLOBAL_FUNCTION || GetTypeId() == NODETYPE_GLOBAL_OPERATOR;
    switch (which) {
    case 2:
        // A global function has no access, so this place shows C linkage instead, or -1 when there
        // is none.
        if (global)
            return record.ExternC() ? ACCESSIMAGE_C_LINKAGE : -1;
        return AccessImage(record.Access());
    case 3:
        // A global function is either static or plain; the virtual kinds below apply to members.
        if (global)
            return record.IsStatic() ? KINDIMAGE_STATIC : KINDIMAGE_PLAIN;
        switch (record.FnType()) {
        case FN_VIRTUAL:
            return KINDIMAGE_VIRTUAL;
        case FN_PUREVIRTUAL:
            return KINDIMAGE_PURE_VIRTUAL;
        case FN_STATIC:
            return KINDIMAGE_STATIC;
        default:
            return KINDIMAGE_PLAIN;
        }
    default:
        return TAbsClassProperty::GetBitmap(which);
    }
}

// Which items appear depends on the kind of function, and InspectorCommand needs a case for every
// id added here. The result is the base's count plus the items added; the separator is not
// counted.
int TFunctionBasePropNode::InitInspectorMenu(TInspectorMenu* menu)
{
    int items = TAbsClassProperty::InitInspectorMenu(menu);
    const int typeId = GetTypeId();
    const bool global = typeId == NODETYPE_GLOBAL_FUNCTION || typeId == NODETYPE_GLOBAL_OPERATOR;
    const bool constructor = typeId == NODETYPE_CONSTRUCTOR;
    const bool destructor = typeId == NODETYPE_DESTRUCTOR;
    // On a read-only node the items are still listed with their values, but disabled.
    const int enabled = !IsReadOnly();
    menu->AddSeparator();
    auto add = [&](INSPECTORMENUITEMTYPE type, int id, int label, unsigned long state) {
        TInspectorMenuItem item(type, id, label, state, 0, 0);
        menu->AddItem(item, enabled);
        ++items;
    };
    if (!global)
        add(IMIT_CHOICELIST, INSPECT_ACCESS, ENUMLIST_ACCESS, ChoiceState(0, record.Access()));
    if (!global && !constructor) {
        // A member function passes 0 instead of the limit of three, since it can be static as
        // well.
        const unsigned long count = destructor || typeId == NODETYPE_OPERATOR ? kNonStaticTypes : 0;
        add(IMIT_CHOICELIST, INSPECT_FNTYPE, ENUMLIST_FNTYPE, ChoiceState(count, record.FnType()));
    }
    add(IMIT_TOGGLE, INSPECT_INLINE, IDS_INLINE, record.Inline() ? 1 : 0);
    // A static member function has no object to be const for, so C++ does not allow the two
    // together and the item is left out.
    if (!global && !constructor && !destructor && !record.IsStatic())
        add(IMIT_TOGGLE, INSPECT_CONST, IDS_CONST, record.Const() ? 1 : 0);
    if (constructor)
        add(IMIT_TOGGLE, INSPECT_EXPLICIT, IDS_EXPLICIT, record.Explicit() ? 1 : 0);
    // Global functions have no choice list of function types, so static is a plain switch for
    // them.
    if (global)
        add(IMIT_TOGGLE, INSPECT_STATIC, IDS_STATIC, record.IsStatic() ? 1 : 0);
    if (typeId == NODETYPE_GLOBAL_FUNCTION)
        add(IMIT_TOGGLE, INSPECT_C_LINKAGE, IDS_C_LINKAGE, record.ExternC() ? 1 : 0);
    return items;
}

void TFunctionBasePropNode::InspectorCommand(TInspectorMenuItem* item)
{
    // For a switch the state is the value before the click, which is why the cases below store its
    // opposite. The two choice lists do not use it.
    const int checked = item->GetState() != 0;
    switch (item->GetCommand()) {
    case INSPECT_ACCESS:
        // The picked entry comes back in the high word of the state, the place where ChoiceState
        // puts the count when the menu is built.
        record.Access(static_cast<ACCESS>(item->GetStateHiWord()));
        break;
    case INSPECT_FNTYPE:
        record.FnType(static_cast<FNTYPE>(item->GetStateHiWord()));
        break;
    case INSPECT_INLINE:
        record.Inline(!checked);
        break;
    case INSPECT_CONST:
        record.Const(!checked);
        break;
    case INSPECT_EXPLICIT:
        record.Explicit(!checked);
        break;
    case INSPECT_C_LINKAGE:
        record.ExternC(!checked);
        break;
    case INSPECT_STATIC:
        // Static is one of the function types and not a flag of its own, so switching it off means
        // going back to the normal type.
        if (checked)
            record.Normal();
        else
            record.Static();
        break;
    default:
        TAbsClassProperty::InspectorCommand(item);
        // Leaves before NodeEdited, since the command was the base's and no field of the record
        // was changed here.
        return;
    }
    NodeEdited();
}

String TFunctionBasePropNode::GetSortKey()
{
    String key = TAbsClassProperty::GetSortKey();
    if (record.Global())
        return key;
    // The digit in front outweighs the rest of the key: a public function ("0") comes before a
    // private one ("2") whatever their names. Global functions have no access and returned above
    // with the plain key.
    const char* access = record.IsPublic() ? "0" : record.IsProtected() ? "1" : record.IsPrivate() ? "2" : "9";
    return String(access) + key;
}

int TFunctionBasePropNode::Notify(TAbsClassProperty* sender, int code)
{
    // The function's own label contains the parameters, so it has to be built again when their
    // list reports something.
    if (sender != nullptr && sender->GetParent() == this && sender->GetTypeId() == NODETYPE_PARAMETERS)
        UpdateText();
    // No sender means that the function's own fields were changed. An unfilled node needs nothing
    // here, as FillChildren will make its children from the new values.
    if (sender == nullptr && code == NOTIFY_CHANGED && IsFilled()) {
        FollowString(NODETYPE_CALL_TYPE, record.szCallType);
        FollowString(NODETYPE_RETURN_TYPE, record.szReturnType);
        NoteChildStatus(0);
    }
    return TAbsClassProperty::Notify(sender, code);
}

// A string child follows its field after the property dialog: an empty
// field removes it, a filled one without child gets one.
void TFunctionBasePropNode::FollowString(int typeId, const char* value)
{
    TAbsClassProperty* child = FindChild(typeId);
    if (value[0] == '\0' && child != nullptr) {
        // The node is removed at once and not marked as deleted: the string is a field of the
        // function's record, so there is no row of its own to delete in the save.
        delete child;
    } else if (value[0] != '\0' && child == nullptr) {
        // The cast gives both branches one pointer type; two different derived classes would not
        // compile in a conditional expression.
        TAbsClassProperty* added = typeId == NODETYPE_CALL_TYPE
                                       ? static_cast<TAbsClassProperty*>(new TCallTypePropNode(1, NODE_NEW))
                                       : new TReturnTypePropNode(1, NODE_NEW);
        if (AddChildNode(added) && IsOpen())
            added->ShowNode(1, 0);
    } else if (child != nullptr) {
        // Both exist, so the child is told that the field it shows may have a new value.
        child->Notify(this, NOTIFY_CHANGED);
    }
}

// ------------------------------------------------------------ define, paste

int TFunctionBasePropNode::CanDefine(int command)
{
    // The commands of the six function kinds are accepted here too, but DoDefine has no case for
    // them and hands them to the base class.
    static const int kCommands[] = {ID_DEFINE_RETURN_TYPE, ID_DEFINE_CALL_TYPE, ID_DEFINE_PARAMETER, ID_DEFINE_MESSAGE,
        ID_DEFINE_DESCRIPTION, ID_DEFINE_FUNCTION_BODY, ID_DEFINE_CONSTRUCTOR, ID_DEFINE_DESTRUCTOR,
        ID_DEFINE_MEMBER_FUNCTION, ID_DEFINE_OPERATOR, ID_DEFINE_GLOBAL_FUNCTION, ID_DEFINE_GLOBAL_OPERATOR,
        ID_DEFINE_SAMPLE_CODE, ID_DEFINE_EXCEPTION, ID_DEFINE_INITIALIZER_OVERRIDE};
    for (int known : kCommands)
        if (known == command)
            return 1;
    return TAbsClassProperty::CanDefine(command);
}

int TFunctionBasePropNode::DoDefine(int command)
{
    // An existing list is asked to define the new item itself. A missing one is made and passed to
    // DefineNode, which is why ListChild is called without `make`.
    if (const TFunctionList* kind = ListOfCommand(command)) {
        DoOpen();
        if (TAbsClassProperty* list = ListChild(kind->listType, 0)) {
            list->ShowNode(1, 0);
            return list->DoDefine(command) ? 1 : TheFailure(*list);
        }
        return DefineNode(this, MakeList(kind->listType), 1);
    }
    // Edits the part when it exists and defines it when it does not. `make` is a function and not
    // a node, so nothing is created when there is a child to edit. The node is opened first,
    // because FindChild sees only children that are already there.
    auto part = [&](int typeId, auto make) {
        DoOpen();
        if (TAbsClassProperty* child = FindChild(typeId)) {
            child->ShowNode(1, 0);
            return child->DoEdit() ? 1 : TheFailure(*child);
        }
        return DefineNode(this, make(), 1);
    };
    switch (command) {
    case ID_DEFINE_RETURN_TYPE:
        return part(NODETYPE_RETURN_TYPE, [] { return new TReturnTypePropNode(1, NODE_NEW); });
    case ID_DEFINE_CALL_TYPE:
        return part(NODETYPE_CALL_TYPE, [] { return new TCallTypePropNode(1, NODE_NEW); });
    case ID_DEFINE_DESCRIPTION:
        return part(NODETYPE_DESCRIPTION, [] { return new TDescriptionPropNode(ITEM_MEMBER_COMMENT); });
    case ID_DEFINE_FUNCTION_BODY:
        return part(NODETYPE_FUNCTION_BODY, [] { return new TFunctionBodyPropNode; });
    case ID_DEFINE_SAMPLE_CODE:
        return part(NODETYPE_SAMPLE_CODE, [] { return new TSampleCodePropNode(ITEM_MEMBER_SAMPLECODE); });
    default:
        return TAbsClassProperty::DoDefine(command);
    }
}

int TFunctionBasePropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    return scrap != nullptr && Contains(TakesOf(GetTypeId()), scrap->GetTypeId());
}

// The scrap's type decides where it goes: a function replaces this one or lands beside it, a
// category goes to the parent, a whole list or a single part replaces the child of its type, and a
// single item is added to its list.
int TFunctionBasePropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    int type = scrap->GetTypeId();
    if (IsFunctionType(type))
        return Paste(scrap, PASTE_REPLACE_OR_SIBLING, 1, 2);
    // A function cannot hold a category, so the parent takes it. Without a parent the paste
    // returns 0.
    if (IsFunctionCategoryType(type)) {
        TAbsClassProperty* parent = GetParent();
        return parent != nullptr && (parent->DoPaste(scrap) || TheFailure(*parent));
    }
    switch (type) {
    case NODETYPE_INITIALIZER_OVERRIDES:
    case NODETYPE_PARAMETERS:
    case NODETYPE_EXCEPTIONS:
    case NODETYPE_MESSAGES:
    case NODETYPE_RETURN_TYPE:
    case NODETYPE_CALL_TYPE:
    case NODETYPE_DESCRIPTION:
    case NODETYPE_FUNCTION_BODY:
    case NODETYPE_SAMPLE_CODE:
        return Paste(scrap, PASTE_REPLACE_CHILD, 1, 2);
    default:
        break;
    }
    int listType = ListTypeOfScrap(type);
    if (listType == 0)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TFunctionBasePropNode::DoPaste()");
    DoOpen();
    // Unlike in DoDefine the list is made right away, since the scrap supplies its first item and
    // there is nothing to ask.
    TAbsClassProperty* list = ListChild(listType, 1);
    // An error already set by the attempt is kept; the internal error is for the case where none
    // was recorded.
    if (list == nullptr)
        return Error() ? 0 : Fail(ESP_INTERNAL_ERROR, nullptr, "TFunctionBasePropNode::DoPaste()");
    list->ShowNode(1, 0);
    list->DoOpen();
    return list->DoPaste(scrap) ? 1 : TheFailure(*list);
}

// A function pasted beside this one takes its kind; a text describes this
// function.
int TFunctionBasePropNode::PrepareDrop(TAbsClassProperty*& copy, int, int, int)
{
    // A function of another convertible kind is changed to this one's, and a refusal of the
    // question in TakeKind stops the drop. A function of the same kind passes unchanged.
    if (auto* fn = dynamic_cast<TFunctionBasePropNode*>(copy)) {
        if (IsConvertibleFunction(fn->GetTypeId()) && fn->GetTypeId() != GetTypeId())
            return fn->TakeKind(GetTypeId(), record.Global(), GetAskingSystem());
        return 1;
    }
    // A text may come from a class or from another item, where it belongs to a different field. It
    // is pointed at the member's field here, or the save would use the field it came with.
    if (auto* text = dynamic_cast<TTextPropNode*>(copy)) {
        if (copy->GetTypeId() == NODETYPE_DESCRIPTION)
            text->SetItemField(ITEM_MEMBER_COMMENT);
        else if (copy->GetTypeId() == NODETYPE_SAMPLE_CODE)
            text->SetItemField(ITEM_MEMBER_SAMPLECODE);
    }
    return 1;
}

// Changes the node into the given kind. Whatever can refuse comes first, so after a 0 the function
// still has its old kind and its messages.
int TFunctionBasePropNode::TakeKind(int typeId, int global, TSystem* system)
{
    // Of the convertible kinds, only a member function keeps its messages. For the others the list
    // has to go, and the user is asked before that.
    if (typeId != NODETYPE_MEMBER_FUNCTION) {
        // Without filling, a stored message list would not be found, and the function would be
        // converted with no question.
        FillChildren(0);
        if (TAbsClassProperty* messages = FindChild(NODETYPE_MESSAGES)) {
            // The failure set on the list is just the carrier for the text of the warning; it is
            // cleared again whatever the answer is.
            messages->Fail(ESP_WILL_STRIP_MESSAGES, GetText(), nullptr);
            // With no system there is nobody to ask, and that counts as a refusal.
            int accepted = system != nullptr && system->WarningMsg(*messages);
            messages->ClearError();
            if (!accepted)
                return 0;
            delete messages;
            NoteChildStatus(0);
        }
    }
    // Type and image change together with the global flag below. One without the other would leave
    // a node whose label and sort key disagree with its kind.
    SetAppearance(typeId, KindOf(typeId).functionImage, -1, 1);
    record.Global(global);
    return 1;
}

// ------------------------------------------------------------------ save

int TFunctionBasePropNode::UpdNodeBegin()
{
    TAbsUpdateEngine* engine = GetUpdateEngine();
    if (engine == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TFunctionBasePropNode::UpdNodeBegin()");
    // The status becomes two orders to the engine, one for a row that exists and one for a row
    // that does not. Only a new function may be absent, and for it an existing row is the error.
    // An unchanged one is named too, with its row left alone.
    EXISTACTION exist;
    NOEXISTACTION noExist;
    switch (GetStatus(0)) {
    case NODE_UNCHANGED:
        exist = EXIST_IGNORE, noExist = NOEXIST_ERROR;
        break;
    case NODE_CHANGED:
        exist = EXIST_UPDATE, noExist = NOEXIST_ERROR;
        break;
    case NODE_NEW:
        exist = EXIST_ERROR, noExist = NOEXIST_CREATE;
        break;
    case NODE_DELETED:
        exist = EXIST_DELETE, noExist = NOEXIST_ERROR;
        break;
    default:
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TFunctionBasePropNode::UpdNodeBegin()");
    }
    return engine->Function(record.iid, exist, noExist) ? 1 : TheFailure(*engine);
}

int TFunctionBasePropNode::UpdNodeSave()
{
    TAbsUpdateEngine* engine = GetUpdateEngine();
    if (engine == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TFunctionBasePropNode::UpdNodeSave()");
    // Has to come before the fields are sent: the return type and call type may still be in the
    // private copies of their nodes, and the engine would get the old strings.
    FlushStrings(this);
    const TMemberRecord& r = record;
    // The chain stops at the first call that fails, so the fields after it are not sent, and the
    // engine's failure becomes the function's.
    int ok = engine->Access(r.Access()) && engine->BuildTag(r.szBuildTag) && engine->CallType(r.szCallType) &&
             engine->Const(r.Const()) && engine->Declare(r.Declare()) && engine->Define(r.Define()) &&
             engine->Explicit(r.Explicit()) && engine->MFC(TAbsUpdateEngine::MfcKind, r.MfcType()) &&
             engine->ExternC(r.ExternC()) && engine->FnType(r.FnType()) && engine->Global(r.Global()) &&
             engine->Inline(r.Inline()) && engine->Name(r.szName) && engine->ReturnType(r.szReturnType);
    return ok ? 1 : TheFailure(*engine);
}

int TFunctionBasePropNode::UpdNodeEnd()
{
    TAbsUpdateEngine* engine = GetUpdateEngine();
    if (engine == nullptr)
        return Fail(ESP_INTERNAL_ERROR, nullptr, "TFunctionBasePropNode::UpdNodeEnd()");
    return engine->EndFunction(&record) ? 1 : TheFailure(*engine);
}

// --------------------------------------------------------------- category

TFunctionCategoryBasePropNode::TFunctionCategoryBasePropNode(int typeId)
    : TCategoryBasePropNode(typeId, KindOf(typeId).categoryImage), defineCommand(KindOf(typeId).defineCommand),
      fnCategory(KindOf(typeId).fnCategory), global(KindOf(typeId).global)
{
    // FillChildren, DefineFunction and PrepareDrop make or convert functions by this type, so it
    // has to agree with the flag and the command from the same row.
    childTypeId = KindOf(typeId).functionType;
    childImage = KindOf(typeId).functionImage;
    childClosedImage = -1;
}

// Unlike a function, a category takes over the kind as well, global flag included. PrepareDrop
// relies on this to turn a dropped category into one of this kind.
void TFunctionCategoryBasePropNode::CopyFrom(const TAbsClassProperty& other)
{
    TCategoryBasePropNode::CopyFrom(other);
    if (const auto* category = dynamic_cast<const TFunctionCategoryBasePropNode*>(&other)) {
        defineCommand = category->defineCommand;
        fnCategory = category->fnCategory;
        global = category->global;
        childTypeId = category->childTypeId;
        childImage = category->childImage;
    }
}

// The class's members of the category, member or global as the category.
int TFunctionCategoryBasePropNode::FillChildren(int show)
{
    if (IsFilled())
        return 1;
    TClassRecord* owner = GetClassRecord(1);
    TDatabaseUser* user = GetDatabaseUser();
    // A class with cid 0 has no stored members to load, so the category is filled with nothing and
    // new functions can still be added.
    if (owner == nullptr || owner->cid == 0 || user == nullptr)
        return TAbsClassProperty::FillChildren(show);
    TMemberRecordVector rows;
    // The error is shown and cleared here, and the method still returns 1. The base FillChildren
    // is not called on this path.
    if (!user->Database().LoadClassMembers(owner->cid, rows, fnCategory, -1)) {
        user->System().ErrorMsg(user->Database());
        user->Database().ClearError();
        return 1;
    }
    TAbsClassProperty::FillChildren(show);
    TSortKeyMemo memo;
    // Member Functions and Global Functions both load FNCAT_NORMAL rows, and the two operator
    // categories share theirs likewise; the global flag sorts them out. Both sides are reduced to
    // true or false first, as a flag may be any nonzero value.
    for (int i = 0; i < rows.GetSize(); ++i)
        if ((rows[i].Global() != 0) == (global != 0))
            AddChildNode(new TFunctionBasePropNode(childTypeId, &rows[i], owner));
    return 1;
}

int TFunctionCategoryBasePropNode::Activate()
{
    // The first function is asked for only when the base activation worked. If it is not made, the
    // activation as a whole returns 0.
    return TCategoryBasePropNode::Activate() && DoDefine(defineCommand);
}

int TFunctionCategoryBasePropNode::CanDefine(int command)
{
    return command == defineCommand || TCategoryBasePropNode::CanDefine(command);
}

TFunctionBasePropNode* TFunctionCategoryBasePropNode::DefineFunction()
{
    DoOpen();
    // The class is passed along because the default access of a new member function depends on it.
    // When DefineNode fails, null is returned and the pointer is not used again.
    auto* fn = new TFunctionBasePropNode(childTypeId, nullptr, GetClassRecord(0));
    return DefineNode(this, fn, 1) ? fn : nullptr;
}

int TFunctionCategoryBasePropNode::DoDefine(int command)
{
    if (command != defineCommand)
        return TCategoryBasePropNode::DoDefine(command);
    return DefineFunction() != nullptr;
}

int TFunctionCategoryBasePropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    int type = scrap->GetTypeId();
    // A function of this kind and a category of the same type fit without conversion. For
    // constructors and destructors that is all, as the next test shows.
    if (type == childTypeId || type == GetTypeId())
        return 1;
    if (!IsConvertibleFunction(childTypeId))
        return 0;
    // Plain functions convert among themselves and operators among themselves, but not across:
    // Global Functions takes a member function or the whole Member Functions category and refuses
    // an operator.
    int ownKind = childTypeId == NODETYPE_MEMBER_FUNCTION || childTypeId == NODETYPE_GLOBAL_FUNCTION;
    if (ownKind)
        return type == NODETYPE_MEMBER_FUNCTION || type == NODETYPE_GLOBAL_FUNCTION ||
               type == NODETYPE_MEMBER_FUNCTIONS || type == NODETYPE_GLOBAL_FUNCTIONS;
    return type == NODETYPE_OPERATOR || type == NODETYPE_GLOBAL_OPERATOR || type == NODETYPE_OPERATORS ||
           type == NODETYPE_GLOBAL_OPERATORS;
}

int TFunctionCategoryBasePropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    int type = scrap->GetTypeId();
    // A category pasted with Shift held replaces this one as a whole; otherwise its functions are
    // pasted one by one and those already here can stay.
    if (IsFunctionCategoryType(type))
        return CheckShiftKey() == 1 ? Paste(scrap, PASTE_REPLACE, 1, 1) : PasteChildren(scrap, PASTE_CHILD, 1, 2);
    if (IsFunctionType(type))
        return Paste(scrap, PASTE_CHILD, 1, 2);
    return Fail(ESP_INTERNAL_ERROR, nullptr, "TFunctionCategoryBasePropNode::DoPaste()");
}

int TFunctionCategoryBasePropNode::PrepareDrop(TAbsClassProperty*& copy, int, int, int)
{
    int type = copy->GetTypeId();
    if (type == NODETYPE_MEMBER_FUNCTIONS || type == NODETYPE_OPERATORS || type == NODETYPE_GLOBAL_FUNCTIONS ||
        type == NODETYPE_GLOBAL_OPERATORS) {
        // The copy gets the child type, image, command and global flag of this category, so that
        // it makes and loads functions of the right kind from then on.
        copy->CopyFrom(*this);
        return 1;
    }
    auto* fn = dynamic_cast<TFunctionBasePropNode*>(copy);
    // Constructors, destructors and functions that already have the right kind are dropped as they
    // are.
    if (fn == nullptr || !IsConvertibleFunction(type) || type == childTypeId)
        return 1;
    return fn->TakeKind(childTypeId, global, GetAskingSystem());
}
