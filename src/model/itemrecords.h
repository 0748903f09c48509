// Member, data and text records: the rows that a class owns besides its class
// row, and the vectors that hold them in memory.
//
// - `TDataRecord`: one row of the Data table, an item of one of the class's
//   lists (base classes, include files, member and global data, friends,
//   access sections, parameters of every kind). Its kind (`DATTYPE`) lies in
//   bits 12-15 of `dwFlags`; the kind views (`TBaseClassRecord`,
//   `TMemberDataRecord`, `TIncludeFileRecord`, `TParameterRecord`,
//   `TFriendRecord`, `TAccessSpecRecord`) are the same row with the
//   operations of that kind and no fields of their own.
// - `TMemberRecord`: one row of the Member table, a member or global function.
// - `TTextRecord`: the bound columns of a row of the Text table; the text
//   itself travels through the repository's text operations.
// - `TDataRecordVector`, `TMemberRecordVector`: owning vectors of rows.
//
// Like the class record these are plain structures, column for column, with
// public fields. Text setters store at most the field's width minus one
// character. The access of a row is coded in opposite directions: a Data row
// stores public 1 and private 4, a Member row private 1 and public 4
// (protected is 2 in both); both are seen as `ACCESS`. Nothing here fails.
#pragma once

#include <type_traits>

#include "kernel/string.h"
#include "kernel/types.h"
#include "kernel/vectors.h"
#include "model/buildtag.h"
#include "model/enums.h"

struct TDataRecord {
    // Wide enough for what real headers hold: a declaration with a long
    // default argument, a line comment of a long line.
    enum { NameSize = 512, LineCommentSize = 512 };

    TDataRecord() { _Clear(); }
    TDataRecord(const TDataRecord&) = default;
    TDataRecord& operator=(const TDataRecord&) = default;

    // Zeroes every field (the kind reads as base class).
    void _Clear();
    // The same row: equal class and item ids.
    int operator==(const TDataRecord& other) const { return cid == other.cid && iid == other.iid; }

    void Name(const char* text);
    void LineComment(const char* text);
    void BuildTag(const char* text);
    // The row that a row of `type`, made and then given the three texts, is:
    // zero but for the kind and the texts, each text field written once.
    void Reset(DATTYPE type, const char* name, const char* lineComment, const char* buildTag);

    // The kind; a stored kind of 6 to 15 reads as access specifier.
    DATTYPE Type() const;
    // Sets the kind, keeping the other bits; a value outside `DATTYPE`
    // clears it (base class).
    void Type(DATTYPE type);
    void BaseClass() { Type(DAT_BASECLASS); }
    void MemberData() { Type(DAT_MEMBERDATA); }
    void IncludeFile() { Type(DAT_INCLUDEFILE); }
    void Parameter() { Type(DAT_PARAMETER); }
    void Friend() { Type(DAT_FRIEND); }
    void AccessSpec() { Type(DAT_ACCESSSPEC); }
    int IsBaseClass() const { return Type() == DAT_BASECLASS; }
    int IsMemberData() const { return Type() == DAT_MEMBERDATA; }
    int IsIncludeFile() const { return Type() == DAT_INCLUDEFILE; }
    int IsParameter() const { return Type() == DAT_PARAMETER; }
    int IsFriend() const { return Type() == DAT_FRIEND; }
    int IsAccessSpec() const { return Type() == DAT_ACCESSSPEC; }

    ULONG32 cid;
    ULONG32 iid;
    TBuildTag szBuildTag;
    ULONG32 dwFlags;
    char szName[NameSize];
    char szLineComment[LineCommentSize];
    ULONG32 iidNext;
    ULONG32 iidComment;
    ULONG32 iidParmList;
    ULONG32 iidExtra;

protected:
    int Bit(ULONG32 bit) const { return (dwFlags & bit) ? 1 : 0; }
    void SetBit(ULONG32 bit, int on) { dwFlags = on ? (dwFlags | bit) : (dwFlags & ~bit); }
    ULONG32 Field(int shift, ULONG32 width) const { return (dwFlags >> shift) & ((1u << width) - 1); }
    void SetField(int shift, ULONG32 width, ULONG32 value);
    // Zeroes the row and sets the kind: the views' constructors and Clear.
    void ClearAs(DATTYPE type)
    {
        _Clear();
        Type(type);
    }
};

