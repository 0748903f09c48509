/*
 * Packs and unpacks the enumerated values in the flag words of Data and Member rows, fills their
 * fixed text fields, and derives names for display and sorting from the stored ones. Every setter
 * replaces just its own bits, and a value outside its enumeration is stored as zero, so a bad
 * argument cannot disturb neighbouring flags. The two vector classes hold heap rows behind untyped
 * pointers: the inserts find a place by name, and deletion goes through the `DeleteObject`
 * overrides. Name order is a property of how rows were added, so the halving insert may be used
 * only while `IsInNameOrder` holds.
 */
#include "model/itemrecords.h"

#include <cstring>

#include "kernel/ascii.h"
#include "kernel/literals.h"
#include "model/declnorm.h"
#include "platform/textcopy.h"

namespace {

// Bit positions and widths of the enumerated fields of the flag words.
constexpr int kKindShift = 12, kKindWidth = 4;
constexpr int kAccessShift = 0, kAccessWidth = 3;
constexpr int kCondShift = 0, kCondWidth = 4;
constexpr int kDataMfcShift = 8, kDataMfcWidth = 2;
constexpr ULONG32 kFnTypeMask = 0x78u;  // bits 3-6
// Bits 16 to 18, giving the mask 0x70000.
constexpr int kMemberMfcShift = 16;
constexpr ULONG32 kMemberMfcMask = 7u << kMemberMfcShift;

constexpr ULONG32 kMemberAccessMask = 7u;

// The index of the first row whose name sorts after `name`, scanning from the
// front: rows put in by `Append` may stand out of order, and the first later
// name is what decides the place even then.
template <class Vector> int PlaceAfterEqualNames(const Vector& rows, const char* name)
{
    int i = 0;
    while (i < rows.GetSize() && SceCompareNames(rows[i].szName, name) <= 0)
        ++i;
    return i;
}

// The same place in rows known to be in name order: the first name that
// sorts after `name`, found by halving.
template <class Vector> int PlaceInOrderedRows(const Vector& rows, const char* name)
{
    // Throughout the loop, rows before `low` sort at or before `name`, and rows from `high` on
    // sort after it. With A, C, C, E and the name C, the first middle is 2 (a C), so `low` becomes
    // 3; row 3 (E) then sets `high` to 3, and the new row goes behind both equal names.
    int low = 0, high = rows.GetSize();
    // Settles the empty vector before `rows[high - 1]` is read, and appends after one comparison
    // when the name belongs last.
    if (high == 0 || SceCompareNames(rows[high - 1].szName, name) <= 0)
        return high;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (SceCompareNames(rows[middle].szName, name) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDataRecord

void TDataRecord::_Clear()
{
    // The size is that of `TDataRecord` even when a view makes the call; this clears the whole row
    // because the views add no fields.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void TDataRecord::SetField(int shift, ULONG32 width, ULONG32 value)
{
    // For the kind (shift 12, width 4) the mask is 0xF000, so a value of 2 turns 0x5008 into
    // 0x2008. Bits of `value` beyond the width are cut off by the mask.
    ULONG32 mask = ((1u << width) - 1) << shift;
    dwFlags = (dwFlags & ~mask) | ((value << shift) & mask);
}

void TDataRecord::Name(const char* text)
{
    StrBufCopy(szName, text, sizeof szName);
}

void TDataRecord::LineComment(const char* text)
{
    StrBufCopy(szLineComment, text, sizeof szLineComment);
}

void TDataRecord::BuildTag(const char* text)
{
    szBuildTag.Set(text);
}

void TDataRecord::Reset(DATTYPE type, const char* name, const char* lineComment, const char* buildTag)
{
    // The fields fill the row with no gaps: each is written here.
    cid = iid = 0;
    // Must come before `Type(type)`, which replaces only the four kind bits and would keep old
    // access and style flags.
    dwFlags = 0;
    iidNext = iidComment = iidParmList = iidExtra = 0;
    Type(type);
    Name(name);
    LineComment(lineComment);
    BuildTag(buildTag);
}

DATTYPE TDataRecord::Type() const
{
    ULONG32 kind = Field(kKindShift, kKindWidth);
    return static_cast<DATTYPE>(kind > DAT_ACCESSSPEC ? ULONG32(DAT_ACCESSSPEC) : kind);
}

void TDataRecord::Type(DATTYPE type)
{
    SetField(kKindShift, kKindWidth, type >= DAT_BASECLASS && type <= DAT_ACCESSSPEC ? type : 0);
}

// ---------------------------------------------------------------------------
// Kind views

ACCESS TDataRecordWithAccess::Access() const
{
    // The codes 0 and 3 to 7 all land in the default, so a zeroed row reads as private.
    switch (Field(kAccessShift, kAccessWidth)) {
    case 1:
        return ACCESS_PUBLIC;
    case 2:
        return ACCESS_PROTECTED;
    default:
        return ACCESS_PRIVATE;
    }
}

void TDataRecordWithAccess::Access(ACCESS access)
{
    ULONG32 code = 0;
    switch (access) {
    case ACCESS_PRIVATE:
        code = 4;
        break;
    case ACCESS_PROTECTED:
        code = 2;
        break;
    case ACCESS_PUBLIC:
        code = 1;
        break;
    }
    SetField(kAccessShift, kAccessWidth, code);
}

MFC_DATA_TYPE TMemberDataRecord::MfcType() const
{
    return static_cast<MFC_DATA_TYPE>(Field(kDataMfcShift, kDataMfcWidth));
}

void TMemberDataRecord::MfcType(MFC_DATA_TYPE type)
{
    SetField(kDataMfcShift, kDataMfcWidth, type >= MFCDATA_BASIC && type <= MFCDATA_DISPATCH ? type : 0);
}

String TMemberDataRecord::GetDecl() const
{
    String decl(szName);
    // 'int $m_nCount' has its marker at index 4 and gives 'int m_nCount'; a negative index leaves
    // the text as stored.
    int marker = GetSDDSMarkerIndex(szName);
    if (marker >= 0)
        decl.Delete(marker, 1);
    return decl;
}

String TMemberDataRecord::GetName() const
{
    return GetNameFromDataDecl(szName);
}

String TMemberDataRecord::GetSortName() const
{
    String name = GetName();
    name.Lower();
    return name;
}

int TMemberDataRecord::SplitDataDecl(String& type, String& name, String& rest) const
{
    // The `::` is needed: inside the method the plain name finds the member itself, not the free
    // function.
    return ::SplitDataDecl(szName, type, name, rest);
}

CONDSTYLE TIncludeFileRecord::Conditional() const
{
    ULONG32 style = Field(kCondShift, kCondWidth);
    return static_cast<CONDSTYLE>(style > COND_CUSTOM2 ? ULONG32(COND_NONE) : style);
}

void TIncludeFileRecord::Conditional(CONDSTYLE style)
{
    SetField(kCondShift, kCondWidth, style >= COND_NONE && style <= COND_CUSTOM2 ? style : 0);
}

INCDELIMSTYLE TIncludeFileRecord::IncDelimStyle() const
{
    // Tested first because no-delimiters outranks the system bit when both are set.
    if (NoDelimiters())
        return DELIMSTYLE_NONE;
    return System() ? DELIMSTYLE_SYSTEM : DELIMSTYLE_LOCAL;
}

void TIncludeFileRecord::IncDelimStyle(INCDELIMSTYLE style)
{
    // Both bits are written for every style, so a change from none to local clears the old
    // no-delimiters bit as well.
    System(style == DELIMSTYLE_SYSTEM);
    NoDelimiters(style == DELIMSTYLE_NONE);
}

String TIncludeFileRecord::DelimitedName(INCDELIM forLocal, INCDELIM forSystem) const
{
    if (NoDelimiters())
        return String(szName);
    // The system bit only picks which argument applies; the argument picks the characters. A
    // system include with `forSystem` set to quotes is therefore written in quotes.
    INCDELIM delim = System() ? forSystem : forLocal;
    if (delim == INCDELIM_ANGLE)
        return String("<") + szName + ">";
    return String("\"") + szName + "\"";
}

// ---------------------------------------------------------------------------
// TMemberRecord

void TMemberRecord::Clear()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void TMemberRecord::SetDefaults(ULONG32 classId, ULONG32 itemId, const char* name)
{
    // Must come first, since it also wipes the ids. The flag setters below then leave `dwFlags` at
    // 0x609: private (1), normal (8), declare (0x200) and define (0x400).
    Clear();
    cid = classId;
    iid = itemId;
    // The fields are zero already: only the texts are copied in.
    SceCopyCut(szName, sizeof szName, name);
    SceCopyCut(szReturnType, sizeof szReturnType, "void");
    Private();
    Normal();
    Const(0);
    Inline(0);
    Declare(1);
    Define(1);
}

void TMemberRecord::Name(const char* text)
{
    StrBufCopy(szName, text, sizeof szName);
}

void TMemberRecord::ReturnType(const char* text)
{
    StrBufCopy(szReturnType, text, sizeof szReturnType);
}

void TMemberRecord::CallType(const char* text)
{
    StrBufCopy(szCallType, text, sizeof szCallType);
}

void TMemberRecord::BuildTag(const char* text)
{
    szBuildTag.Set(text);
}

ACCESS TMemberRecord::Access() const
{
    // Compares all three bits together, so a mixed code such as 3 reads as private although
    // `IsProtected()` is also true for it.
    switch (dwFlags & kMemberAccessMask) {
    case 2:
        return ACCESS_PROTECTED;
    case 4:
        return ACCESS_PUBLIC;
    default:
        return ACCESS_PRIVATE;
    }
}

void TMemberRecord::Access(ACCESS access)
{
    ULONG32 code = 0;
    switch (access) {
    case ACCESS_PRIVATE:
        code = 1;
        break;
    case ACCESS_PROTECTED:
        code = 2;
        break;
    case ACCESS_PUBLIC:
        code = 4;
        break;
    }
    dwFlags = (dwFlags & ~kMemberAccessMask) | code;
}

FNTYPE TMemberRecord::FnType() const
{
    // A case matches only when exactly one of the four bits is set: 0x30, virtual and pure virtual
    // together, reads as normal.
    switch (dwFlags & kFnTypeMask) {
    case 1u << 4:
        return FN_VIRTUAL;
    case 1u << 5:
        return FN_PUREVIRTUAL;
    case 1u << 6:
        return FN_STATIC;
    default:
        return FN_NORMAL;
    }
}

void TMemberRecord::FnType(FNTYPE type)
{
    dwFlags &= ~kFnTypeMask;
    // Relies on the enumeration running normal, virtual, pure virtual, static from 0, in step with
    // bits 3 to 6: `FN_STATIC` is 3 and sets bit 6.
    if (type >= FN_NORMAL && type <= FN_STATIC)
        dwFlags |= 1u << (3 + type);
}

MFC_MEMBER_TYPE TMemberRecord::MfcType() const
{
    ULONG32 kind = (dwFlags & kMemberMfcMask) >> kMemberMfcShift;
    return static_cast<MFC_MEMBER_TYPE>(kind > MFCMEMBER_EVENT ? ULONG32(MFCMEMBER_BASIC) : kind);
}

void TMemberRecord::MfcType(MFC_MEMBER_TYPE type)
{
    // The range check comes before the shift, so an odd value cannot spill into the bits above the
    // field.
    ULONG32 kind = type >= MFCMEMBER_BASIC && type <= MFCMEMBER_EVENT ? static_cast<ULONG32>(type) : 0;
    dwFlags = (dwFlags & ~kMemberMfcMask) | (kind << kMemberMfcShift);
}

FNCATEGORY TMemberRecord::Category() const
{
    // The first character alone decides for constructors and destructors, so any text after '*' or
    // '~' does not change the category; `GetDesc` shows that text.
    if (szName[0] == '*')
        return FNCAT_CONSTRUCTOR;
    if (szName[0] == '~')
        return FNCAT_DESTRUCTOR;
    if (std::strncmp(szName, "operator", 8) == 0)
        return FNCAT_OPERATOR;
    return FNCAT_NORMAL;
}

String TMemberRecord::GetName(const char* className) const
{
    switch (Category()) {
    case FNCAT_CONSTRUCTOR:
        return String(className);
    case FNCAT_DESTRUCTOR:
        return String("~") + className;
    default:
        return String(szName);
    }
}

String TMemberRecord::GetDesc() const
{
    FNCATEGORY category = Category();
    // The length of the category mark to skip: 8 for "operator", 1 for '*' or '~'. "operator =="
    // leaves " ==", which trims to "==".
    int prefix = category == FNCAT_OPERATOR ? 8 : (category == FNCAT_NORMAL ? 0 : 1);
    String desc(szName + prefix);
    desc.Trim(TrimBoth, 0);
    if (desc.IsNull() && category == FNCAT_CONSTRUCTOR)
        return String("Constructor");
    if (desc.IsNull() && category == FNCAT_DESTRUCTOR)
        return String("Destructor");
    return desc;
}

String TMemberRecord::GetSortName() const
{
    String name;
    switch (Category()) {
    case FNCAT_CONSTRUCTOR:
        name = "Constructor";
        break;
    case FNCAT_DESTRUCTOR:
        name = "Destructor";
        break;
    case FNCAT_OPERATOR:
        name = szName;
        // Makes "operator ==" and "operator==" sort alike.
        name.Replace(" ", "");
        break;
    default:
        name = szName;
        break;
    }
    name.Lower();
    name.Trim(TrimBoth, 0);
    return name;
}

String TMemberRecord::GetReturnType(int flags) const
{
    String type(szReturnType);
    // The prefix test avoids a doubled "afx_msg". For a handler returning "void", flags 3 give
    // "afx_msg void " with the trailing blank.
    if ((flags & 2) && iidMessageList != 0 && std::strncmp(szReturnType, "afx_msg", 7) != 0)
        type.Insert(0, "afx_msg ");
    if ((flags & 1) && !type.IsNull())
        type += ' ';
    return type;
}

// ---------------------------------------------------------------------------
// Record vectors

TDataRecordVector::TDataRecordVector(int capacity) : TAbsPointerVector(capacity)
{
    OwnsObjects(1);
}

TDataRecordVector::~TDataRecordVector()
{
    // The flush has to happen here: once this destructor has finished, the virtual call no longer
    // reaches this class's `DeleteObject`.
    Flush(DeleteIfOwner);
}

void TDataRecordVector::Insert(TDataRecord* row)
{
    // Compares the stored text, which for member data is the whole declaration, type first;
    // `SortByName` orders by the declared name instead. The vector takes over `row`.
    InsertVoidPointer(PlaceAfterEqualNames(*this, row->szName), row);
}

void TDataRecordVector::DeleteObject(void* p) const
{
    // The cast restores the type the row was allocated with; deleting through `void*` would be
    // undefined.
    delete static_cast<TDataRecord*>(p);
}

void TDataRecordVector::SortByName()
{
    Sort([](const void* a, const void* b) {
        const auto& x = *static_cast<const TMemberDataRecord*>(a);
        const auto& y = *static_cast<const TMemberDataRecord*>(b);
        // Returns 1 only when the first row sorts strictly before the second, so equal names give
        // 0 in both directions.
        return SceCompareNames(x.GetName(), y.GetName()) < 0 ? 1 : 0;
    });
}

TMemberRecordVector::TMemberRecordVector(int capacity) : TAbsPointerVector(capacity)
{
    OwnsObjects(1);
}

TMemberRecordVector::~TMemberRecordVector()
{
    Flush(DeleteIfOwner);
}

void TMemberRecordVector::Insert(TMemberRecord* row)
{
    InsertVoidPointer(PlaceAfterEqualNames(*this, row->szName), row);
}

int TMemberRecordVector::IsInNameOrder() const
{
    // Equal neighbours pass, and a vector of no rows or one row counts as ordered.
    for (int i = 1; i < GetSize(); ++i)
        if (SceCompareNames((*this)[i - 1].szName, (*this)[i].szName) > 0)
            return 0;
    return 1;
}

void TMemberRecordVector::InsertInOrder(const TMemberRecord& row)
{
    auto* copy = new TMemberRecord(row);
    // In a vector out of name order the halving may settle on a different place than `Insert`
    // would.
    InsertVoidPointer(PlaceInOrderedRows(*this, copy->szName), copy);
}

void TMemberRecordVector::DeleteObject(void* p) const
{
    delete static_cast<TMemberRecord*>(p);
}
