// The C++ generator's options: every item with its id, default, stored form
// and what a missing item loads as; the order of reading and writing; the
// standard include's "*none"; the line-drawing characters; and the names of a
// class's generated files.
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/cppoptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "model/classrecord.h"
#include "support/kernel/profile_fixture.h"

namespace {

// Renders a switch array as one digit per position in index order, so "00100010" means that
// switches 2 and 6 are on. A nonzero value counts as 1. The caller must pass an array of CMT_COUNT
// elements, since the length isn't checked.
std::string Flags(const LONG32* flags)
{
    std::string s;
    for (int i = 0; i < CMT_COUNT; ++i)
        s += flags[i] ? '1' : '0';
    return s;
}

// One item of the table: its id, its key in the INI section "C++ Options",
// the field as text, the field's default, what the field holds after a load
// from a profile without the item, and a stored value with the field it
// loads as.
struct Item {
    // The full id is section * 500 + key. HeaderExt, for instance, is 4 * 500 + 20 = 2020, and the
    // tests get the key 20 back with id % 500.
    int id;
    const char* key;
    std::function<std::string(const TCppOptions&)> field;
    std::string def;
    std::string absent;
    // Has to load as something other than the default, because the round-trip test asserts that
    // difference before it saves.
    const char* stored;
    std::string loaded;
};

// The lambda's parameter is named o, so the expression given to either macro must use that name. A
// comma in the expression has to stand inside parentheses, as in std::string(o.LineDrawingChars,
// 14), where the explicit length also avoids relying on a closing null.
#define FIELD(expr) [](const TCppOptions& o) { return std::string(expr); }
#define NUMBER(expr) [](const TCppOptions& o) { return std::to_string(expr); }

// The items in the order in which `Load` reads them. A text missing from the
// profile reads as empty, not as its default; every other kind keeps it.
const std::vector<Item> kItems = {
    {2020, "HeaderExt", FIELD(o.HeaderExt), ".h", "", ".hpp", ".hpp"},
    {2021, "SourceExt", FIELD(o.SourceExt), ".cpp", "", ".cxxxx", ".cxx"},
    {2018, "DefaultCallType", FIELD(o.DefaultCallType), "", "", "__cdecl", "__cdecl"},
    {2064, "SaveSettings", NUMBER(o.saveSettings), "1", "1", "No", "0"},
    {2030, "LegalTemplate", FIELD(o.LegalTemplate), "Standard Legal", "", "Short Legal", "Short Legal"},
    {2165, "Namespace", FIELD(o.Namespace), "", "", "acme::geo", "acme::geo"},
    {2035, "StdInclude", FIELD(o.StdInclude), "", "", "stdinc.h", "stdinc.h"},
    {2036, "StdIncludeStyle", NUMBER(o.StdIncludeStyle), "1", "1", "Borland", "3"},
    {2037, "StdIncludeSystemDelims", NUMBER(o.StdIncludeSystemDelims), "1", "1", "No", "0"},
    {2015, "ClassHeaderStyle", NUMBER(o.ClassHeaderStyle), "1", "1", "Custom 2", "6"},
    {2017, "ClassHeaderPathFormat", NUMBER(o.ClassHeaderPathFormat), "2", "2", "Full path", "1"},
    {2016, "ClassHeaderSystemDelims", NUMBER(o.ClassHeaderSystemDelims), "0", "0", "Yes", "1"},
    {2014, "CreateOutputDir", NUMBER(o.CreateOutputDir), "2", "2", "Yes", "1"},
    {2033, "OverwriteExisting", NUMBER(o.OverwriteModified), "2", "2", "No", "0"},
    {2025, "GenHeader", NUMBER(o.GenHeader), "1", "1", "No", "0"},
    {2026, "GenSource", NUMBER(o.GenSource), "1", "1", "No", "0"},
    {2027, "GenFracture", NUMBER(o.GenFracture), "0", "0", "Yes", "1"},
    {2024, "FractureDir", FIELD(o.FractureDir), "", "", "frac", "frac"},
    {2038, "SystemDelims", NUMBER(o.SystemDelims), "1", "1", "Quotes", "0"},
    {2032, "NormalDelims", NUMBER(o.NormalDelims), "0", "0", "Angle brackets", "1"},
    {2028, "HeaderComments", FIELD(Flags(o.HeaderComments)), "10111111", "10111111", "Line comments,Blank lines",
        "00100010"},
    {2034, "SourceComments", FIELD(Flags(o.SourceComments)), "01111111", "01111111", "None", "00000000"},
    {2023, "FractureComments", FIELD(Flags(o.FractureComments)), "00000000", "00000000",
        "Class description,Box section comments", "10000001"},
    {2040, "TabSize", NUMBER(o.TabSize), "8", "8", "4", "4"},
    {2029, "IndentSize", NUMBER(o.IndentSize), "4", "4", "2", "2"},
    {2039, "UseTabs", NUMBER(o.UseTabs), "1", "1", "No", "0"},
    {2031, "LineCommentColumn", NUMBER(o.LineCommentColumn), "40", "40", "48", "48"},
    {2022, "DividerWidth", NUMBER(o.DividerWidth), "78", "78", "0x48", "72"},
    {2019, "DefaultIncludeStyle", NUMBER(o.DefaultIncludeStyle), "2", "2", "Microsoft", "4"},
    {2102, "DefineClassSymbols", NUMBER(o.DefineClassSymbols), "0", "0", "Yes", "1"},
    {2109, "ModifiedOnly", NUMBER(o.ModifiedOnly), "1", "1", "No", "0"},
    {2115, "InheritedTypedef", NUMBER(o.InheritedTypedef), "0", "0", "Yes", "1"},
    {2116, "ClassDefMacro", NUMBER(o.ClassDefMacro), "0", "0", "Yes", "1"},
    {2118, "UseLineDrawingChars", NUMBER(o.UseLineDrawingChars), "0", "0", "Yes", "1"},
    {2169, "VoidParmList", NUMBER(o.VoidParmList), "0", "0", "Yes", "1"},
    {2134, "MarkReadOnly", NUMBER(o.MarkReadOnly), "0", "0", "Yes", "1"},
    {2114, "DefaultClassModifier", FIELD(o.DefaultClassModifier), "", "", "GEO_API", "GEO_API"},
    {2117, "LineDrawingChars", FIELD(std::string(o.LineDrawingChars, 14)), std::string(14, '*'), std::string(14, '*'),
        "=##==-!##==-!!", "=##==-!##==-!!"},
    {2147, "GenMemCheck", NUMBER(o.GenMemCheck), "0", "0", "Yes", "1"},
    {2148, "MemCheckTemplate", FIELD(o.MemCheckTemplate), "Zorvane MemCheck", "", "My MemCheck", "My MemCheck"},
    {2160, "OutOfLineInlines", NUMBER(o.OutOfLineInlines), "0", "0", "Yes", "1"},
    {2163, "CStyleComments", NUMBER(o.CStyleComments), "0", "0", "Yes", "1"},
    {2166, "UnixFormat", NUMBER(o.UnixFormat), "0", "0", "Yes", "1"},
    {2167, "LowerCaseFileNames", NUMBER(o.LowerCaseFileNames), "0", "0", "Yes", "1"},
    {2168, "LowerCaseIncludes", NUMBER(o.LowerCaseIncludes), "0", "0", "Yes", "1"},
    {2196, "UseNamespaceMacro", NUMBER(o.UseNamespaceMacro), "1", "1", "No", "0"},
};

// Every field as "key=value" lines; `replaced` and `value` put another value
// in place of one item's.
std::string Dump(const TCppOptions& o, const Item* replaced = nullptr, const std::string& value = "")
{
    std::ostringstream s;
    // The match is by address, so `replaced` must point at an element of kItems itself. A copy of
    // an item would match nothing, and `value` would be silently ignored.
    for (const Item& item : kItems)
        s << item.key << '=' << (&item == replaced ? value : item.field(o)) << '\n';
    return s.str();
}

// GoogleTest builds a new object of this class for each test, so a test starts with its own fx and
// its own profile pointer.
class CppOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs
        // with `profile` still null.
        ASSERT_TRUE(fx.Ready()) << fx.Why();
        profile = &fx.Profile();
    }
    // Replaces the whole profile text with one section holding one item. Tests call it in loops
    // and count on the item of the previous round being gone.
    void WriteItem(const char* key, const std::string& value)
    {
        fx.Write(std::string("[C++ Options]\n") + key + "=" + value + "\n");
    }

    TProfileFixture fx{"zrvn-cppoptions"};
    TProfile* profile = nullptr;
};

