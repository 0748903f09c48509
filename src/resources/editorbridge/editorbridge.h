// The editor bridge (libzrvncw.so): how the suite opens files in the
// programmer's editor.
//
// The kernel loads the bridge as the "Editor Subsystem" (profile item 502)
// and calls its entries by name (`TEditorSubSystem`): "EdGetInfo",
// "EdEditFile" and "EdEditMultiFile". The bridge has no editor of its own: a
// program that hosts the editor kit registers itself with "EdSetHost", and
// the bridge hands every file to that host. A program that hosts no kit
// registers a fallback ("EdSetFallbackHost", the same record) that hands the
// files on to a program that does; the bridge uses it only while no host is
// registered. With neither the bridge still describes itself ("EdGetInfo"
// succeeds) but opens nothing: "EdEditFile" and "EdEditMultiFile" answer 0,
// which the kernel reports as a failed entry.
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
// "EdSetFallbackHost" takes and checks its record the same way.
using EDSETFALLBACKHOSTPROC = EDSETHOSTPROC;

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
    // Runs the editor command bound to command `id` (ID_KIT_MARK_BRACE to
    // ID_KIT_WRAP_PARAGRAPH) in the current window; non-zero when it ran.
    int (*executeApiCommand)(int id);
    // Non-zero when an editor command is bound to `id`.
    int (*mapApiCommand)(int id);
};

using ZCWATTACHKITPROC = int (*)(const ZCW_KitEntries* kit);
using ZCWINITPROC = int (*)();
using ZCWSETDISPLAYMESSAGECALLBACKPROC = int (*)(const ZCW_DisplayMessageRegistration* registration);
// Hands a kit message to the registered callback; non-zero when it was handled.
using ZCWDISPLAYMESSAGEPROC = int (*)(const char* text);
using ZCWMENUCOMMANDPROC = int (*)(int id);

// The events that the bridge hands from the kit to the host of a text
// window. The record is read as words: word 1 is the callback's argument
// (the kit window of a buffer event, the text of a macro call), word 2 the
// context the host registered; the prepare-to-save callback sets word 3 to 1
// when it took the buffer, so that the kit writes no file. A callback does
// nothing when word 2 is null.
struct ZCW_EventRecord {
    ULONG32 size;          // word 0: sizeof(ZCW_EventRecord)
    const void* argument;  // word 1
    void* context;         // word 2
    LONG32 result;         // word 3
};

// A registration: the callback and its context. The bridge copies the
// record; a null record removes the callback.
struct ZCW_EventRegistrationInfo {
    void (*callback)(ZCW_EventRecord* event);
    void* context;
};

// "ZcwSetBufChangeCallback", "ZcwSetPrepareToSaveCallback",
// "ZcwSetZrvnExecMacroCallback": one callback of each kind at a time.
using ZCWSETEVENTCALLBACKPROC = int (*)(const ZCW_EventRegistrationInfo* registration);
// "ZcwExecuteApiCommand": runs the editor command of `id`; non-zero when it ran.
using ZCWEXECUTEAPICOMMANDPROC = int (*)(int id);
// "ZcwGetApiCommand": non-zero when an editor command is bound to `id`;
// `buffer` (may be null) is left an empty, terminated text: callers use the
// answer alone.
using ZCWGETAPICOMMANDPROC = int (*)(int id, char* buffer, int size);

// What the kit tells the bridge, which hands it to the registered callback:
// "ZcwBufChanged" (a kit window's buffer turned modified or clean),
// "ZcwPrepareToSave" (answers word 3: 1 when the host took the buffer) and
// "ZcwExecMacro" (a macro call of the host; 0 when no callback heard it).
using ZCWBUFEVENTPROC = int (*)(const void* window);
using ZCWEXECMACROPROC = int (*)(const char* text);
