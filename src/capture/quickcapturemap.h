// The quick-capture map: for the one class being re-captured, the member
// functions and data items that the repository already holds, by item id.
//
// The capture engine fills it from the repository before the class's files
// are parsed; the symbol table asks it for the id of every captured item that
// carries no item-id marker of its own (by name and global flag), and marks
// the id it hands out as used; the DX export writes every entry never used as
// a deletion. Entries are kept in ascending item id, and an id entered twice
// keeps its first entry. Nothing fails.
#pragma once

#include <map>

#include "kernel/string.h"
#include "kernel/types.h"
#include "model/enums.h"

struct TMemberDataRecord;
struct TMemberRecord;

class TQuickCaptureMap {
public:
    // One repository item.
    template <class MfcType> struct Entry {
        String name;
        MfcType mfcType;
        int global;
        int used;
    };
    using DataEntry = Entry<MFC_DATA_TYPE>;
    using FunctionEntry = Entry<MFC_MEMBER_TYPE>;

    TQuickCaptureMap();
    virtual ~TQuickCaptureMap();

    // Enters a data item: `global` 0 for the class's member data list, 1 for
    // its global data list.
    void AddData(const TMemberDataRecord* record, int global);
    // Enters a function; a constructor is entered as "*" and a destructor as
    // "~", whatever their stored names.
    void AddFunction(const TMemberRecord* record);
    // Empties both maps; the class name stays.
    void Flush();

    // The lowest item id whose entry has exactly this name and the same
    // global flag (both set or both clear); 0 when none. Used flags are not
    // consulted: overloads of one name all receive the lowest id.
    ULONG32 LookUpDataItemID(const char* name, int global) const;
    ULONG32 LookUpFnItemID(const char* name, int global) const;
    // Mark the entry of `id` used; an id not in the map is ignored.
    void UseDataItem(ULONG32 id);
    void UseFunctionItem(ULONG32 id);

    // Read by the DX export to write the deletions.
    std::map<ULONG32, DataEntry> dataMap;
    std::map<ULONG32, FunctionEntry> functionMap;
    // The repository name of the class, without namespace; set by the
    // capture engine.
    String className;
};
