// Inclusion symbols: the symbol of each style for a few file names, the
// style that a symbol names, patterns of the profile, and patterns that
// cannot make a symbol.
#include <string>

#include <gtest/gtest.h>

#include "codegen/includesym.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"

namespace {

// One file name and the symbols expected for it. The array is indexed with style - COND_ZORVANE,
// so its strings must stand in the order of the enumerators from COND_ZORVANE to COND_CUSTOM2.
struct SymbolCase {
    const char* file;
    const char* symbols[5];  // styles 2 to 6
};

// The rows pin how a name becomes a symbol. Quotes, brackets and the directory are dropped, and a
// hyphen becomes an underscore. The first style leaves out only the extension .h, with case
// counting: foo.hpp gives FOO_HPP_INCLUDED and foo.H gives FOO_H_INCLUDED. A symbol that would
// begin with a digit gets an underscore in front, so 3d.h gives _3D_INCLUDED, while __3D_H needs
// no more.
const SymbolCase kSymbols[] = {
    {"foo.h", {"FOO_INCLUDED", "__FOO_H", "_INC_FOO", "_FOO_INCLUDED", "FOO_H"}},
    {"foo.hpp", {"FOO_HPP_INCLUDED", "__FOO_H", "_INC_FOO", "_FOO_INCLUDED", "FOO_H"}},
    {"my-file.h", {"MY_FILE_INCLUDED", "__MY_FILE_H", "_INC_MY_FILE", "_MY_FILE_INCLUDED", "MY_FILE_H"}},
    {"3d.h", {"_3D_INCLUDED", "__3D_H", "_INC_3D", "_3D_INCLUDED", "_3D_H"}},
    {"\"foo.h\"", {"FOO_INCLUDED", "__FOO_H", "_INC_FOO", "_FOO_INCLUDED", "FOO_H"}},
    {"<sub/foo.h>", {"FOO_INCLUDED", "__FOO_H", "_INC_FOO", "_FOO_INCLUDED", "FOO_H"}},
    {"foo.H", {"FOO_H_INCLUDED", "__FOO_H", "_INC_FOO", "_FOO_INCLUDED", "FOO_H"}},
};

class IncludeSymbols : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests can use sys
    // without checking it again.
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }
    // Writes to the user profile. Call it before constructing the utility under test, which takes
    // its patterns at construction.
    void SetPattern(const char* name, const char* value)
    {
        ASSERT_TRUE(sys.System().GetUserProfile(0)->WriteString("Template Variables", name, value));
    }

    TSystemFixture sys{"zrvn-incsym"};
};

TEST_F(IncludeSymbols, EachStyleOfEachFile)
{
    TIncludeSymbolUtility utility(&sys.System());
    ASSERT_FALSE(utility.Error());
    // Both directions are checked from one table: the style must make the symbol, and the symbol
    // must lead back to a style.
    for (const SymbolCase& c : kSymbols) {
        for (int style = COND_ZORVANE; style <= COND_CUSTOM2; ++style) {
            SCOPED_TRACE(std::string(c.file) + " style " + std::to_string(style));
            String symbol;
            ASSERT_EQ(utility.GetIncludeSymbol(static_cast<CONDSTYLE>(style), c.file, nullptr, symbol), 1);
            EXPECT_STREQ(symbol, c.symbols[style - COND_ZORVANE]);

            // Inverted: the lowest style that makes the same symbol.
            int lowest = style;
            // Styles can share a symbol, and the match then names the lowest. For 3d.h, styles 2
            // and 5 both make _3D_INCLUDED, so matching the symbol of style 5 must find style 2.
            // The std::string makes == compare the text and not the pointers.
            for (int s = COND_ZORVANE; s < style; ++s)
                if (std::string(c.symbols[s - COND_ZORVANE]) == c.symbols[style - COND_ZORVANE]) {
                    lowest = s;
                    break;
                }
            CONDSTYLE found = COND_NONE;
            EXPECT_EQ(utility.MatchCondStyle(symbol, c.file, found), 1);
            EXPECT_EQ(found, lowest);
        }
    }
}

