/*
 * Row setters write into one member-data record whatever list the row will join, and Make stamps
 * the kind on a copy, so a spec can be reused. The builder keeps texts, rows and functions in
 * memory, all numbered by one counter, and only Store touches the database. Rows refer to texts
 * and other lists by id, so those are made first and their ids passed on.
 */
#include "support/model/class_builder.h"

#include "model/database.h"
#include "support/model/repository_rows.h"

TRow::TRow(const char* name)
{
    row.Name(name);
}

TRow& TRow::Tag(const char* field)
{
    row.BuildTag(field);
    return *this;
}

TRow& TRow::LineComment(const char* text)
{
    row.LineComment(text);
    return *this;
}

TRow& TRow::Comment(ULONG32 textItem)
{
    row.iidComment = textItem;
    return *this;
}

TRow& TRow::Access(ACCESS access)
{
    row.Access(access);
    return *this;
}

TRow& TRow::Static()
{
    row.Static(1);
    return *this;
}

TRow& TRow::VirtualBase()
{
    row.dwFlags |= TBaseClassRecord::BitVirtual;
    return *this;
}

TRow& TRow::ExternC()
{
    row.ExternC(1);
    return *this;
}

TRow& TRow::Mfc(MFC_DATA_TYPE kind)
{
    row.MfcType(kind);
    return *this;
}

TRow& TRow::Conditional(CONDSTYLE style)
{
    static_cast<TIncludeFileRecord&>(static_cast<TDataRecord&>(row)).Conditional(style);
    return *this;
}

TRow& TRow::System()
{
    static_cast<TIncludeFileRecord&>(static_cast<TDataRecord&>(row)).System(1);
    return *this;
}

TRow& TRow::Args(ULONG32 firstRow)
{
    row.iidParmList = firstRow;
    return *this;
}

TRow& TRow::Extra(ULONG32 textItem)
{
    row.iidExtra = textItem;
    return *this;
}

TDataRecord TRow::Make(DATTYPE kind) const
{
    TDataRecord made = row;
    made.Type(kind);
    return made;
}

TClassBuilder::TClassBuilder(ULONG32 cid, const char* qualifiedName)
{
    cls.SetDefaults(cid, qualifiedName, "ann");
    cls.HeaderFile("*.h");
    cls.PrimaryFile("*.cpp");
    // A fixed time keeps the stored class row the same from run to run.
    cls.tsCreateTime = cls.tsModifyTime = 1000000000;
    // Item ids of the class start above those SetDefaults reserves.
    nextId = 100;
}

ULONG32 TClassBuilder::Text(const std::string& text)
{
    const ULONG32 iid = NextId();
    texts.emplace_back(iid, text);
    return iid;
}

ULONG32 TClassBuilder::List(DATTYPE kind, const std::vector<TRow>& list)
{
    ULONG32 first = 0;
    TDataRecord* previous = nullptr;
    const size_t start = rows.size();
    for (const TRow& spec : list) {
        TDataRecord made = spec.Make(kind);
        made.cid = cls.cid;
        made.iid = NextId();
        made.iidNext = 0;
        rows.push_back(made);
        if (first == 0)
            first = made.iid;
    }
    // Links are set only after all rows are in, since push_back may move the vector's elements and
    // leave a kept pointer dangling. Starting at `start` leaves earlier lists alone. Three rows
    // made from id 100 link 100 to 101 to 102, whose iidNext stays 0 as the end, and 100 is
    // returned.
    for (size_t i = start; i < rows.size(); ++i) {
        if (previous != nullptr)
            previous->iidNext = rows[i].iid;
        previous = &rows[i];
    }
    return first;
}

TMemberRecord& TClassBuilder::Function(const char* name, const char* returnType)
{
    // A deque does not move its elements when it grows at the end, so references handed out
    // earlier survive later calls.
    TMemberRecord& fn = functions.emplace_back();
    fn.SetDefaults(cls.cid, NextId(), name);
    // Asked after SetDefaults, which has given the record its name.
    if (returnType == nullptr)
        returnType = fn.CatIsConstructor() || fn.CatIsDestructor() ? "" : "void";
    fn.ReturnType(returnType);
    return fn;
}

TMemberRecord& TClassBuilder::Global(const char* name, const char* returnType)
{
    TMemberRecord& fn = Function(name, returnType);
    fn.Global(1);
    fn.Public();
    return fn;
}

bool TClassBuilder::Store(TZorvaneDatabase& db) const
{
    // Each record is copied into the database's own record before AddRecord. The first refusal
    // returns at once, and rows added before it are not taken back here.
    for (const auto& [iid, text] : texts) {
        if (!AddTextRow(db, cls.cid, iid, text))
            return false;
    }
    for (const TDataRecord& row : rows) {
        *db.GetDataRecord() = row;
        if (!db.GetDataTable()->AddRecord())
            return false;
    }
    for (const TMemberRecord& fn : functions) {
        *db.GetMemberRecord() = fn;
        if (!db.GetMemberTable()->AddRecord())
            return false;
    }
    *db.GetClassRecord() = cls;
    return db.GetClassTable()->AddRecord() != 0;
}
