/*
 * Runs plug-in libraries: it loads one through the platform layer, finds exports by name or
 * ordinal, calls them and turns each outcome into 1 for success or 0 with an error status. A
 * library proves itself on load by filling an information record, whose name is compared with the
 * one the caller expects. The typed wrappers for editing, user names and version control all look
 * up an entry point, call it and pass the answer through a shared check. The message hook and the
 * system deleter are state shared by the whole process.
 */
#include "kernel/subsystem.h"

#include <cstring>
#include <iostream>
#include <string>

#include "kernel/string.h"

namespace {

// Room for a full file name (the platform's path limit).
constexpr int kNameSize = 4096;

// A function-local static is built on first use, so the hook can be set or called even while other
// static objects are still being constructed.
TSubSystemMessageHook& MessageHook()
{
    static TSubSystemMessageHook hook;
    return hook;
}

void ShowMessage(const char* caption, const char* text)
{
    if (MessageHook())
        MessageHook()(caption, text);
    else
        std::cerr << caption << ": " << text << std::endl;
}

// While this is null, contexts leave their system object alone, even one they own.
TZorvaneContext::TSystemDeleter systemDeleter = nullptr;

// A text field of a record filled by a library, read only within its array:
// a library that fills the whole array leaves no terminator.
template <size_t N> String FieldText(const char (&field)[N])
{
    return String(field, static_cast<unsigned>(strnlen(field, N)));
}

}  // namespace

// Hands back the previous hook so that a caller can restore it later. An empty hook sends messages
// to standard error again.
TSubSystemMessageHook SceSetSubSystemMessageHook(TSubSystemMessageHook hook)
{
    TSubSystemMessageHook previous = MessageHook();
    MessageHook() = std::move(hook);
    return previous;
}

// ---------------------------------------------------------------------------
// TLibrary

TLibrary::TLibrary(const char* fileName)
{
    // The result of Load is dropped here, so a failure shows only in the error status, which the
    // TSubSystem constructor tests with Error().
    Load(fileName);
}

TLibrary::~TLibrary()
{
    Free();
}

int TLibrary::Load(const char* fileName)
{
    // The old module goes first, so after a failed load the object holds no library rather than
    // the earlier one.
    Free();
    unsigned code = 0;
    module = platform::LoadLibrary(fileName, &code);
    if (module != nullptr)
        return 1;
    String diagnostic("(system error = ");
    diagnostic << code << " dec)";
    return Fail(ESP_CANT_LOAD_LIBRARY, diagnostic, fileName);
}

void TLibrary::Free()
{
    if (module != nullptr)
        platform::FreeLibrary(module);
    // Clearing the pointer makes a repeated Free harmless, such as the destructor running after a
    // failed name check has already unloaded the module.
    module = nullptr;
}

int TLibrary::GetName(char* buffer, int size) const
{
    if (module == nullptr)
        return 0;
    return platform::GetModuleFileName(module, buffer, size);
}

int TLibrary::GetProcAddr(const char* nameOrOrdinal, FARPROC& entry)
{
    // The argument is either a pointer to a name or a small number in pointer form. A value with
    // nothing above its low 16 bits is an ordinal: 100 >> 16 is 0, while 0x10000 >> 16 is 1 and is
    // read as a name. A null pointer therefore counts as ordinal 0.
    auto value = reinterpret_cast<std::uintptr_t>(nameOrOrdinal);
    bool byOrdinal = (value >> 16) == 0;
    if (module == nullptr)
        entry = nullptr;
    else if (byOrdinal)
        entry = platform::GetProcAddress(module, static_cast<unsigned>(value));
    else
        entry = platform::GetProcAddress(module, nameOrOrdinal);
    if (entry != nullptr)
        return 1;

    char name[kNameSize];
    if (GetName(name, sizeof name))
        LocMsg(name);
    // An ordinal is not a readable address, so it must be printed as a number: 100 becomes "@100".
    if (byOrdinal) {
        String diagnostic("@");
        diagnostic << static_cast<unsigned>(value);
        DiagMsg(diagnostic);
    } else {
        DiagMsg(nameOrOrdinal);
    }
    return ESP::Fail(ESP_CANT_FIND_PROCEDURE);
}

