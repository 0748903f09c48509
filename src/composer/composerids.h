// The names of the class composer's property nodes: their statuses, the
// node-type ids (at once the type names' string ids, the ids of the
// program's own inspector menus and the nodes' help contexts), the menus all
// nodes share, the status images of the tree and the alias commands that
// the nodes map onto define commands. The tree command ids themselves are
// named in platform/uiids.h.
#pragma once

// A node's status. Its effective status differs only in that an unchanged
// node with changed children reports `NODE_CHANGED`.
enum NODESTATUS : int {
    NODE_EMPTY = 0,      // no data loaded, or deleted and saved
    NODE_UNCHANGED = 1,  // agrees with the repository
    NODE_CHANGED = 2,
    NODE_NEW = 3,      // not yet in the repository
    NODE_DELETED = 4,  // marked for deletion until the next save
};

// Node types. Only those the nodes of this library and their menus name.
enum : int {
    NODETYPE_CLASS = 1600,
    NODETYPE_GENERAL_INFORMATION = 1601,
    NODETYPE_INCLUDE_FILES = 1602,
    NODETYPE_BASE_CLASSES = 1603,
    NODETYPE_MEMBER_DATA_ITEMS = 1604,
    NODETYPE_CONSTRUCTORS = 1605,
    NODETYPE_DESTRUCTORS = 1606,
    NODETYPE_MEMBER_FUNCTIONS = 1607,
    NODETYPE_OPERATORS = 1608,
    NODETYPE_FRIENDS = 1609,
    NODETYPE_CUSTOM_CODE = 1610,
    NODETYPE_GLOBAL_DATA_ITEMS = 1611,
    NODETYPE_GLOBAL_FUNCTIONS = 1612,
    NODETYPE_GLOBAL_OPERATORS = 1613,
    NODETYPE_HEADER_INCLUDES = 1615,
    NODETYPE_SOURCE_INCLUDES = 1616,
    NODETYPE_BASE_CLASS = 1620,
    NODETYPE_INCLUDE_FILE = 1621,
    NODETYPE_CONSTRUCTOR = 1622,
    NODETYPE_DESTRUCTOR = 1623,
    NODETYPE_MEMBER_DATA = 1624,
    NODETYPE_MEMBER_FUNCTION = 1625,
    NODETYPE_OPERATOR = 1626,
    NODETYPE_FRIEND = 1627,
    NODETYPE_CUSTOM_CODE_FIRST = 1630,  // the nine custom-code blocks
    NODETYPE_CUSTOM_CODE_LAST = 1638,
    NODETYPE_GLOBAL_DATA = 1640,
    NODETYPE_GLOBAL_FUNCTION = 1641,
    NODETYPE_GLOBAL_OPERATOR = 1642,
    NODETYPE_INITIALIZER_OVERRIDES = 1645,
    NODETYPE_INITIALIZER_OVERRIDE = 1646,
    // The parameter-like lists, each followed by its item type.
    NODETYPE_PARAMETERS = 1650,
    NODETYPE_PARAMETER = 1651,
    NODETYPE_TEMPLATE_ARGUMENTS = 1652,
    NODETYPE_TEMPLATE_ARGUMENT = 1653,
    NODETYPE_EXCEPTIONS = 1654,
    NODETYPE_EXCEPTION = 1655,
    NODETYPE_INITIALIZER_PARAMETERS = 1656,
    NODETYPE_INITIALIZER_PARAMETER = 1657,
    NODETYPE_MESSAGES = 1658,
    NODETYPE_MESSAGE = 1659,
    NODETYPE_CUSTOM_CODE_LIST = 1629,
    NODETYPE_FIRST_STRING = 1660,  // Source File .. Line Comment
    NODETYPE_SOURCE_FILE = 1660,
    NODETYPE_HEADER_FILE = 1661,
    NODETYPE_KEYWORDS = 1662,
    NODETYPE_OWNER = 1663,
    NODETYPE_RETURN_TYPE = 1664,
    NODETYPE_CALL_TYPE = 1665,
    NODETYPE_LINE_COMMENT = 1666,
    NODETYPE_LAST_STRING = 1666,
    NODETYPE_DESCRIPTION = 1670,
    NODETYPE_SAMPLE_CODE = 1671,
    NODETYPE_HISTORY = 1680,
    NODETYPE_FUNCTION_BODY = 1690,
    NODETYPE_STATIC_INITIALIZER = 1700,
    NODETYPE_FIRST = 1600,
    NODETYPE_LAST = 1700,
};

// Inspector menus of the program's own module that every node shows (0 and
// 2 of `GetInspectorMenuId`), and those some node kinds ask for.
enum : int {
    NODEMENU_PROPERTIES = 1710,
    NODEMENU_TREE = 1711,
    NODEMENU_PROPERTIES_ONLY = 1712,
    NODEMENU_TREE_EXTENDED = 1713,
    NODEMENU_EDIT_TEXT = 1714,
    NODEMENU_EDIT_CODE = 1715,
};

// The label of a tree command in the menus: a user-interface string at the
// command id plus this offset.
inline constexpr int kCommandLabelOffset = 11008;

// The help map that names the node types' help contexts.
inline constexpr int kNodeHelpMap = 5;

// Status images: indexes of the frame's bitmap table. Each is one less while
// the node can be saved.
enum : int {
    STATUSIMAGE_EMPTY = 84,
    STATUSIMAGE_UNCHANGED = 85,
    STATUSIMAGE_CHANGED = 87,
    STATUSIMAGE_NEW = 89,
    STATUSIMAGE_DELETED = 91,
};

// The images of a member's access and kind in the node-bitmap table, shown
// in the third and fourth image spaces of a row.
enum : int {
    KINDIMAGE_PLAIN = 76,
    KINDIMAGE_VIRTUAL = 77,
    KINDIMAGE_PURE_VIRTUAL = 78,
    KINDIMAGE_STATIC = 79,
    ACCESSIMAGE_PUBLIC = 80,
    ACCESSIMAGE_PROTECTED = 81,
    ACCESSIMAGE_PRIVATE = 82,
    ACCESSIMAGE_C_LINKAGE = 83,
};

// Fonts of the tree control's font table that nodes ask for (`GetFont`);
// -1 keeps the tree's normal font.
enum : int { NODEFONT_NORMAL = -1, NODEFONT_BOLD = 0 };

// Paste modes of `TAbsClassProperty::Paste`.
enum PASTEMODE : int {
    PASTE_CHILD = 0,
    PASTE_FIRST_CHILD = 1,
    PASTE_SIBLING = 2,
    PASTE_REPLACE_CHILD = 3,
    PASTE_REPLACE = 4,
    PASTE_REPLACE_OR_SIBLING = 5,
};

// `Notify` codes the nodes send up the tree.
enum : int {
    NOTIFY_CHANGED = 0,  // a node's content or status changed
    NOTIFY_REMOVED = 1,  // a node left the tree or was marked deleted
    NOTIFY_ADDED = 2,    // a node was inserted or activated
};
