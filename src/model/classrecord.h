// The class record: the in-memory image of one row of the repository's Class
// table.
//
// A `TClassRecord` is a plain structure, the Class table's 36 columns in
// column order with no gaps: repositories bind every column to the field of
// the same name and copy a row into a record in one go, so the record has no
// virtual operations and copying it copies every field. Fields are public and
// read by name throughout the suite. Text fields are fixed, NUL-terminated
// buffers; every setter stores at most the width minus one character.
//
// Two things are reached only through operations:
//   - the flag word `dwFlags`, whose fields are packed with their own codings
//     (the lock state swaps hold and exclusive, the OWL argument count swaps
//     0 and 1); an enumerated setter given a value outside its enumeration
//     leaves its field cleared;
//   - the class name: `szName` holds "namespace%class" (or "class"), and users
//     see "namespace::class" (`QualifiedName`).
//
// Nothing here fails except `GetDxFilename`, which reports through the system
// object.
#pragma once

#include <type_traits>

#include "kernel/string.h"
#include "kernel/types.h"
#include "model/buildtag.h"
#include "model/enums.h"

class TPathname;
class TSystem;

struct TClassRecord {
    // Widths of the text fields, terminator included.
    enum {
        // Wide enough for a template specialization's name with its
        // arguments, as the C++ standard library writes them.
        NameSize = 256,
        ModifierSize = 64,
        FileSize = 128,
        KeywordsSize = 128,
        UserSize = 40,
    };

    TClassRecord() { Clear(); }
    TClassRecord(const TClassRecord&) = default;
    TClassRecord& operator=(const TClassRecord&) = default;

    // Zeroes every field.
    void Clear();
    // Prepares a new class row: zeroed, `cid` set, both times the current
    // time, the name ("Class?" when `name` is null and `cid` is not 0) stored
    // as a qualified name, creator and owner `user`, not locked, stage new,
    // the three item-id counters 1.
    void SetDefaults(ULONG32 cid, const char* name, const char* user);

    // Text setters: at most the field's width minus one character; null
    // stores the empty text.
    void BuildTag(const char* text);
    void Modifier(const char* text);
    void PrimaryFile(const char* text);
    void HeaderFile(const char* text);
    // Stores the keyword list in its normal form (`NormalizeKeywords`).
    void Keywords(const char* text);
    void Creator(const char* text);
    void Owner(const char* text);
    void LockOwner(const char* text);

    // The name as users see it, "::" between namespace and class.
    String QualifiedName() const;
    // Stores a typed name: every '%' is dropped and the last "::" separates
    // the namespace from the class.
    void QualifiedName(const char* text);
    // The class part alone.
    String ClassName() const;
    // Replaces the class part, keeping the namespace; with a class id, each
    // '?' becomes the id in decimal ("Item?" names item 7 "Item7").
    void ClassName(const char* text);
    // The namespace part alone, empty when there is none.
    String Namespace() const;
    // Replaces the namespace, keeping the class part; empty removes it.
    void Namespace(const char* text);

    // Lock state. `IsLocked` is true for "locked" alone, `IsNotLocked` for
    // "none" alone.
    LOCKSTATE Lock() const;
    void Lock(LOCKSTATE state);
    void NotLocked() { Lock(LOCK_NONE); }
    void Locked() { Lock(LOCK_LOCKED); }
    void Exclusive() { Lock(LOCK_EXCLUSIVE); }
    int IsNotLocked() const { return Lock() == LOCK_NONE; }
    int IsLocked() const { return Lock() == LOCK_LOCKED; }
    int IsExclusive() const { return Lock() == LOCK_EXCLUSIVE; }

    STAGE Stage() const;
    void Stage(STAGE stage);
    int IsStage(STAGE stage) const { return Stage() == stage; }
    void New() { Stage(STAGE_NEW); }
    void Development() { Stage(STAGE_DEVELOPMENT); }
    void Test() { Stage(STAGE_TEST); }
    void Production() { Stage(STAGE_PRODUCTION); }
    void Old() { Stage(STAGE_OLD); }
    int IsNew() const { return IsStage(STAGE_NEW); }
    int IsDevelopment() const { return IsStage(STAGE_DEVELOPMENT); }
    int IsTest() const { return IsStage(STAGE_TEST); }
    int IsProduction() const { return IsStage(STAGE_PRODUCTION); }
    int IsOld() const { return IsStage(STAGE_OLD); }

    // The class has a DX archive file.
    int HasArchive() const { return Bit(BitArchive); }
    void HasArchive(int on) { SetBit(BitArchive, on); }
    // The class is under version control.
    int Versioned() const { return Bit(BitVersioned); }
    void Versioned(int on) { SetBit(BitVersioned, on); }

