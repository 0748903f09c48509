// Subsystem libraries: the services that the kernel loads at run time.
//
// The message library (errtexts), the user-interface library (uiassets), the
// editor bridge, the user-name library and the version-control library are
// shared libraries loaded by file name. Each must answer the identification
// handshake: an extern "C" export "SubSystemInfo" that fills a
// `_SUBSYSTEMINFO` record and returns `SUBSYSTEMINFO_ID`. The loader classes
// below bind them:
//
//   TLibrary                 one loaded library (owned; freed by the destructor)
//   TSubSystem               a library that answers the handshake
//   TResourceSubSystem       a library used for its string table
//   TESPSubSystem            the message library; prints statuses with their texts
//   TUIResourceSubSystem     the user-interface library
//   TEditorSubSystem         the editor bridge ("Ed..." entries)
//   TUsernameSubSystem       the user-name library ("Usr..." entries)
//   TVCSSubSystem            the version-control library ("Vcs..." entries)
//
// Every class has `ESP` as a virtual base. A failing operation records its
// status there and returns 0; the owner reads it or takes it over. An object
// made from a file name either holds a library whose identification record
// carries the expected name, or holds nothing and keeps the failure. Entries
// are looked up by name at every call and the identification record is asked
// anew for every operation that needs it: nothing is cached.
//
// Statuses: ESP_CANT_LOAD_LIBRARY the library cannot be loaded,
// ESP_CANT_FIND_PROCEDURE an export is missing, ESP_SUBSYSTEM_NO_INFO_EXPORT
// the library has no identification entry, ESP_SUBSYSTEM_BAD_INFO its answer
// is wrong, ESP_SUBSYSTEM_WRONG_NAME it is another subsystem,
// ESP_SUBSYSTEM_NOT_EXPORTED a called entry is missing, ESP_SUBSYSTEM_DENIED an
// entry answered 0 ("no"), ESP_CANCELED its setup was cancelled,
// ESP_VCS_RETURN_CODE a version-control entry returned a non-zero code.
//
// The records exchanged with the libraries keep their fields and order with
// fixed-width integers; pointers are native, so on a 64-bit host
// `_SUBSYSTEMINFO` is 224 bytes rather than 216 and its `size` says so.
//
// Everything declared before `TLibrary` is plain data and inline code, so a
// subsystem library may include this header without linking the kernel.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

#include "kernel/esp.h"
#include "kernel/helpfile.h"
#include "kernel/types.h"
#include "platform/resmodule.h"
#include "platform/textcopy.h"

class TSystem;
class TZorvaneContext;

// The value every identification entry returns and the kernel compares with.
inline constexpr LONG32 SUBSYSTEMINFO_ID = 0x5A525653;
// The identification entry, by name and by ordinal (see platform/resmodule.h
// for how an ordinal is looked up on this platform).
inline constexpr const char* SUBSYSTEMINFO_EXPORT = "SubSystemInfo";
inline constexpr unsigned SUBSYSTEMINFO_ORDINAL = 100;

// The names the kernel expects in the identification record.
inline constexpr const char* SUBSYSTEM_NAME_ESP = "ESP Subsystem";
inline constexpr const char* SUBSYSTEM_NAME_EDITOR = "Editor Subsystem";
inline constexpr const char* SUBSYSTEM_NAME_UIRESOURCE = "UI Resource Subsystem";
inline constexpr const char* SUBSYSTEM_NAME_USERNAME = "Username Subsystem";
inline constexpr const char* SUBSYSTEM_NAME_VCS = "VCS Subsystem";

// The strings from which a resource library fills its identification record.
inline constexpr ULONG32 IDS_SUBSYSTEM_NAME = 32752;
inline constexpr ULONG32 IDS_SUBSYSTEM_DESCRIPTION = 32753;
inline constexpr ULONG32 IDS_SUBSYSTEM_NOTICE = 32754;
inline constexpr ULONG32 IDS_SUBSYSTEM_VERSION = 32755;