TEST_F(CppOptionsTest, EveryItemHasItsIdDefaultAndLoadRule)
{
    TCppOptions defaults;
    EXPECT_EQ(defaults.section, 4);
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.key);
        // Takes the id apart and has the object rebuild it: 2165 % 500 is 165, and section 4 turns
        // that into 2165 again.
        EXPECT_EQ(defaults.MakePI(item.id % 500), item.id);
        EXPECT_EQ(item.field(defaults), item.def);
    }

    // Nothing stored: texts read as empty, everything else keeps its default.
    TCppOptions empty;
    // Missing items aren't an error; a load from a profile with nothing in it still answers 1.
    ASSERT_EQ(empty.Load(profile), 1);
    for (const Item& item : kItems)
        EXPECT_EQ(item.field(empty), item.absent) << item.key;

    // Each item stored alone, under its own key, sets its own field only.
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.key);
        WriteItem(item.key, item.stored);
        // A new object per item, so a value loaded in an earlier round can't hide a field that
        // this round fails to set.
        TCppOptions loaded;
        ASSERT_EQ(loaded.Load(profile), 1);
        EXPECT_EQ(item.field(loaded), item.loaded);
        // The expected text is the empty load with this item's line exchanged. A load that also
        // changed a neighbouring field, or read a key under the wrong name, would therefore show
        // up here.
        EXPECT_EQ(Dump(loaded), Dump(empty, &item, item.loaded));
    }
}

