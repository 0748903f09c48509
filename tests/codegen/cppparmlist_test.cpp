// Parameter lists: commas, conditional rows, the close text, default values
// in definitions, the one-line form, descriptions and line comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/cppengine.h"
#include "model/buildtagdb.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/model/class_builder.h"

namespace {

constexpr ULONG32 kCid = 5;

class CppParmListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
    }

    // Stores the class with its lists; each list is made by `lists`.
    void Store() { ASSERT_TRUE(b.Store(gen.Db())); }

    // What GenParmList writes for the list, in a header with the comment
    // switches given (all off by default).
    std::string Write(ULONG32 first, int declaration, const char* close = ")", int oneLine = 0,
        const char* prefix = "(", const char* lineComment = nullptr, int starForm = 0)
    {
        TCppHarness h(gen, options);
        if (!h.Open(switches, GENFILE_HEADER, kCid))
            return "<open: " + h.Why() + ">";
        if (!h.Engine().GenParmList(prefix, first, 1, declaration, close, lineComment, starForm, oneLine, 1))
            return "<failed: " + h.Why() + ">";
        return h.Close();
    }

    TGeneratorFixture gen{"zrvn-cppparm"};
    TCppOptions options = PlainCppOptions();
    LONG32 switches[CMT_COUNT] = {};
    TClassBuilder b{kCid, "TParms"};
};

TEST_F(CppParmListTest, CommasAndConditionalRows)
{
    struct Case {
        const char* what;
        std::vector<TRow> rows;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"three untagged rows: a stored final comma of the last goes", {TRow("int a"), TRow("int b,"), TRow("int c,")},
            "(\n    int a,\n    int b,\n    int c)\n"},
        {"a, b [tag X], c", {TRow("int a"), TRow("int b").Tag("0X"), TRow("int c")},
            "(\n    int a,\n#if X\n    int b,\n#endif  // X\n    int c)\n"},
        // A last tagged row begins with its comma, inside its conditional,
        // whether the row before stores one or not; the close text stands
        // on its own line after the "#endif".
        {"a, b [tag X] last", {TRow("int a,"), TRow("int b").Tag("0X")},
            "(\n    int a\n#if X\n    , int b\n#endif  // X\n    )\n"},
        {"a without its own comma before a last tagged row", {TRow("int a"), TRow("int b").Tag("0X")},
            "(\n    int a\n#if X\n    , int b\n#endif  // X\n    )\n"},
        // Rows of different tags only: the second's comma stands in a
        // conditional of the first's tag.
        {"a [tag X], b [tag Y]", {TRow("int a,").Tag("0X"), TRow("int b").Tag("0Y")},
            "(\n#if X\n    int a\n#endif  // X\n#if Y\n#if (X)\n    ,\n#endif\n    int b\n#endif  // Y\n    )\n"},
        {"two rows of one tag share the conditional", {TRow("int a").Tag("0X"), TRow("int b").Tag("0X")},
            "(\n#if X\n    int a,\n    int b\n#endif  // X\n    )\n"},
        {"rows of different tags keep their stored texts",
            {TRow("int a,").Tag("0X"), TRow("int b").Tag("0Y"), TRow("int c")},
            "(\n#if X\n    int a,\n#endif  // X\n#if Y\n    int b,\n#endif  // Y\n    int c)\n"},
    };
    std::vector<ULONG32> lists;
    for (const Case& c : cases)
        lists.push_back(b.List(DAT_PARAMETER, c.rows));
    Store();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(Write(lists[i], 1), cases[i].text);
    }
}

TEST_F(CppParmListTest, DefaultValuesOnlyInDeclarations)
{
    const ULONG32 list = b.List(DAT_PARAMETER,
        {TRow("int n = 0,"), TRow("const char* s=\"a=b\""), TRow("bool b /* = true */"), TRow("long m = 5")});
    Store();
    EXPECT_EQ(
        Write(list, 1), "(\n    int n = 0,\n    const char* s=\"a=b\",\n    bool b /* = true */,\n    long m = 5)\n");
    // The cut keeps the comma; a default inside a comment is no default, and
    // cutting it would leave the comment open.
    EXPECT_EQ(Write(list, 0), "(\n    int n,\n    const char* s,\n    bool b /* = true */,\n    long m)\n");
}

