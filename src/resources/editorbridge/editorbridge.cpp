/*
 * Keeps copies of the records that hosts, the editor kit and the frame register, each with a flag
 * that tells whether it is in force, and forwards calls through them. A request to open files runs
 * through `EditFiles` to the host that `Receiver` picks; a kit event runs through `Raise` to the
 * callback that `SetSlot` stored. Registration has to come first: until then the opening, event
 * and kit calls answer 0.
 */
#include "resources/editorbridge/editorbridge.h"

#include "kernel/subsystem.h"
#include "platform/export.h"
#include "platform/textcopy.h"

namespace {

TEdHost host;
bool hasHost = false;
TEdHost fallback;
bool hasFallback = false;
ZCW_KitEntries kit;
bool hasKit = false;
ZCW_DisplayMessageRegistration display;
bool hasDisplay = false;

// The host's event callbacks: buffer change, prepare to save, macro.
struct TEventSlot {
    ZCW_EventRegistrationInfo info{};
    bool set = false;
};
TEventSlot bufChange, prepareToSave, execMacro;

// The slot is written only after the checks, so a refused record leaves the earlier registration
// in force. `Raise` can then call the callback without testing it for null.
int SetSlot(TEventSlot& slot, const ZCW_EventRegistrationInfo* registration)
{
    if (registration == nullptr) {
        slot.set = false;
        return 1;
    }
    if (registration->callback == nullptr)
        return 0;
    slot.info = *registration;
    slot.set = true;
    return 1;
}

// Calls the slot's callback with `argument`; the record's word 3 after it,
// or -1 when no callback is registered.
LONG32 Raise(const TEventSlot& slot, const void* argument)
{
    if (!slot.set)
        return -1;
    // Word 3 starts at 0, so a callback that leaves it alone counts as having heard the event
    // (`ZcwBufChanged` answers 1) but not as having taken the buffer (`ZcwPrepareToSave` answers
    // 0).
    ZCW_EventRecord record{sizeof(ZCW_EventRecord), argument, slot.info.context, 0};
    slot.info.callback(&record);
    return record.result;
}

// The host that files go to: the program's own, else the fallback; null
// for none.
const TEdHost* Receiver()
{
    // Chosen anew on each call, so removing the host brings a registered fallback back into use at
    // once.
    return hasHost ? &host : hasFallback ? &fallback : nullptr;
}

int EditFiles(TZorvaneContext* context, const char* const* paths, int count)
{
    const TEdHost* receiver = Receiver();
    if (receiver == nullptr || paths == nullptr || count < 1)
        return 0;
    return receiver->editFiles(receiver->data, context, paths, count) != 0;
}

int SetHost(TEdHost& slot, bool& has, const TEdHost* newHost)
{
    if (newHost == nullptr) {
        has = false;
        return 1;
    }
    // These checks let `EditFiles` call the function untested, and a limit of at least 1 means
    // that the single path of `EdEditFile` always fits.
    if (newHost->size != sizeof(TEdHost) || newHost->editFiles == nullptr || newHost->maxMultiFiles < 1)
        return 0;
    slot = *newHost;
    has = true;
    return 1;
}

}  // namespace

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    SceCopyCut(info->name, sizeof info->name, SUBSYSTEM_NAME_EDITOR);
    SceCopyCut(info->description, sizeof info->description, "Zorvane editor bridge");
    SceCopyCut(info->notice, sizeof info->notice, "Part of the Zorvane suite");
    SceCopyCut(info->version, sizeof info->version, "1.0");
    return SUBSYSTEMINFO_ID;
}

ZRVN_EXPORT int EdSetHost(const TEdHost* newHost)
{
    return SetHost(host, hasHost, newHost);
}

ZRVN_EXPORT int EdSetFallbackHost(const TEdHost* newHost)
{
    return SetHost(fallback, hasFallback, newHost);
}

ZRVN_EXPORT int EdGetInfo(_EDINFO* info)
{
    if (info == nullptr || info->size != sizeof(_EDINFO))
        return 0;
    const TEdHost* receiver = Receiver();
    info->maxMultiFiles = receiver != nullptr ? receiver->maxMultiFiles : EDBRIDGE_DEFAULT_MAX_MULTI_FILES;
    return 1;
}

ZRVN_EXPORT int EdEditFile(TZorvaneContext* context, const char* path, int)
{
    if (path == nullptr || *path == '\0')
        return 0;
    return EditFiles(context, &path, 1);
}

