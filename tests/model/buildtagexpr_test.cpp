// Build-tag expressions: compiling, formatting, evaluating, optimising and
// inverting, and a check of all of it against the real C preprocessor.
#include "model/buildtagexpr.h"

#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "kernel/status.h"
#include "model/dictionary.h"
#include "support/model/preprocessor.h"

namespace {

using Compiler = TBuildTagExprCompiler;

// `unit` n times, then `last`.
std::string Repeat(const std::string& unit, int n, const std::string& last)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += unit;
    return text + last;
}

TEST(BuildTagExpr, TextsThatDoNotCompile)
{
    const std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
    const char* texts[] = {"", "   ", "1 2", "(a", "a)", "'ab'", "''", "defined(a+1)", "defined 1", "defined", "a ? b",
        "a : b", "1e5", "1e", "\"\\q\"", "\"\\x\"", "\"abc", "'a", "a $ b", "a = b", "a +", "!", "a && || b",
        deep.c_str()};
    for (const char* text : texts) {
        TBuildTagExpr expr(text);
        EXPECT_FALSE(expr.Compile()) << text;
        EXPECT_FALSE(expr.IsCompiled()) << text;
        EXPECT_FALSE(expr.Optimize()) << text;
        EXPECT_STREQ(expr.Format(), expr.GetExpr()) << text;  // the text as given
    }
    // Nesting up to the limit is fine.
    const std::string nested = std::string(200, '(') + "1" + std::string(200, ')');
    EXPECT_TRUE(TBuildTagExpr(nested.c_str()).Compile());
}

// Texts whose tree would be too high to walk without exhausting the stack
// do not compile, however they nest; trees up to the bound work whole.
TEST(BuildTagExpr, NoTextBuildsATreeTooHighToWalk)
{
    const std::string tooHigh[] = {
        Repeat("1+", 15999, "1"),                                                // 16,000 terms
        Repeat("1?1:", 16000, "1"),                                              // alternatives in alternatives
        Repeat("a||", 5000, "b"),                                                //
        Repeat("-(", 200, "1") + std::string(200, ')') + Repeat("*2", 900, ""),  // parentheses and a chain
        Repeat("(1?", 300, "1") + Repeat(":1)", 300, ""),
    };
    for (const std::string& text : tooHigh) {
        TBuildTagExpr expr(text.c_str());
        EXPECT_FALSE(expr.Compile()) << text.substr(0, 40);
        EXPECT_FALSE(expr.Optimize());
    }
    TGenDictionary dict;
    const std::string fits = Repeat("1+", Compiler::kMaxHeight / 2, "1");
    TBuildTagExpr expr(fits.c_str());
    ASSERT_TRUE(expr.Compile());
    EXPECT_EQ(expr.Evaluate(dict).GetInt(), Compiler::kMaxHeight / 2 + 1);
    TBuildTagExpr copy(expr);
    copy.Invert(1);
    EXPECT_EQ(copy.Evaluate(dict).GetInt(), 0);
    EXPECT_STREQ(TBuildTagExpr(expr.Format()).Format(), expr.Format());
}

struct FormatCase {
    const char* text;
    const char* formatted;
    const char* fullParens;  // null: the same as `formatted`
};

