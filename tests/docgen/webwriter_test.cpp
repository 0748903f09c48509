// The page-writer object of the HTML class web and the mark-up pieces of the
// class pages, string for string.
#include <string>

#include <gtest/gtest.h>

#include "docgen/htmloptions.h"
#include "docgen/webwriter.h"

namespace {

// The copy owns its characters, so it stays valid after a temporary String passed in is gone, and
// gtest compares contents, not pointers.
std::string S(const String& s)
{
    return s.c_str();
}

// Only webDirectory is set; the other options keep their defaults, on which the indent expected in
// the tests below depends.
THTMLOptions WebOptions()
{
    THTMLOptions options;
    options.webDirectory = "/srv/web";
    return options;
}

class WebPageWriterTest : public ::testing::Test {
protected:
    // Must stay declared before writer: members are initialised in declaration order, and writer
    // is given this object's address.
    THTMLOptions options = WebOptions();
    TWebPageWriter writer{nullptr, nullptr, &options};
};

TEST_F(WebPageWriterTest, ConstructionTakesTheOptions)
{
    // Comparing addresses shows that the writer refers to the caller's options, not to a copy, so
    // they must outlive it.
    EXPECT_EQ(writer.options, &options);
    EXPECT_STREQ(writer.webPath.Path(), "/srv/web");
    EXPECT_EQ(S(writer.Indent()), "&nbsp;&nbsp;&nbsp;&nbsp;");
    EXPECT_TRUE(writer.classTypes.empty());
    EXPECT_TRUE(writer.listedClasses.empty());

    // indentSize counts non-breaking spaces: 1 gives a single one, while the default above gives
    // four.
    THTMLOptions narrow;
    narrow.indentSize = 1;
    TWebPageWriter other(nullptr, nullptr, &narrow);
    EXPECT_EQ(S(other.Indent()), "&nbsp;");
}

TEST_F(WebPageWriterTest, TheClassMapsAreInByteOrder)
{
    // Keys differing only in case must stay separate, and capitals sort first: 'B' is 66, 'F' 70,
    // 'f' 102. A map ignoring case would merge foo and Foo into one entry.
    writer.classTypes["foo"] = 0;
    writer.classTypes["Foo"] = 1;
    writer.classTypes["Bar"] = 2;
    std::string order;
    for (const auto& [name, type] : writer.classTypes)
        order += std::string(name.c_str()) + ":" + std::to_string(type) + " ";
    EXPECT_EQ(order, "Bar:2 Foo:1 foo:0 ");
}

TEST(WebMarkup, EscapeReplacesTheAmpersandFirst)
{
    // Were the ampersand replaced last, the "&lt;" just made from "<" would turn into "&amp;lt;".
    EXPECT_EQ(S(TWebPageWriter::Escape("a<b>&c")), "a&lt;b&gt;&amp;c");
    // Text already escaped is escaped again, so callers must pass raw text and do so only once.
    EXPECT_EQ(S(TWebPageWriter::Escape("&amp;")), "&amp;amp;");
}

TEST(WebMarkup, TagsSectionsAndLists)
{
    struct Case {
        String result;
        const char* expected;
    };
    // An empty ID argument leaves the attribute out. ListStart writes its DT line if either
    // argument is filled, so an ID alone still gives an empty term. Spacing counts: OpenTag puts
    // blanks around the equals sign, the list pieces do not. SectionStart leaves a DIV open for
    // SectionEnd to close, as ListStart does a DL for ListEnd.
    const Case cases[] = {
        {TWebPageWriter::OpenTag("H2", ""), "<H2> "},
        {TWebPageWriter::OpenTag("H3", "Public"), "<H3 ID = \"Public\"> "},
        {TWebPageWriter::CloseTag("H2"), "</H2> "},
        {TWebPageWriter::SectionStart("Data Items"), "<H2> Data Items</H2> \n<DIV>\n"},
        {TWebPageWriter::SubsectionStart("Public", "Public"), "<H3 ID = \"Public\"> Public</H3> \n<DIV>\n"},
        {TWebPageWriter::SectionEnd(), "</DIV>\n"},
        {TWebPageWriter::ListStart("", ""), "<DL>\n"},
        {TWebPageWriter::ListStart("Term", ""), "<DL>\n<DT> Term\n"},
        {TWebPageWriter::ListStart("", "FunctionListStart"), "<DL>\n<DT ID=\"FunctionListStart\"> \n"},
        {TWebPageWriter::ListStart("Term", "DetailsStartList"), "<DL>\n<DT ID=\"DetailsStartList\"> Term\n"},
        {TWebPageWriter::ListItem("text", ""), "<DD>text\n"},
        {TWebPageWriter::ListItem("text", "FunctionListItem"), "<DD ID=\"FunctionListItem\">text\n"},
        {TWebPageWriter::ListEnd(), "</DL>\n"},
        {TWebPageWriter::IncludeTableStart(), "<DIR>\n<TABLE CELLPADDING=0 BORDER=0>\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(c.result), c.expected);
}

TEST_F(WebPageWriterTest, IncludeRowsBuildTagsAndComments)
{
    // Spelled out instead of calling Indent(), so a change in the default width shows up here too.
    const std::string indent = "&nbsp;&nbsp;&nbsp;&nbsp;";
    EXPECT_EQ(S(writer.IncludeRow("stdafx.h", "for precompiled header directive")),
        "<TR>\n<TD> stdafx.h</TD>\n<TD>" + indent +
            "<EM ID = \"LineComment\"> for precompiled header directive</EM> </TD>\n</TR>\n");
    // Without a comment the EM element goes, but the second cell and its indent stay, keeping the
    // row at two columns.
    EXPECT_EQ(S(writer.IncludeRow("a.h", "")), "<TR>\n<TD> a.h</TD>\n<TD>" + indent + "</TD>\n</TR>\n");
    EXPECT_EQ(S(TWebPageWriter::BuildTagText("WIN32", "")),
        "<EM ID = \"BuildTagName\"> Build Tag: </EM> <EM ID = \"BuildTag\"> #if WIN32</EM> ");
    // The second argument changes the ID around the condition only; an empty one falls back to
    // BuildTag, and the label keeps BuildTagName.
    EXPECT_EQ(S(TWebPageWriter::BuildTagText("WIN32", "DetailsListBuildTagItem")),
        "<EM ID = \"BuildTagName\"> Build Tag: </EM> <EM ID = \"DetailsListBuildTagItem\"> #if WIN32</EM> ");
    // An empty tag gives no text even when an ID is passed.
    EXPECT_EQ(S(TWebPageWriter::BuildTagText("", "BuildTag")), "");
    EXPECT_EQ(S(TWebPageWriter::LineComment("")), "");
    // COLSPAN=2 covers both columns that IncludeRow fills.
    EXPECT_EQ(S(writer.BuildTagRow("_DEBUG")),
        "<TR>\n<TD COLSPAN=2 ID=\"BuildTagTableCell\">" + indent +
            "<EM ID = \"BuildTagName\"> Build Tag: </EM> <EM ID = \"BuildTag\"> #if _DEBUG</EM> </TD>\n</TR>\n");
}

TEST(WebMarkup, KeywordPieces)
{
    struct Case {
        String result;
        const char* expected;
    };
    // Pure virtual shares the ID Virtual. It and the access keywords have no blank before the
    // closing EM, unlike the others.
    const Case cases[] = {
        {TWebPageWriter::StaticKeyword(), "<EM ID = \"Static\"> static </EM> "},
        {TWebPageWriter::VirtualKeyword(), "<EM ID = \"Virtual\"> virtual </EM> "},
        {TWebPageWriter::PureVirtualKeyword(), "<EM ID = \"Virtual\"> pure virtual</EM> "},
        {TWebPageWriter::InlineKeyword(), "<EM ID = \"Inline\"> inline </EM> "},
        {TWebPageWriter::ConstKeyword(), "<EM ID = \"Const\"> const </EM> "},
        {TWebPageWriter::AfxMsgKeyword(), "<EM ID = \"AfxMsg\"> afx_msg </EM> "},
        {TWebPageWriter::PublicKeyword(), "<EM ID = \"PublicKeyword\"> public</EM> "},
        {TWebPageWriter::ProtectedKeyword(), "<EM ID = \"ProtectedKeyword\"> protected</EM> "},
        {TWebPageWriter::PrivateKeyword(), "<EM ID = \"PrivateKeyword\"> private</EM> "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(c.result), c.expected);
}

}  // namespace