// Relies on the fixture recording the keys that the profile is asked for, in order. The load is
// compared with the whole table and the save with the table less one key, so reordering the items
// in either method breaks this test.
TEST_F(CppOptionsTest, ItemsAreReadInTableOrderAndWrittenWithoutTheLineDrawingChars)
{
    TCppOptions options;
    ASSERT_EQ(options.Load(profile), 1);
    std::vector<int> read;
    for (const Item& item : kItems)
        read.push_back(item.id % 500);
    EXPECT_EQ(fx.Keys(), read);

    // The keys recorded by the load have to go first, or they would stand in front of those of the
    // save.
    fx.ClearKeys();
    ASSERT_EQ(options.Save(profile), 1);
    std::vector<int> written;
    for (int key : read)
        if (key != TCppOptions::KeyLineDrawingChars)
            written.push_back(key);
    EXPECT_EQ(fx.Keys(), written);
    // The leading line end matters: without it the search would also hit the tail of
    // "UseLineDrawingChars=", which is written.
    EXPECT_EQ(fx.Read().find("\nLineDrawingChars="), std::string::npos);
}

// Moves all the fields away from their defaults before saving. A field that Save or Load skipped
// would come back as its default or as empty, and the two dumps would differ.
TEST_F(CppOptionsTest, SaveThenLoadGivesTheSameFields)
{
    std::string all = "[C++ Options]\n";
    for (const Item& item : kItems)
        all += std::string(item.key) + "=" + item.stored + "\n";
    fx.Write(all);
    TCppOptions changed;
    ASSERT_EQ(changed.Load(profile), 1);
    // Guards the table itself: an item whose stored value equals its default would pass the round
    // trip even if it were never saved.
    for (const Item& item : kItems)
        ASSERT_NE(item.field(changed), item.def) << item.key;
    // The line-drawing characters are never written: a copy keeps them only
    // through its own profile.
    std::memcpy(changed.LineDrawingChars, TCppOptions().LineDrawingChars, TCppOptions::LineDrawingCharCount);

    // Clears the items written above, so that the second load can find only what Save put there.
    fx.Write("");
    // SaveSettings was loaded as 0 here, and the items are expected in the profile all the same;
    // the flag doesn't hold back this call.
    ASSERT_EQ(changed.Save(profile), 1);
    TCppOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    EXPECT_EQ(Dump(loaded), Dump(changed));

    TCppOptions copy(changed);
    EXPECT_EQ(Dump(copy), Dump(changed));
    // Changing the copy must leave the source alone, so the text fields may not share storage in a
    // way that shows.
    copy.Namespace = "other";
    EXPECT_STREQ(changed.Namespace, "acme::geo");
}