// Grouping follows C; the formatted text reads back to the same tree.
TEST(BuildTagExpr, GroupingAndFormatting)
{
    const FormatCase cases[] = {
        {"defined FOO", "defined(FOO)", nullptr},
        {"defined ( FOO )", "defined(FOO)", nullptr},
        {"!defined FOO", "!defined(FOO)", nullptr},
        {"a&&b", "a && b", nullptr},
        {"a==b", "a==b", nullptr},
        {"(a||b)&&c", "(a || b) && c", nullptr},
        {"a||b&&c", "a || b && c", "a || (b && c)"},
        {"a?b:c", "a ? b : c", nullptr},
        {"a ? b : c ? d : e", "a ? b : c ? d : e", "a ? b : (c ? d : e)"},
        {"(a ? b : c) ? d : e", "(a ? b : c) ? d : e", nullptr},
        {"a ? b ? c : d : e", "a ? b ? c : d : e", "a ? (b ? c : d) : e"},
        {"a-b-c", "a-b-c", "(a-b)-c"},
        {"a-(b-c)", "a-(b-c)", nullptr},
        {"a/(b*c)", "a/(b*c)", nullptr},
        {"a*(b*c)", "a*(b*c)", nullptr},
        {"a<(b<c)", "a < (b < c)", nullptr},
        {"a==(b!=c)", "a==(b!=c)", nullptr},
        {"a && (b && c)", "a && b && c", "a && (b && c)"},
        {"a || (b && c)", "a || b && c", "a || (b && c)"},
        {"1+2*3", "1+2*3", "1+(2*3)"},
        {"(1+2)*3", "(1+2)*3", nullptr},
        {"-a*b", "-a*b", "(-a)*b"},
        {"-(a*b)", "-(a*b)", nullptr},
        {"a<<b>>c", "a<<b>>c", "(a<<b)>>c"},
        {"a&b^c|d", "a&b^c|d", "((a&b)^c)|d"},
        {"a < b == c >= d", "a < b==c >= d", "(a < b)==(c >= d)"},
        // A sign never meets the same sign.
        {"- -x", "- -x", "-(-x)"},
        {"-(-x)", "- -x", "-(-x)"},
        {"a - -b", "a- -b", "a-(-b)"},
        {"a+ +b", "a+ +b", "a+(+b)"},
        {"a+-b", "a+-b", "a+(-b)"},
        {"!!~-x", "!!~-x", "!(!(~(-x)))"},
        // Numbers, characters and strings as written.
        {"1e+5", "1e+5", nullptr},
        {"0x1E+2", "0x1E + 2", nullptr},
        {"0xe - x", "0xe - x", nullptr},
        {"1p-2", "1p - 2", nullptr},
        {"0xe*-x", "0xe*-x", "0xe*(-x)"},
        {"10UL", "10UL", nullptr},
        {"L'x' == '\\''", "L'x'=='\\''", nullptr},
        {"\"\\x41\\101\\n\" != L\"a\\\"b\"", "\"\\x41\\101\\n\"!=L\"a\\\"b\"", nullptr},
        {"L", "L", nullptr},
    };
    for (const FormatCase& c : cases) {
        TBuildTagExpr expr(c.text);
        ASSERT_TRUE(expr.Compile()) << c.text;
        EXPECT_STREQ(expr.Format(0), c.formatted) << c.text;
        EXPECT_STREQ(expr.Format(1), c.fullParens ? c.fullParens : c.formatted) << c.text;
        for (int full = 0; full < 2; ++full) {
            TBuildTagExpr again(expr.Format(full));
            ASSERT_TRUE(again.Compile()) << c.text;
            EXPECT_STREQ(again.Format(0), expr.Format(0)) << c.text;
        }
    }
}

TEST(BuildTagExpr, TokenTables)
{
    EXPECT_EQ(Compiler::GetComplement(Compiler::t_less), Compiler::t_greater_or_equal);
    EXPECT_EQ(Compiler::GetComplement(Compiler::t_greater), Compiler::t_less_or_equal);
    EXPECT_EQ(Compiler::GetComplement(Compiler::t_logical_or), Compiler::t_logical_and);
    EXPECT_EQ(Compiler::GetComplement(Compiler::t_minus), Compiler::t_plus);
    EXPECT_EQ(Compiler::GetComplement(Compiler::t_multiply), -1);
    EXPECT_STREQ(Compiler::GetTokenName(Compiler::t_right_shift), "t_right_shift");
    EXPECT_STREQ(Compiler::GetTokenName(0x123), "<unknown!>");
    EXPECT_STREQ(Compiler::GetTokenSymbol(Compiler::t_minus), "-");
    EXPECT_STREQ(Compiler::GetTokenSymbol(Compiler::t_greater_or_equal), ">=");
    EXPECT_STREQ(Compiler::GetTokenSymbol(Compiler::t_name), "<unknown!>");
    EXPECT_TRUE(Compiler::IsPadded(Compiler::t_logical_and));
    EXPECT_FALSE(Compiler::IsPadded(Compiler::t_equal));
    EXPECT_TRUE(Compiler::IsAtom(Compiler::t_defined));
    EXPECT_EQ(Compiler::PrecedenceOf(Compiler::t_bitwise_xor), 5);

    // The compiler hands its tree over once.
    Compiler compiler("a+1");
    ASSERT_TRUE(compiler.IsCompiled());
    EXPECT_STREQ(compiler.GetExpr(), "a+1");
    TBuildTagExprNode* tree = compiler.GetExprNodeAndReset();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetCode(), Compiler::t_add);
    EXPECT_FALSE(compiler.IsCompiled());
    delete tree;
}