TEST_F(IncludeSymbols, TheDefaultExtensionCountsForAFileWithoutOne)
{
    TIncludeSymbolUtility utility(&sys.System());
    String symbol;
    // foo is treated as foo.h, so the extension drops out of the symbol. In the next call the
    // file's own .hh wins over the default and shows up as HH.
    ASSERT_EQ(utility.GetIncludeSymbol(COND_ZORVANE, "foo", ".h", symbol), 1);
    EXPECT_STREQ(symbol, "FOO_INCLUDED");
    ASSERT_EQ(utility.GetIncludeSymbol(COND_ZORVANE, "foo.hh", ".h", symbol), 1);
    EXPECT_STREQ(symbol, "FOO_HH_INCLUDED");
}

// A file without extension matches with the extension the generator gives
// it; the file's own extension always holds.
struct DefaultExtCase {
    const char* symbol;
    const char* file;
    const char* defaultExt;
    // The expected return value of MatchCondStyle; with 0, style is the COND_NONE that the test
    // puts in beforehand.
    int matched;
    CONDSTYLE style;
};

// With neither an extension nor a default, the part between the underscores is empty, so <vector>
// makes VECTOR__INCLUDED and VECTOR_INCLUDED does not match.
const DefaultExtCase kDefaultExts[] = {
    {"VECTOR_INCLUDED", "<vector>", ".h", 1, COND_ZORVANE},
    {"VECTOR_HPP_INCLUDED", "<vector>", ".hpp", 1, COND_ZORVANE},
    {"_INC_VECTOR", "<vector>", ".h", 1, COND_MICROSOFT},
    {"VECTOR_INCLUDED", "<vector>", nullptr, 0, COND_NONE},
    {"VECTOR__INCLUDED", "<vector>", nullptr, 1, COND_ZORVANE},
    {"FOO_HH_INCLUDED", "\"foo.hh\"", ".h", 1, COND_ZORVANE},
    {"FOO_INCLUDED", "\"foo.hh\"", ".h", 0, COND_NONE},
};

TEST_F(IncludeSymbols, AFileWithoutExtensionMatchesWithTheDefaultExtension)
{
    TIncludeSymbolUtility utility(&sys.System());
    for (const DefaultExtCase& c : kDefaultExts) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.file + " " + (c.defaultExt ? c.defaultExt : "(none)"));
        // Set anew for each case, since a failed match leaves the variable as it was.
        CONDSTYLE found = COND_NONE;
        EXPECT_EQ(utility.MatchCondStyle(c.symbol, c.file, found, c.defaultExt), c.matched);
        EXPECT_EQ(found, c.style);
        EXPECT_FALSE(utility.Error());
    }
}

TEST_F(IncludeSymbols, ASymbolOfNoStyleMatchesNothingAndLeavesNoFailure)
{
    TIncludeSymbolUtility utility(&sys.System());
    // A value other than COND_NONE shows that a failed match does not write to its output.
    CONDSTYLE found = COND_CUSTOM1;
    EXPECT_EQ(utility.MatchCondStyle("FOO_GUARD", "foo.h", found), 0);
    EXPECT_FALSE(utility.Error());
    EXPECT_EQ(found, COND_CUSTOM1);
    EXPECT_EQ(utility.MatchCondStyle("foo_included", "foo.h", found), 0);  // case matters
}

TEST_F(IncludeSymbols, StylesWithoutAPatternFail)
{
    TIncludeSymbolUtility utility(&sys.System());
    // The values next to the valid range of 2 to 6, and zero.
    for (int style : {0, 1, 7}) {
        // Filled beforehand to prove that a failure leaves the caller's string alone.
        String symbol("kept");
        EXPECT_EQ(utility.GetIncludeSymbol(static_cast<CONDSTYLE>(style), "foo.h", nullptr, symbol), 0);
        EXPECT_EQ(utility.Status(), ESP_INTERNAL_ERROR);
        EXPECT_STREQ(utility.LocMsg(), "GetIncludeSymbol()");
        EXPECT_STREQ(symbol, "kept");
        // Without this, the status seen for the next style could be left over from this one.
        utility.ClearError();
    }
}

