// Capture dictionaries: kind names and codes, one INI section's word table,
// and the project, user and system tables together.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/capturedict.h"
#include "capture/tokens.h"
#include "kernel/inifile.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// Walks the dictionary by its own cursor and gives "word=code" texts in the order of the walk, so
// a comparison checks the order of the words as well as their kinds.
std::vector<std::string> Words(TAbsCaptureDict& dict)
{
    std::vector<std::string> words;
    // Lookup runs between GetFirst and GetNext, so the walk counts on Lookup leaving the cursor
    // where it is.
    for (const char* word = dict.GetFirst(); word != nullptr; word = dict.GetNext())
        words.push_back(std::string(word) + "=" + std::to_string(dict.Lookup(word)));
    return words;
}

// The rows stand in the order of the kinds' indexes: the row number is what GetTokenByInd is asked
// for, so a row moved here fails even when its name and code still match.
TEST(CaptureDictKinds, EveryNameMapsToItsCodeAndBack)
{
    const struct {
        const char* name;
        int code;
    } kinds[] = {{"Modifier", 302}, {"ModifierMacro", 317}, {"Ignore", 306}, {"IgnoreMacro", 318},
        {"IdentifierMacro", 316}, {"MacroUsage", 299}, {"StmtMacro", 300}, {"Type", 301}, {"TypeMacro", 319},
        {"MfcBeginMap", 347}, {"MfcBeginPart", 346}, {"MfcDeclareMacro", 348}, {"MfcEndMap", 350}, {"MfcEndPart", 349},
        {"MfcImplementMacro", 351}, {"OwlDeclareResponseTable", 352}, {"OwlDefineResponseTable", 353},
        {"OwlEndResponseTable", 354}, {"Explicit", 320}, {"Friend", 321}, {"Inline", 322}, {"Static", 323},
        {"Virtual", 324}, {"Extern", 263}, {"ExternC", 325}, {"Class", 259}, {"Struct", 280}, {"Union", 284},
        {"Public", 274}, {"Protected", 273}, {"Private", 272}, {"Throw", 282}, {"ExceptionSpecification", 355},
        {"BeginExternC", 328}, {"BeginNamespace", 329}, {"BeginStdNamespace", 330}, {"EndExternC", 331},
        {"EndNamespace", 332}};
    // The table above has 38 rows. A new kind needs a row at its index, this count raised, and the
    // index just past the end raised below.
    ASSERT_EQ(TAbsCaptureDict::GetNumTokens(), 38);
    int index = 0;
    for (const auto& kind : kinds) {
        EXPECT_EQ(TAbsCaptureDict::CnvToken(kind.name), kind.code) << kind.name;
        EXPECT_STREQ(TAbsCaptureDict::CnvToken(kind.code), kind.name);
        EXPECT_STREQ(TAbsCaptureDict::GetTokenByInd(index++), kind.name);
    }
    // Names are matched with regard to case, so "typemacro" does not find TypeMacro. An unknown
    // name and a null one both give -1.
    EXPECT_EQ(TAbsCaptureDict::CnvToken("typemacro"), -1);
    EXPECT_EQ(TAbsCaptureDict::CnvToken(static_cast<const char*>(nullptr)), -1);
    // An identifier is a token (265) but not a kind a dictionary word can have, so its code has no
    // name here.
    EXPECT_EQ(TAbsCaptureDict::CnvToken(TK_IDENTIFIER), nullptr);
    // Good indexes run from 0 to 37; one step outside at either end gives null.
    EXPECT_EQ(TAbsCaptureDict::GetTokenByInd(38), nullptr);
    EXPECT_EQ(TAbsCaptureDict::GetTokenByInd(-1), nullptr);
}

