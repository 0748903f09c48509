// The application object in this process: the last-chance report, options
// and command strings on a command line.
#include "appframe/app/appmodule.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/cmdline.h"
#include "appframe/app/ddecommand.h"
#include "kernel/status.h"
#include "support/platform/scratch.h"
#include "ui/msgbox.h"
#include "ui/wnd.h"

namespace {

// An application without system or channel: only its command lines.
class TLineApp : public TZorvaneApp {
public:
    // Holds what ProcessCmdLine passed to Open, in order. Options never land here, so a test can
    // tell a word taken as a file from one taken as an option.
    std::vector<std::string> opened;
    int CreateMainWindow() override { return 1; }
    int Open(const char* argument) override
    {
        opened.push_back(argument);
        return 1;
    }
};

// Records the parameter of each Open command and leaves every other command to the base handler.
// The tests use that second path to see a command fail: the base class refuses [Quit].
class TOpenHandler : public TZorvaneDdeCommandHandler {
public:
    std::vector<std::string> ran;

protected:
    int ExecZorvaneDdeCommand() override
    {
        if (command.GetZorvaneCmd() != TZorvaneDdeCommand::Open)
            return TZorvaneDdeCommandHandler::ExecZorvaneDdeCommand();
        ran.push_back(command.GetParm().c_str());
        return 1;
    }
};

// Builds a failure the way the code under test would receive it. Fail takes the diagnostic before
// the location, the reverse of the order here, so the two must not be swapped when this is edited.
ESP Failure(int status, const char* location, const char* diagnostic)
{
    ESP e;
    e.Fail(status, diagnostic, location);
    return e;
}

}  // namespace

// The report is put together from optional parts: the caller's text and a CR LF, the location and
// ": ", the status name, then ": " and the diagnostic. With 2404, "Here" and "DDE" all parts show.
// The last case proves that empty strings count as absent, leaving no stray separators. A status
// without a name of its own, such as 7, is printed as a number.
TEST(AppModuleTest, GlobalExceptionTexts)
{
    struct Case {
        int status;
        const char* location;
        const char* diagnostic;
        const char* text;
        const char* expected;
    } cases[] = {
        {ESP_CHECK_FAILURE, nullptr, nullptr, nullptr, "*Check Failure"},
        {ESP_PRECONDITION_FAILURE, nullptr, nullptr, nullptr, "*Precondition Failure"},
        {ESP_LOGIC_FAILURE, "TClass::Run", nullptr, nullptr, "TClass::Run: *Logic Failure"},
        {ESP_CANT_FIND_FILE, nullptr, "x.ini", nullptr, "Can't find file: x.ini"},
        {7, nullptr, nullptr, nullptr, "*Unknown Exception (ESP Status = 7 dec)"},
        {2404, "Here", "DDE", "Can't start Zorvane system; check configuration.",
            "Can't start Zorvane system; check configuration.\r\nHere: *Unknown Exception (ESP Status = 2404 dec): "
            "DDE"},
        {ESP_CHECK_FAILURE, "", "", "", "*Check Failure"},
    };
    for (const Case& c : cases) {
        ESP e = Failure(c.status, c.location, c.diagnostic);
        EXPECT_STREQ(TZorvaneModule::GlobalExceptionText(e, c.text).c_str(), c.expected) << c.status;
    }
}

TEST(AppModuleTest, GlobalExceptionIsShownUnderItsCaption)
{
    std::vector<std::string> shown;
    // The script takes the place of the real box, so nothing waits for a user; IDOK is the answer
    // given back. It holds a reference to the local list, which is why the previous script is put
    // back before the test ends.
    TMessageBoxScript previous = SetMessageBoxScript([&](const char* text, const char* caption, UINT type) {
        shown.push_back(std::string(caption) + "|" + text);
        // Only the icon bits are compared, because the type may carry button flags as well.
        EXPECT_EQ(type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
        return IDOK;
    });
    ESP e = Failure(ESP_CHECK_FAILURE, nullptr, nullptr);
    TZorvaneModule::HandleGlobalException(e, "Global Exception", nullptr);
    SetMessageBoxScript(previous);
    EXPECT_EQ(shown, std::vector<std::string>{"Global Exception|*Check Failure"});
}

// The words of a program whose file arguments are paths, started in
// /tmp/start: a relative file comes from there, options, absolute paths and
// a command string stay.
TEST(AppModuleTest, FileWordsBecomeFullPathsFromTheStartFolder)
{
    TScratchDir scratch("zrvn-anchor");
    ASSERT_FALSE(scratch.Path().empty());
    ASSERT_EQ(::mkdir(scratch.At("start").c_str(), 0700), 0);
    // The folder must exist before it can become the current one, so this follows the mkdir.
    // Relative words are resolved against it.
    TCwdOverride cwd(scratch.At("start"));
    const std::string start = scratch.At("start");
    // "sub/../a.zcp" becomes a.zcp in the start folder although no folder "sub" was made, so the
    // dots are resolved in the text alone. In the last case the leading bracket protects the whole
    // list: "y" stays relative too.
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> anchored;
    } cases[] = {
        {{"wx.zpj"}, {start + "/wx.zpj"}},
        {{"-dde", "sub/../a.zcp", "/abs/b.zpj"}, {"-dde", start + "/a.zcp", "/abs/b.zpj"}},
        {{"../up.dx"}, {scratch.Path() + "/up.dx"}},
        {{""}, {""}},
        {{"[Open(\"x.zpj\")]", "y"}, {"[Open(\"x.zpj\")]", "y"}},
    };
    // The loop variable is not const because AnchorFileWords rewrites the words in place.
    for (Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        AnchorFileWords(c.words);
        EXPECT_EQ(c.words, c.anchored);
    }
}