struct EvaluateCase {
    const char* text;
    const char* value;
    bool number;
};

TEST(BuildTagExpr, Evaluation)
{
    TGenDictionary dict;
    dict.Add("VERSION", "3");
    dict.Add("NAME", "widget");
    dict.Add("EMPTY", "");
    const EvaluateCase cases[] = {
        {"1+2*3", "7", true},
        {"ZRVN_NOT_DEFINED_ANYWHERE", "ZRVN_NOT_DEFINED_ANYWHERE", false},
        {"defined(ZRVN_NOT_DEFINED_ANYWHERE)", "0", true},
        {"defined VERSION && defined(EMPTY)", "1", true},
        {"L\"abc\"", "abc", false},
        {"'x'", "x", false},
        {"\"a\\tb\"", "a\\tb", false},  // escapes are not decoded
        {"VERSION >= 3 ? NAME : \"none\"", "widget", false},
        {"VERSION - 3 ? NAME : \"none\"", "none", false},
        {"NAME ? 1 : 2", "2", true},  // a string condition takes the second branch
        {"NAME == \"widget\"", "1", true},
        {"VERSION + NAME", "3widget", true},  // a number with text after it
        {"0x10 | 0b1", "17", true},
        {"-VERSION", "-3", true},
        {"!VERSION || !NAME", "", false},
        {"VERSION << 30", "-1073741824", true},
        {"1 << 31", "-2147483648", false},
        {"7 / 0", "1", true},
    };
    for (const EvaluateCase& c : cases) {
        TBuildTagExpr expr(c.text);
        ASSERT_TRUE(expr.Compile()) << c.text;
        TBuildTagResult result = expr.Evaluate(dict);
        EXPECT_STREQ(result.GetString(), c.value) << c.text;
        EXPECT_EQ(result.IsNumber(), c.number) << c.text;
    }
    // A name without a value leaves 1401 in the dictionary; evaluation goes on.
    dict.ClearError();
    TBuildTagExpr expr("ZRVN_NOT_DEFINED_ANYWHERE + 1");
    ASSERT_TRUE(expr.Compile());
    EXPECT_STREQ(expr.Evaluate(dict).GetString(), "ZRVN_NOT_DEFINED_ANYWHERE1");
    EXPECT_EQ(dict.Status(), ESP_VARIABLE_NOT_DEFINED);
}

struct OptimizeCase {
    const char* text;
    const char* optimized;
    int changes;
};

