// Command strings: reading commands and parameters, the suite's command set,
// and running a whole string through a handler.
#include "appframe/app/ddecommand.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/status.h"

namespace {

// The first command of a text as the reader sees it.
struct TFirstCommand {
    const char* text;
    int read;   // NextCmd's answer
    int value;  // GetZorvaneCmd
    const char* name;
    const char* parm;
    int hasParm;
    int numeric;
    int numericValue;
};

const TFirstCommand kFirstCommands[] = {
    {"[Quit]", 1, TZorvaneDdeCommand::Quit, "Quit", "", 0, 0, 0},
    {"[quit]", 1, TZorvaneDdeCommand::Quit, "quit", "", 0, 0, 0},
    {"  \t\n[oPeN(\"Shape\")]", 1, TZorvaneDdeCommand::Open, "oPeN", "Shape", 1, 0, 0},
    {"[Quit1]", 1, TZorvaneDdeCommand::NotInTable, "Quit1", "", 0, 0, 0},
    {"[]", 1, TZorvaneDdeCommand::NoName, "", "", 0, 0, 0},
    {"[Quit()]", 0, TZorvaneDdeCommand::SyntaxError, "", "", 0, 0, 0},
    {"[Show(-)]", 1, TZorvaneDdeCommand::Show, "Show", "-", 1, 1, 0},
    {"[Show(+12)]", 1, TZorvaneDdeCommand::Show, "Show", "+12", 1, 1, 12},
    {"[Show(-3)]", 1, TZorvaneDdeCommand::Show, "Show", "-3", 1, 1, -3},
    {"[Open(\"\")]", 1, TZorvaneDdeCommand::Open, "Open", "", 0, 0, 0},
    {"[Open(\"a b ] (\")]", 1, TZorvaneDdeCommand::Open, "Open", "a b ] (", 1, 0, 0},
    {"[Open(\"unclosed)]", 0, TZorvaneDdeCommand::SyntaxError, "", "", 0, 0, 0},
    {"[Show(3x)]", 0, TZorvaneDdeCommand::SyntaxError, "", "", 0, 0, 0},
    {"[Show(x)]", 0, TZorvaneDdeCommand::SyntaxError, "", "", 0, 0, 0},
    {"[Show(3)", 0, TZorvaneDdeCommand::SyntaxError, "", "", 0, 0, 0},
    {"[Open", 0, TZorvaneDdeCommand::SyntaxError, "", "", 0, 0, 0},
    {"Quit", 0, TZorvaneDdeCommand::SyntaxError, "", "", 0, 0, 0},
    {" [Quit]", 1, TZorvaneDdeCommand::Quit, "Quit", "", 0, 0, 0},
    {"[StartMaximized]", 1, TZorvaneDdeCommand::StartMaximized, "StartMaximized", "", 0, 0, 0},
    {"[OPENANDCAPTURE]", 1, TZorvaneDdeCommand::OpenAndCapture, "OPENANDCAPTURE", "", 0, 0, 0},
    {"[SetActiveProject(\"p\")]", 1, TZorvaneDdeCommand::SetActiveProject, "SetActiveProject", "p", 1, 0, 0},
};

class TRecordingHandler;
int RunString(TRecordingHandler& handler, const char* text);

// A handler that writes down what it runs and fails the commands named
// "Fail". "Nested" runs the string `inner` on the same handler before it
// returns, as a string served inside a modal loop of a command does, and
// then writes down the command it finds current; "Throw" throws a failure
// out of the handler.
class TRecordingHandler : public TZorvaneDdeCommandHandler {
public:
    std::vector<std::string> ran;
    std::string inner;

protected:
    int ExecZorvaneDdeCommand() override
    {
        std::string name = command.GetCmd().c_str();
        if (name == "Fail")
            return Fail(ESP_BAD_COMMAND_PARAMETER, "Fail");
        if (name == "Unknown")
            return TZorvaneDdeCommandHandler::ExecZorvaneDdeCommand();
        if (name == "Throw") {
            ran.push_back("Throw");
            ESP failure;
            failure.Fail(ESP_CHECK_FAILURE);
            throw failure;
        }
        ran.push_back(name + "(" + command.GetParm().c_str() + ")");
        if (name == "Nested")
            RunInner();
        return 1;
    }

private:
    void RunInner()
    {
        try {
            RunString(*this, inner.c_str());
        } catch (ESP&) {
            ran.push_back("caught");
        }
        ClearError();
        ran.push_back(std::string("back in ") + command.GetCmd().c_str());
    }
};

int RunString(TRecordingHandler& handler, const char* text)
{
    std::string copy = text;
    return handler.ExecDdeCommand(copy.data());
}

}  // namespace