// A library's setup entry: non-zero for success, 0 when the user cancelled.
using SUBSYSTEMSETUPPROC = int (*)(TZorvaneContext* context, LONG32 argument);

// The identification record. The kernel zeroes it and sets `size` before
// every call. Texts are NUL-terminated within their arrays.
struct _SUBSYSTEMINFO {
    ULONG32 size;
    char name[32];             // compared with the expected name, case matters
    char description[80];      // one line, shown by the setup message
    char notice[80];           // the library's notice (not read by the kernel)
    char version[12];          // shown by the setup message
    THelpfile* helpfile;       // owned by the library, or null
    SUBSYSTEMSETUPPROC setup;  // null when the library has no setup dialog
};
static_assert(offsetof(_SUBSYSTEMINFO, name) == 4 && offsetof(_SUBSYSTEMINFO, description) == 36 &&
              offsetof(_SUBSYSTEMINFO, notice) == 116 && offsetof(_SUBSYSTEMINFO, version) == 196 &&
              offsetof(_SUBSYSTEMINFO, helpfile) == 208);

// The identification entry: fills the record, returns SUBSYSTEMINFO_ID (or,
// for a resource library, the id of the first string it could not load).
using SUBSYSTEMINFOPROC = LONG32 (*)(_SUBSYSTEMINFO* info);

// Filled by the editor bridge's "EdGetInfo"; the caller sets `size` to 12 and
// zeroes the rest.
struct _EDINFO {
    ULONG32 size;
    ULONG32 reserved;      // the library's own; not read by the suite
    LONG32 maxMultiFiles;  // the most files one "EdEditMultiFile" call takes
};
static_assert(sizeof(_EDINFO) == 12);

// Filled by the user-name library's "UsrGetUserInfo"; the caller sets `size`
// to 224, zeroes the rest and puts the normalised current user in `userId`.
struct TUserInfo {
    ULONG32 size;
    char userId[40];
    char userName[60];
    char userPhone[40];
    char userOther[80];
};
static_assert(sizeof(TUserInfo) == 224);

// Filled by the version-control entries; `size` is 136.
struct _VCSRESULT {
    ULONG32 size;
    LONG32 returnCode;  // 0 success, else the tool's failure code
    // After a failure, the tool's reason as a text (empty when the library
    // tells none); cleared before every call.
    unsigned char library[128];
};
static_assert(sizeof(_VCSRESULT) == 136);

// Filled by "VcsGetInfo"; the suite reads nothing of it but `size`.
struct _VCSINFO {
    ULONG32 size;
    unsigned char library[124];
};

// The entries of the editor bridge, the user-name and the version-control
// libraries, as the wrappers call them.
using EDEDITFILEPROC = int (*)(TZorvaneContext* context, const char* path, int flag);
using EDEDITMEMORYPROC = int (*)(TZorvaneContext* context, char* text);
using EDEDITMULTIFILEPROC = int (*)(TZorvaneContext* context, const char** paths);
using EDGETINFOPROC = int (*)(_EDINFO* info);
using USRTEXTPROC = int (*)(char* buffer);
using USRUSERINFOPROC = int (*)(TUserInfo* info);
using USRCHECKPROC = int (*)(const char* name);
using USRCOMPAREPROC = int (*)(const char* a, const char* b);
using VCSPROC = int (*)(
    TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result);
using VCSGETINFOPROC = int (*)(TZorvaneContext* context, _VCSINFO* info);

