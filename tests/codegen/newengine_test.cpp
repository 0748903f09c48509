// The template generator: the directive lexer, conditional scopes, the
// template language run through a system over the build tree, generation
// into files, and the predefined variables of its reset.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/dictionary.h"
#include "platform/filecache.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace fs = std::filesystem;

namespace {

using enum TNewLex::TOKENTYPE;

// ---- lexer and scopes

TEST(NewLex, TokensOfADirectiveLine)
{
    TNewLex lex;
    lex.Init("input name_1 _Hist.x \"a \\\"b\\\"\" 42 'single' ~rest");
    // Init has already read the first token, so Look returns it and Next moves on to the second.
    EXPECT_EQ(lex.Look(), TOK_WORD);
    EXPECT_STREQ(lex.Str(), "input");
    EXPECT_EQ(lex.Next(), TOK_WORD);
    EXPECT_STREQ(lex.Str(), "name_1");
    EXPECT_EQ(lex.Next(), TOK_WORD);
    EXPECT_STREQ(lex.Str(), "_Hist.x");
    EXPECT_EQ(lex.Next(), TOK_STRING);
    // The quotes around a string are removed and an escaped quote inside becomes a plain one.
    EXPECT_STREQ(lex.Str(), "a \"b\"");
    EXPECT_EQ(lex.Next(), TOK_NUMBER);
    EXPECT_EQ(lex.Num, 42);
    EXPECT_EQ(lex.Next(), TOK_STRING);
    EXPECT_STREQ(lex.Str(), "single");
    // The tail begins right after the current token, with the blank still in it. Directives that
    // take the rest of a line as an expression depend on this.
    EXPECT_STREQ(lex.GetTail(), " ~rest");
    // An unexpected character is not consumed, and the type sticks.
    EXPECT_EQ(lex.Next(), TOK_OTHER);
    EXPECT_EQ(lex.Next(), TOK_OTHER);
    EXPECT_STREQ(lex.GetTail(), "~rest");

    lex.Init("if  defined(x) ");
    EXPECT_STREQ(lex.Str(), "if");
    EXPECT_STREQ(lex.GetTail(), "  defined(x) ");
    lex.Init(std::string(40, 'w').c_str());
    // A word is cut to 31 characters but consumed whole: the 9 left over do not come back as a
    // second word, and Next reports the end of the line.
    EXPECT_EQ(std::string(lex.Str()), std::string(31, 'w'));
    EXPECT_EQ(lex.Next(), TOK_EOL);
    EXPECT_EQ(lex.Next(), TOK_EOL);
    lex.Init("var x \"unclosed");
    lex.Next();
    // A string without its closing quote is not a string token, so a directive that wants a string
    // can refuse it.
    EXPECT_EQ(lex.Next(), TOK_OTHER);
}

TEST(AFGContextStack, ExactlyOneBranchOfAChainIsActive)
{
    TAFGContextStack stack;
    // With no scope open, text is active.
    EXPECT_EQ(stack.GetCondition(), 1);
    stack.If(0);
    EXPECT_EQ(stack.GetCondition(), 0);
    // The results of Elif and Else say whether the directive is allowed at this point;
    // GetCondition says whether its branch is active. The two differ from the second Elif on.
    EXPECT_EQ(stack.Elif(1), 1);
    EXPECT_EQ(stack.GetCondition(), 1);
    EXPECT_EQ(stack.Elif(1), 1);  // a branch was taken
    EXPECT_EQ(stack.GetCondition(), 0);
    EXPECT_EQ(stack.Else(), 1);
    EXPECT_EQ(stack.GetCondition(), 0);
    // After an Else the chain takes no further Else or Elif, and the refused calls leave the scope
    // open for its Endif.
    EXPECT_EQ(stack.Else(), 0);
    EXPECT_EQ(stack.Elif(1), 0);

    // Inside an inactive branch no branch is ever taken.
    stack.If(1);
    EXPECT_EQ(stack.GetCondition(), 0);
    EXPECT_EQ(stack.Else(), 1);
    EXPECT_EQ(stack.GetCondition(), 0);
    EXPECT_EQ(stack.Depth(), 2);
    EXPECT_EQ(stack.Endif(), 1);
    EXPECT_EQ(stack.Endif(), 1);
    // An Endif without a scope is refused and leaves the stack usable, with text active again.
    EXPECT_EQ(stack.Endif(), 0);
    EXPECT_EQ(stack.GetCondition(), 1);
}

// ---- the template language

// A system over the build tree whose template catalogue (in the private user
// profile) names the templates that a test writes into its scratch folder.
class NewEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        system = &sys.System();
        user = system->GetUserProfile(0);
    }
    void TearDown() override
    {
        // gtest calls TearDown even when SetUp failed, and then system is still null. Unsetting
        // the project profile matters because a test may have set a local one.
        if (sys.Ready())
            system->SetProjectProfile(nullptr);
    }

    // Writes the template file `name` and enters it in the catalogue.
    std::string Template(const std::string& name, const std::string& text)
    {
        std::string path = sys.At(name);
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete before anything reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        EXPECT_TRUE(user->WriteString("Templates", name.c_str(), path.c_str()));
        // Dropped so that a catalogue cached by an earlier call does not hide the new entry.
        system->UnloadTemplateCache();
        return path;
    }

    // Generates `text` as a template into a string; `status` and
    // `diagnostic` receive the engine's failure.
    std::string Run(TNewEngine& engine, const std::string& text, int* result = nullptr)
    {
        // The same name serves every run, so each call replaces the text of the one before, and
        // failure locations name t.tpl.
        Template("t.tpl", text);
        std::ostringstream out;
        // The engine belongs to the caller, so its variables and its failure remain for the test
        // to look at, or for a second run.
        int ok = engine.Generate("t.tpl", out);
        if (result != nullptr)
            *result = ok;
        // Returned after a failure as well, which lets tests check how much was written before it.
        return out.str();
    }

    // Owns the system and the profile that the two pointers below refer to.
    TSystemFixture sys{"zrvn-newengine"};
    TSystem* system = nullptr;
    TProfile* user = nullptr;
    // Engines receive its address, so it has to outlive them; tests change it to steer the output
    // path, the template path and overwriting.
    TNewOptions options;
};

