// Tests of TRegEx: the pattern language, its syntax errors, variables, the
// tree display, agreement of the wildcard subset with fnmatch(3) over a real
// directory tree, and bounded matching of pathological patterns.
#include "kernel/regex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A whole of 1 demands that the pattern use up the entire text, while 0 accepts a matched prefix.
// So "*.h" on "a.hpp" expects 0 with whole 1, but 1 with whole 0, where the match ends after
// "a.h".
struct MatchCase {
    const char* pattern;
    const char* text;
    int whole;
    int expected;
};

// Each case gets its own TRegEx, so a case directive in one pattern cannot affect the next row. A
// pattern that does not compile ends this helper at once and skips the remaining rows, but the
// calling test goes on.
void ExpectCases(const std::vector<MatchCase>& cases, int caseSensitive = 0)
{
    for (const MatchCase& c : cases) {
        TRegEx re;
        // The flag has to be set before Compile, because character sets take their case folding
        // when they are built.
        re.CaseSensitive(caseSensitive);
        ASSERT_TRUE(re.Compile(c.pattern)) << c.pattern;
        EXPECT_EQ(re.Match(c.text, c.whole), c.expected)
            << "pattern '" << c.pattern << "' text '" << c.text << "' whole " << c.whole;
        if (!c.expected) {
            EXPECT_EQ(re.Status(), ESP_REGEX_NO_MATCH);
        }
    }
}

TEST(RegEx, WildcardsAndLiterals)
{
    ExpectCases({
        {"*.h", "a.h", 1, 1},
        {"*.h", "x.y.h", 1, 1},
        {"*.h", "A.H", 1, 1},
        {"*.h", "a.hpp", 1, 0},
        {"*.h", "a.hpp", 0, 1},
        {"*.h", "a.h.h", 1, 1},
        {"a?c", "abc", 1, 1},
        {"a?c", "ac", 1, 0},
        {"a?", "a", 0, 0},
        {"*", "", 1, 1},
        {"*", "anything at all", 1, 1},
        {"abc", "ABC", 1, 1},
        {"abc", "abcd", 0, 1},
        {"abc", "ab", 0, 0},
    });
}

TEST(RegEx, CaseSensitivityAndDirectives)
{
    ExpectCases({{"ABC", "abc", 1, 1}, {"[@case]ABC", "abc", 1, 0}, {"[@case]ABC", "ABC", 1, 1},
        {"[@case]a[@nocase]B", "ab", 1, 1}});
    ExpectCases({{"ABC", "abc", 1, 0}, {"[A-C]x", "bX", 1, 0}, {"[A-C]x", "Bx", 1, 1}}, 1);

    // Constants read the flag when matching; sets when they are built.
    TRegEx re("[a-c]x");
    re.CaseSensitive(1);
    EXPECT_TRUE(re.Match("Bx", 1)) << "the set was built case-insensitively";
    EXPECT_FALSE(re.Match("bX", 1)) << "the constant reads the flag when matching";
    // Recompile builds the tree again from the stored expression under the present flag. The set
    // then holds only a to c, so "Bx" now fails at the set and no longer passes it.
    EXPECT_TRUE(re.Recompile());
    EXPECT_FALSE(re.Match("Bx", 1));
    EXPECT_TRUE(re.Match("bx", 1));

    TRegEx bad;
    // Directive names are compared exactly, even though the object itself is case-insensitive
    // here.
    EXPECT_FALSE(bad.Compile("[@Case]abc"));
    EXPECT_EQ(bad.Status(), ESP_REGEX_SYNTAX);
}

TEST(RegEx, CaseDirectiveLeavesTheFlagSet)
{
    TRegEx re("[@case]x");
    EXPECT_EQ(re.IsCaseSensitive(), 1);
    EXPECT_FALSE(re.Match("X", 1));
}

TEST(RegEx, AlternationAndBacktracking)
{
    // In the first row the branch a is taken first, c then fails against b, and the matcher must
    // come back to try ab. In the long pattern the count belongs to the digit set alone: zero
    // digits let "_Base" match, and a third digit in "_Base123" is one too many.
    ExpectCases({
        {"(a|ab)c", "abc", 1, 1},
        {"(a|ab)c", "ac", 1, 1},
        {"(a|ab)c", "abd", 0, 0},
        {"x|y|z", "z", 1, 1},
        {"(x|y)(1|2)", "y2", 1, 1},
        {"_(ThisClass|NumBaseClass|(Base[0-9][#0-2]))", "_Base12", 1, 1},
        {"_(ThisClass|NumBaseClass|(Base[0-9][#0-2]))", "_NumBaseClass", 1, 1},
        {"_(ThisClass|NumBaseClass|(Base[0-9][#0-2]))", "_Base123", 1, 0},
        {"_(ThisClass|NumBaseClass|(Base[0-9][#0-2]))", "_Base", 1, 1},
    });
}