// The flags of the version-control entries. "VcsCheckIn": the class's first
// check-in; `text` a short comment, or the name of a comment file; the tool
// asks for the comment (none of the three: no comment). "VcsCheckOut": `text`
// a version number, a label, or a version specifier of the tool's own (none:
// the newest version). "VcsMaintenance": destroy the archive.
inline constexpr unsigned short VCS_CHECKIN_FIRST = 1;
inline constexpr unsigned short VCS_CHECKIN_SHORT_COMMENT = 2;
inline constexpr unsigned short VCS_CHECKIN_COMMENT_FILE = 4;
inline constexpr unsigned short VCS_CHECKIN_TOOL_ASKS = 8;
inline constexpr unsigned short VCS_CHECKOUT_NUMBER = 2;
inline constexpr unsigned short VCS_CHECKOUT_LABEL = 4;
inline constexpr unsigned short VCS_CHECKOUT_CUSTOM = 8;
inline constexpr unsigned short VCS_MAINTENANCE_DESTROY = 4;

// For a resource library's identification entry: fills `name`, `description`,
// `notice` and `version` from the strings IDS_SUBSYSTEM_NAME .. _VERSION of its
// string table (cut to their arrays) and sets `helpfile`; leaves `setup` null
// and does not read `size`. Returns the id of the first string missing from
// the table, else SUBSYSTEMINFO_ID.
inline LONG32 SceFillSubSystemInfo(const TResStringEntry* table, _SUBSYSTEMINFO* info, THelpfile* helpfile)
{
    struct Field {
        ULONG32 id;
        char* buffer;
        unsigned size;
    };
    const Field fields[] = {
        {IDS_SUBSYSTEM_NAME, info->name, sizeof info->name},
        {IDS_SUBSYSTEM_DESCRIPTION, info->description, sizeof info->description},
        {IDS_SUBSYSTEM_NOTICE, info->notice, sizeof info->notice},
        {IDS_SUBSYSTEM_VERSION, info->version, sizeof info->version},
    };
    for (const Field& field : fields) {
        const char* text = nullptr;
        for (const TResStringEntry* entry = table; entry && entry->text; ++entry)
            if (entry->id == field.id && *entry->text)
                text = entry->text;
        if (text == nullptr)
            return static_cast<LONG32>(field.id);
        SceCopyCut(field.buffer, static_cast<int>(field.size), text);
    }
    info->helpfile = helpfile;
    return SUBSYSTEMINFO_ID;
}

// An ordinal passed where an export name is expected: a "name" whose high 16
// bits are zero.
inline const char* SceOrdinal(unsigned ordinal)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(ordinal & 0xFFFFu));
}

// Shows the message of `TSubSystem::Setup` for a library without a setup
// entry. The user interface installs a message box (information icon, OK
// button, owned by the window with the keyboard focus); the headless default
// writes the caption and text to standard error. Returns the previous hook;
// an empty function restores the default.
using TSubSystemMessageHook = std::function<void(const char* caption, const char* text)>;
TSubSystemMessageHook SceSetSubSystemMessageHook(TSubSystemMessageHook hook);

// One dynamically loaded library.
class TLibrary : public virtual ESP {
public:
    TLibrary() = default;
    // Loads `fileName`; a failure stays recorded.
    explicit TLibrary(const char* fileName);
    ~TLibrary() override;
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;

    // Frees what is loaded, then loads `fileName`. Failure:
    // ESP_CANT_LOAD_LIBRARY, the location `fileName` as passed, the diagnostic
    // "(system error = N dec)".
    int Load(const char* fileName);
    void Free();
    // The loaded library's full file name; 0 when nothing is loaded.
    int GetName(char* buffer, int size) const;
    // Looks an export up by name, or by ordinal when `nameOrOrdinal` has its
    // high 16 bits zero (`SceOrdinal`). Stores the result, possibly null, in
    // `entry`. Missing: ESP_CANT_FIND_PROCEDURE with the library's file name as
    // location and the name, or "@" and the ordinal, as diagnostic.
    int GetProcAddr(const char* nameOrOrdinal, FARPROC& entry);
    template <class F> int GetProcAddr(const char* nameOrOrdinal, F*& entry)
    {
        FARPROC found = nullptr;
        int ok = GetProcAddr(nameOrOrdinal, found);
        entry = reinterpret_cast<F*>(found);
        return ok;
    }
    HINSTANCE HInstance() const { return module; }

protected:
    HINSTANCE module = nullptr;
};

