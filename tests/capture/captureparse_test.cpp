// The capture parser over whole files: the generator's own headers and
// sources read back into the symbol table (compared with reviewed dumps),
// the declaration forms one by one, and the failures of a file that cannot
// be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/captureparser.h"
#include "capture/tokens.h"
#include "codegen/cppengine.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "model/buildtagdb.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/codegen/shape_class.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// The macro must be a string literal, since it is joined to "/capture/" when compiled. The closing
// slash lets callers pass a bare file name.
const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/capture/";

// Compares with the reviewed file, or rewrites it under ZRVN_UPDATE_GOLDENS.
void ExpectGolden(const std::string& text, const std::string& golden)
{
    EXPECT_EQ(text, GoldenText(kGoldenDir + golden, text)) << "differs from " << golden;
}

// ------------------------------------------------------------------ generated files

class GeneratedFilesTest : public ::testing::TestWithParam<bool> {
protected:
    // Writes the files the test will read. The model is filled first, from the prepared set and
    // one shape class, then the generator runs over the same list of records. The parameter
    // chooses between plain output and output in a namespace.
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(h.Ready()) << h.Why();
        // The generator's linkage macros, as a project's dictionary names them.
        h.Dictionary().Add("EXTERN", TK_EXTERN);
        h.Dictionary().Add("EXTERN_C", TK_EXTERN_C);
        // The instance is shared by the whole process. The one left by the run with the other
        // parameter was built over that run's system, so each run sets its own before generating.
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        options = PlainCppOptions();
        options.LegalTemplate = "";
        options.CreateOutputDir = Yes;
        if (GetParam()) {
            // The second run puts the classes in the namespace geo and asks for the macro form, so
            // its table differs and is kept in a file of its own.
            options.SetNamespace("geo");
            options.SetUseNamespaceMacro(1);
        }
        for (TClassBuilder& b : set) {
            // A class that cannot be stored ends SetUp here, before the generator is given a list
            // with classes missing.
            ASSERT_TRUE(b.Store(gen.Db())) << b.Class().ClassName();
            classes.push_back(b.Class());
        }
        classes.push_back(shape::AddShapeClass(gen.Db(), TGeneratorFixture::kClassTime));
        // The generator answers 0 when it succeeds; past this line the files are on disk.
        ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
    }
    // Asks the generator's options for the file name, so the test follows their naming rules and
    // does not repeat them. If they give no name, the answer is a visible text and not an empty
    // path.
    std::string Path(const TClassRecord& cls, GENFILETYPE kind)
    {
        TPathname file;
        if (!options.GetFileName(file, cls, kind, 0))
            return "<no name>";
        return file.Path();
    }

    // Declared first, so the time zone is set before the generator's fixture is built and is still
    // set while that fixture is taken down. The reviewed text then does not hang on the zone of
    // the machine.
    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-captureparse"};
    TCaptureHarness h;
    TCppOptions options;
    std::vector<TClassBuilder> set = cppfixture::MakeSet(1);
    std::vector<TClassRecord> classes;
};

// All the files go into one symbol table, and that table is compared once at the end. A class's
// header is parsed before its source, so the definitions meet members already declared.
TEST_P(GeneratedFilesTest, HeadersAndSourcesParseIntoTheReviewedTable)
{
    for (const TClassRecord& cls : classes) {
        for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE}) {
            const std::string path = Path(cls, kind);
            // The parser is told the bare file name, which keeps the path of the scratch directory
            // out of the log and the dump.
            const std::string name = TPathname(path.c_str()).File();
            EXPECT_EQ(h.Parse(name, gen.ReadFile(path)), 1) << name << "\n" << JoinedLines(h.Log());
        }
    }
    // Checked once for the whole run, as the same parser read every file.
    EXPECT_EQ(h.Parser().GetLookaheadFaults(), 0);
    ExpectGolden(SymbolTableText(h.Table()), GetParam() ? "generated_namespace.txt" : "generated_plain.txt");
}

