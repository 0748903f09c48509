// The editor bridge (libzrvncw.so): how the suite opens files in the
// programmer's editor.
//
// The kernel loads the bridge as the "Editor Subsystem" (profile item 502)
// and calls its entries by name (`TEditorSubSystem`): "EdGetInfo",
// "EdEditFile" and "EdEditMultiFile". The bridge has no editor of its own: a
// program that hosts the editor kit registers itself with "EdSetHost", and
// the bridge hands every file to that host. Without a host the bridge still
// describes itself ("EdGetInfo" succeeds) but opens nothing: "EdEditFile" and
// "EdEditMultiFile" answer 0, which the kernel reports as a failed entry.
//
// Entries answer non-zero for success and 0 for failure. All calls come from
// the user-interface thread; nothing is locked.
#pragma once

#include "kernel/types.h"

class TZorvaneContext;

// What a host gives the bridge. The bridge copies the record.
struct TEdHost {
    ULONG32 size;          // sizeof(TEdHost)
    LONG32 maxMultiFiles;  // the most files one `editFiles` call opens (at least 1)
    void* data;            // handed back to `editFiles`
    // Opens `count` files; non-zero when all were opened.
    int (*editFiles)(void* data, TZorvaneContext* context, const char* const* paths, int count);
};

// The limit that "EdGetInfo" reports while no host is registered.
inline constexpr LONG32 EDBRIDGE_DEFAULT_MAX_MULTI_FILES = 32;

// The entry by which a host registers (null removes it); 0 for a record of
// the wrong size or without a callback, which leaves the host as it was.
using EDSETHOSTPROC = int (*)(const TEdHost* host);
