/*
 * Checks the helpers that tidy identifiers and keyword lists and that take data declarations
 * apart, each against a table of inputs and exact results. The first two work in place on a
 * character buffer and tell whether they changed it. The declaration helpers look for the `$`
 * marker or the initial value and cut the text around the declared name. A last test fills a
 * declaration pattern with a name.
 */
#include "model/declnorm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NormalizeIdentifier, CollapsesInnerBlanksInPlace)
{
    struct Case {
        const char* in;
        // Put in place of each inner run of blanks. A null character removes the run altogether,
        // so "a b" becomes "ab".
        char separator;
        const char* out;
        // Tells whether an inner run changed. Trimming the ends does not count: "  abc  " is
        // shortened but gives 0, while a tab turned into a blank gives 1.
        int result;
    } cases[] = {
        {"  unsigned \t int  ", ' ', "unsigned int", 1},
        {"  abc  ", ' ', "abc", 0},
        {"a b", '\0', "ab", 1},
        {"a  b", '_', "a_b", 1},
        {"a b", ' ', "a b", 0},
        {"a\tb", ' ', "a b", 1},
        {"", ' ', "", 0},
        {" \t ", ' ', "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string buffer(c.in);
        // The terminator becomes part of the string's own length, so the function may write to it.
        // After shortening, c_str() is read only up to the first null character.
        buffer.push_back('\0');
        EXPECT_EQ(c.result, NormalizeIdentifier(buffer.data(), c.separator));
        EXPECT_STREQ(c.out, buffer.c_str());
    }
}

TEST(NormalizeKeywords, SortsDeduplicatesAndJoins)
{
    struct Case {
        const char* in;
        const char* out;
        // 1 as soon as the text differs, even if only an empty entry went, as in "x;". Words that
        // differ in case are separate entries with the capital first, so "b;B;b" loses one b and
        // becomes "B;b".
        int result;
    } cases[] = {
        {"  beta; Alpha ;;beta;  gamma  ray ", "Alpha;beta;gamma ray", 1},
        {"b;a", "a;b", 1},
        {"a;b", "a;b", 0},
        {"A;a", "A;a", 0},
        {"a;A", "A;a", 1},
        {";;", "", 1},
        {"", "", 0},
        {"x;", "x", 1},
        {"b;B;b", "B;b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string buffer(c.in);
        buffer.push_back('\0');
        EXPECT_EQ(c.result, NormalizeKeywords(buffer.data()));
        EXPECT_STREQ(c.out, buffer.c_str());
    }
}

TEST(DataDecl, MarkerIndex)
{
    struct Case {
        const char* decl;
        // A marker counts only where the declared name starts. Inside an identifier, within
        // brackets or after the equals sign it is ordinary text and gives -1.
        int index;
    } cases[] = {
        {"$x", 0},
        {"int $x", 4},
        {"int a$b", -1},
        {"int x = $y", -1},
        {"int x[$]", -1},
        {"", -1},
        {"int *$p", 5},
        {"int _$x", -1},
        {"int 9$x", -1},
        {"char $m_sz[32]", 5},
        {"int x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decl);
        EXPECT_EQ(c.index, GetSDDSMarkerIndex(c.decl));
    }
    EXPECT_EQ(-1, GetSDDSMarkerIndex(nullptr));
}

TEST(DataDecl, SplitWithAndWithoutMarker)
{
    struct Case {
        const char* decl;
        const char* type;
        const char* name;
        // Everything after the name. Type, name and rest joined together give the declaration back
        // without its first marker, so "int $a$b = 1" keeps the second one in the name.
        const char* rest;
    } cases[] = {
        {"char $m_szName[32]", "char ", "m_szName", "[32]"},
        {"int $m_nCount", "int ", "m_nCount", ""},
        {"$x", "", "x", ""},
        {"int $", "int ", "", ""},
        {"int $a$b = 1", "int ", "a$b", " = 1"},
        {"int x", "int ", "x", ""},
        {"unsigned long m_n = 5", "unsigned long ", "m_n", " = 5"},
        {"char *psz", "char *", "psz", ""},
        {"struct {int x;} s", "struct {int x;} ", "s", ""},
        {"char sz[N]", "char ", "sz", "[N]"},
        {"int a = b", "int ", "a", " = b"},
        {"", "", "", ""},
        // No identifier at all: everything stays in the rest.
        {"  *", "", "", "  *"},
        {"x", "", "x", ""},
        // Function pointers declare the pointer, never a parameter; a
        // parameter list is no declarator.
        {"void (*m_handler)(wxEvent& event)", "void (*", "m_handler", ")(wxEvent& event)"},
        {"int (TShape::*pm)(int n) = 0", "int (TShape::*", "pm", ")(int n) = 0"},
        {"int x(5)", "int ", "x", "(5)"},
        {"std::function<void(int a)> f", "std::function<void(int a)> ", "f", ""},
        // The initial value begins at the '=' outside template arguments.
        {"std::enable_if<(N >= 2), int>::type x = 0", "std::enable_if<(N >= 2), int>::type ", "x", " = 0"},
        {"std::enable_if<(N >= 2), int>::type $x = 0", "std::enable_if<(N >= 2), int>::type ", "x", " = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decl);
        // Filled beforehand to show that all three results are overwritten, even when a part is
        // empty.
        String type("junk"), name("junk"), rest("junk");
        EXPECT_EQ(1, SplitDataDecl(c.decl, type, name, rest));
        EXPECT_STREQ(c.type, type);
        EXPECT_STREQ(c.name, name);
        EXPECT_STREQ(c.rest, rest);
        EXPECT_STREQ(c.name, GetNameFromDataDecl(c.decl));
    }
}

TEST(DataDecl, TheInitializerBeginsAtTheFirstEqualsSignOutsideBrackets)
{
    const struct {
        const char* decl;
        // The equals sign must stand alone and outside brackets, quotes and comments. In "int
        // x=a==b" it is the one at 5. In "char c['='] = {0}" the quoted one at 8 is passed over
        // and 12 is returned.
        int index;
    } cases[] = {
        {"int x", -1},
        {"int x = 0", 6},
        {"int x=a==b", 5},
        {"std::enable_if<(N >= 2)> x = 0", 27},
        {"std::enable_if<N >= 2> x = 0", 25},
        {"bool b = a <= c", 7},
        {"bool b /* = true */", -1},
        {"int x /* count */ = 1", 18},
        {"const char* s = \"a=b\"", 14},
        {"char c['='] = {0}", 12},
        {"std::array<int, 1'000> a = {}", 25},
        {"std::map<int, std::vector<int>> m = {}", 34},
        {"int (*pfn)(int a = 1) = nullptr", 22},
        {"int x{1}", -1},
        {"bool b != c", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetInitializerIndex(c.decl), c.index) << c.decl;
}

TEST(NormalizedDeclaration, UnparseFillsPatternAndSpacesPunctuation)
{
    TNormalizedDeclaration d;
    EXPECT_EQ(1, d.IsNull());
    EXPECT_STREQ("", d.Unparse());

    d.strDeclName = "p";
    // Each `$` is replaced by the name, with a blank put before it and after the comma where they
    // are missing.
    d.strDeclPattern = "int&$,int*$";
    EXPECT_EQ(0, d.IsNull());
    EXPECT_STREQ("int& p, int* p", d.Unparse());

    d.strDeclName = "psz";
    d.strDeclPattern = "char*$";
    EXPECT_STREQ("char* psz", d.Unparse());

    d.strDeclName = "";
    d.strDeclPattern = "char* $";
    EXPECT_STREQ("char* ", d.Unparse());
    // A pattern without a marker gets the closing blank as well, so a name can be appended
    // directly.
    d.strDeclPattern = "int*";
    EXPECT_STREQ("int* ", d.Unparse());

    TNormalizedDeclaration copy(d);
    EXPECT_STREQ("int*", copy.strDeclPattern);
    // A failed parse leaves the object empty and does not keep the pattern it was copied with.
    EXPECT_EQ(0, copy.Parse("int x"));
    EXPECT_EQ(1, copy.IsNull());
    d.Reset();
    EXPECT_EQ(1, d.IsNull());
}

}  // namespace
