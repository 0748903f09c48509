// The generator dictionary: variables, $(...) expansion with its selectors and
// escapes, and the predefined file, time, include-guard and profile variables.
#include "model/dictionary.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/scratch.h"

namespace {

struct ExpandCase {
    const char* text;
    const char* expected;  // the result, or the text left behind on failure
    int status;
    const char* diagnostic;
};

class DictionaryExpand : public ::testing::Test {
protected:
    void SetUp() override
    {
        dict.Add("a", "Abc");
        dict.Add("chain", "x$(one)y");
        dict.Add("one", "1");
        dict.Add("$", "dollar");
        dict.Add("two lines", "first\r\nsecond");
        dict.Add("ended", "first\nsecond\n");
        dict.Add("my var", "blank");
        dict.Add("undefined", "<$(nowhere)>");
        dict.Add("escaped", "\\$(a)");
        dict.AddLiteral("literal", "C:\\dir\\f`x.h");
        dict.Add("plain", "C:\\dir\\f`x.h");
        dict.AddLiteral("money", "$(a) costs $5");
        dict.Add("slashed", "a\\\\b");
        dict.Add("ticked", "x`$y");
        dict.Add("late", "\\$(one)");
    }
    void Check(const ExpandCase& c)
    {
        String text = c.text;
        dict.ClearError();
        int ok = dict.Expand(text);
        EXPECT_EQ(ok, c.status == 0 ? 1 : 0) << c.text;
        EXPECT_STREQ(text, c.expected) << c.text;
        EXPECT_EQ(dict.Status(), c.status) << c.text;
        if (c.diagnostic != nullptr) {
            EXPECT_STREQ(String::NullConvert(dict.DiagMsg()), c.diagnostic) << c.text;
        }
    }

