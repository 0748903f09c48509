// Conditional directives in captured files: the build tags they give to what
// is declared inside them, their faults, and the detection of include
// guards by every guard style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/tokens.h"
#include "kernel/status.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/shape_class.h"
#include "support/model/class_builder.h"

namespace {

// ------------------------------------------------------------------ build tags

const TCaptureCase kTags[] = {
    {"IfElifElse", "a.cpp", "#if A\nint a;\n#elif B\nint b;\n#else\nint c;\n#endif\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=A declared public global\n"
        "  data int b tag=!A && B declared public global\n"
        "  data int c tag=!A && !B declared public global\n",
        ""},
    {"IfdefAndIfndef", "a.cpp", "#ifdef A\nint a;\n#else\nint b;\n#endif\n#ifndef C\nint c;\n#endif\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=defined(A) declared public global\n"
        "  data int b tag=!defined(A) declared public global\n"
        "  data int c tag=!defined(C) declared public global\n",
        ""},
    // The branches after an #ifdef or #ifndef negate the symbol's test, not
    // the symbol's value.
    {"ElifAfterIfdefAndIfndef", "a.cpp",
        "#ifndef A\nint a;\n#elif B\nint b;\n#else\nint c;\n#endif\n"
        "#ifdef D\nint d;\n#elif E\nint e;\n#endif\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=!defined(A) declared public global\n"
        "  data int b tag=defined(A) && B declared public global\n"
        "  data int c tag=defined(A) && !B declared public global\n"
        "  data int d tag=defined(D) declared public global\n"
        "  data int e tag=!defined(D) && E declared public global\n",
        ""},
    {"ClassFunctionDataParameterInclude", "a.h",
        "#include \"base.h\"\n"
        "#ifdef WIN32\n#include \"win.h\"\n#endif\n"
        "#if LEVEL > 2\nclass X {\npublic:\n    void f(int a,\n#ifdef WIDE\n        int b\n#endif\n    );\n};\n#endif\n"
        "class Y {\n#ifdef DEBUG\n    int d;\n    void g();\n#endif\n};\n",
        "header a.h id=0\n"
        "  include \"base.h\" style=0\n"
        "  include \"win.h\" style=0 tag=defined(WIN32)\n"
        "class X class id=0 tag=LEVEL > 2 header=a.h source=- declared\n"
        "  function void f(int a, int b) declared public normal\n"
        "    parameter int b tag=defined(WIDE)\n"
        "class Y class id=0 header=a.h source=- declared\n"
        "  function void g() tag=defined(DEBUG) declared private normal\n"
        "  data int d tag=defined(DEBUG) declared private\n",
        ""},
    // The conditional a class stands in is the class's, not its bases'.
    {"BaseOfAConditionalClass", "a.h", "#if LEVEL > 2\nclass X : public B {\n    int a;\n};\n#endif\n",
        "header a.h id=0\n"
        "class X class id=0 tag=LEVEL > 2 header=a.h source=- declared\n"
        "  base public B\n"
        "  data int a declared private\n",
        ""},
    // A base takes the conditional it stands in, though the parser reads
    // past the base's name into the next one before it takes the base.
    {"BasesInsideTheClassHead", "a.h",
        "class X : public B\n#ifdef W\n    , public W\n#endif\n#if V\n    , protected V\n#else\n    , U\n#endif\n{\n"
        "    int a;\n};\n",
        "header a.h id=0\n"
        "class X class id=0 header=a.h source=- declared\n"
        "  base public B\n"
        "  base public W tag=defined(W)\n"
        "  base protected V tag=V\n"
        "  base private U tag=!V\n"
        "  data int a declared private\n",
        ""},
    // An include guarded by the generator's symbol is an include of that
    // style, without a tag; a file without extension takes the generator's
    // header extension for its symbol.
    {"GuardedIncludesTakeTheirStyle", "a.h",
        "#if !defined(VECTOR_INCLUDED)\n#include <vector>\n#endif\n"
        "#ifndef _INC_MAP\n#include <map>\n#endif\n"
        "#if !defined(B_INCLUDED)\n#include \"b.h\"\n#endif\n"
        "#if !defined(LIST_GUARD)\n#include <list>\n#endif\n",
        "header a.h id=0\n"
        "  include \"vector\" style=2 system\n"
        "  include \"map\" style=4 system\n"
        "  include \"b.h\" style=2\n"
        "  include \"list\" style=0 tag=!defined(LIST_GUARD) system\n",
        ""},
    {"NestedConditionalsCombine", "a.cpp", "#if A\n#if B\nint a;\n#endif\nint b;\n#endif\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=B declared public global\n"
        "  data int b tag=A declared public global\n",
        ""},
    {"IfdefOfAnExpression", "a.cpp", "#ifdef A+B\nint a;\n#endif\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=A+B declared public global\n",
        "Error 3049: a.cpp(1): A+B\n"},
    {"ExpressionThatDoesNotCompile", "a.cpp", "#if A +\nint a;\n#endif\n",
        "source a.cpp id=0\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=(A +) declared public global\n",
        "Warning 3050: a.cpp(1): A +\n"},
    // A backslash before the line end continues a directive's line, as in
    // the C preprocessor: the condition is whole, and the line after a
    // continued #pragma is no code.
    {"ContinuedCondition", "a.cpp",
        "#if defined(A) || \\\r\n    defined(B)\nint a;\n#endif\n#pragma pack( \\\n  1)\nint b;\n",
        "source a.cpp id=0\n"
        "  custom 0\n"
        "    | #pragma pack( \\\n"
        "    |   1)\n"
        "class Global Items group id=0 header=- source=-\n"
        "  data int a tag=defined(A) || defined(B) declared public global\n"
        "  data int b declared public global\n",
        ""},
};

// The fixture adds no state of its own. It only binds the parameter type, so each row of the table
// runs as a separate test.
class ConditionalTagTest : public ::testing::TestWithParam<TCaptureCase> {};

// A row gives the file name, the text, the expected dump of the symbol table and the expected log
// text, which is empty when nothing may be logged. In IfElifElse the item after "#elif B" gets "!A
// && B" and the one after "#else" gets "!A && !B", since each branch also negates the conditions
// before it.
TEST_P(ConditionalTagTest, ItemsTakeTheTagOfTheBranch)
{
    // Each row gets its own harness, so ids start at 0 again and neither symbols nor log entries
    // of another row can show up in the dump.
    TCaptureHarness h;
    // An ASSERT rather than an EXPECT: without a ready harness the capture below would only add
    // misleading failures, so the test ends here with the harness's own reason.
    ASSERT_TRUE(h.Ready()) << h.Why();
    ExpectCapture(h, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tags, ConditionalTagTest, ::testing::ValuesIn(kTags), CaptureCaseName);

// ------------------------------------------------------------------ faults

struct FaultCase {
    // Becomes the last part of the test's name. GoogleTest needs it to be unique within the table
    // and made of letters and digits only.
    const char* name;
    // Parsed under the name f.cpp. The line numbers in the expected entry count from the first
    // line of this text, so a line put in front shifts them.
    const char* text;
    int parsed;  // what Parse answers
    // Despite the plural, the test compares only the first log entry with this. It ends in a
    // newline, like the log texts of the capture tables.
    const char* entries;
};

// A misplaced #else or #endif ends the parse (0), while a misplaced #elif is logged and the parse
// runs to its end (1). The message number alone does not tell these apart: 3019 stands for both
// #else and #elif without an #if, and 3020 for both after an #else, so the parse result has to be
// checked as well. In SecondElse the third line is the faulty one, hence f.cpp(3).
const FaultCase kFaults[] = {
    {"ElseWithoutIf", "int a;\n#else\nint b;\n", 0, "Error 3019: f.cpp(2): \n"},
    {"EndifWithoutIf", "int a;\n#endif\nint b;\n", 0, "Error 3022: f.cpp(2): \n"},
    {"SecondElse", "#if A\n#else\n#else\n#endif\n", 0, "Error 3020: f.cpp(3): \n"},
    {"ElifWithoutIfGoesOn", "#elif A\nint a;\n", 1, "Error 3019: f.cpp(1): \n"},
    {"ElifAfterElseGoesOn", "#if A\n#else\n#elif B\n#endif\nint a;\n", 1, "Error 3020: f.cpp(3): \n"},
};

class ConditionalFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Checks the parse result, the first log entry and, for rows that must stop, the parser's status.
// Entries after the first are left open, so a row does not pin down what else is logged once the
// parse has gone wrong.
TEST_P(ConditionalFaultTest, IsLoggedAndEndsTheParseOnlyForElseAndEndif)
{
    const FaultCase& c = GetParam();
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    // The joined log is printed on failure, because the bare result does not show which directive
    // the parser objected to.
    EXPECT_EQ(h.Parse("f.cpp", c.text), c.parsed) << JoinedLines(h.Log());
    const std::vector<std::string> entries = h.Entries();
    // Must stay an ASSERT: the next line reads entries[0], which is undefined on an empty vector.
    ASSERT_FALSE(entries.empty());
    // The harness returns entries without their line end, so the newline is added to match the
    // form of the table.
    EXPECT_EQ(entries[0] + "\n", c.entries) << JoinedLines(h.Log());
    // The status is compared only where the parse was ended. The rows that go on make no claim
    // about it.
    if (c.parsed == 0) {
        EXPECT_EQ(h.Parser().Status(), 3002);
    }
}

// GoogleTest expects the name function to return a std::string, so the row's C string is
// converted.
INSTANTIATE_TEST_SUITE_P(Faults, ConditionalFaultTest, ::testing::ValuesIn(kFaults),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A declaration whose head a conditional writes once per branch is seen
// broken only where the grammar gives up, often at the end of the file: the
// error and the failure name the #else (or #elif) that split it, and a detail
// names the conditional's #if. Conditionals around whole declarations or
// around parts of one head split nothing, and an error after them keeps its
// own line.
struct SplitCase {
    // Used as the test's name suffix, so it follows the same rule as in the fault table: unique,
    // letters and digits only.
    const char* name;
    const char* text;
    // Compared as a whole, including the trailing space after the colon in entries that carry no
    // further text.
    const char* entry;   // the error
    // Given without the space that precedes it in the log. The test adds that space before
    // searching. An empty string is a check too: then no conditional may be named anywhere in the
    // log.
    const char* detail;  // the detail line that names the conditional, "" for none
};

const SplitCase kSplits[] = {
    {"ClassHeadPerBranch",
        "int y;\n#if A\nclass X : public B {\n#else\nclass X : public C {\n#endif\n    int a;\n};\n"
        "int z;\n",
        "Error 3001: f.cpp(4): (right-click for message help)",
        "The conditional beginning at line 2 splits a declaration at line 4."},
    {"ParameterListPerBranch", "#ifdef W\nint f(int a,\n#else\nint f(long a,\n#endif\n  int b);\nint z;\n",
        "Error 3500: f.cpp(3): ", "The conditional beginning at line 1 splits a declaration at line 3."},
    {"FunctionHeadPerBranch", "#ifdef W\nvoid f(int a)\n#else\nvoid f(long a)\n#endif\n{\n}\n",
        "Error 3506: f.cpp(3): ", "The conditional beginning at line 1 splits a declaration at line 3."},
    {"SplitByElif", "int y;\n#if A\nclass X : public B {\n#elif C\nclass X : public C {\n#endif\n    int a;\n};\n",
        "Error 3001: f.cpp(4): (right-click for message help)",
        "The conditional beginning at line 2 splits a declaration at line 4."},
    // The conditional around parts of one head ends balanced; the brace
    // missing later is found at the end of the file.
    {"BalancedConditionalInAHead",
        "class X : public B\n#if V\n    , protected V\n#else\n    , U\n#endif\n{\n"
        "    int a;\n\n",
        "Error 3001: f.cpp(9): (right-click for message help)", ""},
    {"WholeDeclarationsPerBranch", "#if A\nint a;\n#else\nlong a;\n#endif\nclass X {\n    int b;\n\n",
        "Error 3001: f.cpp(8): (right-click for message help)", ""},
};

class ConditionalSplitTest : public ::testing::TestWithParam<SplitCase> {};

// The same line has to come out in three places: the error entry, the detail line in the log and
// the parser's location message. Rows without a split check that the detail is absent and the
// other two still agree.
TEST_P(ConditionalSplitTest, TheErrorNamesTheBranchThatSplitTheDeclaration)
{
    const SplitCase& c = GetParam();
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    // Every row must fail to parse, the two balanced ones included. They differ only in the line
    // that gets the blame.
    EXPECT_EQ(h.Parse("f.cpp", c.text), 0) << JoinedLines(h.Log());
    // Takes the first entry that starts with "Error", skipping warnings before it and ignoring
    // later errors. If there is none the string stays empty and the comparison below reports it.
    std::string error;
    for (const std::string& entry : h.Entries())
        if (entry.rfind("Error", 0) == 0 && error.empty())
            error = entry;
    EXPECT_EQ(error, c.entry) << JoinedLines(h.Log());
    // The detail is searched for in the full log rather than in the entries, since it is a line of
    // its own beneath the error.
    const std::string log = JoinedLines(h.Log());
    // These words begin every detail in the table, so finding them at all is enough to fail a row
    // that expects no split.
    const size_t named = log.find("The conditional beginning at line");
    if (*c.detail == '\0')
        EXPECT_EQ(named, std::string::npos) << log;
    else
        EXPECT_NE(log.find(std::string(" ") + c.detail), std::string::npos) << log;
    // The failure of the parse names the same line as the error.
    EXPECT_EQ(h.Parser().Status(), ESP_ANALYSIS_ABORTED);
    // Cuts the location out of the entry, with + 1 to keep the closing parenthesis. In "Error
    // 3001: f.cpp(4): (right-click ..." the location starts at 12 and the first ')' is at 19, so 8
    // characters remain: "f.cpp(4)". The parenthesis of the help text comes later and does not
    // disturb this.
    const std::string line = error.substr(error.find("f.cpp("), error.find(')') + 1 - error.find("f.cpp("));
    // Building a std::string from a null pointer is undefined, so the test has to end here if
    // there is no message.
    ASSERT_NE(h.Parser().LocMsg(), nullptr);
    EXPECT_EQ(std::string(h.Parser().LocMsg()), line);
}

INSTANTIATE_TEST_SUITE_P(Splits, ConditionalSplitTest, ::testing::ValuesIn(kSplits),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Ids must go on counting after a parse has ended. A counter that started again would hand out an
// id already used for a conditional of the earlier text.
TEST(ConditionalContexts, IdsStayUniqueOverTheParsesOfOneParser)
{
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    ASSERT_EQ(h.Parse("a.cpp", "#if A\nint a;\n#endif\n"), 1);
    // Opens a context by hand, as a later #if would. The parsed text held a single conditional, so
    // the next id is 2.
    TBuildTagContext* next = h.Parser().Contexts().Open("B");
    EXPECT_EQ(next->GetId(), 2);
    // No #endif will ever close the context opened by hand, so it is closed here while the harness
    // still exists.
    h.Parser().Contexts().CloseAll();
}

// ------------------------------------------------------------------ include guards

constexpr int kStructure = TFICaptureOptions::GUARD_STRUCTURE;
// With this style the spelling of the symbol decides: in the table A_INCLUDED is taken as a guard
// and A_GUARD is not, though both are followed by a matching #define.
constexpr int kSymbol = TFICaptureOptions::GUARD_SYMBOL;
// With this style the place of the conditional decides: ANY_NAME is taken as a guard even without
// a #define, at the price of warning 3017.
constexpr int kPosition = TFICaptureOptions::GUARD_POSITION;
// No conditional counts as a guard, so even a well-formed one is kept as custom code and tags the
// items inside it.
constexpr int kNoGuards = TFICaptureOptions::GUARD_NONE;

// Pairs a capture case with the guard style to set before it is parsed.
struct GuardCase {
    // Held as a plain int and cast back to the option's enumeration by the test.
    int style;
    TCaptureCase capture;
};

const char* const kGuardedA = "#ifndef A_H\n#define A_H\nint a;\n#endif\n";

const GuardCase kGuards[] = {
    // The class head right after the guard's #define comes before the guard
    // is known: its base still takes no tag from it.
    {kStructure, {"BaseOfAClassRightAfterTheGuard", "a.h",
                     "#ifndef A_H\n#define A_H\nclass A : public B {\n    int a;\n};\n#endif\n",
                     "header a.h id=0\n"
                     "class A class id=0 header=a.h source=- declared\n"
                     "  base public B\n"
                     "  data int a declared private\n",
                     ""}},
    {kStructure,
        {"StructureConsumedCodeAfterEndif", "a.h", "#ifndef A_H\n#define A_H\nclass X { int a; };\n#endif\nint b;\n",
            "header a.h id=0\n"
            "class X class id=0 header=a.h source=- declared\n"
            "  data int a declared private\n"
            "  data int b declared public global\n",
            "Warning 3018: a.h(5): \n"}},
    {kStructure, {"CodeBeforeTheDefineMeansNoGuard", "a.h", "#ifndef A_H\nint a;\n#define A_H\n#endif\n",
                     "header a.h id=0\n"
                     "  custom 0\n"
                     "    | #if !defined(A_H)\n"
                     "    | #define A_H\n"
                     "    | #endif\t/* !defined(A_H) */\n"
                     "class Global Items group id=0 header=- source=-\n"
                     "  data int a tag=!defined(A_H) declared public global\n",
                     ""}},
    {kStructure, {"ASourceNeverHasAGuard", "a.cpp", kGuardedA,
                     "source a.cpp id=0\n"
                     "  custom 0\n"
                     "    | #if !defined(A_H)\n"
                     "    | #define A_H\n"
                     "    | #endif\t/* !defined(A_H) */\n"
                     "class Global Items group id=0 header=- source=-\n"
                     "  data int a tag=!defined(A_H) declared public global\n",
                     ""}},
    {kStructure, {"PragmaOnceIsNoCode", "a.h", "#pragma once\n#ifndef A_H\n#define A_H\nint a;\n#endif\n",
                     "header a.h id=0\n"
                     "  custom 0\n"
                     "    | #pragma once\n"
                     "class Global Items group id=0 header=- source=-\n"
                     "  data int a declared public global\n",
                     ""}},
    {kStructure, {"OtherPragmaIsCode", "a.h", "#pragma pack(1)\n#ifndef A_H\n#define A_H\nint a;\n#endif\n",
                     "header a.h id=0\n"
                     "  custom 0\n"
                     "    | #pragma pack(1)\n"
                     "    | #if !defined(A_H)\n"
                     "    | #define A_H\n"
                     "    | #endif\t/* !defined(A_H) */\n"
                     "class Global Items group id=0 header=- source=-\n"
                     "  data int a tag=!defined(A_H) declared public global\n",
                     ""}},
    {kNoGuards, {"StyleNoGuards", "a.h", kGuardedA,
                    "header a.h id=0\n"
                    "  custom 0\n"
                    "    | #if !defined(A_H)\n"
                    "    | #define A_H\n"
                    "    | #endif\t/* !defined(A_H) */\n"
                    "class Global Items group id=0 header=- source=-\n"
                    "  data int a tag=!defined(A_H) declared public global\n",
                    ""}},
    {kPosition, {"PositionWithoutDefine", "a.h", "#ifndef ANY_NAME\nint a;\n#endif\n",
                    "header a.h id=0\n"
                    "class Global Items group id=0 header=- source=-\n"
                    "  data int a declared public global\n",
                    "Warning 3017: a.h(3): ANY_NAME\n"}},
    {kSymbol, {"SymbolOfAStyle", "a.h", "#ifndef A_INCLUDED\n#define A_INCLUDED\nint a;\n#endif\n",
                  "header a.h id=0\n"
                  "class Global Items group id=0 header=- source=-\n"
                  "  data int a declared public global\n",
                  ""}},
    {kSymbol, {"SymbolOfNoStyle", "a.h", "#ifndef A_GUARD\n#define A_GUARD\nint a;\n#endif\n",
                  "header a.h id=0\n"
                  "  custom 0\n"
                  "    | #if !defined(A_GUARD)\n"
                  "    | #define A_GUARD\n"
                  "    | #endif\t/* !defined(A_GUARD) */\n"
                  "class Global Items group id=0 header=- source=-\n"
                  "  data int a tag=!defined(A_GUARD) declared public global\n",
                  ""}},
    {kPosition, {"ElseOfAGuard", "a.h", "#ifndef A_H\n#define A_H\nint a;\n#else\nint b;\n#endif\n",
                    "header a.h id=0\n"
                    "class Global Items group id=0 header=- source=-\n"
                    "  data int a declared public global\n"
                    "  data int b declared public global\n",
                    "Warning 3021: a.h(4): \n"
                    "Error 3016: a.h(4): A_H\n"}},
};

class GuardTest : public ::testing::TestWithParam<GuardCase> {};

// Both outcomes are read from the dump and the log, so one body serves rows that drop the guard
// and rows that keep it.
TEST_P(GuardTest, IsRecognisedAndDroppedOrKept)
{
    const GuardCase& c = GetParam();
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    // The style must be set before ExpectCapture, which does the parsing.
    h.Options().GuardStyle = static_cast<TFICaptureOptions::GUARDSTYLE>(c.style);
    ExpectCapture(h, c.capture);
}

INSTANTIATE_TEST_SUITE_P(Guards, GuardTest, ::testing::ValuesIn(kGuards),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.capture.name); });

// Headers the generator guards in each inclusion-symbol style, captured with
// each guard style: every detecting style drops the guard, "no guards" keeps
// its #define as custom code.
class GeneratedGuardTest : public ::testing::TestWithParam<CONDSTYLE> {};

// Runs the generator and the parser against each other: for every inclusion-symbol style one
// header is generated and then captured four times, once with each guard style.
TEST_P(GeneratedGuardTest, EveryGuardStyleReadsTheGeneratedGuard)
{
    TGeneratedFiles files{"zrvn-captureguard"};
    ASSERT_TRUE(files.Ready()) << files.Why();
    // Has to be set before Generate, as it determines the guard symbol written to the header.
    files.Options().ClassHeaderStyle = GetParam();
    const TClassRecord cls = shape::AddShapeClass(files.Gen().Db(), TGeneratorFixture::kClassTime);
    ASSERT_EQ(files.Generate({cls}), 0);
    std::string name;
    std::string header;
    // Fills in the file's name as well as its text. The name is passed on to Parse, where it
    // matters: a source file never has a guard.
    ASSERT_TRUE(files.Read(cls, GENFILE_HEADER, name, header));
    // The generator writes the guard as "#if !defined(SYMBOL)".
    const std::string opening = "#if !defined(";
    // The first match is taken to be the guard, which holds as long as the generator writes no
    // other "#if !defined(" above it.
    const size_t guard = header.find(opening);
    ASSERT_NE(guard, std::string::npos) << header;
    const size_t begin = guard + opening.size();
    // Reads the symbol from the file instead of spelling it out, so the test does not depend on
    // how each style builds it. For "#if !defined(A_H)" at position 0, begin is 13 and the ')' is
    // at 16, which leaves the three characters A_H.
    const std::string symbol = header.substr(begin, header.find(')', begin) - begin);

    for (int style : {kStructure, kSymbol, kPosition, kNoGuards}) {
        // Adds the guard style's number to any failure in this pass, since all four passes share
        // the same checks.
        SCOPED_TRACE(style);
        TCaptureHarness h;
        ASSERT_TRUE(h.Ready()) << h.Why();
        h.Options().GuardStyle = static_cast<TFICaptureOptions::GUARDSTYLE>(style);
        // The generator's linkage macro, as a project's dictionary names it.
        h.Dictionary().Add("EXTERN", TK_EXTERN);
        ASSERT_EQ(h.Parse(name, header), 1) << JoinedLines(h.Log());
        const std::string dump = SymbolTableText(h.Table());
        // The guard's #define can reach the dump only as custom code, so finding it means the
        // conditional was not recognised as a guard.
        const bool kept = dump.find("#define " + symbol) != std::string::npos;
        // Compares in both directions: a detecting style that keeps the guard fails, and so does
        // "no guards" if it drops it.
        EXPECT_EQ(kept, style == kNoGuards) << dump;
        // The digits cover messages 3010 to 3019, among them 3016, 3017 and 3018, which the guard
        // table expects for odd guards. A generated guard must bring none of them.
        for (const std::string& entry : h.Entries())
            EXPECT_EQ(entry.find("301"), std::string::npos) << entry;
        // The class keeps its own tag, never the guard's.
        const size_t classLine = dump.find("class TShape class");
        // Needed before the substr below, which throws if its start is npos.
        ASSERT_NE(classLine, std::string::npos) << dump;
        // The line is compared in full up to its newline, so anything added to the class's tag
        // would show, also in the "no guards" pass where the guard remains an ordinary
        // conditional.
        EXPECT_EQ(dump.substr(classLine, dump.find('\n', classLine) - classLine),
            "class TShape class id=42 ns=geo tag=defined(USE_SHAPES) header=geo_TShape.h source=- declared");
    }
}

// A new inclusion-symbol style has to be added to this list by hand to be tested.
INSTANTIATE_TEST_SUITE_P(InclusionStyles, GeneratedGuardTest,
    ::testing::Values(COND_ZORVANE, COND_BORLAND, COND_MICROSOFT, COND_CUSTOM1, COND_CUSTOM2));

// A generated function group's files open its tag around their bodies, and
// no declaration stands in it: the group takes that tag, and its items only
// their own.
TEST(GeneratedGroupTag, TheGroupTakesItsFilesConditionalAndItsItemsTheirOwn)
{
    TGeneratedFiles files{"zrvn-capturegrouptag"};
    ASSERT_TRUE(files.Ready()) << files.Why();
    std::vector<TClassBuilder> set = cppfixture::MakeSet(1);
    // Points into the vector, so the set must not grow or shrink while the group is in use. If the
    // set held several function groups, the last one would be taken.
    TClassBuilder* group = nullptr;
    for (TClassBuilder& b : set)
        if (b.Class().IsFunctionGroup())
            group = &b;
    ASSERT_NE(group, nullptr);
    // This is the stored form of the tag. Captured from the generated files it must read
    // defined(USE_GEOMETRY), which is what the check on the group's line looks for.
    group->Class().BuildTag("2USE_GEOMETRY");
    // The changed group is written to the generator's database before the files are generated.
    ASSERT_TRUE(group->Store(files.Gen().Db()));
    ASSERT_EQ(files.Generate({group->Class()}), 0);

    // Header and source are captured separately, each with a new harness, so each file must yield
    // the group's tag without help from the other.
    for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE}) {
        SCOPED_TRACE(kind);
        std::string name;
        std::string text;
        ASSERT_TRUE(files.Read(group->Class(), kind, name, text));
        TCaptureHarness h;
        ASSERT_TRUE(h.Ready()) << h.Why();
        // The generated text uses these linkage macros. They are added to the dictionary before
        // Parse so that they are read as the tokens they stand for and not as plain names.
        h.Dictionary().Add("EXTERN", TK_EXTERN);
        h.Dictionary().Add("EXTERN_C", TK_EXTERN_C);
        ASSERT_EQ(h.Parse(name, text), 1) << JoinedLines(h.Log());
        const std::string dump = SymbolTableText(h.Table());
        const size_t classLine = dump.find("class ShapeUtils group");
        ASSERT_NE(classLine, std::string::npos) << dump;
        // Only the group's own line, without its newline. Everything from that newline on is
        // treated as its items.
        const std::string head = dump.substr(classLine, dump.find('\n', classLine) - classLine);
        EXPECT_NE(head.find(" tag=defined(USE_GEOMETRY) "), std::string::npos) << dump;
        // Starting after the head keeps the group's tag out of the count below.
        const std::string items = dump.substr(classLine + head.size());
        size_t tagged = 0;
        // Counts every tag among the items. Moving on from at + 1 steps past the match just found,
        // and the loop ends when find answers npos.
        for (size_t at = items.find(" tag="); at != std::string::npos; at = items.find(" tag=", at + 1))
            ++tagged;
        // Together with the count this is exact: g_traced has its own tag, and if the total is 1
        // no other item can have one.
        const bool traced = items.find("long g_traced tag=ZRVN_TRACE ") != std::string::npos;
        EXPECT_TRUE(traced) << dump;
        // Only g_traced's own: no item repeats the group's tag.
        EXPECT_EQ(tagged, 1u) << dump;
    }
}

}  // namespace