// Every rule of the optimiser, once.
TEST(BuildTagExpr, OptimiserRules)
{
    const OptimizeCase cases[] = {
        {"+1", "1", 1},
        {"1 + -2", "1-2", 1},
        {"1 - -2", "1+2", 1},
        {"-(2*3)", "-2*3", 1},
        {"-(6/3)", "-6/3", 1},
        {"-(7%3)", "-7%3", 1},
        {"-(1+2)", "-1-2", 2},  // (-1)+(-2), then a + -b
        {"-(1-2)", "-1+2", 2},
        {"-(-1+2)", "1-2", 2},
        {"- -1", "1", 1},
        {"~(1|2)", "~1&~2", 1},
        {"~(1&2)", "~1|~2", 1},
        // Pushed into an operator over names, - and ~ could change the value
        // (see EdgeValuesKeepTheirValueOptimised): they stay.
        {"-(a*b)", "-(a*b)", 0},
        {"-(a+b)", "-(a+b)", 0},
        {"~(a|b)", "~(a|b)", 0},
        {"~~1", "1", 1},
        {"!-1", "!1", 1},
        {"!(a==b)", "a!=b", 1},
        {"!(a!=b)", "a==b", 1},
        {"!!x", "x", 1},
        {"!!x + 1", "!!x+1", 0},  // the value of !!x counts here
        {"!!(a < b) + 1", "(a < b)+1", 1},
        {"!(a||b)", "!a && !b", 1},
        {"!(a && b)", "!a || !b", 1},
        {"!(x < 3)", "x >= 3", 1},
        {"!(a<=b)", "a > b", 1},
        {"!(a>b)", "a <= b", 1},
        {"!(a>=b)", "a < b", 1},
        {"-1 && -2", "1 && 2", 1},
        {"-1 || 0", "1 || 0", 1},
        // Over names a dropped sign could change the value (see
        // StringValuesKeepTheirValueOptimised): it stays.
        {"+x", "+x", 0},
        {"a - -b", "a- -b", 0},
        {"- -x", "- -x", 0},
        {"~~x", "~~x", 0},
        {"!-x", "!-x", 0},
        {"-a && -b", "-a && -b", 0},
        {"!(a && (b || !c))", "!a || !b && c", 3},
        {"!(defined(A) || !defined(B))", "!defined(A) && defined(B)", 2},
        {"a*b+c", "a*b+c", 0},
    };
    for (const OptimizeCase& c : cases) {
        TBuildTagExpr expr(c.text);
        ASSERT_TRUE(expr.Optimize()) << c.text;
        EXPECT_TRUE(expr.IsOptimized());
        EXPECT_STREQ(expr.Format(), c.optimized) << c.text;
        EXPECT_EQ(expr.GetChanges(), c.changes) << c.text;
        EXPECT_STREQ(expr.GetExpr(), TBuildTagExpr(c.text).GetExpr()) << "the source text stays";
    }
}

// Values at the edge of the 32-bit range: -2147483648 is a string to the
// result type, so a rewrite that reaches it where the original did not (or
// the other way round) would change the value. The optimised tag evaluates
// as the original, with constants and with names.
// A name without a value evaluates to its own text: the sign of a string is
// the code of its first character, its logical value is empty. Dropping a
// sign over it would turn a valid condition into a string (or the other way
// round), so the optimised tag evaluates as the original.
TEST(BuildTagExpr, StringValuesKeepTheirValueOptimised)
{
    TGenDictionary dict;
    dict.Add("S", "text");
    const char* texts[] = {"- -x", "+x", "~~x", "!-x", "-a && -b", "-a || S", "S + -b", "1 - -S",
        "- -x + 0x1e - 3 << 2 >= 1", "-(-'a')", "+\"s\""};
    for (const char* text : texts) {
        TBuildTagExpr expr(text);
        ASSERT_TRUE(expr.Compile()) << text;
        TBuildTagExpr optimized(text);
        ASSERT_TRUE(optimized.Optimize()) << text;
        EXPECT_STREQ(optimized.Evaluate(dict).GetString(), expr.Evaluate(dict).GetString())
            << text << " optimised to " << optimized.Format();
    }
}

TEST(BuildTagExpr, EdgeValuesKeepTheirValueOptimised)
{
    TGenDictionary dict;
    dict.Add("MAX", "2147483647");
    dict.Add("ONE", "1");
    dict.Add("M1", "-1");
    dict.Add("HI1", "-2147483647");
    dict.Add("HI2", "-2147483646");
    const char* texts[] = {
        "~(-1|2147483647)",
        "~(M1|MAX)",
        "~(-2147483647&-2147483646)",  // the & reaches -2147483648
        "~(HI1&HI2)",
        "-(1+2147483647)",  // the sum wraps to -2147483648
        "-(ONE+MAX)",
        "-(-1-2147483647)",
        "-(2*1073741824)",
        "-(ONE*1073741824*2)",
        "~(1|2)",
        "-(1+2)",
        "!(~(M1|MAX))",
        "~(~(1|MAX)|~(M1&2))",
    };
    for (const char* text : texts) {
        TBuildTagExpr expr(text);
        ASSERT_TRUE(expr.Compile()) << text;
        TBuildTagExpr optimized(text);
        ASSERT_TRUE(optimized.Optimize()) << text;
        EXPECT_STREQ(optimized.Evaluate(dict).GetString(), expr.Evaluate(dict).GetString())
            << text << " optimised to " << optimized.Format();
    }
    EXPECT_STREQ(TBuildTagExpr("~(-1|2147483647)").Evaluate(dict).GetString(), "0");
}

