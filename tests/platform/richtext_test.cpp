// The RTF reader of the rich-text view: the documentation writer's own
// subset as a table of cases, its bounds and malformed input as failures,
// and a whole class document that the writer made read back to its text.
#include "platform/richtext.h"

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One input and the text it must give. The texts are plain C strings, so no case can contain a
// zero byte.
struct TReadCase {
    const char* name;
    const char* rtf;
    const char* plain;  // the paragraphs' texts, each ended by '\n'
};

TEST(RichTextReaderTest, TheWritersSubsetReadsToItsText)
{
    const TReadCase cases[] = {
        {"paragraphs", "{\\rtf1\\ansi one\\par two\\par}", "one\ntwo\n"},
        {"a last paragraph without \\par", "{\\rtf1 tail}", "tail\n"},
        {"line and tab", "{\\rtf1 a\\line b\\tab c\\par}", "a\nb\tc\n"},
        {"escaped characters", "{\\rtf1 \\{x\\} \\\\\\par}", "{x} \\\n"},
        {"code page byte", "{\\rtf1 caf\\'e9 \\'80\\par}", "caf\xC3\xA9 \xE2\x82\xAC\n"},
        {"unicode with its fallback", "{\\rtf1 \\u8364\\'80 x\\u-4064?\\par}", "\xE2\x82\xAC x\xEF\x80\xA0\n"},
        {"a longer fallback", "{\\rtf1\\uc2 \\u252ue!\\par}", "\xC3\xBC!\n"},
        {"tables are no text",
            "{\\rtf1{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}{\\colortbl;\\red0\\green0\\blue192;}text\\par}", "text\n"},
        {"hidden text is dropped", "{\\rtf1{\\uldb Link}{\\v class_2}\\par}", "Link\n"},
        {"a footnote and its mark", "{\\rtf1 #{\\footnote class_2}K{\\footnote TCircle}Title\\par}", "Title\n"},
        {"a mark with a space is text", "{\\rtf1 # {\\footnote x}y\\par}", "# y\n"},
        {"an ignorable destination", "{\\rtf1{\\*\\generator me;}x\\par}", "x\n"},
        {"bitmap references", "{\\rtf1 \\{bmc <system>aboutdoc.bmp\\}About\\par}", "About\n"},
        {"a brace that is no reference", "{\\rtf1 \\{bmx\\}\\par}", "{bmx}\n"},
        {"line ends are no text", "{\\rtf1 a\r\nb\\par}", "ab\n"},
        {"an escaped line end ends a paragraph", "{\\rtf1 a\\\nb}", "a\nb\n"},
        {"binary data is skipped", "{\\rtf1 a\\bin3 xyzb\\par}", "ab\n"},
        {"a page starts a paragraph", "{\\rtf1 a\\page b\\par}", "a\nb\n"},
        {"text around a dropped mark is one run", "{\\rtf1 a#{\\footnote x}b\\par}", "ab\n"},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRichText text;
        std::string error;
        // An assertion, not an expectation: after a failed read there is no text worth comparing,
        // and the trace names the case that stopped the test.
        ASSERT_TRUE(RtfReadRichText(c.rtf, text, error)) << error;
        EXPECT_EQ(text.PlainText(), c.plain);
    }
}