    TGenDictionary dict;
};

TEST_F(DictionaryExpand, ReferencesSelectorsAndEscapes)
{
    const ExpandCase cases[] = {
        // References inside values are expanded by later passes.
        {"[$(chain)]", "[x1y]", 0, nullptr},
        // Case marks and substrings.
        {"$(+a) $(-a)", "ABC abc", 0, nullptr},
        {"$(a[1])|$(a[1:1])|$(a[-2])|$(a[5])|$(a[ 0:2])", "bc|b|bc||Ab", 0, nullptr},
        {"$(+a[1])", "BC", 0, nullptr},
        {"$(my var)", "blank", 0, nullptr},
        {"$$ and $a", "dollar and Abc", 0, nullptr},
        // The format selector: one copy of the format per line, CR LF and a
        // final line feed do not make lines of their own.
        {"$(two lines[\"// %s\\n\"])", "// first\n// second\n", 0, nullptr},
        {"$(ended[\"<%s>\"])", "<first><second>", 0, nullptr},
        {"$(+a[\"%s=%s;\"])", "ABC=ABC;", 0, nullptr},
        // Backslash: one pass; backtick: the whole expansion.
        {"\\$(a)", "$(a)", 0, nullptr},
        {"`$(a)", "$(a)", 0, nullptr},
        {"\\$(a) $(one)", "Abc 1", 0, nullptr},  // unsafe in a pass that substitutes
        {"``x\\`y", "`xy", 0, nullptr},          // the escaped backtick lasts one pass
        {"$(escaped)", "$(a)", 0, nullptr},
        // A literal comes out as stored; the same value added plainly loses
        // its backslashes in the next pass and its backtick at the end.
        {"$(literal)", "C:\\dir\\f`x.h", 0, nullptr},
        {"$(plain)", "C:dirfx.h", 0, nullptr},
        {"$(money)", "$(a) costs $5", 0, nullptr},
        // A pass after a substitution still runs while a backslash or a
        // reference is left, and a backtick goes only at the end.
        {"$(slashed)|$(ticked)", "a\\b|x$y", 0, nullptr},
        {"[$(late)]", "[$(one)]", 0, nullptr},
        {"$(a)`", "Abc", 0, nullptr},
        // Failures: the text stays as after the last complete pass.
        {"$(a", "$(a", ESP_VARIABLE_SYNTAX, "a"},
        {"$(a[1x])", "$(a[1x])", ESP_VARIABLE_SYNTAX, "a"},
        {"$(a[1)", "$(a[1)", ESP_VARIABLE_SYNTAX, "a"},
        {"$(a[\"%s)", "$(a[\"%s)", ESP_VARIABLE_SYNTAX, "a"},
        {"$(a[\"%s\"]", "$(a[\"%s\"]", ESP_VARIABLE_SYNTAX, "a"},
        {"$(-a[-])", "$(-a[-])", ESP_VARIABLE_SYNTAX, "a"},
        {"x $(nowhere)", "x $(nowhere)", ESP_VARIABLE_NOT_DEFINED, "nowhere"},
        {"x $(undefined)", "x <$(nowhere)>", ESP_VARIABLE_NOT_DEFINED, "nowhere"},
        {"cost: 5$", "cost: 5$", ESP_VARIABLE_NOT_DEFINED, ""},
    };
    for (const ExpandCase& c : cases)
        Check(c);
}

TEST_F(DictionaryExpand, ContinuationMarkSetsTheFlagUntilTheNextExpand)
{
    String text = "line $(one)$\\";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_STREQ(text, "line 1");
    EXPECT_EQ(dict.GetContinue(), 1);

    String result;
    ASSERT_TRUE(dict.Expand("next", result));
    EXPECT_STREQ(result, "next");
    EXPECT_EQ(dict.GetContinue(), 0);

    // Only at the very end is "$\" the mark.
    dict.Add("\\", "bs");
    ASSERT_TRUE(dict.Expand("$\\x", result));
    EXPECT_STREQ(result, "bsx");
    EXPECT_EQ(dict.GetContinue(), 0);
}

TEST_F(DictionaryExpand, EnvironmentValuesKeepTheirBackslashes)
{
    TEnvOverride variable("ZRVN_DICT_TEST_PATH", "C:\\bin;D:\\tools\\x");
    dict.Add("ZRVN_DICT_TEST_PATH", "from the dictionary");
    String text = "$(?ZRVN_DICT_TEST_PATH)|$(ZRVN_DICT_TEST_PATH)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_STREQ(text, "C:\\bin;D:\\tools\\x|from the dictionary");

    dict.Flush();
    String value;
    ASSERT_TRUE(dict.Lookup("ZRVN_`DICT_TEST_PATH", value));  // backticks ignored
    EXPECT_STREQ(value, "C:\\\\bin;D:\\\\tools\\\\x");
    variable.Unset();
    value = "";
    EXPECT_FALSE(dict.Lookup("?ZRVN_DICT_TEST_PATH", value));
    EXPECT_EQ(dict.Status(), ESP_VARIABLE_NOT_DEFINED);
    EXPECT_STREQ(dict.DiagMsg(), "ZRVN_DICT_TEST_PATH");
}

TEST_F(DictionaryExpand, ExpandFilenameKeepsSeparators)
{
    dict.Add("_primary", "Foo");
    String path = "C:\\out\\$(_primary).h";
    ASSERT_TRUE(dict.ExpandFilename(path));
    EXPECT_STREQ(path, "C:\\out\\Foo.h");

    path = "/out/`x/$(missing).h";
    EXPECT_FALSE(dict.ExpandFilename(path));
    EXPECT_STREQ(path, "/out/`x/$(missing).h");
    EXPECT_EQ(dict.Status(), ESP_VARIABLE_NOT_DEFINED);
}

// A value that refers to itself would be substituted in every pass for ever;
// the expansion stops with a failure after a bounded number of passes, also
// when the text doubles in every pass.
TEST_F(DictionaryExpand, SelfReferenceEndsWithAFailure)
{
    dict.Add("self", "<$(self)>");
    dict.Add("ping", "$(pong)");
    dict.Add("pong", "$(ping)");
    dict.Add("double", "$(double)$(double)");
    dict.Add("deep", "$(deeper)");
    dict.Add("deeper", "$(one)");
    for (const char* text : {"$(self)", "x $(ping)", "$(double)"}) {
        String expanded = text;
        dict.ClearError();
        EXPECT_FALSE(dict.Expand(expanded)) << text;
        EXPECT_EQ(dict.Status(), ESP_VARIABLE_SYNTAX) << text;
        EXPECT_LE(expanded.Len(), TGenDictionary::kMaxExpansion) << text;
    }
    EXPECT_STREQ(String::NullConvert(dict.DiagMsg()), "double");
    String expanded = "$(deep)";
    EXPECT_TRUE(dict.Expand(expanded));
    EXPECT_STREQ(expanded, "1");
}

// The bounds hold inside a pass too: references to a long value, a format
// over its many lines, or too many references fail rather than build the
// text.
TEST_F(DictionaryExpand, APassBeyondTheBoundFails)
{
    dict.Add("big", std::string(TGenDictionary::kMaxExpansion / 2 + 1, 'b').c_str());
    dict.Add("lines", std::string(TGenDictionary::kMaxExpansion / 4, '\n').c_str());
    dict.Add("empty", "");
    std::string many;
    for (int i = 0; i <= TGenDictionary::kMaxSubstitutions; ++i)
        many += "$(empty)";
    for (const std::string& text :
        {std::string("$(big)$(big)"), std::string("$(lines[\"%s and some more text\"])"), many}) {
        String expanded = text.c_str();
        dict.ClearError();
        EXPECT_FALSE(dict.Expand(expanded)) << text.substr(0, 40);
        EXPECT_EQ(dict.Status(), ESP_VARIABLE_SYNTAX) << text.substr(0, 40);
        EXPECT_EQ(std::string(expanded), text);
    }
}

// A literal value comes back from `LookupLiteral` as it was given, so that
// protecting it again gives the same value; a plain `Add` of the name makes
// it an ordinary variable again.
TEST_F(DictionaryExpand, ALiteralLooksUpAsItWasGiven)
{
    dict.AddLiteral("lit", "a`b\\c$(x)");
    String value;
    ASSERT_TRUE(dict.LookupLiteral("lit", value));
    EXPECT_STREQ(value, "a`b\\c$(x)");
    dict.AddLiteral("lit", value);
    value = "";
    ASSERT_TRUE(dict.LookupLiteral("l`it", value));
    EXPECT_STREQ(value, "a`b\\c$(x)");
    String expanded = "$(lit)";
    ASSERT_TRUE(dict.Expand(expanded));
    EXPECT_STREQ(expanded, "a`b\\c$(x)");

    dict.Add("lit", "`$(x)");
    value = "";
    ASSERT_TRUE(dict.LookupLiteral("lit", value));
    EXPECT_STREQ(value, "`$(x)");
    EXPECT_FALSE(dict.LookupLiteral("nowhere_zrvn", value));
    EXPECT_EQ(dict.Status(), ESP_VARIABLE_NOT_DEFINED);
}

TEST_F(DictionaryExpand, LongValuesAreNotCut)
{
    std::string longValue(100000, 'v');
    longValue += "end";
    dict.Add("long", longValue.c_str());
    String text = "$(long)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_EQ(text.Len(), static_cast<int>(longValue.size()));
    text = "$(long[-3])";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_STREQ(text, "end");
}

TEST(Dictionary, FileAndInclusionSymbolVariables)
{
    TScratchDir dir("zrvn-dict");
    ASSERT_FALSE(dir.Path().empty());
    TCwdOverride cwd(dir.Path());
    ASSERT_TRUE(cwd.Changed());

    TGenDictionary dict;
    dict.AddDefaultInclusionSymbolVariables();
    ASSERT_TRUE(dict.AddFileVariables("./sub/../src/Widget.h"));
    const ExpandCase cases[] = {
        {"$(_fullpath)", nullptr, 0, nullptr},
        {"$(_path)", "./sub/../src/Widget.h", 0, nullptr},
        {"[$(_drive)]", "[]", 0, nullptr},
        {"$(_file)|$(_primary)|$(_ext)", "Widget.h|Widget|.h", 0, nullptr},
        {"$(_IncSymbolZorvane1)", "WIDGET_INCLUDED", 0, nullptr},
        {"$(_IncSymbolZorvane2)", "WIDGET_H_INCLUDED", 0, nullptr},
        {"$(_IncSymbolBorland)", "__WIDGET_H", 0, nullptr},
        {"$(_IncSymbolMicrosoft)", "_INC_WIDGET", 0, nullptr},
        {"$(_IncSymbolCustom1)", "_WIDGET_INCLUDED", 0, nullptr},
        {"$(_IncSymbolCustom2)", "WIDGET_H", 0, nullptr},
    };
    const std::string full = dir.At("src/Widget.h");
    for (const ExpandCase& c : cases) {
        String text = c.text;
        ASSERT_TRUE(dict.Expand(text)) << c.text;
        EXPECT_STREQ(text, c.expected ? c.expected : full.c_str()) << c.text;
    }
    String text = "$(_dir)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_EQ(std::string(text.c_str()), dir.At("src/"));

    // The parts of a file name come out exactly, whatever they hold.
    ASSERT_TRUE(dict.AddFileVariables("/w/we$(a)ird`\\$name.x"));
    text = "$(_file)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_STREQ(text, "$name.x");  // a backslash is a separator
    text = "$(_dir)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_STREQ(text, "/w/we$(a)ird`/");
}

TEST(Dictionary, AnAbsolutePathGivesTheSamePartsHoweverItIsWritten)
{
    // Written plainly, or with what its reading takes away (separators
    // doubled or reversed, "." and ".." parts, blanks around it), a path
    // gives the parts of the path it names.
    const struct {
        const char* path;
        const char* parts;  // _fullpath|_dir|_primary|_ext|_file
    } cases[] = {
        {"/web/Objects/TFoo/Main.htm", "/web/Objects/TFoo/Main.htm|/web/Objects/TFoo/|Main|.htm|Main.htm"},
        {"/web/./Objects//TFoo/../TBar/List.htm", "/web/Objects/TBar/List.htm|/web/Objects/TBar/|List|.htm|List.htm"},
        {"\\web\\Objects\\Main.htm", "/web/Objects/Main.htm|/web/Objects/|Main|.htm|Main.htm"},
        {"  /web/Main.htm\t ", "/web/Main.htm|/web/|Main|.htm|Main.htm"},
        {"/web/a b/Main.htm", "/web/a b/Main.htm|/web/a b/|Main|.htm|Main.htm"},
        {"/web/../../Main.htm", "/Main.htm|/|Main|.htm|Main.htm"},
        {"/web/a.b/noext", "/web/a.b/noext|/web/a.b/|noext||noext"},
        {"/web/.profile", "/web/.profile|/web/||.profile|.profile"},
        {"/web/x.tar.gz", "/web/x.tar.gz|/web/|x.tar|.gz|x.tar.gz"},
        {"/web/...", "/web/...|/web/|..|.|..."},
        {"/web/.x/..y/TFoo", "/web/.x/..y/TFoo|/web/.x/..y/|TFoo||TFoo"},
        {"/web/TFoo/", "/web/TFoo/|/web/TFoo/|||"},
        {"/web/TFoo/.", "/web/TFoo|/web/|TFoo||TFoo"},
        {"/M", "/M|/|M||M"},
    };
    TGenDictionary dict;
    for (const auto& c : cases) {
        ASSERT_TRUE(dict.AddFileVariables(c.path)) << c.path;
        String text = "$(_fullpath)|$(_dir)|$(_primary)|$(_ext)|$(_file)";
        ASSERT_TRUE(dict.Expand(text)) << c.path;
        EXPECT_STREQ(text, c.parts) << c.path;
        text = "$(_path)";
        ASSERT_TRUE(dict.Expand(text)) << c.path;
        EXPECT_STREQ(text, c.path);
    }
}

TEST(Dictionary, TheFileVariablesOfAFileAskedForAgainAreTheFilesWhateverChangedThem)
{
    // A page asks for its file's variables twice (header and footer); a
    // template between may have changed any of them in any way.
    const char* const kPage = "/web/Objects/TFoo/Main.htm";
    const struct {
        const char* name;
        const char* value;
        bool literal;
    } changes[] = {{"_file", "x.htm", false}, {"_file", "Main.htm", false}, {"_dir", "/other/", true},
        {"_primary", "Main`", true}, {"_drive", "C:", true}, {"_fullpath", "/web/Objects/TFoo/Main.htm", false},
        {"_path", "/web/Objects/TFoo/Main.htm", true}, {"_ext", "", true}};
    for (const auto& change : changes) {
        TGenDictionary dict;
        ASSERT_TRUE(dict.AddFileVariables(kPage));
        if (change.literal)
            dict.AddLiteral(change.name, change.value);
        else
            dict.Add(change.name, change.value);
        ASSERT_TRUE(dict.AddFileVariables(kPage)) << change.name;
        String text = "$(_fullpath)|$(_path)|[$(_drive)]|$(_dir)|$(_primary)|$(_ext)|$(_file)";
        ASSERT_TRUE(dict.Expand(text)) << change.name;
        EXPECT_STREQ(
            text, "/web/Objects/TFoo/Main.htm|/web/Objects/TFoo/Main.htm|[]|/web/Objects/TFoo/|Main|.htm|Main.htm")
            << change.name << " = " << change.value;
    }
    // Another file, and the first again after it.
    TGenDictionary dict;
    for (const char* path : {kPage, "/web/Objects/TBar/Hierarchy.htm", kPage}) {
        ASSERT_TRUE(dict.AddFileVariables(path));
        String text = "$(_fullpath)";
        ASSERT_TRUE(dict.Expand(text));
        EXPECT_STREQ(text, path);
    }
}