struct LanguageCase {
    const char* name;
    const char* text;
    const char* output;
};

TEST_F(NewEngineTest, ConditionsVariablesAndComments)
{
    // Some rows need a closer look. In "expression", $(n) is replaced by 3 before evaluation,
    // while the bare n is looked up as a variable. An empty value still counts as defined. "quote
    // in inactive branch" shows that %quote works even where %var does not: q receives the literal
    // $(w), while $(v) still expands to W. In "continuation in inactive line" the skipped line is
    // not joined to the next, or the %endif would be lost.
    const LanguageCase cases[] = {
        {"if 0", "%if 0\none\n%else\ntwo\n%endif\n", "two\n"},
        {"if 1", "%if 1\none\n%else\ntwo\n%endif\n", "one\n"},
        {"nested in inactive", "%if 0\n%if 1\na\n%else\nb\n%endif\n%else\nc\n%endif\n", "c\n"},
        {"nested in active", "%if 1\n%if 0\na\n%elif 1\nb\n%endif\n%endif\n", "b\n"},
        {"first true elif", "%if 0\na\n%elif 0\nb\n%elif 1\nc\n%elif 1\nd\n%else\ne\n%endif\n", "c\n"},
        {"no true branch", "%if 0\na\n%elif 0\nb\n%else\nc\n%endif\n", "c\n"},
        {"defined after var", "%if defined(zrvn_x)\na\n%endif\n%var zrvn_x \"\"\n%if defined(zrvn_x)\nb\n%endif\n",
            "b\n"},
        {"expression", "%var n \"3\"\n%if $(n) * 2 == 6 && n > 1 && \"$(n)\" == \"3\"\nyes\n%endif\n", "yes\n"},
        {"condition expanded", "%var n \"0\"\n%if $(n)\na\n%else\nb\n%endif\n", "b\n"},
        {"directive after blanks", "  \t%if 0\na\n  %endif\nb\n", "b\n"},
        {"comment lines", "%% nothing\n  %%%if 0\nx\n", "x\n"},
        {"var in inactive branch", "%var v \"old\"\n%if 0\n%var v \"new\"\n%endif\n$(v)\n", "old\n"},
        {"quote in inactive branch", "%var w \"W\"\n%var v \"$(w)\"\n%if 0\n%quote v q\n%endif\n$(v) $(q)\n",
            "W $(w)\n"},
        {"quote in place", "%var w \"W\"\n%var v \"<$(w)>\"\n%quote v\n$(v)\n", "<$(w)>\n"},
        {"dxquote", "%var p \"a\\\\b \\\"c\\\"\"\n%quote p lit\n%dxquote p dx\n$(lit)|$(dx)\n",
            "a\\b \"c\"|a\\\\b \\\"c\\\"\n"},
        {"trailing comment", "%var v \"a\" %% comment\n$(v).\n", "a.\n"},
        {"percent pair in quotes", "%var v \"50%% \\\"%%\\\"\" %% cut\n$(v)\n", "50%% \"%%\"\n"},
        {"comment after quotes in single quotes", "%var v '\"%%' %% cut\n$(v)\n", "\"%%\n"},
        {"continuation", "one$\\\ntwo\nthree\n", "onetwo\nthree\n"},
        {"continuation in inactive line", "%if 0\nx$\\\n%endif\ny\n", "y\n"},
        {"surplus after var", "%var v \"a\" ignored words\n$(v)\n", "a\n"},
    };
    for (const LanguageCase& c : cases) {
        // A new engine for each case, so that no variable defined by one template reaches the
        // next.
        TNewEngine engine(system, &options);
        ASSERT_FALSE(engine.Error()) << engine.Status();
        int ok = 0;
        std::string out = Run(engine, c.text, &ok);
        EXPECT_EQ(ok, 1) << c.name << ": " << EspFailure(engine);
        EXPECT_EQ(out, c.output) << c.name;
    }

    // A text line keeps its blanks; an empty line stays.
    TNewEngine engine(system, &options);
    // Added straight to the dictionary, so the template consists of text lines only.
    engine.GetGenDictionary()->Add("v", "x");
    EXPECT_EQ(Run(engine, "  $(v)  \n\n"), "  x  \n\n");
}

