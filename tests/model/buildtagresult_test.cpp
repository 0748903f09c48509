// Values of build-tag expressions: the number-or-string rule and the C
// operators on numbers and on strings, including every case that would trap
// or overflow in plain int arithmetic.
#include "model/buildtagresult.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Result = TBuildTagResult;

// Goes through String so that the number check runs on the characters of the literal.
Result R(const char* text)
{
    return Result(String(text));
}

TEST(BuildTagResult, NumberOrString)
{
    // value is compared only where number is true; the string rows carry 0 as filler.
    struct Case {
        const char* text;
        bool number;
        int value;
    };
    // A valid prefix is enough for a number, so 12abc counts as 12, while a leading blank, a lone
    // sign or a bare 0x makes a string. The accepted range is symmetric, -2147483647 to
    // 2147483647, so -2147483648 is a string although an int could hold it.
    const Case cases[] = {
        {"12", true, 12},
        {"-5", true, -5},
        {"+7", true, 7},
        {"0x1f", true, 31},
        {"0b101", true, 5},
        {"0o17", true, 15},
        {"0d19", true, 19},
        {"08", true, 8},  // a leading zero is not octal
        {"12abc", true, 12},
        {"2147483647", true, 2147483647},
        {"-2147483647", true, -2147483647},
        {"-2147483648", false, 0},
        {"2147483648", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {" 12", false, 0},
        {"0x", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        // The static check and the flag of a constructed result must agree, and the text must
        // survive unchanged: 12abc is not cut down to 12.
        EXPECT_EQ(Result::IsNumber(String(c.text)), c.number) << c.text;
        Result r = R(c.text);
        EXPECT_EQ(r.IsNumber(), c.number) << c.text;
        EXPECT_STREQ(r.GetString(), c.text);
        if (c.number) {
            EXPECT_EQ(r.GetInt(), c.value) << c.text;
        }
    }
    EXPECT_FALSE(Result(String(static_cast<const char*>(nullptr))).IsNumber());
    EXPECT_STREQ(Result(-42).GetString(), "-42");
    EXPECT_FALSE(Result(-2147483647 - 1).IsNumber());  // the text "-2147483648"

    Result r = R("abc");
    r = 5;
    EXPECT_TRUE(r.IsNumber());  // the flag follows the text
    r = String("5x");
    EXPECT_TRUE(r.IsNumber());
    r = String("x5");
    EXPECT_FALSE(r.IsNumber());
}

// number is the expected flag of the result, which follows from the result's text and not from the
// operands: 1 + a joins to 1a, which counts as a number, while a + 1 gives a1, which does not.
struct OperatorCase {
    const char* a;
    const char* op;
    const char* b;  // null for a unary operator
    const char* text;
    bool number;
};

// A null b selects the unary branch, where -, + and ~ are tested by name and anything else is
// applied as !. Otherwise the symbol is looked up in the table and b is built from its text.
Result Apply(const OperatorCase& c)
{
    // The overloaded && and || receive two finished operands, so nothing is short-circuited: 1 ||
    // x yields the empty string because of its right side.
    static const std::pair<const char*, std::function<Result(const Result&, const Result&)>> binary[] = {
        {"+", [](auto& a, auto& b) { return a + b; }},
        {"-", [](auto& a, auto& b) { return a - b; }},
        {"*", [](auto& a, auto& b) { return a * b; }},
        {"/", [](auto& a, auto& b) { return a / b; }},
        {"%", [](auto& a, auto& b) { return a % b; }},
        {"&", [](auto& a, auto& b) { return a & b; }},
        {"|", [](auto& a, auto& b) { return a | b; }},
        {"^", [](auto& a, auto& b) { return a ^ b; }},
        {"<<", [](auto& a, auto& b) { return a << b; }},
        {">>", [](auto& a, auto& b) { return a >> b; }},
        {"==", [](auto& a, auto& b) { return a == b; }},
        {"!=", [](auto& a, auto& b) { return a != b; }},
        {"<", [](auto& a, auto& b) { return a < b; }},
        {"<=", [](auto& a, auto& b) { return a <= b; }},
        {">", [](auto& a, auto& b) { return a > b; }},
        {">=", [](auto& a, auto& b) { return a >= b; }},
        {"&&", [](auto& a, auto& b) { return a && b; }},
        {"||", [](auto& a, auto& b) { return a || b; }},
    };
    // As a std::string the symbol is compared by characters; two const char pointers would be
    // compared by address.
    const std::string op = c.op;
    Result a = R(c.a);
    if (c.b == nullptr) {
        if (op == "-")
            return -a;
        if (op == "+")
            return +a;
        if (op == "~")
            return ~a;
        return !a;
    }
    for (const auto& [symbol, apply] : binary)
        if (op == symbol)
            return apply(a, R(c.b));
    // FAIL cannot be used in a function that returns a value, so the failure is recorded and an
    // empty result goes back.
    ADD_FAILURE() << "no operator " << op;
    return R("");
}

TEST(BuildTagResult, Operators)
{
    // Single characters enter bit operations as their codes: a & b is 97 & 98 = 96. Numbers wrap
    // modulo 4294967296: 3 << 30 is 3221225472, which becomes -1073741824. Shift counts are taken
    // modulo 32, so 1 << -1 shifts by 31 and gives -2147483648, whose flag is false because that
    // text lies outside the number range.
    const OperatorCase cases[] = {
        // Numbers.
        {"12abc", "+", "1", "13", true},
        {"0x10", "+", "0b11", "19", true},
        {"-7", "/", "2", "-3", true},
        {"-7", "%", "2", "-1", true},
        {"7", "%", "-2", "1", true},
        {"6", "*", "-7", "-42", true},
        {"5", "^", "3", "6", true},
        {"-8", ">>", "1", "-4", true},
        {"-1", ">>", "40", "-1", true},  // the count modulo 32
        {"1", "<<", "32", "1", true},
        {"10", "<", "9", "0", true},
        {"10", "<", "9a", "0", true},  // 9a is the number 9
        {"2", "&&", "3", "1", true},
        {"0", "||", "0", "0", true},
        {"0", "!", nullptr, "1", true},
        {"5", "~", nullptr, "-6", true},
        {"-5", "-", nullptr, "5", true},
        // Strings.
        {"1", "+", "a", "1a", true},
        {"a", "+", "1", "a1", false},
        {"abc", "==", "abc", "1", true},
        {"b", ">", "a", "1", true},
        {"a10", "<", "a9", "1", true},
        {"10", "<", "x", "1", true},
        {"\x80", "<", "a", "0", true},  // unsigned bytes
        {"ab", "-", "1", "", false},
        {"ab", "*", "2", "", false},
        {"x", "&&", "1", "", false},
        {"1", "||", "x", "", false},
        {"x", "!", nullptr, "", false},
        {"a", "-", nullptr, "-97", true},
        {"a", "+", nullptr, "97", true},
        {"a", "~", nullptr, "-98", true},
        {"\x80", "+", nullptr, "-128", true},  // signed 8-bit codes
        {"", "+", nullptr, "0", true},
        {"a", "&", "b", "96", true},
        {"a", "<<", "\x01", "194", true},
        // Division and remainder by zero.
        {"7", "/", "0", "1", true},  // 55 / 48
        {"7", "%", "0", "", false},
        {"a", "/", "", "", false},
        {"a", "%", "", "", false},
        {"", "/", "a", "0", true},
        // Wrap-around instead of overflow.
        {"2147483647", "+", "1", "-2147483648", false},
        {"-2147483647", "-", "2", "2147483647", true},
        {"-2147483647", "*", "2", "2", true},
        {"65536", "*", "65536", "0", true},
        {"1", "<<", "31", "-2147483648", false},
        {"1", "<<", "-1", "-2147483648", false},
        {"3", "<<", "30", "-1073741824", true},
        {"-2147483648", "/", "-1", "1", true},  // a string: '-' / '-'
        {"-2147483647", "/", "-1", "2147483647", true},
        {"-2147483647", "%", "-1", "0", true},
    };
    for (const OperatorCase& c : cases) {
        Result r = Apply(c);
        // The null test comes first because appending a null pointer to a std::string is
        // undefined.
        std::string what = std::string(c.a) + " " + c.op + " " + (c.b ? c.b : "(unary)");
        EXPECT_STREQ(r.GetString(), c.text) << what;
        EXPECT_EQ(r.IsNumber(), c.number) << what;
    }
}

}  // namespace
