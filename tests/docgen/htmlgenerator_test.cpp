// The page generator base of the HTML class web: the naming of classes, the
// mark-up it builds (escaped once, the status-line script a safe JavaScript
// string), text blocks as paragraphs and preformatted text, and the
// expansion of templates into pages with its error page.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/newengine.h"
#include "docgen/htmlgenerator.h"
#include "kernel/outputfile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/textblock.h"
#include "model/dictionary.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace {

// Turns the result into a std::string, so that comparisons go by content and a failure prints the
// text.
std::string S(const String& s)
{
    return s.c_str();
}

// Each item becomes one line of the block, given without its line end.
TTextBlock Block(std::initializer_list<const char*> lines)
{
    TTextBlock block;
    for (const char* line : lines)
        block.AddLine(line);
    return block;
}

// Reads back the whole block, where each line ends in a newline. An empty block gives an empty
// string: inserting an empty buffer sets the fail bit of the stream, but its text can still be
// taken.
std::string Text(const TTextBlock& block)
{
    std::ostringstream out;
    out << block.GetInputStream().rdbuf();
    return out.str();
}

// ---- naming

struct NameCase {
    // Names the function under test as text, so that the row can be printed in a failure and
    // GivesTheForm can choose the call.
    const char* function;
    const char* name;
    const char* result;
};

// Runs the table of names below, one test for each row, through the function that the row names. A
// new naming function needs a branch in GivesTheForm as well as its rows.
class Naming : public ::testing::TestWithParam<NameCase> {};

TEST_P(Naming, GivesTheForm)
{
    const NameCase& c = GetParam();
    const std::string function = c.function;
    // Stays empty when a row names a function that no branch knows, so a misspelt row fails, as no
    // row expects an empty result.
    String result;
    if (function == "TemplateNormalForm")
        result = THTMLGenerator::TemplateNormalForm(c.name);
    else if (function == "DisplayName")
        result = THTMLGenerator::DisplayName(c.name);
    else if (function == "EscapedDisplayName")
        result = THTMLGenerator::EscapedDisplayName(c.name);
    else if (function == "StripTemplateArguments")
        result = THTMLGenerator::StripTemplateArguments(c.name);
    else if (function == "FileSafeName")
        result = THTMLGenerator::FileSafeName(c.name);
    EXPECT_EQ(S(result), c.result) << function << "(" << c.name << ")";
}

// The normal form counts top-level arguments: "TMap<String, TPtr<int> >" has one comma outside the
// inner brackets, so 2. Commas and brackets in a string literal do not count, and an escaped quote
// does not end it. Names with no text before the "<", without a closing bracket or with a stray
// ">" stay as they are. The display form drops only a number, so "TMap<T>" keeps its T. File names
// take one tilde for each replaced byte, hence four for the two UTF-8 letters, and "." and ".."
// are replaced because they would name folders.
INSTANTIATE_TEST_SUITE_P(Table, Naming,
    ::testing::Values(NameCase{"TemplateNormalForm", "TMap<String, TPtr<int> >", "TMap<2>"},
        NameCase{"TemplateNormalForm", "TList<T>", "TList<1>"},
        NameCase{"TemplateNormalForm", "TFmt<\"a, b\">", "TFmt<1>"},
        NameCase{"TemplateNormalForm", "TFmt<\"a\\\", b\", N>", "TFmt<2>"},
        NameCase{"TemplateNormalForm", "TFmt<\"a<b\", N>", "TFmt<2>"}, NameCase{"TemplateNormalForm", "<T>", "<T>"},
        NameCase{"TemplateNormalForm", "TList<T", "TList<T"}, NameCase{"TemplateNormalForm", "A>B<C>", "A>B<C>"},
        NameCase{"TemplateNormalForm", "CPoint", "CPoint"}, NameCase{"DisplayName", "TMap<2>", "TMap<>"},
        NameCase{"DisplayName", "TMap<T>", "TMap<T>"}, NameCase{"DisplayName", "TMap<2", "TMap<2"},
        NameCase{"DisplayName", "CPoint", "CPoint"}, NameCase{"EscapedDisplayName", "TMap<2>", "TMap&lt;&gt;"},
        NameCase{"EscapedDisplayName", "A&B<T>", "A&amp;B&lt;T&gt;"},
        NameCase{"StripTemplateArguments", "TMap<2>", "TMap"}, NameCase{"StripTemplateArguments", "CPoint", "CPoint"},
        NameCase{"FileSafeName", "TList<2>", "TList~2~"}, NameCase{"FileSafeName", "CPoint3D0", "CPoint3D~"},
        NameCase{"FileSafeName", "a-b.c_D9", "a-b.c_D9"}, NameCase{"FileSafeName", "ns::C x/y", "ns~~C~x~y"},
        NameCase{"FileSafeName", "Gr\xc3\xbc\xc3\x9f", "Gr~~~~"}, NameCase{"FileSafeName", "..", "~~"},
        NameCase{"FileSafeName", ".", "~"}, NameCase{"FileSafeName", "..a", "..a"}));