// Runs the test twice, with false for the plain output and true for the namespace.
INSTANTIATE_TEST_SUITE_P(NamespaceMacro, GeneratedFilesTest, ::testing::Bool());

}  // namespace

namespace {

// ------------------------------------------------------------------ declaration forms

struct FormCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // The ending decides how the file is entered: a.h gives a "header" line in the dump and a.cpp
    // a "source" line.
    const char* file;
    const char* text;
    const char* dump;  // the symbol table afterwards
};

// Each dump is the whole table. What the table does not model, such as a forward declaration, an
// empty class or a typedef, is kept as custom code; a class with a member gets an entry of its
// own. Functions and data outside a class go to the group Global Items. A member with no access
// label is private in a class and public in a struct, while a global is private when it is defined
// and public when it is just declared.
const FormCase kForms[] = {
    {"EmptyFile", "a.h", "", "header a.h id=0\n"},
    {"ForwardDeclaration", "a.h", "class X;\n",
        "header a.h id=0\n"
        "  custom 0\n"
        "    | class X;\n"},
    {"EmptyBody", "a.h", "class X { };\n",
        "header a.h id=0\n"
        "  custom 0\n"
        "    | class X { /* empty */ };\n"},
    {"OneMember", "a.h", "class X { int a; };\n",
        "header a.h id=0\n"
        "class X class id=0 header=a.h source=- declared\n"
        "  data int a declared private\n"},
    {"BraceInitializer", "a.cpp", "int a = { 5 };\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a defined private global in=a.cpp\n"
        "    initializer\n"
        "      | 5\n"},
    {"ModifierAndConst", "a.h", "class X { public: unsigned long MOD f(int n) const; };\n",
        "header a.h id=0\n"
        "class X class id=0 header=a.h source=- declared\n"
        "  function unsigned long MOD f(int n) const declared public normal\n"},
    {"ConstructorOutside", "a.cpp", "X::X() : B(1), m(2) { }\n",
        "source a.cpp id=0\n"
        "class X class id=0 header=- source=-\n"
        "  function *() defined private normal in=a.cpp\n"
        "    initializer B\n"
        "      argument 1\n"
        "    initializer m\n"
        "      argument 2\n"},
    {"TemplateClass", "a.h", "template <class T> class S { T m; };\n",
        "header a.h id=0\n"
        "class S class id=0 header=a.h source=- declared\n"
        "  template class T\n"
        "  data T m declared private\n"},
    {"TemplateEmptyBody", "a.h", "template <class T> class S { };\n",
        "header a.h id=0\n"
        "  custom 0\n"
        "    | template< class T > class S { /* empty */ };\n"},
    {"NamedNamespace", "a.h", "namespace n { class X { int a; }; }\n",
        "header a.h id=0\n"
        "class X class id=0 ns=n header=a.h source=- declared\n"
        "  data int a declared private\n"},
    {"NamespaceMacroBare", "a.h", "ZRVN_BEGIN_NAMESPACE\nclass X { int a; };\nZRVN_END_NAMESPACE\n",
        "header a.h id=0\n"
        "class X class id=0 ns=_Unnamed header=a.h source=- declared\n"
        "  data int a declared private\n"},
    {"NamespaceMacroNamed", "a.h", "ZRVN_BEGIN_NAMESPACE(geo)\nclass X { int a; };\nZRVN_END_NAMESPACE(geo)\n",
        "header a.h id=0\n"
        "class X class id=0 ns=geo header=a.h source=- declared\n"
        "  data int a declared private\n"},
    {"BodyThenDeclaration", "a.cpp", "void f() { }\nint g;\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  function void f() defined private normal global in=a.cpp\n"
        "  data int g declared public global\n"},
    {"ImpliedIntThenDeclarator", "a.cpp", "a = 1, b;\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a defined private global in=a.cpp\n"
        "    initializer\n"
        "      | 1\n"
        "  data b declared public global\n"},
    {"ExternCBlock", "a.cpp", "extern \"C\" { int f(); }\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  function int f() declared public normal global extern-C\n"},
    {"ExternCBraceless", "a.cpp", "extern \"C\" int f();\nint g();\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  function int f() declared public normal global extern-C\n"
        "  function int g() declared public normal global\n"},
    {"NamespaceAlias", "a.cpp", "namespace a = b::c;\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | namespace a = b::c;\n"},
    {"ClassDefMacro", "a.h", "_CLASSDEF(X)\n",
        "header a.h id=0\n"
        "  custom 0\n"
        "    | _CLASSDEF(X)\n"},
    {"Typedef", "a.h", "typedef int Count;\n",
        "header a.h id=0\n"
        "  custom 0\n"
        "    | typedef int Count;\n"},
    {"TemplateInstance", "a.cpp", "template class S<int>;\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | template class S<int>;\n"},
    {"Enum", "a.h", "enum Color { Red, Green } c;\n",
        "header a.h id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data enum Color { Red, Green } c declared public global\n"},
    {"PointerToFunction", "a.h", "int (*pf)(int);\n",
        "header a.h id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int (* pf)(int) declared public global\n"},
    {"BitField", "a.h", "struct B { int f : 3; };\n",
        "header a.h id=0\n"
        "class B struct id=0 header=a.h source=- declared\n"
        "  data int f: 3 declared public\n"},
};