// A template that must fail, with the exact status and text. Lines are counted from 1.
struct DiagnosticCase {
    const char* text;
    int status;
    const char* diagnostic;  // null: none
    int line;                // where the location points
};

TEST_F(NewEngineTest, EveryDirectiveFailureWithItsDiagnosticAndLine)
{
    const DiagnosticCase cases[] = {
        {"a\n%include x\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unknown template directive", 2},
        {"%ifdef X\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unknown template directive", 1},
        {"%\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unknown template directive", 1},
        {"%\"var\" x \"1\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unknown template directive", 1},
        {"%Var x \"1\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unknown template directive", 1},
        {"%var 1 \"x\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Identifier expected", 1},
        {"%var x y\n", ESP_TEMPLATE_COMMAND_SYNTAX, "String expected", 1},
        {"%var x\n", ESP_TEMPLATE_COMMAND_SYNTAX, "String expected", 1},
        {"%getstr \"s,k\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Identifier expected", 1},
        {"%getstr v \"section\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Invalid argument count", 1},
        {"%getstr v \"a,b,c,d,e\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Invalid argument count", 1},
        {"%getstr v \"a,b,c,d,\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Invalid argument count", 1},
        {"%input v\n", ESP_TEMPLATE_COMMAND_SYNTAX, "String expected", 1},
        {"%input \"prompt\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Identifier expected", 1},
        {"%if 1 2\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Invalid expression", 1},
        {"%if\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Invalid expression", 1},
        {"%if 0\n%elif 1 2\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Bad expression", 2},
        {"%if abc\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Non-numeric value in arithmetic expression", 1},
        {"%if 0\n%elif abc\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Non-numeric value in arithmatic expression", 2},
        {"%if 1\n%else\n%else\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unexpected %else", 3},
        {"%if 1\n%else\n%elif 1\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unexpected %elif", 3},
        {"%elif 1\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unexpected %elif", 1},
        {"%else\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unexpected %else", 1},
        {"a\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unexpected %endif", 2},
        {"%if 1\na\n%if 0\n%endif\nb\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Unclosed conditional scope", 5},
        {"%quote\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Identifier expected", 1},
        {"%var v \"1\"\n%quote v 12\n", ESP_TEMPLATE_COMMAND_SYNTAX, nullptr, 2},
        {"%var v \"1\"\n%dxquote v \"t\"\n", ESP_TEMPLATE_COMMAND_SYNTAX, nullptr, 2},
        {"%quote nowhere_zrvn\n", ESP_VARIABLE_NOT_DEFINED, "nowhere_zrvn", 1},
        {"a\n$(nowhere_zrvn)\n", ESP_VARIABLE_NOT_DEFINED, "nowhere_zrvn", 2},
        {"%if $(nowhere_zrvn)\n%endif\n", ESP_VARIABLE_NOT_DEFINED, "nowhere_zrvn", 1},
        {"$(a\n", ESP_VARIABLE_SYNTAX, "a", 1},
        // An %if is evaluated also inside an inactive branch.
        {"%if 0\n%if abc\n%endif\n%endif\n", ESP_TEMPLATE_COMMAND_SYNTAX, "Non-numeric value in arithmetic expression",
            2},
    };
    for (const DiagnosticCase& c : cases) {
        TNewEngine engine(system, &options);
        // Starts as 1 so that the 0 expected below has to come from the engine.
        int ok = 1;
        Run(engine, c.text, &ok);
        EXPECT_EQ(ok, 0) << c.text;
        EXPECT_EQ(engine.Status(), c.status) << c.text;
        // A null message becomes an empty string, as std::string must not be built from null.
        const std::string diagnostic = engine.DiagMsg() ? engine.DiagMsg() : "";
        EXPECT_EQ(diagnostic, c.diagnostic ? c.diagnostic : "") << c.text;
        const std::string location = engine.LocMsg() ? engine.LocMsg() : "";
        const std::string where = sys.At("t.tpl") + "(" + std::to_string(c.line) + ")";
        // Only the beginning is compared, such as the path of t.tpl followed by (2); what may come
        // after it is left open.
        EXPECT_EQ(location.substr(0, where.size()), where) << c.text;
    }
}