// ---------------------------------------------------------------------------
// TSubSystem

TSubSystem::TSubSystem(const char* fileName, const char* expectedName) : TLibrary(fileName)
{
    // Error() is tested first so that a failed load keeps its own status instead of being
    // overwritten by the name check. A rejected library is unloaded but the status remains, and it
    // is the only sign of failure a constructor can leave.
    if (!Error() && !VerifyName(expectedName))
        Free();
}

int TSubSystem::Fail(int status)
{
    // The module's file name becomes the location, so this must run before Free; with no module,
    // GetName returns 0 and no location is set. The result is 0 in either case, which lets callers
    // return it directly.
    ESP::Fail(status);
    char name[kNameSize];
    if (GetName(name, sizeof name))
        LocMsg(name);
    return 0;
}

int TSubSystem::Load(const char* fileName, const char* expectedName)
{
    if (!TLibrary::Load(fileName))
        return 0;
    if (!VerifyName(expectedName)) {
        Free();
        return 0;
    }
    return 1;
}

void TSubSystem::PrepareInfo(_SUBSYSTEMINFO& info)
{
    // Zeroing has to come before the size is stored, or it would wipe it. Fields the library
    // leaves untouched then read as null or empty, which GetHelpfile and Setup rely on.
    std::memset(&info, 0, sizeof info);
    info.size = sizeof info;
}

int TSubSystem::GetInfo(_SUBSYSTEMINFO& info)
{
    SUBSYSTEMINFOPROC entry = nullptr;
    if (!GetProcAddr(SUBSYSTEMINFO_EXPORT, entry)) {
        // The failed lookup by name has already set an error. It is cleared so that success
        // through the ordinal does not leave the object in an error state.
        ClearError();
        if (!GetProcAddr(SceOrdinal(SUBSYSTEMINFO_ORDINAL), entry))
            return Fail(ESP_SUBSYSTEM_NO_INFO_EXPORT);  // the diagnostic stays "@100"
    }
    LONG32 answer = entry(&info);
    if (answer == SUBSYSTEMINFO_ID)
        return 1;
    String diagnostic("SubSystemInfo() returned ");
    diagnostic << static_cast<int>(answer) << " (dec)";
    return ESP::Fail(ESP_SUBSYSTEM_BAD_INFO, diagnostic);
}

int TSubSystem::VerifyName(const char* expectedName)
{
    _SUBSYSTEMINFO info;
    PrepareInfo(info);
    if (!GetInfo(info))
        return 0;
    String name = FieldText(info.name);
    // A null expected name accepts any library, but only after GetInfo has succeeded. Otherwise
    // the match is exact, including case.
    if (expectedName == nullptr || std::strcmp(name, expectedName) == 0)
        return 1;
    String diagnostic(name);
    diagnostic << " != " << expectedName;
    return ESP::Fail(ESP_SUBSYSTEM_WRONG_NAME, diagnostic);
}

THelpfile* TSubSystem::GetHelpfile()
{
    _SUBSYSTEMINFO info;
    PrepareInfo(info);
    // Null covers two cases: the query failed and set the status, or the library left the zeroed
    // field alone.
    return GetInfo(info) ? info.helpfile : nullptr;
}

int TSubSystem::Setup(TZorvaneContext* context, LONG32 argument)
{
    _SUBSYSTEMINFO info;
    PrepareInfo(info);
    if (!GetInfo(info))
        return 0;
    // Having no setup function is not an error: the user gets a message and the call returns 1.
    // Only a setup function that returns 0 is reported, as ESP_CANCELED.
    if (info.setup == nullptr) {
        String text = FieldText(info.description);
        if (text.IsNull())
            text = FieldText(info.name);
        text << "\r\n"
             << FieldText(info.version) << "\r\n\r\n"
             << "This subsystem does not have a setup dialog.  You may be able to setup this subsystem "
                "by modifying its configuration file and/or its resources.";
        ShowMessage("Subsystem Setup", text);
        return 1;
    }
    if (info.setup(context, argument))
        return 1;
    return Fail(ESP_CANCELED);
}