// Adds nothing to the base class; it gives the form tests a suite name and their parameter type.
class DeclarationFormTest : public ::testing::TestWithParam<FormCase> {};

// Each form gets a harness of its own, so its dump holds nothing from the form before. The dump is
// compared whole: an extra entry fails as surely as a missing one.
TEST_P(DeclarationFormTest, ParsesIntoTheTable)
{
    const FormCase& c = GetParam();
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    // Needed by the form ModifierAndConst, where MOD stands between the type and the function
    // name. The other forms do not use the word.
    h.Dictionary().Add("MOD", TK_MODIFIER);
    EXPECT_EQ(h.Parse(c.file, c.text), 1) << JoinedLines(h.Log());
    EXPECT_EQ(SymbolTableText(h.Table()), c.dump) << JoinedLines(h.Log());
    EXPECT_EQ(h.Parser().GetLookaheadFaults(), 0);
}

// Names each test after its row, so a failure reads as
// Forms/DeclarationFormTest.ParsesIntoTheTable/BitField and not as a number.
INSTANTIATE_TEST_SUITE_P(Forms, DeclarationFormTest, ::testing::ValuesIn(kForms),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ------------------------------------------------------------------ failures

class ParseFailureTest : public ::testing::Test {
protected:
    // Readiness is checked first because the next step already goes through the parser to its log.
    void SetUp() override
    {
        ASSERT_TRUE(h.Ready()) << h.Why();
        h.Parser().GetLogfile()->EnableTrace(1);
    }
    TCaptureHarness h;
};

// Running out of parser stack must end as an ordinary failure: Parse answers 0, the status says
// aborted, and the log holds one entry with the place and the cause.
TEST_F(ParseFailureTest, DeepNestingOverflowsTheStackAndAbortsAtTheLine)
{
    const std::string text = "int\n" + std::string(151, '(') + "x" + std::string(151, ')') + ";\n";
    EXPECT_EQ(h.Parse("deep.h", text), 0);
    EXPECT_EQ(h.Parser().Status(), ESP_ANALYSIS_ABORTED);
    EXPECT_STREQ(h.Parser().LocMsg(), "deep.h(2)");
    const std::vector<std::string> entries = h.Entries();
    // Stops the test when the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(entries.size(), 1u) << JoinedLines(h.Log());
    EXPECT_EQ(entries[0], "Error 3001: deep.h(2): Parser stack overflow");
}

// The counterpart of the overflow: 40 levels must still parse where 151 do not, so the stack
// cannot be made much smaller unnoticed.
TEST_F(ParseFailureTest, NestingWithinTheStackParses)
{
    const std::string text = "int " + std::string(40, '(') + "x" + std::string(40, ')') + ";\n";
    EXPECT_EQ(h.Parse("fine.h", text), 1) << JoinedLines(h.Log());
}

TEST_F(ParseFailureTest, AnUnclosedScopeIsAWarningOnly)
{
    EXPECT_EQ(h.Parse("open.h", "namespace n {\nint a;\n"), 1);
    EXPECT_EQ(JoinedLines(h.Entries()), "Warning 3052: open.h(2): \n");
}

// The lines counted are the file's own, with or without a line end after
// its last line, and a fault that runs to the end of the file is told at
// its last line, never past it.
TEST(CaptureLines, AreTheFilesOwnAndAFaultAtTheEndNamesTheLastLine)
{
    const struct {
        const char* text;
        int lines;
        const char* entry;  // the log's first entry, "" for none
    } cases[] = {
        {"", 0, ""},
        {"int a;", 1, ""},
        {"int a;\n", 1, ""},
        {"int a;\nint b;\n", 2, ""},
        {"int a;\n\n", 2, ""},
        {"namespace n {\nint a;\n", 2, "Warning 3052: f.h(2): "},
        {"namespace n {\nint a;", 2, "Warning 3052: f.h(2): "},
        {"int f(int a\n", 1, "Error 3500: f.h(1): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new harness for each text, so that neither the line count nor the log carries over
        // from the one before.
        TCaptureHarness h;
        h.Parse("f.h", c.text);
        EXPECT_EQ(h.Parser().GetLineCount(0), c.lines);
        const std::vector<std::string> entries = h.Entries();
        // An empty log is turned into an empty text first, because front() must not be called on
        // an empty vector.
        EXPECT_EQ(entries.empty() ? std::string() : entries.front(), c.entry) << JoinedLines(h.Log());
    }
}

TEST_F(ParseFailureTest, AStrayClosingBraceIsLogged)
{
    EXPECT_EQ(h.Parse("stray.h", "int a;\n}\nint b;\n"), 1);
    EXPECT_EQ(JoinedLines(h.Entries()), "Error 3026: stray.h(2): \n");
    EXPECT_NE(SymbolTableText(h.Table()).find("data int b"), std::string::npos) << SymbolTableText(h.Table());
}

// A declaration the parse failed in leaves nothing in its class: what its
// first words made (a data item of a type and an unknown calling
// convention, a function before an unknown suffix) goes; the declarations
// read whole before it stay.
struct FailedDeclarationCase {
    const char* name;
    const char* text;
    const char* kept;  // in the table
    const char* gone;  // not in it
};

// Takes the harness and SetUp from ParseFailureTest and adds just the parameter interface.
// TestWithParam would bring in a second ::testing::Test base.
class FailedDeclarationTest : public ParseFailureTest, public ::testing::WithParamInterface<FailedDeclarationCase> {};

// Parse must fail, and the table must then hold the earlier declaration and no trace of the failed
// one. In "int b, c d;" the fault comes at the second declarator, but b goes too, as both belong
// to one declaration; "int a" on the line before stays.
TEST_P(FailedDeclarationTest, LeavesNothingOfTheDeclaration)
{
    const FailedDeclarationCase& c = GetParam();
    EXPECT_EQ(h.Parse("fail.h", c.text), 0);
    const std::string table = SymbolTableText(h.Table());
    EXPECT_NE(table.find(c.kept), std::string::npos) << table;
    EXPECT_EQ(table.find(c.gone), std::string::npos) << table;
}

// CALLBACK and WINAPI are not added to the dictionary here, so the parser meets them as plain
// identifiers and fails. The last row shows that a failed global leaves the finished class before
// it untouched.
INSTANTIATE_TEST_SUITE_P(Forms, FailedDeclarationTest,
    ::testing::Values(FailedDeclarationCase{"UnknownCallingConvention",
                          "class Target {\npublic:\n    int x;\n    FXival CALLBACK handler(int a);\n    int y;\n};\n",
                          "int x", "CALLBACK"},
        FailedDeclarationCase{
            "SecondDeclaratorFails", "class Pair {\n    int a;\n    int b, c d;\n};\n", "int a", "int b"},
        FailedDeclarationCase{
            "GlobalAfterAClass", "class Whole {\n    int w;\n};\nlong WINAPI Run(int);\n", "int w", "WINAPI"}),
    [](const ::testing::TestParamInfo<FailedDeclarationCase>& info) { return std::string(info.param.name); });

TEST_F(ParseFailureTest, AnOpenConditionalIsReportedPerLevel)
{
    EXPECT_EQ(h.Parse("cond.h", "#if A\nint a;\n#ifdef B\nint b;\n"), 1);
    EXPECT_EQ(JoinedLines(h.Log()), "Warning 3053: cond.h(4): \n"
                                    " Conditional beginning at line 3 was never closed.\n"
                                    " Conditional beginning at line 1 was never closed.\n");
}

// Pairs a text that cannot be parsed with its complete log, which is compared letter by letter,
// blank detail lines included.
struct DiagnosisCase {
    const char* name;
    const char* text;
    const char* log;
};

// The number in the first line tells the causes apart: 3505 for a brace after #else, 3506 for one
// after #endif, 3508 for a statement keyword. The history groups the tokens by line and ends where
// the parser stopped. For "foo(int x);" it ends at "int", so x is not listed.
const DiagnosisCase kDiagnoses[] = {
    {"BodyAfterElse", "#if A\nint a;\n#else\n{\n",
        "Error 3505: x.h(4): \n"
        " \n"
        " Token History: (at time of error)\n"
        " Line 3: <pound-else> #else\n"
        " Line 4: '{'\n"},
    {"BraceAfterEndif", "int\n#if A\n#endif\n{\n",
        "Error 3506: x.h(4): \n"
        " \n"
        " Token History: (at time of error)\n"
        " Line 1: <int> int\n"
        " Line 2: <pound-if> A\n"
        " Line 3: <pound-endif> #endif\n"
        " Line 4: '{'\n"},
    {"StatementKeyword", "return x y;\n",
        "Error 3508: x.h(1): \n"
        " \n"
        " Token History: (at time of error)\n"
        " Line 1: <identifier> return, <identifier> x, <identifier> y\n"},
    {"ImpliedIntFunction", "foo(int x);\n",
        "Error 3500: x.h(1): \n"
        " \n"
        " Token History: (at time of error)\n"
        " Line 1: <identifier> foo, '(', <int> int\n"},
    {"UnknownIdentifiers", "foo Bar foo;\n",
        "Error 3001: x.h(1): project may require new dictionary entry (right-click for message help)\n"
        " Unrecognized identifier: Bar  (right-click on identifier to add to capture dictionary)\n"
        " Unrecognized identifier: foo  (right-click on identifier to add to capture dictionary)\n"
        " \n"
        " Token History: (at time of error)\n"
        " Line 1: <identifier> foo, <identifier> Bar, <identifier> foo\n"},
};

// Separate from ParseFailureTest, so the test body makes its own harness and turns on the trace
// itself.
class DiagnosisTest : public ::testing::TestWithParam<DiagnosisCase> {};

// Checks that the parse was aborted before comparing the log, so a text that starts to parse is
// seen as such and not just as a different log.
TEST_P(DiagnosisTest, NamesTheLikelyCauseThenTheHistory)
{
    const DiagnosisCase& c = GetParam();
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    h.Parser().GetLogfile()->EnableTrace(1);
    EXPECT_EQ(h.Parse("x.h", c.text), 0);
    EXPECT_EQ(h.Parser().Status(), ESP_ANALYSIS_ABORTED);
    EXPECT_EQ(JoinedLines(h.Log()), c.log);
}

// Uses the row's name for the test, so the names in the table must stay unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Diagnoses, DiagnosisTest, ::testing::ValuesIn(kDiagnoses),
    [](const ::testing::TestParamInfo<DiagnosisCase>& info) { return std::string(info.param.name); });

// Where a file's capture stops at a construct of the C++ of 2011 and later
// (or at a member template), the diagnosis names it in a detail line before
// the history; a stop at anything else names none.
TEST(DiagnosisConstruct, TheLogNamesTheConstructWhereTheCaptureStops)
{
    // A null construct means that no such line may appear. The last two rows stop at ordinary
    // faults, an unknown word and a stray name after an array, and guard against naming a
    // construct for every failure.
    const struct {
        const char* text;
        const char* construct;
    } cases[] = {
        {"class CShape {\npublic:\n    constexpr int Size() const { return 1; }\n};\n", "constexpr"},
        {"class CShape {\npublic:\n    void Size() noexcept;\n};\n", "noexcept"},
        {"class CShape {\npublic:\n    virtual int Size() const override;\n};\n", "override"},
        {"class CShape final {\n    int c;\n};\n", "final"},
        {"class CShape {\n    void Draw() final;\n};\n", "final"},
        {"enum class Color { Red, Green };\n", "enum class"},
        {"class CShape {\n    enum class Color { Red };\n};\n", "enum class"},
        {"[[nodiscard]] int Size();\n", "[[...]] attribute"},
        {"class CShape {\n    [[deprecated]] void Draw();\n};\n", "[[...]] attribute"},
        {"static_assert(sizeof(int) == 4, \"int\");\n", "static_assert"},
        {"class CShape {\n    template <class T> void Take(T t);\n};\n", "member template in a class body"},
        {"class CShape {\n    decltype(1) n;\n};\n", "decltype"},
        {"foo Bar foo;\n", nullptr},
        {"int a[2] b;\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TCaptureHarness h;
        ASSERT_TRUE(h.Ready()) << h.Why();
        EXPECT_EQ(h.Parse("x.h", c.text), 0);
        const std::string log = JoinedLines(h.Log());
        // The line end added to the search makes the match exact: the log must name the construct
        // and nothing after it. Where none is expected the prefix alone is searched for, so any
        // named construct fails the test.
        const std::string line = " Construct not read by the capture: ";
        if (c.construct != nullptr)
            EXPECT_NE(log.find(line + c.construct + "\n"), std::string::npos) << log;
        else
            EXPECT_EQ(log.find(line), std::string::npos) << log;
    }
}

// ------------------------------------------------------------------ white space

// Compressed texts keep what gives the code its meaning: a line comment ends
// its line, and literals keep their blanks.
TEST(CaptureCompressWhiteSpace, RunsBecomeOneBlankButCommentsAndLiteralsStand)
{
    // After a line comment the line end stays and the next line's indent goes, so "B = 2" is not
    // drawn into the comment. A comment that ends the text gets a line end for the same reason:
    // "int x // last" becomes "int x // last\n". Blank runs inside a block comment are compressed,
    // while those inside quotes are not.
    const struct {
        const char* text;
        const char* compressed;
    } cases[] = {
        {"  int \t  x ;\n", "int x ;"},
        {"", ""},
        {" \n\t ", ""},
        {"A = 1, // one\n    B = 2, // two\n    C };", "A = 1, // one\nB = 2, // two\nC };"},
        {"A = 1, // one   \r\n  B", "A = 1, // one\nB"},
        {"int x // last", "int x // last\n"},
        {"f(\"two  blanks\",  ' ')", "f(\"two  blanks\", ' ')"},
        {"\"a \\\"  b\"  x", "\"a \\\"  b\" x"},
        {"'\\''   c", "'\\'' c"},
        {"/* see   http://x */  int", "/* see http://x */ int"},
        {"/*  a\n   b */ x", "/* a b */ x"},
        // An apostrophe that closes nothing on its line keeps the rest of
        // the line as it stands, and compressing goes on after it.
        {"1'000  x\n  y", "1'000  x y"},
    };
    for (const auto& c : cases) {
        // Goes through the String form, which can make the text longer by the line end it adds;
        // the plain buffers further down cannot grow.
        String text(c.text);
        TCaptureParser::CompressWhiteSpace(text);
        EXPECT_EQ(std::string(static_cast<const char*>(text)), c.compressed) << c.text;
    }
    // In place, a text ending in a line comment gets its line end only when
    // compressing made room for it.
    char full[] = "x // c";
    TCaptureParser::CompressWhiteSpace(full);
    EXPECT_STREQ(full, "x // c");
    // Seven characters here: dropping one of the two blanks leaves six, and the freed place takes
    // the line end without passing the end of the array.
    char roomy[] = "x  // c";
    TCaptureParser::CompressWhiteSpace(roomy);
    EXPECT_STREQ(roomy, "x // c\n");
}

// ------------------------------------------------------------------ independence

// Two files of classes and globals, parsed into `h` one after the other.
std::string ParseBoth(TCaptureHarness& h, const std::string& suffix)
{
    EXPECT_EQ(h.Parse("a" + suffix + ".h", "namespace n {\nclass A" + suffix + " { public: int f(int x); };\n}\n"), 1);
    EXPECT_EQ(
        h.Parse("a" + suffix + ".cpp", "int n::A" + suffix + "::f(int x) { return x; }\nint g" + suffix + ";\n"), 1);
    return SymbolTableText(h.Table());
}

// Shows that a parser keeps no state outside its harness. Each set is first parsed alone for a
// reference dump, then two harnesses alive at once take turns, and each table must match its
// reference.
TEST(CaptureParserIndependence, TwoTablesAlternatingMatchOneAfterTheOther)
{
    std::string alone[2];
    for (int i = 0; i < 2; ++i) {
        // Made anew in each round, so the second reference holds nothing of the first set.
        TCaptureHarness h;
        ASSERT_TRUE(h.Ready()) << h.Why();
        alone[i] = ParseBoth(h, std::to_string(i));
    }
    TCaptureHarness first;
    TCaptureHarness second;
    ASSERT_TRUE(first.Ready() && second.Ready());
    // These texts must stay the same as those ParseBoth makes for the suffixes 0 and 1, or the
    // dumps differ for no fault of the parser. Both headers come before either source, so anything
    // shared would mix A0 with A1.
    EXPECT_EQ(first.Parse("a0.h", "namespace n {\nclass A0 { public: int f(int x); };\n}\n"), 1);
    EXPECT_EQ(second.Parse("a1.h", "namespace n {\nclass A1 { public: int f(int x); };\n}\n"), 1);
    EXPECT_EQ(first.Parse("a0.cpp", "int n::A0::f(int x) { return x; }\nint g0;\n"), 1);
    EXPECT_EQ(second.Parse("a1.cpp", "int n::A1::f(int x) { return x; }\nint g1;\n"), 1);
    EXPECT_EQ(SymbolTableText(first.Table()), alone[0]);
    EXPECT_EQ(SymbolTableText(second.Table()), alone[1]);
    // Makes sure the reference dump has real content; two empty tables would match as well.
    EXPECT_NE(alone[0].find("function int f(int x)"), std::string::npos) << alone[0];
}

}  // namespace

namespace {

// With function groups turned on, a global function goes to a group named after its file. "my
// file.h" loses its ending and each word gets a capital, which gives "My File".
TEST(CaptureParserFunctionGroups, AHeaderNamedByTwoWordsGivesAGroupWithCapitals)
{
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    // Set before the parse, since the group is chosen while the file is read.
    h.Options().CreateFunctionGroups = 1;
    EXPECT_EQ(h.Parse("my file.h", "int f();\n"), 1) << JoinedLines(h.Log());
    const std::string dump = SymbolTableText(h.Table());
    EXPECT_NE(dump.find("class My File group"), std::string::npos) << dump;
    EXPECT_NE(dump.find("function int f()"), std::string::npos) << dump;
}

}  // namespace