TEST_F(NewEngineTest, OutputBeforeAFailureStaysAndTheFailingLineIsNotWritten)
{
    TNewEngine engine(system, &options);
    int ok = 1;
    // The word "second" stands before the undefined variable and is missing from the output too: a
    // line is expanded in full before it is written.
    EXPECT_EQ(Run(engine, "first\nsecond $(nowhere_zrvn) line\nthird\n", &ok), "first\n");
    EXPECT_EQ(ok, 0);
}

// Quoting twice changes nothing, and a quoting that only grows ends at the
// dictionary's bound.
TEST_F(NewEngineTest, QuotingAgainKeepsTheValue)
{
    std::string text = "%var v \"$(w) \\\\ x\"\n";
    for (int i = 0; i < 32; ++i)
        text += "%quote v\n";
    // The value holds one backslash. %dxquote into d makes two, %dxquote on d makes four, and
    // %quote leaves these alone, so d ends with four. The reference $(w) stays literal throughout,
    // although w is not defined.
    text += "%dxquote v d\n%dxquote d\n%quote d\n$(v)|$(d)\n";
    TNewEngine engine(system, &options);
    int ok = 0;
    EXPECT_EQ(Run(engine, text, &ok), "$(w) \\ x|$(w) \\\\\\\\ x\n");
    EXPECT_EQ(ok, 1) << EspFailure(engine);

    // The 400 backslashes are 200 escaped pairs, so v starts with 200 characters. Doubled 32 times
    // it would pass 800 billion, so the bound has to stop the run early.
    text = "%var v \"" + std::string(400, '\\') + "\"\n";
    for (int i = 0; i < 32; ++i)
        text += "%dxquote v\n";
    EXPECT_EQ(Run(engine, text, &ok), "");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(engine.Status(), ESP_VARIABLE_SYNTAX);
}

