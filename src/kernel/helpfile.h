// The help map of a resource library.
//
// A resource library hands out one `THelpfile` through its identification
// record (`_SUBSYSTEMINFO::helpfile`). The library creates it on the first
// identification call and deletes it when it is unloaded; the kernel and the
// programs only borrow it and never delete it. It names the library's help
// file and maps dialog controls and other ids to help context numbers.
//
// Help opens as HTML in the browser. A help file of the compiled kind that
// the libraries name ("ZrvnMsg.hlp": any name that does not end in ".html" or
// ".htm") is shown from its HTML form, the folder of the same path without the
// extension ("ZrvnMsg/"): its contents page `kHelpContentsPage` and one page
// per help context, named by `SceHelpContextPage`. The build that makes a help
// folder and the viewer that opens it both name the pages through these.
//
// The interface is header-only so that a resource library can implement it
// without linking the kernel.
#pragma once

#include <string>

#include "kernel/types.h"

// The map types of `THelpfile::MapContext`: which kind of id is mapped. The
// ids are shared across the user-interface library (a command id is also its
// prompt string's id), and a message id is its status code.
enum THelpMapType : int {
    HELPMAP_COMMAND = 1,           // menu and tool-bar command ids
    HELPMAP_DIALOG = 2,            // dialog and property-page ids
    HELPMAP_MESSAGE = 3,           // status codes, in the message library's help
    HELPMAP_MDITYPE = 4,           // MDI window types
    HELPMAP_PROPERTYNODE = 5,      // property-node string ids of the class composer
    HELPMAP_TEXTPROPERTYNODE = 6,  // text property nodes
};

// The contents page of a help folder.
inline constexpr const char* kHelpContentsPage = "index.html";

// The HTML folder of a help file that is not a page itself: the same path
// without the extension of its file name.
inline std::string SceHelpHtmlFolder(const std::string& helpFile)
{
    std::string::size_type slash = helpFile.rfind('/');
    std::string::size_type dot = helpFile.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return helpFile;
    return helpFile.substr(0, dot);
}

// The page of help context `context` in a help folder.
inline std::string SceHelpContextPage(ULONG32 context)
{
    return "context-" + std::to_string(context) + ".html";
}

class THelpfile {
public:
    virtual ~THelpfile() = default;

    // The file name of the library's help file; never null for the libraries
    // of the suite.
    virtual const char* GetHelpfileName() = 0;
    // The What's-This pairs of a dialog: (control id, help context) one after
    // the other, ended by a zero control id; null for the dialog id 0 and for a
    // dialog without pairs.
    virtual ULONG32* GetWhatsThisMap(ULONG32 dialogId) = 0;
    // The help context number of an id of a map type; 0 for an unknown type or id.
    virtual ULONG32 MapContext(int type, int id) = 0;
};