// An unknown option sets the status but does not stop the line: "first -x \"a b\" last" still
// opens three files, and ProcessCmdLine still answers 1. Option names are case-sensitive, so
// "-DDE" is refused.
TEST(AppModuleTest, OptionsOfACommandLine)
{
    struct Case {
        const char* line;
        int dde;
        int status;
        std::vector<std::string> opened;
    } cases[] = {
        {"-dde", 1, 0, {}},
        {"/dde", 1, 0, {}},
        {"-DDE", 0, ESP_INVALID_OPTION, {}},
        {"   ", 0, 0, {}},
        {"first -x \"a b\" last", 0, ESP_INVALID_OPTION, {"first", "a b", "last"}},
        // An absolute path is a file, not an option.
        {"/tmp/p.zpj /dde", 1, 0, {"/tmp/p.zpj"}},
        {"/x", 0, ESP_INVALID_OPTION, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new application for each line, so that neither the dde flag nor an error status
        // carries over from the case before.
        TLineApp app;
        EXPECT_EQ(app.ProcessCmdLine(c.line), 1);
        EXPECT_EQ(app.GetOptDde(), c.dde);
        EXPECT_EQ(app.GetInitialShowState(), c.dde ? SW_SHOWMINIMIZED : -1);
        EXPECT_EQ(app.Status(), c.status);
        EXPECT_EQ(app.opened, c.opened);
    }
    // The diagnostic names the refused option without its leading dash.
    TLineApp app;
    app.ProcessCmdLine("-DDE");
    EXPECT_STREQ(app.DiagMsg(), "DDE");
}

TEST(AppModuleTest, LineBeginningWithABracketIsACommandString)
{
    TLineApp app;
    TOpenHandler handler;
    // Without a handler a command string is ignored.
    EXPECT_EQ(app.ProcessCmdLine("[Open(\"x\")]"), 1);
    app.SetCommandHandler(&handler);
    // Set beforehand so that the later check for 0 shows a change and not just the initial value.
    app.SetOptDde(1);
    EXPECT_EQ(app.ProcessCmdLine("  [Open(\"a b\")][Open(\"c\")]  "), 1);
    EXPECT_EQ(handler.ran, (std::vector<std::string>{"a b", "c"}));
    EXPECT_TRUE(app.opened.empty());
    // Running a command string ends the dde start.
    EXPECT_EQ(app.GetOptDde(), 0);
    // A failing string answers the message dialog's result: none here.
    EXPECT_EQ(app.ProcessCmdLine("[Quit]"), 0);
    // The error stays on the handler that refused the command, so it is read there and not from
    // the application.
    EXPECT_EQ(handler.Status(), ESP_BAD_COMMAND);
}

TEST(AppModuleTest, NoProgramIsReachedThroughAFolderOpenToOthers)
{
    TScratchDir scratch("zrvn-appmodule");
    ASSERT_FALSE(scratch.Path().empty());
    // Mode 0755 lets group and others into the folder below XDG_RUNTIME_DIR. The send must then
    // fail with a write error whose message says why, before any program is contacted.
    ASSERT_EQ(::mkdir(scratch.At("zorvane").c_str(), 0755), 0);
    TEnvOverride runtime("XDG_RUNTIME_DIR", scratch.Path());
    TLineApp app;
    EXPECT_EQ(app.SendAppDdeCommand(ZRVNAPP_FOUNDRY, "[Quit]"), 0);
    EXPECT_EQ(app.Status(), ESP_WRITE_ERROR);
    EXPECT_NE(std::string(app.DiagMsg()).find("group or to others"), std::string::npos) << app.DiagMsg();
    // The own program needs no channel.
    app.ClearError();
    EXPECT_EQ(app.ExecApp(ZRVNAPP_ANY, 1, 1), 1);
}
