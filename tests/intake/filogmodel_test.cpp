// The capture log as the Log window reads it: the colour of each line, the
// walk up to an entry's file and line or message number, macro arguments,
// the outside editor's argument vector and the line of a file's section.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/filogmodel.h"

namespace {

// The same lines are a seed of the capture log reader's fuzz target.
const std::vector<std::string> kLog = {
    "File: /t/src/a b.h",                               // 1
    "Error 4101: /t/src/a b.h(12): unexpected token",   // 2
    " more about it",                                   // 3
    "\tdetail line",                                    // 4
    "Warning 3038: /t/src/a b.h(20): comment ignored",  // 5
    " // the comment",                                  // 6
    "Info 3055: already analyzed",                      // 7
    "",                                                 // 8
    "-------- Analyzing ----",                          // 9
    "File: /t/src/a+b.h",                               // 10
    "Info 3030: /t/src/a+b.h(3): declared here",        // 11
    " continued",                                       // 12
    "Warning 3040: /t/src/a+b.h: comment",              // 13
    " second",                                          // 14
    "plain text",                                       // 15
};

std::string LineOf(int line)
{
    return line >= 1 && line <= static_cast<int>(kLog.size()) ? kLog[line - 1] : std::string();
}

TEST(FILogModelTest, EachKindOfLineTakesItsColour)
{
    const std::vector<TLogColourRun> runs = FILog::ColourLines(LineOf, 1, static_cast<int>(kLog.size()));
    struct Expected {
        int line;
        int length;
        TLogColour colour;
    } expected[] = {
        {1, -1, TLogColour::Alternate9},
        {2, 6, TLogColour::Alternate5},  // "Error "
        {3, -1, TLogColour::Text},       // continues an ordinary message
        {4, -1, TLogColour::Text},       // detail
        {5, 8, TLogColour::Alternate6},  // "Warning "
        {6, -1, TLogColour::Comments},   // continues an ignored comment
        {7, 5, TLogColour::Text},        // "Info "
        {10, -1, TLogColour::Alternate9},
        {11, 5, TLogColour::Text},
        {12, -1, TLogColour::Text},
        {13, 8, TLogColour::Alternate6},
        {14, -1, TLogColour::Comments},
    };
    ASSERT_EQ(runs.size(), std::size(expected)) << "lines 8, 9 and 15 are no entries and keep their colour";
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "line " << expected[i].line);
        EXPECT_EQ(runs[i].line, expected[i].line);
        EXPECT_EQ(runs[i].length, expected[i].length);
        EXPECT_EQ(runs[i].colour, expected[i].colour);
    }
    // A range that starts below an ignored comment starts in the text colour.
    const std::vector<TLogColourRun> part = FILog::ColourLines(LineOf, 14, 14);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].colour, TLogColour::Text);
}

TEST(FILogModelTest, EditSourceWalksUpToTheFileOfTheEntry)
{
    struct Case {
        int line;
        bool found;
        const char* file;
        int at;
    } cases[] = {
        {3, true, "/t/src/a b.h", 12},  // continuation below an item with a number
        {2, true, "/t/src/a b.h", 12},
        {6, true, "/t/src/a b.h", 20},
        {7, true, "/t/src/a b.h", 20},  // no number on the item: the next one up
        {1, true, "/t/src/a b.h", 1},   // the file line itself: line 1
        {14, true, "/t/src/a+b.h", 3},  // an item without a line number passes it on
        {9, false, "", 1},              // no entry
        {15, false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line);
        const FILog::SourcePlace place = FILog::FindSource(LineOf, c.line);
        EXPECT_EQ(place.found, c.found);
        EXPECT_EQ(place.file, c.file);
        EXPECT_EQ(place.line, c.at);
    }
}

