// Loadable modules and their resources.
//
// The suite loads some of its services at run time from shared libraries
// (message texts, user-interface resources, the editor bridge, add-ins). This
// layer loads and frees such a module, finds its exports, and looks up the
// string resources that it carries. Modules are loaded with dlopen, local to
// themselves (RTLD_NOW | RTLD_LOCAL); a module handle is the dlopen handle and
// the library owns what it loaded through it.
//
// Exports are extern "C" functions found by name. ELF has no export ordinals:
// a look-up by ordinal N looks for the export named "ZrvnOrdinal" followed by
// N in decimal (`OrdinalExportName`), so a library that wants to answer an
// ordinal exports a function of that name as well as, or instead of, its
// ordinary name. As with the Windows loader, a look-up in a module finds only
// what that module itself defines, never a symbol of a library it depends on.
//
// String resources: a module carries one string table, published through one
// export (see `TResStringEntry` below). Strings are looked up by numeric id in
// the module given, or, for a null module, in the current resource module: the
// top of a stack of modules whose bottom is the process's resource module (the
// user-interface library once the program has loaded it). What the current
// resource module lacks is then looked up in the program's own module, so
// that a program's own tables answer a null module too; every other kind of
// resource (platform/restables.h, platform/icon.h, platform/cursor.h) is
// looked up the same way (`SearchResourceModules`).
//
// The program's own module: a program carries tables of its own, declared as
// a library declares them and exported from the executable (the build exports
// the table entries of every program, and only those). Its handle is
// `GetModuleHandle(nullptr)`; it is never freed.
//
// All calls are meant for the user-interface thread; the module stack is
// locked all the same, so a look-up from another thread is safe.
#pragma once

#include "platform/export.h"
#include <cstdint>
#include <string>

struct TModuleTag;
// A loaded module: an opaque handle, null for none.
using HINSTANCE = TModuleTag*;
using HMODULE = HINSTANCE;
// The type an export is fetched as; cast it to the entry's real type.
using FARPROC = void (*)();

// One string of a module's string table. A table is an array of entries
// ending with an entry whose `text` is null. Ids need not be sorted but must be
// unique; an empty text counts as a missing string (as a Windows string table
// cannot hold an empty string either). Texts are NUL-terminated bytes (UTF-8).
struct TResStringEntry {
    std::uint32_t id;
    const char* text;
};

// The export through which a module publishes its string table:
//     extern "C" const TResStringEntry* ZrvnStringTable(void);
// It returns the first entry of a static table that lives as long as the
// module. A module without this export has no strings. The resource libraries
// of the suite (liberrtexts.so, libuiassets.so) are generated with one such
// table each; `ZRVN_STRING_TABLE` writes the export for a hand-made table.
inline constexpr const char* kStringTableExport = "ZrvnStringTable";
using TResStringTableProc = const TResStringEntry* (*)();

#define ZRVN_STRING_TABLE(table)                                                                                       \
    ZRVN_EXPORT const TResStringEntry* ZrvnStringTable(void)                                                           \
    {                                                                                                                  \
        return table;                                                                                                  \
    }

namespace platform {

// The module of the running program for a null `fileName`; else the module
// already loaded from `fileName` (as dlopen matches names), or null. Neither
// loads anything nor counts a reference: the handle is not to be freed.
HINSTANCE GetModuleHandle(const char* fileName);

// Loads the library `fileName` (a path, or a bare file name searched the way
// dlopen searches). Returns null on failure and stores an errno value in
// `*errorCode` when given: why the file cannot be opened (ENOENT, EACCES...),
// or ENOEXEC for a file that opens but does not load.
// `*errorText`, when given, receives the loader's own description.
HINSTANCE LoadLibrary(const char* fileName, unsigned* errorCode = nullptr, std::string* errorText = nullptr);
// Frees a module loaded by `LoadLibrary`; 1 on success, 0 for null or failure.
int FreeLibrary(HINSTANCE module);
// Writes the module's full file name into `buffer` (at most `size` bytes
// including the terminator) and returns its length, or 0 when the name cannot
// be read or does not fit. The program's module gives the program's file; a
// null module has no name.
int GetModuleFileName(HINSTANCE module, char* buffer, int size);

// The export `name` defined by the module itself, or null.
FARPROC GetProcAddress(HINSTANCE module, const char* name);
// The export answering ordinal `ordinal` (see the file comment), or null.
FARPROC GetProcAddress(HINSTANCE module, unsigned ordinal);
// "ZrvnOrdinal" followed by the ordinal in decimal.
std::string OrdinalExportName(unsigned ordinal);

// The module's string table, or null when it publishes none. Null `module`:
// the table of the current resource module, else the program's.
const TResStringEntry* GetStringTable(HINSTANCE module);
// The text of string `id`, or null when the module has no such string.
const char* FindString(HINSTANCE module, std::uint32_t id);
// Copies string `id` into `buffer` (at most `size` bytes including the
// terminator, so a longer string is cut) and returns the number of bytes
// copied; 0 when the string does not exist or `buffer`/`size` leave no room.
int LoadString(HINSTANCE module, std::uint32_t id, char* buffer, int size);

// The current resource module: the top of the stack, else the process's
// resource module (null until one is set).
HINSTANCE GetResourceModule();
// The look-up of a resource in `module`: `find(module)` for a module given;
// for a null module `find` of the current resource module and, when that
// answers null, of the program's own module. Answers what the last call
// answered (null when no module was asked).
template <typename Find> auto SearchResourceModules(HINSTANCE module, Find&& find) -> decltype(find(module))
{
    if (module != nullptr)
        return find(module);
    HINSTANCE current = GetResourceModule();
    if (current != nullptr)
        if (auto found = find(current))
            return found;
    HINSTANCE program = GetModuleHandle(nullptr);
    if (program == nullptr || program == current)
        return nullptr;
    return find(program);
}
// Sets the process's resource module (the bottom of the stack) and returns the
// previous one. The module stays owned by whoever loaded it.
HINSTANCE SetResourceModule(HINSTANCE module);
// Makes `module` current until the matching `PopResourceModule`.
void PushResourceModule(HINSTANCE module);
// Drops the top of the stack; nothing happens when the stack is empty.
void PopResourceModule();

}  // namespace platform

// Makes a module current for the lifetime of the object.
class TResourceModuleScope {
public:
    explicit TResourceModuleScope(HINSTANCE module) { platform::PushResourceModule(module); }
    ~TResourceModuleScope() { platform::PopResourceModule(); }
    TResourceModuleScope(const TResourceModuleScope&) = delete;
    TResourceModuleScope& operator=(const TResourceModuleScope&) = delete;
};
