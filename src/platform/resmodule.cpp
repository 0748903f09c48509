#include "platform/resmodule.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/textcopy.h"

namespace {

void* Handle(HINSTANCE module)
{
    return reinterpret_cast<void*>(module);
}

const link_map* LinkMap(HINSTANCE module)
{
    link_map* map = nullptr;
    if (module == nullptr || dlinfo(Handle(module), RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

// The program's own file, which the loader leaves unnamed in its map.
std::string ProgramFileName()
{
    char name[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", name, sizeof name);
    return n > 0 && n < static_cast<ssize_t>(sizeof name) ? std::string(name, static_cast<std::size_t>(n))
                                                          : std::string();
}

// The string tables found so far, by module. Finding one takes the dynamic
// loader's lock (dlsym, dladdr1), which a library being loaded on another
// thread holds for the whole load; a writer that looks up strings page after
// page then waits for that load at every look-up. A table stays where its
// module put it until the module is freed, and freeing any module forgets
// them all.
struct TStringTables {
    std::mutex lock;
    std::vector<std::pair<HINSTANCE, const TResStringEntry*>> found;
};

TStringTables& StringTables()
{
    static TStringTables tables;
    return tables;
}

// The string table that `module` publishes, or null.
const TResStringEntry* OwnStringTable(HINSTANCE module)
{
    TStringTables& tables = StringTables();
    {
        std::lock_guard guard(tables.lock);
        for (const auto& [known, table] : tables.found)
            if (known == module)
                return table;
    }
    auto proc = reinterpret_cast<TResStringTableProc>(platform::GetProcAddress(module, kStringTableExport));
    const TResStringEntry* table = proc ? proc() : nullptr;
    std::lock_guard guard(tables.lock);
    tables.found.emplace_back(module, table);
    return table;
}

void ForgetStringTables()
{
    TStringTables& tables = StringTables();
    std::lock_guard guard(tables.lock);
    tables.found.clear();
}

// String `id` of `table`; an empty text is no string.
const char* StringOf(const TResStringEntry* table, std::uint32_t id)
{
    for (const TResStringEntry* entry = table; entry != nullptr && entry->text != nullptr; ++entry)
        if (entry->id == id)
            return *entry->text != '\0' ? entry->text : nullptr;
    return nullptr;
}

// dlopen leaves no dependable errno, so the code is found again: for a path,
// from opening the file itself; for a searched name, from the loader's text.
// A file that opens but does not load is ENOEXEC.
unsigned LoadErrorCode(const char* fileName, const char* text)
{
    if (std::strchr(fileName, '/') != nullptr) {
        int fd = open(fileName, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return static_cast<unsigned>(errno);
        close(fd);
        return ENOEXEC;
    }
    if (text != nullptr && std::strstr(text, "No such file") != nullptr)
        return ENOENT;
    return ENOEXEC;
}

// The resource-module stack; entry 0 is the process's resource module.
struct TModuleStack {
    std::mutex lock;
    std::vector<HINSTANCE> modules{nullptr};
};

TModuleStack& Stack()
{
    static TModuleStack stack;
    return stack;
}

}  // namespace

namespace platform {

HINSTANCE GetModuleHandle(const char* fileName)
{
    if (fileName == nullptr) {
        // dlopen of no name answers the program; the first answer is kept.
        static const HINSTANCE program = reinterpret_cast<HINSTANCE>(dlopen(nullptr, RTLD_NOW));
        return program;
    }
    if (*fileName == '\0')
        return nullptr;
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return nullptr;
    // RTLD_NOLOAD still counts a reference; the module stays with its owner.
    dlclose(handle);
    return reinterpret_cast<HINSTANCE>(handle);
}

HINSTANCE LoadLibrary(const char* fileName, unsigned* errorCode, std::string* errorText)
{
    if (fileName == nullptr || *fileName == '\0') {
        // dlopen of an empty name would hand back the program itself.
        if (errorCode)
            *errorCode = ENOENT;
        if (errorText)
            *errorText = "no file name";
        return nullptr;
    }
    dlerror();
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr)
        return reinterpret_cast<HINSTANCE>(handle);
    const char* text = dlerror();
    if (errorCode)
        *errorCode = LoadErrorCode(fileName, text);
    if (errorText)
        *errorText = text ? text : "";
    return nullptr;
}

int FreeLibrary(HINSTANCE module)
{
    if (module == nullptr)
        return 0;
    // The handle of a module unloaded now may come back for another one.
    ForgetStringTables();
    return dlclose(Handle(module)) == 0 ? 1 : 0;
}

int GetModuleFileName(HINSTANCE module, char* buffer, int size)
{
    const link_map* map = LinkMap(module);
    if (map == nullptr || map->l_name == nullptr || buffer == nullptr || size <= 0)
        return 0;
    std::string name;
    if (*map->l_name == '\0') {
        // Only the program's map has no name.
        if (LinkMap(GetModuleHandle(nullptr)) != map)
            return 0;
        name = ProgramFileName();
        if (name.empty())
            return 0;
    } else if (map->l_name[0] != '/') {
        // Loaded through a relative path: make it absolute as the Windows call does.
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr)
            return 0;
        name = cwd;
        name += '/';
    }
    if (*map->l_name != '\0')
        name += map->l_name;
    if (name.size() >= static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<int>(name.size());
}

FARPROC GetProcAddress(HINSTANCE module, const char* name)
{
    const link_map* own = LinkMap(module);
    if (own == nullptr || name == nullptr)
        return nullptr;
    dlerror();
    void* symbol = dlsym(Handle(module), name);
    if (symbol == nullptr)
        return nullptr;
    // dlsym also searches the module's dependencies; keep only its own exports.
    Dl_info info;
    link_map* definer = nullptr;
    if (dladdr1(symbol, &info, reinterpret_cast<void**>(&definer), RTLD_DL_LINKMAP) == 0 || definer != own)
        return nullptr;
    return reinterpret_cast<FARPROC>(symbol);
}

std::string OrdinalExportName(unsigned ordinal)
{
    return "ZrvnOrdinal" + std::to_string(ordinal);
}

FARPROC GetProcAddress(HINSTANCE module, unsigned ordinal)
{
    return GetProcAddress(module, OrdinalExportName(ordinal).c_str());
}

const TResStringEntry* GetStringTable(HINSTANCE module)
{
    return SearchResourceModules(module, OwnStringTable);
}

const char* FindString(HINSTANCE module, std::uint32_t id)
{
    return SearchResourceModules(module, [id](HINSTANCE m) { return StringOf(OwnStringTable(m), id); });
}

int LoadString(HINSTANCE module, std::uint32_t id, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    *buffer = '\0';
    const char* text = FindString(module, id);
    if (text == nullptr)
        return 0;
    return SceCopyCut(buffer, size, text);
}

HINSTANCE GetResourceModule()
{
    TModuleStack& stack = Stack();
    std::lock_guard guard(stack.lock);
    return stack.modules.back();
}

HINSTANCE SetResourceModule(HINSTANCE module)
{
    TModuleStack& stack = Stack();
    std::lock_guard guard(stack.lock);
    HINSTANCE previous = stack.modules.front();
    stack.modules.front() = module;
    return previous;
}

void PushResourceModule(HINSTANCE module)
{
    TModuleStack& stack = Stack();
    std::lock_guard guard(stack.lock);
    stack.modules.push_back(module);
}

void PopResourceModule()
{
    TModuleStack& stack = Stack();
    std::lock_guard guard(stack.lock);
    if (stack.modules.size() > 1)
        stack.modules.pop_back();
}

}  // namespace platform
