// The C++ generator's comments and markers, writer by writer: box and
// section comments at their widths, C-style markers closed at the divider
// column, comment blocks, custom code, line comments, item headings and the
// switches that turn them off.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/cppengine.h"
#include "kernel/status.h"
#include "model/buildtagdb.h"
#include "model/classrecord.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/codegen/shape_class.h"
#include "support/model/repository_rows.h"

namespace {

// The text of a line as it shows with tab stops every 8 columns.
std::string Expanded(const std::string& line)
{
    std::string out;
    for (char c : line) {
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

// The position picks the kind of comment: 2 is line comments, 5 structuring comments, 6 blank
// lines and 7 boxes. The arrays below switch off one kind each, so a test can see what depends on
// it.
const LONG32 kAllOn[CMT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1};
const LONG32 kNoStructure[CMT_COUNT] = {1, 1, 1, 1, 1, 0, 1, 1};
const LONG32 kNoBlanks[CMT_COUNT] = {1, 1, 1, 1, 1, 1, 0, 1};
const LONG32 kNoBoxes[CMT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 0};

// Sets up a repository with one class in it and lets a test call single writers of the engine.
// Options changed between two calls of Write take effect in the next one, since the harness is
// built anew from them.
class CppOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        // The writers take their texts from this class, so an id of 0 ends the setup here.
        ASSERT_NE(shape::AddShapeClass(gen.Db(), TGeneratorFixture::kClassTime).cid, 0u);
    }
    // Runs `write` on a fresh file with the switches given; the file's text.
    template <class F> std::string Write(F write, const LONG32* switches = kAllOn)
    {
        TCppHarness h(gen, options);
        // The reason goes back as the file's text. The comparison in the test then fails and
        // prints it, with no engine being used.
        if (!h.Open(switches))
            return "<open: " + h.Why() + ">";
        write(h.Engine());
        return h.Close();
    }

    TGeneratorFixture gen{"zrvn-cppoutput"};
    TCppOptions options;
};

// The frame is as wide as the title plus two blanks on either side: 7 for "Foo" and 4 for an empty
// title. An indent of 1 moves it four columns.
TEST_F(CppOutput, BoxCommentsFrameTheirText)
{
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenBoxComment("Foo", 1); }), "    // +-------+\n"
                                                                       "    // |  Foo  |\n"
                                                                       "    // +-------+\n");
    options.UseLineDrawingChars = 1;
    // Distinct characters show which position is used where: 1 to 4 are the corners, top left, top
    // right, bottom left and bottom right, 5 is the horizontal line and 6 the vertical one.
    std::memcpy(options.LineDrawingChars, "=1234h!5678s[]", 14);
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenBoxComment("", 0); }), "// 1hhhh2\n// !    !\n// 3hhhh4\n");
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenBoxComment("Foo", 0); }, kNoBoxes), "");
}

TEST_F(CppOutput, SectionCommentsFillTheDividerWidth)
{
    const std::string title = "TShape Class Declaration";
    // The title has 24 characters and gets four blanks on either side, which makes 32.
    const std::string bar(32, '-');
    const std::string left20(20, ' ');
    // Structuring comments on: the middle line is exactly 78 columns.
    EXPECT_EQ(Write([&](TCppEngine& e) { e.GenSectionComment(title.c_str()); }),
        "\n"
        "//:>" +
            left20 + "+" + bar + "+\n" + "//:>" + std::string(20, '-') + "|    " + title + "    |" +
            std::string(20, '-') + "\n" + "//:>" + left20 + "+" + bar + "+\n");
    // Off: no marker; two more fill characters.
    EXPECT_EQ(Write([&](TCppEngine& e) { e.GenSectionComment(title.c_str()); }, kNoStructure),
        "\n"
        "// " +
            std::string(21, ' ') + "+" + bar + "+\n" + "// " + std::string(21, '-') + "|    " + title + "    |" +
            std::string(21, '-') + "\n" + "// " + std::string(21, ' ') + "+" + bar + "+\n");
    // With boxes off the whole comment goes, including the blank line in front of it.
    EXPECT_EQ(Write([&](TCppEngine& e) { e.GenSectionComment(title.c_str()); }, kNoBoxes), "");

    // A title too long for the width still gets one fill character a side
    // (none on the right in C style, where "*/" follows).
    const std::string longTitle(70, 'T');
    // Marker, frame and title alone take 4 + 2 + 78 = 84 columns, so the space left for filling is
    // negative and the minimum of one applies.
    std::string text = Write([&](TCppEngine& e) { e.GenSectionComment(longTitle.c_str()); });
    EXPECT_NE(text.find("//:>-|    " + longTitle + "    |-\n"), std::string::npos) << text;
    options.CStyleComments = 1;
    text = Write([&](TCppEngine& e) { e.GenSectionComment(longTitle.c_str()); });
    EXPECT_NE(text.find("/*:>-|    " + longTitle + "    | */\n"), std::string::npos) << text;
}