TEST(ClassImageName, NamesTheImageOfEachClassType)
{
    const char* const unselected[] = {"_class0.gif", "_struct0.gif", "_union0.gif", "_fngrp0.gif"};
    const char* const selected[] = {"_class1.gif", "_struct1.gif", "_union1.gif", "_fngrp1.gif"};
    // The type is the index into both tables, so their order has to follow the values of the class
    // types: class, struct, union, function group.
    for (int type = 0; type < 4; ++type) {
        EXPECT_EQ(S(THTMLGenerator::ClassImageName(type, 0)), unselected[type]);
        EXPECT_EQ(S(THTMLGenerator::ClassImageName(type, 1)), selected[type]);
    }
    // A type above or below the range gives an empty name instead of reading outside a table.
    EXPECT_EQ(S(THTMLGenerator::ClassImageName(7, 0)), "");
    EXPECT_EQ(S(THTMLGenerator::ClassImageName(-1, 1)), "");
}

// ---- mark-up

TEST(HTMLMarkup, ImageLinkInBothForms)
{
    // An empty link gives the bare image, and a page name wraps it in an anchor. The line break
    // falls inside the first tag, where it adds no space to the page.
    EXPECT_EQ(S(THTMLGenerator::ImageLink("../../Images/_class1.gif", "Object Image", "")),
        "<IMG \nBORDER=0 SRC=\"../../Images/_class1.gif\" ALT=\"Object Image\">");
    EXPECT_EQ(S(THTMLGenerator::ImageLink("../../Images/_chart1.gif", "Go to hierarchy chart", "Hierarchy.htm")),
        "<A \nHREF=\"Hierarchy.htm\" TARGET=\"ClassWindow\"><IMG BORDER=0 SRC=\"../../Images/_chart1.gif\" "
        "ALT=\"Go to hierarchy chart\"></A>");
}

TEST(HTMLMarkup, TheAlternativeTextCannotEndItsAttribute)
{
    // The caller has escaped the name for content; the quote is left to the
    // attribute.
    const String alt = "Go to " + THTMLGenerator::EscapedDisplayName("T<\"x\" & y>") + " overview";
    // Only the quote is converted at this point. Escaping the whole text again would turn "&lt;"
    // into "&amp;lt;" and show the entity to the reader.
    EXPECT_EQ(S(THTMLGenerator::ImageLink("a.gif", alt, "")),
        "<IMG \nBORDER=0 SRC=\"a.gif\" ALT=\"Go to T&lt;&quot;x&quot; &amp; y&gt; overview\">");
}