TEST(DdeCommandTest, FirstCommandOfEachText)
{
    for (const TFirstCommand& c : kFirstCommands) {
        SCOPED_TRACE(c.text);
        TZorvaneDdeCommand command(c.text);
        EXPECT_EQ(command.NextCmd(), c.read);
        EXPECT_EQ(command.GetZorvaneCmd(), c.value);
        EXPECT_STREQ(command.GetCmd().c_str(), c.name);
        EXPECT_STREQ(command.GetParm().c_str(), c.parm);
        EXPECT_EQ(command.Error(), c.read == 0 ? 1 : 0);
        EXPECT_EQ(command.HasCmd(), c.read == 1 && c.name[0] != '\0');
        if (c.read == 0)
            continue;  // after a syntax error only the texts are cleared
        EXPECT_EQ(command.HasParm(), c.hasParm);
        EXPECT_EQ(command.HasNumericParm(), c.hasParm && c.numeric);
        EXPECT_EQ(command.HasStringParm(), c.hasParm && !c.numeric);
        if (c.numeric) {
            EXPECT_EQ(command.GetNumericParm(), c.numericValue);
        }
    }
}

TEST(DdeCommandTest, ReadsCommandsInTurnToTheEnd)
{
    TZorvaneDdeCommand command("[Open(\"Shape\")]  [Show(3)]\n");
    ASSERT_EQ(command.NextCmd(), 1);
    EXPECT_EQ(command.GetZorvaneCmd(), TZorvaneDdeCommand::Open);
    ASSERT_EQ(command.NextCmd(), 1);
    EXPECT_EQ(command.GetZorvaneCmd(), TZorvaneDdeCommand::Show);
    EXPECT_EQ(command.GetNumericParm(), 3);
    // White space after the last command is no error.
    EXPECT_EQ(command.NextCmd(), 0);
    EXPECT_FALSE(command.Error());
    EXPECT_TRUE(command.IsEos());

    // A copy reads on from where the original stood.
    TZorvaneDdeCommand two("[New][Close]");
    ASSERT_EQ(two.NextCmd(), 1);
    TZorvaneDdeCommand copy = two;
    ASSERT_EQ(copy.NextCmd(), 1);
    EXPECT_EQ(copy.GetZorvaneCmd(), TZorvaneDdeCommand::Close);
    EXPECT_EQ(two.GetZorvaneCmd(), TZorvaneDdeCommand::New);
}