// Any nonzero answer, negative ones included, becomes 1. Zero becomes ESP_SUBSYSTEM_DENIED with
// the export's name as the diagnostic.
int TSubSystem::CheckResult(int answer, const char* name)
{
    if (answer != 0)
        return 1;
    return ESP::Fail(ESP_SUBSYSTEM_DENIED, name);
}

// ---------------------------------------------------------------------------
// TResourceSubSystem, TESPSubSystem

int TResourceSubSystem::LoadStringA(unsigned int id, char* buffer, int size) const
{
    // Without a module the result is 0, which PrintStatus takes as "no text" and replaces with the
    // status number.
    if (module == nullptr)
        return 0;
    return platform::LoadString(module, stringBase + id, buffer, size);
}

std::ostream& TESPSubSystem::PrintStatus(std::ostream& out, ESP& status) const
{
    String location(status.LocMsg());
    location.Trim();

    char buffer[1024];
    String text;
    if (LoadStringA(static_cast<unsigned>(status.Status()), buffer, sizeof buffer) > 0) {
        text = buffer;
    } else {
        text = "unknown error status (";
        text << status.Status() << " dec)";
    }
    text.Trim();
    // The line ends in either ": " and the diagnostic or a single period, so the message's own
    // period must go: "Not found." prints as "Not found: @100" or "Not found.". The plain Trim
    // runs first so that nothing it strips can hide that period.
    text.Trim(TrimTrailing, '.');

    String diagnostic(status.DiagMsg());
    diagnostic.Trim();

    if (!location.IsNull())
        out << location << ": ";
    out << text;
    if (!diagnostic.IsNull())
        out << ": " << diagnostic;
    else
        out << '.';
    return out;
}

// ---------------------------------------------------------------------------
// TZorvaneContext

TZorvaneContext::~TZorvaneContext()
{
    if (ownsObjects && system != nullptr && systemDeleter != nullptr)
        systemDeleter(system);
}

// The deleter applies to every context, not to one, and is read when a context is destroyed, so it
// must be installed before an owning context ends.
TZorvaneContext::TSystemDeleter TZorvaneContext::SetSystemDeleter(TSystemDeleter deleter)
{
    TSystemDeleter previous = systemDeleter;
    systemDeleter = deleter;
    return previous;
}

// ---------------------------------------------------------------------------
// TEditorSubSystem

int TEditorSubSystem::EditFile(TZorvaneContext* context, const char* path, int flag)
{
    EDEDITFILEPROC entry;
    // The entry variable has no value until the lookup succeeds, so the early return must stay
    // ahead of the call.
    if (!GetEntryPoint("EdEditFile", entry))
        return 0;
    return CheckResult(entry(context, path, flag), "EdEditFile");
}

int TEditorSubSystem::EditMemory(TZorvaneContext* context, char* text)
{
    EDEDITMEMORYPROC entry;
    if (!GetEntryPoint("EdEditMemory", entry))
        return 0;
    return CheckResult(entry(context, text), "EdEditMemory");
}

int TEditorSubSystem::EditMultiFile(TZorvaneContext* context, const char** paths)
{
    EDEDITMULTIFILEPROC entry;
    if (!GetEntryPoint("EdEditMultiFile", entry))
        return 0;
    return CheckResult(entry(context, paths), "EdEditMultiFile");
}

int TEditorSubSystem::GetEdInfo(_EDINFO* info)
{
    EDGETINFOPROC entry;
    if (!GetEntryPoint("EdGetInfo", entry))
        return 0;
    return CheckResult(entry(info), "EdGetInfo");
}

// ---------------------------------------------------------------------------
// TUsernameSubSystem

template <class Proc, class... Args> int TUsernameSubSystem::CallAPI(const char* name, Args... args)
{
    // Proc is named by the caller and Args are deduced. Nothing at run time checks that Proc
    // matches the library's real signature, so each wrapper must pair the right type with the
    // export name.
    Proc entry;
    if (!GetEntryPoint(name, entry))
        return 0;
    return CheckResult(entry(args...), name);
}