// A row of a kind with an access (base classes, member data, access
// sections). Stored codes: 1 public, 2 protected, anything else private.
struct TDataRecordWithAccess : TDataRecord {
    ACCESS Access() const;
    // Stores 4 for private, 2 for protected, 1 for public, 0 for any other value.
    void Access(ACCESS access);
    void Private() { Access(ACCESS_PRIVATE); }
    void Protected() { Access(ACCESS_PROTECTED); }
    void Public() { Access(ACCESS_PUBLIC); }
    int IsPrivate() const { return Access() == ACCESS_PRIVATE; }
    int IsProtected() const { return Access() == ACCESS_PROTECTED; }
    int IsPublic() const { return Access() == ACCESS_PUBLIC; }
};

struct TBaseClassRecord : TDataRecordWithAccess {
    TBaseClassRecord() { ClearAs(DAT_BASECLASS); }
    void Clear() { ClearAs(DAT_BASECLASS); }
    // A virtual base class.
    int Virtual() const { return Bit(BitVirtual); }
    void Virtual(int on) { SetBit(BitVirtual, on); }

    static constexpr ULONG32 BitVirtual = 1u << 3;
};

// A member or global data item. `szName` holds the declaration with a '$'
// before the declared name ('int $m_nCount').
struct TMemberDataRecord : TDataRecordWithAccess {
    TMemberDataRecord() { ClearAs(DAT_MEMBERDATA); }
    void Clear() { ClearAs(DAT_MEMBERDATA); }

    int Static() const { return Bit(BitStatic); }
    void Static(int on) { SetBit(BitStatic, on); }
    int ExternC() const { return Bit(BitExternC); }
    void ExternC(int on) { SetBit(BitExternC, on); }
    MFC_DATA_TYPE MfcType() const;
    // A value outside `MFC_DATA_TYPE` stores basic.
    void MfcType(MFC_DATA_TYPE type);

    // The declaration without its '$' marker.
    String GetDecl() const;
    // The declared name.
    String GetName() const;
    // The declared name in lower case.
    String GetSortName() const;
    // The text before the name, the name and the rest; always 1.
    int SplitDataDecl(String& type, String& name, String& rest) const;

    static constexpr ULONG32 BitStatic = 1u << 3;
    static constexpr ULONG32 BitExternC = 1u << 4;
};

struct TAccessSpecRecord : TDataRecordWithAccess {
    TAccessSpecRecord() { ClearAs(DAT_ACCESSSPEC); }
    void Clear() { ClearAs(DAT_ACCESSSPEC); }
};

struct TIncludeFileRecord : TDataRecord {
    TIncludeFileRecord() { ClearAs(DAT_INCLUDEFILE); }
    void Clear() { ClearAs(DAT_INCLUDEFILE); }

    // The conditional-inclusion style; stored codes 7 to 15 read as none.
    CONDSTYLE Conditional() const;
    // A value outside `CONDSTYLE` stores none.
    void Conditional(CONDSTYLE style);
    void None() { Conditional(COND_NONE); }
    void Zorvane() { Conditional(COND_ZORVANE); }
    void Borland() { Conditional(COND_BORLAND); }
    void Microsoft() { Conditional(COND_MICROSOFT); }
    void Custom1() { Conditional(COND_CUSTOM1); }
    void Custom2() { Conditional(COND_CUSTOM2); }
    int IsNone() const { return Conditional() == COND_NONE; }
    int IsZorvane() const { return Conditional() == COND_ZORVANE; }
    int IsBorland() const { return Conditional() == COND_BORLAND; }
    int IsMicrosoft() const { return Conditional() == COND_MICROSOFT; }
    int IsCustom1() const { return Conditional() == COND_CUSTOM1; }
    int IsCustom2() const { return Conditional() == COND_CUSTOM2; }