// What would block or never end fails at once with a status: an include or
// a %getstr file that is a FIFO or a device, a variable that refers to
// itself (its text is not written, and a target file stays as it was).
TEST_F(NewEngineTest, HostileTemplatesEndWithAStatus)
{
    const std::string fifo = sys.At("pipe");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string text;
        int status;
    };
    // /dev/zero has no end, and sys.Path() is a directory. In the last row the two references to a
    // inside a would double the text at each level. A line of output comes before each failure,
    // which shows that the run got as far as the line in question.
    const Case cases[] = {
        {"before\n@" + fifo + "\n", ESP_CANT_OPEN_INCLUDE},
        {"before\n@/dev/zero\n", ESP_CANT_OPEN_INCLUDE},
        {"before\n@" + sys.Path() + "\n", ESP_CANT_OPEN_INCLUDE},
        {"before\n%getstr v \"S,K,d," + fifo + "\"\n", ESP_CANT_OPEN_FILE},
        {"before\n%getstr v \"S,K,d,/dev/zero\"\n", ESP_CANT_OPEN_FILE},
        {"%var a \"$(a)$(a)x\"\nbefore\n$(a)\nafter\n", ESP_VARIABLE_SYNTAX},
    };
    for (const Case& c : cases) {
        TNewEngine engine(system, &options);
        int ok = 1;
        EXPECT_EQ(Run(engine, c.text, &ok), "before\n") << c.text;
        EXPECT_EQ(ok, 0) << c.text;
        EXPECT_EQ(engine.Status(), c.status) << c.text << ": " << EspFailure(engine);
    }

    const std::string target = sys.At("keep.h");
    std::ofstream(target, std::ios::binary) << "old\n";
    // Overwriting is allowed, so it is the failure alone that protects the old target.
    options.OverwriteExisting = Yes;
    // The first line expands without trouble before $(a) fails, and even that line must not reach
    // the target.
    Template("self.tpl", "line\n%var a \"$(a)$(a)\"\n$(a)\n");
    TNewEngine engine(system, &options);
    EXPECT_EQ(engine.GenerateFile("self.tpl", target.c_str()), 0);
    EXPECT_EQ(engine.Status(), ESP_VARIABLE_SYNTAX);
    EXPECT_EQ(ReadText(target), "old\n");
}

TEST_F(NewEngineTest, AFailedGenerationLeavesNoScopeOpenForTheNext)
{
    TNewEngine engine(system, &options);
    int ok = 1;
    // Neither this template nor the next has an %endif, so both runs end with an inactive %if 0
    // still open.
    Run(engine, "%if 0\n%if 1\n", &ok);
    EXPECT_EQ(ok, 0);
    Run(engine, "%if 0\n$(nowhere_zrvn)\n%if 1\n%var x \"1\" extra\n%quote nowhere_zrvn\n", &ok);
    EXPECT_EQ(ok, 0);
    engine.ClearError();
    // If a scope had survived, this line would count as inactive and the output would be empty.
    EXPECT_EQ(Run(engine, "plain\n", &ok), "plain\n");
    EXPECT_EQ(ok, 1) << engine.Status();
}