TEST(RichTextReaderTest, CharacterFormatsFollowTheGroups)
{
    TRichText text;
    std::string error;
    ASSERT_TRUE(RtfReadRichText("{\\rtf1{\\colortbl;\\red0\\green0\\blue192;\\red255\\green0\\blue0;}"
                                "\\li360 plain {\\b\\fs28\\cf1 bold {\\i both}}{\\ul under}\\b bold\\b0  not\\par"
                                "\\pard\\page {\\cf2 red}\\par}",
        text, error))
        << error;
    ASSERT_EQ(text.paragraphs.size(), 2u);
    const TRichParagraph& first = text.paragraphs[0];
    EXPECT_EQ(first.indentTwips, 360);
    EXPECT_FALSE(first.pageBefore);
    // The six runs come from each change of format. A single space after a control word is its
    // delimiter and not text, so "\b bold" gives "bold", while the two spaces after \b0 leave one
    // at the front of " not".
    ASSERT_EQ(first.runs.size(), 6u);
    EXPECT_EQ(first.runs[0].text, "plain ");
    EXPECT_FALSE(first.runs[0].bold);
    EXPECT_EQ(first.runs[0].colour, kRichNoColour);
    EXPECT_EQ(first.runs[1].text, "bold ");
    EXPECT_TRUE(first.runs[1].bold);
    // \fs counts half points, so 28 is a 14-point size.
    EXPECT_EQ(first.runs[1].halfPoints, 28);
    // The colour table opens with a bare semicolon, which makes entry 0 an empty one. \cf1 is
    // therefore the first colour written out, blue 192, held as 0x0000C0 with red in the highest
    // byte.
    EXPECT_EQ(first.runs[1].colour, 0x0000C0u);
    EXPECT_EQ(first.runs[2].text, "both");
    // The inner group sets only italic; bold comes from the group around it.
    EXPECT_TRUE(first.runs[2].bold && first.runs[2].italic);
    EXPECT_EQ(first.runs[3].text, "under");
    EXPECT_TRUE(first.runs[3].underline);
    // Bold was set inside the group that has closed, so it no longer holds here although no \b0
    // was read.
    EXPECT_FALSE(first.runs[3].bold);
    EXPECT_EQ(first.runs[4].text, "bold");
    EXPECT_TRUE(first.runs[4].bold);
    EXPECT_EQ(first.runs[5].text, " not");
    EXPECT_FALSE(first.runs[5].bold);
    const TRichParagraph& second = text.paragraphs[1];
    EXPECT_TRUE(second.pageBefore);
    // The \pard before \page has reset the indent of 360 from the first paragraph.
    EXPECT_EQ(second.indentTwips, 0);
    ASSERT_EQ(second.runs.size(), 1u);
    EXPECT_EQ(second.runs[0].colour, 0xFF0000u);
}

// The input is a std::string here because one case is put together at run time.
struct TParagraphFormatCase {
    const char* name;
    std::string rtf;
    // Per paragraph: indent, first-line indent, tab stops.
    std::vector<std::tuple<int, int, std::vector<int>>> formats;
};

std::string ManyTabStops(int count)
{
    std::string words;
    // The stops are written from the highest down, so the test can tell the first 32 given from
    // the 32 smallest. For a count of 40 the first 32 are 4000 down to 900; keeping the smallest
    // would give 100 to 3200.
    for (int k = count; k > 0; --k)
        words += "\\tx" + std::to_string(k * 100);
    return words;
}