    // A system include (written in angle brackets).
    int System() const { return Bit(BitSystem); }
    void System(int on) { SetBit(BitSystem, on); }
    // The name is written without delimiters.
    int NoDelimiters() const { return Bit(BitNoDelimiters); }
    void NoDelimiters(int on) { SetBit(BitNoDelimiters, on); }

    // None when no-delimiters is set, else system when the system bit is,
    // else local.
    INCDELIMSTYLE IncDelimStyle() const;
    void IncDelimStyle(INCDELIMSTYLE style);
    // The name alone without delimiters; else between the delimiters that
    // `forSystem` (system include) or `forLocal` names: angle brackets for
    // `INCDELIM_ANGLE`, double quotes for any other value.
    String DelimitedName(INCDELIM forLocal, INCDELIM forSystem) const;

    static constexpr ULONG32 BitSystem = 1u << 4;
    static constexpr ULONG32 BitNoDelimiters = 1u << 5;
};

// Function, template, exception, message-map and initializer parameters.
struct TParameterRecord : TDataRecord {
    TParameterRecord() { ClearAs(DAT_PARAMETER); }
    void Clear() { ClearAs(DAT_PARAMETER); }
};

struct TFriendRecord : TDataRecord {
    TFriendRecord() { ClearAs(DAT_FRIEND); }
    void Clear() { ClearAs(DAT_FRIEND); }
};

// A member or global function. `szName` is "*" for a constructor, "~" for a
// destructor, "operator" and the symbol for an operator, else the name.
struct TMemberRecord {
    // Wide enough for a return type that carries a macro with a message
    // (a deprecation note, say).
    enum { NameSize = 256, TypeSize = 512 };

    TMemberRecord() { Clear(); }
    TMemberRecord(const TMemberRecord&) = default;
    TMemberRecord& operator=(const TMemberRecord&) = default;

    void Clear();
    int operator==(const TMemberRecord& other) const { return cid == other.cid && iid == other.iid; }
    // Zeroed, ids and name set, returning void, private, normal, declared and
    // defined.
    void SetDefaults(ULONG32 cid, ULONG32 iid, const char* name);

    void Name(const char* text);
    void ReturnType(const char* text);
    void CallType(const char* text);
    void BuildTag(const char* text);

    // Stored codes: 2 protected, 4 public, anything else (0 and 1 too)
    // private. The tests read the bits themselves, so a zeroed row is
    // private by `Access()` but not `IsPrivate()`.
    ACCESS Access() const;
    // Stores 1 for private, 2 for protected, 4 for public, 0 for any other value.
    void Access(ACCESS access);
    void Private() { Access(ACCESS_PRIVATE); }
    void Protected() { Access(ACCESS_PROTECTED); }
    void Public() { Access(ACCESS_PUBLIC); }
    int IsPrivate() const { return Bit(1u << 0); }
    int IsProtected() const { return Bit(1u << 1); }
    int IsPublic() const { return Bit(1u << 2); }

    // One bit each (3 normal, 4 virtual, 5 pure virtual, 6 static); any
    // other combination reads as normal, while the tests read the bits, so a
    // pure virtual member is not `IsVirtual`.
    FNTYPE FnType() const;
    // Clears the four bits and sets the one of `type` (none for a value
    // outside `FNTYPE`).
    void FnType(FNTYPE type);
    void Normal() { FnType(FN_NORMAL); }
    void Virtual() { FnType(FN_VIRTUAL); }
    void PureVirtual() { FnType(FN_PUREVIRTUAL); }
    void Static() { FnType(FN_STATIC); }
    int IsNormal() const { return Bit(1u << 3); }
    int IsVirtual() const { return Bit(1u << 4); }
    int IsPureVirtual() const { return Bit(1u << 5); }
    int IsStatic() const { return Bit(1u << 6); }