// A library that answers the identification handshake.
class TSubSystem : public TLibrary {
public:
    TSubSystem() = default;
    // Loads the file and checks the name; on failure holds no library.
    TSubSystem(const char* fileName, const char* expectedName);

    using ESP::Fail;
    // As ESP, then sets the location to the library's full file name when it
    // can be read.
    int Fail(int status) override;
    // The general failure exactly as in ESP: the location is left alone (ESP's own
    // version would reach the override above).
    int Fail() override { return ESP::Fail(ESP_GENERAL_FAILURE); }

    // Loads the file and checks the name; on failure frees it again.
    int Load(const char* fileName, const char* expectedName);
    // The identification handshake into `info`, which the caller has zeroed
    // with `size` set (`PrepareInfo`).
    int GetInfo(_SUBSYSTEMINFO& info);
    // 1 when `expectedName` is null or equals the record's name exactly.
    int VerifyName(const char* expectedName);
    // The library's help-file object (borrowed), or null.
    THelpfile* GetHelpfile();
    // Runs the library's setup entry, or shows that it has none (returns 1).
    int Setup(TZorvaneContext* context, LONG32 argument);

    // Zeroes a record and sets its size.
    static void PrepareInfo(_SUBSYSTEMINFO& info);

protected:
    // Looks an entry up by name; missing: ESP_SUBSYSTEM_NOT_EXPORTED with the
    // name as diagnostic (the location is the library's file name).
    template <class F> int GetEntryPoint(const char* name, F*& entry)
    {
        if (GetProcAddr(name, entry))
            return 1;
        return ESP::Fail(ESP_SUBSYSTEM_NOT_EXPORTED, name);
    }
    // A non-zero answer gives 1, leaving the status as it was; zero records
    // ESP_SUBSYSTEM_DENIED with the entry name as diagnostic.
    int CheckResult(int answer, const char* name);
};

// A library used for its string table. Every id is offset by the string base.
class TResourceSubSystem : public TSubSystem {
public:
    TResourceSubSystem() = default;
    TResourceSubSystem(const char* fileName, const char* expectedName) : TSubSystem(fileName, expectedName) {}

    void StringBase(unsigned int base) { stringBase = base; }
    unsigned int StringBase() const { return stringBase; }
    // Copies string `stringBase + id` into `buffer` (at most `size` bytes with
    // the terminator); the number of characters copied, 0 when nothing is
    // loaded or the string does not exist.
    int LoadStringA(unsigned int id, char* buffer, int size) const;

private:
    unsigned int stringBase = 0;
};

// The message library: the texts of the ESP status codes.
class TESPSubSystem : public TResourceSubSystem {
public:
    TESPSubSystem() = default;
    TESPSubSystem(const char* fileName, const char* expectedName) : TResourceSubSystem(fileName, expectedName) {}

    // Writes "location: text: diagnostic" for a status, leaving out an empty
    // location, and writing "." in place of an empty diagnostic; no line end.
    std::ostream& PrintStatus(std::ostream& out, ESP& status) const;
};

// The user-interface library; its users ask the system for its module handle
// and its help-file object.
class TUIResourceSubSystem : public TResourceSubSystem {
public:
    TUIResourceSubSystem() = default;
    TUIResourceSubSystem(const char* fileName, const char* expectedName) : TResourceSubSystem(fileName, expectedName) {}
};

// The record handed as first argument to the entries of subsystem libraries.
class TZorvaneContext : public virtual ESP {
public:
    explicit TZorvaneContext(TSystem* system) : system(system) {}
    // Deletes the system when it owns it (see `SetSystemDeleter`).
    ~TZorvaneContext() override;
    TZorvaneContext(const TZorvaneContext&) = delete;
    TZorvaneContext& operator=(const TZorvaneContext&) = delete;