// An empty name is written as a word of its own, and both that word and an empty value load as the
// empty string.
TEST_F(CppOptionsTest, AnEmptyStandardIncludeIsStoredAsNone)
{
    TCppOptions options;
    ASSERT_EQ(options.Save(profile), 1);
    EXPECT_TRUE(fx.HasLine("StdInclude=*none")) << fx.Read();
    for (const char* stored : {"*none", ""}) {
        WriteItem("StdInclude", stored);
        TCppOptions loaded;
        // The field is already empty by default, so it gets another value first. Only then does
        // the check prove that Load overwrites it.
        loaded.StdInclude = "stale.h";
        ASSERT_EQ(loaded.Load(profile), 1);
        EXPECT_STREQ(loaded.StdInclude, "") << stored;
    }
    WriteItem("StdInclude", "*None");  // the word is compared exactly
    TCppOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    // With a capital N it isn't the special word and loads as an ordinary file name.
    EXPECT_STREQ(loaded.StdInclude, "*None");
}

// The stored text is laid over 14 asterisks from the left: "abc" changes three positions and
// leaves eleven, 20 letters are cut to 14, and an empty value changes nothing.
TEST_F(CppOptionsTest, LineDrawingCharsOverwriteTheirFirstPositions)
{
    const struct {
        const char* stored;
        std::string loaded;
    } cases[] = {
        {"abc", "abc" + std::string(11, '*')},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN"},
        {"", std::string(14, '*')},
    };
    for (const auto& c : cases) {
        WriteItem("LineDrawingChars", c.stored);
        TCppOptions options;
        ASSERT_EQ(options.Load(profile), 1);
        EXPECT_EQ(std::string(options.LineDrawingChars, 14), c.loaded) << c.stored;
    }

    TCppOptions options;
    // One more than the size passed below, and filled with dots, so that each byte the call writes
    // can be seen.
    char out[21];
    std::memset(out, '.', sizeof out);
    // With UseLineDrawingChars at 0 the result is the plain set of "-", "+" and "|", not the
    // asterisks in the field. It writes 14 characters although 20 are allowed, and adds no closing
    // null: the seven dots remain.
    options.GetLineDrawingChars(out, 20);
    EXPECT_EQ(std::string(out, 21), "-++++-|++++-||.......");
    options.UseLineDrawingChars = 1;
    std::memcpy(options.LineDrawingChars, "abcdefghijklmn", 14);
    std::memset(out, '.', sizeof out);
    // A size below 14 limits the copy. Three characters arrive, again without a closing null, so a
    // caller has to keep track of the length itself.
    options.GetLineDrawingChars(out, 3);
    EXPECT_EQ(std::string(out, 5), "abc..");
}

