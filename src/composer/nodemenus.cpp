// The inspector menus of the property-node types (resource type 317 of the
// program's own module): one per node type id 1600-1700, and the menus that
// all nodes share (1710 and 1711) or that some kinds ask for (1712-1715).
// Each is a run of 8-byte records {kind, command, label string, format}
// ended by a record of kind 99; kind 0 is a separator. A label of 0 shows
// the command's own label (its id + 11008); "New ..." items name their
// label strings 1720-1737, the text editors theirs, 1760 and 1761.
#include <array>
#include <cstdint>

#include "kernel/uistrings.h"
#include "platform/restables.h"
#include "platform/uiids.h"

namespace {

using W = std::uint16_t;

// Builds the inspector menus at compile time as flat arrays of 16-bit words and lists them in a
// resource table by id. `C` makes one four-word record, `Menu` strings records together and adds
// the end record, and `Entry` points a table row at the finished bytes. The item constants come in
// two sets over partly the same commands: the "New" ones carry their own label, the bare ones
// leave it 0. Menus of single items mostly combine both, with the bare commands for the item's
// details above a separator and the "New" command for a further item of its kind below it.
constexpr W kEnd = 99;
constexpr W kCommand = 1;
constexpr W kSeparator = 0;

// One record per item: C(command) or C(command, label).
constexpr std::array<W, 4> C(std::uint32_t command, std::uint32_t label = 0)
{
    // Each value must fit in 16 bits, since the casts drop anything above without a diagnostic.
    // The format word stays 0 for every item made here.
    return {kCommand, static_cast<W>(command), static_cast<W>(label), 0};
}
constexpr std::array<W, 4> kSep = {kSeparator, 0, 0, 0};
// Appended by `Menu` itself, so it must not be passed as an item: a reader would stop at the first
// one.
constexpr std::array<W, 4> kStop = {kEnd, 0, 0, 0};

// A function cannot return a bare array, so the words travel in a struct. `N` counts records, the
// end record included.
template <std::size_t N> struct TMenu {
    W words[4 * N];
};

// Every item must be a four-word array, because the loop deduces one element type for the whole
// braced list. `Menu(NewBase)` gives 2 records, which are 8 words or 16 bytes.
template <class... Items> constexpr auto Menu(Items... items)
{
    // The braces zero the words first; before C++20 a constexpr function may not leave a variable
    // uninitialized.
    TMenu<sizeof...(Items) + 1> menu{};
    std::size_t i = 0;
    for (const std::array<W, 4>& item : {items..., kStop})
        for (W word : item)
            menu.words[i++] = word;
    return menu;
}

// "New ..." items and their labels.
constexpr auto NewBase = C(ID_DEFINE_BASE_CLASS, IDS_NEW_BASE_CLASS);
constexpr auto NewInclude = C(ID_DEFINE_INCLUDE_FILE, IDS_NEW_INCLUDE_FILE);
constexpr auto NewConstructor = C(ID_DEFINE_CONSTRUCTOR, IDS_NEW_CONSTRUCTOR);
constexpr auto NewDestructor = C(ID_DEFINE_DESTRUCTOR, IDS_NEW_DESTRUCTOR);
constexpr auto NewMemberData = C(ID_DEFINE_MEMBER_DATA, IDS_NEW_MEMBER_DATA);
constexpr auto NewMemberFunction = C(ID_DEFINE_MEMBER_FUNCTION, IDS_NEW_MEMBER_FUNCTION);
constexpr auto NewOperator = C(ID_DEFINE_OPERATOR, IDS_NEW_OPERATOR);
constexpr auto NewFriend = C(ID_DEFINE_FRIEND, IDS_NEW_FRIEND);
constexpr auto NewCustomCode = C(ID_DEFINE_CUSTOM_CODE, IDS_NEW_CUSTOM_CODE);
constexpr auto NewGlobalData = C(ID_DEFINE_GLOBAL_DATA, IDS_NEW_GLOBAL_DATA_ITEM);
constexpr auto NewGlobalFunction = C(ID_DEFINE_GLOBAL_FUNCTION, IDS_NEW_GLOBAL_FUNCTION);
constexpr auto NewGlobalOperator = C(ID_DEFINE_GLOBAL_OPERATOR, IDS_NEW_GLOBAL_OPERATOR);
constexpr auto NewInitOverride = C(ID_DEFINE_INITIALIZER_OVERRIDE, IDS_NEW_INITIALIZER_OVERRIDE);
constexpr auto NewParameter = C(ID_DEFINE_PARAMETER, IDS_NEW_PARAMETER);
constexpr auto NewTemplateArg = C(ID_DEFINE_TEMPLATE_ARGUMENT, IDS_NEW_TEMPLATE_ARGUMENT);
constexpr auto NewException = C(ID_DEFINE_EXCEPTION, IDS_NEW_EXCEPTON);
constexpr auto NewInitParameter = C(ID_DEFINE_INITIALIZER_PARAMETER, IDS_NEW_INITIALIZER_PARAMETER);
constexpr auto NewMessage = C(ID_DEFINE_MESSAGE, IDS_NEW_MESSAGE);

// These share commands with some of the "New" items but pass no label. `Parameter` and
// `NewParameter`, for instance, both send ID_DEFINE_PARAMETER and differ in the label word alone.
constexpr auto LineComment = C(ID_DEFINE_LINE_COMMENT);
constexpr auto Description = C(ID_DEFINE_DESCRIPTION);
constexpr auto ReturnType = C(ID_DEFINE_RETURN_TYPE);
constexpr auto Parameter = C(ID_DEFINE_PARAMETER);
constexpr auto FunctionBody = C(ID_DEFINE_FUNCTION_BODY);
constexpr auto CallType = C(ID_DEFINE_CALL_TYPE);
constexpr auto Exception = C(ID_DEFINE_EXCEPTION);
constexpr auto SampleCode = C(ID_DEFINE_SAMPLE_CODE);
constexpr auto InitParameter = C(ID_DEFINE_INITIALIZER_PARAMETER);
constexpr auto StaticInit = C(ID_DEFINE_STATIC_INITIALIZER);

// The longest of the node menus: 14 commands, 2 separators and the end record make 17 records, or
// 136 bytes. The separators set the global items and the template argument apart from the class's
// own members.
constexpr auto kClass = Menu(C(ID_DEFINE_GENERAL_INFORMATION), C(ID_DEFINE_INCLUDE_FILE), C(ID_DEFINE_BASE_CLASS),
    C(ID_DEFINE_MEMBER_DATA), C(ID_DEFINE_CONSTRUCTOR), C(ID_DEFINE_DESTRUCTOR), C(ID_DEFINE_MEMBER_FUNCTION),
    C(ID_DEFINE_OPERATOR), C(ID_DEFINE_FRIEND), C(ID_DEFINE_CUSTOM_CODE), kSep, C(ID_DEFINE_GLOBAL_DATA),
    C(ID_DEFINE_GLOBAL_FUNCTION), C(ID_DEFINE_GLOBAL_OPERATOR), kSep, C(ID_DEFINE_TEMPLATE_ARGUMENT));
constexpr auto kGeneral = Menu(Description, C(ID_DEFINE_SOURCE_FILE), C(ID_DEFINE_HEADER_FILE), C(ID_DEFINE_OWNER),
    C(ID_DEFINE_KEYWORDS), C(ID_DEFINE_HISTORY), SampleCode);
constexpr auto kIncludeFiles = Menu(C(ID_DEFINE_HEADER_INCLUDE_FILE), C(ID_DEFINE_SOURCE_INCLUDE_FILE));
// A category menu holds just the "New" command of its leaf kind, as a category has no details such
// as a line comment to define.
constexpr auto kBaseClasses = Menu(NewBase);
constexpr auto kMemberDataItems = Menu(NewMemberData);
constexpr auto kConstructors = Menu(NewConstructor);
constexpr auto kDestructors = Menu(NewDestructor);
constexpr auto kMemberFunctions = Menu(NewMemberFunction);
constexpr auto kOperators = Menu(NewOperator);
constexpr auto kFriends = Menu(NewFriend);
constexpr auto kCustomCode = Menu(NewCustomCode);
constexpr auto kGlobalDataItems = Menu(NewGlobalData);
constexpr auto kGlobalFunctions = Menu(NewGlobalFunction);
constexpr auto kGlobalOperators = Menu(NewGlobalOperator);
constexpr auto kIncludes = Menu(NewInclude);
// The initializer items here and in the data and override menus agree with `TakesParameters` and
// `TakesStaticInitializer` in composer/listnodes.h. Base classes and overrides take initializer
// parameters, while member and global data take a static initializer as well. A change to either
// side needs the other to follow.
constexpr auto kBaseClass = Menu(LineComment, Description, InitParameter, kSep, NewBase);
constexpr auto kIncludeFile = Menu(LineComment, Description, kSep, NewInclude);
// No return type, as a constructor has none in C++. This is the one menu that offers an
// initializer override as a detail of the node.
constexpr auto kConstructor = Menu(Description, Parameter, FunctionBody, C(ID_DEFINE_INITIALIZER_OVERRIDE), CallType,
    Exception, SampleCode, kSep, NewConstructor);
// Leaves out both return type and parameters, which a C++ destructor cannot have.
constexpr auto kDestructor = Menu(Description, FunctionBody, CallType, Exception, SampleCode, kSep, NewDestructor);
constexpr auto kMemberData = Menu(LineComment, Description, InitParameter, StaticInit, kSep, NewMemberData);
// Offers the message command as a detail, which the operator and global function menus do not.
constexpr auto kMemberFunction = Menu(Description, ReturnType, Parameter, FunctionBody, CallType, C(ID_DEFINE_MESSAGE),
    Exception, SampleCode, kSep, NewMemberFunction);
constexpr auto kOperator =
    Menu(Description, ReturnType, Parameter, FunctionBody, CallType, Exception, SampleCode, kSep, NewOperator);
constexpr auto kFriend = Menu(LineComment, Description, kSep, NewFriend);
constexpr auto kCustomCodeList = Menu(NewCustomCode);
constexpr auto kGlobalData = Menu(LineComment, Description, InitParameter, StaticInit, kSep, NewGlobalData);
// Matches `kOperator` up to the separator; the last item alone differs, so that "New" adds another
// global function.
constexpr auto kGlobalFunction =
    Menu(Description, ReturnType, Parameter, FunctionBody, CallType, Exception, SampleCode, kSep, NewGlobalFunction);
constexpr auto kGlobalOperator =
    Menu(Description, ReturnType, Parameter, FunctionBody, CallType, Exception, SampleCode, kSep, NewGlobalOperator);
constexpr auto kInitOverrides = Menu(NewInitOverride);
constexpr auto kInitOverride = Menu(LineComment, Description, InitParameter, kSep, NewInitOverride);
constexpr auto kParameters = Menu(NewParameter);
constexpr auto kParameterItem = Menu(LineComment, Description, kSep, NewParameter);
constexpr auto kTemplateArgs = Menu(NewTemplateArg);
constexpr auto kTemplateArg = Menu(LineComment, Description, kSep, NewTemplateArg);
constexpr auto kExceptions = Menu(NewException);
constexpr auto kExceptionItem = Menu(LineComment, Description, kSep, NewException);
constexpr auto kInitParameters = Menu(NewInitParameter);
constexpr auto kInitParameterItem = Menu(LineComment, Description, kSep, NewInitParameter);
constexpr auto kMessages = Menu(NewMessage);
constexpr auto kMessage = Menu(LineComment, Description, kSep, NewMessage);
// Consists of the end record alone, 8 bytes. Types that use it still have a table entry, with no
// items of their own in it.
constexpr auto kNone = Menu();

// Listed under two ids, 1710 and 1712, so a change here alters both menus.
constexpr auto kProperties = Menu(C(ID_TREE_PROPERTIES));
constexpr auto kTree =
    Menu(C(ID_TREE_SAVE_BRANCH), C(ID_TREE_UNDO_RELOAD), C(ID_TREE_DELETE), kSep, C(ID_TREE_NODE_HELP));
// Repeats the five records of `kTree` before adding the expand and collapse commands. An item
// added to one has to be added to the other if both are to offer it.
constexpr auto kTreeExtended =
    Menu(C(ID_TREE_SAVE_BRANCH), C(ID_TREE_UNDO_RELOAD), C(ID_TREE_DELETE), kSep, C(ID_TREE_NODE_HELP), kSep,
        C(ID_TREE_EXPAND), C(ID_TREE_EXPAND_BRANCH), C(ID_TREE_EXPAND_ALL), C(ID_TREE_COLLAPSE));
// Sends the same command as the properties item and replaces just its label; `kEditCode` does
// likewise with another label.
constexpr auto kEditText = Menu(C(ID_TREE_PROPERTIES, IDS_EDIT_TEXT));
constexpr auto kEditCode = Menu(C(ID_TREE_PROPERTIES, IDS_EDIT_CODE));

// Stores a pointer into `menu` without copying, so the argument must have static storage, as the
// menu constants above do; a temporary would leave the row dangling. The size is in bytes and
// includes the end record. The words are exposed in the machine's own byte order, low byte first
// on x86.
template <class M> constexpr TResUserData Entry(std::uint32_t id, const M& menu)
{
    return {317, id, reinterpret_cast<const std::uint8_t*>(menu.words), sizeof menu.words};
}

// The ids run upward with gaps, and one menu may serve several of them: 1615 and 1616 share
// `kIncludes`. A new node type needs its own row here even when its menu is empty. The all-zero
// row closes the table and has to remain last, since the rows themselves carry no count.
const TResUserData kInspectorMenus[] = {
    Entry(1600, kClass),
    Entry(1601, kGeneral),
    Entry(1602, kIncludeFiles),
    Entry(1603, kBaseClasses),
    Entry(1604, kMemberDataItems),
    Entry(1605, kConstructors),
    Entry(1606, kDestructors),
    Entry(1607, kMemberFunctions),
    Entry(1608, kOperators),
    Entry(1609, kFriends),
    Entry(1610, kCustomCode),
    Entry(1611, kGlobalDataItems),
    Entry(1612, kGlobalFunctions),
    Entry(1613, kGlobalOperators),
    Entry(1615, kIncludes),
    Entry(1616, kIncludes),
    Entry(1620, kBaseClass),
    Entry(1621, kIncludeFile),
    Entry(1622, kConstructor),
    Entry(1623, kDestructor),
    Entry(1624, kMemberData),
    Entry(1625, kMemberFunction),
    Entry(1626, kOperator),
    Entry(1627, kFriend),
    Entry(1629, kCustomCodeList),
    Entry(1630, kNone),
    Entry(1631, kNone),
    Entry(1632, kNone),
    Entry(1633, kNone),
    Entry(1634, kNone),
    Entry(1635, kNone),
    Entry(1636, kNone),
    Entry(1637, kNone),
    Entry(1638, kNone),
    Entry(1640, kGlobalData),
    Entry(1641, kGlobalFunction),
    Entry(1642, kGlobalOperator),
    Entry(1645, kInitOverrides),
    Entry(1646, kInitOverride),
    Entry(1650, kParameters),
    Entry(1651, kParameterItem),
    Entry(1652, kTemplateArgs),
    Entry(1653, kTemplateArg),
    Entry(1654, kExceptions),
    Entry(1655, kExceptionItem),
    Entry(1656, kInitParameters),
    Entry(1657, kInitParameterItem),
    Entry(1658, kMessages),
    Entry(1659, kMessage),
    Entry(1660, kNone),
    Entry(1661, kNone),
    Entry(1662, kNone),
    Entry(1663, kNone),
    Entry(1664, kNone),
    Entry(1665, kNone),
    Entry(1666, kNone),
    Entry(1670, kNone),
    Entry(1671, kNone),
    Entry(1680, kNone),
    Entry(1690, kNone),
    Entry(1700, kNone),
    Entry(1710, kProperties),
    Entry(1711, kTree),
    Entry(1712, kProperties),
    Entry(1713, kTreeExtended),
    Entry(1714, kEditText),
    Entry(1715, kEditCode),
    {0, 0, nullptr, 0},
};

}  // namespace

// The table has internal linkage inside the unnamed namespace, so no other source file can name it
// directly; this line hands it over under `ZrvnUserDataTable`.
ZRVN_RESOURCE_TABLE(ZrvnUserDataTable, TResUserData, kInspectorMenus)
