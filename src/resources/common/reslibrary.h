// What every resource library of the suite (the message library
// liberrtexts.so, the user-interface library libuiassets.so) carries beside
// its resources: the identification entry and a table-driven help map.
//
// `THelpfileStaticImp` is the `THelpfile` of a resource library: it names the
// library's help file and answers from static tables that the derived class
// hands out. A type table lists the map types (command, dialog, message, ...)
// each with its context table of (id, topic) pairs; a type may be listed
// without a table, and an id may be listed with topic 0, so that it has
// explicitly no topic. The What's-This table is a run of groups, one per
// dialog: the dialog id, a 0, then (control id, topic) pairs ended by the pair
// (0, 0); a dialog id 0 ends the table.
//
// `SceResourceSubSystemInfo` is the body of a resource library's exported
// "SubSystemInfo": it fills the identification record from the library's
// strings and hands out the library's one map object.
//
// This code is compiled into each resource library, which links nothing of
// the suite: it may use the kernel's header-only parts only.
#pragma once

#include "kernel/helpfile.h"
#include "kernel/subsystem.h"
#include "kernel/suiteversion.h"
#include "kernel/types.h"
#include "platform/resmodule.h"

// The version, notice and maker that every resource library identifies
// itself with: the suite's.
inline constexpr const char* kResourceLibraryVersion = kSuiteVersionText;
inline constexpr const char* kResourceLibraryNotice = kSuiteCopyright;
inline constexpr const char* kResourceLibraryCompany = kSuiteCompany;

class THelpfileStaticImp : public THelpfile {
public:
    // One (id, topic) pair of a context table; a table ends with id 0.
    struct ContextTableEntry {
        int id;
        ULONG32 topic;
    };
    // One map type and its context table (null: listed without a table); a
    // type table ends with type 0.
    struct TypeTableEntry {
        int type;
        const ContextTableEntry* contexts;
    };

    const char* GetHelpfileName() override { return name; }
    // Null for dialog 0, without a What's-This table, or when the table has no
    // group for the dialog; else the group's first (control, topic) pair.
    ULONG32* GetWhatsThisMap(ULONG32 dialogId) override;
    // The topic of `id` in the table of `type`; 0 when the type is not listed,
    // is listed without a table, or does not list the id.
    ULONG32 MapContext(int type, int id) override;

protected:
    // `helpfileName` is a constant string that outlives the object.
    explicit THelpfileStaticImp(const char* helpfileName) : name(helpfileName) {}

private:
    virtual const TypeTableEntry* GetMap() = 0;
    virtual ULONG32* GetWhatsThisMapTable() { return nullptr; }

    const char* name;
};

// Fills `info` from the identification strings of `table` (see
// `SceFillSubSystemInfo`); the first string that is missing ends the call
// with its id, leaving the rest of the record, the map field included, as it
// was. On success the map field receives `map()`: the library's one map
// object, made on its first call (a local static of the library, so that it is
// destroyed when the library is unloaded).
LONG32 SceResourceSubSystemInfo(const TResStringEntry* table, _SUBSYSTEMINFO* info, THelpfile* (*map)());
