// The capture scanner: the rules of INITIAL on snippets, the extraction modes
// that the grammar starts, directives, the token history, the failures, CRLF
// files and random input.
#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/capturedict.h"
#include "capture/scanner.h"
#include "kernel/textrange.h"
#include "scanner_fixture.h"
#include "support/platform/scratch.h"

namespace {

using Lines = std::vector<std::string>;

// One row of the two snippet tables: the input, the token dump expected from it, and how to set up
// the scan. Trailing fields have defaults, so a row stops at the last one it needs, and a row that
// gives actions but no class must write "" for the class.
struct SnippetCase {
    const char* name;
    std::string input;
    Lines tokens;  // without the final "0"
    // The class the owner says the scan is in. Empty means outside a class: "class A { };" then
    // gives plain tokens, while with "Outer" set a similar definition comes back as one
    // nested-class token.
    std::string className = std::string();
    // Keyed by token code. When the scan returns that token, the function runs on the scanner and
    // starts an extraction mode, so the mode's result stands right behind the key's token in the
    // dump.
    std::map<int, TScanAction> actions = {};
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SnippetCase. Without it a failing row would be described by the raw bytes of the struct.
void PrintTo(const SnippetCase& c, std::ostream* os)
{
    *os << c.name;
}

// The dictionary of the snippets: one word of each kind of action.
std::map<std::string, int> Dictionary()
{
    // Two entries test precedence rather than a kind. "vector" is listed as a type, yet before "<"
    // the scanner must still return an identifier; "ODD" is listed as an identifier and must look
    // like a word that is not listed.
    return {{"BOOL", TK_TYPE}, {"WINAPI", TK_MODIFIER}, {"ASSERT", TK_IGNORE_MACRO},
        {"DECLARE_DYNAMIC", TK_MACRO_USAGE}, {"CALLBACK", TK_MODIFIER_MACRO}, {"HANDLE_T", TK_TYPE_MACRO},
        {"BEGIN_MSG_MAP", TK_MFC_BEGIN_MAP}, {"NOISE", TK_IGNORE}, {"INLINE", TK_INLINE}, {"RECORD", TK_STRUCT},
        {"STMT", TK_STMT_MACRO}, {"IDM", TK_IDENTIFIER_MACRO}, {"vector", TK_TYPE}, {"ODD", TK_IDENTIFIER}};
}

// Sets up the owner from the row, scans to the end and returns the dump. The owner belongs to the
// caller, who reads its flags, logs and comments afterwards. Only the dictionary and the class
// name are replaced here, so a second scan that must start with empty records needs a new owner.
Lines Scan(const SnippetCase& c, TFakeScannerOwner& owner)
{
    owner.dictionary = Dictionary();
    owner.className = c.className;
    TCaptureScanner scanner(owner);
    // The scanner gets a pointer and a size, not a string, so the row's input has to stay alive
    // and unchanged until ScanAll returns.
    scanner.SetInput(c.input.data(), c.input.size());
    return ScanAll(scanner, c.actions);
}

// Appends the line that the end of input, token code 0, adds to each full dump. The list is taken
// by value, so the row's own tokens stay as they are.
Lines With0(Lines tokens)
{
    tokens.push_back("0");
    return tokens;
}

// In the dumps, quotes enclose a token's text, brackets a captured stretch of source, and a lone
// character stands in single quotes. Neighbouring rows often mark the two sides of one rule:
// extern "C" is a single token, but extern "C++" falls apart into the keyword, the quotes and the
// name C, with no token for the plus signs; "signed" before int is <signed>, before a name
// <signed-int>. White space matched along with a keyword stays in its text, as in "unsigned\n".
const SnippetCase kSnippets[] = {
    {"ShortSignedInt", "short signed int", {"<modifier> \"short \"", "<signed> \"signed \"", "<int> \"int\""}},
    {"ExternC", "extern  \"C\" x", {"<extern-c> \"extern  \"C\"\"", "<identifier> \"x\""}},
    {"ExternCxx", "extern \"C++\"", {"<extern> \"extern\"", "'\"'", "<identifier> \"C\"", "'\"'"}},
    {"UnsignedLongOnTwoLines", "unsigned\nlong x",
        {"<unsigned> \"unsigned\n\"", "<long> \"long\"", "<identifier> \"x\""}},
    {"SignedName", "signed x", {"<signed-int> \"signed\"", "<identifier> \"x\""}},
    {"OperatorShiftAssign", "operator <<=", {"<operator> \"<<=\" str=operator <<="}},
    {"CastOperator", "operator const char*(", {"<cast-operator> \"const char*\" str=operator const char*", "'('"}},
    {"CastOperatorWithoutParenthesis", "operator int { x; } y",
        {"<custom-code> \"<Cast Operator>\"", "<identifier> \"y\""}},
    {"NameBeforeAngle", "vector <int>", {"<identifier> \"vector \"", "'<'", "<int> \"int\"", "'>'"}},
    {"AssociateWith", "//:Associate with TShape",
        {"<associate-with> \"//:Associate with\"", "<identifier> \"TShape\""}},
    {"AssociateWithCapitalW", "//:Associate With TShape", {}},
    {"DictionaryKinds",
        "BOOL WINAPI ASSERT(x > 0) NOISE DECLARE_DYNAMIC(CFoo) CALLBACK HANDLE_T(int)"
        " BEGIN_MSG_MAP INLINE STMT(a) { b; }; RECORD IDM(q) ODD",
        {"<type> \"BOOL\"", "<modifier> \"WINAPI\"", "<macro-usage> [DECLARE_DYNAMIC(CFoo)]",
            "<modifier-macro> [CALLBACK ]", "<type> [HANDLE_T(int)]", "<mfc-begin-map> \"BEGIN_MSG_MAP\"",
            "<stmt-macro> [STMT(a) { b; };]", "<struct> \"RECORD\"", "<identifier-macro> [IDM(q)]",
            "<identifier> \"ODD\""}},
    {"QualifiedConstructor", "X::X(", {"<identifier> \"X\"", "<qualifier> \"::\"", "<class-name> \"X\"", "'('"}},
    {"QualifiedDestructor", "X::~X(", {"<identifier> \"X\"", "<qualifier> \"::\"", "'~'", "<class-name> \"X\"", "'('"}},
    {"OtherQualifiedName", "X::Y(", {"<identifier> \"X\"", "<qualifier> \"::\"", "<identifier> \"Y\"", "'('"}},
    {"ClassNameInside", "TFoo(int); TFoo::~TFoo; TFoo x;",
        {"<class-name-inside> \"TFoo\"", "'('", "<int> \"int\"", "')'", "';'", "<class-name-inside> \"TFoo\"",
            "<qualifier> \"::\"", "'~'", "<identifier> \"TFoo\"", "';'", "<identifier> \"TFoo\"", "<identifier> \"x\"",
            "';'"},
        "TFoo"},
    {"NestedClass", "class Inner { int a; /* } */ }; int b;",
        {"<nested-class> [class Inner { int a; /* } */ };]", "<int> \"int\"", "<identifier> \"b\"", "';'"}, "Outer"},
    {"ClassPointerReturnIsNoNestedClass", "virtual class C* f() {return 0;} int b;",
        {"<class> \"class\"", "<identifier> \"C\"", "'*'", "<identifier> \"f\"", "'('", "')'", "'{'",
            "<identifier> \"return\"", "';'", "'}'", "<int> \"int\"", "<identifier> \"b\"", "';'"},
        "Outer"},
    {"TemplateNestedClass", "struct S<int> { }; x", {"<nested-class> [struct S<int> { };]", "<identifier> \"x\""},
        "Outer"},
    {"ClassOutsideAClass", "class A { };", {"<class> \"class\"", "<identifier> \"A\"", "'{'", "'}'", "';'"}},
    {"IncludeNextIsAPreprocessorLine", "#include_next <a.h>\nint",
        {"<pound-error> [#include_next <a.h>\n]", "<int> \"int\""}},
    {"IncludeAndDelimitedName", "  #include <sys/types.h>\n",
        {"<pound-include> \"  #include\"", "'<'", "<delimited-name> str=sys/types.h", "'>'"}, "",
        {{'<', [](TCaptureScanner& s) { s.ExtractDelimitedName('>', 0); }}}},
    {"DefineWithContinuation", "#define A \\\n  B /* c */\nint x;",
        {"<pound-define> [#define A \\\n  B /* c */\n]", "<int> \"int\"", "<identifier> \"x\"", "';'"}},
    {"PragmaAndWarning", "#pragma once\n#warning hi\n",
        {"<pound-pragma> [#pragma once\n]", "<pound-error> [#warning hi\n]"}},
    {"UnknownDirectiveIsIgnored", "#region x\n", {"<identifier> \"region\"", "<identifier> \"x\""}},
    {"Custom", "//:Custom\nfoo();\n//:End Custom\nint", {"<custom-code-comment> [foo();\n]", "<int> \"int\""}},
    // The markers as the generator writes them in C comment style.
    {"CustomInCComments", "/*:Custom      */\n// note\nstatic int n = 0;\n/*:End Custom  */\nint",
        {"<custom-code-comment> [// note\nstatic int n = 0;\n]", "<int> \"int\""}},
    {"IgnoreInCComments", "/*:Ignore */\nfoo();\n/*:End Ignore */\nint", {"<int> \"int\""}},
    {"TemplateKeyword", "template <class T> template x",
        {"<template> \"template \"", "'<'", "<class> \"class\"", "<identifier> \"T\"", "'>'", "<template> \"template\"",
            "<identifier> \"x\""}},
    {"NamespaceMacros", "ZRVN_BEGIN_NAMESPACE(n) _CLASSDEF(T)",
        {"<begin-namespace> \"ZRVN_BEGIN_NAMESPACE\"", "'('", "<identifier> \"n\"", "')'", "<classdef> \"_CLASSDEF\"",
            "'('", "<identifier> \"T\"", "')'"}},
};

// Has no state of its own; it ties the row type to the tests, and each test makes its own owner.
class ScannerSnippet : public ::testing::TestWithParam<SnippetCase> {};

// Runs once for each row. The new owner keeps one row's flags and logs out of the next.
TEST_P(ScannerSnippet, Tokens)
{
    TFakeScannerOwner owner;
    EXPECT_EQ(Scan(GetParam(), owner), With0(GetParam().tokens));
}

// Makes the row's name the end of the test's name, as in Initial/ScannerSnippet.Tokens/ExternC.
// GoogleTest accepts letters, digits and underscores there and wants each name once, which binds
// the names in the table.
INSTANTIATE_TEST_SUITE_P(Initial, ScannerSnippet, ::testing::ValuesIn(kSnippets),
    [](const ::testing::TestParamInfo<SnippetCase>& info) { return std::string(info.param.name); });

// The tokens are not looked at here: a flag word shows up in the owner's flags instead of in the
// dump.
TEST(ScannerRules, FlagWordsSetTheOwnersFlagsAndSignedLogs3003)
{
    TFakeScannerOwner owner;
    SnippetCase c{"", "explicit friend\ninline static virtual INLINE signed x", {}};
    Scan(c, owner);
    // The flags come in source order. TK_INLINE is there twice because the keyword "inline" and
    // the dictionary word INLINE both set it.
    EXPECT_EQ(owner.flags, (std::vector<int>{TK_EXPLICIT, TK_FRIEND, TK_INLINE, TK_STATIC, TK_VIRTUAL, TK_INLINE}));
    EXPECT_EQ(owner.logs, Lines{"I3003(2)"});
}

// With a small "with" the same text is a token of its own. Here the name must not turn up as a
// token either, so x is all the dump holds.
TEST(ScannerRules, AssociateWithCapitalWIsAnOrdinaryComment)
{
    TFakeScannerOwner owner;
    SnippetCase c{"", "//:Associate With TShape  \nx", {}};
    EXPECT_EQ(Scan(c, owner), With0({"<identifier> \"x\""}));
    // The two blanks before the newline are cut from the comment that the owner gets.
    EXPECT_EQ(owner.offered, Lines{"//:Associate With TShape"});
    EXPECT_EQ(owner.kept, Lines{"//:Associate With TShape"});
}

// The hidden declaration gives no tokens in either run, and neither does the word after the end
// marker; the owner's generated setting decides only about the log.
TEST(ScannerRules, IgnoredBlocksAreLoggedUnlessTheFileIsGenerated)
{
    const std::string input = "//:Ignore\nint hidden;\n//:End Ignore trailing\nint x;";
    for (int generated : {0, 1}) {
        TFakeScannerOwner owner;
        owner.generated = generated;
        TCaptureScanner scanner(owner);
        scanner.SetInput(input.data(), input.size());
        EXPECT_EQ(ScanAll(scanner), With0({"<int> \"int\"", "<identifier> \"x\"", "';'"}));
        EXPECT_EQ(owner.logs, generated ? Lines{} : Lines{"I3023(3)"});
        // The detail is the text between the two marker lines, with its newline, so that a reader
        // of the log sees what was left out.
        EXPECT_EQ(owner.details, generated ? Lines{} : Lines{"int hidden;\n"});
    }
}

// A block comment is offered whole, with its inner newline; a line comment is offered without its
// trailing blanks and its newline.
TEST(ScannerRules, CommentsGoToTheOwnerAndWhatItDoesNotTakeIsKept)
{
    TFakeScannerOwner owner;
    SnippetCase c{"", "/* block\n comment */ int a; // line   \n", {}};
    Scan(c, owner);
    EXPECT_EQ(owner.offered, (Lines{"/* block\n comment */", "// line"}));
    // This owner takes nothing, so each offer comes back to it as a comment to keep, in the same
    // order.
    EXPECT_EQ(owner.kept, owner.offered);

    // A second owner is used because the first still holds the comments of the scan above.
    TFakeScannerOwner taking;
    taking.takeComments = 1;
    Scan(c, taking);
    EXPECT_TRUE(taking.kept.empty());
}

// Every kind a dictionary can give a word, and what the word becomes.
TEST(ScannerRules, EveryDictionaryKind)
{
    // These kinds leave no token: the word is dropped, a flag is recorded, and "(x) y" is scanned
    // as usual. TK_IGNORE does the same without a flag.
    const std::vector<int> flags = {TK_EXPLICIT, TK_FRIEND, TK_INLINE, TK_STATIC, TK_VIRTUAL};
    // These kinds swallow the argument list as well and return the word and its list as one token
    // under the kind's own name.
    const std::vector<int> macros = {TK_MACRO_USAGE, TK_IDENTIFIER_MACRO, TK_MODIFIER_MACRO};
    // The loop runs over the dictionary's own list of kinds. A kind added there is tested at once,
    // and unless it gets a branch below it is expected to come back as a plain token with the text
    // "W".
    for (int i = 0; i < TAbsCaptureDict::GetNumTokens(); ++i) {
        const int kind = TAbsCaptureDict::CnvToken(TAbsCaptureDict::GetTokenByInd(i));
        TFakeScannerOwner owner;
        owner.dictionary = {{"W", kind}};
        TCaptureScanner scanner(owner);
        // The argument list and the word behind it tell the kinds apart: what is left of "(x)" and
        // "y" shows how far each kind reads. TK_IGNORE leaves both, TK_IGNORE_MACRO leaves y, and
        // TK_STMT_MACRO leaves nothing.
        const std::string input = "W(x) y";
        scanner.SetInput(input.data(), input.size());
        const Lines tokens = ScanAll(scanner);
        const std::string name = CaptureTokenName(kind);
        Lines expected;
        if (std::find(flags.begin(), flags.end(), kind) != flags.end() || kind == TK_IGNORE)
            expected = {"'('", "<identifier> \"x\"", "')'", "<identifier> \"y\""};
        else if (std::find(macros.begin(), macros.end(), kind) != macros.end())
            expected = {name + " [W(x)]", "<identifier> \"y\""};
        else if (kind == TK_TYPE_MACRO)
            expected = {"<type> [W(x)]", "<identifier> \"y\""};
        else if (kind == TK_IGNORE_MACRO)
            expected = {"<identifier> \"y\""};
        else if (kind == TK_STMT_MACRO)
            expected = {};  // no ';' ends it: the statement runs to the end of input
        else
            expected = {name + " \"W\"", "'('", "<identifier> \"x\"", "')'", "<identifier> \"y\""};
        EXPECT_EQ(tokens, With0(expected)) << TAbsCaptureDict::GetTokenByInd(i);
        // A flag word must record its flag exactly once, and the other kinds none at all.
        EXPECT_EQ(owner.flags.size(), std::find(flags.begin(), flags.end(), kind) != flags.end() ? 1u : 0u);
    }
}

// The scanner does not find the region by itself here: the owner recognises the marker comments
// when they are offered and calls back into the scanner to open and close the region.
TEST(ScannerRules, AClassWizardRegionIsOneToken)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    // Runs inside NextToken, while the scanner is offering a comment, and its result is the
    // owner's answer to the offer. It holds a reference to the scanner, so it can be set only
    // after the scanner exists.
    owner.onOffer = [&scanner](const TCaptureComment& comment) {
        const std::string text = TFakeScannerOwner::Text(comment.range);
        // rfind with position 0 can match only at the start, so this asks whether the comment
        // begins with the marker.
        if (text.rfind("//{{AFX_", 0) == 0)
            return scanner.BeginCWizCustomCode();
        if (text.rfind("//}}AFX_", 0) == 0)
            return scanner.EndCWizCustomCode();
        // Answers that the owner does not take the comment. For "// x" the scanner then leaves it
        // in the text of the region.
        return 0;
    };
    const std::string input = "//{{AFX_DATA(C)\nint a; // x\n//}}AFX_DATA\nint b;";
    scanner.SetInput(input.data(), input.size());
    EXPECT_EQ(ScanAll(scanner), With0({"<cwiz-custom-code> [//{{AFX_DATA(C)\nint a; // x\n//}}AFX_DATA]",
                                    "<int> \"int\"", "<identifier> \"b\"", "';'"}));
    // A comment inside the region is the region's.
    EXPECT_TRUE(owner.kept.empty());
    // The opening marker, "// x" and the closing marker: comments are offered inside a region too,
    // and the closing marker could not be recognised otherwise.
    EXPECT_EQ(owner.offered.size(), 3u);
}

// ---- Extraction modes

const SnippetCase kExtractions[] = {
    {"BodyWithBracesInLiteralsAndComments", "void f() { if (c == '}') s = \"}\"; /* } */ // }\n x(); }",
        {"<void> \"void\"", "<identifier> \"f\"", "'('", "')'", "'{'",
            "<function-body> [ if (c == '}') s = \"}\"; /* } */ // }\n x(); ]", "'}'"},
        "", BodyOnBrace()},
    {"EnumerationListWithItsBrace", "enum E { A, B } x;",
        {"<enum> \"enum\"", "<identifier> \"E\"", "'{'", "<enumeration-list> [{ A, B }]", "<identifier> \"x\"", "';'"},
        "", {{'{', [](TCaptureScanner& s) { s.ExtractBraceBlock(TK_ENUMERATION_LIST, TK_ENUMERATION_LIST, 1, 1); }}}},
    {"InitializerInBraces", "int a = { 5 }, b = f(1, 2);",
        {"<int> \"int\"", "<identifier> \"a\"", "'='", "<initializer> [5]", "','", "<identifier> \"b\"", "'='",
            "<initializer> [f(1, 2)]", "';'"},
        "", InitializerOnEquals()},
    {"InitializerWithACharacterLiteral", "char c = ';' ;",
        {"<char> \"char\"", "<identifier> \"c\"", "'='", "<initializer> [';']", "';'"}, "", InitializerOnEquals()},
    {"EmptyParameterList", "f()", {"<identifier> \"f\"", "'('", "<function-parameter> no record", "')'"}, "",
        ParmsOnParen()},
    {"VoidParameterList", "f(void)", {"<identifier> \"f\"", "'('", "<function-parameter> record=void", "')'"}, "",
        ParmsOnParen()},
    {"TwoParameters", "f(std::map<int,int> m, int (*g)(int))",
        {"<identifier> \"f\"", "'('", "<function-parameter> record=std::map<int,int> m",
            "<function-parameter> record=int (*g)(int)", "')'"},
        "", ParmsOnParen()},
    {"ArrowInsideTemplateParameters", "template <class T, int N = a->b> x",
        {"<template> \"template \"", "'<'", "<template-parameter> record=class T",
            "<template-parameter> record=int N = a->b", "'>'", "<identifier> \"x\""},
        "", {{'<', [](TCaptureScanner& s) { s.ExtractParms(TK_TEMPLATE_PARAMETER); }}}},
    {"NamedComment", "f(int /*count*/, char /* two words */ c, /*lead*/ int)",
        {"<identifier> \"f\"", "'('", "<function-parameter> record=int /* count */",
            "<function-parameter> record=char c", "<function-parameter> record=int", "')'"},
        "", ParmsOnParen()},
    {"ConditionalWithACommentInParameters", "f(int a,\n#if DEBUG /* only */\n int b,\n#endif\n int c)",
        {"<identifier> \"f\"", "'('", "<function-parameter> record=int a",
            "<function-parameter> record=int b tag=DEBUG", "<function-parameter> record=int c", "')'"},
        "", ParmsOnParen()},
    {"ConditionalAfterParameterText", "g(int a\n#ifdef X\n , int b\n#endif\n)",
        {"<identifier> \"g\"", "'('", "<function-parameter> record=int a", "<function-parameter> record=int b tag=X",
            "')'"},
        "", ParmsOnParen()},
    {"ArrayBounds", "int a[N /* n */ + 1];",
        {"<int> \"int\"", "<identifier> \"a\"", "'['", "<array-bounds> str=N  + 1", "']'", "';'"}, "",
        {{'[', [](TCaptureScanner& s) { s.BeginArrayBounds(); }}}},
    {"TemplateType", "X<map<a,  b> > y",
        {"<identifier> \"X\"", "'<'", "<template-type> str=<map<a, b> >", "'>'", "<identifier> \"y\""}, "",
        {{'<', [](TCaptureScanner& s) { s.BeginTemplateType(); }}}},
    {"TypedefToItsSemicolon", "typedef int (*fn)(int); x",
        {"<typedef> \"typedef\"", "<typedef-expr> [typedef int (*fn)(int);]", "<identifier> \"x\""}, "",
        {{TK_TYPEDEF, [](TCaptureScanner& s) { s.ExtractToDelimiter(TK_TYPEDEF_EXPR, ';', 1); }}}},
    {"BitFieldWidth", "int a : 3; x",
        {"<int> \"int\"", "<identifier> \"a\"", "':'", "<bitfield-expr> [ 3]", "';'", "<identifier> \"x\""}, "",
        {{':', [](TCaptureScanner& s) { s.ExtractToDelimiter(TK_BITFIELD_EXPR, ';', 0); }}}},
    {"ExpectedBraceMissing", "extern \"C\" int x;",
        {"<extern-c> \"extern \"C\"\"", "<no-brace>", "<int> \"int\"", "<identifier> \"x\"", "';'"}, "",
        {{TK_EXTERN_C, [](TCaptureScanner& s) { s.ExpectChar('{'); }}}},
    {"ExpectedBraceFound", "extern \"C\" /* c */ { }", {"<extern-c> \"extern \"C\"\"", "'{'", "'}'"}, "",
        {{TK_EXTERN_C, [](TCaptureScanner& s) { s.ExpectChar('{'); }}}},
};

// Carries only the row type. The plain TESTs below that use the same name do not derive from it;
// they form a suite of their own next to Modes/ScannerExtraction.
class ScannerExtraction : public ::testing::TestWithParam<SnippetCase> {};

// Here the row's actions matter: each starts a mode at its key's token. The last argument of
// ExtractToDelimiter shows in two rows: with 1 the typedef's text includes its ";", with 0 the bit
// field gives " 3" and the ";" follows as a token. ExpectChar skips white space and a comment to
// find its brace; if something else comes, it gives <no-brace> and leaves that text to be scanned.
TEST_P(ScannerExtraction, Tokens)
{
    TFakeScannerOwner owner;
    EXPECT_EQ(Scan(GetParam(), owner), With0(GetParam().tokens));
}

// The names follow the same rule as those of the snippets, as in
// Modes/ScannerExtraction.Tokens/ArrayBounds.
INSTANTIATE_TEST_SUITE_P(Modes, ScannerExtraction, ::testing::ValuesIn(kExtractions),
    [](const ::testing::TestParamInfo<SnippetCase>& info) { return std::string(info.param.name); });

// Takes the input of the row ConditionalWithACommentInParameters and checks what the dump does not
// show: the calls to the owner and the history.
TEST(ScannerExtraction, ConditionalsInParametersReachTheOwnerAndTheHistory)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "f(int a,\n#if DEBUG /* only */\n int b,\n#endif\n int c)";
    scanner.SetInput(input.data(), input.size());
    ScanAll(scanner, ParmsOnParen());
    // The condition reaches the owner without its comment, and the line is that of the #if, the
    // second of the input.
    EXPECT_EQ(owner.events, (Lines{"begin <pound-if> line 2", "condition DEBUG", "<pound-endif>"}));
    EXPECT_EQ(owner.offered, Lines{"/* only */"});
    // Unlike a comment in ordinary code, one on a directive among parameters is offered but does
    // not come back to be kept.
    EXPECT_TRUE(owner.kept.empty());
    // Counts the history entries that carry both the condition's text and its line; each match
    // adds 1.
    int directives = 0;
    for (const auto& entry : scanner.History())
        if (entry.code == TK_POUND_IF)
            directives += entry.text == "DEBUG" && entry.line == 2;
    EXPECT_EQ(directives, 1);
}