TEST(BuildTagExpr, InvertAndIfdefForms)
{
    struct InvertCase {
        const char* text;
        int optimize;
        const char* inverted;
    };
    const InvertCase cases[] = {
        {"!defined(X)", 1, "defined(X)"},
        {"defined(X)", 1, "!defined(X)"},
        {"a && b", 0, "!(a && b)"},
        {"a && b", 1, "!a || !b"},
        {"a b", 1, "!(a b)"},
    };
    for (const InvertCase& c : cases) {
        TBuildTagExpr expr(c.text);
        const int negated = expr.Invert(c.optimize);
        EXPECT_EQ(negated, expr.IsCompiled()) << c.text;
        EXPECT_STREQ(expr.Format(), c.inverted) << c.text;
        EXPECT_EQ(expr.IsOptimized(), c.optimize && expr.IsCompiled()) << c.text;
    }
    TBuildTagExpr broken("a b");
    broken.Invert(1);
    EXPECT_STREQ(broken.GetExpr(), "!(a b)");
    EXPECT_FALSE(broken.IsCompiled());

    String name;
    TBuildTagExpr ifdef("defined X");
    ASSERT_TRUE(ifdef.Compile());
    EXPECT_TRUE(ifdef.IsIfdef(&name));
    EXPECT_STREQ(name, "X");
    EXPECT_FALSE(ifdef.IsIfndef(nullptr));
    EXPECT_FALSE(ifdef.IsInvert());
    EXPECT_TRUE(ifdef.SetIfdef(0));
    EXPECT_STREQ(ifdef.Format(), "X");
    EXPECT_FALSE(ifdef.IsIfdef(nullptr));

    TBuildTagExpr ifndef("!X");
    ASSERT_TRUE(ifndef.Compile());
    EXPECT_TRUE(ifndef.SetIfdef(1));
    EXPECT_STREQ(ifndef.Format(), "!defined(X)");
    EXPECT_TRUE(ifndef.IsInvert());
    EXPECT_TRUE(ifndef.IsIfndef(&name));
    EXPECT_FALSE(ifndef.SetIfdef(1));  // already defined(X)

    TBuildTagExpr both("a && b");
    ASSERT_TRUE(both.Compile());
    EXPECT_FALSE(both.SetIfdef(1));
    EXPECT_STREQ(both.Format(), "a && b");
    EXPECT_FALSE(TBuildTagExpr("X").SetIfdef(1));  // not compiled

    // A copy has its own tree.
    TBuildTagExpr copy = both;
    copy.Invert(0);
    EXPECT_STREQ(copy.Format(), "!(a && b)");
    EXPECT_STREQ(both.Format(), "a && b");
}

// The nesting a formatted text asks of the compiler is what the compiler
// counts: the text wrapped in parentheses up to the limit compiles, one pair
// more does not.
TEST(BuildTagExpr, MeasuredNestingIsWhatTheCompilerCounts)
{
    const struct {
        const char* text;
        int nesting;
    } cases[] = {
        {"x", 1},
        {"!~x", 3},
        {"defined X", 3},  // written defined(X)
        {"a - (b - c)", 2},
        {"-(a + b)", 3},
        {"a ? b : c", 2},
        {"a ? b ? c : d : e", 3},
        {"(a ? b : c) ? d : e", 3},
        {"a ? b : -(c ? d : -e)", 6},
        {"a && !(b || ~(c + d))", 5},
    };
    for (const auto& c : cases) {
        Compiler compiler(c.text);
        std::unique_ptr<TBuildTagExprNode> tree(compiler.GetExprNodeAndReset());
        ASSERT_NE(tree, nullptr) << c.text;
        EXPECT_EQ(tree->Measure().nesting, c.nesting) << c.text;
        EXPECT_EQ(tree->Measure().height, tree->GetHeight()) << c.text;
        const std::string formatted = tree->Format(0).c_str();
        const int room = Compiler::kMaxNesting - c.nesting;
        const std::string fits = std::string(room, '(') + formatted + std::string(room, ')');
        const std::string deeper = "(" + fits + ")";
        EXPECT_TRUE(TBuildTagExpr(fits.c_str()).Compile()) << c.text;
        EXPECT_FALSE(TBuildTagExpr(deeper.c_str()).Compile()) << c.text;
    }
}