TEST(Dictionary, TimeVariables)
{
    TEnvOverride tz("TZ", "UTC0");
    tzset();
    TGenDictionary dict;
    dict.AddTimeVariables(1000000000);  // Sunday, 9 September 2001, 01:46:40 UTC
    String text = "$(_YYYY)-$(_MM)-$(_DD) $(_hh):$(_mm):$(_ss) $(_YY) $(_day) $(_month) $(_hextime)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_STREQ(text, "2001-09-09 01:46:40 01 Sun Sep 3b9aca00");

    dict.AddTimeVariables(0);  // now
    text = "$(_hextime)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_EQ(text.Len(), 8);
    tz.Restore();
    tzset();
}

TEST(Dictionary, ProfileVariables)
{
    TSystemFixture sys("zrvn-dict");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TProfile* profile = sys.System().GetUserProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->WriteString("Options", "Company", "  Acme   Corp  "));
    ASSERT_TRUE(profile->WriteString("Options", "Header", "// $(Company)"));
    ASSERT_TRUE(profile->WriteString("Options", "Quoted", "'tab\\there'"));

    TGenDictionary dict;
    ASSERT_TRUE(dict.AddProfileVariables(*profile, 3));  // the section "Options"
    String text = "$(Header)|$(Quoted)";
    ASSERT_TRUE(dict.Expand(text));
    EXPECT_STREQ(text, "// Acme   Corp|tab\there");

    EXPECT_FALSE(dict.AddProfileVariables(*profile, 499));  // no such section
}

}  // namespace