TEST(RegEx, CountedRepetition)
{
    // A count applies to the whole constant before it, so "ab[#2]" means abab and not abb. A
    // maximum below the minimum gives way to the minimum: "a[#3-1]" takes exactly three. After
    // "a[#2-3]", an empty "[#]" repeats 2 to 3, while "[#-]" keeps the minimum of 2 but not the
    // maximum of 3, so bbb is too long.
    ExpectCases({
        {"ab[#2]", "abab", 1, 1},
        {"ab[#2]", "abb", 1, 0},
        {"a[#0-2]", "", 1, 1},
        {"a[#0-2]", "a", 1, 1},
        {"a[#0-2]", "aa", 1, 1},
        {"a[#0-2]", "aaa", 1, 0},
        {"a[#3-1]", "aaa", 1, 1},
        {"a[#3-1]", "aa", 1, 0},
        {"a[#3-1]", "aaaa", 1, 0},
        {"a[#2-]", "aa", 1, 1},
        {"a[#2-]", "aaa", 1, 0},
        {"a[#>2]", "aa", 1, 1},  // '>' is read and has no effect
        {"a[#1]b", "ab", 1, 1},  // 1..1 builds no node
        {"a[#2-4]x", "aaaax", 1, 1},
        {"a[#2-4]x", "aaaaax", 1, 0},
        // A count that a token does not give keeps the previous one.
        {"a[#2-3]b[#]", "aabbb", 1, 1},
        {"a[#2-3]b[#-]", "aabb", 1, 1},
        {"a[#2-3]b[#-]", "aabbb", 1, 0},
    });
}

TEST(RegEx, CharacterSets)
{
    // The range "[!-/]" does not take in the characters between its ends: it accepts ! but neither
    // # nor /. A backquote turns the minus into a plain member, so "[a`-z]" holds a, minus and z
    // but not m. A negated set still needs a character to consume and fails on empty text; "[]"
    // matches nothing, and its complement "[~]" accepts even a control character.
    ExpectCases({
        {"[a-z]", "q", 1, 1},
        {"[a-z]", "Q", 1, 1},
        {"[!-/]", "!", 1, 1},
        {"[!-/]", "/", 1, 0},
        {"[!-/]", "#", 1, 0},
        {"[a`-z]", "-", 1, 1},
        {"[a`-z]", "Z", 1, 1},
        {"[a`-z]", "m", 1, 0},
        {"[~0-9]", "x", 1, 1},
        {"[~0-9]", "5", 1, 0},
        {"[~0-9]", "", 0, 0},
        {"[]", "a", 0, 0},
        {"[]", "", 0, 0},
        {"[a-]", "-", 1, 0},  // the '-' before ']' is dropped
        {"[a-]", "a", 1, 1},
        {"[`]]", "]", 1, 1},
        {"[~]", "\x01", 1, 1},
    });
    // With the flag on, the set is not folded, so Q lies outside a-z and its complement accepts
    // it.
    ExpectCases({{"[a-z]", "Q", 1, 0}, {"[~a-z]", "Q", 1, 1}}, 1);
}

TEST(RegEx, ComplementAndEnd)
{
    // A complement covers the whole constant after it and can take a run of text: in "(~x)y" on
    // "aay" it takes aa and leaves y for the constant. The end mark consumes nothing, so "a(&|b)"
    // on "ab" fails at the mark with b still left, then succeeds through the other branch.
    ExpectCases({
        {"~a", "bba", 1, 0},
        {"~a", "bbb", 1, 1},
        {"~ab", "xxab", 1, 0},
        {"~ab", "xxa", 1, 1},
        {"(~x)y", "aaaa", 0, 0},
        {"(~x)y", "aay", 1, 1},
        {"&", "", 1, 1},
        {"&", "a", 0, 0},
        {"a&", "a", 0, 1},
        {"a&", "ab", 0, 0},
        {"a(&|b)", "ab", 1, 1},
    });
}

TEST(RegEx, EscapesAndCaret)
{
    // Outside a set, the backquote also strips the brackets of their meaning, so "`[x`]" is the
    // plain text [x]. An unescaped caret is a syntax error.
    ExpectCases(
        {{"`^", "^", 1, 1}, {"a`*b", "a*b", 1, 1}, {"a`*b", "axb", 1, 0}, {"``", "`", 1, 1}, {"`[x`]", "[x]", 1, 1}});
    TRegEx re;
    EXPECT_FALSE(re.Compile("^"));
    EXPECT_FALSE(re.Compile("a^"));
}