TEST(FILogModelTest, MessageHelpTakesTheNumberOfTheEntryAbove)
{
    const struct {
        int line;
        int number;
    } cases[] = {{1, 0}, {2, 4101}, {3, 4101}, {4, 4101}, {6, 3038}, {7, 3055}, {10, 0}, {12, 3030}, {15, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FILog::FindMessageNumber(LineOf, c.line), c.number) << "line " << c.line;
}

TEST(FILogModelTest, MacroArgumentsAndDictionaries)
{
    const struct {
        const char* argument;
        const char* name;
        const char* parameter;
        bool hasParameter;
        FILog::Dictionary dictionary;
    } cases[] = {
        {"AddToDictionary", "AddToDictionary", "", false, FILog::Dictionary::Project},
        {"AddToDictionary:Project", "AddToDictionary", "Project", true, FILog::Dictionary::Project},
        {"AddToDictionary:System", "AddToDictionary", "System", true, FILog::Dictionary::System},
        {"AddToDictionary:User", "AddToDictionary", "User", true, FILog::Dictionary::User},
        {"AddToDictionary:Other", "AddToDictionary", "Other", true, FILog::Dictionary::None},
        {"Grep:^[^ \t]", "Grep", "^[^ \t]", true, FILog::Dictionary::None},
        {"EditSource:rec %f:%n", "EditSource", "rec %f:%n", true, FILog::Dictionary::None},
        {"X:y", "X", "y", true, FILog::Dictionary::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const FILog::MacroCall call = FILog::ParseMacro(c.argument);
        EXPECT_EQ(call.name, c.name);
        EXPECT_EQ(call.parameter, c.parameter);
        EXPECT_EQ(call.hasParameter, c.hasParameter);
        if (call.name == "AddToDictionary") {
            EXPECT_EQ(FILog::DictionaryOf(call), c.dictionary);
        }
    }
}

TEST(FILogModelTest, TheEditorCommandKeepsAPathWithBlanksOneArgument)
{
    EXPECT_EQ(FILog::EditCommand("rec %f +%n", "/t/dir with blank/a b.h", 12),
        (std::vector<std::string>{"rec", "/t/dir with blank/a b.h", "+12"}));
    EXPECT_EQ(FILog::EditCommand("  ed  --line=%n  %f%f ", "/x;rm -rf $HOME", 3),
        (std::vector<std::string>{"ed", "--line=3", "/x;rm -rf $HOME/x;rm -rf $HOME"}));
    EXPECT_EQ(FILog::EditCommand("vi %%n %x", "f", 1), (std::vector<std::string>{"vi", "%1", "%x"}));
    EXPECT_TRUE(FILog::EditCommand("   ", "f", 1).empty());
}

TEST(FILogModelTest, AFilesLineIsFoundByItsNameAsWritten)
{
    struct Case {
        const char* path;
        int line;
    };
    const Case cases[] = {
        {"/t/src/a+b.h", 10},  // '+' and '.' stand for themselves
        {"/elsewhere/a b.h", 1},
        {"a b.h", 1},
        {"/t/src/aab.h", 0},
        {"/t/src/b.h", 0},  // a file name ends after a slash
        {"/t/src/a.b.h", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FILog::FindFileLine(LineOf, static_cast<int>(kLog.size()), c.path), c.line);
    }
}

// A log handed over with its project may hold any line; one far longer than
// a path is read without the stack growing with it.
TEST(FILogModelTest, AFilesLineLongerThanAnyPathIsFound)
{
    const std::vector<std::string> log = {"Info 3055: already analyzed", "File: /" + std::string(400000, 'x') + "/a.h",
        "File: " + std::string(400000, 'y')};
    const auto lineOf = [&log](int line) {
        return line >= 1 && line <= static_cast<int>(log.size()) ? log[line - 1] : std::string();
    };
    EXPECT_EQ(FILog::FindFileLine(lineOf, 3, "/t/a.h"), 2);
    EXPECT_EQ(FILog::FindFileLine(lineOf, 3, "/t/b.h"), 0);
}

}  // namespace