// The tokens before the ";" are used up by the call. The range ends where the ";" begins, so it
// keeps the blank after c, and the next NextToken returns the ";" itself.
TEST(ScannerExtraction, ExtractUntilTokenLeavesTheLastTokenPending)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "a b c ; d";
    scanner.SetInput(input.data(), input.size());
    EXPECT_EQ(TFakeScannerOwner::Text(scanner.ExtractUntilToken(';')), "a b c ");
    EXPECT_EQ(scanner.NextToken(), ';');
    EXPECT_EQ(scanner.NextToken(), TK_IDENTIFIER);
    EXPECT_EQ(scanner.NextToken(), 0);
}

// Nothing has been read yet, so the pushed character, which is not in the input at all, must come
// before x.
TEST(ScannerExtraction, AnUnputCharacterIsReadFirst)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "x";
    scanner.SetInput(input.data(), input.size());
    scanner.Unput('}');
    EXPECT_EQ(scanner.NextToken(), '}');
    EXPECT_EQ(scanner.NextToken(), TK_IDENTIFIER);
}

// The owner reads the character where a token of code begins: a character
// pushed back after the text's last one was read begins nowhere in the text,
// never at its end.
TEST(ScannerExtraction, AnUnputCharacterAtTheEndIsCodeWithoutAPlace)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "x";
    scanner.SetInput(input.data(), input.size());
    EXPECT_EQ(scanner.NextToken(), TK_IDENTIFIER);
    scanner.Unput('}');
    EXPECT_EQ(scanner.NextToken(), '}');
    EXPECT_EQ(scanner.NextToken(), 0);
    // Two entries for three calls: x at the first character, the pushed brace as null, and none
    // for the end of input. The pointers are compared as addresses, so they must point into this
    // very string.
    EXPECT_EQ(owner.codeAt, (std::vector<const char*>{input.data(), nullptr}));
}