// A stored parameter may mark its name with '$', as a data declaration
// does ('CDC* $pDC', in DX files of other tools): the marker is the
// repository's, never C++, and a body that uses the name must find it.
TEST_F(CppParmListTest, TheNameMarkerOfARowIsNotWritten)
{
    const ULONG32 list = b.List(DAT_PARAMETER,
        {TRow("CDC* $pDC = 0"), TRow("const wxString & $name,"), TRow("wxSize (wxWindow::* get)(void)$const"),
            TRow("char $buf[4]"), TRow("long n = $DEFAULT"), TRow("int US$")});
    Store();
    EXPECT_EQ(Write(list, 1),
        "(\n    CDC* pDC = 0,\n    const wxString & name,\n    wxSize (wxWindow::* get)(void)const,"
        "\n    char buf[4],\n    long n = $DEFAULT,\n    int US$)\n");
    EXPECT_EQ(Write(list, 0), "(\n    CDC* pDC,\n    const wxString & name,\n    wxSize (wxWindow::* get)(void)const,"
                              "\n    char buf[4],\n    long n,\n    int US$)\n");
}

TEST_F(CppParmListTest, EmptyListIsThePrefixAndTheCloseText)
{
    Store();
    EXPECT_EQ(Write(0, 1, ");"), "();\n");
    options.VoidParmList = 1;
    EXPECT_EQ(Write(0, 1, ");"), "(void);\n");
    switches[CMT_LINE_COMMENTS] = 1;
    EXPECT_EQ(Write(0, 1, ");", 0, "(", "none"), "(void);" + std::string(40 - 7, ' ') + "// none\n");
}

TEST_F(CppParmListTest, OneLineForm)
{
    const ULONG32 two = b.List(DAT_PARAMETER, {TRow("UINT nType"), TRow("int cx = 0").LineComment("width")});
    Store();
    switches[CMT_LINE_COMMENTS] = 1;
    switches[CMT_BLANK_LINES] = 1;
    // No indent, no line comment, commas alone between the rows.
    EXPECT_EQ(Write(two, 1, ");", 1), "(UINT nType,int cx = 0);\n");
    EXPECT_EQ(Write(two, 0, ")", 1), "(UINT nType,int cx)\n");
    // The line ends also while blank lines are switched off.
    switches[CMT_BLANK_LINES] = 0;
    EXPECT_EQ(Write(two, 1, ");", 1), "(UINT nType,int cx = 0);\n");
}

TEST_F(CppParmListTest, LineCommentsAndDescriptions)
{
    const ULONG32 text = b.Text("The count.\n");
    const ULONG32 list =
        b.List(DAT_PARAMETER, {TRow("int a").LineComment("first").Comment(text), TRow("int b").LineComment("second")});
    Store();
    switches[CMT_LINE_COMMENTS] = 1;
    switches[CMT_DATA_DESCRIPTIONS] = 1;
    options.LineCommentColumn = 20;
    EXPECT_EQ(Write(list, 1, ");", 0, "(", "owner"), "(                   // owner\n"
                                                     "    // The count.\n"
                                                     "    int a,          // first\n"
                                                     "    int b);         // second\n");
}

TEST_F(CppParmListTest, StarFormOfExceptionLists)
{
    const ULONG32 none = b.List(DAT_PARAMETER, {TRow("*none")});
    const ULONG32 text = b.List(DAT_PARAMETER, {TRow("*throw(int)")});
    Store();
    EXPECT_EQ(Write(none, 1, ";", 0, nullptr, nullptr, 1), "    throw();\n");
    EXPECT_EQ(Write(text, 1, ";", 0, nullptr, nullptr, 1), "    throw(int);\n");
    // Outside star form the row is written as stored.
    EXPECT_EQ(Write(none, 1, ";", 0, nullptr, nullptr, 0), "    *none;\n");
}

TEST_F(CppParmListTest, AMissingRowFailsWithTheRepositoryStatus)
{
    Store();
    TCppHarness h(gen, options);
    ASSERT_TRUE(h.Open(switches, GENFILE_HEADER, kCid)) << h.Why();
    EXPECT_EQ(h.Engine().GenParmList("(", 999, 1, 1, ")", nullptr, 0, 0, 1), 0);
    EXPECT_NE(h.Engine().Status(), 0);
}

}  // namespace