TEST(RegEx, VariablesCaptureAndReMatch)
{
    // A star inside an assignment is retried with longer captures until the rest fits: on
    // "foo-foo" x must grow to foo before the minus and the reference can match. A reference to a
    // name that is assigned nowhere still compiles and fails only when matching.
    ExpectCases({
        {"(abc)[:x]-[=x]", "abc-abc", 1, 1},
        {"(abc)[:x]-[=x]", "abc-abd", 1, 0},
        {"(*)[:x]-[=x]", "foo-foo", 1, 1},
        {"(*)[:x]-[=x]", "foo-bar", 1, 0},
        {"(a[#0-3])[:v]b[=v]", "b", 0, 0},  // an empty capture never matches
        {"[=nothing]", "a", 0, 0},
        // Of two assignments with one name, the first one tried is meant: the
        // left one here was never reached, the right one captured a.
        {"(c(d)[:x]|(a)[:x])[=x]", "aa", 1, 1},
        {"(c(d)[:x]|(a)[:x])[=x]", "ab", 1, 0},
    });

    TRegEx re("(abc)[:x]*");
    ASSERT_TRUE(re.Match("abcdef", 1));
    std::uint16_t needed = 0;
    char raw[2];
    // A size of 0 asks for the space needed, which is written into the buffer as a 16-bit number,
    // so the buffer must still hold two bytes. The answer counts the terminating zero: abc needs
    // 4. It is copied out with memcpy because a char array need not be aligned for a 16-bit read.
    ASSERT_TRUE(re.FindVariable("x", raw, 0));
    std::memcpy(&needed, raw, sizeof needed);
    EXPECT_EQ(needed, 4);
    char buffer[8];
    // The filler would show up in the comparison if the terminating zero were not written. A size
    // of 3 leaves room for two characters and the zero, hence "ab".
    std::memset(buffer, 'Z', sizeof buffer);
    ASSERT_TRUE(re.FindVariable("x", buffer, 3));
    EXPECT_STREQ(buffer, "ab");
    ASSERT_TRUE(re.FindVariable("x", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
    // With no buffer the call only answers whether the variable has a value.
    EXPECT_TRUE(re.FindVariable("x", nullptr, 0));
    EXPECT_FALSE(re.FindVariable("y", buffer, sizeof buffer));
    EXPECT_FALSE(re.FindVariable("X", buffer, sizeof buffer));  // names compare exactly

    // An assignment not tried since the tree was reset answers 0.
    TRegEx alt("a|(b)[:v]");
    ASSERT_TRUE(alt.Match("a", 1));
    EXPECT_FALSE(alt.FindVariable("v", nullptr, 0));

    // The search passes over an assignment of the name that was not tried.
    TRegEx twice("c(d)[:x]|(ab)[:x]");
    ASSERT_TRUE(twice.Match("ab", 1));
    ASSERT_TRUE(twice.FindVariable("x", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "ab");

    TRegEx none;
    EXPECT_FALSE(none.FindVariable("x", buffer, sizeof buffer));
}

TEST(RegEx, SyntaxErrorsReportTheColumn)
{
    struct ErrorCase {
        const char* expression;
        const char* location;
    };
    // The column is only near the error: the caret is the third character in both of the first two
    // rows, yet 4 is reported when two characters follow it and 3 when one does.
    const ErrorCase cases[] = {
        {"ab^cd", "Near column 4"},
        {"ab^c", "Near column 3"},
        {"(ab", "Near column 2"},
    };
    for (const ErrorCase& c : cases) {
        TRegEx re;
        EXPECT_EQ(re.Compile(c.expression), 0) << c.expression;
        EXPECT_EQ(re.Status(), ESP_REGEX_SYNTAX);
        ASSERT_NE(re.LocMsg(), nullptr);
        EXPECT_STREQ(re.LocMsg(), c.location) << c.expression;
        // After a syntax error the diagnostic holds the expression itself, while the location
        // message holds the column.
        ASSERT_NE(re.DiagMsg(), nullptr);
        EXPECT_STREQ(re.DiagMsg(), c.expression);
        EXPECT_FALSE(re.IsCompiled());
    }

    // Every form that the grammar does not allow where it stands.
    for (const char* bad : {"[#2]", "[:x]", "*[#2]", "a[#2][#3]", "a|", "|a", "()", "a(|b)", "", "[abc", "[#2", "[:x",
             "[=x", "a[#x]", "~", "a)b", "[@case]", "ab`", "a[@foo]b"}) {
        // The refused forms include a suffix with nothing before it, an empty alternative, an
        // unclosed bracket and a backquote with nothing to escape. A star already is a count, so
        // "*[#2]" is refused like "a[#2][#3]"; counting a counted item needs parentheses around
        // it.
        TRegEx re;
        EXPECT_EQ(re.Compile(bad), 0) << bad;
        EXPECT_EQ(re.Status(), ESP_REGEX_SYNTAX) << bad;
        EXPECT_NE(re.LocMsg(), nullptr) << bad;
    }
}

TEST(RegEx, CompileStateAndReset)
{
    TRegEx re;
    EXPECT_FALSE(re.IsCompiled());
    // Matching with nothing compiled is reported as an ordinary mismatch.
    EXPECT_EQ(re.Match("a", 0), 0);
    EXPECT_EQ(re.Status(), ESP_REGEX_NO_MATCH);

    // A null expression succeeds without building a tree, so a result of 1 does not prove that
    // anything is compiled. An empty string, by contrast, is a syntax error.
    EXPECT_EQ(re.Compile(nullptr), 1);
    EXPECT_FALSE(re.IsCompiled());

    ASSERT_TRUE(re.Compile("ab*"));
    EXPECT_STREQ(re.GetExpr(), "ab*");
    ASSERT_TRUE(re.Match("abcd", 0));
    // GetMatch returns the whole text, not just the matched part; GetMatchPos points into that
    // same text, just behind what was consumed. Here the star takes nothing, so the position is 2.
    EXPECT_STREQ(re.GetMatch(), "abcd");
    // The shortest prefix is accepted first.
    EXPECT_EQ(re.GetMatchPos(), static_cast<const char*>(re.GetMatch()) + 2);

    // A failed compile leaves nothing compiled.
    EXPECT_FALSE(re.Compile("a^"));
    EXPECT_FALSE(re.IsCompiled());
    EXPECT_EQ(re.GetMatchPos(), nullptr);

    // A failed match keeps the tree.
    ASSERT_TRUE(re.Compile("x"));
    EXPECT_FALSE(re.Match("y", 1));
    EXPECT_TRUE(re.Match("x", 1));

    re.Reset();
    EXPECT_FALSE(re.IsCompiled());
    EXPECT_STREQ(re.GetExpr(), "");
}

TEST(RegEx, DisplayWritesTheTree)
{
    TRegEx re("a|b");
    std::ostringstream out;
    re.Display(out);
    // Each line starts with the node's depth and a colon, followed by one tab more than the depth.
    EXPECT_EQ(out.str(), "0:\tOR\n1:\t\tConstant: \"a\"\n1:\t\tConstant: \"b\"\n");

    // A sequence is stored as nested pairs, so the third part hangs under a second AND. The star
    // appears as a count from 0 to 65535 over any character, and the set shows both cases because
    // it was built case-insensitively.
    TRegEx more("(x [ab])[:v]*(~y)[#2-3]");
    std::ostringstream tree;
    more.Display(tree);
    EXPECT_EQ(tree.str(), "0:\tAND\n"
                          "1:\t\tVariable Assignent: v\n"
                          "2:\t\t\tAND\n"
                          "3:\t\t\t\tConstant: \"x \"\n"
                          "3:\t\t\t\tChar Set: ABab\n"
                          "1:\t\tAND\n"
                          "2:\t\t\tCounted: Min=0, Max=65535\n"
                          "3:\t\t\t\tAny Character\n"
                          "2:\t\t\tCounted: Min=2, Max=3\n"
                          "3:\t\t\t\tNOT\n"
                          "4:\t\t\t\t\tConstant: \"y\"\n");
}

TEST(RegEx, CharSetTextNamesOddMembers)
{
    // Members are listed in character order, not as written: the control character comes first as
    // its number, then the space by name, then Z and z from folding.
    TRegEx re("[ `\x01z]&");
    std::ostringstream out;
    re.Display(out);
    EXPECT_NE(out.str().find("Char Set: <1><Space>Zz"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("End of String"), std::string::npos);
    TRegEx ref("[=name]");
    std::ostringstream refOut;
    ref.Display(refOut);
    EXPECT_EQ(refOut.str(), "0:\tVariable Reference: name\n");
}

// The wildcard subset ('*', '?' and plain characters) must agree with
// fnmatch(3) with case folding over the file names of a tree we did not write.
TEST(RegEx, WildcardsAgreeWithFnmatchOverARealTree)
{
    namespace fs = std::filesystem;
    // The set drops names that occur in several directories, and the limit of 20000 bounds the
    // work for each pattern.
    std::set<std::string> names;
    std::error_code ec;
    for (const char* top : {"/usr/include", "/usr/share/doc"}) {
        if (!fs::exists(top))
            continue;
        // Building and advancing the iterator through ec makes an error in these calls end the
        // walk of this tree instead of throwing.
        for (auto it = fs::recursive_directory_iterator(top, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator() && names.size() < 20000; it.increment(ec)) {
            if (ec)
                break;
            names.insert(it->path().filename().string());
        }
    }
    // With too few names the comparison would pass without proving much, so the test is skipped
    // instead.
    if (names.size() < 100)
        GTEST_SKIP() << "no system tree to compare with";

    const char* patterns[] = {"*", "*.h", "*.H", "?", "??*", "*_*", "std*", "*.h*", "*t*i*", "*.?", "*-*-*", "s?s*",
        "*.gz", "a*", "*e", "??????", "*.*.*", "lib*.h", "*config*", "X*.h", "*.hpp", "*?.h", "c*t*.h", "*o?t*"};
    for (const char* pattern : patterns) {
        // One object serves all names of a pattern, so anything left over from an earlier match
        // would show as a disagreement.
        TRegEx re;
        ASSERT_TRUE(re.Compile(pattern)) << pattern;
        int agreements = 0;
        for (const std::string& name : names) {
            // fnmatch returns 0 for a match and always compares the whole name, which is why Match
            // is called with whole set to 1.
            const int expected = fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0;
            const int got = re.Match(name.c_str(), 1);
            EXPECT_EQ(got, expected) << "pattern '" << pattern << "' name '" << name << "'";
            agreements += got == expected;
        }
        EXPECT_EQ(agreements, static_cast<int>(names.size())) << pattern;
    }
}

// A typed pattern can make backtracking explode; the match stays bounded
// (a match that did not would hold the test up to its hang guard).
TEST(RegEx, PathologicalPatternsEnd)
{
    // The text has no b, so each way of sharing the a's among the stars fails only at the very
    // end.
    TRegEx stars("*a*a*a*a*a*a*a*a*a*a*b");
    const std::string as(200, 'a');
    EXPECT_FALSE(stars.Match(as.c_str(), 1));
    EXPECT_EQ(stars.Status(), ESP_REGEX_NO_MATCH);

    // Both branches accept the same letter, so 60 letters can be taken in at least 2 to the power
    // of 60 ways before the missing b settles the result.
    TRegEx nested("((a|a)[#0-40])[#0-40]b");
    EXPECT_FALSE(nested.Match(std::string(60, 'a').c_str(), 1));

    // A long sequence and deep nesting do not recurse per node.
    std::string longSeq(20000, '?');
    TRegEx many(longSeq.c_str());
    ASSERT_TRUE(many.IsCompiled());
    EXPECT_TRUE(many.Match(std::string(20000, 'x').c_str(), 1));
    EXPECT_FALSE(many.Match(std::string(19999, 'x').c_str(), 1));

    // No match is run on this one: it exercises compiling the chain of complements and destroying
    // it.
    std::string complements(20000, '~');
    complements += 'a';
    TRegEx manyNots(complements.c_str());
    EXPECT_TRUE(manyNots.IsCompiled());

    // The limit is inclusive: kMaxNesting parentheses compile, one more is refused, and the same
    // object can be used again after the refusal.
    const std::string tooDeep =
        std::string(TRegEx::kMaxNesting + 1, '(') + "a" + std::string(TRegEx::kMaxNesting + 1, ')');
    TRegEx deep;
    EXPECT_FALSE(deep.Compile(tooDeep.c_str()));
    const std::string deepOk = std::string(TRegEx::kMaxNesting, '(') + "a" + std::string(TRegEx::kMaxNesting, ')');
    EXPECT_TRUE(deep.Compile(deepOk.c_str()));
    EXPECT_TRUE(deep.Match("A", 1));
}

TEST(RegEx, StepLimitGivesUpWithADiagnostic)
{
    TRegEx re("*a*a*a*a*b");
    re.SetStepLimit(1000);
    EXPECT_FALSE(re.Match(std::string(100, 'a').c_str(), 1));
    // Giving up has the same status as a real mismatch; the diagnostic is what tells that the
    // limit was hit.
    EXPECT_EQ(re.Status(), ESP_REGEX_NO_MATCH);
    ASSERT_NE(re.DiagMsg(), nullptr);
    // An easy text still matches under the same limit, and the tree is usable again.
    EXPECT_TRUE(re.Match("aaaab", 1));
}

}  // namespace
