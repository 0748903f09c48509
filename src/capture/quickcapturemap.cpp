// The quick-capture map's entries and look-ups.
#include "capture/quickcapturemap.h"

#include <cstring>

#include "model/itemrecords.h"

namespace {

// Walks the map in ascending id order and stops at the first match, so with ids 12 and 15 both
// named "*" and both non-global, a look-up of "*" with `global` 0 gives 12. The name match is
// case-sensitive.
template <class Map> ULONG32 LookUp(const Map& map, const char* name, int global)
{
    if (name == nullptr)
        return 0;
    for (const auto& [id, entry] : map)
        if ((entry.global != 0) == (global != 0) && std::strcmp(entry.name, name) == 0)
            return id;
    return 0;
}

template <class Map> void Use(Map& map, ULONG32 id)
{
    // `find` rather than `operator[]`, which would insert an empty entry for an unknown id.
    auto found = map.find(id);
    if (found != map.end())
        found->second.used = 1;
}

}  // namespace

TQuickCaptureMap::TQuickCaptureMap() = default;

TQuickCaptureMap::~TQuickCaptureMap() = default;

void TQuickCaptureMap::AddData(const TMemberDataRecord* record, int global)
{
    if (record == nullptr)
        return;
    // `emplace` leaves an entry already held under this id as it is, its used mark included.
    dataMap.emplace(record->iid, DataEntry{record->GetName(), record->MfcType(), global, 0});
}

void TQuickCaptureMap::AddFunction(const TMemberRecord* record)
{
    if (record == nullptr)
        return;
    String name(record->szName);
    // The repository names constructors and destructors by their first
    // character; the captured side looks them up that way.
    if (record->CatIsConstructor() || record->CatIsDestructor())
        name = String(record->CatIsConstructor() ? "*" : "~");
    // The global flag comes from the record itself, whereas `AddData` takes it from the caller.
    functionMap.emplace(record->iid, FunctionEntry{name, record->MfcType(), record->Global(), 0});
}

void TQuickCaptureMap::Flush()
{
    // The used marks live in the entries and go with them.
    dataMap.clear();
    functionMap.clear();
}

ULONG32 TQuickCaptureMap::LookUpDataItemID(const char* name, int global) const
{
    return LookUp(dataMap, name, global);
}

ULONG32 TQuickCaptureMap::LookUpFnItemID(const char* name, int global) const
{
    return LookUp(functionMap, name, global);
}

void TQuickCaptureMap::UseDataItem(ULONG32 id)
{
    Use(dataMap, id);
}

void TQuickCaptureMap::UseFunctionItem(ULONG32 id)
{
    Use(functionMap, id);
}