// Indents and tab stops are paragraph formats: they hold until \pard, a
// group's changes end with it, and a paragraph takes what holds at its end.
TEST(RichTextReaderTest, ParagraphFormatsHoldUntilPardAndEndWithTheirGroup)
{
    using Stops = std::vector<int>;
    // Values out of range are treated in two ways. A tab stop below 0 or above 31680 twips (22
    // inches) is dropped, as is \tx without a number, while an indent is pulled back to the limit:
    // \li99999 becomes 31680 and \fi-99999 becomes -31680. \li or \fi without a number gives 0.
    // Stops set inside a group are added to the outer ones, so 2880 with 360 and 3600 gives 360,
    // 2880, 3600, and after the group 2880 stands alone again.
    const TParagraphFormatCase cases[] = {
        {"held over \\par until \\pard", "{\\rtf1\\li2160\\fi-1800\\tx1800 a\\tab b\\par c\\tab d\\par\\pard e\\par}",
            {{2160, -1800, Stops{1800}}, {2160, -1800, Stops{1800}}, {0, 0, Stops{}}}},
        {"a group's stops end with it", "{\\rtf1\\tx2880{\\tx360\\tx3600 code\\par}after\\par}",
            {{0, 0, Stops{360, 2880, 3600}}, {0, 0, Stops{2880}}}},
        {"\\pard inside a group", "{\\rtf1\\li360{\\pard in\\par}out\\par}", {{0, 0, Stops{}}, {360, 0, Stops{}}}},
        {"what holds at the paragraph's end", "{\\rtf1 a\\tx720\\li100\\par}", {{100, 0, Stops{720}}}},
        {"the last paragraph without \\par", "{\\rtf1\\tx500 tail}", {{0, 0, Stops{500}}}},
        {"ascending, each once", "{\\rtf1\\tx3600\\tx360\\tx3600\\tx0 x\\par}", {{0, 0, Stops{0, 360, 3600}}}},
        {"stops off the page are passed over", "{\\rtf1\\tx-5\\tx31681\\tx31680\\tx x\\par}", {{0, 0, Stops{31680}}}},
        {"indents held on the page", "{\\rtf1\\li99999\\fi-99999 x\\par\\li-7\\fi\\li y\\par}",
            {{31680, -31680, Stops{}}, {0, 0, Stops{}}}},
        {"at most 32 stops, the first given", "{\\rtf1" + ManyTabStops(40) + " x\\par}",
            {{0, 0,
                Stops{900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400,
                    2500, 2600, 2700, 2800, 2900, 3000, 3100, 3200, 3300, 3400, 3500, 3600, 3700, 3800, 3900, 4000}}}},
        {"tables and hidden groups set none", "{\\rtf1{\\*\\x\\tx100}{\\fonttbl\\tx200;}x\\par}", {{0, 0, Stops{}}}},
    };
    for (const TParagraphFormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRichText text;
        std::string error;
        ASSERT_TRUE(RtfReadRichText(c.rtf, text, error)) << error;
        // Has to stop the test on a mismatch, because the loop below indexes the paragraphs by the
        // number of expected formats.
        ASSERT_EQ(text.paragraphs.size(), c.formats.size());
        for (std::size_t k = 0; k < c.formats.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(text.paragraphs[k].indentTwips, std::get<0>(c.formats[k]));
            EXPECT_EQ(text.paragraphs[k].firstLineTwips, std::get<1>(c.formats[k]));
            EXPECT_EQ(text.paragraphs[k].tabStopsTwips, std::get<2>(c.formats[k]));
        }
    }
}

