/*
 * Pins down the numeric codes, text widths and ordering rules of the rows that describe data items
 * and member functions, and of the vectors that hold them. Many tests walk a local table of cases
 * in one loop: the flag tests call a setter and look at the raw dwFlags word, while the table of
 * odd codes puts a raw word in and looks at the getter, so writing and reading are judged apart.
 * The vector tests number rows through iid in order of arrival, which makes the placing of equal
 * names visible. Every test builds its own rows and shares no state with the others.
 */
#include "model/itemrecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/ascii.h"
#include "model/classrecord.h"

namespace {

// ---------------------------------------------------------------------------
// Flag words

TEST(DataRecord, FlagCodings)
{
    // Low bits are reused between kinds: 0x8 is the virtual mark of a base class, the static mark
    // of member data and part of the 0xF conditional code of an include file. The kind in 0xF000
    // therefore decides which view may interpret them, and a new flag has to be checked against
    // the other flags of its own kind.
    struct Case {
        const char* what;
        // Takes the plain row, so setters of the derived views fit the same table; the lambdas
        // cast the row to the view whose setter they need.
        std::function<void(TDataRecord&)> set;
        // The field's bits after the setter ran. A value outside the enumeration stores zero
        // rather than spilling into other bits: kind 9 leaves 0x0 in 0xF000, which is the base
        // class code.
        ULONG32 stored;
        // Covers the full width of the field, not just the bits this case sets. For "mfc field"
        // the code is 0x200 but the mask is 0x300, so a leftover 0x100 would be noticed.
        ULONG32 mask;
    } cases[] = {
        {"kind member data", [](auto& r) { r.MemberData(); }, 0x1000, 0xF000},
        {"kind include", [](auto& r) { r.IncludeFile(); }, 0x2000, 0xF000},
        {"kind parameter", [](auto& r) { r.Parameter(); }, 0x3000, 0xF000},
        {"kind friend", [](auto& r) { r.Friend(); }, 0x4000, 0xF000},
        {"kind access", [](auto& r) { r.AccessSpec(); }, 0x5000, 0xF000},
        {"kind out of range", [](auto& r) { r.Type(static_cast<DATTYPE>(9)); }, 0x0, 0xF000},
        {"data public stores 1", [](auto& r) { static_cast<TDataRecordWithAccess&>(r).Public(); }, 0x1, 0x7},
        {"data protected stores 2", [](auto& r) { static_cast<TDataRecordWithAccess&>(r).Protected(); }, 0x2, 0x7},
        {"data private stores 4", [](auto& r) { static_cast<TDataRecordWithAccess&>(r).Private(); }, 0x4, 0x7},
        {"data access out of range",
            [](auto& r) { static_cast<TDataRecordWithAccess&>(r).Access(static_cast<ACCESS>(5)); }, 0x0, 0x7},
        {"virtual base", [](auto& r) { static_cast<TBaseClassRecord&>(r).Virtual(1); }, 0x8, 0x8},
        {"static data", [](auto& r) { static_cast<TMemberDataRecord&>(r).Static(1); }, 0x8, 0x8},
        {"extern C data", [](auto& r) { static_cast<TMemberDataRecord&>(r).ExternC(1); }, 0x10, 0x10},
        {"mfc field", [](auto& r) { static_cast<TMemberDataRecord&>(r).MfcType(MFCDATA_FIELD); }, 0x200, 0x300},
        {"mfc dispatch", [](auto& r) { static_cast<TMemberDataRecord&>(r).MfcType(MFCDATA_DISPATCH); }, 0x300, 0x300},
        {"mfc data 4 stores basic",
            [](auto& r) { static_cast<TMemberDataRecord&>(r).MfcType(static_cast<MFC_DATA_TYPE>(4)); }, 0x0, 0x300},
        {"cond microsoft", [](auto& r) { static_cast<TIncludeFileRecord&>(r).Microsoft(); }, 0x4, 0xF},
        {"cond custom 2", [](auto& r) { static_cast<TIncludeFileRecord&>(r).Custom2(); }, 0x6, 0xF},
        {"cond default", [](auto& r) { static_cast<TIncludeFileRecord&>(r).Conditional(COND_DEFAULT); }, 0x1, 0xF},
        {"cond out of range",
            [](auto& r) { static_cast<TIncludeFileRecord&>(r).Conditional(static_cast<CONDSTYLE>(9)); }, 0x0, 0xF},
        {"system include", [](auto& r) { static_cast<TIncludeFileRecord&>(r).System(1); }, 0x10, 0x10},
        {"no delimiters", [](auto& r) { static_cast<TIncludeFileRecord&>(r).NoDelimiters(1); }, 0x20, 0x20},
        {"delim style system", [](auto& r) { static_cast<TIncludeFileRecord&>(r).IncDelimStyle(DELIMSTYLE_SYSTEM); },
            0x10, 0x30},
        {"delim style none", [](auto& r) { static_cast<TIncludeFileRecord&>(r).IncDelimStyle(DELIMSTYLE_NONE); }, 0x20,
            0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new row has no flags set, so comparing the whole word also shows that the setter
        // touched nothing outside its field.
        TDataRecord r;
        c.set(r);
        EXPECT_EQ(r.dwFlags, c.stored);
        // Starting with every bit on shows that the setter clears the old code before writing the
        // new one. "kind include" must turn 0xFFFFFFFF into 0xFFFF2FFF; merely or-ing 0x2000 in
        // would leave 0xF000 in the field.
        TDataRecord full;
        full.dwFlags = 0xFFFFFFFFu;
        c.set(full);
        EXPECT_EQ(full.dwFlags & c.mask, c.stored);
        // Bits outside the mask must all still be on, which fails for a setter that assigns the
        // whole word.
        EXPECT_EQ(full.dwFlags & ~c.mask, ~c.mask);
    }
}

TEST(MemberRecord, FlagCodings)
{
    // Access runs the opposite way from data rows: here private is 1 and public is 4, there public
    // is 1 and private is 4, with protected 2 in both. Raw access bits must not be copied from one
    // row type to the other. The function type takes one bit per kind within 0x78, so storing a
    // new type has to clear the other three.
    struct Case {
        const char* what;
        std::function<void(TMemberRecord&)> set;
        ULONG32 stored;
        ULONG32 mask;
    } cases[] = {
        {"private stores 1", [](auto& r) { r.Private(); }, 0x1, 0x7},
        {"protected stores 2", [](auto& r) { r.Protected(); }, 0x2, 0x7},
        {"public stores 4", [](auto& r) { r.Public(); }, 0x4, 0x7},
        {"access out of range", [](auto& r) { r.Access(static_cast<ACCESS>(3)); }, 0x0, 0x7},
        {"normal", [](auto& r) { r.Normal(); }, 0x8, 0x78},
        {"virtual", [](auto& r) { r.Virtual(); }, 0x10, 0x78},
        {"pure virtual", [](auto& r) { r.PureVirtual(); }, 0x20, 0x78},
        {"static", [](auto& r) { r.Static(); }, 0x40, 0x78},
        {"fn type out of range", [](auto& r) { r.FnType(static_cast<FNTYPE>(4)); }, 0x0, 0x78},
        {"const", [](auto& r) { r.Const(1); }, 0x80, 0x80},
        {"inline", [](auto& r) { r.Inline(1); }, 0x100, 0x100},
        {"declare", [](auto& r) { r.Declare(1); }, 0x200, 0x200},
        {"define", [](auto& r) { r.Define(1); }, 0x400, 0x400},
        {"global", [](auto& r) { r.Global(1); }, 0x800, 0x800},
        {"extern C", [](auto& r) { r.ExternC(1); }, 0x1000, 0x1000},
        {"explicit", [](auto& r) { r.Explicit(1); }, 0x2000, 0x2000},
        {"mfc message map", [](auto& r) { r.MfcType(MFCMEMBER_MSGMAP); }, 0x20000, 0x70000},
        {"mfc event", [](auto& r) { r.MfcType(MFCMEMBER_EVENT); }, 0x40000, 0x70000},
        {"mfc member 6 stores basic", [](auto& r) { r.MfcType(static_cast<MFC_MEMBER_TYPE>(6)); }, 0x0, 0x70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemberRecord r;
        c.set(r);
        EXPECT_EQ(r.dwFlags, c.stored);
        // The same all-ones start as for data rows: Virtual() has to reduce 0x78 to 0x10 and leave
        // the remaining 25 or more bits of the word alone.
        TMemberRecord full;
        full.dwFlags = 0xFFFFFFFFu;
        c.set(full);
        EXPECT_EQ(full.dwFlags & c.mask, c.stored);
        EXPECT_EQ(full.dwFlags & ~c.mask, ~c.mask);
    }
}

// Stored codes that no setter writes read back as a neighbouring value: one
// table for every record field where that happens.
TEST(Records, StoredCodesThatReadAsANeighbour)
{
    // Only getters are exercised here, on words placed in dwFlags directly. The results are
    // widened to int because the cases return different enumerations, and OwlResponseArgs() a
    // plain number.
    struct Case {
        const char* what;
        ULONG32 stored;
        std::function<int(ULONG32)> read;
        int expected;
    } cases[] = {
        // Data kind 6 to 15: access specifier.
        {"data kind 6", 0x6000,
            [](ULONG32 f) {
                // Reading and writing treat a bad kind differently: Type(9) stores 0, a base
                // class, while a stored 6 (0x6000 shifted down by 12) reads as the access
                // specifier, whose own code is 5.
                TDataRecord r;
                r.dwFlags = f;
                return int(r.Type());
            },
            DAT_ACCESSSPEC},
        {"data kind 15", 0xF000,
            [](ULONG32 f) {
                TDataRecord r;
                r.dwFlags = f;
                return int(r.Type());
            },
            DAT_ACCESSSPEC},
        // Data access: only 1 and 2 are not private.
        {"data access 0", 0x0,
            [](ULONG32 f) {
                // An untouched row counts as private, although the code that Private() writes is
                // 4.
                TDataRecordWithAccess r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PRIVATE},
        {"data access 3", 0x3,
            [](ULONG32 f) {
                // 3 has both the public and the protected bit on. The three bits are compared as
                // one number, so it matches neither 1 nor 2 and falls through to private.
                TDataRecordWithAccess r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PRIVATE},
        {"data access 4", 0x4,
            [](ULONG32 f) {
                TDataRecordWithAccess r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PRIVATE},
        {"data access 1", 0x1,
            [](ULONG32 f) {
                // The same stored 1 means private in a member row, as the member access cases
                // further down show.
                TDataRecordWithAccess r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PUBLIC},
        // Member access: only 2 and 4 are not private.
        {"member access 0", 0x0,
            [](ULONG32 f) {
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PRIVATE},
        {"member access 6", 0x6,
            [](ULONG32 f) {
                // 6 is protected (2) and public (4) together. Neither code matches alone, so the
                // getter falls back to private and does not pick one of the two.
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PRIVATE},
        {"member access 4", 0x4,
            [](ULONG32 f) {
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PUBLIC},
        {"member access 1", 0x1,
            [](ULONG32 f) {
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.Access());
            },
            ACCESS_PRIVATE},
        // Function type: one bit alone, anything else normal.
        {"fn type none", 0x0,
            [](ULONG32 f) {
                // No bit at all still gives a normal function, although Normal() itself writes
                // 0x8.
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.FnType());
            },
            FN_NORMAL},
        {"fn type virtual+static", 0x50,
            [](ULONG32 f) {
                // 0x50 is 0x10 for virtual plus 0x40 for static. With two bits on, neither is
                // preferred.
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.FnType());
            },
            FN_NORMAL},
        {"fn type normal+virtual", 0x18,
            [](ULONG32 f) {
                // 0x18 is 0x08 plus 0x10: the normal bit beside the virtual one also cancels
                // virtual.
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.FnType());
            },
            FN_NORMAL},
        // MFC member kinds 5 to 7: basic.
        {"mfc member 5", 0x50000,
            [](ULONG32 f) {
                // The highest code written by the setter cases is 4, the event kind, so 5 is the
                // first value past it. Here the reading fallback agrees with the setter, which
                // stores basic for a kind out of range.
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.MfcType());
            },
            MFCMEMBER_BASIC},
        {"mfc member 7", 0x70000,
            [](ULONG32 f) {
                TMemberRecord r;
                r.dwFlags = f;
                return int(r.MfcType());
            },
            MFCMEMBER_BASIC},
        // Conditional styles 7 to 15: none.
        {"cond 7", 0x7,
            [](ULONG32 f) {
                // Custom 2 is stored as 6, which makes 7 the first code past the known styles; 15
                // in the next case is the last one that four bits can hold.
                TIncludeFileRecord r;
                r.dwFlags = f;
                return int(r.Conditional());
            },
            COND_NONE},
        {"cond 15", 0xF,
            [](ULONG32 f) {
                TIncludeFileRecord r;
                r.dwFlags = f;
                return int(r.Conditional());
            },
            COND_NONE},
        // The class record swaps two pairs of codes.
        {"class lock code 2", 0x2,
            [](ULONG32 f) {
                // The getter has to translate the lock code: 2 is hold and 3 is exclusive. Code
                // that casts the stored bits straight to the enumeration would exchange the two.
                TClassRecord r;
                r.dwFlags = f;
                return int(r.Lock());
            },
            LOCK_HOLD},
        {"class lock code 3", 0x3,
            [](ULONG32 f) {
                TClassRecord r;
                r.dwFlags = f;
                return int(r.Lock());
            },
            LOCK_EXCLUSIVE},
        {"owl code 0", 0x0,
            [](ULONG32 f) {
                // The bit has an inverted meaning: clear reads as 1 and 0x20000 reads as 0. A
                // class row with zeroed flags therefore has response arguments switched on.
                TClassRecord r;
                r.dwFlags = f;
                return r.OwlResponseArgs();
            },
            1},
        {"owl code 1", 0x20000,
            [](ULONG32 f) {
                TClassRecord r;
                r.dwFlags = f;
                return r.OwlResponseArgs();
            },
            0},
        // Both delimiter bits: none wins.
        {"delims system+none", 0x30,
            [](ULONG32 f) {
                // 0x30 is the system bit 0x10 plus the no-delimiter bit 0x20. The setter for a
                // style writes just one of them, but System() and NoDelimiters() called in turn
                // can leave both.
                TIncludeFileRecord r;
                r.dwFlags = f;
                return int(r.IncDelimStyle());
            },
            DELIMSTYLE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(c.stored), c.expected);
    }
}

TEST(Records, ZeroedRowsAndTheTestsThatReadBits)
{
    // Kind code 0 is the base class, so a row that nobody has given a kind already passes for one.
    TDataRecordWithAccess data;
    EXPECT_TRUE(data.IsBaseClass());
    EXPECT_EQ(data.Access(), ACCESS_PRIVATE);
    EXPECT_TRUE(data.IsPrivate());

    TMemberRecord member;
    EXPECT_EQ(member.Access(), ACCESS_PRIVATE);
    // This differs from the data row above. Access() falls back to private, but IsPrivate() looks
    // for bit 0x1, which is clear, so the two disagree on a zeroed member row.
    EXPECT_FALSE(member.IsPrivate());
    EXPECT_EQ(member.FnType(), FN_NORMAL);
    // The same split applies to the function type: FnType() falls back to normal while IsNormal()
    // wants bit 0x8.
    EXPECT_FALSE(member.IsNormal());

    member.PureVirtual();
    EXPECT_TRUE(member.IsPureVirtual());
    // Pure virtual has its own bit, 0x20, and does not set 0x10. Code that wants either sort of
    // virtual function has to test both.
    EXPECT_FALSE(member.IsVirtual());

    // The access tests of a data row compare Access(); those of a member row
    // read one bit each.
    data.dwFlags = 4;
    // One raw value, two meanings: 4 is private in the data row and public in the member row.
    member.dwFlags = 4;
    EXPECT_TRUE(data.IsPrivate());
    EXPECT_TRUE(member.IsPublic());
    data.Public();
    member.Public();
    EXPECT_EQ(data.dwFlags, 1u);
    EXPECT_EQ(member.dwFlags, 4u);
}

TEST(Records, KindViewsSetTheirKindAndClear)
{
    // The kind comes from each view's constructor; no setter is called before the checks below.
    TBaseClassRecord base;
    TMemberDataRecord memberData;
    TIncludeFileRecord include;
    TParameterRecord parameter;
    TFriendRecord friendRow;
    TAccessSpecRecord access;
    EXPECT_TRUE(base.IsBaseClass());
    EXPECT_TRUE(memberData.IsMemberData());
    EXPECT_TRUE(include.IsIncludeFile());
    EXPECT_TRUE(parameter.IsParameter());
    EXPECT_TRUE(friendRow.IsFriend());
    EXPECT_TRUE(access.IsAccessSpec());

    // These give Clear() something to remove: an id, the static bit 0x8 and a text.
    memberData.cid = 3;
    memberData.Static(1);
    memberData.Name("int $x");
    memberData.Clear();
    EXPECT_EQ(memberData.cid, 0u);
    EXPECT_STREQ(memberData.szName, "");
    // Clear() drops the static bit but puts the view's own kind back, so the word ends as 0x1000
    // and not 0.
    EXPECT_EQ(memberData.dwFlags, 0x1000u);
    // _Clear() wipes the kind as well. The object is still a TMemberDataRecord in C++, yet its row
    // now reads as kind 0, a base class.
    memberData._Clear();
    EXPECT_TRUE(memberData.IsBaseClass());
}

// Reset over a row full of other bytes gives, byte for byte, the row that
// the kind's constructor and the three text setters give.
TEST(Records, ResetIsTheNewRowOfItsKindWithItsTexts)
{
    // Longer than the name and comment fields can hold, so the table also covers texts that are
    // cut.
    const std::string longText(700, 'x');
    struct Case {
        DATTYPE type;
        const char *name, *comment, *tag;
    };
    // The rows mix null, empty, fitting and overlong texts. The 20-character tag exceeds the 15
    // that the tag field keeps.
    const Case cases[] = {
        {DAT_PARAMETER, "int n = 0", "the count", "Dwin32"},
        {DAT_INCLUDEFILE, "wx/defs.h", nullptr, nullptr},
        {DAT_FRIEND, "class B", "", ""},
        {DAT_MEMBERDATA, longText.c_str(), longText.c_str(), "0123456789abcdefghij"},
        {DAT_BASECLASS, "", nullptr, "1text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The expected row is built on a new object in separate steps: kind first, then the three
        // texts.
        TDataRecord made;
        made.Type(c.type);
        made.Name(c.name);
        made.LineComment(c.comment);
        made.BuildTag(c.tag);

        TDataRecord reset;
        // The filler stands for whatever a reused row still contains. The cast to void* tells the
        // compiler that overwriting a class object bytewise is intended.
        std::memset(static_cast<void*>(&reset), 0x5A, sizeof reset);
        reset.Reset(c.type, c.name, c.comment, c.tag);
        // The comparison covers the whole row, so bytes behind a text's terminator count too. A
        // Reset() that copied "class B" and left the filler after it would fail here although the
        // strings are equal.
        EXPECT_EQ(std::memcmp(&made, &reset, sizeof made), 0);
        EXPECT_EQ(reset.Type(), c.type);
        EXPECT_EQ(reset.iid, 0u);
    }
}

TEST(Records, TextSettersKeepToTheirWidth)
{
    std::string longText(1000, 'y');
    TDataRecord d;
    d.Name(longText.c_str());
    d.LineComment(longText.c_str());
    d.BuildTag(longText.c_str());
    // 511 characters and the terminator: the text is cut to fit and still ends properly.
    EXPECT_EQ(std::string(d.szName), longText.substr(0, 511));
    EXPECT_EQ(std::string(d.szLineComment), longText.substr(0, 511));
    EXPECT_EQ(std::string(d.szBuildTag), longText.substr(0, 15));
    // A null text empties the field; it neither crashes nor keeps the old name.
    d.Name(nullptr);
    EXPECT_STREQ(d.szName, "");

    TMemberRecord m;
    m.Name(longText.c_str());
    m.ReturnType(longText.c_str());
    m.CallType(longText.c_str());
    m.BuildTag("2sym");
    // Member names are half as wide as data names, 255 characters against 511, so a long data name
    // does not always fit in a member row.
    EXPECT_EQ(std::string(m.szName), longText.substr(0, 255));
    EXPECT_EQ(std::string(m.szReturnType), longText.substr(0, 511));
    EXPECT_EQ(std::string(m.szCallType), longText.substr(0, 511));
    EXPECT_STREQ(m.szBuildTag, "2sym");
}

TEST(Records, RowsAreTheSameByTheirIds)
{
    // Equality looks at cid and iid and ignores the texts. Two rows with different contents but
    // the same ids are equal, so == cannot be used to detect a change.
    TDataRecord a, b;
    a.cid = b.cid = 4;
    a.iid = b.iid = 9;
    a.Name("x");
    EXPECT_TRUE(a == b);
    b.iid = 10;
    EXPECT_FALSE(a == b);

    TMemberRecord m, n;
    m.cid = n.cid = 1;
    m.Name("f");
    EXPECT_TRUE(m == n);
}

// ---------------------------------------------------------------------------
// Member functions

TEST(MemberRecord, SetDefaults)
{
    TMemberRecord m;
    // Everything starts dirty, so a flag or code id that SetDefaults() forgot to reset would show.
    m.dwFlags = 0xFFFFFFFFu;
    m.iidCode = 3;
    m.SetDefaults(5, 3, "Draw");
    EXPECT_EQ(m.cid, 5u);
    EXPECT_EQ(m.iid, 3u);
    EXPECT_STREQ(m.szName, "Draw");
    EXPECT_STREQ(m.szReturnType, "void");
    // Private 0x1, normal 0x8, declare 0x200 and define 0x400 add up to 0x609; all other bits,
    // const and inline among them, must be gone.
    EXPECT_EQ(m.dwFlags, 0x1u | 0x8u | 0x200u | 0x400u);
    EXPECT_EQ(m.iidCode, 0u);
    EXPECT_TRUE(m.IsPrivate());
    EXPECT_TRUE(m.IsNormal());
    EXPECT_EQ(m.Const() + m.Inline(), 0);
}

TEST(MemberRecord, NamesByCategory)
{
    // Constructors and destructors are stored as the marks "*" and "~", without the class name.
    // GetName() puts in the name it is given, so "~" becomes "~Widget" for class Widget.
    struct Case {
        const char* stored;
        FNCATEGORY category;
        const char* name;  // for class Widget
        // For operators the keyword and the surrounding blanks are dropped: "operator += " gives
        // "+=". The test for an operator is the prefix alone, so "operatorX" is one too and is
        // described as "X".
        const char* desc;
        // Lower case and without blanks, so "operator +" and "operator+" sort together.
        // Constructors and destructors sort under those words, not under the class name.
        const char* sort;
    } cases[] = {
        {"*", FNCAT_CONSTRUCTOR, "Widget", "Constructor", "constructor"},
        {"~", FNCAT_DESTRUCTOR, "~Widget", "Destructor", "destructor"},
        {"~ ", FNCAT_DESTRUCTOR, "~Widget", "Destructor", "destructor"},
        {"operator==", FNCAT_OPERATOR, "operator==", "==", "operator=="},
        {"operator +", FNCAT_OPERATOR, "operator +", "+", "operator+"},
        {"operator += ", FNCAT_OPERATOR, "operator += ", "+=", "operator+="},
        {"Draw", FNCAT_NORMAL, "Draw", "Draw", "draw"},
        {" Paint ", FNCAT_NORMAL, " Paint ", "Paint", "paint"},
        {"operatorX", FNCAT_OPERATOR, "operatorX", "X", "operatorx"},
        {"", FNCAT_NORMAL, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TMemberRecord m;
        m.Name(c.stored);
        EXPECT_EQ(m.Category(), c.category);
        EXPECT_STREQ(m.GetName("Widget"), c.name);
        EXPECT_STREQ(m.GetDesc(), c.desc);
        EXPECT_STREQ(m.GetSortName(), c.sort);
        // The four category tests exclude each other: exactly one may answer 1.
        EXPECT_EQ(m.CatIsConstructor() + m.CatIsDestructor() + m.CatIsOperator() + m.CatIsNormal(), 1);
    }
}

TEST(MemberRecord, ReturnTypes)
{
    // Flag 1 adds a blank after the type and flag 2 puts "afx_msg " in front, the latter when the
    // function has a message list. "void" with list 4 and flags 3 gives "afx_msg void "; with list
    // 0 it gives "void ". A prefix already in the text is not doubled, and an empty type gets no
    // trailing blank.
    struct Case {
        const char* type;
        ULONG32 messages;
        int flags;
        const char* result;
    } cases[] = {
        {"void", 4, 3, "afx_msg void "},
        {"afx_msg BOOL", 4, 3, "afx_msg BOOL "},
        {"void", 0, 3, "void "},
        {"void", 4, 2, "afx_msg void"},
        {"void", 4, 1, "void "},
        {"", 0, 1, ""},
        {"", 4, 2, "afx_msg "},
        {"int", 4, 0, "int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " flags " + std::to_string(c.flags));
        TMemberRecord m;
        m.ReturnType(c.type);
        m.iidMessageList = c.messages;
        EXPECT_STREQ(m.GetReturnType(c.flags), c.result);
    }
}

// ---------------------------------------------------------------------------
// Data items

TEST(IncludeFileRecord, DelimitedNames)
{
    // The caller picks the delimiters for local and for system names separately, so the style and
    // the characters are independent: a local name may come out in angle brackets. The
    // no-delimiter flag beats the system flag, and an unknown delimiter value such as 7 falls back
    // to quotes.
    struct Case {
        int system;
        int none;
        INCDELIM forLocal, forSystem;
        const char* result;
        INCDELIMSTYLE style;
    } cases[] = {
        {1, 0, INCDELIM_QUOTES, INCDELIM_ANGLE, "<stdio.h>", DELIMSTYLE_SYSTEM},
        {0, 0, INCDELIM_QUOTES, INCDELIM_ANGLE, "\"stdio.h\"", DELIMSTYLE_LOCAL},
        {0, 1, INCDELIM_QUOTES, INCDELIM_ANGLE, "stdio.h", DELIMSTYLE_NONE},
        {1, 1, INCDELIM_QUOTES, INCDELIM_ANGLE, "stdio.h", DELIMSTYLE_NONE},
        {0, 0, INCDELIM_ANGLE, INCDELIM_QUOTES, "<stdio.h>", DELIMSTYLE_LOCAL},
        {1, 0, INCDELIM_ANGLE, static_cast<INCDELIM>(7), "\"stdio.h\"", DELIMSTYLE_SYSTEM},
    };
    for (const Case& c : cases) {
        TIncludeFileRecord r;
        r.Name("stdio.h");
        r.System(c.system);
        r.NoDelimiters(c.none);
        EXPECT_STREQ(r.DelimitedName(c.forLocal, c.forSystem), c.result);
        EXPECT_EQ(r.IncDelimStyle(), c.style);
    }
}

TEST(MemberDataRecord, DeclarationParts)
{
    TMemberDataRecord r;
    // The "$" marks where the declared name starts. It is part of the stored text, and GetDecl()
    // takes it out again for display.
    r.Name("char $m_szName[32]");
    EXPECT_STREQ(r.GetDecl(), "char m_szName[32]");
    EXPECT_STREQ(r.GetName(), "m_szName");
    EXPECT_STREQ(r.GetSortName(), "m_szname");
    String type, name, rest;
    EXPECT_EQ(r.SplitDataDecl(type, name, rest), 1);
    // The type keeps its trailing blank, so the three parts joined give the declaration back:
    // "char " + "m_szName" + "[32]".
    EXPECT_STREQ(type, "char ");
    EXPECT_STREQ(name, "m_szName");
    EXPECT_STREQ(rest, "[32]");

    // Without the mark the name is still found in the declaration.
    r.Name("int count");
    EXPECT_STREQ(r.GetDecl(), "int count");
    EXPECT_STREQ(r.GetName(), "count");
}

TEST(TextRecord, FlagsAndClear)
{
    TTextRecord t;
    t.Structured(1);
    // Structured is bit 2 and binary is bit 1, so both together read 3 and clearing one must leave
    // the other.
    EXPECT_EQ(t.dwFlags, 2u);
    t.Binary(1);
    EXPECT_EQ(t.dwFlags, 3u);
    t.Structured(0);
    EXPECT_EQ(t.Structured(), 0);
    EXPECT_EQ(t.Binary(), 1);
    t.cid = 3;
    t.Clear();
    EXPECT_EQ(t.cid + t.iid + t.dwFlags + t.dwReserved, 0u);
}

// ---------------------------------------------------------------------------
// Record vectors

std::vector<std::string> Names(const TDataRecordVector& v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v.GetSize(); ++i)
        out.push_back(v[i].szName);
    return out;
}

TEST(RecordVectors, InsertPlacesAfterEqualNames)
{
    // Names are ordered without regard to case first, and case decides between the rest, capitals
    // in front: "BETA", "Beta", "beta".
    TDataRecordVector v;
    TDataRecord row;
    for (const char* name : {"Alpha", "Gamma", "Beta", "Beta", "beta", "BETA", "alpha"}) {
        row.Name(name);
        // iid doubles as the arrival number, so the two rows named "Beta" can be told apart as 3
        // and 4.
        ++row.iid;
        v.Insert(row);
    }
    EXPECT_EQ(Names(v), (std::vector<std::string>{"Alpha", "alpha", "BETA", "Beta", "Beta", "beta", "Gamma"}));
    EXPECT_EQ(v[3].iid, 3u);  // the first "Beta" stays in front of the second
    EXPECT_EQ(v[4].iid, 4u);
}

TEST(RecordVectors, HundredsOfRowsKeepTheNameOrder)
{
    // Names that collide without regard to case, inserted in random order:
    // the vector must agree with a stable sort in the suite's name order.
    std::mt19937 random(7);
    // The fixed seed makes each run use the same names. Seven stems with 40 numbers allow 280
    // different names, so 600 rows are bound to contain exact duplicates.
    std::vector<std::pair<std::string, ULONG32>> rows;
    const char* stems[] = {"item", "Item", "ITEM", "iTem", "value", "Value", "x"};
    for (ULONG32 i = 1; i <= 600; ++i)
        rows.push_back({std::string(stems[random() % 7]) + std::to_string(random() % 40), i});

    TMemberRecordVector members;
    TDataRecordVector data(4);
    for (auto& [name, id] : rows) {
        TMemberRecord m;
        m.Name(name.c_str());
        m.iid = id;
        members.Insert(m);
        TDataRecord d;
        d.Name(name.c_str());
        d.iid = id;
        data.Insert(d);
    }
    // A stable sort keeps equal names in order of arrival, which is what inserting after equal
    // names must produce.
    std::stable_sort(rows.begin(), rows.end(),
        [](const auto& a, const auto& b) { return SceCompareNames(a.first.c_str(), b.first.c_str()) < 0; });
    ASSERT_EQ(members.GetSize(), 600);
    ASSERT_EQ(data.GetSize(), 600);
    for (int i = 0; i < 600; ++i) {
        EXPECT_EQ(members[i].szName, rows[i].first);
        // The ids are the stricter check: equal names would hide two exchanged rows, their ids do
        // not.
        EXPECT_EQ(members[i].iid, rows[i].second);
        EXPECT_EQ(data[i].iid, rows[i].second);
    }
}

// The halving insertion for rows in name order puts every row where the
// scanning one does: names colliding without regard to case, runs that arrive
// already in order (appended) and rows that arrive out of it.
TEST(RecordVectors, InsertInOrderPlacesAsInsertDoes)
{
    std::mt19937 random(11);
    const char* stems[] = {"item", "Item", "ITEM", "value", "Value", "x"};
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back(std::string(stems[random() % 6]) + std::to_string(random() % 30));
    for (int i = 0; i < 200; ++i)
        names.push_back("run" + std::to_string(1000 + i));  // in order: each sorts last
    for (int i = 0; i < 100; ++i)
        names.push_back(std::string(stems[random() % 6]) + std::to_string(random() % 30));

    TMemberRecordVector scanned, halved;
    // Both vectors receive the same numbered row, so a different choice of place among equal names
    // shows up as different ids.
    ULONG32 id = 0;
    for (const std::string& name : names) {
        TMemberRecord m;
        m.Name(name.c_str());
        m.iid = ++id;
        scanned.Insert(m);
        // Halving the range works only on a vector that is already in order, so this precondition
        // is checked before each insertion.
        ASSERT_TRUE(halved.IsInNameOrder());
        halved.InsertInOrder(m);
    }
    ASSERT_EQ(halved.GetSize(), scanned.GetSize());
    for (int i = 0; i < scanned.GetSize(); ++i) {
        EXPECT_STREQ(halved[i].szName, scanned[i].szName) << i;
        EXPECT_EQ(halved[i].iid, scanned[i].iid) << i;
    }

    // Rows appended out of order are not in name order.
    TMemberRecordVector appended;
    // "B" behind "b" already breaks the order, since capitals come first; "a" breaks it without
    // regard to case as well.
    for (const char* name : {"b", "B", "a"}) {
        TMemberRecord m;
        m.Name(name);
        appended.Append(m);
    }
    EXPECT_FALSE(appended.IsInNameOrder());
    EXPECT_TRUE(TMemberRecordVector().IsInNameOrder());
}

TEST(RecordVectors, AppendKeepsArrivalAndTypedGettersView)
{
    TDataRecordVector v;
    TIncludeFileRecord include;
    include.Name("z.h");
    include.System(1);
    v.Append(include);
    TMemberDataRecord data;
    data.Name("int $b");
    v.Append(data);
    EXPECT_EQ(Names(v), (std::vector<std::string>{"z.h", "int $b"}));
    // The typed getters show the stored row through the view of its kind. The caller has to know
    // which kind sits at the index, here from the order of appending.
    EXPECT_TRUE(v.GetIncludeFileRecord(0).System());
    EXPECT_STREQ(v.GetMemberDataRecord(1).GetName(), "b");
    EXPECT_TRUE(v.GetDataRecord(1).IsMemberData());

    // A vector holds copies.
    include.Name("changed");
    EXPECT_STREQ(v[0].szName, "z.h");
}

TEST(RecordVectors, SortByDeclaredName)
{
    TDataRecordVector v;
    TMemberDataRecord row;
    // Sorting by the whole text would put "char* $Alpha[4]" first for its type. SortByName()
    // compares the names behind the marks, so types and array bounds have no influence.
    for (const char* decl : {"int $zeta", "char* $Alpha[4]", "long $beta", "int $alpha"}) {
        row.Name(decl);
        v.Append(row);
    }
    v.SortByName();
    std::vector<std::string> names;
    for (int i = 0; i < v.GetSize(); ++i)
        names.push_back(static_cast<const char*>(v.GetMemberDataRecord(i).GetName()));
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "alpha", "beta", "zeta"}));
}

}  // namespace