TEST(HTMLMarkup, FixedPieces)
{
    EXPECT_EQ(S(THTMLGenerator::LineBreak()), "<BR>\n");
    // Closes the NOBR that PageStart opens, so the two belong together on every page.
    EXPECT_EQ(S(THTMLGenerator::PageEnd()), "</NOBR>\n</BODY>\n</HTML>");
    EXPECT_EQ(S(THTMLGenerator::TableStart()), "<TABLE ALIGN=\"CENTER\" BORDER=\"0\" WIDTH=\"99%\">\n");
    EXPECT_EQ(S(THTMLGenerator::TableEnd()), "</TABLE>\n</DIR>\n");
    EXPECT_EQ(S(THTMLGenerator::TableRow3("a", "b", "c")),
        "<TR>\n<TD WIDTH=\"33%\" ALIGN=\"LEFT\"> a</TD>\n<TD WIDTH=\"33%\" ALIGN=\"LEFT\">b</TD>\n"
        "<TD WIDTH=\"33%\" ALIGN=\"LEFT\">c</TD>\n</TR>\n");
    // With an empty folder the link stays in the folder of the page. With a folder, as in the next
    // check, it goes up one level and down into the other class.
    EXPECT_EQ(S(THTMLGenerator::ClassLink("", "Main.htm", "CPoint")),
        "<A HREF = \"Main.htm\" TARGET = \"ClassWindow\"> CPoint</A>");
    EXPECT_EQ(S(THTMLGenerator::ClassLink("TList~1~", "Main.htm", "TList&lt;&gt;")),
        "<A HREF = \"../TList~1~/Main.htm\" TARGET = \"ClassWindow\"> TList&lt;&gt;</A>");
    // The flag tells whether the page lies beside the style sheet. With 0 the page is one folder
    // deeper, as the class pages are, and the link starts with "../".
    EXPECT_EQ(S(THTMLGenerator::StyleSheetLink("StyleSheet.css", 1)),
        "\n<LINK REL=\"STYLESHEET\"  TYPE=\"text/css\" HREF=\"StyleSheet.css\">\n");
    EXPECT_EQ(S(THTMLGenerator::StyleSheetLink("StyleSheet.css", 0)),
        "\n<LINK REL=\"STYLESHEET\"  TYPE=\"text/css\" HREF=\"../StyleSheet.css\">\n");
}

TEST(HTMLMarkup, PageStartOfATemplateClassByteForByte)
{
    // No system and no engine are needed, as building the mark-up uses neither.
    THTMLGenerator generator(nullptr, nullptr);
    const String heading = THTMLGenerator::EscapedDisplayName("TList<1>");
    // The name appears in three forms: the title has the raw name escaped with its count, the
    // status line has the display form as a script string, and the heading is passed in escaped
    // already. The image mark-up is inserted as it stands, and the subtitle goes into parentheses.
    const String page = generator.PageStart(heading, "StyleSheet.css", "Class", "<IMG>", "TList<1>", "Dev", 0);
    EXPECT_EQ(S(page),
        "<HTML>\n"
        "<META NAME=\"GENERATOR\" Content=\"Zorvane\">\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<HEAD>\n"
        "<TITLE> TList&lt;1&gt; </TITLE>\n"
        "<SCRIPT LANGUAGE = \"JavaScript\">\n<!--\n\t\twindow.defaultStatus=\"TList\\x3C>\";\n//-->\n</SCRIPT>\n"
        "\n<LINK REL=\"STYLESHEET\"  TYPE=\"text/css\" HREF=\"../StyleSheet.css\">\n"
        "</HEAD>\n"
        "<BODY ID=\"Class\">\n<NOBR>\n<H1> <IMG>TList&lt;&gt;&nbsp;&nbsp;&nbsp;&nbsp;(Dev) </H1>\n");
    // Without navigation or subtitle, and with an indent of two.
    THTMLGenerator narrow(nullptr, nullptr, 2);
    // The third constructor argument is the number of non-breaking spaces in one unit of indent.
    EXPECT_EQ(S(narrow.IndentUnit()), "&nbsp;&nbsp;");
    const std::string plain = S(narrow.PageStart("About", "StyleSheet.css", "About", "", "About", "", 1));
    // An empty subtitle leaves out both the spacing and the parentheses.
    EXPECT_NE(plain.find("<BODY ID=\"About\">\n<NOBR>\n<H1> About </H1>\n"), std::string::npos) << plain;
}

