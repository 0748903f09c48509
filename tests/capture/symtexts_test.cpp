// The capture symbol table's texts: code registered line by line, names,
// and the description, line comment and build tag of an item.
#include <gtest/gtest.h>

#include <string>

#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/capture/capture_harness.h"

namespace {

// Each test runs on its own harness, so the symbol table, its interned names and the log start
// fresh. Texts go in through the table's Register calls and come back through Read, which lets a
// test compare whole strings instead of the table's inner form.
class SymbolTableTexts : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test works on a harness
    // that did not come up.
    void SetUp() override { ASSERT_TRUE(h.Ready()) << h.Why(); }

    // The registered text read back, lines joined by "\n".
    std::string Read(TRegisteredText text)
    {
        // The mark for a null text has no line feed, while each line read back ends in one, so the
        // two results can't be confused.
        if (text.IsNull())
            return "<null>";
        TRegisteredTextTable* table = h.Table().GetRegisteredTextTable();
        // EXPECT and not ASSERT, because the fatal macros return without a value and this method
        // returns a string.
        EXPECT_TRUE(table->TxtOpen(text));
        std::string all;
        char line[1024];
        while (table->TxtGetLine(line, sizeof line))
            all += std::string(line) + "\n";
        // The loop ends on a TxtGetLine that returned false, and the same table serves the later
        // reads of a test, so its error state is cleared before the text is closed.
        table->ClearError();
        table->TxtClose();
        return all;
    }

    std::string Code(const std::string& text, int strip)
    {
        // The range runs from the first character to one past the last, so the length comes from
        // the string and not from a terminator.
        return Read(h.Table().RegisterCode(TTextRange(text.data(), text.data() + text.size()), strip));
    }

    TCaptureHarness h;
};

// One row of the stripping test: strip counts indent levels, not blanks, and a level is four
// columns wide.
struct CodeCase {
    const char* what;
    const char* input;
    int strip;
    const char* expected;
};

