/*
 * Checks the ASCII text helpers with a table of compare cases and with single characters inside
 * and outside the letter and digit ranges.
 */
#include "kernel/ascii.h"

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
        // Reduces d to -1, 0 or 1, so the cases fix the order and not the size of the result; a
        // null string compares equal to an empty one.
        EXPECT_EQ(c.sign, (d > 0) - (d < 0)) << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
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
}

}  // namespace