// Decodes the JavaScript string literal that starts at `at` (just after its
// opening quote); `end` receives the position of its closing quote.
std::string DecodeScriptString(const std::string& text, size_t at, size_t& end)
{
    std::string out;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        // A quote met here is unescaped, since an escaped one is taken together with its backslash
        // further down. It therefore ends the literal.
        if (c == '"') {
            end = i;
            return out;
        }
        // JavaScript does not allow a raw line feed inside a quoted string; the whole script would
        // fail to parse.
        EXPECT_NE(c, '\n') << "a raw line end inside the string";
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps over the backslash to the character that selects the escape. For a quote, an
        // apostrophe or another backslash the last branch takes that character as it is.
        const char e = text[++i];
        if (e == 'n')
            out += '\n';
        else if (e == 'r')
            out += '\r';
        else if (e == 'x') {
            // Two hex digits give one byte: "\x3C" is 60, the "<". The index then stands on the
            // second digit, and the loop moves past it.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (e == 'u') {
            // Only the line and paragraph separators are accepted in this form. Older JavaScript
            // ends a line at them even inside a string. They are decoded back to their three UTF-8
            // bytes so that the result can be compared with the name.
            const int code = std::stoi(text.substr(i + 1, 4), nullptr, 16);
            EXPECT_TRUE(code == 0x2028 || code == 0x2029);
            out += code == 0x2028 ? "\xe2\x80\xa8" : "\xe2\x80\xa9";
            i += 4;
        } else
            out += e;
    }
    // No closing quote was found. No script has this position, so the comparison of the caller
    // fails.
    end = std::string::npos;
    return out;
}

