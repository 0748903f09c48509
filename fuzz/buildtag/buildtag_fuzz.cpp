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
// gives a tree whose formatted text reads back, or, only where the negation
// would be too deep or too high to read back, the text "!(" formatted ")"
// without a tree. Depth, hangs and leaks are the sanitizers' part.
#include <cstdint>
#include <string>

#include "kernel/string.h"
#include "model/buildtagexpr.h"
#include "model/buildtagresult.h"
#include "model/dictionary.h"
#include "support/fuzzsupport.h"

namespace {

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
    const int negated = copy.Invert(1);
    TBuildTagExpr inverted(copy.Format());
    if (rootNot)
        FUZZ_CHECK(negated, "dropping a root ! keeps a tree");
    if (negated) {
        FUZZ_CHECK(inverted.Compile(), "the inverted text compiles");
        return 0;
    }
    // Refused only where the negation's text is too deep to compile.
    FUZZ_CHECK(!copy.IsCompiled(), "a refused negation keeps no tree");
    FUZZ_CHECK(std::string(copy.Format().c_str()) == "!(" + formatted + ")", "it is the negated text");
    TBuildTagExprCompiler compiler(formatted.c_str());
    const TBuildTagExprNode negation(TBuildTagExprCompiler::t_logical_not, nullptr, compiler.GetExprNodeAndReset());
    FUZZ_CHECK(!inverted.Compile(), "the negated text does not compile");
    FUZZ_CHECK(!TBuildTagExpr(negation.Format(0)).Compile(), "nor does the negation's tree formatted");
    return 0;
}
