// Custom code of captured files: preprocessor lines, macro statements,
// typedefs and template instances kept in their region, with the #if,
// #elif, #else and #endif lines of the conditionals around them, and what is
// dropped instead of kept.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "capture/tokens.h"
#include "model/classrecord.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"
#include "support/model/class_builder.h"

namespace {

const TCaptureCase kCases[] = {
    {"BothBranchesInAClassBody", "a.h",
        "class X {\npublic:\n#ifdef A\n    typedef int T;\n#else\n    typedef long T;\n#endif\n    int m;\n};\n",
        "header a.h id=0\n"
        "class X class id=0 header=a.h source=- declared\n"
        "  data int m declared public\n"
        "  public custom\n"
        "    | #if defined(A)\n"
        "    | typedef int T;\n"
        "    | #else\n"
        "    | typedef long T;\n"
        "    | #endif\t/* !defined(A) */\n",
        ""},
    {"ElifBranchGetsItsLine", "a.cpp", "#if A\n#define X 1\n#elif B\n#define X 2\n#else\n#define X 3\n#endif\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #if A\n"
        "    | #define X 1\n"
        "    | #elif B\n"
        "    | #define X 2\n"
        "    | #else\n"
        "    | #define X 3\n"
        "    | #endif\t/* !A && !B */\n",
        ""},
    {"ConditionalCrossingIntoAClass", "a.h",
        "#ifdef A\ntypedef int T;\nclass X {\npublic:\n    typedef int U;\n};\n#endif\n",
        "header a.h id=0\n"
        "  custom 0\n"
        "    | #if defined(A)\n"
        "    | typedef int T;\n"
        "    | #endif\t/* defined(A) */\n"
        "class X class id=0 tag=defined(A) header=a.h source=- declared\n"
        "  public custom\n"
        "    | typedef int U;\n",
        ""},
    {"TwoStatementsOneIf", "a.cpp", "#ifdef A\ntypedef int T;\ntypedef int U;\n#endif\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #if defined(A)\n"
        "    | typedef int T;\n"
        "    | typedef int U;\n"
        "    | #endif\t/* defined(A) */\n",
        ""},
    {"NestedOuterFirst", "a.cpp", "#ifdef A\n#ifdef B\ntypedef int T;\n#endif\n#endif\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #if defined(A)\n"
        "    | #if defined(B)\n"
        "    | typedef int T;\n"
        "    | #endif\t/* defined(B) */\n"
        "    | #endif\t/* defined(A) */\n",
        ""},
    {"ConditionalWithoutCustomCodeWritesNothing", "a.cpp", "#ifdef A\nint a;\n#endif\n#define B 1\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #define B 1\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=defined(A) declared public global\n",
        ""},
    {"InheritedTypedefDropped", "a.h",
        "class X {\n    typedef TBase _Inherited ;\n    typedef int T;\n    int m;\n};\n",
        "header a.h id=0\n"
        "class X class id=0 header=a.h source=- declared\n"
        "  data int m declared private\n"
        "  private custom\n"
        "    | typedef int T;\n",
        ""},
    {"SpecialSymbolsDropped", "a.cpp",
        "#define _ThisClass X\n#undef _ThisClass\n#define _Base12 B\n#define _NumBaseClass 1\n"
        "#define OTHER 1\n#undef OTHER\n#define _Base123 C\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #define OTHER 1\n"
        "    | #undef OTHER\n"
        "    | #define _Base123 C\n",
        ""},
    {"LineDirectiveDropped", "a.cpp", "#line 12 \"x.cpp\"\n#error stop\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #error stop\n",
        "Info 3014: a.cpp(1): \n"},
    {"TemplateInstanceAndMacros", "a.cpp", "template class S<int>;\nSTMT(a, b);\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | template class S<int>;\n"
        "    | STMT(a, b);\n",
        ""},
    // "typedef int Count20;" is 20 characters: 20 blanks take the comment
    // to column 40; a statement of 39 characters or more gets a tab.
    {"TrailingCommentAtColumn40", "a.cpp",
        "typedef int Count20; // how many\ntypedef unsigned long long TLongerThanThirtyNine; // wide\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | typedef int Count20;                    // how many\n"
        "    | typedef unsigned long long TLongerThanThirtyNine;\t// wide\n",
        ""},
    // Comments further indented below a statement follow it, each line at
    // its column (less the indent the class body's code loses), then an
    // empty line; a comment at the left margin goes before the next one.
    {"CommentBetweenTwoStatementsReindented", "a.h",
        "class X {\npublic:\n    typedef int T;\n        // between the two\n        // and on\n    typedef int "
        "U;\n};\n",
        "header a.h id=0\n"
        "class X class id=0 header=a.h source=- declared\n"
        "  public custom\n"
        "    | typedef int T;\n"
        "    |     // between the two\n"
        "    |     // and on\n"
        "    |\n"
        "    | typedef int U;\n",
        ""},
    {"CommentBetweenTwoFileStatements", "a.cpp", "#define A 1\n\n// about B\n#define B 2\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #define A 1\n"
        "    |\n"
        "    | // about B\n"
        "    | #define B 2\n",
        ""},
    // A guard candidate that an #elif ends gives its #define back to the
    // branch it stood in.
    {"GuardDefineGivenBackAtElif", "a.h", "#ifndef A_H\n#define A_H\n#elif B\n#define C 1\n#endif\n",
        "header a.h id=0\n"
        "  custom 0\n"
        "    | #if !defined(A_H)\n"
        "    | #define A_H\n"
        "    | #elif B\n"
        "    | #define C 1\n"
        "    | #endif\t/* defined(A_H) && B */\n",
        ""},
    {"RegionsOfAHeader", "a.h",
        "#define HEAD 1\n#include \"b.h\"\n#define BODY 1\nclass X { int m; };\n#define AFTER 1\n",
        "header a.h id=0\n"
        "  include \"b.h\" style=0\n"
        "  custom 0\n"
        "    | #define HEAD 1\n"
        "  custom 1\n"
        "    | #define BODY 1\n"
        "  custom 2\n"
        "    | #define AFTER 1\n"
        "class X class id=0 header=a.h source=- declared\n"
        "  data int m declared private\n",
        ""},
    {"FileEndingInsideAConditionalClosesItsLines", "a.cpp", "#ifdef A\n#define X 1\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #if defined(A)\n"
        "    | #define X 1\n"
        "    | #endif\t/* defined(A) */\n",
        "Warning 3053: a.cpp(2): \n"
        " Conditional beginning at line 1 was never closed.\n"},
};

class CustomCodeTest : public ::testing::TestWithParam<TCaptureCase> {};

TEST_P(CustomCodeTest, IsKeptInItsRegionWithItsConditionals)
{
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    h.Dictionary().Add("STMT", TK_STMT_MACRO);
    ExpectCapture(h, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomCodeTest, ::testing::ValuesIn(kCases), CaptureCaseName);

TEST(CustomCodeSymbols, TheSpecialSymbolPatternMatchesWholeSymbolsOnly)
{
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    for (const char* symbol : {"_ThisClass", "_NumBaseClass", "_Base", "_Base1", "_Base12"})
        EXPECT_TRUE(h.Table().IsSpecialSymbol(symbol)) << symbol;
    for (const char* symbol : {"_Base123", "ThisClass", "_ThisClassX", "", "_Other"})
        EXPECT_FALSE(h.Table().IsSpecialSymbol(symbol)) << symbol;
}

TEST(CustomCodeWithoutFile, IsRefusedWith3047)
{
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    const char* text = "#define X 1";
    h.Table().AddPoundDefine(TTextRange(text, text + 11));
    // The statement is delivered when its line ends.
    h.Parser().CloseCommentProxy();
    EXPECT_EQ(JoinedLines(h.Log()), "Warning 3047: : \n #define X 1\n");
}

// ------------------------------------------------------------------ round trip

// A registered text read back, each line ended by a line break.
std::string TextOf(TCaptureSymbolTable& table, TRegisteredText text)
{
    if (text.IsNull())
        return "";
    TRegisteredTextTable* texts = table.GetRegisteredTextTable();
    if (!texts->TxtOpen(text))
        return "<unreadable>";
    std::string result;
    char line[4096];
    while (texts->TxtGetLine(line, sizeof line))
        result += std::string(line) + "\n";
    texts->ClearError();
    texts->TxtClose();
    return result;
}

// The custom code of a generated class comes back from its header and source
// in the blocks it was stored in. The header's regions follow its layout:
// H0 stands before the include list, H1 after it, H2 after the class
// declaration, H3 after the global and inline definitions. With the
// structuring comments' markers H3 is told apart (the second marked block
// after the class, or the first after such a definition); without them it
// is still after the class and comes back in the same block as H2, after
// it. A class under a build tag gets its tag's conditional around all of
// it; the conditional is not taken into the blocks, which the generator
// writes inside it again.
struct GeneratedBlocksCase {
    const char* name;
    const char* classTag;
    bool globalData;  // a global data item between H2 and H3
    bool markers;     // structuring comments
};

class CustomCodeRoundTrip : public ::testing::TestWithParam<GeneratedBlocksCase> {};

TEST_P(CustomCodeRoundTrip, EveryBlockOfAGeneratedClassComesBackInItsRegion)
{
    TGeneratedFiles files{"zrvn-capturecustom"};
    ASSERT_TRUE(files.Ready()) << files.Why();
    const char* const blocks[] = {"#pragma pack(push, 8)\n", "#define BLOCK_LIMIT 4\n#define BLOCK_SIZE 16\n",
        "typedef TBlock* PBlock;\n", "#pragma pack(pop)\n", "#pragma warning(disable: 4100)\n",
        "#define BLOCK_SOURCE 1\n", "typedef int TCount;\n", "typedef long TOffset;\n",
        "typedef unsigned TSize;\n#define BLOCK_PUBLIC 1\n"};
    TClassBuilder b(7, "TBlock");
    TClassRecord& cls = b.Class();
    b.IdsFrom(100);
    ULONG32* const ids[] = {&cls.iidCustomH0, &cls.iidCustomH1, &cls.iidCustomH2, &cls.iidCustomH3, &cls.iidCustomS0,
        &cls.iidCustomS1, &cls.iidCustomPrivate, &cls.iidCustomProtected, &cls.iidCustomPublic};
    for (size_t i = 0; i < std::size(ids); ++i)
        *ids[i] = b.Text(blocks[i]);
    cls.iidHeaderIncludesList = b.List(DAT_INCLUDEFILE, {TRow("blockbase.h")});
    if (GetParam().globalData)
        cls.iidGlobalDataList = b.List(DAT_MEMBERDATA, {TRow("int $g_blocks")});
    cls.BuildTag(GetParam().classTag);
    cls.tsCreateTime = cls.tsModifyTime = TGeneratorFixture::kClassTime;
    ASSERT_TRUE(b.Store(files.Gen().Db()));
    files.Options().HeaderComments[CMT_STRUCTURING] = GetParam().markers;
    files.Options().SourceComments[CMT_STRUCTURING] = GetParam().markers;
    ASSERT_EQ(files.Generate({cls}), 0);

    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    // The generator declares global data with the project's EXTERN macro.
    h.Dictionary().Add("EXTERN", TK_EXTERN);
    for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE}) {
        std::string name;
        std::string text;
        ASSERT_TRUE(files.Read(cls, kind, name, text));
        ASSERT_EQ(h.Parse(name, text), 1) << JoinedLines(h.Log());
    }
    TCaptureSymbolTable& table = h.Table();
    const CsrHeaderFile* header = table.GetHeaderFileList().first;
    const CsrSourceFile* source = table.GetSourceFileList().first;
    const CsrClass* captured = table.GetClassList().first;
    ASSERT_NE(header, nullptr);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(captured, nullptr);
    const TRegisteredText texts[] = {header->customBlocks[0], header->customBlocks[1], header->customBlocks[2],
        header->customBlocks[3], source->customBlocks[0], source->customBlocks[1], captured->privateCustomCode,
        captured->protectedCustomCode, captured->publicCustomCode};
    std::vector<std::string> expected(std::begin(blocks), std::end(blocks));
    if (!GetParam().markers) {
        expected[2] += expected[3];
        expected[3] = "";
    }
    const char* const names[] = {"H0", "H1", "H2", "H3", "S0", "S1", "Private", "Protected", "Public"};
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(TextOf(table, texts[i]), expected[i]) << names[i] << "\n" << SymbolTableText(table);
    EXPECT_EQ(JoinedLines(h.Log()), "");
}

const GeneratedBlocksCase kGeneratedBlocks[] = {
    {"WithoutMarkers", "", false, false},
    {"UnderABuildTagWithoutMarkers", "2USE_BLOCKS", false, false},
    {"Marked", "", false, true},
    {"MarkedUnderABuildTag", "2USE_BLOCKS", false, true},
    {"MarkedWithGlobalDataBeforeTheLastBlock", "", true, true},
    {"MarkedUnderABuildTagWithGlobalData", "2USE_BLOCKS", true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, CustomCodeRoundTrip, ::testing::ValuesIn(kGeneratedBlocks),
    [](const ::testing::TestParamInfo<GeneratedBlocksCase>& info) { return std::string(info.param.name); });

}  // namespace