// Takes samples from the named codes and both ends of their range: 257 and 356 have names, while
// 256 and 357, one step outside, give null.
TEST(CaptureTokens, NamesFollowTheCodes)
{
    EXPECT_STREQ(CaptureTokenName(257), "<auto>");
    EXPECT_STREQ(CaptureTokenName(265), "<identifier>");
    EXPECT_STREQ(CaptureTokenName(275), "<qualifier>");
    EXPECT_STREQ(CaptureTokenName(326), "<no-brace>");
    EXPECT_STREQ(CaptureTokenName(356), "<cwiz-custom-code>");
    EXPECT_EQ(CaptureTokenName(256), nullptr);
    EXPECT_EQ(CaptureTokenName(357), nullptr);
}

// Gives each test an empty scratch directory and an INI file object on dict.ini inside it, so no
// test sees the words of another.
class CaptureDictTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch.Path().empty()); }

    // Writes to the section that a table reads when it is given a null section name. A failed
    // assertion leaves this helper only; the calling test goes on.
    void WriteSection(const std::vector<std::pair<const char*, const char*>>& pairs)
    {
        for (const auto& [key, value] : pairs)
            ASSERT_TRUE(file.WriteString("CaptureDictionary", key, value));
    }

    // Must stay above the file: members are built in the order of declaration, and the file's path
    // is taken from this directory.
    TScratchDir scratch{"zrvn-capturedict"};
    TIniFile file{scratch.At("dict.ini").c_str()};
};

// A value must have exactly two parts. "a,b,c" has three and "a" has one, so keys 1 and 2 give no
// word, while the blanks around " Foo " and before TypeMacro are dropped.
TEST_F(CaptureDictTable, ValuesAreTrimmedAndMalformedOnesSkipped)
{
    WriteSection({{"0", " Foo , TypeMacro"}, {"1", "a,b,c"}, {"2", "a"}, {"3", "DECLARE_X,MfcDeclareMacro"}});
    // Building the table over a file loads it at once; no call of Load is needed.
    TCaptureDictTable table(&file, nullptr);
    EXPECT_EQ(Words(table), (std::vector<std::string>{"Foo=319", "DECLARE_X=348"}));
    // Lookup answers 0 for a word it does not hold. It compares the word as given, so neither
    // another case nor added blanks find Foo.
    EXPECT_EQ(table.Lookup("a"), 0);
    EXPECT_EQ(table.Lookup("foo"), 0);
    EXPECT_EQ(table.Lookup(" Foo "), 0);
}

// A key written twice is one key whose value is its first, and key names
// are without regard to case: a word takes the kind of the last key that
// names it, never the first value again.
TEST_F(CaptureDictTable, AKeyWrittenTwiceIsReadOnce)
{
    // Key 1 names Foo again, so Foo goes from 301 to 306 and keeps its place. The second 0 does
    // not bring in Baz, and "a" is the key A again, so Bar stays 301.
    WriteText(scratch.At("dict.ini"), "[CaptureDictionary]\n0=Foo,Type\n1=Foo,Ignore\nA=Bar,Type\n0=Baz,Type\n"
                                      "a=Bar,Ignore\n");
    TCaptureDictTable table(&file, nullptr);
    EXPECT_EQ(Words(table), (std::vector<std::string>{"Foo=306", "Bar=301"}));
}

TEST_F(CaptureDictTable, SaveThenLoadGivesTheSameWords)
{
    TCaptureDictTable table(&file, "MyDictionary");
    table.Add("WINAPI", TK_MODIFIER);
    table.Add("BOOL", TK_TYPE);
    table.Add("ASSERT", TK_IGNORE_MACRO);
    table.Add("BOOL", TK_TYPE_MACRO);  // replaces the kind, keeps the place
    // With both arguments null, Save writes to the file and section the table was built with.
    ASSERT_EQ(table.Save(nullptr, nullptr), 1);

    TCaptureDictTable loaded(&file, "MyDictionary");
    EXPECT_EQ(Words(loaded), (std::vector<std::string>{"WINAPI=302", "BOOL=319", "ASSERT=318"}));
    // Reads the raw entry: the key is the word's place, counted from 0, and the kind is written by
    // name and not by number.
    char value[64];
    file.GetString("MyDictionary", "1", value, sizeof value);
    EXPECT_STREQ(value, "BOOL,TypeMacro");
}