std::string Upper(std::string s)
{
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // toupper does not accept.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(StatusScript, AnyNameStaysInsideItsStringAndScript)
{
    // Each name but the last tries a way out of the string or the script: a quote, a backslash,
    // the end tag in either case, line ends including U+2028, and comment marks. None holds a
    // numeric argument count, so the display form equals the name and the decoded text can be
    // compared with it directly.
    const char* const names[] = {"A\"B\\C'D</SCRIPT>E", "x</script><script>alert(1)</script>",
        "line\r\nbreak\xe2\x80\xa8sep", "<!-- --> \\\"", "Plain"};
    const std::string prefix = "<SCRIPT LANGUAGE = \"JavaScript\">\n<!--\n\t\twindow.defaultStatus=\"";
    const std::string suffix = "\";\n//-->\n</SCRIPT>\n";
    for (const char* name : names) {
        const std::string script = S(THTMLGenerator::StatusScript(name));
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the script begins with the prefix.
        ASSERT_EQ(script.rfind(prefix, 0), 0u) << script;
        size_t end = 0;
        EXPECT_EQ(DecodeScriptString(script, prefix.size(), end), name);
        // The suffix begins with the closing quote, so the literal has to end exactly where the
        // suffix starts.
        EXPECT_EQ(end, script.size() - suffix.size()) << script;
        EXPECT_EQ(script.substr(script.size() - suffix.size()), suffix);
        // "</SCRIPT>" and its newline are 10 characters, so the first end tag found, in any case,
        // must be the one that closes the script.
        EXPECT_EQ(Upper(script).find("</SCRIPT"), script.size() - 10) << script;
        // The search starts after the prefix, which holds a comment start of its own.
        EXPECT_EQ(script.find("<!--", prefix.size()), std::string::npos) << script;
    }
    // The display form is what the status line shows.
    EXPECT_EQ(S(THTMLGenerator::StatusScript("TMap<2>")), prefix + "TMap\\x3C>" + suffix);
}

// ---- text blocks

TEST(HTMLTextBlocks, EscapeTextConvertsEveryLine)
{
    // The input counts as plain text, so an "&amp;" in it is escaped like any other ampersand.
    // Calling this twice on one block would therefore escape it twice.
    TTextBlock block = Block({"a<b>&c", "&amp;", ""});
    ASSERT_EQ(THTMLGenerator::EscapeText(block), 1);
    EXPECT_EQ(Text(block), "a&lt;b&gt;&amp;c\n&amp;amp;\n\n");
}

TEST(HTMLTextBlocks, FormatParagraphsOfTheExample)
{
    // The full stop on its own line and the empty line after it give one paragraph break together.
    // The tab-led line continues the paragraph of "B" and gets a break tag in front. The NOBR of
    // the page is closed around the paragraphs so that their lines can wrap, and opened again
    // after them.
    TTextBlock block = Block({"A <1>", ".", "", "B", "\tC"});
    ASSERT_EQ(THTMLGenerator::FormatParagraphs(block, "ClassDescription"), 1);
    EXPECT_EQ(Text(block), "</NOBR>\n<P ID=\"ClassDescription\">\n"
                           "A &lt;1&gt;\n"
                           "</P>\n<P ID=\"ClassDescription\">\n"
                           "B\n"
                           "<BR>\n\tC\n"
                           " </P>\n<NOBR>\n");
}

TEST(HTMLTextBlocks, ATabLedLineAfterABreakStartsTheParagraph)
{
    // The empty first line already ends the paragraph just opened. The first tab-led line then
    // begins a new one and needs no break tag, while the second follows text and gets one.
    TTextBlock block = Block({"", "\tfirst", "\tsecond"});
    std::ostringstream out;
    THTMLGenerator::WriteParagraphs(block, out, "P");
    EXPECT_EQ(out.str(), "</NOBR>\n<P ID=\"P\">\n</P>\n<P ID=\"P\">\n\tfirst\n<BR>\n\tsecond\n </P>\n<NOBR>\n");
}

TEST(HTMLTextBlocks, WritePreformattedLeavesTheCallersBlockEscaped)
{
    TTextBlock block = Block({"if (a < b && c > d)", "\treturn;"});
    std::ostringstream out;
    // An empty id leaves the attribute out. The block is escaped in place, as the next check
    // shows, so a caller must not hand it to an escaping function again.
    THTMLGenerator::WritePreformatted(block, out, "");
    EXPECT_EQ(out.str(), "<PRE>\nif (a &lt; b &amp;&amp; c &gt; d)\n\treturn;\n </PRE>");
    EXPECT_EQ(Text(block), "if (a &lt; b &amp;&amp; c &gt; d)\n\treturn;\n");

    TTextBlock code = Block({"x"});
    std::ostringstream withId;
    THTMLGenerator::WritePreformatted(code, withId, "SampleCode");
    EXPECT_EQ(withId.str(), "<PRE ID=\"SampleCode\">\nx\n </PRE>");
}

TEST(HTMLTextBlocks, WritingABlockGivesWhatItsStepsInPlaceGive)
{
    // The writers take the lines once; what they write and the block they
    // leave must be those of converting the block in place and writing it.
    const std::string nul("a\0b", 3);
    const std::string nulFirst("\0x", 2);
    // The lists cover the example from above, breaks at the start and in a row, a carriage return,
    // a line of just a tab, NUL bytes, a block without lines, and one with a memory limit of 16.
    const struct {
        std::vector<std::string> lines;
        LONG32 maxRAM;  // 0: the default
    } cases[] = {
        {{"A <1>", ".", "", "B", "\tC"}, 0},
        {{"", "\tfirst", "\tsecond", ".", ".", "end"}, 0},
        {{"crlf\r", "x & y", "\t", "."}, 0},
        {{nul, nulFirst, "\tafter"}, 0},
        {{}, 0},
        {{"<line>", "<line>", "", "<line>", "\t<line>", "<line>", "<line>"}, 16},
    };
    for (const auto& c : cases) {
        // Each conversion changes the block it gets, so every path needs a fresh one with the same
        // lines.
        auto make = [&] {
            TTextBlock block = c.maxRAM > 0 ? TTextBlock(c.maxRAM) : TTextBlock();
            for (const std::string& line : c.lines)
                block.AddLine(line.data(), line.size());
            return block;
        };
        TTextBlock paragraphs = make(), formatted = make();
        std::ostringstream written, expected;
        THTMLGenerator::WriteParagraphs(paragraphs, written, "P");
        // The reference takes two steps, first converting the block in place and then writing it,
        // where WriteParagraphs does both in one call.
        THTMLGenerator::FormatParagraphs(formatted, "P");
        THTMLGenerator::WriteTextBlock(formatted, expected);
        EXPECT_EQ(written.str(), expected.str()) << c.lines.size();
        EXPECT_EQ(Text(paragraphs), Text(formatted));

        TTextBlock code = make(), escaped = make();
        std::ostringstream pre, expectedPre;
        THTMLGenerator::WritePreformatted(code, pre, "");
        THTMLGenerator::EscapeText(escaped);
        // EscapeText adds no tags, so the reference writes the PRE element that WritePreformatted
        // puts round the lines.
        expectedPre << "<PRE>\n";
        THTMLGenerator::WriteTextBlock(escaped, expectedPre);
        expectedPre << " </PRE>";
        EXPECT_EQ(pre.str(), expectedPre.str()) << c.lines.size();
        // The left-over block counts too, as callers may go on using it after the writer returns.
        EXPECT_EQ(Text(code), Text(escaped));
    }
}

TEST(HTMLTextBlocks, ABlockOnDiskIsConvertedToo)
{
    // Twenty lines of six characters are far beyond the limit of 16, so the block cannot stay in
    // memory. Each line grows from 6 to 12 characters when escaped, so the conversion cannot
    // simply overwrite the old lines.
    TTextBlock block(16);
    for (int i = 0; i < 20; ++i)
        block.AddLine("<line>");
    ASSERT_EQ(THTMLGenerator::EscapeText(block), 1);
    std::string expected;
    for (int i = 0; i < 20; ++i)
        expected += "&lt;line&gt;\n";
    EXPECT_EQ(Text(block), expected);
}

// ---- templates

class HTMLTemplateTest : public ::testing::Test {
protected:
    // The generator is given a plain pointer to the engine. The engine is therefore made first
    // and, being declared first, is destroyed last.
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        engine = std::make_unique<TNewEngine>(&sys.System(), nullptr);
        generator = std::make_unique<THTMLGenerator>(&sys.System(), engine.get());
    }

    // Writes the template to a file and enters its path under the name in the "Templates" section
    // of the user profile, where the expansion looks it up.
    void Template(const std::string& name, const std::string& text)
    {
        const std::string path = sys.At(name + ".tpl");
        WriteText(path, text);
        ASSERT_TRUE(sys.System().GetUserProfile(0)->WriteString("Templates", name.c_str(), path.c_str()));
        // Drops templates read earlier, so that the new text is used even when the name was
        // expanded before.
        sys.System().UnloadTemplateCache();
    }

    // Runs `write` on an open page and answers the page's text.
    template <class Write> std::string Page(Write write, int& result)
    {
        const std::string path = sys.At("page.htm");
        TOutputFile file(path.c_str());
        // The function returns a value, so it cannot use the fatal assertions, which need a void
        // function.
        EXPECT_EQ(file.Open(sys.System(), No, Yes), 1);
        // The fixed text before and after shows where the output of the callback lands in the
        // page.
        file.out << "<HTML>\n";
        result = write(file);
        file.out << "</HTML>";
        // The file has to be closed before it is read, so that buffered text has reached the disk.
        EXPECT_EQ(file.Close(0), 1);
        return ReadText(path);
    }

    TSystemFixture sys{"zrvn-htmltemplates"};
    std::unique_ptr<TNewEngine> engine;
    std::unique_ptr<THTMLGenerator> generator;
};

