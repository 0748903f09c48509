// The help map of a resource library.
//
// A resource library hands out one `THelpfile` through its identification
// record (`_SUBSYSTEMINFO::helpfile`). The library creates it on the first
// identification call and deletes it when it is unloaded; the kernel and the
// programs only borrow it and never delete it. It names the library's help
// file and maps dialog controls and other ids to help context numbers.
//
// The interface is header-only so that a resource library can implement it
// without linking the kernel.
#pragma once

#include "kernel/types.h"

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