TEST_F(CaptureDictTable, AWordRemovedFromTheFileIsGoneAfterAReload)
{
    WriteSection({{"0", "Foo,Type"}, {"1", "Bar,Ignore"}});
    TCaptureDictTable table(&file, nullptr);
    ASSERT_EQ(table.Lookup("Bar"), TK_IGNORE);
    // A null value removes the key from the section.
    ASSERT_TRUE(file.WriteString("CaptureDictionary", "1", nullptr));
    // Load replaces what the table held and does not add to it; otherwise Bar would outlive its
    // key.
    ASSERT_EQ(table.Load(nullptr, nullptr), 1);
    EXPECT_EQ(table.Lookup("Bar"), 0);
    // Saving after the reload must not bring Bar back into the file, which the second table then
    // shows.
    ASSERT_EQ(table.Save(nullptr, nullptr), 1);
    TCaptureDictTable reread(&file, nullptr);
    EXPECT_EQ(Words(reread), (std::vector<std::string>{"Foo=301"}));
}

// A table without a file answers 0 to Load and Save. Once Save is handed a file it writes Even but
// not Odd, as code 265 has no kind name to write.
TEST_F(CaptureDictTable, WordsOfAnUnknownKindAreNotSavedAndNoFileLoadsNothing)
{
    TCaptureDictTable table;
    EXPECT_EQ(table.Load(nullptr, nullptr), 0);
    EXPECT_EQ(table.Save(nullptr, nullptr), 0);
    table.Add("Odd", TK_IDENTIFIER);
    table.Add("Even", TK_TYPE);
    ASSERT_EQ(table.Save(&file, nullptr), 1);
    TCaptureDictTable reread(&file, nullptr);
    EXPECT_EQ(Words(reread), (std::vector<std::string>{"Even=301"}));
    // Delete answers 1 when it removed the word and 0 when the word was not there. Odd is still in
    // memory, though it was never saved.
    EXPECT_EQ(table.Delete("Even"), 1);
    EXPECT_EQ(table.Delete("Even"), 0);
    EXPECT_EQ(Words(table), (std::vector<std::string>{"Odd=265"}));
}

// The key is the word's place in the table, not a count of the words written: First gets 0, Odd
// would get 1 but is skipped, and Last still gets 2.
TEST_F(CaptureDictTable, AWordOfAnUnknownKindLeavesAGapInTheKeys)
{
    TCaptureDictTable table;
    table.Add("First", TK_TYPE);
    table.Add("Odd", TK_IDENTIFIER);
    table.Add("Last", TK_IGNORE);
    ASSERT_EQ(table.Save(&file, nullptr), 1);
    TArgv keys;
    file.GetSectionKeywords("CaptureDictionary", keys);
    ASSERT_EQ(keys.Argc(), 2);
    EXPECT_STREQ(keys[0], "0");
    EXPECT_STREQ(keys[1], "2");
}

// Gives each test a system of its own, with the user profile and installed defaults that the
// joined dictionary reads.
class CaptureDictTables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }

    TSystemFixture sys{"zrvn-capturedicts"};
};

TEST_F(CaptureDictTables, ProjectWinsOverUserAndUserOverSystem)
{
    TProfile* user = sys.System().GetUserProfile(0);
    ASSERT_TRUE(user->WriteString("CaptureDictionary", "0", "Shared,Type"));
    ASSERT_TRUE(user->WriteString("CaptureDictionary", "1", "UserOnly,Ignore"));
    TIniFile project(sys.At("project.ini").c_str());
    ASSERT_TRUE(project.WriteString("Words", "0", "Shared,Modifier"));

    // The section name is for the project's table. The user's words are found under
    // CaptureDictionary although "Words" is passed here.
    TCaptureDict dict(&sys.System(), &project, "Words");
    // UserOnly is given a second kind in the system table, so the TK_IGNORE found below can only
    // come from the user's table.
    dict.GetSystemDict()->Add("UserOnly", TK_TYPE);
    dict.GetSystemDict()->Add("SystemOnly", TK_STRUCT);
    EXPECT_EQ(dict.Lookup("Shared"), TK_MODIFIER);
    EXPECT_EQ(dict.Lookup("UserOnly"), TK_IGNORE);
    EXPECT_EQ(dict.Lookup("SystemOnly"), TK_STRUCT);
    EXPECT_EQ(dict.Lookup("Nobody"), 0);

    // A copy has tables of its own.
    TCaptureDict copy(dict);
    // With the project's entry gone, the copy falls back to the user's Shared, which is a Type,
    // while the original still answers Modifier.
    copy.GetProjectDict()->Delete("Shared");
    EXPECT_EQ(copy.Lookup("Shared"), TK_TYPE);
    EXPECT_EQ(dict.Lookup("Shared"), TK_MODIFIER);
    // Assigning a dictionary to itself must leave its tables filled.
    copy = copy;
    EXPECT_EQ(copy.Lookup("SystemOnly"), TK_STRUCT);
}