// ---- End of input, history, failures

TEST(ScannerHistory, EndifOnALastLineWithoutNewlineIsSeen)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "#if A\nint x;\n#endif";
    scanner.SetInput(input.data(), input.size());
    EXPECT_EQ(ScanAll(scanner), With0({"<int> \"int\"", "<identifier> \"x\"", "';'"}));
    EXPECT_EQ(owner.events, (Lines{"begin <pound-if> line 1", "condition A", "<pound-endif>"}));
    const auto history = scanner.History();
    // The indexes below count back from the end; with fewer than three entries the unsigned
    // subtraction would wrap round, so the test must stop here.
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(history[history.size() - 3].code, TK_POUND_ENDIF);
    EXPECT_EQ(history[history.size() - 2].text, "<synthesized-final-newline>");
    EXPECT_EQ(history.back().text, "<eof>");
    EXPECT_EQ(history.back().code, TCaptureScanner::HistoryEvent);
}

// A stray #else costs one failure token and scanning goes on with x, unlike the failures that
// return -2 for good.
TEST(ScannerHistory, ElseWithoutIfIsAFailureToken)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "#else\nx";
    scanner.SetInput(input.data(), input.size());
    EXPECT_EQ(ScanAll(scanner), With0({"<failure>", "<identifier> \"x\""}));
}

