// The profile-map library (liboptnames.so): a resource library whose string
// table names the sections and keys of the numeric profile items and holds
// the enumeration lists. The kernel loads it as a subsystem library without
// checking its name (the identification handshake still runs).
//
// The string table is assembled once, on first use, from the three tables of
// optnames_table.cpp, so that an item is added in one place only.
#include <vector>

#include "kernel/subsystem.h"
#include "platform/export.h"
#include "platform/resmodule.h"
#include "resources/optnames/optnames_table.h"

namespace {

void AddRange(std::vector<TResStringEntry>& table, unsigned base, const optnames::TNameEntry* names, int count)
{
    for (int i = 0; i < count; ++i)
        table.push_back({base + static_cast<unsigned>(names[i].index), names[i].text});
}

const TResStringEntry* Table()
{
    static const std::vector<TResStringEntry> table = [] {
        std::vector<TResStringEntry> t;
        AddRange(t, optnames::kKeyBase, optnames::kKeyNames, optnames::kKeyNameCount);
        AddRange(t, optnames::kSectionBase, optnames::kSectionNames, optnames::kSectionNameCount);
        AddRange(t, optnames::kEnumBase, optnames::kEnumLists, optnames::kEnumListCount);
        t.push_back({IDS_SUBSYSTEM_NAME, "Profile Map Subsystem"});
        t.push_back({IDS_SUBSYSTEM_DESCRIPTION, "Zorvane profile item names"});
        t.push_back({IDS_SUBSYSTEM_NOTICE, "Zorvane suite library"});
        t.push_back({IDS_SUBSYSTEM_VERSION, "1.0"});
        t.push_back({0, nullptr});
        return t;
    }();
    return table.data();
}

}  // namespace

ZRVN_EXPORT const TResStringEntry* ZrvnStringTable(void)
{
    return Table();
}

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    return SceFillSubSystemInfo(Table(), info, nullptr);
}