TEST_F(NewEngineTest, IncludedFilesAreFoundAlongTheTemplatePath)
{
    fs::create_directories(sys.At("lib"));
    std::ofstream(sys.At("lib/common.inc")) << "%var who \"lib\"\nincluded $(who)\n";
    // common.inc lies in lib and not beside t.tpl, so the include is found only through this path.
    options.TemplatePath = sys.At("lib").c_str();
    TNewEngine engine(system, &options);
    int ok = 0;
    // Blanks may stand before the @, and a variable defined in the included file keeps its value
    // after the include.
    EXPECT_EQ(Run(engine, "before\n  @common.inc\nafter $(who)\n", &ok), "before\nincluded lib\nafter lib\n");
    EXPECT_EQ(ok, 1) << engine.Status();

    // A failure in an included file is located there.
    std::ofstream(sys.At("lib/bad.inc")) << "ok\n%endif\n";
    Run(engine, "x\n@bad.inc\n", &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_STREQ(engine.DiagMsg(), "Unexpected %endif");
    EXPECT_EQ(std::string(engine.LocMsg()).rfind(sys.At("lib/bad.inc") + "(2)", 0), 0u) << engine.LocMsg();

    engine.ClearError();
    Run(engine, "x\n@missing.inc\n", &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(engine.Status(), ESP_CANT_OPEN_INCLUDE);
}

// Within a read-once run a template is read once and expanded again from
// the lines kept: each expansion sees the dictionary of its time, a failure
// is located at its own line (in an included file too) as a read through
// the reader locates it, and the next run reads the template again.
TEST_F(NewEngineTest, ATemplateKeptForARunExpandsAndLocatesAsItsReaderDoes)
{
    fs::create_directories(sys.At("lib"));
    // The condition depends on n, so keeping the expanded text instead of the lines read would
    // give the wrong branch for the next value.
    std::ofstream(sys.At("lib/count.inc")) << "%if $(n) > 1\nmany $(n)\n%else\nfew $(n)\n%endif\n";
    options.TemplatePath = sys.At("lib").c_str();
    const std::string path = Template("kept.tpl", "head\n@count.inc\ntail $(n)\n");
    struct Case {
        const char* n;
        int ok;
        const char* output;
        const char* location;  // file and line of the failure, or null
    };
    const Case cases[] = {
        {"3", 1, "head\nmany 3\ntail 3\n", nullptr},
        {"1", 1, "head\nfew 1\ntail 1\n", nullptr},
        {"$(nowhere_zrvn)", 0, "head\n", "lib/count.inc(1)"},
        {"2", 1, "head\nmany 2\ntail 2\n", nullptr},
    };
    // The same engine, each case once outside a run (read through the
    // reader every time) and twice inside one (the second from the lines
    // kept): the three agree.
    TNewEngine engine(system, &options);
    auto expand = [&](const Case& c, int& ok) {
        // The failure of the previous case is cleared and n replaced, so the cases differ only in
        // the value of n.
        engine.ClearError();
        engine.GetGenDictionary()->Add("n", c.n);
        std::ostringstream out;
        ok = engine.Generate("kept.tpl", out);
        return out.str();
    };
    for (int inRun = 0; inRun < 2; ++inRun) {
        // The run lasts as long as this object. The first pass holds a null pointer and so has no
        // run; in the second, the object goes at the end of the pass, which closes the run before
        // the template is changed below.
        std::unique_ptr<TReadOnceRun> run(inRun ? new TReadOnceRun : nullptr);
        // One round outside a run and two inside it.
        for (int round = 0; round < 1 + inRun; ++round) {
            for (const Case& c : cases) {
                int ok = -1;
                EXPECT_EQ(expand(c, ok), c.output) << c.n << " run " << inRun << " round " << round;
                EXPECT_EQ(ok, c.ok) << c.n;
                if (c.location != nullptr) {
                    const std::string where = sys.At(c.location);
                    EXPECT_EQ(std::string(engine.LocMsg() ? engine.LocMsg() : "").rfind(where, 0), 0u)
                        << c.n << ": " << (engine.LocMsg() ? engine.LocMsg() : "");
                }
            }
        }
    }
    // A new run reads the changed template.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "changed $(n)\n";
    TReadOnceRun run;
    int ok = 0;
    EXPECT_EQ(expand(cases[0], ok), "changed 3\n");
    EXPECT_EQ(ok, 1);
}

TEST_F(NewEngineTest, UnknownTemplateName)
{
    TNewEngine engine(system, &options);
    std::ostringstream out;
    // The name has no entry in the catalogue, which is a different failure from a file that cannot
    // be opened.
    EXPECT_EQ(engine.Generate("no such template", out), 0);
    EXPECT_EQ(engine.Status(), ESP_TEMPLATE_NOT_DEFINED);
}

TEST_F(NewEngineTest, GetstrReadsTheProjectOrUserProfileOrANamedFile)
{
    ASSERT_TRUE(user->WriteString("Site", "Company", "Zorvane Ltd"));
    std::ofstream(sys.At("other.ini")) << "[Site]\nCompany=Other Inc\n";
    TNewEngine engine(system, &options);
    engine.GetGenDictionary()->Add("sec", "Site");
    // The fields are section, key, default and file. For a, the $(sec) is expanded and the blanks
    // around the fields are trimmed. For b the key is missing, so the default is used, expanded as
    // well. For c the default is left empty to reach the file field. For d an empty default gives
    // an empty value and no failure. The %getstr in the inactive branch must not change a.
    const std::string text = "%getstr a \" $(sec) , Company \"\n"
                             "%getstr b \"Site,Missing,fallback $(sec)\"\n"
                             "%getstr c \"Site,Company,," +
                             sys.At("other.ini") +
                             "\"\n"
                             "%getstr d \"Site,Missing,\"\n"
                             "%if 0\n%getstr a \"Site,Missing,inactive\"\n%endif\n"
                             "[$(a)][$(b)][$(c)][$(d)]\n";
    int ok = 0;
    EXPECT_EQ(Run(engine, text, &ok), "[Zorvane Ltd][fallback Site][Other Inc][]\n");
    EXPECT_EQ(ok, 1) << EspFailure(engine);

    TProfile project(sys.At("project.ini").c_str());
    ASSERT_TRUE(project.WriteString("Site", "Company", "Project Co"));
    system->SetProjectProfile(&project);
    // Both profiles now hold the key and the project's wins. The engine was built before the
    // project profile was set, so %getstr looks it up when it runs.
    EXPECT_EQ(Run(engine, "%getstr a \"Site,Company\"\n$(a)\n"), "Project Co\n");
}

TEST_F(NewEngineTest, InputAsksThroughTheDialog)
{
    TNewEngine engine(system, &options);
    engine.GetGenDictionary()->Add("name", "Old");
    engine.GetGenDictionary()->Add("what", "class");
    // Answers are queued before the run and used in order, the first for name and the second for
    // fresh.
    sys.Dialog().AnswerInput(1, "Widget");
    sys.Dialog().AnswerInput(1, "typed");
    int ok = 0;
    std::string out = Run(engine,
        "%input name _ClassNames \"Name of the $(what):\"\n%input fresh \"Other\"\n%if 0\n%input x \"never\"\n%endif\n"
        "$(name) $(fresh)\n",
        &ok);
    EXPECT_EQ(ok, 1) << engine.Status();
    EXPECT_EQ(out, "Widget typed\n");
    // Two questions for three %input lines: the one in the inactive branch does not ask.
    ASSERT_EQ(sys.Dialog().Count(), 2);
    EXPECT_EQ(sys.Dialog().Messages()[0].prompt, "Name of the class:");
    EXPECT_EQ(sys.Dialog().Messages()[0].history, "_ClassNames");
    // The current value of the variable is offered as the initial text.
    EXPECT_EQ(sys.Dialog().Messages()[0].text, "Old");
    EXPECT_EQ(sys.Dialog().Messages()[1].history, "");

    // A cancel stops the generation.
    sys.Dialog().AnswerInput(0, "ignored");
    out = Run(engine, "before\n%input name \"Again\"\nafter\n", &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(engine.Status(), ESP_CANCELED);
    EXPECT_EQ(out, "before\n");
    String value;
    ASSERT_TRUE(engine.GetGenDictionary()->Lookup("name", value));
    // The value from the first run is still there, so a cancelled %input leaves its variable
    // unchanged.
    EXPECT_STREQ(value, "Widget");
}

// ---- files

TEST_F(NewEngineTest, GenerateFileWritesTheTargetWithItsFileVariables)
{
    Template("file.tpl", "// $(_file) in $(_dir)\n// $(_YYYY)\n");
    // The folder does not exist yet; CreateOutputDir lets the engine make it, and the relative
    // name gen.h is placed in it.
    options.OutputDir = sys.At("out").c_str();
    options.CreateOutputDir = Yes;
    TNewEngine engine(system, &options);
    ASSERT_EQ(engine.GenerateFile("file.tpl", "gen.h"), 1) << engine.Status();
    const std::string text = ReadText(sys.At("out/gen.h"));
    // The expected $(_dir) ends in a slash. Only the first two digits of the year are compared, so
    // the test does not depend on the current date.
    EXPECT_EQ(text.rfind("// gen.h in " + sys.At("out") + "/\n// 20", 0), 0u) << text;
}

TEST_F(NewEngineTest, AFailedOrCancelledGenerateFileLeavesTheOldTargetByteForByte)
{
    const std::string target = sys.At("keep.h");
    // The length is given because the text holds a nul; without it the string would end after
    // "content", at 12 characters instead of 22.
    const std::string before("old\r\ncontent\0with nul\n", 22);
    std::ofstream(target, std::ios::binary) << before;
    // Makes sure that ReadText returns the bytes unchanged, or the comparisons below would prove
    // little.
    ASSERT_EQ(ReadText(target), before);
    options.OverwriteExisting = Yes;

    // Two lines are generated before the stray %endif fails, so there is output that must be
    // thrown away.
    Template("bad.tpl", "line one\nline two\n%endif\n");
    TNewEngine engine(system, &options);
    EXPECT_EQ(engine.GenerateFile("bad.tpl", target.c_str()), 0);
    EXPECT_STREQ(engine.DiagMsg(), "Unexpected %endif");
    EXPECT_EQ(ReadText(target), before);

    Template("ask.tpl", "line\n%input v \"Value\"\n$(v)\n");
    // The dialog answers with a cancel, which stops the generation after its first line.
    sys.Dialog().AnswerInput(0, "");
    engine.ClearError();
    EXPECT_EQ(engine.GenerateFile("ask.tpl", target.c_str()), 0);
    EXPECT_EQ(engine.Status(), ESP_CANCELED);
    EXPECT_EQ(ReadText(target), before);

    // Declining to overwrite.
    options.OverwriteExisting = Prompt;
    // Here 0 answers the question whether to overwrite, and the refusal makes GenerateFile return
    // 0.
    sys.Dialog().Answer(0);
    engine.ClearError();
    EXPECT_EQ(engine.GenerateFile("ask.tpl", target.c_str()), 0);
    EXPECT_EQ(ReadText(target), before);
    // No temporary file is left beside it.
    for (const auto& entry : fs::directory_iterator(sys.Path()))
        EXPECT_EQ(entry.path().string().find("._$$"), std::string::npos) << entry.path();
}

// ---- reset

TEST_F(NewEngineTest, ResetDefinesTheSystemsVariables)
{
    // Written before the engine exists, because its construction already runs a reset. The quotes
    // in the profile keep the leading blanks, and \t in the value becomes a tab.
    ASSERT_TRUE(user->WriteString("Template Variables", "Company", "\"  Zorvane\\tLtd\""));
    TNewEngine engine(system, &options);
    ASSERT_FALSE(engine.Error()) << EspFailure(engine);
    // The reference stays in use after the Reset below, which empties the dictionary of added
    // variables but does not replace the object.
    TGenDictionary& dict = *engine.GetGenDictionary();
    String value;
    auto expand = [&](const char* text) {
        String result;
        EXPECT_TRUE(dict.Expand(text, result)) << text;
        return std::string(result);
    };
    EXPECT_EQ(expand("$(_ver)"), "V4.01.02");
    EXPECT_EQ(expand("$(Company)"), "  Zorvane\tLtd");
    EXPECT_EQ(expand("$(_SystemDir)"), fs::canonical(ZRVN_SYSTEM_DIR).string());
    EXPECT_EQ(expand("$(_CommonDir)"), fs::canonical(ZRVN_SYSTEM_DIR).string());
    EXPECT_EQ(expand("$(_UserProfile)"), sys.ConfigHome() + "/zorvane/Zorvane.ini");
    const passwd* pw = getpwuid(geteuid());
    // Must stop the test on failure, since the next line reads through the pointer.
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(expand("$(_userid)"), pw->pw_name);
    // The full name depends on the account running the test, so it only has to be present.
    EXPECT_FALSE(expand("$(_username)").empty());
    // Lookup gives the stored text without expanding it, so $(+_primary) can be compared as
    // written.
    ASSERT_TRUE(dict.Lookup("_IncSymbolZorvane1", value));
    EXPECT_STREQ(value, "$(+_primary)_INCLUDED");

    // Variables added since go with the next reset.
    dict.Add("mine", "1");
    ASSERT_EQ(engine.Reset(), 1);
    EXPECT_FALSE(dict.Lookup("mine", value));
}

TEST_F(NewEngineTest, AFailedResetIsReportedAndNothingIsGeneratedUntilAResetSucceeds)
{
    // The settings name a library that does not exist, so the reset done while constructing the
    // engine fails.
    sys.OverrideSystemSettings("[Subsystems]\nUsernameSubsystem=libnothere_zrvn.so\n");
    TNewEngine engine(system, &options);
    EXPECT_EQ(engine.Status(), ESP_CANT_LOAD_LIBRARY);

    Template("plain.tpl", "text\n");
    std::ostringstream out;
    // Clearing the error does not make the engine usable: Generate must report the failed reset
    // again, with the same status.
    engine.ClearError();
    EXPECT_EQ(engine.Generate("plain.tpl", out), 0);
    EXPECT_EQ(engine.Status(), ESP_CANT_LOAD_LIBRARY);
    EXPECT_EQ(out.str(), "");
    engine.ClearError();
    EXPECT_EQ(engine.GenerateFile("plain.tpl", sys.At("never.h").c_str()), 0);
    EXPECT_EQ(engine.Status(), ESP_CANT_LOAD_LIBRARY);
    // Generation is refused before a target is created.
    EXPECT_FALSE(fs::exists(sys.At("never.h")));

    sys.RestoreSystemSettings();
    engine.ClearError();
    // The same engine recovers once the settings are right. The stream is the one from the refused
    // run, so "text" as its whole content also shows that nothing was written then.
    ASSERT_EQ(engine.Reset(), 1) << engine.Status();
    EXPECT_EQ(engine.Generate("plain.tpl", out), 1);
    EXPECT_EQ(out.str(), "text\n");
}

}  // namespace