ZRVN_EXPORT int EdEditMultiFile(TZorvaneContext* context, const char** paths)
{
    if (paths == nullptr)
        return 0;
    int count = 0;
    // The list must end with a null pointer. An empty list gives 0, which `EditFiles` refuses.
    while (paths[count] != nullptr)
        ++count;
    // More files than the host takes at once are not opened half-way.
    if (const TEdHost* receiver = Receiver(); receiver != nullptr && count > receiver->maxMultiFiles)
        return 0;
    return EditFiles(context, paths, count);
}

ZRVN_EXPORT int ZcwAttachKit(const ZCW_KitEntries* entries)
{
    if (entries == nullptr) {
        hasKit = false;
        return 1;
    }
    // All five functions are required, so the entries below need to test `hasKit` alone before
    // they call one.
    if (entries->size != sizeof(ZCW_KitEntries) || entries->executeMenuCommand == nullptr ||
        entries->mapMenuCommand == nullptr || entries->mapMenuHelp == nullptr ||
        entries->executeApiCommand == nullptr || entries->mapApiCommand == nullptr)
        return 0;
    kit = *entries;
    hasKit = true;
    return 1;
}

ZRVN_EXPORT int ZcwInit()
{
    return hasKit ? 1 : 0;
}

ZRVN_EXPORT int ZcwSetDisplayMessageCallback(const ZCW_DisplayMessageRegistration* registration)
{
    if (registration == nullptr) {
        hasDisplay = false;
        return 1;
    }
    if (registration->size != sizeof(ZCW_DisplayMessageRegistration) || registration->callback == nullptr)
        return 0;
    display = *registration;
    hasDisplay = true;
    return 1;
}

ZRVN_EXPORT int ZcwDisplayMessage(const char* text)
{
    if (!hasDisplay || text == nullptr)
        return 0;
    // `handled` starts at 0, so a callback that ignores the message makes the answer 0.
    ZCW_EventNotification notification{sizeof(ZCW_EventNotification), display.userData, text, 0};
    display.callback(&notification);
    return notification.handled;
}

ZRVN_EXPORT int ZcwExecuteMenuCommand(int id)
{
    // The kit is asked whether it maps the command before it is told to run it; an unmapped id
    // answers 0 and runs nothing.
    return hasKit && kit.mapMenuCommand(id) != 0 ? kit.executeMenuCommand(id) : 0;
}

ZRVN_EXPORT int ZcwMapMenuCommand(int id)
{
    return hasKit ? kit.mapMenuCommand(id) : 0;
}

ZRVN_EXPORT int ZcwMapMenuHelp(int id)
{
    return hasKit ? kit.mapMenuHelp(id) : 0;
}

ZRVN_EXPORT int ZcwSetBufChangeCallback(const ZCW_EventRegistrationInfo* registration)
{
    return SetSlot(bufChange, registration);
}

ZRVN_EXPORT int ZcwSetPrepareToSaveCallback(const ZCW_EventRegistrationInfo* registration)
{
    return SetSlot(prepareToSave, registration);
}

ZRVN_EXPORT int ZcwSetZrvnExecMacroCallback(const ZCW_EventRegistrationInfo* registration)
{
    return SetSlot(execMacro, registration);
}

ZRVN_EXPORT int ZcwBufChanged(const void* window)
{
    return Raise(bufChange, window) >= 0 ? 1 : 0;
}

ZRVN_EXPORT int ZcwPrepareToSave(const void* window)
{
    // Only 1 counts as taken; both 0 and the -1 for no callback leave the saving to the kit.
    return Raise(prepareToSave, window) == 1 ? 1 : 0;
}

ZRVN_EXPORT int ZcwExecMacro(const char* text)
{
    return text != nullptr && Raise(execMacro, text) >= 0 ? 1 : 0;
}

ZRVN_EXPORT int ZcwExecuteApiCommand(int id)
{
    return hasKit && kit.mapApiCommand(id) != 0 ? kit.executeApiCommand(id) : 0;
}

ZRVN_EXPORT int ZcwGetApiCommand(int id, char* buffer, int size)
{
    if (!hasKit || kit.mapApiCommand(id) == 0)
        return 0;
    if (buffer != nullptr && size > 0)
        SceCopyCut(buffer, size, "");
    return 1;
}