TEST(ScannerHistory, LogTokenHistoryWritesOneLinePerSourceLine)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "int x;\nlong y;";
    scanner.SetInput(input.data(), input.size());
    ScanAll(scanner);
    // With 0 as the second argument the history is written only if the owner is tracing, so
    // nothing may appear yet; the 1 further down writes it regardless.
    scanner.LogTokenHistory("(test)", 0);
    EXPECT_TRUE(owner.details.empty());
    scanner.LogTokenHistory("(test)", 1);
    EXPECT_EQ(
        owner.details, (Lines{"\nToken History: (test)", "Line 1: <int> int, <identifier> x, ';'",
                           "Line 2: <long> long, <identifier> y, ';', <synthesized-final-newline>", "Line 3: <eof>"}));
    owner.details.clear();
    // Now tracing alone must be enough. With the history cleared and a null title, what remains is
    // the bare heading.
    owner.tracing = 1;
    scanner.ClearHistory();
    scanner.LogTokenHistory(nullptr, 0);
    EXPECT_EQ(owner.details, Lines{"\nToken History:"});
}

TEST(ScannerHistory, OnlyTheLastHundredTokensAreKept)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    std::string input;
    for (int i = 0; i < 150; ++i)
        input += "a" + std::to_string(i) + "\n";
    scanner.SetInput(input.data(), input.size());
    ScanAll(scanner);
    const auto history = scanner.History();
    ASSERT_EQ(history.size(), 100u);
    EXPECT_EQ(history.front().text, "a52");
    EXPECT_EQ(history.front().line, 53);
}