// `defined X` counts the parentheses it is written with: at the nesting
// limit it does not compile, as its written form would not; a level less,
// its written form reads back.
TEST(BuildTagExpr, DefinedCountsTheParenthesesItIsWrittenWith)
{
    const std::string atLimit = Repeat("~", Compiler::kMaxNesting - 2, "defined X");
    EXPECT_FALSE(TBuildTagExpr(atLimit.c_str()).Compile());
    EXPECT_FALSE(TBuildTagExpr(Repeat("~", Compiler::kMaxNesting - 2, "defined(X)").c_str()).Compile());

    const std::string fits = Repeat("~", Compiler::kMaxNesting - 3, "defined X");
    TBuildTagExpr expr(fits.c_str());
    ASSERT_TRUE(expr.Compile());
    EXPECT_EQ(std::string(expr.Format().c_str()), Repeat("~", Compiler::kMaxNesting - 3, "defined(X)"));
    EXPECT_TRUE(TBuildTagExpr(expr.Format()).Compile());
}

// A root negation, as the text is written ('!' and the parentheses its
// operand needs), takes no room of the limits: whatever compiles can be
// negated, and the negation's text reads back, also at the nesting and
// height limits. Negating again gives the condition back (as it was, when
// the negation was not optimised). Past the limits
// nothing compiles, with or without a '!' before it.
TEST(BuildTagExpr, TheNegationOfWhateverCompilesReadsBack)
{
    const int nesting = Compiler::kMaxNesting;
    const struct {
        std::string atLimit;  // compiles
        std::string past;     // one level more: does not compile
    } cases[] = {
        {Repeat("~", nesting - 1, "X"), Repeat("~", nesting, "X")},
        {"a + " + Repeat("~", nesting - 1, "X"), "a + " + Repeat("~", nesting, "X")},
        {Repeat("~", nesting - 1, "X") + " ? 1 : 0", Repeat("~", nesting, "X") + " ? 1 : 0"},
        {Repeat("1+", Compiler::kMaxHeight - 1, "1"), Repeat("1+", Compiler::kMaxHeight, "1")},
        {Repeat("~", nesting - 3, "defined X"), Repeat("~", nesting - 2, "defined X")},
        // The fuzz find: a prefix chain at the limit as the left operand.
        {"~" + std::string(253, '-') + "~R-+--.", "~" + std::string(254, '-') + "~R-+--."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atLimit.substr(0, 30));
        TBuildTagExpr expr(c.atLimit.c_str());
        ASSERT_TRUE(expr.Compile());
        const std::string formatted = expr.Format().c_str();
        for (int optimize : {0, 1}) {
            TBuildTagExpr negated(c.atLimit.c_str());
            ASSERT_TRUE(negated.Invert(optimize));
            ASSERT_TRUE(negated.IsCompiled());
            TBuildTagExpr again(negated.Format());
            ASSERT_TRUE(again.Compile());
            EXPECT_STREQ(again.Format(), negated.Format());
            EXPECT_TRUE(again.Invert(0));
            EXPECT_TRUE(TBuildTagExpr(again.Format()).Compile());
            if (!optimize) {
                EXPECT_EQ(std::string(again.Format().c_str()), formatted);
            }
        }
        EXPECT_FALSE(TBuildTagExpr(c.past.c_str()).Compile());
        EXPECT_FALSE(TBuildTagExpr(("!" + c.past).c_str()).Compile());
        EXPECT_FALSE(TBuildTagExpr(("!(" + c.past + ")").c_str()).Compile());
        // Parentheses around a negation are no part of it: they count.
        EXPECT_FALSE(TBuildTagExpr(("(!(" + c.atLimit + "))").c_str()).Compile());
    }
}