// The installed defaults hold the system dictionary: keywords and reserved
// names that the parser does not model, each kept as custom code or dropped.
TEST_F(CaptureDictTables, TheShippedSystemDictionaryKnowsTheKeywordsTheParserDoesNotModel)
{
    TCaptureDict dict(&sys.System(), nullptr, "CaptureDictionary");
    const std::vector<std::pair<const char*, int>> expected = {{"using", TK_STMT_MACRO}, {"typename", TK_IGNORE},
        {"static_assert", TK_STMT_MACRO}, {"__attribute__", TK_IGNORE_MACRO}, {"EXTERN", TK_EXTERN},
        {"EXTERN_C", TK_EXTERN_C}};
    for (const auto& [word, kind] : expected)
        EXPECT_EQ(dict.GetSystemDict()->Lookup(word), kind) << word;
    // Only the kinds that keep a statement or drop a word, and the two
    // macros that the generator writes before a global.
    TAbsCaptureDict* system = dict.GetSystemDict();
    // The count rises in the loop's own step, so EXTERN and EXTERN_C are counted although the body
    // skips them. That fits the six expected words, which include both.
    int words = 0;
    for (const char* word = system->GetFirst(); word != nullptr; word = system->GetNext(), ++words) {
        const int kind = system->Lookup(word);
        const std::string name(word);
        if (name == "EXTERN" || name == "EXTERN_C")
            continue;
        EXPECT_TRUE(kind == TK_STMT_MACRO || kind == TK_IGNORE || kind == TK_IGNORE_MACRO) << word;
    }
    // A lower bound, so words can be added to the defaults without a change here.
    EXPECT_GE(words, static_cast<int>(expected.size()));
    // The user's table holds none of them.
    EXPECT_EQ(dict.GetUserDict()->Lookup("using"), 0);
}

TEST(CaptureDictWithoutSystem, OnlyTheProjectAnswersAndLoadFailsForTheOthers)
{
    TScratchDir scratch("zrvn-capturedict");
    ASSERT_FALSE(scratch.Path().empty());
    TIniFile project(scratch.At("project.ini").c_str());
    ASSERT_TRUE(project.WriteString("CaptureDictionary", "0", "HRESULT,Type"));

    // A null section name makes the project's table read CaptureDictionary, and with no system the
    // other two tables start empty.
    TCaptureDict dict(nullptr, &project, nullptr);
    EXPECT_EQ(dict.Lookup("HRESULT"), TK_TYPE);
    EXPECT_EQ(dict.GetSystemDict()->GetFirst(), nullptr);
    EXPECT_EQ(dict.GetUserDict()->GetFirst(), nullptr);

    // The user (and system) table has no file: Load answers 0, and the
    // project table is loaded all the same.
    ASSERT_TRUE(project.WriteString("CaptureDictionary", "1", "LPCSTR,Type"));
    // LPCSTR was written after the dictionary was built, so finding it next shows that the
    // project's table was read again despite the 0.
    EXPECT_EQ(dict.Load(nullptr, nullptr), 0);
    EXPECT_EQ(dict.Lookup("LPCSTR"), TK_TYPE);
}

}  // namespace