TEST(RichTextReaderTest, MalformedInputAndBrokenBoundsFailWithAReason)
{
    // The outer group adds one level to the kRtfMaxDepth braces, so the nesting is one too deep.
    // The braces balance, which leaves depth as the sole reason to fail.
    const std::string deep = "{\\rtf1" + std::string(kRtfMaxDepth, '{') + std::string(kRtfMaxDepth + 1, '}');
    const std::string longWord = "{\\rtf1\\" + std::string(33, 'a') + "}";
    // The frame around the text adds eight bytes, so the input is over the limit by that much.
    const std::string tooLong = "{\\rtf1 " + std::string(kRtfMaxBytes, 'x') + "}";
    // The short cases are, in order: no input, no RTF header, an unclosed group, a closing brace
    // too many, a hex escape with one digit, one without hex digits, a lone backslash at the end,
    // a sign without a number, and a number of eleven digits.
    const std::string failing[] = {
        "",
        "plain text",
        "{\\rtf1 open",
        "{\\rtf1}}",
        "{\\rtf1 \\'4}",
        "{\\rtf1 \\'zz}",
        "{\\rtf1 \\",
        "{\\rtf1\\li- x}",
        "{\\rtf1\\fs12345678901}",
        deep,
        longWord,
        tooLong,
    };
    for (const std::string& rtf : failing) {
        // The trace is cut to 40 characters because the longest input has more than kRtfMaxBytes.
        SCOPED_TRACE(rtf.substr(0, 40));
        TRichText text;
        // A paragraph is put in beforehand, so the final check shows that a failed read clears
        // what the caller passed in.
        text.paragraphs.resize(1);
        std::string error;
        EXPECT_FALSE(RtfReadRichText(rtf, text, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(text.paragraphs.empty());
    }
    TRichText text;
    std::string error;
    // The outer group and kRtfMaxDepth - 1 inner ones make exactly kRtfMaxDepth levels. Together
    // with the failing case above, this pins the limit from both sides.
    const std::string deepest = "{\\rtf1" + std::string(kRtfMaxDepth - 1, '{') + "x" + std::string(kRtfMaxDepth, '}');
    EXPECT_TRUE(RtfReadRichText(deepest, text, error)) << error;
}

TEST(RichTextReaderTest, RunsLeftSideBySideByADroppedReferenceAreJoined)
{
    TRichText text;
    std::string error;
    // The bold group holds nothing but a bitmap reference. Once that is dropped, "a" and "b" are
    // neighbours with the same format and must form a single run.
    ASSERT_TRUE(RtfReadRichText("{\\rtf1 a{\\b \\{bmc x.bmp\\}}b\\par}", text, error)) << error;
    ASSERT_EQ(text.paragraphs.size(), 1u);
    ASSERT_EQ(text.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(text.paragraphs[0].runs[0].text, "ab");
}

// A document of four classes that the documentation writer made (online
// form, with help footnotes, links and hidden targets).
TEST(RichTextReaderTest, AWrittenClassDocumentReadsBackToItsText)
{
    // Opened as binary so that the reader gets the bytes of the file unchanged.
    std::ifstream in(ZRVN_TEST_DATA_DIR "/docgen/classes_online.rtf", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream rtf;
    rtf << in.rdbuf();
    TRichText text;
    std::string error;
    ASSERT_TRUE(RtfReadRichText(rtf.str(), text, error)) << error;
    const std::string plain = text.PlainText();
    EXPECT_EQ(text.paragraphs.front().PlainText(), "Table of Contents");
    EXPECT_EQ(text.paragraphs[1].PlainText(), "Classes");
    // The line breaks stay inside one paragraph, so the three links are a single entry in the
    // list.
    EXPECT_EQ(text.paragraphs[2].PlainText(), "geo::TCircle\nTRecord\nTStack<>") << "the links without their targets";
    EXPECT_NE(plain.find("geo::TCircle Class Overview\t\t(geo_TCircle.h)\n"), std::string::npos);
    // Each of these stands for something that must leave no text: footnotes, link targets, bitmap
    // references and the font table. "Contents" is searched for with a line end on both sides, so
    // the heading "Table of Contents" does not match.
    for (const char* gone : {"footnote", "class_2", "bmr", "MS Sans Serif", "$", "\nContents\n"})
        EXPECT_EQ(plain.find(gone), std::string::npos) << gone;
    EXPECT_NE(plain.find("A stack of {T} items.  Paths look like C:\\stack; caf\xC3\xA9 is spelt"), std::string::npos)
        << "escaped braces, backslash and accent";
    int pages = 0;
    for (const TRichParagraph& paragraph : text.paragraphs)
        pages += paragraph.pageBefore ? 1 : 0;
    EXPECT_GE(pages, 2);
    // The implementation details are a list of two columns: every row, not
    // only the first after the formats were set, has the hanging indent and
    // the stop at the second column; a declaration has the code's stops.
    int rows = 0;
    for (const TRichParagraph& paragraph : text.paragraphs) {
        const std::string line = paragraph.PlainText();
        if (line.find("Turnover stage:\t") != std::string::npos || line.find("Source file:\t") != std::string::npos ||
            line.find("Owner:\t") != std::string::npos) {
            ++rows;
            // With the first line at 2880 - 2520 = 360 twips and the tab stop at 2880, the second
            // column starts where wrapped lines do.
            EXPECT_EQ(paragraph.indentTwips, 2880) << line;
            EXPECT_EQ(paragraph.firstLineTwips, -2520) << line;
            EXPECT_EQ(paragraph.tabStopsTwips, std::vector<int>{2880}) << line;
        }
        // rfind with position 0 can match only at the start, so this tests for a prefix without
        // searching the rest of the line.
        if (line.rfind("virtual double geo::TCircle::Area() const;", 0) == 0) {
            // The extra parentheses keep the preprocessor from splitting the macro's argument at
            // the comma inside the braces.
            EXPECT_EQ(paragraph.tabStopsTwips, (std::vector<int>{360, 3600}));
        }
    }
    // Without a lower bound the checks on the rows would pass even if no line had matched.
    EXPECT_GE(rows, 6);
}

}  // namespace