TEST_F(IncludeSymbols, APatternOfTheProfileReplacesTheDefault)
{
    // The plus sign gives upper case and its absence keeps the case: for foo.h the parts are FOO
    // and h, hence FOO_h_GUARD.
    SetPattern("_IncSymbolCustom1", "$(+_primary)_$(_ext[1])_GUARD");
    TIncludeSymbolUtility utility(&sys.System());
    String symbol;
    ASSERT_EQ(utility.GetIncludeSymbol(COND_CUSTOM1, "foo.h", nullptr, symbol), 1);
    EXPECT_STREQ(symbol, "FOO_h_GUARD");
    CONDSTYLE found = COND_NONE;
    ASSERT_EQ(utility.MatchCondStyle("FOO_h_GUARD", "foo.h", found), 1);
    EXPECT_EQ(found, COND_CUSTOM1);

    // The project profile comes first.
    TProfile project(sys.At("project.ini").c_str());
    ASSERT_TRUE(project.WriteString("Template Variables", "_IncSymbolCustom1", "P_$(+_primary)"));
    sys.System().SetProjectProfile(&project);
    TIncludeSymbolUtility projectUtility(&sys.System());
    // The project profile is needed only while projectUtility is constructed, and the P_FOO below
    // proves that the pattern was kept. Detaching it here also means that the system holds no
    // pointer to the local profile after the test body ends.
    sys.System().SetProjectProfile(nullptr);
    ASSERT_EQ(projectUtility.GetIncludeSymbol(COND_CUSTOM1, "foo.h", nullptr, symbol), 1);
    EXPECT_STREQ(symbol, "P_FOO");
}

TEST_F(IncludeSymbols, AnUnusablePatternFailsInsteadOfMakingASymbol)
{
    // Three ways to be unusable: an undefined variable, a missing closing parenthesis and an empty
    // pattern. Each has its own status below.
    SetPattern("_IncSymbolBorland", "$(no_such_variable_zrvn)");
    SetPattern("_IncSymbolMicrosoft", "$(+_primary");
    SetPattern("_IncSymbolCustom2", "");
    TIncludeSymbolUtility utility(&sys.System());
    const struct {
        CONDSTYLE style;
        int status;
    } cases[] = {
        {COND_BORLAND, ESP_VARIABLE_NOT_DEFINED},
        {COND_MICROSOFT, ESP_VARIABLE_SYNTAX},
        {COND_CUSTOM2, ESP_INVALID_INPUT},
    };
    for (const auto& c : cases) {
        String symbol("kept");
        EXPECT_EQ(utility.GetIncludeSymbol(c.style, "foo.h", nullptr, symbol), 0) << c.style;
        EXPECT_EQ(utility.Status(), c.status) << c.style;
        EXPECT_STREQ(symbol, "kept");
        utility.ClearError();
    }
    // A symbol that cannot be made fails the match too, with its failure.
    CONDSTYLE found = COND_NONE;
    EXPECT_EQ(utility.MatchCondStyle("NOTHING", "foo.h", found), 0);
    // The status is that of the Borland pattern, so the Microsoft and Custom2 patterns, which are
    // unusable too, must not replace it.
    EXPECT_EQ(utility.Status(), ESP_VARIABLE_NOT_DEFINED);
}

TEST(IncludeSymbolsWithoutPatterns, FailRatherThanMakeASymbol)
{
    // Constructed without a system, the utility has no patterns until Init is called.
    TIncludeSymbolUtility utility;
    String symbol;
    EXPECT_EQ(utility.GetIncludeSymbol(COND_ZORVANE, "foo.h", nullptr, symbol), 0);
    EXPECT_EQ(utility.Status(), ESP_INTERNAL_ERROR);
    CONDSTYLE found = COND_NONE;
    // Cleared so that the error tested below can only come from MatchCondStyle.
    utility.ClearError();
    EXPECT_EQ(utility.MatchCondStyle("FOO_INCLUDED", "foo.h", found), 0);
    EXPECT_TRUE(utility.Error());

    // Patterns made later serve.
    EXPECT_EQ(utility.Init(nullptr), 1);
    ASSERT_EQ(utility.GetIncludeSymbol(COND_ZORVANE, "foo.h", nullptr, symbol), 1);
    EXPECT_STREQ(symbol, "FOO_INCLUDED");
}

}  // namespace