    int Const() const { return Bit(1u << 7); }
    void Const(int on) { SetBit(1u << 7, on); }
    int Inline() const { return Bit(1u << 8); }
    void Inline(int on) { SetBit(1u << 8, on); }
    // The declaration is generated.
    int Declare() const { return Bit(1u << 9); }
    void Declare(int on) { SetBit(1u << 9, on); }
    // The definition is generated.
    int Define() const { return Bit(1u << 10); }
    void Define(int on) { SetBit(1u << 10, on); }
    int Global() const { return Bit(1u << 11); }
    void Global(int on) { SetBit(1u << 11, on); }
    int ExternC() const { return Bit(1u << 12); }
    void ExternC(int on) { SetBit(1u << 12, on); }
    int Explicit() const { return Bit(1u << 13); }
    void Explicit(int on) { SetBit(1u << 13, on); }

    // Stored codes 5 to 7 read as basic.
    MFC_MEMBER_TYPE MfcType() const;
    // A value outside `MFC_MEMBER_TYPE` stores basic.
    void MfcType(MFC_MEMBER_TYPE type);

    FNCATEGORY Category() const;
    int CatIsNormal() const { return Category() == FNCAT_NORMAL; }
    int CatIsConstructor() const { return Category() == FNCAT_CONSTRUCTOR; }
    int CatIsDestructor() const { return Category() == FNCAT_DESTRUCTOR; }
    int CatIsOperator() const { return Category() == FNCAT_OPERATOR; }

    // The class name for a constructor, '~' and the class name for a
    // destructor, else the stored name.
    String GetName(const char* className) const;
    // The stored name without its category prefix, trimmed; "Constructor"
    // or "Destructor" when that leaves nothing (an operator gives its symbol).
    String GetDesc() const;
    // "Constructor", "Destructor", an operator without blanks, or the name;
    // in lower case and trimmed.
    String GetSortName() const;
    // The return type; flag 2 puts "afx_msg " in front of a message handler's
    // type that lacks it, flag 1 appends a blank to a non-empty result.
    String GetReturnType(int flags) const;

    ULONG32 cid;
    ULONG32 iid;
    TBuildTag szBuildTag;
    char szName[NameSize];
    char szReturnType[TypeSize];
    char szCallType[TypeSize];
    ULONG32 dwFlags;
    ULONG32 iidComment;
    ULONG32 iidCode;
    ULONG32 iidSampleCode;
    ULONG32 iidParmList;
    ULONG32 iidExceptionList;
    ULONG32 iidInitializerOverrideList;
    ULONG32 iidMessageList;
    ULONG32 iidExtra;

private:
    int Bit(ULONG32 bit) const { return (dwFlags & bit) ? 1 : 0; }
    void SetBit(ULONG32 bit, int on) { dwFlags = on ? (dwFlags | bit) : (dwFlags & ~bit); }
};

// The bound columns of a Text row, and one further word that no column holds.
struct TTextRecord {
    TTextRecord() { Clear(); }
    TTextRecord(const TTextRecord&) = default;
    TTextRecord& operator=(const TTextRecord&) = default;

    void Clear() { cid = iid = dwFlags = dwReserved = 0; }

    // The text is binary.
    int Binary() const { return (dwFlags & 1u) ? 1 : 0; }
    void Binary(int on) { dwFlags = on ? (dwFlags | 1u) : (dwFlags & ~1u); }
    // The text is running text that documents reflow (dot commands, paragraphs).
    int Structured() const { return (dwFlags & 2u) ? 1 : 0; }
    void Structured(int on) { dwFlags = on ? (dwFlags | 2u) : (dwFlags & ~2u); }

