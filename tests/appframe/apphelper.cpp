// A program on `TZorvaneApp` that the tests of the application framework
// start as real processes. It tells what happens on its standard output, one
// line each (written whole, so lines of several programs on one pipe do not
// mix):
//   "argv <arguments>"   its argument vector, at start
//   "open <argument>"    each argument that reached `Open`
//   "dde <flag>"         the dde flag after a command line was processed
//   "ready <id>"         the main window is made and the loop about to run
//   "cmd <name> <parm>"  a command of a command string it ran
//   "send <name> <ok> <status>"  the result of a command it sent on
//   "box <caption>|<text>"  a message box (answered OK; CR LF shown as \r\n)
//
// Its environment: ZRVN_TEST_APPID its application id (default 0),
// ZRVN_TEST_STUB the program file that `GetAppPath` gives for every id,
// ZRVN_TEST_TIMEOUT_MS the time limit of its requests.
//
// Commands it runs: Open("x") says so; Quit ends the loop; Edit hangs until
// a line arrives on its standard input (a receiver that does not answer);
// Close("file") writes the file; Restore(n) sends Close("$ZRVN_TEST_MARKER")
// to program n and tells whether the file is there right after the call;
// Import(n) sends ClassInfo(<own id>) to program n, whose ClassInfo(m) sends
// QuickDoc to m in turn, while the first still waits; New(n) sends
// Open("hello") to program n, starting it first when needed; Maximize
// throws a check failure out of the handler.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "appframe/app/appmodule.h"
#include "appframe/app/ddecommand.h"
#include "kernel/status.h"
#include "support/qt/helper_program.h"

namespace {

using helperprogram::Say;

int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value ? std::atoi(value) : fallback;
}

class TTestApp;

class TTestHandler : public TZorvaneDdeCommandHandler {
public:
    explicit TTestHandler(TTestApp& app) : app(app) {}

protected:
    int ExecZorvaneDdeCommand() override;

private:
    void SendOn(const char* name, int id, const std::string& text);

    TTestApp& app;
};

class TTestApp : public TZorvaneApp {
public:
    TTestApp()
    {
        appId = static_cast<ZRVNAPPID>(EnvInt("ZRVN_TEST_APPID", 0));
        forwardCmdLine = 1;
        SetChannelTimeout(EnvInt("ZRVN_TEST_TIMEOUT_MS", 30000));
    }

    BOOL InitInstance() override
    {
        std::string line = "argv";
        for (const std::string& argument : m_arguments)
            line += " " + argument;
        Say(line);
        return TZorvaneApp::InitInstance();
    }

    int CreateMainWindow() override
    {
        SetCommandHandler(&handler);
        ProcessCmdLine(nullptr);
        Say("dde " + std::to_string(GetOptDde()));
        Say("ready " + std::to_string(GetAppId()));
        return 1;
    }

    int Open(const char* argument) override
    {
        Say(std::string("open ") + argument);
        return 1;
    }

    int GetAppPath(String& path, ZRVNAPPID id, int shortForm) override
    {
        const char* stub = std::getenv("ZRVN_TEST_STUB");
        if (stub == nullptr)
            return TZorvaneApp::GetAppPath(path, id, shortForm);
        path = stub;
        return 1;
    }

private:
    TTestHandler handler{*this};
};

void TTestHandler::SendOn(const char* name, int id, const std::string& text)
{
    int ok = app.SendAppDdeCommand(static_cast<ZRVNAPPID>(id), text.c_str());
    Say(std::string("send ") + name + " " + std::to_string(ok) + " " + std::to_string(app.Status()));
    app.ClearError();
}

int TTestHandler::ExecZorvaneDdeCommand()
{
    std::string parm = command.GetParm().c_str();
    int n = command.GetNumericParm();
    switch (command.GetZorvaneCmd()) {
    case TZorvaneDdeCommand::Open:
        Say("cmd open " + parm);
        return 1;
    case TZorvaneDdeCommand::Quit:
        Say("cmd quit");
        QCoreApplication::quit();
        return 1;
    case TZorvaneDdeCommand::Edit: {
        Say("cmd edit");
        char c;
        while (::read(0, &c, 1) == 1 && c != '\n') {}
        return 1;
    }
    case TZorvaneDdeCommand::Close:
        std::ofstream(parm) << "marked\n";
        return 1;
    case TZorvaneDdeCommand::Restore: {
        const char* marker = std::getenv("ZRVN_TEST_MARKER");
        SendOn("restore", n, std::string("[Close(\"") + marker + "\")]");
        Say(std::string("marker ") + (::access(marker, F_OK) == 0 ? "found" : "missing"));
        return 1;
    }
    case TZorvaneDdeCommand::Import:
        SendOn("import", n, "[ClassInfo(" + std::to_string(app.GetAppId()) + ")]");
        return 1;
    case TZorvaneDdeCommand::ClassInfo:
        SendOn("classinfo", n, "[QuickDoc]");
        return 1;
    case TZorvaneDdeCommand::QuickDoc:
        Say("cmd quickdoc");
        return 1;
    case TZorvaneDdeCommand::New:
        SendOn("new", n, "[Open(\"hello\")]");
        return 1;
    case TZorvaneDdeCommand::Maximize: {
        // A failure that nobody catches before the message loop.
        ESP failure;
        failure.Fail(ESP_CHECK_FAILURE);
        throw failure;
    }
    default:
        return TZorvaneDdeCommandHandler::ExecZorvaneDdeCommand();
    }
}

TTestApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    // Message boxes are told on the output, their line ends visible.
    return helperprogram::Run(argc, argv, [](const std::string& text) {
        std::string shown = text;
        for (std::string::size_type at; (at = shown.find("\r\n")) != std::string::npos;)
            shown.replace(at, 2, "\\r\\n");
        return shown;
    });
}
