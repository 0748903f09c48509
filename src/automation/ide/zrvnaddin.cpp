// zrvnaddin, the add-in's command-line host: any IDE runs it as an external
// tool with the command and its active document (see
// automation/ide/addincommandline.h), and it runs the command through the
// add-in's command handler, asking and telling the user with message boxes
// of its own. `--install` copies the shipped tool definitions into an IDE.
//
// Without a display the usage, `--install` and the commands that only ask
// the running suite (EditClass, CaptureClass) run all the same, their
// questions answered No on standard error; ClassInfo and QuickDoc, which
// show a window, fail at once.
//
// Exit status: 0 when the command ran (or the definitions were installed,
// existing files kept), 1 when the automation objects could not be made, the
// installation failed or the command needs a display, 2 for a usage error,
// which sends nothing.
#include <cstdlib>
#include <iostream>

#include "automation/ide/addincommandline.h"
#include "automation/ide/addinhandler.h"
#include "kernel/pathname.h"
#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

enum { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

// The IDE as an external tool shows it: the file it named, and message
// boxes of this program. The IDE's own windows are not this program's to
// switch off.
class TCommandLineHost : public TIdeHost {
public:
    explicit TCommandLineHost(const TAddInCommandLine& line) : line(line) {}

    bool ActiveDocument(std::string& path) override
    {
        path = line.file;
        return !path.empty();
    }
    bool AskYesNo(const char* question) override
    {
        return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    void ShowInformation(const char* text) override { AfxMessageBox(text, MB_OK | MB_ICONINFORMATION); }
    void EnableModeless(bool) override {}

private:
    const TAddInCommandLine& line;
};

int Install(TAddInIde ide)
{
    TPathname systemDir;
    const std::string target = AddInToolFolder(ide);
    if (!SceGetSystemDir(systemDir) || target.empty()) {
        std::cerr << "zrvnaddin: no system directory or no configuration folder\n";
        return kExitFailed;
    }
    const TAddInInstallReport report =
        AddInInstallTools(std::string(systemDir.Path()) + "/" + AddInToolSource(ide), target);
    for (const std::string& file : report.copied)
        std::cout << "installed " << target << "/" << file << "\n";
    for (const std::string& file : report.kept)
        std::cout << "kept the existing " << target << "/" << file << "\n";
    if (!report.failure.empty())
        std::cerr << "zrvnaddin: " << report.failure << "\n";
    return report.failure.empty() ? kExitDone : kExitFailed;
}

int RunCommand(const TAddInCommandLine& line)
{
    if (AfxWindowsRefused() && (line.command == TAddInCommand::ClassInfo || line.command == TAddInCommand::QuickDoc)) {
        std::cerr << "zrvnaddin: the command shows a window and needs a display; neither DISPLAY nor WAYLAND_DISPLAY "
                     "names one\n";
        return kExitFailed;
    }
    TCommandLineHost host(line);
    TAddInCommandHandler handler(host);
    if (!handler.Connect())
        return kExitFailed;
    handler.Run(line.command);
    return kExitDone;
}

class TAddInApp : public CWinApp {
public:
    TAddInApp() : CWinApp("zrvnaddin") {}

    BOOL InitInstance() override
    {
        TAddInCommandLine line;
        std::string error;
        if (!AddInReadCommandLine(m_arguments, line, error)) {
            std::cerr << "zrvnaddin: " << error << "\n";
            exitCode = kExitUsage;
        } else if (line.action == TAddInCommandLine::Action::Install) {
            exitCode = Install(line.ide);
        } else {
            exitCode = RunCommand(line);
        }
        return FALSE;
    }
    int ExitInstance() override { return exitCode; }

private:
    int exitCode = kExitUsage;
};

TAddInApp theApp;

}  // namespace

ZRVN_STRING_TABLE(kAddInStrings)

int main(int argc, char** argv)
{
    if (!AfxHasDisplay())
        AfxRunWithoutDisplay("zrvnaddin");
    return AfxWinMain(argc, argv);
}