TEST_F(CppOutput, CStyleMarkersCloseAtTheDividerColumn)
{
    options.CStyleComments = 1;
    const std::string reaching(75, 'w');  // "/*:" and the word reach column 78
    const std::string text = Write([&](TCppEngine& e) {
        e.GenDirective("Custom", 0);
        e.GenDirective("End Custom", 1);
        e.GenDirective(reaching.c_str(), 0);
        e.GenComment("plain", 0);
        e.GenDivider();
    });
    std::istringstream lines(text);
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.push_back(Expanded(line));
    ASSERT_EQ(seen.size(), 5u) << text;
    EXPECT_EQ(seen[0], "/*:Custom" + std::string(69, ' ') + "*/");
    EXPECT_EQ(seen[1], "    /*:End Custom" + std::string(61, ' ') + "*/");
    EXPECT_EQ(seen[2], "/*:" + reaching + " */");
    EXPECT_EQ(seen[3], "/* plain" + std::string(70, ' ') + "*/");
    EXPECT_EQ(seen[4], "/*:" + std::string(75, '-') + "*/");
    EXPECT_EQ(text.substr(0, 14), "/*:Custom\t\t\t\t\t");  // tabs as far as they go, then blanks
}

TEST_F(CppOutput, CommentBlocksAreFramedWithoutOuterEmptyLines)
{
    // The description: leading and trailing empty lines dropped, inner ones
    // kept, the last line without a line end written, a frame line above and
    // below, the divider after.
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenDescription(); }), "//:Description\n"
                                                                "//\n"
                                                                "// A shape of the geometry library.\n"
                                                                "//\n"
                                                                "//\n"
                                                                "// Its outline is drawn\n"
                                                                "// in one colour\n"
                                                                "//\n"
                                                                "//:" +
                                                                    std::string(75, '-') + "\n");

    // An empty text: a conditional blank line in place of the block.
    ASSERT_TRUE(AddTextRow(gen.Db(), shape::kClassId, 200, ""));
    TClassRecord cls = *gen.Db().GetClassRecord();
    // The copy below is only right once the class row has been found and read; it then carries the
    // other fields over unchanged when the row is updated.
    ASSERT_TRUE(gen.Db().GetClassTable()->Seek(shape::kClassId, 0) && gen.Db().GetClassTable()->GetRecord());
    cls = *gen.Db().GetClassRecord();
    // Points the class at the empty text just added, so the writer finds a text item without any
    // lines rather than no item.
    cls.iidDescription = 200;
    ASSERT_TRUE(gen.UpdateClass(cls));
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenDescription(); }), "//:Description\n\n//:" + std::string(75, '-') + "\n");
}

// Code lines take the indent, but a line starting with "#" stays at the left edge. The blank-line
// switch governs only the lines around the block; an empty line within the code is kept in all
// three cases.
TEST_F(CppOutput, CustomCodeKeepsPreprocessorLinesAtColumnZero)
{
    ASSERT_TRUE(AddTextRow(gen.Db(), shape::kClassId, 201, "#if X\nint a;\n\n#endif"));
    // The empty line of the code comes out as four blanks, because the indent is written for it
    // too.
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenCustomCode(201, 1); }), "\n"
                                                                     "    //:Custom\n"
                                                                     "#if X\n"
                                                                     "    int a;\n"
                                                                     "    \n"
                                                                     "#endif\n"
                                                                     "    //:End Custom\n"
                                                                     "\n");
    // Without structuring comments: the code and the blank lines only.
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenCustomCode(201, 0); }, kNoStructure), "\n#if X\nint a;\n\n#endif\n\n");
    // Without blank lines.
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenCustomCode(201, 0); }, kNoBlanks),
        "//:Custom\n#if X\nint a;\n\n#endif\n//:End Custom\n");
}