// Optimising pushes a negation down into its operand, where it takes room:
// where that would take the text past the limit, the condition stays as it
// was, and its text still reads back.
TEST(BuildTagExpr, AnOptimisedNegationStaysWithinTheLimits)
{
    const std::string deep = Repeat("~", Compiler::kMaxNesting - 1, "X");
    TBuildTagExpr expr(("!(" + deep + " && b)").c_str());
    ASSERT_TRUE(expr.Compile());
    ASSERT_TRUE(expr.Optimize());
    EXPECT_EQ(std::string(expr.Format().c_str()), "!(" + deep + " && b)");
    EXPECT_TRUE(TBuildTagExpr(expr.Format()).Compile());

    // A level less, the negation goes down.
    const std::string shallower = Repeat("~", Compiler::kMaxNesting - 2, "X");
    TBuildTagExpr pushed(("!(" + shallower + " && b)").c_str());
    ASSERT_TRUE(pushed.Optimize());
    EXPECT_EQ(std::string(pushed.Format().c_str()), "!" + shallower + " || !b");
    EXPECT_TRUE(TBuildTagExpr(pushed.Format()).Compile());
}

// Random integer conditions with their values, written the way a person
// would: C precedence, parentheses where needed and now and then where not.
class TConditionMaker {
public:
    struct Expr {
        std::string text;
        long long value;
        int precedence;  // 15 atom, 13 defined, 12 prefix, 11..1 binary and ?:
    };

    explicit TConditionMaker(unsigned seed) : rng(seed) {}

    Expr Make(int depth)
    {
        for (;;) {
            Expr e;
            if (Try(depth, e))
                return e;
        }
    }

private:
    static constexpr long long kMax = 2147483647;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string Wrap(const Expr& e, bool needed) { return needed || Pick(5) == 0 ? "(" + e.text + ")" : e.text; }

    bool Leaf(Expr& e)
    {
        int n = Pick(20);
        switch (Pick(8)) {
        case 0:
            e = {"ZRVN_DT_A", 7, 15};
            return true;
        case 1:
            e = {"ZRVN_DT_B", -3, 15};
            return true;
        case 2:
            e = {Pick(2) ? "defined(ZRVN_DT_A)" : "defined ZRVN_DT_B", 1, 13};
            return true;
        case 3:
            e = {"defined(ZRVN_DT_NONE)", 0, 13};
            return true;
        case 4: {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%x", n);
            e = {hex, n, 15};
            return true;
        }
        default:
            e = {std::to_string(n), n, 15};
            return true;
        }
    }

    static std::string Prefixed(const char* op, const std::string& operand)
    {
        return operand[0] == op[0] ? std::string(op) + " " + operand : op + operand;
    }

