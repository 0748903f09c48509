// Classes for the generators' tests, built in memory and stored into any
// repository in one go.
//
// A `TClassBuilder` holds a class row, its functions and the rows of its
// lists and texts; item ids are given out as the rows are made. Lists are
// chains of data rows in the order given. Storing adds every row, then the
// class row (which must not exist yet):
//
//     TClassBuilder b(7, "geo::TPoint");
//     b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("TShape").Public()});
//     b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, {TRow("int $x").Private()});
//     TMemberRecord& f = b.Function("Area", "double");
//     f.iidParmList = b.List(DAT_PARAMETER, {TRow("int scale = 1")});
//     ASSERT_TRUE(b.Store(db));
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "model/classrecord.h"
#include "model/itemrecords.h"

class TZorvaneDatabase;

// One row of a list, with the fields the generators read. The flags that
// only some kinds have (access, static, virtual base, MFC data kind, the
// include's guard style and brackets) are stored as the list's kind codes
// them.
class TRow {
public:
    TRow(const char* name);

    TRow& Tag(const char* field);
    TRow& LineComment(const char* text);
    TRow& Comment(ULONG32 textItem);
    TRow& Public() { return Access(ACCESS_PUBLIC); }
    TRow& Protected() { return Access(ACCESS_PROTECTED); }
    TRow& Private() { return Access(ACCESS_PRIVATE); }
    TRow& Access(ACCESS access);
    TRow& Static();
    TRow& VirtualBase();
    TRow& ExternC();
    TRow& Mfc(MFC_DATA_TYPE kind);
    // An include's guard style, and an include in angle brackets.
    TRow& Conditional(CONDSTYLE style);
    TRow& System();
    // The argument list and the aggregate text block of a data item.
    TRow& Args(ULONG32 firstRow);
    TRow& Extra(ULONG32 textItem);

    // The row as a list of `kind` stores it.
    TDataRecord Make(DATTYPE kind) const;

private:
    TMemberDataRecord row;
};

class TClassBuilder {
public:
    // A class with the header "*.h" and the source "*.cpp".
    TClassBuilder(ULONG32 cid, const char* qualifiedName);

    TClassRecord& Class() { return cls; }
    const TClassRecord& Class() const { return cls; }
    ULONG32 Cid() const { return cls.cid; }

    // The item ids given out next start at `iid`, for a class whose ids a
    // test names (they count up from 100 otherwise).
    void IdsFrom(ULONG32 iid) { nextId = iid; }

    // A text item; its id.
    ULONG32 Text(const std::string& text);
    // A chain of data rows of `kind`; the id of the first (0 for none).
    ULONG32 List(DATTYPE kind, const std::vector<TRow>& rows);
    // A member function made by `SetDefaults` (private, normal, declared
    // and defined) with the return type given (null: none for constructors
    // and destructors, else "void"); it stays valid until Store.
    TMemberRecord& Function(const char* name, const char* returnType = nullptr);
    // A global function (public).
    TMemberRecord& Global(const char* name, const char* returnType = nullptr);

    // Adds every row, then the class row. False when the repository refused
    // one (its status tells why).
    bool Store(TZorvaneDatabase& db) const;

private:
    ULONG32 NextId() { return nextId++; }

    TClassRecord cls;
    ULONG32 nextId = 1;
    std::vector<std::pair<ULONG32, std::string>> texts;
    std::vector<TDataRecord> rows;
    std::deque<TMemberRecord> functions;
};