    ULONG32 cid;
    ULONG32 iid;
    ULONG32 dwFlags;
    ULONG32 dwReserved;
};

static_assert(std::is_standard_layout_v<TDataRecord> && std::is_trivially_copyable_v<TDataRecord>);
static_assert(std::is_standard_layout_v<TMemberRecord> && std::is_trivially_copyable_v<TMemberRecord>);
static_assert(sizeof(TDataRecord) == 4 * 2 + 16 + 4 + 512 + 512 + 4 * 4);
static_assert(sizeof(TMemberDataRecord) == sizeof(TDataRecord) && sizeof(TIncludeFileRecord) == sizeof(TDataRecord));
static_assert(sizeof(TMemberRecord) == 4 * 2 + 16 + 256 + 512 * 2 + 4 * 9);
static_assert(sizeof(TTextRecord) == 16);

// The rows of a class's data lists. The vector owns its rows: each added row
// is a heap copy (the protected pointer forms take the row itself over), and
// flushing or destroying the vector deletes them.
class TDataRecordVector : public TAbsPointerVector {
public:
    explicit TDataRecordVector(int capacity = 50);
    ~TDataRecordVector() override;

    // Appends a copy of the row.
    void Append(const TDataRecord& row) { Append(new TDataRecord(row)); }
    // Inserts a copy in name order: before the first row whose name sorts
    // after it in the suite's name order, so that equal names keep the order
    // in which they came.
    void Insert(const TDataRecord& row) { Insert(new TDataRecord(row)); }

    // The row at the index (not checked), viewed as the type asked for
    // without regard to its kind.
    TDataRecord& operator[](int index) const { return *static_cast<TDataRecord*>(GetVoidPointer(index)); }
    TDataRecord& GetDataRecord(int index) const { return (*this)[index]; }
    TBaseClassRecord& GetBaseClassRecord(int index) const { return View<TBaseClassRecord>(index); }
    TMemberDataRecord& GetMemberDataRecord(int index) const { return View<TMemberDataRecord>(index); }
    TIncludeFileRecord& GetIncludeFileRecord(int index) const { return View<TIncludeFileRecord>(index); }
    TParameterRecord& GetParameterRecord(int index) const { return View<TParameterRecord>(index); }
    TFriendRecord& GetFriendRecord(int index) const { return View<TFriendRecord>(index); }
    TAccessSpecRecord& GetAccessSpecRecord(int index) const { return View<TAccessSpecRecord>(index); }

    // Sorts by the declared name of each row taken as member data, in the
    // suite's name order.
    void SortByName();

protected:
    void Append(TDataRecord* row) { AppendVoidPointer(row); }
    void Insert(TDataRecord* row);
    void DeleteObject(void* p) const override;

private:
    template <class T> T& View(int index) const { return static_cast<T&>((*this)[index]); }
};

class TMemberRecordVector : public TAbsPointerVector {
public:
    explicit TMemberRecordVector(int capacity = 50);
    ~TMemberRecordVector() override;

    void Append(const TMemberRecord& row) { Append(new TMemberRecord(row)); }
    // Inserts a copy in name order, equal names keeping their arrival order.
    void Insert(const TMemberRecord& row) { Insert(new TMemberRecord(row)); }
    // Whether every row's name sorts at or after the one before it, as
    // `Insert` alone keeps them.
    int IsInNameOrder() const;
    // Inserts a copy where `Insert` would, into a vector in name order: the
    // place is found by halving, and a row that sorts last is appended with
    // no search, so rows read in name order cost nothing to place.
    void InsertInOrder(const TMemberRecord& row);

    TMemberRecord& operator[](int index) const { return *static_cast<TMemberRecord*>(GetVoidPointer(index)); }
    TMemberRecord& GetMemberRecord(int index) const { return (*this)[index]; }

protected:
    void Append(TMemberRecord* row) { AppendVoidPointer(row); }
    void Insert(TMemberRecord* row);
    void DeleteObject(void* p) const override;
};
