// The composer pages' input rules as pure functions: what a typed class
// name, namespace, data name, comment, function name or string value becomes
// before it is stored, and which class names and build-tag texts are refused.
#include <gtest/gtest.h>

#include <string>

#include "composer/normalize.h"
#include "composer/pageids.h"

namespace {

// Feeds typed texts from tables to the input rules and compares the results with what should be
// stored. The functions take plain strings and flags, so no system, repository or dialog is set
// up. Some rules rewrite the text, while the class name check and the build-tag limit just judge
// it.
struct TTextCase {
    const char* typed;
    const char* stored;
};

TEST(ClassNameRules, NormalisesBlanksAndNamespaceColons)
{
    const TTextCase names[] = {{"  a   b ", "a b"}, {"Point", "Point"}, {"\tList\t\tNode\n", "List Node"}, {"", ""}};
    for (const TTextCase& c : names)
        EXPECT_STREQ(NormalizeClassName(c.typed).c_str(), c.stored) << c.typed;
    // Colons go from both ends, also behind outer blanks, but stay between names. A run of blanks
    // inside becomes a single underscore, so "my  space" gives "my_space"; nothing but colons
    // gives an empty namespace.
    const TTextCase spaces[] = {{"::ns::", "ns"}, {" ::outer::inner:: ", "outer::inner"}, {"my  space", "my_space"},
        {":::", ""}, {"plain", "plain"}};
    for (const TTextCase& c : spaces)
        EXPECT_STREQ(NormalizeNamespace(c.typed).c_str(), c.stored) << c.typed;
}

TEST(ClassNameRules, RefusesSeparatorsEmptyNamesAndNamesThatDoNotReadBack)
{
    // '@' and ';' are refused inside a name too, whereas "::" is accepted. Blanks alone count as
    // empty.
    const struct {
        const char* typed;
        CLASSNAMECHECK expected;
    } cases[] = {
        {"Widget", CLASSNAME_OK},
        {"  Two  Words ", CLASSNAME_OK},
        {"Outer::Inner", CLASSNAME_OK},
        {"Widget@26", CLASSNAME_SEPARATOR},
        {"a@b", CLASSNAME_SEPARATOR},
        {"List;1", CLASSNAME_SEPARATOR},
        {"   ", CLASSNAME_EMPTY},
        {"", CLASSNAME_EMPTY},
        // A leading mark would read back as a selection mark, not a name.
        {"+Widget", CLASSNAME_NOT_READ_BACK},
        {"-Widget", CLASSNAME_NOT_READ_BACK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckClassName(c.typed), c.expected) << '"' << c.typed << '"';
}

TEST(DataRules, TrimSemicolonsAndCommentSlashes)
{
    const struct {
        const char* typed;
        // With 1, inner runs of blanks shrink to one; with 0 they are kept. The ends are trimmed
        // either way.
        int normalize;
        const char* name;
        const char* comment;
    } cases[] = {
        {"int x;", 0, "int x", "int x;"},
        {"  int   x ; ;  ", 0, "int   x ;", "int   x ; ;"},
        {"  int   x ;  ", 1, "int x", "int x ;"},
        {"// x", 0, "// x", "x"},
        {"  ///  note  here ", 1, "/// note here", "note here"},
        {"", 1, "", ""},
    };
    // Both rules get the same text to show how they differ. The name loses one trailing semicolon,
    // so "int   x ; ;" keeps its first, while the comment keeps semicolons and loses its leading
    // slashes.
    for (const auto& c : cases) {
        EXPECT_STREQ(NormalizeDataName(c.typed, c.normalize).c_str(), c.name) << c.typed;
        EXPECT_STREQ(NormalizeLineComment(c.typed, c.normalize).c_str(), c.comment) << c.typed;
    }
}

TEST(FunctionRules, PrefixesByKindAndTrailingParentheses)
{
    const struct {
        int kind;
        const char* prefix;
    } prefixes[] = {{NODEKIND_CONSTRUCTOR, "*"}, {NODEKIND_DESTRUCTOR, "~"}, {NODEKIND_OPERATOR, "operator "},
        {NODEKIND_GLOBAL_OPERATOR, "operator "}, {NODEKIND_MEMBER_FUNCTION, ""}, {NODEKIND_GLOBAL_FUNCTION, ""}};
    for (const auto& p : prefixes)
        EXPECT_STREQ(FunctionNamePrefix(p.kind), p.prefix) << p.kind;

    // A typed prefix is removed and a missing one is accepted, so "~Point()" and "Point" both give
    // "Point". Trailing parentheses go as well, except where they are the operator's whole name:
    // "operator ()" gives "()".
    const struct {
        const char* typed;
        const char* prefix;
        const char* name;
    } names[] = {
        {"Draw()", "", "Draw"},
        {"  Draw   Now  ", "", "Draw Now"},
        {"()", "operator ", "()"},
        {"operator ()", "operator ", "()"},
        {"operator   +", "operator ", "+"},
        {"+", "operator ", "+"},
        {"*", "*", ""},
        {"", "*", ""},
        {"~Point()", "~", "Point"},
        {"Point", "~", "Point"},
    };
    for (const auto& n : names)
        EXPECT_STREQ(NormalizeFunctionName(n.typed, n.prefix).c_str(), n.name) << n.typed;
}

TEST(StringRules, CodeStringsApplyLeftToRight)
{
    // In "W;W" the first W trims "  int ;; " to "int ;;", the semicolon code leaves "int ", and
    // the last W removes the blank this exposed. K trims, sorts and removes duplicates from a
    // list: "b; a ;b" gives "a;b". Unknown letters change nothing.
    const struct {
        const char* codes;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"W", "  owner  ", "owner"},
        {"W;W", "  int ;; ", "int"},
        {"W;W", " ; int ; ", "; int"},
        {"W/W", "  // note ", "note"},
        {"K", "b; a ;b", "a;b"},
        {"F", "src\\point.cpp", "src/point.cpp"},
        {"", "  kept  ", "  kept  "},
        {"xyz", " kept ", " kept "},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ApplyStringCodes(c.typed, c.codes).c_str(), c.stored) << c.codes << " on " << c.typed;
}

TEST(BuildTagRules, FourteenCharactersOfText)
{
    EXPECT_EQ(kBuildTagTextMaxChars, 14);
    EXPECT_TRUE(BuildTagTextFits(""));
    // Fourteen characters is the last length that fits; fifteen is the first refused.
    EXPECT_TRUE(BuildTagTextFits(std::string(14, 'T').c_str()));
    EXPECT_FALSE(BuildTagTextFits(std::string(15, 'T').c_str()));
}

}  // namespace
