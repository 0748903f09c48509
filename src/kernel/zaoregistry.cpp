// The automation library's keys in the per-user key store, and creation by
// ProgID through them.
#include "kernel/zaoregistry.h"

#include <dlfcn.h>

#include <string>

#include "kernel/keystore.h"

namespace {

// progId must not be null, as it is appended to a std::string; ZaoRegisteredLibrary tests it
// before calling.
std::string ProgIdKey(const char* progId)
{
    return std::string(kZaoClassesKey) + "\\" + progId;
}

std::string ClassKey(const char* classId)
{
    return std::string(kZaoClassesKey) + "\\CLSID\\" + classId;
}

}  // namespace

int ZaoRegisterServer(TUserKeyStore& store, const char* libraryPath)
{
    for (const TZaoClassName& c : kZaoClasses) {
        // Both names carry the same class id, so a lookup by either one ends at the same
        // InprocServer32 key. A failed write ends the registration at once, and what was written
        // before it stays.
        for (const char* progId : {c.versionedProgId, c.progId}) {
            if (!store.SetValue(ProgIdKey(progId).c_str(), c.description) ||
                !store.SetValue(ProgIdKey(progId).c_str(), c.classId, "CLSID"))
                return 0;
        }
        std::string key = ClassKey(c.classId);
        std::string server = key + "\\InprocServer32";
        if (!store.SetValue(key.c_str(), c.description) || !store.SetValue(key.c_str(), c.versionedProgId, "ProgID") ||
            !store.SetValue(key.c_str(), c.progId, "VersionIndependentProgID") ||
            !store.SetValue(server.c_str(), libraryPath) || !store.SetValue(server.c_str(), "both", "ThreadingModel"))
            return 0;
    }
    return 1;
}

int ZaoUnregisterServer(TUserKeyStore& store)
{
    for (const TZaoClassName& c : kZaoClasses) {
        // The first failed deletion ends the loop, so the classes after it keep their keys.
        if (!store.DeleteKey(ProgIdKey(c.versionedProgId).c_str()) || !store.DeleteKey(ProgIdKey(c.progId).c_str()) ||
            !store.DeleteKey(ClassKey(c.classId).c_str()))
            return 0;
    }
    return 1;
}

// Goes from the ProgID to its class id, and from there to the default value of InprocServer32. A
// null progId or a failed read at either step gives the empty text, which ZaoCreateByProgId
// reports as NotRegistered.
std::string ZaoRegisteredLibrary(TUserKeyStore& store, const char* progId)
{
    std::string classId, library;
    if (progId == nullptr || !store.GetValue(ProgIdKey(progId).c_str(), classId, "CLSID"))
        return std::string();
    if (!store.GetValue((ClassKey(classId.c_str()) + "\\InprocServer32").c_str(), library))
        return std::string();
    return library;
}

TZaoStatus ZaoCreateByProgId(TUserKeyStore& store, const char* progId, IZaoDispatch** object)
{
    *object = nullptr;
    std::string library = ZaoRegisteredLibrary(store, progId);
    if (library.empty())
        return TZaoStatus::NotRegistered;
    // RTLD_NOW binds the library's undefined symbols here, so an unresolved one shows up as
    // LoadFailed and not in a later call. The handle is not closed, because the created object
    // runs code of the library.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW);
    if (handle == nullptr)
        return TZaoStatus::LoadFailed;
    auto create = reinterpret_cast<ZaoCreateObjectFunc>(::dlsym(handle, kZaoCreateObjectSymbol));
    if (create == nullptr)
        return TZaoStatus::LoadFailed;
    return create(progId, object);
}
