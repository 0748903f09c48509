#include "platform/textcopy.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The copy never writes past the buffer: a guard byte after the given size
// must survive every case.
TEST(TextCopyTest, CutsTerminatesAndCounts)
{
    struct {
        const char* text;
        int size;
        const char* stored;
        int count;
    } cases[] = {
        {"abc", 8, "abc", 3}, {"abc", 4, "abc", 3}, {"abcd", 4, "abc", 3},  // one byte short: cut, still terminated
        {"abc", 1, "", 0}, {"", 4, "", 0}, {nullptr, 4, "", 0},             // a null text stores the empty text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        char buffer[10];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(SceCopyCut(buffer, c.size, c.text), c.count);
        EXPECT_STREQ(buffer, c.stored);
        EXPECT_EQ(buffer[c.size], '#');
    }
}

TEST(TextCopyTest, LengthBoundsTheSourceAndNoBufferStoresNothing)
{
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(SceCopyCut(buffer, sizeof buffer, "a\0b", 3), 3);  // bytes, not a terminated text
    EXPECT_EQ(std::string(buffer, 3), std::string("a\0b", 3));
    EXPECT_EQ(SceCopyCut(buffer, sizeof buffer, "abcdef", 2), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(SceCopyCut(nullptr, 8, "abc"), 0);
    EXPECT_EQ(SceCopyCut(buffer, 0, "abc"), 0);
    EXPECT_EQ(SceCopyCut(buffer, -1, "abc"), 0);
    EXPECT_STREQ(buffer, "ab");
    // The source is read no further than fits: a text without a terminator
    // within reach is safe.
    const char unterminated[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(SceCopyCut(buffer, 4, unterminated), 3);
    EXPECT_STREQ(buffer, "wxy");
}

}  // namespace