int TUsernameSubSystem::GetCurrentUser(char* buffer)
{
    // No size travels with the buffer, so the caller must supply enough room for whatever the
    // library writes. The same holds for the two Normalize calls.
    return CallAPI<USRTEXTPROC>("UsrGetCurrentUser", buffer);
}

int TUsernameSubSystem::GetUserInfo(TUserInfo* info)
{
    return CallAPI<USRUSERINFOPROC>("UsrGetUserInfo", info);
}

int TUsernameSubSystem::IsSameOwner(const char* a, const char* b)
{
    // A 0 here means either "no" or "could not ask". The status tells them apart: a plain "no"
    // arrives as ESP_SUBSYSTEM_DENIED.
    return CallAPI<USRCOMPAREPROC>("UsrIsSameOwner", a, b);
}

int TUsernameSubSystem::IsSameUser(const char* a, const char* b)
{
    return CallAPI<USRCOMPAREPROC>("UsrIsSameUser", a, b);
}

int TUsernameSubSystem::IsUserAnOwner(const char* user, const char* owner)
{
    return CallAPI<USRCOMPAREPROC>("UsrIsUserAnOwner", user, owner);
}

int TUsernameSubSystem::IsValidUser(const char* name)
{
    return CallAPI<USRCHECKPROC>("UsrIsValidUser", name);
}

int TUsernameSubSystem::IsValidOwner(const char* name)
{
    return CallAPI<USRCHECKPROC>("UsrIsValidOwner", name);
}

int TUsernameSubSystem::NormalizeOwner(char* name)
{
    return CallAPI<USRTEXTPROC>("UsrNormalizeOwner", name);
}

int TUsernameSubSystem::NormalizeUser(char* name)
{
    return CallAPI<USRTEXTPROC>("UsrNormalizeUser", name);
}

// ---------------------------------------------------------------------------
// TVCSSubSystem

int TVCSSubSystem::CheckIn(
    TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    return CallAPI("VcsCheckIn", context, path, text, flags, result);
}

int TVCSSubSystem::CheckOut(
    TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    return CallAPI("VcsCheckOut", context, path, text, flags, result);
}

int TVCSSubSystem::Maintenance(
    TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    return CallAPI("VcsMaintenance", context, path, text, flags, result);
}

int TVCSSubSystem::GetInfo(TZorvaneContext* context, _VCSINFO* info)
{
    VCSGETINFOPROC entry;
    if (!GetEntryPoint("VcsGetInfo", entry))
        return 0;
    return CheckResult(entry(context, info), "VcsGetInfo");
}

int TVCSSubSystem::CallAPI(const char* name, TZorvaneContext* context, const char* path, const char* text,
    unsigned short flags, _VCSRESULT* result)
{
    VCSPROC entry;
    if (!GetEntryPoint(name, entry))
        return 0;
    _VCSRESULT temporary;
    // Callers not interested in the details may pass null, and a zeroed local record stands in. A
    // caller's own record goes to the library with its size field as the caller set it.
    if (result == nullptr) {
        std::memset(&temporary, 0, sizeof temporary);
        temporary.size = sizeof temporary;
        result = &temporary;
    }
    // Cleared on each call so that text from an earlier use of the record cannot be taken for this
    // call's reason.
    std::memset(result->library, 0, sizeof result->library);
    int answer = entry(context, path, text, flags, result);
    LONG32 returnCode = result->returnCode;
    if (answer == 0)
        return ESP::Fail(ESP_SUBSYSTEM_DENIED, name);
    if (returnCode != 0) {
        // The tool's reason, when the library tells it, follows the code.
        const char* said = reinterpret_cast<const char*>(result->library);
        // The length is bounded by the array because the text may fill it with no terminator. Code
        // 3 with the text "locked" gives "3: locked"; with no text it gives "3".
        const std::size_t length = strnlen(said, sizeof result->library);
        String diagnostic(static_cast<int>(returnCode));
        if (length > 0)
            diagnostic << ": " << std::string(said, length).c_str();
        ESP::Fail(ESP_VCS_RETURN_CODE, diagnostic);
        LocMsg(name);
    }
    // The return-code branch does not return by itself; the error it sets turns the result into 0
    // here.
    return Error() ? 0 : 1;
}
