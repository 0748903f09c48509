/*
 * Checks when a protection context writes access labels into a class body, and how they are laid
 * out. Most tests enter an object context, choose a protection state and call SyncProtContext,
 * which writes through the tabber into a string stream only when a label is due. The fixture keeps
 * one context, tabber and stream for a whole test, so state carries over from step to step while
 * Take hands out and clears the text. Tests that need other tab settings or no tabber build their
 * own objects.
 */
#include "codegen/protection.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kernel/outputfile.h"

namespace {

// The members must stay in this order: the tabber is built on the stream and the context on the
// tabber.
struct ProtectionFixture : ::testing::Test {
    std::ostringstream out;
    TStreamTabber tabber{out, 8, 1};
    TProtectionContext context{&tabber};

    // What the context wrote since the last call.
    std::string Take()
    {
        std::string text = out.str();
        out.str("");
        // The emptied stream starts a new line, so the tabber's column has to go back to 0 with
        // it.
        tabber.Pos(0);
        return text;
    }
};

TEST_F(ProtectionFixture, FirstItemOfABodyGetsItsLabelEvenInTheDefaultSection)
{
    context.EnterObjectContext(CLASSTYPE_CLASS);
    // Asking does not use up the pending label: the sync that follows still writes it, and only
    // then does the answer become 0.
    EXPECT_EQ(1, context.SyncWillOutput());
    context.SyncProtContext(4);
    // An empty line, two blanks (the first tab stop lies beyond column 2).
    EXPECT_EQ("\n  private:\n", Take());
    EXPECT_EQ(0, context.SyncWillOutput());
    context.SyncProtContext(4);
    EXPECT_EQ("", Take());

    context.EnterObjectContext(CLASSTYPE_STRUCT);
    context.SyncProtContext(4);
    EXPECT_EQ("\n  public:\n", Take());
    context.EnterObjectContext(CLASSTYPE_UNION);
    context.SyncProtContext(4);
    EXPECT_EQ("\n  public:\n", Take());
}

TEST_F(ProtectionFixture, LabelOnlyWhenTheSectionChangesOrIsForced)
{
    context.EnterObjectContext(CLASSTYPE_CLASS);
    context.SetCurrentProtectionState(PROT_PUBLIC);
    context.SyncProtContext(4);
    context.SyncProtContext(4);
    context.SetCurrentProtectionState(PROT_PROTECTED);
    context.SyncProtContext(4);
    // In a class the object default resolves to private. Four syncs give three labels, because the
    // second one finds public already written.
    context.SetCurrentProtectionState(PROT_OBJECT_DEFAULT);
    EXPECT_EQ(PROT_PRIVATE, context.GetCurrentProtectionState());
    context.SyncProtContext(4);
    EXPECT_EQ("\n  public:\n\n  protected:\n\n  private:\n", Take());

    context.ForceProtSync(1);
    EXPECT_EQ(1, context.SyncWillOutput());
    context.SyncProtContext(4);
    EXPECT_EQ("\n  private:\n", Take());
    context.SetUnknownContext();
    context.SyncProtContext(4);
    EXPECT_EQ("\n  private:\n", Take());
}

TEST_F(ProtectionFixture, NoLabelsOutsideABodyOrInAFunctionGroup)
{
    context.SyncProtContext(4);
    context.ForceProtSync(1);
    EXPECT_EQ(0, context.SyncWillOutput());
    context.SyncProtContext(4);
    context.EnterObjectContext(CLASSTYPE_FNGROUP);
    context.SyncProtContext(4);
    context.SetCurrentProtectionState(PROT_OBJECT_DEFAULT);
    context.SyncProtContext(4);
    // The class is left before any sync, so the label it was due is dropped.
    context.EnterObjectContext(CLASSTYPE_CLASS);
    context.LeaveObjectContext();
    context.SyncProtContext(4);
    EXPECT_EQ("", Take());
}

TEST_F(ProtectionFixture, LabelColumnIsHalfTheIndentAtLeastOne)
{
    // Indent 8 gives column 4, which is one tab at tab size 4. Indent 3 rounds down to column 1,
    // and indent 1 would give 0 but is raised to 1.
    struct Case {
        int indent, tabSize, useTabs;
        const char* label;
    } cases[] = {
        {4, 8, 1, "\n  public:\n"},
        {4, 8, 0, "\n  public:\n"},
        {8, 4, 1, "\n\tpublic:\n"},
        {8, 4, 0, "\n    public:\n"},
        {1, 8, 1, "\n public:\n"},
        {3, 8, 0, "\n public:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indent);
        std::ostringstream stream;
        TStreamTabber t(stream, c.tabSize, c.useTabs);
        TProtectionContext ctx(&t);
        ctx.EnterObjectContext(CLASSTYPE_STRUCT);
        ctx.SyncProtContext(c.indent);
        EXPECT_EQ(c.label, stream.str());
    }
}

TEST_F(ProtectionFixture, MidLineTheLabelEndsTheLineFirst)
{
    context.EnterObjectContext(CLASSTYPE_CLASS);
    // Text already on the line costs one newline and no empty line before the label.
    out << "int x;";
    context.SyncProtContext(4);
    EXPECT_EQ("int x;\n  private:\n", Take());
}

TEST(TProtectionContext, WithoutTabberStatesChangeAndNothingIsWritten)
{
    TProtectionContext context;
    context.EnterObjectContext(CLASSTYPE_CLASS);
    context.SyncProtContext(4);
    EXPECT_EQ(0, context.SyncWillOutput());
    context.GenAccessName(ACCESS_PUBLIC);
}

TEST(TProtectionContext, AccessNamesAndTranslation)
{
    std::ostringstream out;
    TStreamTabber tabber(out, 8, 0);
    TProtectionContext context(&tabber);
    context.GenAccessName(ACCESS_PRIVATE);
    context.GenAccessName(ACCESS_PROTECTED);
    context.GenAccessName(ACCESS_PUBLIC);
    // A value outside the three names writes nothing.
    context.GenAccessName(static_cast<ACCESS>(3));
    EXPECT_EQ("privateprotectedpublic", out.str());
    EXPECT_EQ(ACCESS_PROTECTED, TProtectionContext::TranslateAccess(PROT_PROTECTED));
    EXPECT_EQ(ACCESS_PUBLIC, TProtectionContext::TranslateAccess(PROT_PUBLIC));
    EXPECT_EQ(ACCESS_PRIVATE, TProtectionContext::TranslateAccess(PROT_NONE));
    EXPECT_EQ(ACCESS_PRIVATE, TProtectionContext::TranslateAccess(PROT_UNDETERMINED));
}

}  // namespace