TEST_F(SymbolTableTexts, RegisterCodeStripsIndentAndDropsMarkersAndOuterEmptyLines)
{
    // Ten blanks at level 2 lose eight and keep two. A line with fewer blanks than the level asks
    // for loses just those it has. A marker line takes only itself away, so the empty lines on
    // both sides of it stay and the last row keeps two.
    const CodeCase cases[] = {
        {"four blanks go at level 1", "    return 1;", 1, "return 1;\n"},
        {"a tab is one level at tab size 4", "\treturn 1;", 1, "return 1;\n"},
        {"six blanks keep two", "      x();", 1, "  x();\n"},
        {"two levels take eight", "          y();", 2, "  y();\n"},
        {"never a non-blank", "  a;\n      b;", 1, "a;\n  b;\n"},
        {"a tab after two blanks reaches column 4", "  \tz;", 1, "z;\n"},
        {"level 0 keeps the indent", "    k;", 0, "    k;\n"},
        {"trailing blanks go", "a;   \t", 0, "a;\n"},
        {"marker lines are dropped", "a;\n    //## private\nb;", 1, "a;\nb;\n"},
        {"a tab after the marker too", "//##\tx\nb;", 0, "b;\n"},
        {"a line ending at the marker stays", "a;\n//##", 0, "a;\n//##\n"},
        {"outer empty lines vanish", "\n\n  \na;\n\n\n", 0, "a;\n"},
        {"inner empty lines stay", "a;\n\n\nb;", 0, "a;\n\n\nb;\n"},
        {"empty lines around a dropped marker", "a;\n\n//## x\n\nb;", 0, "a;\n\n\nb;\n"},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(Code(c.input, c.strip), c.expected) << c.what;
}

TEST_F(SymbolTableTexts, EmptyTextsRegisterAsNoText)
{
    EXPECT_EQ(Code("", 0), "<null>");
    // Dropping the outer empty lines leaves nothing here, and the result is a null text rather
    // than a text without lines.
    EXPECT_EQ(Code("\n   \n\t\n", 0), "<null>");
    // The marker line is gone before the text is judged empty, so a text made of markers alone is
    // null too.
    EXPECT_EQ(Code("//## gone\n", 0), "<null>");
    EXPECT_TRUE(h.Table().RegisterStringText(nullptr).IsNull());
    TCompoundTextRange none;
    EXPECT_TRUE(h.Table().RegisterCustomCode(none, 0).IsNull());
}

TEST_F(SymbolTableTexts, CustomCodeOfAStateIsRegisteredAndEmptied)
{
    ASSERT_TRUE(h.Open("a.h", "int a;\n    int b;\n"));
    // The open header decides where appended code goes: after Open of a.h it lands in
    // STATE_HEADER_HEAD, without the test naming a state.
    h.Table().AppendCustomCode(h.Find("int a;"));
    h.Table().AppendCustomCode("#define X 1");
    ASSERT_NE(h.Table().GetCustomCode(TCaptureSymbolTable::STATE_HEADER_HEAD), nullptr);
    EXPECT_EQ(Read(h.Table().RegisterCustomCode(TCaptureSymbolTable::STATE_HEADER_HEAD, 0)), "int a;\n#define X 1\n");
    // Registering empties the state's code but keeps its object, so the pointer is still there to
    // ask for a size. STATE_NONE has no such object.
    EXPECT_EQ(h.Table().GetCustomCode(TCaptureSymbolTable::STATE_HEADER_HEAD)->GetSize(), 0);
    EXPECT_EQ(h.Table().GetCustomCode(TCaptureSymbolTable::STATE_NONE), nullptr);
}

TEST_F(SymbolTableTexts, CustomCodeWithoutAFileIsRefused)
{
    // No Open came before this call, so there is no state to hold the code; the refusal logs a
    // warning and then the lost text itself.
    h.Table().AppendCustomCode("int lost;");
    const auto log = h.Log();
    ASSERT_EQ(log.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(log[0].rfind("Warning 3047:", 0), 0u) << log[0];
    EXPECT_EQ(log[1], " int lost;");
}

TEST_F(SymbolTableTexts, NamesAreInternedAndEmptyNamesAreNull)
{
    TCaptureSymbolTable& table = h.Table();
    // The cast picks the const char* overload, as RegisterName also takes a TTextRange.
    EXPECT_EQ(table.RegisterName(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(table.RegisterName(""), nullptr);
    EXPECT_EQ(table.RegisterName(TTextRange()), nullptr);
    const char text[] = "abcabc";
    const TRegisteredName first = table.RegisterName(TTextRange(text, text + 3));
    EXPECT_STREQ(first, "abc");
    // The second "abc" lies at another address than the first, so getting the same name back shows
    // that the lookup goes by content.
    EXPECT_EQ(table.RegisterName(TTextRange(text + 3, text + 6)), first);
    EXPECT_EQ(table.RegisterName("abc"), first);
}

// A text of exactly `size` bytes in the table: one line of size - 2
// characters (the table stores a blank before and a line feed after it).
TRegisteredText TextOfSize(TCaptureSymbolTable& table, int size, char fill)
{
    // A size of 21 gives 19 characters. The size must be at least 2, or the cast would turn a
    // negative count into a huge one.
    return table.RegisterStringText(std::string(static_cast<size_t>(size - 2), fill).c_str());
}

TEST_F(SymbolTableTexts, TheLongerDescriptionWinsAndALongLoserIsLogged)
{
    TCaptureSymbolTable& table = h.Table();
    struct Case {
        int target;
        int offered;
        int kept;
        bool logged;
    };
    const Case cases[] = {
        {15, 40, 40, false},                      // the short one loses silently
        {40, 15, 40, false}, {40, 21, 40, true},  // 21 is above the threshold of 20
        {21, 40, 40, true}, {40, 20, 40, false},
        {30, 30, 30, true},  // equal sizes: the target stays, the offered one is dropped
    };
    // Each text gets its own letter. Texts of equal size therefore still differ and count as
    // rivals, and a logged text shows which of the two lost.
    char fill = 'a';
    for (const Case& c : cases) {
        const size_t before = h.Log().size();
        TRegisteredText target = TextOfSize(table, c.target, fill++);
        const TRegisteredText offered = TextOfSize(table, c.offered, fill++);
        // SetItemDescription may replace target, so its first value is copied for the comparison
        // of offsets.
        const TRegisteredText original = target;
        table.SetItemDescription(target, offered);
        EXPECT_EQ(target.GetSize(), c.kept) << c.target << " against " << c.offered;
        // With equal sizes the size can't tell who won; only the offset shows that the target
        // stayed.
        if (c.target == c.offered) {
            EXPECT_EQ(target.GetOffset(), original.GetOffset());
        }
        const auto log = h.Log();
        EXPECT_EQ(log.size() > before, c.logged) << c.target << " against " << c.offered;
        if (c.logged) {
            ASSERT_EQ(log.size(), before + 2);
            EXPECT_EQ(log[before].rfind("Info 3039:", 0), 0u) << log[before];
            // After two increments the target's letter is fill - 2 and the offered one's fill - 1.
            // For 40 against 21 the letters are c and d, fill is e, and the log must hold 19 times
            // d.
            EXPECT_EQ(log[before + 1], " " + std::string(static_cast<size_t>(std::min(c.target, c.offered) - 2),
                                                 static_cast<char>(fill - (c.target < c.offered ? 2 : 1))));
        }
    }
}

TEST_F(SymbolTableTexts, DescriptionsOnlyFillOrReplace)
{
    TCaptureSymbolTable& table = h.Table();
    TRegisteredText target;
    table.SetItemDescription(target, TRegisteredText());
    EXPECT_TRUE(target.IsNull());
    const TRegisteredText text = table.RegisterStringText("same text, quite a bit longer than twenty");
    table.SetItemDescription(target, text);
    // A null target takes the offered text as it is, with nothing logged because nothing lost.
    EXPECT_EQ(target.GetOffset(), text.GetOffset());
    // The same text registered again is no rival.
    table.SetItemDescription(target, table.RegisterStringText("same text, quite a bit longer than twenty"));
    EXPECT_EQ(target.GetOffset(), text.GetOffset());
    EXPECT_TRUE(h.Log().empty());
}

TEST_F(SymbolTableTexts, TheThresholdComesFromTheProfileOncePerTable)
{
    // The value must be written before the table is first asked, since the first answer is kept.
    h.Sys().System().GetUserProfile(1)->WriteString("Fleet Intake Options", "TrivialCommentThreshold", "50");
    TCaptureSymbolTable& table = h.Table();
    EXPECT_EQ(table.GetTrivialCommentThreshold(), 50);
    h.Sys().System().GetUserProfile(1)->WriteString("Fleet Intake Options", "TrivialCommentThreshold", "5");
    EXPECT_EQ(table.GetTrivialCommentThreshold(), 50);
    // A second table reads it for itself.
    TCaptureSymbolTable other(&h.Sys().System());
    EXPECT_EQ(other.GetTrivialCommentThreshold(), 5);
}

TEST_F(SymbolTableTexts, InAGeneratedFileEveryLosingDescriptionIsLogged)
{
    ASSERT_TRUE(h.Open("gen.h", "//:Header:42, \"TGen\", 1a2b3c4d\nclass TGen { };\n"));
    TCaptureSymbolTable& table = h.Table();
    EXPECT_TRUE(table.IsZorvaneGenerated());
    // The header line marks the file as generated and lowers the threshold to 1, so "short", 7
    // bytes in the table, is logged though it is below the usual 20.
    EXPECT_EQ(table.GetTrivialCommentThreshold(), 1);
    TRegisteredText target = table.RegisterStringText("the longer description");
    table.SetItemDescription(target, table.RegisterStringText("short"));
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Entries()[0].rfind("Info 3039: gen.h: ", 0), 0u) << h.Entries()[0];
}

TEST_F(SymbolTableTexts, ASecondLineCommentOrBuildTagIsRefused)
{
    TCaptureSymbolTable& table = h.Table();
    TRegisteredName comment = nullptr;
    table.SetItemLineComment(comment, nullptr);
    EXPECT_EQ(comment, nullptr);
    table.SetItemLineComment(comment, "first");
    // Offering the same comment again is accepted silently; only a different one is logged, and
    // the first stays.
    table.SetItemLineComment(comment, "first");
    table.SetItemLineComment(comment, "second");
    EXPECT_STREQ(comment, "first");

    TRegisteredName tag = nullptr;
    table.SetItemBuildTag(tag, "A", "m_x");
    table.SetItemBuildTag(tag, "A", "m_x");
    table.SetItemBuildTag(tag, "B", "m_x");
    EXPECT_STREQ(tag, "A");

    const auto log = h.Log();
    ASSERT_EQ(log.size(), 4u);
    // No file is open, so nothing stands between the colons where the generated-file test finds
    // gen.h. The refused comment makes one entry, the refused tag three.
    EXPECT_EQ(log[0], "Info 3037: : second");
    EXPECT_EQ(log[1], "Warning 3033: : m_x");
    EXPECT_EQ(log[2], " Using:     A");
    EXPECT_EQ(log[3], " Ignoring:  B");
}

}  // namespace
