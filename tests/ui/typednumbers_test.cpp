// The typed numbers of data exchange read alone: what a user may type into a
// number's edit control, and what the C readers would take that no user
// means (line breaks before the number, "inf", "nan", hexadecimal, a second
// sign), each refused with the value untouched.
#include "ui/typednumbers.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

// The table runs with the widest range, LLONG_MIN to LLONG_MAX, so a row can fail only by its form
// or by overflow. Limits set by a caller are tried after the loop.
TEST(TypedNumbers, WholeNumbersAreDecimalTextsInRange)
{
    struct TCase {
        const char* text;
        bool taken;
        long long value;
    };
    // The lowest value is accepted although its digits without the sign are one above LLONG_MAX,
    // and those same digits unsigned are refused. Blanks and tabs may stand on either side, a line
    // break on neither.
    const TCase cases[] = {
        {"42", true, 42},
        {" \t-17\t ", true, -17},
        {"+3", true, 3},
        {"007", true, 7},
        {"-9223372036854775808", true, LLONG_MIN},
        {"", false, 0},
        {"  ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"4x", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"\n5", false, 0},
        {"\v5", false, 0},
        {"5\n", false, 0},
        {"0x10", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"9223372036854775808", false, 0},
        {"1 000", false, 0},
    };
    for (const TCase& each : cases) {
        // No row yields 99, so a refused text that still wrote something, even 0, shows up. The 0
        // in refused rows is only a filler.
        long long value = 99;
        EXPECT_EQ(ParseTypedInteger(each.text, LLONG_MIN, LLONG_MAX, value), each.taken) << '"' << each.text << '"';
        EXPECT_EQ(value, each.taken ? each.value : 99) << '"' << each.text << '"';
    }
    long long value = 99;
    // Both limits belong to the range: 10 passes where 11 does not.
    EXPECT_FALSE(ParseTypedInteger("11", 0, 10, value)) << "above the range";
    EXPECT_FALSE(ParseTypedInteger("-1", 0, 10, value)) << "below the range";
    EXPECT_TRUE(ParseTypedInteger("10", 0, 10, value));
    EXPECT_EQ(value, 10);
}

TEST(TypedNumbers, NumbersAreFiniteDecimalTexts)
{
    struct TCase {
        const char* text;
        bool taken;
        double value;
    };
    // A double ends near 1.8e308, so 1e400 would become infinite. 1e-400 lies below the smallest
    // subnormal, about 4.9e-324, and is refused too, not rounded to 0.
    const TCase cases[] = {
        {"2.5e3", true, 2500.0},
        {" -0.125 ", true, -0.125},
        {"+.5", true, 0.5},
        {"5.", true, 5.0},
        {"1E-2", true, 0.01},
        {"0", true, 0.0},
        {"", false, 0},
        {".", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1.2.3", false, 0},
        {"1,5", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"nan", false, 0},
        {"0x1p3", false, 0},
        {"\n1", false, 0},
        {"1e400", false, 0},
        {"-1e400", false, 0},
        {"1e-400", false, 0},
        {"+-1", false, 0},
    };
    for (const TCase& each : cases) {
        double value = 99;
        EXPECT_EQ(ParseTypedNumber(each.text, value), each.taken) << '"' << each.text << '"';
        // The comparison is exact, without a tolerance: "1E-2" has to give the same double as the
        // literal 0.01.
        EXPECT_EQ(value, each.taken ? each.value : 99) << '"' << each.text << '"';
    }
}

}  // namespace
