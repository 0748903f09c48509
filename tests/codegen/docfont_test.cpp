// The document font's text form: what Parse accepts and what Unparse writes.
#include <string>

#include <gtest/gtest.h>

#include "codegen/docfont.h"
#include "kernel/fmtbuf.h"

namespace {

std::string Text(const TDocumentFont& font)
{
    TFmtBuf out;
    font.Unparse(out);
    return out.Str();
}

TEST(DocumentFont, DefaultsUnparse)
{
    TDocumentFont font;
    EXPECT_EQ(Text(font), "MS Sans Serif,swiss,10,0x000000");
    font.Color = 0xA0B1C2;
    font.PointSize = 12;
    EXPECT_EQ(Text(font), "MS Sans Serif,swiss,12,0xa0b1c2");
}

TEST(DocumentFont, ALongFaceNameIsWrittenWholeAndReadsBack)
{
    TDocumentFont font;
    font.FaceName = std::string(4000, 'A').c_str();
    font.PointSize = 14;
    const std::string text = Text(font);
    EXPECT_EQ(text, std::string(4000, 'A') + ",swiss,14,0x000000");
    TDocumentFont again;
    ASSERT_EQ(again.Parse(text.c_str()), 1);
    EXPECT_EQ(Text(again), text);
}

struct ParseCase {
    const char* text;
    int result;
    const char* after;  // the font's text form afterwards
};

TEST(DocumentFont, ParseTable)
{
    // Each case starts from the font "Courier,modern,9,0x0000ff".
    const ParseCase cases[] = {
        {"Arial , swiss", 1, "Arial,swiss,9,0x0000ff"},  // two parts: size and colour kept
        {"Arial,roman,14", 1, "Arial,roman,14,0x0000ff"},
        {" Times New Roman ,roman, 11 ,0x102030", 1, "Times New Roman,roman,11,0x102030"},
        {"Arial,swiss,10,255", 1, "Arial,swiss,10,0x0000ff"}, {"Arial,swiss,0x10", 1, "Arial,swiss,16,0x0000ff"},
        {"Arial", 0, "Courier,modern,9,0x0000ff"},  // one part: nothing changes
        {"", 0, "Courier,modern,9,0x0000ff"},
        {"a,b,1,2,3", 0, "Courier,modern,9,0x0000ff"},         // five parts: nothing changes
        {"Arial,swiss,12pt", 0, "Arial,swiss,9,0x0000ff"},     // face and family already set
        {"Arial,swiss,12,red", 0, "Arial,swiss,12,0x0000ff"},  // size already set
        {"Arial,swiss,,0x1", 0, "Arial,swiss,9,0x0000ff"},     // an empty size is no number
    };
    for (const ParseCase& c : cases) {
        TDocumentFont font;
        ASSERT_EQ(font.Parse("Courier,modern,9,0x0000ff"), 1);
        EXPECT_EQ(font.Parse(c.text), c.result) << c.text;
        EXPECT_EQ(Text(font), c.after) << c.text;
    }
}

TEST(DocumentFont, ResetAndCopy)
{
    TDocumentFont font;
    ASSERT_EQ(font.Parse("Courier,modern,9,0x0000ff"), 1);
    TDocumentFont copy(font);
    font.Reset();
    EXPECT_EQ(Text(font), "MS Sans Serif,swiss,10,0x000000");
    EXPECT_EQ(Text(copy), "Courier,modern,9,0x0000ff");
    EXPECT_EQ(copy.Parse(Text(copy).c_str()), 1);
    EXPECT_EQ(Text(copy), "Courier,modern,9,0x0000ff");
}

}  // namespace
