// The names the composer's property sheets use (the node kinds that choose a
// sheet's pages are the type ids of composer/composerids.h): the
// dialog templates of the user-interface library that the pages and choice
// dialogs are made from, and the messages and commands that pass between a
// page, its sheet and the class tree window.
#pragma once

#include "composer/composerids.h"
#include "platform/uiids.h"
#include "platform/window.h"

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
