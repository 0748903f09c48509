// The names the composer's property sheets use: the node kinds that choose a
// sheet's pages (property-node type ids of the member and data kinds), the
// dialog templates of the user-interface library that the pages and choice
// dialogs are made from, and the messages and commands that pass between a
// page, its sheet and the class tree window.
#pragma once

#include "platform/uiids.h"
#include "platform/window.h"

// Node kinds of members and data items (type ids, composer/composerids.h
// names the categories and string kinds).
enum : int {
    NODEKIND_BASE_CLASS = 1620,
    NODEKIND_INCLUDE_FILE = 1621,
    NODEKIND_CONSTRUCTOR = 1622,
    NODEKIND_DESTRUCTOR = 1623,
    NODEKIND_MEMBER_DATA = 1624,
    NODEKIND_MEMBER_FUNCTION = 1625,
    NODEKIND_OPERATOR = 1626,
    NODEKIND_FRIEND = 1627,
    NODEKIND_GLOBAL_DATA = 1640,
    NODEKIND_GLOBAL_FUNCTION = 1641,
    NODEKIND_GLOBAL_OPERATOR = 1642,
    NODEKIND_INITIALIZER_OVERRIDE = 1646,
    NODEKIND_PARAMETER = 1651,
    NODEKIND_TEMPLATE_ARGUMENT = 1653,
    NODEKIND_EXCEPTION = 1655,
    NODEKIND_INITIALIZER_PARAMETER = 1657,
    NODEKIND_MESSAGE = 1659,
};

// Dialog templates of the user-interface library.
enum : int {
    IDD_PAGE_CLASS_GENERAL = 202,
    IDD_PAGE_CLASS_MFC = 203,
    IDD_PAGE_CLASS_OWL = 204,
    IDD_PAGE_STRING_FIRST = 235,  // the seven string kinds in type-id order
    IDD_PAGE_BUILD_TAG = 249,
    IDD_CHOICE_INCLUDE_FILE = 251,
    IDD_CHOICE_CUSTOM_CODE = 252,
    IDD_CHOICE_GENERAL_INFORMATION = 253,
};

// A page posts this to itself after a valid "New..."; its handler ends the
// sheet as OK with another node requested.
inline constexpr UINT WM_PAGE_NEW_REQUESTED = WM_USER + 100;
// A build-tag page posts this to itself when its tag text changed.
inline constexpr UINT WM_PAGE_UPDATE_SAMPLE = WM_USER + 10;
// Hidden statics of a page template that carry texts for its page class.
enum : int {
    IDC_CARRIED_HISTORY = 100,
    IDC_CARRIED_CODES = 102,
    IDC_CARRIED_FUNCTION_HISTORY = 120,  // name, then return type (121) and call type (122)
    IDC_CARRIED_NAME_HISTORY = 196,
    IDC_CARRIED_COMMENT_HISTORY = 197,
};
// The user-interface string that formats a sheet's caption from the node's
// type name.
inline constexpr int IDS_PROPERTY_CAPTION = 1800;
// Controls that stay enabled on the pages of a read-only class: Cancel, Help
// and the help command.
inline constexpr int IDC_PAGE_HELP_COMMAND = 57670;
