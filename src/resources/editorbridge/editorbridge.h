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
// The bridge also joins the editor kit and the frame that hosts it. When the
// kit loads the bridge it attaches itself ("ZcwAttachKit") with the entries
// by which the bridge reaches it: the menu commands that the kit maps to its
// functions, their help, and its status messages, which the bridge hands to
// the display-message callback that the frame registers. "ZcwInit" succeeds
// once a kit is attached.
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

// A status message of the kit on its way to the frame. The callback sets
// `handled` to 1 when it showed the text.
struct ZCW_EventNotification {
    ULONG32 size;      // sizeof(ZCW_EventNotification)
    void* userData;    // the registration's user data
    const char* text;  // the message
    int handled;
};

// The display-message registration ("ZcwSetDisplayMessageCallback"); the bridge
// copies the record, a null record removes it.
struct ZCW_DisplayMessageRegistration {
    ULONG32 size;  // sizeof(ZCW_DisplayMessageRegistration)
    void (*callback)(ZCW_EventNotification* notification);
    void* userData;
};

// What the kit gives the bridge ("ZcwAttachKit"; null detaches it).
struct ZCW_KitEntries {
    ULONG32 size;  // sizeof(ZCW_KitEntries)
    // Runs the kit function of menu command `id`; non-zero on success.
    int (*executeMenuCommand)(int id);
    // Non-zero when the kit maps menu command `id` to a function.
    int (*mapMenuCommand)(int id);
    // The help of menu command `id`: 0 the contents, 0xFFFF help on help,
    // any other value a help context.
    int (*mapMenuHelp)(int id);
};

using ZCWATTACHKITPROC = int (*)(const ZCW_KitEntries* kit);
using ZCWINITPROC = int (*)();
using ZCWSETDISPLAYMESSAGECALLBACKPROC = int (*)(const ZCW_DisplayMessageRegistration* registration);
// Hands a kit message to the registered callback; non-zero when it was handled.
using ZCWDISPLAYMESSAGEPROC = int (*)(const char* text);
using ZCWMENUCOMMANDPROC = int (*)(int id);