// The name of 9000 characters does not fit the token buffer. The int before it is still returned.
TEST(ScannerFailure, ANameLongerThanTheBufferEndsTheParse)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "int " + std::string(9000, 'a') + ";";
    scanner.SetInput(input.data(), input.size());
    EXPECT_EQ(scanner.NextToken(), TK_INT);
    EXPECT_EQ(scanner.NextToken(), -2);
    // Asked again, the scanner gives -2 once more and does not go on behind the name; the single
    // log line shows that the error is reported once.
    EXPECT_EQ(scanner.NextToken(), -2);
    EXPECT_EQ(owner.logs, Lines{"E3001(1) Token buffer overflow!"});
}

TEST(ScannerFailure, TheStartConditionStackIsBounded)
{
    TFakeScannerOwner owner;
    TCaptureScanner scanner(owner);
    const std::string input = "f(a)";
    scanner.SetInput(input.data(), input.size());
    // No token is read between the calls, so no mode ends and each call adds a level. Exactly
    // MaxStackDepth levels must fit without a log; the next one fails, and the failure shows in
    // the following NextToken.
    for (int i = 0; i < TCaptureScanner::MaxStackDepth; ++i)
        scanner.ExtractParms(TK_FUNCTION_PARAMETER);
    EXPECT_TRUE(owner.logs.empty());
    scanner.ExtractParms(TK_FUNCTION_PARAMETER);
    EXPECT_EQ(owner.logs, Lines{"E3001(1) Start condition stack overflow"});
    EXPECT_EQ(scanner.NextToken(), -2);
}