    CLASSTYPE ClassType() const;
    void ClassType(CLASSTYPE type);
    int IsClass() const { return ClassType() == CLASSTYPE_CLASS; }
    int IsStruct() const { return ClassType() == CLASSTYPE_STRUCT; }
    int IsUnion() const { return ClassType() == CLASSTYPE_UNION; }
    int IsFunctionGroup() const { return ClassType() == CLASSTYPE_FNGROUP; }

    // The MFC options and the OWL response table exclude each other: setting
    // an MFC kind other than basic or an MFC option clears the response
    // table, and setting the response table clears every MFC field (the OWL
    // argument count is never touched by them).
    MFC_TYPE MfcType() const;
    void MfcType(MFC_TYPE type);
    int MfcUsesMessageMap() const { return Bit(BitMessageMap); }
    void MfcUsesMessageMap(int on);
    int MfcUsesStdAfx() const { return Bit(BitStdAfx); }
    void MfcUsesStdAfx(int on);
    int MfcClassWiz() const { return Bit(BitClassWiz); }
    void MfcClassWiz(int on);
    int OwlUsesResponseTable() const { return Bit(BitResponseTable); }
    void OwlUsesResponseTable(int on);
    // The number (0 to 3) of base classes named in the response table's
    // definition; a zeroed flag word reads as 1.
    int OwlResponseArgs() const;
    void OwlResponseArgs(int count);

    // The class has template parameters.
    int IsTemplate() const { return iidTemplateParmList != 0; }
    // "class", "struct", "union", or "" for a function group.
    const char* ClassTypeKey() const;
    // "Class", "Struct", "Union" or "Function Group".
    const char* ClassTypeKeyTitle() const;

    // The path of the class's DX archive file: '_' and the class id in lower
    // case hexadecimal (at least 4 digits) with the DX extension, in the
    // shared work folder of the active alias. 0, with the system's status
    // (1039) and `out` unchanged, when no alias is active.
    int GetDxFilename(TSystem* system, TPathname* out) const;
    // The file name of that path without its extension.
    static String DxBaseName(ULONG32 cid);
    // The extension of DX files: user-interface string 352, ".dx" when the
    // user-interface library does not give it. Records nothing.
    static String GetDxExtension(TSystem* system);

    ULONG32 cid;
    TBuildTag szBuildTag;
    char szName[NameSize];
    char szModifier[ModifierSize];
    char szSourceFile[FileSize];
    char szHeaderFile[FileSize];
    char szKeywords[KeywordsSize];
    char szCreator[UserSize];
    char szOwner[UserSize];
    char szLockOwner[UserSize];
    LONG32 tsCreateTime;
    LONG32 tsModifyTime;
    ULONG32 iidDescription;
    ULONG32 iidHistory;
    ULONG32 iidBaseList;
    ULONG32 iidHeaderIncludesList;
    ULONG32 iidSourceIncludesList;
    ULONG32 iidMemberDataList;
    ULONG32 iidGlobalDataList;
    ULONG32 iidFriendList;
    ULONG32 iidAccessSpecList;
    ULONG32 iidTemplateParmList;
    ULONG32 iidCustomH0;
    ULONG32 iidCustomH1;
    ULONG32 iidCustomH2;
    ULONG32 iidCustomH3;
    ULONG32 iidCustomS0;
    ULONG32 iidCustomS1;
    ULONG32 iidCustomPrivate;
    ULONG32 iidCustomProtected;
    ULONG32 iidCustomPublic;
    ULONG32 iidSampleCode;
    ULONG32 iidNextMember;
    ULONG32 iidNextData;
    ULONG32 iidNextText;
    ULONG32 dwFlags;

private:
    // The stored name as it is, and its setter (which splits at '%').
    String RawName() const { return String(szName); }
    void RawName(const char* text);

    enum : ULONG32 {
        BitArchive = 1u << 5,
        BitVersioned = 1u << 6,
        BitMessageMap = 1u << 14,
        BitStdAfx = 1u << 15,
        BitResponseTable = 1u << 16,
        BitClassWiz = 1u << 20,
    };
    int Bit(ULONG32 bit) const { return (dwFlags & bit) ? 1 : 0; }
    void SetBit(ULONG32 bit, int on) { dwFlags = on ? (dwFlags | bit) : (dwFlags & ~bit); }
    // The field of `width` bits at `shift`.
    ULONG32 Field(int shift, ULONG32 width) const { return (dwFlags >> shift) & ((1u << width) - 1); }
    void SetField(int shift, ULONG32 width, ULONG32 value);
};

static_assert(std::is_standard_layout_v<TClassRecord> && std::is_trivially_copyable_v<TClassRecord>);
// The 36 columns lie one after the other: 10 text columns, 26 numbers.
static_assert(sizeof(TClassRecord) == 4 + 16 + 256 + 64 + 128 * 3 + 40 * 3 + 26 * 4);