TEST(DdeCommandTest, HandlerRunsAStringInOrder)
{
    struct Case {
        const char* text;
        int result;
        int status;
        std::vector<std::string> ran;
    } cases[] = {
        {"", 1, 0, {}},
        {"  \t ", 1, 0, {}},
        {"[Open(\"a\")][Show(2)]", 1, 0, {"Open(a)", "Show(2)"}},
        // A malformed second command: the first runs, then the string fails.
        {"[Open(\"a\")][Show()]", 0, ESP_COMMAND_SYNTAX, {"Open(a)"}},
        {"[Open(\"a\")] junk", 0, ESP_COMMAND_SYNTAX, {"Open(a)"}},
        // A failing first command stops the string.
        {"[Fail][Open(\"b\")]", 0, ESP_BAD_COMMAND_PARAMETER, {}},
        {"[Open(\"a\")][Fail][Open(\"b\")]", 0, ESP_BAD_COMMAND_PARAMETER, {"Open(a)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TRecordingHandler handler;
        EXPECT_EQ(RunString(handler, c.text), c.result);
        EXPECT_EQ(handler.Status(), c.status);
        EXPECT_EQ(handler.ran, c.ran);
    }
}

// A string run while a command of another runs reads with its own parser:
// however it ends, the first string goes on after that command, in order.
TEST(DdeCommandTest, AStringRunInsideACommandLeavesTheOuterStringToGoOn)
{
    struct Case {
        const char* inner;
        std::vector<std::string> ran;
    } cases[] = {
        {"[Open(\"x\")][Show(1)]", {"Open(a)", "Nested()", "Open(x)", "Show(1)", "back in Nested", "Open(c)"}},
        {"[Open(\"x\")] junk", {"Open(a)", "Nested()", "Open(x)", "back in Nested", "Open(c)"}},
        {"[Throw][Open(\"y\")]", {"Open(a)", "Nested()", "Throw", "caught", "back in Nested", "Open(c)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        TRecordingHandler handler;
        handler.inner = c.inner;
        EXPECT_EQ(RunString(handler, "[Open(\"a\")][Nested][Open(\"c\")]"), 1);
        EXPECT_EQ(handler.Status(), 0);
        EXPECT_EQ(handler.ran, c.ran);
    }
}

// A handler, made with new, that a command destroys: "Go" deletes it, as
// closing the window that executes the commands does, and "Nested" runs
// `inner` on it first. It writes down into a log of the test's, and after
// the inner string it touches nothing of itself.
class TGoingHandler : public TZorvaneDdeCommandHandler {
public:
    TGoingHandler(std::vector<std::string>& log, std::string inner) : log(log), inner(std::move(inner)) {}

protected:
    int ExecZorvaneDdeCommand() override
    {
        std::vector<std::string>& written = log;
        written.push_back(command.GetCmd().c_str());
        if (written.back() == "Go") {
            delete this;
            return 1;
        }
        if (written.back() == "Nested") {
            std::string text = inner;
            const int ran = ExecDdeCommand(text.data());
            written.push_back("back with " + std::to_string(ran));
        }
        return 1;
    }

private:
    std::vector<std::string>& log;
    std::string inner;
};

// A string whose command destroys the handler, itself or by a string served
// inside it, ends there: nothing of the gone handler is read or restored
// (the address sanitizer's build sees any such use), and the commands after
// it do not run.
TEST(DdeCommandTest, AStringEndsWithAHandlerThatACommandDestroys)
{
    struct Case {
        const char* outer;
        const char* inner;
        std::vector<std::string> log;
    } cases[] = {
        {"[Open(\"a\")][Go][Open(\"c\")]", "", {"Open", "Go"}},
        {"[Open(\"a\")][Nested][Open(\"c\")]", "[Show][Go][Show]", {"Open", "Nested", "Show", "Go", "back with 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer);
        std::vector<std::string> log;
        auto* handler = new TGoingHandler(log, c.inner);
        std::string text = c.outer;
        EXPECT_EQ(handler->ExecDdeCommand(text.data()), 1);
        EXPECT_EQ(log, c.log);
    }
}

TEST(DdeCommandTest, BaseExecutorKnowsNoCommand)
{
    TRecordingHandler handler;
    EXPECT_EQ(RunString(handler, "[Unknown(1)]"), 0);
    EXPECT_EQ(handler.Status(), ESP_BAD_COMMAND);
    EXPECT_STREQ(handler.DiagMsg(), "Unknown");
    // "[]" reads without error and fails as a command without a name.
    TZorvaneDdeCommandHandler plain;
    std::string empty = "[]";
    EXPECT_EQ(plain.ExecDdeCommand(empty.data()), 0);
    EXPECT_EQ(plain.Status(), ESP_BAD_COMMAND);
}