    TSystem* GetSystem() const { return system; }
    int OwnsObjects() const { return ownsObjects; }
    void OwnsObjects(int owns) { ownsObjects = owns; }

    // How an owned system is deleted. The system object installs this (its
    // type is not known here); returns the previous deleter. Without one, an
    // owned system is left alone.
    using TSystemDeleter = void (*)(TSystem* system);
    static TSystemDeleter SetSystemDeleter(TSystemDeleter deleter);

private:
    TSystem* system;
    [[maybe_unused]] ULONG32 reserved[4] = {0, 0, 0, 0};
    int ownsObjects = 0;
};

// The editor bridge. Each operation calls its entry ("EdEditFile",
// "EdEditMemory", "EdEditMultiFile", "EdGetInfo"): missing gives
// ESP_SUBSYSTEM_NOT_EXPORTED, a zero answer ESP_SUBSYSTEM_DENIED, both with the
// entry name as diagnostic.
class TEditorSubSystem : public TSubSystem {
public:
    TEditorSubSystem() = default;
    TEditorSubSystem(const char* fileName, const char* expectedName) : TSubSystem(fileName, expectedName) {}

    int EditFile(TZorvaneContext* context, const char* path, int flag);
    int EditMemory(TZorvaneContext* context, char* text);
    // `paths` ends with a null entry.
    int EditMultiFile(TZorvaneContext* context, const char** paths);
    int GetEdInfo(_EDINFO* info);
};

// The user-name library. A zero answer is the library's "no"
// (ESP_SUBSYSTEM_DENIED), which callers distinguish from a missing entry
// (ESP_SUBSYSTEM_NOT_EXPORTED) by the recorded status.
class TUsernameSubSystem : public TSubSystem {
public:
    TUsernameSubSystem() = default;
    TUsernameSubSystem(const char* fileName, const char* expectedName) : TSubSystem(fileName, expectedName) {}

    // `buffer` holds 40 bytes.
    int GetCurrentUser(char* buffer);
    int GetUserInfo(TUserInfo* info);
    int IsSameOwner(const char* a, const char* b);
    int IsSameUser(const char* a, const char* b);
    int IsUserAnOwner(const char* user, const char* owner);
    int IsValidUser(const char* name);
    int IsValidOwner(const char* name);
    // Rewrite the name in its 40-byte buffer into its normal form.
    int NormalizeOwner(char* name);
    int NormalizeUser(char* name);

private:
    template <class Proc, class... Args> int CallAPI(const char* name, Args... args);
};

// The version-control library.
class TVCSSubSystem : public TSubSystem {
public:
    TVCSSubSystem() = default;
    TVCSSubSystem(const char* fileName, const char* expectedName) : TSubSystem(fileName, expectedName) {}

    // Each calls its entry ("VcsCheckIn", "VcsCheckOut", "VcsMaintenance");
    // `result` may be null. Missing entry ESP_SUBSYSTEM_NOT_EXPORTED, zero
    // answer ESP_SUBSYSTEM_DENIED, a non-zero `returnCode` ESP_VCS_RETURN_CODE
    // with the code (and ": " and the tool's reason when the library tells
    // one) as diagnostic and the entry as location.
    int CheckIn(TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result);
    int CheckOut(
        TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result);
    int Maintenance(
        TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result);
    using TSubSystem::GetInfo;
    // "VcsGetInfo": missing ESP_SUBSYSTEM_NOT_EXPORTED, zero answer
    // ESP_SUBSYSTEM_DENIED, else 1.
    int GetInfo(TZorvaneContext* context, _VCSINFO* info);

private:
    int CallAPI(const char* name, TZorvaneContext* context, const char* path, const char* text, unsigned short flags,
        _VCSRESULT* result);
};