// ---- Line ends and random input

TEST(ScannerInput, CrlfFilesGiveTheSameTokens)
{
    TScratchDir scratch("zrvn-scanner");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string text = "#define A(x) \\\n  ((x) + 1)\nclass T {\npublic:\n  int f(int a,\n#if B\n int b\n#endif\n"
                             "  ) { return a; } // done\n};\n";
    // Each newline becomes a carriage return and a newline, also the one behind the backslash of
    // the #define and those inside the parameter list and the body.
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<Lines> dumps;
    // Goes over pointers and not copies, since the address tells below which of the two texts is
    // being written.
    for (const std::string* content : std::vector<const std::string*>{&text, &crlf}) {
        const std::string path = scratch.At(content == &text ? "lf.h" : "crlf.h");
        // Binary mode keeps the line ends as they are on any platform. The stream is a temporary
        // that closes at the end of the statement, so the file is complete before it is loaded.
        std::ofstream(path, std::ios::binary) << *content;
        TTextFileRange file;
        ASSERT_EQ(file.Load(path.c_str()), 1);
        TFakeScannerOwner owner;
        TCaptureScanner scanner(owner);
        scanner.SetInput(file.begin(), file.size());
        auto actions = ParmsOnParen();
        // merge moves in the entries whose keys are not there yet, so one scan runs both the
        // parameter and the body mode.
        actions.merge(BodyOnBrace());
        Lines dump = ScanAll(scanner, actions);
        // The directives among the parameters give no tokens, so the owner's events are added to
        // have them compared as well.
        dump.insert(dump.end(), owner.events.begin(), owner.events.end());
        dumps.push_back(dump);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Equal dumps could both be wrong. This pins the text of the first token, which holds plain
    // newlines for either file.
    EXPECT_EQ(dumps[0].front(), "<pound-define> [#define A(x) \\\n  ((x) + 1)\n]");
}

// Every start of an extraction mode, run after any token at random.
void RandomAction(TCaptureScanner& scanner, unsigned choice)
{
    // Cases 0 to 9 start a mode; 10 and 11 do nothing, so about one token in six is followed by
    // ordinary scanning.
    switch (choice % 12) {
    case 0:
        scanner.ExtractBraceBlock(TK_FUNCTION_BODY, TK_FUNCTION_BODY, 0, 0);
        break;
    case 1:
        scanner.ExtractBraceBlock(TK_ENUMERATION_LIST, TK_ENUMERATION_LIST, 1, 1);
        break;
    case 2:
        scanner.ExtractInitializer(TK_INITIALIZER);
        break;
    case 3:
        scanner.ExtractParms(TK_FUNCTION_PARAMETER);
        break;
    case 4:
        scanner.ExtractMacro(TK_MACRO_USAGE, 1);
        break;
    case 5:
        scanner.ExtractToDelimiter(TK_TYPEDEF_EXPR, ';', 1);
        break;
    case 6:
        scanner.ExtractDelimitedName('>', 0);
        break;
    case 7:
        scanner.BeginArrayBounds();
        break;
    case 8:
        scanner.BeginTemplateType();
        break;
    case 9:
        scanner.ExpectChar('{');
        break;
    default:
        break;
    }
}

// Scans to the end, checking that every range lies inside the text.
void ScanChecked(const std::string& input, std::mt19937& random)
{
    TFakeScannerOwner owner;
    // Half of the scans run inside a class T, which brings in the rules for class names and nested
    // classes.
    owner.className = random() % 2 ? "T" : "";
    owner.dictionary = Dictionary();
    TCaptureScanner scanner(owner);
    scanner.SetInput(input.data(), input.size());
    const char* begin = input.data();
    const char* end = begin + input.size();
    for (int i = 0;; ++i) {
        // Turns a scan that makes no progress into a failure instead of a hang. For an input of
        // 100 characters the bound is 864 tokens. A failed ASSERT leaves this function only, and
        // the caller goes on with its next input.
        ASSERT_LE(i, static_cast<int>(8 * input.size() + 64)) << "no end of input for: " << input;
        const int code = scanner.NextToken();
        const TTextRange& range = scanner.Value().range;
        // A token may have no place in the text, and then its range is null. Otherwise both ends
        // must lie in the input, where the end may be one past the last character.
        if (!range.IsNull()) {
            ASSERT_TRUE(range.begin() >= begin && range.begin() <= range.end() && range.end() <= end) << input;
        }
        // Both results end the scan: 0 is the end of input, a negative code a failure such as a
        // full stack of modes. Either will do here.
        if (code <= 0)
            break;
        // As the grammar does: a mode starts after an ordinary token.
        if (scanner.Value().text.Len() > 0)
            RandomAction(scanner, random());
    }
}

TEST(ScannerInput, InputEndingInsideAnyModeReachesTheEnd)
{
    // The seed is fixed and the standard defines the generator's sequence, so a failing run can be
    // repeated.
    std::mt19937 random(7);
    for (const char* input : {"f() { x", "int a = {", "/* open", "// line", "#define X \\", "#if A", "'", "\"abc",
             "f(int a, /* c", "//:Ignore\nx", "//:Custom\nx", "operator int { x", "X<a<b", "#else"}) {
        // The generator runs on between the repeats, so the same input meets other modes at other
        // tokens each time.
        for (int i = 0; i < 20; ++i)
            ScanChecked(input, random);
    }
}

TEST(ScannerInput, RandomBytesReachTheEnd)
{
    std::mt19937 random(1234);
    // Characters are drawn from this one by one, not as words, so a character that occurs often
    // here, such as "#" or "/", also comes up more often in the input.
    const std::string alphabet = "{}()<>[];,=:*&~#\"'/\\\n\t -> abc int class X signed operator //: /* */ #if #else "
                                 "#endif #define";
    for (int round = 0; round < 300; ++round) {
        std::string input;
        // From 0 to 199 characters, so the empty input is possible too.
        const int size = static_cast<int>(random() % 200);
        // About one character in four is any byte at all, zero and those above 127 included; the
        // input is passed with its size, so a zero byte does not end it.
        for (int i = 0; i < size; ++i)
            input += random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        ScanChecked(input, random);
    }
}

}  // namespace
