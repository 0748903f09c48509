// Build-tag expressions over any text: the conditions of build tags, of the
// DX files' build-tag lines and of the template generator's %if.
//
// Promises: a text that compiles formats into a text that compiles, formats
// the same again and evaluates as the original; so does the fully
// parenthesised form when it compiles (it puts every operand of a long chain
// in parentheses of its own, deeper than the compiler takes, and no caller
// reads it back); a copy formats as the original; the optimised expression
// evaluates as the original where the original's value is a number (only its
// truth counts at the root: !!x becomes x there); inverting the expression
// always gives a tree whose formatted text reads back (the limits leave
// room for a root negation), and inverting that again gives a tree that
// formats as the original when the first inversion put a ! on. Depth, hangs
// and leaks are the sanitizers' part. Points the seeds reach: a text
// refused, an expression checked through, one whose inversion comes back.
#include <cstdint>
#include <string>

#include "kernel/string.h"
#include "model/buildtagexpr.h"
#include "model/buildtagresult.h"
#include "model/dictionary.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint refused("a text is refused");
TFuzzPoint checked("an expression is formatted, optimised and inverted");
TFuzzPoint invertedBack("an expression inverted twice formats as it was");

TGenDictionary& Dictionary()
{
    static TGenDictionary dict;
    static const bool filled = [] {
        dict.Add("ONE", "1");
        dict.Add("ZERO", "0");
        dict.Add("MAX", "2147483647");
        dict.Add("M1", "-1");
        dict.Add("WORD", "text");
        return true;
    }();
    (void)filled;
    return dict;
}

// The value as text, marked '#' when it is a number (then followed by its
// truth) and '$' when it is a string.
std::string Value(const TBuildTagExpr& expr)
{
    TBuildTagResult result = expr.Evaluate(Dictionary());
    Dictionary().ClearError();
    if (!result.IsNumber())
        return std::string("$") + result.GetString().c_str();
    return std::string("#") + (result.GetInt() != 0 ? "1" : "0") + result.GetString().c_str();
}

bool Truth(const std::string& value)
{
    return value[0] == '#' && value[1] == '1';
}

// The text formatted compiles again into a tree that formats the same and
// evaluates as `expr`.
void CheckFormatted(const TBuildTagExpr& expr, int fullParens, const std::string& value)
{
    const String text = expr.Format(fullParens);
    TBuildTagExpr again(text);
    const int compiled = again.Compile();
    if (fullParens && !compiled)
        return;
    FUZZ_CHECK(compiled, "the formatted text compiles");
    FUZZ_CHECK(std::string(again.Format(fullParens).c_str()) == text.c_str(), "it formats the same again");
    FUZZ_CHECK(Value(again) == value, "it evaluates as the original");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::string text = input.Rest();
    TBuildTagExpr expr(text.c_str());
    if (!expr.Compile()) {
        FUZZ_CHECK(!expr.Optimize(), "a text that does not compile is not optimised");
        refused.Reach();
        return 0;
    }
    const std::string value = Value(expr);
    CheckFormatted(expr, 0, value);
    CheckFormatted(expr, 1, value);

    TBuildTagExpr copy(expr);
    FUZZ_CHECK(std::string(copy.Format().c_str()) == expr.Format().c_str(), "a copy formats as the original");

    TBuildTagExpr optimized(text.c_str());
    FUZZ_CHECK(optimized.Optimize(), "what compiles optimises");
    const std::string after = Value(optimized);
    if (value[0] == '#') {
        FUZZ_CHECK(after[0] == '#', "the optimised value is a number too");
        FUZZ_CHECK(Truth(after) == Truth(value), "the optimised value has the same truth");
    }
    TBuildTagExpr reread(optimized.Format());
    FUZZ_CHECK(reread.Compile(), "the optimised text compiles");

    const std::string formatted = copy.Format().c_str();
    const int rootNot = copy.IsInvert();
    FUZZ_CHECK(copy.Invert(0), "the negation keeps a tree");
    TBuildTagExpr inverted(copy.Format());
    FUZZ_CHECK(inverted.Compile(), "the inverted text compiles");
    FUZZ_CHECK(inverted.Invert(0), "inverting it again keeps a tree");
    // A root ! put on comes off again (one taken off may uncover another).
    if (!rootNot) {
        FUZZ_CHECK(std::string(inverted.Format().c_str()) == formatted, "and formats as the original");
        invertedBack.Reach();
    }
    TBuildTagExpr negatedOptimized(text.c_str());
    FUZZ_CHECK(negatedOptimized.Invert(1), "the optimised negation keeps a tree");
    FUZZ_CHECK(TBuildTagExpr(negatedOptimized.Format()).Compile(), "the optimised negation's text compiles");
    checked.Reach();
    return 0;
}
