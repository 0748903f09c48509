/*
 * Pins down the packed flag word, the name coding and the text fields of a TClassRecord. Most
 * tests walk a table of cases, write through a setter, then check both the raw member and what the
 * getters read back, so a change of the stored form fails even while setter and getter still agree
 * with each other. Some checks compare raw bytes, which makes the zeros after a text part of the
 * tested form. The last test alone needs a TSystem: it takes one from the fixture and gives it an
 * active alias before asking for a file name.
 */
#include "model/classrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/dbalias.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"

namespace {

// A new record has a flag word of 0, so every default has to be the value coded as 0. The response
// argument count is the odd one: its zero bits read as 1.
TEST(ClassRecord, ZeroedRecordReadsAsANewUnlockedClass)
{
    TClassRecord r;
    EXPECT_EQ(r.dwFlags, 0u);
    EXPECT_EQ(r.ClassType(), CLASSTYPE_CLASS);
    EXPECT_EQ(r.Lock(), LOCK_NONE);
    EXPECT_TRUE(r.IsNotLocked());
    EXPECT_EQ(r.Stage(), STAGE_NEW);
    EXPECT_EQ(r.HasArchive(), 0);
    EXPECT_EQ(r.Versioned(), 0);
    EXPECT_EQ(r.MfcType(), MFC_BASIC);
    // The four options read as 0 or 1, so a sum of 0 means that none of them is set.
    EXPECT_EQ(r.MfcUsesMessageMap() + r.MfcUsesStdAfx() + r.MfcClassWiz() + r.OwlUsesResponseTable(), 0);
    EXPECT_EQ(r.OwlResponseArgs(), 1);
    EXPECT_FALSE(r.IsTemplate());
    EXPECT_STREQ(r.szName, "");
    EXPECT_TRUE(r.szBuildTag.IsClear());
}

// Every field of the flag word through its setter: the stored word, and what
// the getters read back. Several codings are not the values themselves.
TEST(ClassRecord, FlagWordCodings)
{
    struct Case {
        const char* what;
        // Run twice per case: on a new record, and on one whose flag bits are nearly all set.
        std::function<void(TClassRecord&)> set;
        // The bits in place, not the field's value: stage test is 0x8, which under the mask 0x1C
        // is the value 2 starting at bit 2.
        ULONG32 stored;
        // For the response table this is 0xF1F000: its own bit 16 plus bits 12 to 15 and 20 to 23,
        // which turning it on clears.
        ULONG32 mask;  // the bits the setter owns
        std::function<bool(const TClassRecord&)> reads;
    } cases[] = {
        {"lock none", [](auto& r) { r.NotLocked(); }, 0x0, 0x3u,
            [](auto& r) { return r.IsNotLocked() && !r.IsLocked(); }},
        {"lock locked", [](auto& r) { r.Locked(); }, 0x1, 0x3u,
            [](auto& r) { return r.Lock() == LOCK_LOCKED && r.IsLocked() && !r.IsExclusive(); }},
        {"lock hold stores 2", [](auto& r) { r.Lock(LOCK_HOLD); }, 0x2, 0x3u,
            [](auto& r) { return r.Lock() == LOCK_HOLD && !r.IsLocked() && !r.IsNotLocked() && !r.IsExclusive(); }},
        {"lock exclusive stores 3", [](auto& r) { r.Exclusive(); }, 0x3, 0x3u,
            [](auto& r) { return r.Lock() == LOCK_EXCLUSIVE && r.IsExclusive() && !r.IsLocked(); }},
        {"lock out of range", [](auto& r) { r.Lock(static_cast<LOCKSTATE>(4)); }, 0x0, 0x3u,
            [](auto& r) { return r.IsNotLocked(); }},
        {"stage development", [](auto& r) { r.Development(); }, 0x4, 0x1Cu, [](auto& r) { return r.IsDevelopment(); }},
        {"stage test", [](auto& r) { r.Test(); }, 0x8, 0x1Cu, [](auto& r) { return r.IsTest(); }},
        {"stage production", [](auto& r) { r.Production(); }, 0xC, 0x1Cu, [](auto& r) { return r.IsProduction(); }},
        {"stage old", [](auto& r) { r.Old(); }, 0x10, 0x1Cu, [](auto& r) { return r.IsOld() && r.IsStage(STAGE_OLD); }},
        {"stage 7 reads new", [](auto& r) { r.Stage(static_cast<STAGE>(7)); }, 0x0, 0x1Cu,
            [](auto& r) { return r.IsNew(); }},
        {"archive", [](auto& r) { r.HasArchive(1); }, 0x20, 0x20u, [](auto& r) { return r.HasArchive() == 1; }},
        {"versioned", [](auto& r) { r.Versioned(1); }, 0x40, 0x40u, [](auto& r) { return r.Versioned() == 1; }},
        {"struct", [](auto& r) { r.ClassType(CLASSTYPE_STRUCT); }, 0x100, 0xF00u, [](auto& r) { return r.IsStruct(); }},
        {"union", [](auto& r) { r.ClassType(CLASSTYPE_UNION); }, 0x200, 0xF00u, [](auto& r) { return r.IsUnion(); }},
        {"function group", [](auto& r) { r.ClassType(CLASSTYPE_FNGROUP); }, 0x300, 0xF00u,
            [](auto& r) { return r.IsFunctionGroup(); }},
        {"class type 9 reads class", [](auto& r) { r.ClassType(static_cast<CLASSTYPE>(9)); }, 0x0, 0xF00u,
            [](auto& r) { return r.IsClass(); }},
        {"mfc dynamic", [](auto& r) { r.MfcType(MFC_DYNAMIC); }, 0x1000, 0x3000u,
            [](auto& r) { return r.MfcType() == MFC_DYNAMIC; }},
        {"mfc serial", [](auto& r) { r.MfcType(MFC_SERIAL); }, 0x3000, 0x3000u,
            [](auto& r) { return r.MfcType() == MFC_SERIAL; }},
        {"message map", [](auto& r) { r.MfcUsesMessageMap(1); }, 0x4000, 0x4000u,
            [](auto& r) { return r.MfcUsesMessageMap() == 1; }},
        {"stdafx", [](auto& r) { r.MfcUsesStdAfx(1); }, 0x8000, 0x8000u,
            [](auto& r) { return r.MfcUsesStdAfx() == 1; }},
        {"response table", [](auto& r) { r.OwlUsesResponseTable(1); }, 0x10000, 0xF1F000u,
            [](auto& r) { return r.OwlUsesResponseTable() == 1 && r.OwlResponseArgs() == 1; }},
        {"owl args 0 stores 1", [](auto& r) { r.OwlResponseArgs(0); }, 0x20000, 0x60000u,
            [](auto& r) { return r.OwlResponseArgs() == 0; }},
        {"owl args 1 stores 0", [](auto& r) { r.OwlResponseArgs(1); }, 0x0, 0x60000u,
            [](auto& r) { return r.OwlResponseArgs() == 1; }},
        {"owl args 2", [](auto& r) { r.OwlResponseArgs(2); }, 0x40000, 0x60000u,
            [](auto& r) { return r.OwlResponseArgs() == 2; }},
        {"owl args 3", [](auto& r) { r.OwlResponseArgs(3); }, 0x60000, 0x60000u,
            [](auto& r) { return r.OwlResponseArgs() == 3; }},
        {"owl args 4 reads 1", [](auto& r) { r.OwlResponseArgs(4); }, 0x0, 0x60000u,
            [](auto& r) { return r.OwlResponseArgs() == 1; }},
        {"classwizard", [](auto& r) { r.MfcClassWiz(1); }, 0x100000, 0x100000u,
            [](auto& r) { return r.MfcClassWiz() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TClassRecord r;
        c.set(r);
        // Compares the whole word, so a setter that also sets a bit of another field fails here.
        EXPECT_EQ(r.dwFlags, c.stored);
        EXPECT_TRUE(c.reads(r));

        // A setter changes its own bits only, and replaces what they held.
        // (The response table is left clear: setting it clears the MFC bits.)
        const ULONG32 others = 0xFFFFFFFFu & ~0x10000u;
        TClassRecord full;
        // Bit 16 has to start clear for the MFC cases too: turning an MFC option on drops the
        // response table, which would show as a change outside that setter's mask.
        full.dwFlags = others;
        c.set(full);
        // Shows that the old bits are cleared first: stage test must turn 0x1C into 0x8, where a
        // plain OR would leave 0x1C.
        EXPECT_EQ(full.dwFlags & c.mask, c.stored);
        // For stage test both sides are 0xFFFEFFE3: everything but bit 16, which started clear,
        // and the three stage bits.
        EXPECT_EQ(full.dwFlags & ~c.mask, others & ~c.mask);
    }
}

// Each second value lacks a bit that the first one had, so a setter that only adds bits is caught:
// lock 3 followed by 2 would stay 3.
TEST(ClassRecord, EnumeratedSettersReplaceTheirField)
{
    TClassRecord r;
    r.Exclusive();
    r.Lock(LOCK_HOLD);
    EXPECT_EQ(r.dwFlags, 0x2u);
    r.Old();
    r.Stage(STAGE_TEST);
    // The lock bits must live through both stage changes. Without clearing, old (0x10) and test
    // (0x8) would add up to 0x18.
    EXPECT_EQ(r.dwFlags, 0x2u | 0x8u);
    r.OwlResponseArgs(3);
    r.OwlResponseArgs(0);
    // No arguments is stored as 1 in the two bits from bit 17, because a stored 0 already means
    // one argument.
    EXPECT_EQ(r.dwFlags & 0x60000u, 0x20000u);
}

// Turning on one side drops the other, but the response argument count belongs to neither rule and
// stays through every switch.
TEST(ClassRecord, MfcAndOwlExcludeEachOther)
{
    TClassRecord r;
    r.OwlUsesResponseTable(1);
    r.OwlResponseArgs(3);
    // Clears bit 16 only; the count in 0x60000 is kept, as the next checks show.
    r.MfcUsesStdAfx(1);
    EXPECT_EQ(r.OwlUsesResponseTable(), 0);
    EXPECT_EQ(r.OwlResponseArgs(), 3);
    EXPECT_EQ(r.MfcUsesStdAfx(), 1);

    // The response table clears the MFC kind, options and bits 20-23, and
    // keeps the argument count.
    r.MfcType(MFC_SERIAL);
    r.MfcUsesMessageMap(1);
    r.MfcClassWiz(1);
    // Bits 21 to 23 are set by hand, as none of the setters called here writes them, to show that
    // the table clears them along with the MFC bits.
    r.dwFlags |= 0x00E00000u;
    r.OwlUsesResponseTable(1);
    // The mask leaves out bits 16 to 19, so neither the table's own bit nor the argument count can
    // disturb the check.
    EXPECT_EQ(r.dwFlags & 0x00F0F000u, 0u);
    EXPECT_EQ(r.OwlUsesResponseTable(), 1);
    EXPECT_EQ(r.OwlResponseArgs(), 3);

    // Basic and cleared MFC options leave the table alone; the others drop it.
    r.MfcType(MFC_BASIC);
    r.MfcUsesStdAfx(0);
    r.MfcUsesMessageMap(0);
    r.MfcClassWiz(0);
    EXPECT_EQ(r.OwlUsesResponseTable(), 1);
    // The plus turns each lambda into a plain function pointer. Every lambda has a type of its
    // own, and the braced list needs one common type to loop over.
    for (auto set : {+[](TClassRecord& x) { x.MfcType(MFC_DYNCREATE); },
             +[](TClassRecord& x) { x.MfcUsesMessageMap(1); }, +[](TClassRecord& x) { x.MfcClassWiz(1); }}) {
        // A new record per setter, since the first one would already have dropped the table for
        // the rest.
        TClassRecord owl;
        owl.OwlUsesResponseTable(1);
        set(owl);
        EXPECT_EQ(owl.OwlUsesResponseTable(), 0);
    }
    r.OwlUsesResponseTable(0);
    EXPECT_EQ(r.dwFlags, 0x60000u);  // only the argument count is left
}

// The last "::" is stored as '%', so one character splits namespace from class name, while earlier
// "::" stay as typed. A typed '%' is dropped to keep that mark unique: "N::%C" becomes "N%C". A
// leading "::" gives no namespace and no mark, a single ':' is ordinary text, and null counts as
// empty.
TEST(ClassRecord, QualifiedNamesAndTheirStoredForm)
{
    struct Case {
        const char* typed;
        const char* stored;
        const char* qualified;
        const char* space;
        const char* name;
    } cases[] = {
        {"Outer::Inner::Widget", "Outer::Inner%Widget", "Outer::Inner::Widget", "Outer::Inner", "Widget"},
        {"Widget", "Widget", "Widget", "", "Widget"},
        {"A%B", "AB", "AB", "", "AB"},
        {"N::%C", "N%C", "N::C", "N", "C"},
        {"::Global", "Global", "Global", "", "Global"},
        {"A:B", "A:B", "A:B", "", "A:B"},
        {"", "", "", "", ""},
        {nullptr, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(null)");
        TClassRecord r;
        // Over a longer name with a namespace: nothing of it is left, and
        // the field is zero after the text (rows are compared as bytes).
        r.QualifiedName((std::string(100, 'o') + "::" + std::string(100, 'x')).c_str());
        r.QualifiedName(c.typed);
        EXPECT_STREQ(r.szName, c.stored);
        char expected[sizeof r.szName] = {};
        std::strncpy(expected, c.stored, sizeof expected - 1);
        // The string check above stops at the first zero; this one covers the whole field and
        // would find a rest of the 201 characters stored before.
        EXPECT_EQ(std::memcmp(r.szName, expected, sizeof expected), 0);
        EXPECT_STREQ(r.QualifiedName(), c.qualified);
        EXPECT_STREQ(r.Namespace(), c.space);
        EXPECT_STREQ(r.ClassName(), c.name);
    }
}

// ClassName and Namespace each replace their own part of szName and keep the other, while
// QualifiedName replaces both. A '?' in the class name is filled in with the class id.
TEST(ClassRecord, ClassAndNamespacePartsAreSetApart)
{
    TClassRecord r;
    // The id has to be there before the name is set, because the '?' is replaced when the name is
    // stored, not when it is read.
    r.cid = 7;
    r.ClassName("Item?");
    EXPECT_STREQ(r.szName, "Item7");
    // Every '?' is replaced, not just the first.
    r.ClassName("A?B?");
    EXPECT_STREQ(r.szName, "A7B7");
    // With an id of 0 there is no number to fill in, so the '?' stays in the stored name.
    r.cid = 0;
    r.ClassName("Item?");
    EXPECT_STREQ(r.szName, "Item?");

    r.QualifiedName("N::C");
    // An empty namespace takes the '%' away with it, leaving a bare class name that can be given a
    // namespace again.
    r.Namespace("");
    EXPECT_STREQ(r.szName, "C");
    r.Namespace("M");
    EXPECT_STREQ(r.szName, "M%C");
    r.ClassName("D");
    EXPECT_STREQ(r.szName, "M%D");
    r.cid = 12;
    r.QualifiedName("X::Part?");
    EXPECT_STREQ(r.szName, "X%Part12");
    // No namespace in the text means none in the record: the "X" from the call before must not
    // survive.
    r.QualifiedName("Part?");
    EXPECT_STREQ(r.szName, "Part12");
}

TEST(ClassRecord, NamesAreCutAtTheirFieldWidth)
{
    TClassRecord r;
    std::string space(160, 'n'), name(160, 'c');
    r.QualifiedName((space + "::" + name).c_str());
    // 160 + 1 + 160 = 321 characters, of which the field keeps 255. The cut falls in the class
    // name, which is left with 255 - 161 = 94, and the namespace stays whole.
    std::string stored = space + "%" + name;
    EXPECT_EQ(std::string(r.szName), stored.substr(0, 255));
    EXPECT_EQ(std::string(r.ClassName()), name.substr(0, 94));
    EXPECT_EQ(std::string(r.Namespace()), space);

    r.QualifiedName(std::string(300, 'w').c_str());
    EXPECT_EQ(std::string(r.szName), std::string(255, 'w'));
}

TEST(ClassRecord, TextSettersKeepToTheirWidth)
{
    struct Field {
        const char* what;
        void (TClassRecord::*set)(const char*);
        const char* (*get)(const TClassRecord&);
        // The longest text the field keeps, not counting the ending zero.
        std::size_t most;
    } fields[] = {
        {"build tag", &TClassRecord::BuildTag,
            [](const TClassRecord& r) { return static_cast<const char*>(r.szBuildTag); }, 15},
        {"modifier", &TClassRecord::Modifier, [](const TClassRecord& r) { return r.szModifier; }, 63},
        {"source", &TClassRecord::PrimaryFile, [](const TClassRecord& r) { return r.szSourceFile; }, 127},
        {"header", &TClassRecord::HeaderFile, [](const TClassRecord& r) { return r.szHeaderFile; }, 127},
        {"creator", &TClassRecord::Creator, [](const TClassRecord& r) { return r.szCreator; }, 39},
        {"owner", &TClassRecord::Owner, [](const TClassRecord& r) { return r.szOwner; }, 39},
        {"lock owner", &TClassRecord::LockOwner, [](const TClassRecord& r) { return r.szLockOwner; }, 39},
    };
    // Longer than the widest field in the table (127), so each setter has to cut.
    std::string longText(200, 'x');
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        TClassRecord r;
        (r.*f.set)(longText.c_str());
        EXPECT_EQ(std::string(f.get(r)), longText.substr(0, f.most));
        (r.*f.set)(nullptr);
        // Null empties the field instead of leaving the old text in place.
        EXPECT_STREQ(f.get(r), "");
        (r.*f.set)("abc");
        EXPECT_STREQ(f.get(r), "abc");
    }
}

// The list is split at ';', blanks around a keyword are trimmed, empty and repeated keywords
// dropped, and the rest sorted.
TEST(ClassRecord, KeywordsAreStoredNormalised)
{
    TClassRecord r;
    r.Keywords("  net ; gui;;io;gui ");
    EXPECT_STREQ(r.szKeywords, "gui;io;net");
    r.Keywords(nullptr);
    EXPECT_STREQ(r.szKeywords, "");
}

// A list longer than the field keeps the keywords of its normal form, in
// order, up to the last one that fits whole: cutting inside a keyword would
// leave a piece the user never gave, out of order or equal to a keyword
// before it, which the next normalisation (the next import) changes.
TEST(ClassRecord, AListLongerThanTheFieldKeepsTheWholeKeywordsThatFit)
{
    auto join = [](const std::vector<std::string>& words) {
        std::string text;
        for (const std::string& word : words)
            text += (text.empty() ? "" : ";") + word;
        return text;
    };
    std::vector<std::string> numbered;  // "kw000;kw001;...": about 200 characters
    // Adding 1000 and cutting the first digit gives three digits with leading zeros (7 becomes
    // "007"), so the order of the texts is the order of the numbers.
    for (int i = 0; i < 34; ++i)
        numbered.push_back("kw" + std::to_string(1000 + i).substr(1));
    // A cut at 127 characters would end in "beta" from "betamax": the same
    // keyword twice. (22 * 5 + 8 = 118 characters before the first "beta".)
    std::vector<std::string> twice;
    for (int i = 0; i < 22; ++i)
        twice.push_back("a" + std::to_string(1000 + i).substr(1));
    // "beta" ends at character 122. With its separator "betamax" would reach 130, past the 127
    // that fit, so the expected list stops after 24 keywords.
    twice.insert(twice.end(), {"az12345", "beta", "betamax", "zeta"});
    struct Case {
        const char* what;
        std::string given;
        // For the numbered list, 21 keywords of 5 characters and 20 separators make 125; one more
        // would need 131.
        std::string stored;
    } cases[] = {
        {"numbered", join(numbered), join({numbered.begin(), numbered.begin() + 21})},
        {"a cut would repeat a keyword", join(twice), join({twice.begin(), twice.begin() + 24})},
        {"given unsorted and twice", "zeta;" + join(numbered) + ";kw003",
            join({numbered.begin(), numbered.begin() + 21})},
        {"one keyword too long", std::string(128, 'x') + ";y", ""},
        {"one keyword fills the field", std::string(127, 'x') + ";y", std::string(127, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards the table itself: a text that fits would not test the cut. The shortest one given
        // is 129 characters.
        ASSERT_GT(c.given.size(), 127u);
        TClassRecord r;
        r.Keywords(c.given.c_str());
        // Storing stops at the first keyword that does not fit: after 128 times 'x' even the short
        // "y" is not taken, and the field stays empty.
        EXPECT_EQ(std::string(r.szKeywords), c.stored);
        EXPECT_LE(std::strlen(r.szKeywords), 127u);
        // Normal already: storing it again changes nothing.
        TClassRecord again;
        again.Keywords(r.szKeywords);
        EXPECT_STREQ(again.szKeywords, r.szKeywords);
    }
}

TEST(ClassRecord, SetDefaults)
{
    TClassRecord r;
    // Starts from a used record, so the checks below show that SetDefaults resets the fields
    // instead of relying on a cleared one.
    r.dwFlags = 0xFFFFFFFFu;
    r.iidBaseList = 9;
    // Without a name the record is called "Class" plus its id, and the one user given becomes both
    // creator and owner.
    r.SetDefaults(26, nullptr, "ann");
    EXPECT_EQ(r.cid, 26u);
    EXPECT_STREQ(r.szName, "Class26");
    EXPECT_STREQ(r.szCreator, "ann");
    EXPECT_STREQ(r.szOwner, "ann");
    EXPECT_NE(r.tsCreateTime, 0);
    EXPECT_EQ(r.tsCreateTime, r.tsModifyTime);
    EXPECT_TRUE(r.IsNotLocked());
    EXPECT_TRUE(r.IsNew());
    EXPECT_EQ(r.HasArchive() + r.Versioned(), 0);
    EXPECT_EQ(r.iidBaseList, 0u);
    EXPECT_EQ(r.iidNextMember, 1u);
    EXPECT_EQ(r.iidNextData, 1u);
    EXPECT_EQ(r.iidNextText, 1u);

    // An id of 0 with no name gives an empty name, not "Class0", and a null user wipes the "ann"
    // of the call before.
    r.SetDefaults(0, nullptr, nullptr);
    EXPECT_STREQ(r.szName, "");
    EXPECT_STREQ(r.szCreator, "");
    // A given name goes through the same coding as QualifiedName, with the new id already in place
    // for the '?'.
    r.SetDefaults(5, "Lib::Part?", "bo");
    EXPECT_STREQ(r.szName, "Lib%Part5");
}

// memcmp takes in any padding as well, so copying and clearing have to cover the whole object and
// not just its named members.
TEST(ClassRecord, CopyCarriesEveryField)
{
    TClassRecord a;
    a.SetDefaults(3, "N::C", "u");
    a.BuildTag("1tag");
    a.iidSampleCode = 17;
    a.Exclusive();
    TClassRecord b;
    b = a;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    TClassRecord c(a);
    EXPECT_EQ(std::memcmp(&a, &c, sizeof a), 0);
    // A cleared record must be the same, byte for byte, as a newly made one.
    c.Clear();
    TClassRecord zero;
    EXPECT_EQ(std::memcmp(&c, &zero, sizeof c), 0);
}

// The key is the C++ keyword of the type. A function group has none, so its key is empty and only
// the title names it.
TEST(ClassRecord, TypeKeys)
{
    struct Case {
        CLASSTYPE type;
        const char* key;
        const char* title;
    } cases[] = {
        {CLASSTYPE_CLASS, "class", "Class"},
        {CLASSTYPE_STRUCT, "struct", "Struct"},
        {CLASSTYPE_UNION, "union", "Union"},
        {CLASSTYPE_FNGROUP, "", "Function Group"},
    };
    for (const Case& c : cases) {
        TClassRecord r;
        r.ClassType(c.type);
        EXPECT_STREQ(r.ClassTypeKey(), c.key);
        EXPECT_STREQ(r.ClassTypeKeyTitle(), c.title);
    }
    TClassRecord t;
    // A record counts as a template once it has a parameter list id other than 0; no flag bit is
    // involved.
    t.iidTemplateParmList = 4;
    EXPECT_TRUE(t.IsTemplate());
}

TEST(ClassRecord, DxArchiveNamesLieInTheSharedWorkFolder)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TSystem& system = sys.System();

    TClassRecord r;
    r.cid = 26;
    // A marker value: the failing call below must leave the caller's path as it was.
    TPathname out("/untouched");
    EXPECT_EQ(r.GetDxFilename(&system, &out), 0);
    EXPECT_EQ(system.Status(), ESP_NO_ACTIVE_DATABASE);
    EXPECT_STREQ(out.Path(), "/untouched");
    // Dropped here so that the last check of the test sees only errors from the calls that should
    // succeed.
    system.ClearError();

    TDbAlias alias;
    // The alias must be saved in the user profile and then named there as the active one; both
    // come before the next GetDxFilename.
    alias.strName = "work";
    alias.strDatabaseDir = sys.At("db").c_str();
    // A relative folder, which is taken below the database folder: the files are expected in
    // db/shared.
    alias.strVcsDir = "shared";
    TProfile* user = system.GetUserProfile(0);
    ASSERT_TRUE(alias.Save(user));
    ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, "work"));

    struct Case {
        // Written in lower case hex with at least four digits: 26 is 1a and becomes "001a", while
        // 0x12345 keeps all five.
        ULONG32 cid;
        const char* file;
    } cases[] = {{26, "_001a.dx"}, {0x12345, "_12345.dx"}, {0, "_0000.dx"}, {0xffffffffu, "_ffffffff.dx"}};
    for (const Case& c : cases) {
        r.cid = c.cid;
        ASSERT_EQ(r.GetDxFilename(&system, &out), 1);
        EXPECT_EQ(std::string(out.Path()), sys.At("db/shared/") + c.file);
    }
    EXPECT_FALSE(system.Error());
}

}  // namespace