TEST_F(HTMLTemplateTest, ATemplateIsExpandedWithTheFileVariablesOfThePage)
{
    Template("Footer", "<P> $(_file) </P>\n");
    int result = 0;
    const std::string page = Page([&](TOutputFile& f) { return generator->ExpandTemplate("Footer", f); }, result);
    EXPECT_EQ(result, 1);
    // The file variable gives the name of the page without its folder.
    EXPECT_EQ(page, "<HTML>\n<P> page.htm </P>\n</HTML>");
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

TEST_F(HTMLTemplateTest, AMissingTemplateWritesTheErrorHeadingAndGoingOnKeepsThePage)
{
    // The scripted answer to the warning: 1 goes on, and 0, as in the next test, declines.
    sys.Dialog().Answer(1);
    int result = 0;
    const std::string page = Page([&](TOutputFile& f) { return generator->ExpandTemplate("No <Such>", f); }, result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(generator->Error());
    // The error heading closes the body and the page itself, and the helper adds its own end tag
    // after that, hence the two at the end. The template name is escaped in the heading.
    EXPECT_EQ(page, "<HTML>\n<H2> Error occurred while expanding template No &lt;Such&gt;.\n</BODY>\n</HTML></HTML>");
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_TEMPLATE_NOT_DEFINED);
}

TEST_F(HTMLTemplateTest, DecliningTheWarningFailsWithCanceled)
{
    sys.Dialog().Answer(0);
    // Starts at 1 so that the 0 expected below must come from the call.
    int result = 1;
    const std::string page = Page([&](TOutputFile& f) { return generator->ExpandTemplate("Missing", f); }, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(generator->Status(), ESP_CANCELED);
    // The heading is written although the expansion failed, so the page shows which template was
    // missing.
    EXPECT_NE(page.find("<H2> Error occurred while expanding template Missing.\n"), std::string::npos);
    EXPECT_EQ(sys.Dialog().Count(), 1);
}

TEST_F(HTMLTemplateTest, PageHeaderLiteralsByPageKind)
{
    Template("Web Page Header (Standard)", "c=[$(_classid)] d=[$(_dataid)] f=[$(_functionid)]\n");
    // Gives x a value so that an expansion would show: the ids contain "$(x)" and must come out as
    // they are, not as "1EXPANDED".
    engine->GetGenDictionary()->Add("x", "EXPANDED");
    struct Case {
        int kind;
        const char* line;
    };
    // Kinds 0 to 5 set the class id, kind 1 adds the data id and kind 2 the function id; any other
    // kind sets none. All cases use one generator, so the empty brackets also show that an id does
    // not stay set from the page before.
    const Case cases[] = {
        {0, "c=[1$(x)] d=[] f=[]"},
        {1, "c=[1$(x)] d=[2$(x)] f=[]"},
        {2, "c=[1$(x)] d=[] f=[2$(x)]"},
        {3, "c=[1$(x)] d=[] f=[]"},
        {4, "c=[1$(x)] d=[] f=[]"},
        {5, "c=[1$(x)] d=[] f=[]"},
        {6, "c=[] d=[] f=[]"},
        {-1, "c=[] d=[] f=[]"},
    };
    for (const Case& c : cases) {
        int result = 0;
        const std::string page =
            Page([&](TOutputFile& f) { return generator->WritePageHeader(f, c.kind, "1$(x)", "2$(x)"); }, result);
        EXPECT_EQ(result, 1) << c.kind;
        EXPECT_EQ(page, std::string("<HTML>\n") + c.line + "\n</HTML>") << c.kind;
    }
}

}  // namespace
