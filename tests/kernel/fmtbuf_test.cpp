/*
 * Pins down how TFmtBuf gathers text from stream inserters and from Printf, and what Str hands
 * back. A Printf format is either plain, or starts with a braced list of pieces that the template
 * after it places by %0, %1 and so on. Str also empties the stream, so anything to be checked
 * about the stream has to be read before that call. Later cases use a caller's buffer, where text
 * can run out of room, and move the write position.
 */
#include "kernel/fmtbuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <string>

#include "kernel/ascii.h"

namespace {

TEST(FmtBufTest, PlainFormatAppendsAndCountsCharacters)
{
    TFmtBuf out;
    out << "n=";
    // The result counts the six characters of this call, 42/abc, and not the n= already in the
    // stream.
    EXPECT_EQ(out.Printf("%d/%s", 42, "abc"), 6);
    out << ' ' << std::hex << 255;
    EXPECT_STREQ(out.Str(), "n=42/abc ff");
}

TEST(FmtBufTest, StrEmptiesTheStreamAndKeepsTheTextUntilTheNext)
{
    TFmtBuf out;
    // Piece 0 becomes 7 and piece 1 becomes x, so the template %1=%0 gives x=7.
    out.Printf("{%d;%s}%1=%0", 7, "x");
    const char* first = out.Str();
    EXPECT_STREQ(first, "x=7");
    EXPECT_STREQ(out.Str(), "");
    out << "again";
    EXPECT_STREQ(out.Str(), "again");
}

TEST(FmtBufTest, GrowingBufferHoldsLongTexts)
{
    TFmtBuf out;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        out << i << ',';
        expected += std::to_string(i) + ',';
    }
    // Must come before Str, which empties the stream.
    EXPECT_EQ(out.pcount(), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(out.Str()), expected);
}

struct OrderedCase {
    const char* name;
    const char* format;
    const char* expected;
};

// Every format takes the same arguments, so the table can vary the list and
// the template alone.
const OrderedCase kOrderedCases[] = {
    {"reordered", "{%s;%d}%1 items in %0", "3 items in list"},
    {"repeated piece", "{%s;%d}%0%0-%1", "listlist-3"},
    {"list ending in separator", "{%s;%d;}[%0|%1]", "[list|3]"},
    {"missing piece writes nothing", "{%s;%d}<%2><%5>", "<><>"},
    {"percent escapes", "{%s;%d}100%% of %0%x", "100% of listx"},
    {"trailing percent dropped", "{%s;%d}%0%", "list"},
    {"empty list", "{}plain %0 text", "plain  text"},
    {"empty template", "{%s;%d}", ""},
    {"unterminated list writes nothing", "{%s;%d %0", ""},
    {"text outside pieces kept", "{%s;%d}a;b{c}", "a;b{c}"},
};

class FmtBufOrdered : public ::testing::TestWithParam<OrderedCase> {};

TEST_P(FmtBufOrdered, WritesTemplateWithPieces)
{
    const OrderedCase& c = GetParam();
    TFmtBuf out;
    // An ordered format answers 0 instead of a character count, even when it writes text.
    EXPECT_EQ(out.Printf(c.format, "list", 3), 0);
    EXPECT_STREQ(out.Str(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FmtBufOrdered, ::testing::ValuesIn(kOrderedCases), [](const ::testing::TestParamInfo<OrderedCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            // gtest takes only letters, digits and underscores in a parameter name, so "repeated
            // piece" becomes repeated_piece.
            if (!SceAsciiIsAlnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return n;
    });

TEST(FmtBufTest, OrderedFormatKeepsNinePiecesOnly)
{
    TFmtBuf out;
    // The tenth piece would be %9: it writes nothing, and the other nine come out from 8 down to
    // 0.
    out.Printf("{%d;%d;%d;%d;%d;%d;%d;%d;%d;%d}%9%8%7%6%5%4%3%2%1%0", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_STREQ(out.Str(), "876543210");
}

TEST(FmtBufTest, OrderedFormatKeepsEmptyPiecesInTheirPlace)
{
    TFmtBuf out;
    // The empty piece still takes number 0, so %1 stays b and nothing follows the last slash.
    out.Printf("{%s;%s;%s}%2/%1/%0", "", "b", "c");
    EXPECT_STREQ(out.Str(), "c/b/");
}

TEST(FmtBufTest, PlainFormatLongerThanScratchIsCutNotOverrun)
{
    TFmtBuf out;
    // The size includes the terminating zero, so 7 of the 12 characters fit, and Printf returns
    // the 7 kept.
    out.PrintfSize(8);
    EXPECT_EQ(out.PrintfSize(), 8);
    EXPECT_EQ(out.Printf("%s", "abcdefghijkl"), 7);
    EXPECT_STREQ(out.Str(), "abcdefg");

    out.PrintfSize(4096);
    const std::string longText(3000, 'q');
    EXPECT_EQ(out.Printf("<%s>", longText.c_str()), 3002);
    EXPECT_EQ(std::string(out.Str()), "<" + longText + ">");
}

TEST(FmtBufTest, DataPassedThroughPercentSIsNotInterpreted)
{
    TFmtBuf out;
    out.Printf("%s", "%s%n%d{%0}");
    EXPECT_STREQ(out.Str(), "%s%n%d{%0}");
}

TEST(FmtBufTest, FixedBufferReceivesTextInPlace)
{
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    TFmtBuf out(buffer, sizeof buffer);
    out.Printf("%02d:%02d", 9, 5);
    // The buffer is compared directly, not through Str, so the terminating zero has to be written
    // here; without it the X filling would follow the text.
    out << std::ends;
    EXPECT_STREQ(buffer, "09:05");
}

TEST(FmtBufTest, FixedBufferDropsOverflowAndStrRecovers)
{
    char buffer[6];
    std::memset(buffer, 'X', sizeof buffer);
    TFmtBuf out(buffer, sizeof buffer);
    out << "abcdefghij";
    EXPECT_TRUE(out.bad());
    // No room for the terminating zero: the text is the six bytes written,
    // and nothing beyond the caller's buffer was touched.
    EXPECT_STREQ(out.Str(), "abcdef");
    // Str has cleared the error state; otherwise the stream would ignore the next insertion.
    EXPECT_TRUE(out.good());
    out << "xy";
    EXPECT_STREQ(out.Str(), "xy");
    // Writing restarted at the front of the buffer, and with room left Str added the zero.
    EXPECT_EQ(std::memcmp(buffer, "xy\0", 3), 0);
}

TEST(FmtBufTest, NullOrEmptyFixedBufferWritesNothing)
{
    TFmtBuf none(nullptr, 10);
    none << "text";
    EXPECT_STREQ(none.Str(), "");
    char one[1] = {'X'};
    TFmtBuf empty(one, 0);
    empty.Printf("%d", 5);
    EXPECT_STREQ(empty.Str(), "");
    // With length 0 not even a terminating zero may be stored.
    EXPECT_EQ(one[0], 'X');
}

TEST(FmtBufTest, TellAndSeekRunOverWrittenText)
{
    TFmtBuf out;
    out << "hello world";
    EXPECT_EQ(static_cast<int>(out.tellp()), 11);
    // Position 6 is the w, so the five new letters replace world exactly.
    out.seekp(6);
    out << "there";
    EXPECT_STREQ(out.Str(), "hello there");
    out << "ab";
    out.seekp(5);  // beyond what is written: refused
    EXPECT_TRUE(out.fail());
    EXPECT_STREQ(out.Str(), "ab");
}

}  // namespace