TEST_F(CppOutput, ATextItemThatCannotBeReadFailsTheWriter)
{
    // Neither value is what the test expects, so the checks also show that the lambda was run.
    int result = -1;
    int status = 0;
    const std::string text = Write([&](TCppEngine& e) {
        result = e.GenCustomCode(999, 0);
        // Read inside the lambda, because the engine belongs to the harness and is gone once Write
        // returns.
        status = e.Status();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(status, ESP_RECORD_NOT_FOUND);
    EXPECT_EQ(text, "");  // the file is abandoned
}

// After "int x;" five tabs lead to column 40. A line of 45 characters is already past it, and the
// comment follows with no blank between. An empty comment writes only the line end.
TEST_F(CppOutput, LineCommentsStandAtTheirColumnOrFollowALongLine)
{
    EXPECT_EQ(Write([](TCppEngine& e) {
        e.SyncOut() << "int x;";
        e.GenLineComment("the count");
        e.SyncOut() << std::string(45, 'y');
        e.GenLineComment("past the column");
        e.SyncOut() << "int z;";
        e.GenLineComment("");
    }),
        "int x;\t\t\t\t\t// the count\n" + std::string(45, 'y') + "// past the column\nint z;\n");
    // Switching the comments off drops the text and its padding, but the line is still ended. Code
    // that calls the writer can therefore leave the line end to it.
    const LONG32 noLineComments[CMT_COUNT] = {1, 1, 0, 1, 1, 1, 1, 1};
    EXPECT_EQ(Write(
                  [](TCppEngine& e) {
                      e.SyncOut() << "int x;";
                      e.GenLineComment("the count");
                  },
                  noLineComments),
        "int x;\n");
}

// The conditional form writes nothing when a blank line comes directly before it. Of the four
// blank-line calls below, only the first and the third write anything.
TEST_F(CppOutput, BlankLinesCanBeSwitchedOff)
{
    EXPECT_EQ(Write([](TCppEngine& e) {
        e.GenBlankLine();
        e.GenCondBlankLine();
        e.GenComment("a", 0);
        e.GenCondBlankLine();
        e.GenCondBlankLine();
    }),
        "\n// a\n\n");
    EXPECT_EQ(Write(
                  [](TCppEngine& e) {
                      e.GenBlankLine();
                      e.GenComment("a", 0);
                      e.GenCondBlankLine();
                  },
                  kNoBlanks),
        "// a\n");
}

// Section only notes the title. A second call before any output replaces the first, so "Nothing
// Here" doesn't appear, and later items don't repeat the title. The space left is odd, 78 - 4 - 21
// = 53, and the extra dash goes to the right.
TEST_F(CppOutput, APendingSectionTitleIsWrittenByTheFirstItemOnly)
{
    EXPECT_EQ(Write([](TCppEngine& e) {
        e.Section("Nothing Here");
        e.Section("Global Data");
        e.SyncOut();
        e.GenDirective("=5", 0);
        e.GenDirective("=6", 0);
    }),
        "\n"
        "//:>                          +-------------------+\n"
        "//:>--------------------------|    Global Data    |---------------------------\n"
        "//:>                          +-------------------+\n"
        "//:=5\n"
        "//:=6\n");
}

TEST_F(CppOutput, ItemHeadingsWithKeyBoxAndDescription)
{
    // The parts come in a fixed order: blank line, key marker, box, blank line, description.
    // Unlike GenDescription, no divider closes the text.
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenItemComment(":7", "Draw", 1, shape::kGdiComment, 0); }),
        "\n"
        "//::7\n"
        "// +--------+\n"
        "// |  Draw  |\n"
        "// +--------+\n"
        "\n"
        "//:Description\n"
        "//\n"
        "// The drawing calls of the platform.\n"
        "//\n");
    // Without boxes and key markers: a divider and the title.
    const LONG32 plain[CMT_COUNT] = {1, 1, 1, 1, 1, 0, 1, 0};
    // The text id 0 means no description. With the box off, a divider takes its place, shortened
    // to 72 dashes so that the indented line still ends at column 78.
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenItemComment("=9", "count", 1, 0, 1); }, plain),
        "\n    //" + std::string(72, '-') + "\n    // count\n\n");
}

}  // namespace