    bool Try(int depth, Expr& e)
    {
        if (depth <= 0 || Pick(4) == 0)
            return Leaf(e);
        int kind = Pick(10);
        if (kind < 3) {  // a prefix operator
            Expr a = Make(depth - 1);
            std::string operand = Wrap(a, a.precedence < 12);
            switch (Pick(4)) {
            case 0:
                e = {Prefixed("-", operand), -a.value, 12};
                break;
            case 1:
                e = {Prefixed("+", operand), a.value, 12};
                break;
            case 2:
                e = {"~" + operand, ~a.value, 12};
                break;
            default:
                e = {"!" + operand, a.value == 0, 12};
                break;
            }
            return true;
        }
        if (kind == 3) {  // ?:
            Expr c = Make(depth - 1);
            Expr a = Make(depth - 1);
            Expr b = Make(depth - 1);
            e = {Wrap(c, c.precedence <= 1) + " ? " + Wrap(a, false) + " : " + Wrap(b, false),
                c.value ? a.value : b.value, 1};
            return true;
        }
        struct Op {
            const char* symbol;
            int precedence;
        };
        static const Op ops[] = {{"*", 11}, {"/", 11}, {"%", 11}, {"+", 10}, {"-", 10}, {"<<", 9}, {">>", 9}, {"<", 8},
            {"<=", 8}, {">", 8}, {">=", 8}, {"==", 7}, {"!=", 7}, {"&", 6}, {"^", 5}, {"|", 4}, {"&&", 3}, {"||", 2}};
        const Op& op = ops[Pick(sizeof ops / sizeof ops[0])];
        Expr a = Make(depth - 1);
        Expr b = Make(depth - 1);
        long long x = a.value;
        long long y = b.value;
        long long v = 0;
        std::string s = op.symbol;
        if (s == "*")
            v = x * y;
        else if (s == "/" || s == "%") {
            if (y == 0)
                return false;
            v = s == "/" ? x / y : x % y;
        } else if (s == "+")
            v = x + y;
        else if (s == "-")
            v = x - y;
        else if (s == "<<" || s == ">>") {
            if (y < 0 || y > 31 || (s == "<<" && x < 0))
                return false;
            v = s == "<<" ? x << y : x >> y;
        } else if (s == "<")
            v = x < y;
        else if (s == "<=")
            v = x <= y;
        else if (s == ">")
            v = x > y;
        else if (s == ">=")
            v = x >= y;
        else if (s == "==")
            v = x == y;
        else if (s == "!=")
            v = x != y;
        else if (s == "&")
            v = x & y;
        else if (s == "^")
            v = x ^ y;
        else if (s == "|")
            v = x | y;
        else if (s == "&&")
            v = x && y;
        else
            v = x || y;
        if (v > kMax || v < -kMax)
            return false;
        e = {Wrap(a, a.precedence < op.precedence) + " " + s + " " + Wrap(b, b.precedence <= op.precedence), v,
            op.precedence};
        return true;
    }

    std::mt19937 rng;
};

// Evaluate agrees with #if as the preprocessor decides it, and the formatted
// and the optimised texts keep the meaning of the original.
TEST(BuildTagExpr, AgreesWithThePreprocessor)
{
    TGenDictionary dict;
    dict.Add("ZRVN_DT_A", "7");
    dict.Add("ZRVN_DT_B", "-3");
    TPreprocessorCheck cpp;
    cpp.Define("ZRVN_DT_A", "7");
    cpp.Define("ZRVN_DT_B", "(-3)");

    TConditionMaker maker(20240607);
    int optimised = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string text = maker.Make(5).text;
        const std::string label = "#" + std::to_string(i);
        TBuildTagExpr expr(text.c_str());
        ASSERT_TRUE(expr.Compile()) << text;
        TBuildTagResult value = expr.Evaluate(dict);
        ASSERT_TRUE(value.IsNumber()) << text << " gave " << value.GetString();
        const long long v = value.GetInt();
        cpp.Expect(text, v, label + " as written");
        cpp.Expect(expr.Format(0).c_str(), v, label + " formatted");
        cpp.Expect(expr.Format(1).c_str(), v, label + " fully parenthesised");

        // The optimised condition keeps its truth (!!x may become x at the top).
        TBuildTagExpr optimized(text.c_str());
        ASSERT_TRUE(optimized.Optimize());
        optimised += optimized.GetChanges() > 0;
        EXPECT_EQ(optimized.Evaluate(dict).GetInt() == 0, v == 0) << text << " optimised to " << optimized.Format();
        cpp.Expect(("!(" + std::string(optimized.Format(0).c_str()) + ")").c_str(), v == 0, label + " optimised");

        TBuildTagExpr inverted(text.c_str());
        inverted.Invert(1);
        cpp.Expect(("!(" + text + ") == !(" + inverted.Format(0).c_str() + ")").c_str(), 0, label + " inverted");
    }
    EXPECT_GT(optimised, 50);  // the rules had work to do
    std::string report;
    EXPECT_TRUE(cpp.Run(report)) << report;
}

}  // namespace