// Load gives up at the first value it can't read and answers 0, leaving the object partly filled.
// The checks use one item read before the failing ones and two read after them.
TEST_F(CppOptionsTest, AnUnreadableItemStopsTheLoadThere)
{
    const struct {
        const char* text;
        int status;
    } cases[] = {
        {"StdIncludeStyle=Sideways\n", ESP_INVALID_PROFILE_VALUE},
        {"HeaderComments=Line comments,Sometimes\n", ESP_INVALID_PROFILE_VALUE},
        {"TabSize=wide\n", ESP_INVALID_PROFILE_VALUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The order of reading decides, not the order in the file: UseNamespaceMacro stands above
        // the bad line here, yet it is the last item that Load reads.
        fx.Write(std::string("[C++ Options]\nLegalTemplate=Short\nUseNamespaceMacro=No\n") + c.text);
        // All cases share one profile object, so the error of the previous case is cleared before
        // the next load.
        profile->ClearError();
        TCppOptions options;
        EXPECT_EQ(options.Load(profile), 0);
        EXPECT_EQ(profile->Status(), c.status);
        // Read before the failure: set. After it: the defaults of Reset.
        EXPECT_STREQ(options.LegalTemplate, "Short");
        EXPECT_EQ(options.UseNamespaceMacro, 1);
        // A missing text normally loads as empty. That the default is still here shows that Load
        // didn't get as far as this item.
        EXPECT_STREQ(options.MemCheckTemplate, "Zorvane MemCheck");
    }
}

// Reset restores the defaults but leaves FractureDir as it was, so a caller who wants that field
// empty has to clear it separately.
TEST_F(CppOptionsTest, ResetKeepsTheFractureDirectory)
{
    TCppOptions options;
    options.FractureDir = "frac";
    options.TabSize = 2;
    options.Reset();
    EXPECT_STREQ(options.FractureDir, "frac");
    EXPECT_EQ(options.TabSize, 8);
}

// Checks the second options class in the same way on a smaller scale: defaults, the keys and their
// order, then a save and a load with changed values.
TEST_F(CppOptionsTest, ClassFoundryOptions)
{
    TClassFoundryOptions options;
    EXPECT_EQ(options.section, 29);
    EXPECT_EQ(options.saveSettings, 1);
    EXPECT_EQ(options.RestoreDesktop, 1);
    EXPECT_EQ(options.SaveDesktop, 1);
    EXPECT_EQ(options.RestoreSelections, 0);
    EXPECT_EQ(options.BypassCommandOptions, 0);
    ASSERT_EQ(options.Load(profile), 1);
    EXPECT_EQ(fx.Keys(), (std::vector<int>{64, 130, 131, 133, 172}));

    // All five fields are set to the opposite of their defaults, so none of the checks after the
    // load can pass on a default.
    options.saveSettings = options.RestoreDesktop = options.SaveDesktop = 0;
    options.RestoreSelections = options.BypassCommandOptions = 1;
    ASSERT_EQ(options.Save(profile), 1);
    EXPECT_TRUE(fx.HasLine("[Class Foundry Options]")) << fx.Read();
    EXPECT_TRUE(fx.HasLine("RestoreSelections=Yes")) << fx.Read();
    TClassFoundryOptions loaded;
    ASSERT_EQ(loaded.Load(profile), 1);
    EXPECT_EQ(loaded.saveSettings, 0);
    EXPECT_EQ(loaded.RestoreDesktop, 0);
    EXPECT_EQ(loaded.SaveDesktop, 0);
    EXPECT_EQ(loaded.RestoreSelections, 1);
    EXPECT_EQ(loaded.BypassCommandOptions, 1);
}

// ---- File names

TClassRecord MakeClass(ULONG32 cid, const char* name, const char* header, const char* source)
{
    // Fills in just the class id, the name and the two file patterns; GetFileName gets whatever
    // else it reads as the record's constructor left it.
    TClassRecord cls;
    cls.cid = cid;
    cls.QualifiedName(name);
    cls.HeaderFile(header);
    cls.PrimaryFile(source);
    return cls;
}

struct NameCase {
    const char* what;
    ULONG32 cid;
    const char* header;
    const char* source;
    GENFILETYPE kind;
    // Goes into the name of the two fracture kinds; the header and source rows pass 0.
    ULONG32 item;
    // Changes the options before the name is built; `Defaults` leaves them alone.
    std::function<void(TCppOptions&)> set;
    const char* expected;
};

void Defaults(TCppOptions&) {}

// Fracture names are hexadecimal: class 42 and item 19 give 002a and 0013. For data the first
// digit becomes a letter counted from g, so 002a turns into g02a and abcd into qbcd. A class id
// above 65535 takes eight digits after a prefix, w for functions and x for data. The directory is
// the source's base name unless FractureDir is set.
const NameCase kNames[] = {
    {"asterisk is the qualified name", 7, "*.h", "*.cpp", GENFILE_HEADER, 0, Defaults, "geo_TPoint.h"},
    {"asterisk in the source", 7, "*.h", "src\\*.cpp", GENFILE_SOURCE, 0, Defaults, "src/geo_TPoint.cpp"},
    {"header falls back to the source", 7, "", "src\\TPoint.cpp", GENFILE_HEADER, 0, Defaults, "src/TPoint.h"},
    {"header keeps its extension", 7, "TPoint.hpp", "", GENFILE_HEADER, 0, Defaults, "TPoint.hpp"},
    {"source gets the extension", 7, "", "TPoint", GENFILE_SOURCE, 0, Defaults, "TPoint.cpp"},
    {"source has no fallback", 7, "TPoint.h", "", GENFILE_SOURCE, 0, Defaults, ""},
    {"no names at all", 7, "", "", GENFILE_HEADER, 0, Defaults, ""},
    {"other extensions", 7, "TPoint", "TPoint", GENFILE_HEADER, 0,
        [](TCppOptions& o) { std::strcpy(o.HeaderExt, ".hh"); }, "TPoint.hh"},
    {"function fracture", 42, "", "src\\TPoint.cpp", GENFILE_FNFRACTURE, 19, Defaults, "TPoint/002a0013.cpp"},
    {"data fracture", 42, "", "src\\TPoint.cpp", GENFILE_DATAFRACTURE, 5, Defaults, "TPoint/g02a0005.cpp"},
    {"fracture directory", 42, "", "TPoint.cpp", GENFILE_FNFRACTURE, 0x12345,
        [](TCppOptions& o) { o.FractureDir = "frac"; }, "frac/002a12345.cpp"},
    {"data prefix of a high class id", 0xabcd, "", "x.cpp", GENFILE_DATAFRACTURE, 1, Defaults, "x/qbcd0001.cpp"},
    {"fracture extension", 42, "", "x.cpp", GENFILE_FNFRACTURE, 1,
        [](TCppOptions& o) { std::strcpy(o.SourceExt, ".cc"); }, "x/002a0001.cc"},
    {"function fracture of a class above 65535", 0x12345, "", "x.cpp", GENFILE_FNFRACTURE, 0x13, Defaults,
        "x/w000123450013.cpp"},
    {"data fracture of a class above 65535", 0x12345, "", "x.cpp", GENFILE_DATAFRACTURE, 0x13, Defaults,
        "x/x000123450013.cpp"},
    {"stored with backslash", 7, "Src\\TPoint.H", "", GENFILE_HEADER, 0, Defaults, "Src/TPoint.H"},
    {"lower case", 7, "Src\\TPoint.H", "", GENFILE_HEADER, 0, [](TCppOptions& o) { o.LowerCaseFileNames = 1; },
        "src/tpoint.h"},
    {"unix format", 7, "Src\\TPoint.H", "", GENFILE_HEADER, 0, [](TCppOptions& o) { o.UnixFormat = 1; },
        "Src/TPoint.H"},
    {"unix format and lower case", 7, "Src\\TPoint.H", "", GENFILE_HEADER, 0,
        [](TCppOptions& o) { o.UnixFormat = o.LowerCaseFileNames = 1; }, "src/tpoint.h"},
    {"include lower case does not touch file names", 7, "Src\\TPoint.H", "", GENFILE_HEADER, 0,
        [](TCppOptions& o) { o.LowerCaseIncludes = 1; }, "Src/TPoint.H"},
};

TEST(CppFileNames, Table)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        TCppOptions options;
        c.set(options);
        TClassRecord cls = MakeClass(c.cid, "geo::TPoint", c.header, c.source);
        // Starts with another path, so the rows that expect an empty name prove that the old one
        // is removed.
        TPathname path("stale/path.h");
        // The answer is 1 even when the class has no file name; callers have to look at the path
        // to tell that case.
        ASSERT_EQ(options.GetFileName(path, cls, c.kind, c.item), 1);
        EXPECT_STREQ(path.Path(), c.expected);
        EXPECT_FALSE(path.Error());
    }
}

