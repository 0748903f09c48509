// Command strings: reading commands and parameters, the suite's command set,
// and running a whole string through a handler.
#include "appframe/app/ddecommand.h"

#include <string>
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

// A handler that writes down what it runs and fails the commands named
// "Fail".
class TRecordingHandler : public TZorvaneDdeCommandHandler {
public:
    std::vector<std::string> ran;

protected:
    int ExecZorvaneDdeCommand() override
    {
        std::string name = command.GetCmd().c_str();
        if (name == "Fail")
            return Fail(ESP_BAD_COMMAND_PARAMETER, "Fail");
        if (name == "Unknown")
            return TZorvaneDdeCommandHandler::ExecZorvaneDdeCommand();
        ran.push_back(name + "(" + command.GetParm().c_str() + ")");
        return 1;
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
