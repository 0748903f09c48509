#include "platform/ascii.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AsciiTest, CompareFoldsOnlyAsciiLetters)
{
    struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"Zorvane.INI", "zorvane.ini", 0},
        {"a", "B", -1},                // folded: 'a' < 'b'
        {"[", "a", -1},                // '[' (0x5B) stays below 'a'; folding 'A'..'Z' only
        {"\xC3\x84", "\xC3\xA4", -1},  // UTF-8 bytes are never folded
        {"ab", "abc", -1},
        {nullptr, "", 0},
        {"x", nullptr, 1},
    };
    for (const auto& c : cases) {
        int d = SceAsciiCompareNoCase(c.a, c.b);
        EXPECT_EQ(c.sign, (d > 0) - (d < 0)) << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
    }
}

// The bounded form stops after n bytes or at the end of either text, as
// strncmp does.
TEST(AsciiTest, BoundedCompareStopsAfterNBytes)
{
    struct {
        const char* a;
        const char* b;
        std::size_t n;
        int sign;
    } cases[] = {
        {"EXTERN int", "extern ", 7, 0},
        {"extern", "extern ", 7, -1},
        {"abcX", "ABCy", 3, 0},
        {"abcX", "ABCy", 4, -1},
        {"ab", "AB", 9, 0},
        {"anything", "else", 0, 0},
        {nullptr, "a", 1, -1},
        {"a\0b", "A\0c", 3, 0},
    };
    for (const auto& c : cases) {
        int d = SceAsciiCompareNoCaseN(c.a, c.b, c.n);
        EXPECT_EQ(c.sign, (d > 0) - (d < 0)) << (c.a ? c.a : "(null)") << " vs " << c.b << " n=" << c.n;
    }
}

TEST(AsciiTest, HexDigitsAndClasses)
{
    EXPECT_EQ(0, SceHexValue('0'));
    EXPECT_EQ(15, SceHexValue('f'));
    EXPECT_EQ(10, SceHexValue('A'));
    EXPECT_EQ(-1, SceHexValue('g'));
    EXPECT_EQ(-1, SceHexValue('\xE4'));
    EXPECT_TRUE(SceAsciiIsAlpha('Q'));
    EXPECT_FALSE(SceAsciiIsAlpha('\xE4'));
    EXPECT_TRUE(SceAsciiIsAlnum('7'));
    EXPECT_EQ('\xC4', SceAsciiLower('\xC4'));
    EXPECT_EQ('A', SceAsciiUpper('a'));
    EXPECT_EQ('\xE4', SceAsciiUpper('\xE4'));
    // The blanks of the C locale and nothing else: no byte above 127, even
    // where a locale would call 0xA0 a space.
    for (int c = 0; c < 256; ++c) {
        bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(blank, SceAsciiIsSpace(c) != 0) << c;
    }
    EXPECT_TRUE(SceAsciiIsIdentStart('_'));
    EXPECT_FALSE(SceAsciiIsIdentStart('1'));
    EXPECT_TRUE(SceAsciiIsIdentChar('1'));
    EXPECT_FALSE(SceAsciiIsIdentChar('$'));
}

// Every class answers for a plain char as well: a byte above 127 arrives as a
// negative value and must be no member, never an index out of a table.
TEST(AsciiTest, ControlOctalAndBlankClasses)
{
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(c < 32 || c == 127, SceAsciiIsControl(c) != 0) << c;
        EXPECT_EQ(c >= '0' && c <= '7', SceAsciiIsOctal(c) != 0) << c;
        EXPECT_EQ(c == ' ' || c == '\t', SceAsciiIsBlank(c) != 0) << c;
    }
    for (int c = -128; c < 0; ++c) {
        EXPECT_FALSE(SceAsciiIsControl(c) || SceAsciiIsSpace(c) || SceAsciiIsAlnum(c) || SceAsciiIsOctal(c)) << c;
        EXPECT_EQ(c, SceAsciiLower(c));
    }
}

TEST(AsciiTest, TrimNarrowsToTheTextBetweenWhiteSpace)
{
    struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  a b \t\r\n", "a b"}, {"\v\fx", "x"}, {"   ", ""}, {"", ""},
        {"\xA0"
         "a\xA0",
            "\xA0"
            "a\xA0"},  // a no-break byte is text, not a blank
    };
    for (const auto& c : cases) {
        const char* begin = c.text;
        const char* end = c.text + std::strlen(c.text);
        SceAsciiTrim(begin, end);
        EXPECT_EQ(std::string(begin, end), c.trimmed) << c.text;
        EXPECT_LE(begin, end);
    }
}

TEST(AsciiTest, NameOrderFoldsThenPutsUpperCaseFirst)
{
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"a", "B", -1},
        {"B", "b", -1},
        {"ABC", "abc", -1},
        {"abc", "abc", 0},
        {"ab", "ABC", -1},
        {"Zeta", "alpha", 1},
        {nullptr, "", 0},
        {"", "a", -1},
        {"a_", "aZ", -1},
        {"\xE4", "z", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, SceCompareNames(c.a, c.b)) << (c.a ? c.a : "(null)") << " vs " << c.b;
        EXPECT_EQ(-c.result, SceCompareNames(c.b, c.a)) << c.b << " vs " << (c.a ? c.a : "(null)");
    }
    // The sort key, then the bytes, give the same order for every pair.
    auto keyOrder = [](const char* a, const char* b) {
        if (const int folded = SceNameSortKey(a).compare(SceNameSortKey(b)))
            return folded < 0 ? -1 : 1;
        const int bytes = std::strcmp(a ? a : "", b ? b : "");
        return bytes == 0 ? 0 : (bytes < 0 ? -1 : 1);
    };
    for (const Case& x : cases)
        for (const Case& y : cases)
            for (const char* a : {x.a, x.b})
                for (const char* b : {y.a, y.b})
                    EXPECT_EQ(keyOrder(a, b), SceCompareNames(a, b))
                        << (a ? a : "(null)") << " vs " << (b ? b : "(null)");
}

}  // namespace