TEST(CppFileNames, FracturePrefixesNeverCollide)
{
    // Class 1 item 0x2345abcd and class 0x12345 item 0xabcd would give the
    // same digits; the prefix of the large id keeps them apart.
    TCppOptions options;
    TPathname a, b;
    // Four digits are the minimum for the item, not a limit: 0001 is followed by all eight digits
    // of 2345abcd.
    ASSERT_TRUE(options.GetFileName(a, MakeClass(1, "A", "", "x.cpp"), GENFILE_FNFRACTURE, 0x2345abcd));
    ASSERT_TRUE(options.GetFileName(b, MakeClass(0x12345, "B", "", "x.cpp"), GENFILE_FNFRACTURE, 0xabcd));
    EXPECT_STREQ(a.Path(), "x/00012345abcd.cpp");
    EXPECT_STRNE(a.Path(), b.Path());
}

TEST(CppFileNames, APathThatIsTooLongFails)
{
    TCppOptions options;
    // 127 asterisks, each replaced by a 40-character name, pass the limit.
    const std::string name(40, 'N');
    // The pattern itself has only 127 characters. The length comes from the replacement, 127 * 40
    // = 5080, so the limit has to hold for the expanded name.
    TClassRecord cls = MakeClass(7, name.c_str(), std::string(127, '*').c_str(), "");
    TPathname path;
    // The failure is reported twice, as the result 0 and as a status kept in the path object, not
    // in the options.
    EXPECT_EQ(options.GetFileName(path, cls, GENFILE_HEADER, 0), 0);
    EXPECT_EQ(path.Status(), ESP_PATH_TOO_LONG);
}

// The second argument is 1 for the name in an include and 0 for a file name, and LowerCaseIncludes
// applies only to the former. The text is changed in place, so the steps below build on each
// other.
TEST(CppFileNames, AdjustFileNameAnswersWhetherTheTextChanged)
{
    TCppOptions options;
    String name("Sub\\Foo.H");
    EXPECT_EQ(options.AdjustFileName(name, 1), 0);
    options.LowerCaseIncludes = 1;
    EXPECT_EQ(options.AdjustFileName(name, 0), 0);
    EXPECT_EQ(options.AdjustFileName(name, 1), 1);
    EXPECT_STREQ(name, "sub\\foo.h");
    options.UnixFormat = 1;
    EXPECT_EQ(options.AdjustFileName(name, 0), 1);
    EXPECT_STREQ(name, "sub/foo.h");
    // LowerCaseIncludes and UnixFormat are both on, but the text already has that form. The answer
    // tells of a change in the text, not of an option being set.
    EXPECT_EQ(options.AdjustFileName(name, 1), 0);
}

}  // namespace
